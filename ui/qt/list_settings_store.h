#pragma once

// Where TamselListe keeps its last choices on Linux: QSettings of Tamsel's
// TamselListe (~/.config/Tamsel/TamselListe.conf).

#include <QSettings>

#include "list/list_settings.h"

class QtSettingsStore : public tamsel::SettingsStore {
public:
    QtSettingsStore();

    std::optional<std::string> ReadText(const char* key) const override;
    std::optional<bool> ReadFlag(const char* key) const override;
    void WriteText(const char* key, const std::string& value) override;
    void WriteFlag(const char* key, bool value) override;

private:
    QSettings m_saved;
};
