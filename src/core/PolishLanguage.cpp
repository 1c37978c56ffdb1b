/*
 * Makes the program Polish: sets a Polish default locale, loads Qt's own Polish translation from
 * Qt's translations folder and installs it, and builds help and version options with Polish
 * descriptions.
 */
#include "core/PolishLanguage.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace polishLanguage {

bool speak(QTranslator& qtTranslation) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // The default locale is set before loading, so it holds even when the translation is missing
    // and false is returned.
    QLocale::setDefault(polish);
    // The loader tries file names built from "qtbase", the "_" separator and the locale's
    // languages in Qt's translations path.
    if (!qtTranslation.load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&qtTranslation);
    return true;
}

QCommandLineOption helpOption() {
    return {{QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Pokazuje tę pomoc i kończy.")};
}

QCommandLineOption versionOption() {
    return {{QStringLiteral("v"), QStringLiteral("version")},
            QStringLiteral("Pokazuje numer wersji i kończy.")};
}

} // namespace polishLanguage
