#pragma once

// Where TamselListe keeps its last choices on Windows: under
// HKEY_CURRENT_USER\Software\Tamsel\TamselListe, a string or a DWORD a key.

#include "list/list_settings.h"

class RegistrySettingsStore : public tamsel::SettingsStore {
public:
    std::optional<std::string> ReadText(const char* key) const override;
    std::optional<bool> ReadFlag(const char* key) const override;
    void WriteText(const char* key, const std::string& value) override;
    void WriteFlag(const char* key, bool value) override;
};
