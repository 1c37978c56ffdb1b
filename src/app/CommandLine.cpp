#include "app/CommandLine.h"

#include <QFileInfo>

CommandLine::CommandLine()
    : helpOption(parser.addHelpOption())
    , versionOption(parser.addVersionOption())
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
    parser.addOption(fullscreenOption);
    parser.addOption(folderOption);
}

CommandLine::Outcome CommandLine::parse(const QStringList& arguments) {
    const bool parsed = parser.parse(arguments);
    // Help and version are answered even beside an option that is only Qt's own (-platform):
    // they are read before the window system starts.
    if (parser.isSet(helpOption))
        return Outcome::Help;
    if (parser.isSet(versionOption))
        return Outcome::Version;
    if (!parsed) {
        error = parser.errorText();
        return Outcome::Error;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Nieznany argument: %1").arg(parser.positionalArguments().first());
        return Outcome::Error;
    }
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
