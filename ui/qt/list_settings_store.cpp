/*
 * Keeps the settings in one QSettings object, turning UTF-8 texts into QString on the way in and
 * back on the way out.
 */
#include "ui/qt/list_settings_store.h"

QtSettingsStore::QtSettingsStore() : m_saved(QStringLiteral("Tamsel"), QStringLiteral("TamselListe")) {}

std::optional<std::string> QtSettingsStore::ReadText(const char* key) const {
    const QVariant value = m_saved.value(QString::fromLatin1(key));
    // A key with no value saved gives nothing, which the caller can tell from a text saved empty.
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

std::optional<bool> QtSettingsStore::ReadFlag(const char* key) const {
    const QVariant value = m_saved.value(QString::fromLatin1(key));
    if (!value.isValid()) return std::nullopt;
    return value.toBool();
}

void QtSettingsStore::WriteText(const char* key, const std::string& value) {
    m_saved.setValue(QString::fromLatin1(key), QString::fromStdString(value));
}

void QtSettingsStore::WriteFlag(const char* key, bool value) { m_saved.setValue(QString::fromLatin1(key), value); }
