/*
 * Sets the default locale of the whole process, then installs a translator that the application
 * owns, so it lives as long as its texts are needed.
 */
#include "ui/qt/french.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseFrenchForQtTexts(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(&application);
    // Without the translations installed Qt's texts stay in English.
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}
