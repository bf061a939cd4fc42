#pragma once

#include <QApplication>

// The Qt application of a measure made inside the benchmark's own process,
// on Qt's offscreen platform unless another one is chosen.
class OffscreenApplication {
public:
    OffscreenApplication() : application_(OnOffscreenPlatform(argc_), argv_) {}

private:
    static int& OnOffscreenPlatform(int& argc) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    int argc_ = 1;
    char name_[13] = "tamsel_bench";
    char* argv_[2] = {name_, nullptr};
    QApplication application_;
};
