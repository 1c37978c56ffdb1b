// Tarvik: the till of the employee furniture sale.

#include "Version.h"
#include "app/CommandLine.h"
#include "app/TfMainPanel.h"
#include "app/TillStart.h"
#include "core/CoreDumps.h"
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
#include <QLibraryInfo>
#include <QLockFile>
#include <QScreen>
#include <QTranslator>

#include <cstdio>

namespace {

// Qt's own buttons and dialogs (file dialog, print dialog) speak Polish like the rest of the till.
void loadQtTranslation(QApplication& app, QTranslator& translator) {
    if (translator.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
}

// --help and --version need no screen: they are answered before the window system starts, so
// they work on a terminal without a display as well. True when one of them was answered.
bool answeredWithoutScreen(int& argc, char** argv) {
    const QCoreApplication terminal(argc, argv);
    setApplicationNames();
    CommandLine commandLine;
    switch (commandLine.parse(QCoreApplication::arguments())) {
    case CommandLine::Outcome::Help:
        std::printf("%s", commandLine.helpText().toLocal8Bit().constData());
        return true;
    case CommandLine::Outcome::Version:
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return true;
    default:
        return false;
    }
}

} // namespace

#include <cstdio>

int main(int argc, char** argv) {
    // Before anything reads the settings, which may hold the database password.
    try {
        coreDumps::disable();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tarvik: %s\n", e.what());
        return 1;
    }
    TerminationSignals::blockInEveryThread(); // before Qt or Firebird start any thread
    if (answeredWithoutScreen(argc, argv))
        return 0;
    QApplication app(argc, argv);
    setApplicationNames();
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.tarvik.Tarvik"));
    QTranslator qtTranslation;
    loadQtTranslation(app, qtTranslation);
    // Questions, notices and input boxes are read at arm's length, like the rest of the till:
    // the buyer and the total of the last question above all.
    for (const char* box : {"QMessageBox", "QInputDialog"})
        QApplication::setFont(tahoma(17), box);

    CommandLine commandLine;
    if (commandLine.parse(QCoreApplication::arguments()) != CommandLine::Outcome::Run) {
        std::fprintf(stderr, "tarvik: %s\n", commandLine.errorText().toLocal8Bit().constData());
        return 2;
    }
    // Statements and exports are written into the current folder.
    if (!commandLine.folder().isEmpty())
        QDir::setCurrent(commandLine.folder());

    tillLog::open();
    ScannerGuard scannerGuard;
    scannerGuard.install();
    KeyboardReturn keyboardReturn;
    keyboardReturn.install();
    QtDialogs dialogs;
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
    // The end of the cashier's session closes the till in order, without a question.
    const TerminationSignals sessionEnd([&] { fMainPanel->shutdown(); });
    if (commandLine.fullscreen()) {
        // The screen's size as well, for a till whose X session has no window manager to
        // honour the full-screen request.
        fMainPanel->setWindowFlag(Qt::FramelessWindowHint);
        fMainPanel->fitInto(fMainPanel->screen()->geometry());
        fMainPanel->setGeometry(fMainPanel->screen()->geometry());
        fMainPanel->showFullScreen();
    } else {
        // Too large for the screen, it fills it, frame included.
        if (fMainPanel->fitInto(fMainPanel->screen()->availableGeometry()))
            fMainPanel->showMaximized();
        else
            fMainPanel->show();
    }
    return app.exec();
}
