#include "app/TillStart.h"

#include "app/TfMainPanel.h"
#include "core/TillLog.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QTranslator>

#include <cstdio>

namespace {

void refuseToStart(Dialogs& dialogs, const QString& reason) {
    // Also on the terminal, for a till started where no window can be shown.
    std::fprintf(stderr, "Tarvik: %s\n", reason.toLocal8Bit().constData());
    dialogs.showError(reason);
}

} // namespace

bool speakPolish(QTranslator& qtTranslation) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    if (!qtTranslation.load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(&qtTranslation);
    return true;
}

std::unique_ptr<TfMainPanel> startTill(Dialogs& dialogs, const Regional& regional,
                                       const std::function<ConnectionSettings()>& loadSettings) {
    ConnectionSettings settings;
    try {
        settings = loadSettings();
        databaseFile::prepareEmbedded(settings, regional);
        auto window = std::make_unique<TfMainPanel>(dialogs, regional, settings);
        tillLog::write(QStringLiteral("START"),
                       QStringLiteral("baza danych %1, pliki zapisywane w %2")
                           .arg(settings.describe(), QDir::currentPath()));
        return window;
    } catch (const SettingsError& e) {
        refuseToStart(dialogs, QString::fromUtf8(e.what()));
    } catch (const DbError& e) {
        tillLog::errorDetails(e);
        refuseToStart(dialogs, QStringLiteral("Nie można połączyć się z bazą danych %1:\n%2")
                                   .arg(settings.describe(), e.message()));
    }
    return nullptr;
}

QString defaultTillLockPath() {
    return QFileInfo(tillLog::defaultPath()).absolutePath() + QStringLiteral("/tarvik.lock");
}

std::unique_ptr<QLockFile> claimTheTill(Dialogs& dialogs, const QString& lockPath) {
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0); // a lock is stale only when its process is gone, however old
    if (lock->tryLock())
        return lock;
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
