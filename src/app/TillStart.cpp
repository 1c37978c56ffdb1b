/*
 * Brings the till up in separate steps, each reporting failure by its result rather than by an
 * exception: a lock folder of its own for the embedded engine, the folder for statements and
 * exports, a lock against a second copy, then the settings, database file and main window, and
 * finally the window on screen. Every refusal goes through refuseToStart, both to the terminal and
 * to an error box. enterFilesFolder changes the process's current folder, which startTill later
 * writes to the log.
 */
#include "app/TillStart.h"

#include "Version.h"

#include "app/TfMainPanel.h"
#include "core/FilesFolder.h"
#include "core/TillLog.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/EngineLock.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <stdexcept>

namespace {

void refuseToStart(Dialogs& dialogs, const QString& reason) {
    // Also on the terminal, for a till started where no window can be shown.
    std::fprintf(stderr, "Tarvik: %s\n", reason.toLocal8Bit().constData());
    dialogs.showError(reason);
}

} // namespace

std::unique_ptr<TfMainPanel> startTill(Dialogs& dialogs, const Regional& regional,
                                       const std::function<ConnectionSettings()>& loadSettings) {
    // Declared outside the try so the DbError handler can still name the database that was being
    // opened.
    ConnectionSettings settings;
    try {
        settings = loadSettings();
        databaseFile::prepareEmbedded(settings, regional);
        auto window = std::make_unique<TfMainPanel>(dialogs, regional, settings);
        // Written only once the window has been built, so a START entry stands for a start that
        // got as far as a window.
        tillLog::write(
            QStringLiteral("START"),
            QStringLiteral("Tarvik %1, baza danych %2, pliki zapisywane w %3")
                .arg(QStringLiteral(TARVIK_VERSION), settings.describe(), QDir::currentPath()));
        return window;
    } catch (const SettingsError& e) {
        refuseToStart(dialogs, QString::fromUtf8(e.what()));
    } catch (const DbError& e) {
        tillLog::errorDetails(e);
        refuseToStart(dialogs, QStringLiteral("Nie można połączyć się z bazą danych %1:\n%2")
                                   .arg(settings.describe(), e.message()));
    }
    // Reached only after a refusal has been shown.
    return nullptr;
}

bool prepareTheEngine(Dialogs& dialogs) {
    try {
        engineLock::useOwnFolder();
        return true;
    } catch (const DbError& e) {
        refuseToStart(dialogs, e.message());
        return false;
    }
}

bool enterFilesFolder(Dialogs& dialogs, const QString& commandLineFolder, const QString& iniFile) {
    filesFolder::Choice choice;
    choice.commandLine = commandLineFolder;
    // Without the ini file the configured folder stays empty; the trimming keeps stray spaces
    // around the value from naming another folder.
    if (QFileInfo::exists(iniFile))
        choice.configured = QSettings(iniFile, QSettings::IniFormat)
                                .value(QStringLiteral("files/folder"))
                                .toString()
                                .trimmed();
    choice.current = QDir::currentPath();
    choice.home = QDir::homePath();
    choice.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    try {
        const QString folder = filesFolder::prepare(choice);
        // A failure to enter the folder is thrown as a runtime_error so that it gets the same
        // refusal, with its hint about --folder, as a failure of prepare.
        if (!QDir::setCurrent(folder))
            throw std::runtime_error(
                QStringLiteral("Nie można przejść do folderu %1").arg(folder).toStdString());
        return true;
    } catch (const std::runtime_error& e) {
        refuseToStart(dialogs, QStringLiteral("Brak folderu na oświadczenia i eksporty. %1\n"
                                              "Wskaż inny folder opcją --folder albo ustawieniem "
                                              "folder w części [files] pliku tarvik.conf.")
                                   .arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void showTill(TfMainPanel& window, bool fullscreen) {
    if (fullscreen) {
        const QRect screen = window.screen()->geometry();
        // Frameless before it is fitted, so the fitting allows for no frame. The screen's size
        // as well, for a till whose X session has no window manager to honour the full-screen
        // request.
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.fitInto(screen);
        window.setGeometry(screen);
        window.showFullScreen();
    } else if (window.fitInto(window.screen()->availableGeometry())) {
        window.showMaximized();
    } else {
        window.show();
    }
}

QString defaultTillLockPath() {
    // The lock sits beside the log file, so both follow tillLog::defaultPath.
    return QFileInfo(tillLog::defaultPath()).absolutePath() + QStringLiteral("/tarvik.lock");
}

std::unique_ptr<QLockFile> claimTheTill(Dialogs& dialogs, const QString& lockPath) {
    // The result of mkpath is not checked; a folder that could not be made shows up as a lock
    // error below.
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0); // a lock is stale only when its process is gone, however old
    if (lock->tryLock())
        return lock;
    // LockFailedError is the case of another live process holding the lock; any other error
    // returns the object without the lock held.
    if (lock->error() == QLockFile::LockFailedError) {
        refuseToStart(dialogs,
                      QStringLiteral("Program Tarvik jest już uruchomiony na tym komputerze. "
                                     "Przejdź do jego okna (na pasku zadań) zamiast "
                                     "uruchamiać drugą kopię."));
        return nullptr;
    }
    // A folder that cannot hold the lock is no reason to keep the till from starting.
    return lock;
}
