#include "ui/win32/list_settings_store.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

using tamsel::platform::Narrow;
using tamsel::platform::Widen;

namespace {

constexpr const wchar_t* kKey = L"Software\\Tamsel\\TamselListe";

void LoadText(const wchar_t* name, std::string& value) {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
        return;
    }
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) {
        return;
    }
    text.resize(text.find(L'\0'));
    value = Narrow(text);
}

void LoadFlag(const wchar_t* name, bool& value) {
    DWORD flag = 0;
    DWORD bytes = sizeof flag;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, &flag, &bytes) == ERROR_SUCCESS) {
        value = flag != 0;
    }
}

void SaveText(HKEY key, const wchar_t* name, const std::string& value) {
    const std::wstring text = Widen(value);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void SaveFlag(HKEY key, const wchar_t* name, bool value) {
    const DWORD flag = value ? 1 : 0;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flag), sizeof flag);
}

}  // namespace

tamsel::ListSettings LoadListSettings() {
    tamsel::ListSettings settings;
    LoadText(L"FormName", settings.formName);
    LoadText(L"OutputFolder", settings.outputFolder);
    LoadFlag(L"Merged", settings.merged);
    LoadText(L"DateText", settings.dateText);
    LoadFlag(L"Editable", settings.editable);
    return settings;
}

void SaveListSettings(const tamsel::ListSettings& settings) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    SaveText(key, L"FormName", settings.formName);
    SaveText(key, L"OutputFolder", settings.outputFolder);
    SaveFlag(key, L"Merged", settings.merged);
    SaveText(key, L"DateText", settings.dateText);
    SaveFlag(key, L"Editable", settings.editable);
    RegCloseKey(key);
}
