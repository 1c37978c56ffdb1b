#include "db/Backup.h"

#include "core/PrivateFiles.h"
#include "core/Regional.h"
#include "db/ConnectionSettings.h"
#include "db/Firebird.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <ibase.h>
#include <iberror.h>

namespace backup {

namespace {

QSet<QString> liveThreads() {
    const QStringList ids =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return {ids.begin(), ids.end()};
}

// The embedded engine ends the thread that runs a service's action only after the detach has
// returned, and a program that ends meanwhile crashes in it (the engine unloads code the thread
// still runs). Waiting until that thread has ended (a few seconds at most) closes the gap.
void waitForEngineThreads(const QSet<QString>& workers) {
    for (int i = 0; i < 1000 && liveThreads().intersects(workers); ++i)
        QThread::msleep(5);
}

// One attachment to a service manager: the server's, or the embedded engine's for a local file.
class ServiceManager {
public:
    ServiceManager(const ConnectionSettings& settings, const Regional& regional)
        : regional(regional)
        , status(regional) {
        // The embedded engine checks privileges but no password: the file's owner does the work,
        // as when the till creates and upgrades it. A server checks the configured user.
        const QString user = settings.embedded() ? schema::adminUser : settings.user;
        fb::Ref<Firebird::IXpbBuilder> spb(
            fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0));
        spb->insertString(&status, isc_spb_user_name, regional.toAnsi(user).constData());
        if (!settings.embedded() && !settings.password.isEmpty())
            spb->insertString(&status, isc_spb_password,
                              regional.toAnsi(settings.password).constData());
        if (!settings.embedded())
            spb->insertString(&status, isc_spb_config, ConnectionSettings::serverClientConfig);
        const QString name =
            settings.embedded()
                ? QStringLiteral("service_mgr")
                : QStringLiteral("%1/%2:service_mgr").arg(settings.host).arg(settings.port);
        fb::Ref<Firebird::IProvider> provider(fb::master()->getDispatcher());
        service.reset(provider->attachServiceManager(&status, name.toLocal8Bit().constData(),
                                                     spb->getBufferLength(&status),
                                                     spb->getBuffer(&status)));
    }

    ~ServiceManager() {
        if (!service)
            return;
        Firebird::IService* s = service.release();
        try {
            s->detach(&status); // frees the interface on success
        } catch (const DbError&) {
            s->release();
        }
        waitForEngineThreads(workers);
    }
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Starts an action and waits for its end; the engine reports a failure on the query that
    // follows it.
    void run(unsigned char action, const QString& database, const QString& file, int options,
             int fileTag) {
        fb::Ref<Firebird::IXpbBuilder> spb(
            fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
        spb->insertTag(&status, action);
        spb->insertString(&status, isc_spb_dbname, database.toLocal8Bit().constData());
        spb->insertString(&status, fileTag, file.toLocal8Bit().constData());
        spb->insertInt(&status, isc_spb_options, options);
        const QSet<QString> before = liveThreads();
        service->start(&status, spb->getBufferLength(&status), spb->getBuffer(&status));
        workers = liveThreads() - before;
        waitForEnd();
    }

private:
    void waitForEnd() {
        // Reading the action's output to its end waits for the action; the engine reports a
        // failure of the action on this query.
        const unsigned char items[] = {isc_info_svc_to_eof};
        unsigned char buffer[16384];
        for (;;) {
            service->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
            if (buffer[0] != isc_info_svc_to_eof)
                break;
            // The reply: the item, a two-byte length, that much text, then the end mark or
            // isc_info_truncated when more is waiting.
            const auto length = static_cast<unsigned>(
                isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer + 1), 2));
            if (length == 0 && buffer[3] != isc_info_truncated)
                break;
        }
        // The engine ends its worker after the output: detaching before that would leave the
        // worker running past the program's end.
        const unsigned char running[] = {isc_info_svc_running};
        for (;;) {
            service->query(&status, 0, nullptr, sizeof running, running, sizeof buffer, buffer);
            if (buffer[0] != isc_info_svc_running ||
                isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer + 1), 4) == 0)
                break;
        }
    }

    const Regional& regional;
    fb::Status status;
    QSet<QString> workers; // the engine's threads that run the action
    fb::Ref<Firebird::IService> service;
};

