#include "db/DatabaseFile.h"

#include "core/PrivateFiles.h"
#include "db/Connection.h"
#include "db/Schema.h"

#include <QDir>
#include <QFileInfo>

namespace databaseFile {

namespace {

// A local file, worked on by its owner.
ConnectionSettings ownerOf(const QString& path) {
    ConnectionSettings local;
    local.databasePath = path;
    local.user = schema::adminUser;
    return local;
}

} // namespace

void create(const QString& path, Contents contents, Durability durability, const Regional& regional,
            int version) {
    create(ownerOf(path), contents, durability, regional, version);
    // The engine makes the file with what the umask leaves, often readable by others; it names
    // the workers.
    // (A server's file is the server's to guard: it belongs to the user firebird.)
    try {
        privateFiles::makeFile(path);
    } catch (const std::runtime_error& e) {
        throw DbError(QString::fromUtf8(e.what()));
    }
}

void create(const ConnectionSettings& owner, Contents contents, Durability durability,
            const Regional& regional, int version) {
    Connection admin(regional);
    admin.create(owner, durability == Durability::ForcedWrites);
    schema::migrate(admin, version);
    if (contents == Contents::WithDemoData)
        schema::loadDemoData(admin);
    admin.close();
}

int migrate(const QString& path, const Regional& regional) {
    return migrate(ownerOf(path), regional);
}

int migrate(const ConnectionSettings& owner, const Regional& regional) {
    Connection admin(regional);
    admin.open(owner);
    const int version = schema::migrate(admin);
    admin.close();
    return version;
}

void prepareEmbedded(const ConnectionSettings& settings, const Regional& regional) {
    if (!settings.embedded())
        return;
    const QFileInfo file(settings.databasePath);
    if (file.exists()) {
        migrate(settings.databasePath, regional);
        return;
    }
    try {
        privateFiles::makeFolder(file.absolutePath());
    } catch (const std::runtime_error& e) {
        throw DbError(QStringLiteral("Nie można utworzyć folderu bazy danych %1. Sprawdź prawa "
                                     "zapisu albo wskaż inne miejsce zmienną TARVIK_DB_PATH.\n%2")
                          .arg(file.absolutePath(), QString::fromUtf8(e.what())));
    }
    try {
        create(settings.databasePath, Contents::WithDemoData, Durability::ForcedWrites, regional);
    } catch (const DbError& e) {
        // A half-made file would look like a database on the next start.
        QFile::remove(settings.databasePath);
        throw DbError(QStringLiteral("Nie można utworzyć bazy danych %1: %2")
                          .arg(settings.databasePath, e.message()),
                      e.codes(), e.sqlState());
    }
}

} // namespace databaseFile
