/*
 * Keeps each setting as one registry value of the current user, opening the key anew for every
 * call. Reads give nothing when the value is missing or of another type, so the caller can fall
 * back on a default; writes fail silently.
 */
#include "ui/win32/list_settings_store.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

using tamsel::platform::Narrow;
using tamsel::platform::Widen;

namespace {

constexpr const wchar_t* kKey = L"Software\\Tamsel\\TamselListe";

// Writes the value `data` under `name`; a registry that refuses it loses it.
void Write(const char* name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    // Opens the key, or creates it on the first write.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    RegSetValueExW(key, Widen(name).c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
}

}  // namespace

std::optional<std::string> RegistrySettingsStore::ReadText(const char* key) const {
    const std::wstring name = Widen(key);
    DWORD bytes = 0;
    // Asks for the size alone, in bytes; the text is fetched by the second call.
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // One character to spare: "abc" is stored in 8 bytes, which gives room for 5 characters.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Drops the terminator and the spare room after it.
    text.resize(text.find(L'\0'));
    return Narrow(text);
}

std::optional<bool> RegistrySettingsStore::ReadFlag(const char* key) const {
    DWORD flag = 0;
    DWORD bytes = sizeof flag;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, Widen(key).c_str(), RRF_RT_REG_DWORD, nullptr, &flag, &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return flag != 0;
}

void RegistrySettingsStore::WriteText(const char* key, const std::string& value) {
    const std::wstring text = Widen(value);
    // A REG_SZ's size counts its terminator: "abc" takes 8 bytes.
    Write(key, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void RegistrySettingsStore::WriteFlag(const char* key, bool value) {
    const DWORD flag = value ? 1 : 0;
    Write(key, REG_DWORD, &flag, sizeof flag);
}
