#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The till's command line. It carries no password on purpose: every user of the machine can
// read a program's arguments, so the password stays in the environment or the settings file.
class CommandLine {
public:
    enum class Outcome { Run, Help, Version, Error };

    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The arguments as the program got them: Qt's own options for the window system (-platform
    // offscreen, -style …) are passed by, so that the command line is checked before the window
    // system starts and takes them.
    Outcome parse(const QStringList& arguments);

    // A till in kiosk use: the main window fills the screen without a frame.
    bool fullscreen() const;
    // Where statements and exports are written; empty: the folder the program was started from.
    QString folder() const;

    QString helpText() const { return parser.helpText(); }
    // Why the command line was refused, for the terminal.
    QString errorText() const { return error; }

private:
    static QStringList withoutQtOptions(const QStringList& arguments);

    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
    QCommandLineOption fullscreenOption;
    QCommandLineOption folderOption;
    QString error;
};
