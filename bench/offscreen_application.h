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
        previousHandler() = qInstallMessageHandler(DropPlatformChatter);
        return argc;
    }

    // The offscreen platform warns of every window whose size has limits; the
    // figures would drown in it.
    static void DropPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
        if (previousHandler() != nullptr) previousHandler()(type, context, message);
    }
    static QtMessageHandler& previousHandler() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    int argc_ = 1;
    char name_[13] = "tamsel_bench";
    char* argv_[2] = {name_, nullptr};
    QApplication application_;
};
