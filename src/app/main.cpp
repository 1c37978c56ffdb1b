// Tarvik: the till of the employee furniture sale.

#include "Version.h"
#include "app/CommandLine.h"
#include "app/TfMainPanel.h"
#include "app/TillStart.h"
#include "core/CoreDumps.h"
#include "core/PolishLanguage.h"
#include "core/Regional.h"
#include "core/TerminationSignals.h"
#include "core/TillLog.h"
#include "db/Backup.h"
#include "db/ConnectionSettings.h"
#include "grid/GridPanel.h"
#include "ui/KeyboardReturn.h"
#include "ui/QtDialogs.h"
#include "ui/ScannerGuard.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
}

// The command line is read before the window system starts, so that --help, --version and a
// wrong command line are answered on a terminal without a display as well. The exit status
// when it was answered: 0 for help and version, 2 for a wrong command line.
std::optional<int> answeredWithoutScreen(int& argc, char** argv, CommandLine& commandLine) {
    const QCoreApplication terminal(argc, argv);
    setApplicationNames();
    QTranslator qtTranslation;
    polishLanguage::speak(
        qtTranslation); // the help is Polish, or Qt's own parts of it English at worst
    switch (commandLine.parse(QCoreApplication::arguments())) {
    case CommandLine::Outcome::Help:
        std::printf("%s", commandLine.helpText().toLocal8Bit().constData());
        return 0;
    case CommandLine::Outcome::Version:
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    case CommandLine::Outcome::Error:
        std::fprintf(stderr, "tarvik: %s\nPomoc: tarvik --help\n",
                     commandLine.errorText().toLocal8Bit().constData());
        return 2;
    case CommandLine::Outcome::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything reads the settings, which may hold the database password.
    try {
        coreDumps::disable();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tarvik: %s\n", e.what());
        return 1;
    }
    TerminationSignals::blockInEveryThread(); // before Qt or Firebird start any thread
    CommandLine commandLine;
    if (const std::optional<int> status = answeredWithoutScreen(argc, argv, commandLine))
        return *status;
    QApplication app(argc, argv);
    setApplicationNames();
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.tarvik.Tarvik"));
    QTranslator qtTranslation;
    if (!polishLanguage::speak(qtTranslation))
        std::fprintf(stderr, "Tarvik: brak polskiego tłumaczenia Qt (qtbase_pl)\n");
    // Questions, notices and input boxes are read at arm's length, like the rest of the till:
    // the buyer and the total of the last question above all.
    for (const char* box : {"QMessageBox", "QInputDialog"})
        QApplication::setFont(tahoma(17), box);

    // The end of the cashier's session (logout, shutdown, kill): while the till is starting it
    // ends the start, a refusal on the screen included; once the till is up, it closes the till
    // in order, without a question.
    std::function<void()> onSessionEnd = [] { QCoreApplication::exit(1); };
    const TerminationSignals sessionEnd([&] { onSessionEnd(); });

    tillLog::open();
    ScannerGuard scannerGuard;
    scannerGuard.install();
    KeyboardReturn keyboardReturn;
    keyboardReturn.install();
    QtDialogs dialogs;
    if (!prepareTheEngine(dialogs))
        return 1;
    // Statements and exports are written into the current folder.
    if (!enterFilesFolder(
            dialogs, commandLine.folder(),
            ConnectionSettings::defaultIniFile(QProcessEnvironment::systemEnvironment())))
        return 1;
    const std::unique_ptr<QLockFile> oneTill = claimTheTill(dialogs, defaultTillLockPath());
    if (!oneTill)
        return 1;
    const std::unique_ptr<TfMainPanel> fMainPanel =
        startTill(dialogs, Regional::polish(), [] { return ConnectionSettings::load(); });
    if (!fMainPanel)
        return 1;
    dialogs.setParentWidget(fMainPanel.get());
    fMainPanel->keepDailyBackups(backup::dailyFolder(QProcessEnvironment::systemEnvironment()));
    // The till ends only through its shutdown step; the message loop ends with it.
    QObject::connect(fMainPanel.get(), &TfMainPanel::tillEnded, &app,
                     [] { QCoreApplication::exit(0); });
    onSessionEnd = [&] { fMainPanel->shutdown(); };
    showTill(*fMainPanel, commandLine.fullscreen());
    return app.exec();
}