// What the engine reports of a backup in its own words, said in Polish first. A local file the
// embedded engine cannot open because a till has it open; a backup file that cannot be written
// (a server writes it as its own user, firebird). A server database is backed up while the
// tills work.
[[noreturn]] void explainBackup(const DbError& e, const ConnectionSettings& settings,
                                const QString& file) {
    if (settings.embedded() && e.hasCode(isc_already_opened))
        throw e.explainedAs(
            QStringLiteral("Baza danych %1 jest otwarta w kasie Tarvik. Zamknij kasę (zakładka "
                           "\"Zamknij aplikacje\") i spróbuj ponownie.")
                .arg(settings.databasePath));
    // (The embedded engine's file is made before the engine writes it: its failures are ours.)
    if (!settings.embedded() && e.hasCode(isc_gbak_open_bkup_error))
        throw e.explainedAs(QStringLiteral("Serwer bazy danych nie może zapisać kopii %1. Folder "
                                           "kopii musi istnieć na serwerze i należeć do "
                                           "użytkownika firebird (install -d -m 0700 -o firebird "
                                           "-g firebird FOLDER).")
                                .arg(file));
    throw e;
}

// The same for a restore: a database file that is there already (the embedded case is refused
// before the engine is asked), a backup file that cannot be read.
[[noreturn]] void explainRestore(const DbError& e, const ConnectionSettings& settings,
                                 const QString& file, const QString& database) {
    if (e.hasCode(isc_gbak_db_exists))
        throw e.explainedAs(QStringLiteral("Plik %1 już istnieje na serwerze; kopia jest "
                                           "odtwarzana tylko do nowego pliku.")
                                .arg(database));
    if (e.hasCode(isc_gbak_open_bkup_error))
        throw e.explainedAs(
            settings.embedded()
                ? QStringLiteral("Nie można odczytać kopii %1.").arg(file)
                : QStringLiteral("Serwer bazy danych nie może odczytać kopii %1. Plik musi leżeć "
                                 "na serwerze, w folderze dostępnym dla użytkownika firebird.")
                      .arg(file));
    throw e;
}

// A database and its backups name the workers and what they bought. The embedded engine writes
// them as this user, with the modes the umask leaves, so the file is made the user's only
// before the engine writes into it (the engine keeps the mode of a file it overwrites), or
// right after it made a new database. A server's files are the server's to keep.
void keepPrivate(const ConnectionSettings& settings, const QString& file) {
    if (!settings.embedded())
        return;
    try {
        privateFiles::makeFile(file);
    } catch (const std::runtime_error& e) {
        throw DbError(QString::fromUtf8(e.what()));
    }
}

} // namespace

void backup(const ConnectionSettings& settings, const QString& file, const Regional& regional) {
    const bool made = settings.embedded() && !QFileInfo::exists(file);
    keepPrivate(settings, file);
    try {
        ServiceManager service(settings, regional);
        service.run(isc_action_svc_backup, settings.databasePath, file, 0, isc_spb_bkp_file);
    } catch (const DbError& e) {
        if (made) // no empty file that looks like a backup
            QFile::remove(file);
        explainBackup(e, settings, file);
    }
}

void restore(const ConnectionSettings& settings, const QString& file, const QString& database,
             const Regional& regional) {
    if (settings.embedded() && QFileInfo::exists(database))
        throw DbError(QStringLiteral("Plik %1 już istnieje; kopia jest odtwarzana tylko do nowego "
                                     "pliku.")
                          .arg(database));
    try {
        ServiceManager service(settings, regional);
        service.run(isc_action_svc_restore, database, file, isc_spb_res_create, isc_spb_bkp_file);
    } catch (const DbError& e) {
        explainRestore(e, settings, file, database);
    }
    keepPrivate(settings, database);
}

QString dailyFolder(const QProcessEnvironment& env) {
    return QFileInfo(ConnectionSettings::defaultEmbeddedPath(env)).path() +
           QStringLiteral("/backup");
}

QString daily(const ConnectionSettings& settings, const QString& folder, const QDate& today,
              const Regional& regional, int kept) {
    try {
        privateFiles::makeFolder(folder);
    } catch (const std::runtime_error& e) {
        throw DbError(QString::fromUtf8(e.what()));
    }
    const QDir dir(folder);
    const QString file =
        dir.filePath(QStringLiteral("tarvik-%1.fbk").arg(today.toString(Qt::ISODate)));
    // Written beside its place first: a failure part-way leaves the last good copy of the day.
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        backup(settings, part, regional);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    QFile::remove(file);
    if (!QFile::rename(part, file))
        throw DbError(QStringLiteral("Nie można zapisać kopii %1").arg(file));

    // The names sort by date: the oldest go first.
    const QStringList copies =
        dir.entryList({QStringLiteral("tarvik-*.fbk")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (qsizetype i = kept; i < copies.size(); ++i)
        QFile::remove(dir.filePath(copies[i]));
    return file;
}

} // namespace backup
