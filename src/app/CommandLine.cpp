/*
 * Declares the till's command-line options and checks arguments against them. parse first strips
 * Qt's window-system options through withoutQtOptions, because the parser knows only help,
 * version, fullscreen and folder and would reject them. It then answers help and version before
 * any error. It refuses any positional argument, and a folder that is not a directory. error is
 * set only when Error is returned, and fullscreen and folder read the last parse.
 */
#include "app/CommandLine.h"

#include "core/PolishLanguage.h"

#include <QFileInfo>

CommandLine::CommandLine()
    : helpOption(polishLanguage::helpOption())
    , versionOption(polishLanguage::versionOption())
    , fullscreenOption(QStringLiteral("fullscreen"),
                       QStringLiteral("Okno kasy na całym ekranie, bez ramki (kiosk)."))
    , folderOption(
          QStringLiteral("folder"),
          QStringLiteral("Folder na oświadczenia i eksporty (domyślnie: folder z [files] w "
                         "tarvik.conf, inaczej bieżący, a gdy to folder domowy "
                         "albo bez prawa zapisu: Dokumenty/Tarvik)."),
          QStringLiteral("DIR")) {
    parser.setApplicationDescription(
        QStringLiteral("Tarvik - kasa sprzedaży pracowniczej mebli.\n"
                       "Baza danych i hasło: zmienne TARVIK_DB_* albo plik tarvik.conf."));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addOption(fullscreenOption);
    parser.addOption(folderOption);
}

// Qt's options for the window system (QGuiApplication, QApplication, xcb), with one dash or two;
// those in the first list take a value, as the next argument or after '='.
QStringList CommandLine::withoutQtOptions(const QStringList& arguments) {
    static const QStringList withValue = {QStringLiteral("platform"),
                                          QStringLiteral("platformpluginpath"),
                                          QStringLiteral("platformtheme"),
                                          QStringLiteral("plugin"),
                                          QStringLiteral("qwindowgeometry"),
                                          QStringLiteral("qwindowicon"),
                                          QStringLiteral("qwindowtitle"),
                                          QStringLiteral("session"),
                                          QStringLiteral("display"),
                                          QStringLiteral("geometry"),
                                          QStringLiteral("style"),
                                          QStringLiteral("stylesheet"),
                                          QStringLiteral("name"),
                                          QStringLiteral("title"),
                                          QStringLiteral("qmljsdebugger")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"),
                                      QStringLiteral("sync")};
    QStringList kept;
    // Example: "tarvik -platform offscreen --style=fusion -reverse --fullscreen" keeps "tarvik
    // --fullscreen". Both "-platform" and its next argument are skipped, "--style=fusion" goes
    // alone, and "-reverse" is a flag.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The first argument is the program name, which the parser expects in first place.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--")) {
            kept << argument;
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool inlineValue = name.contains(QLatin1Char('='));
        // The part before '=' names the option, so "--style=fusion" matches "style".
        name = name.section(QLatin1Char('='), 0, 0);
        if (withValue.contains(name)) {
            // A valued option at the very end moves i past the end, which just ends the loop.
            if (!inlineValue)
                ++i; // its value
        } else if (!flags.contains(name)) {
            // Options that are not Qt's are kept, so the parser reports the unknown ones.
            kept << argument;
        }
    }
    return kept;
}

CommandLine::Outcome CommandLine::parse(const QStringList& arguments) {
    // Help and version are checked before the parse result, so "--help --bogus" still shows the
    // help.
    const bool parsed = parser.parse(withoutQtOptions(arguments));
    if (parser.isSet(helpOption))
        return Outcome::Help;
    if (parser.isSet(versionOption))
        return Outcome::Version;
    if (!parsed) {
        error = parser.errorText();
        return Outcome::Error;
    }
    // No positional arguments are declared, so any leftover plain word is an error.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Nieznany argument: %1").arg(parser.positionalArguments().first());
        return Outcome::Error;
    }
    // The folder must already exist; it is checked only when the option was given.
    if (parser.isSet(folderOption) && !QFileInfo(folder()).isDir()) {
        error = QStringLiteral("Folder %1 nie istnieje.").arg(folder());
        return Outcome::Error;
    }
    return Outcome::Run;
}

bool CommandLine::fullscreen() const {
    return parser.isSet(fullscreenOption);
}

QString CommandLine::folder() const {
    return parser.value(folderOption);
}
