#include "db/EngineLock.h"

#include "core/PrivateFiles.h"
#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <unistd.h>

namespace engineLock {

namespace {

const char* const lockVariable = "FIREBIRD_LOCK";
// The engine's own default, where the server keeps its locks.
const char* const engineDefault = "/tmp/firebird";

bool usableRuntimeFolder(const QString& folder) {
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid();
}

} // namespace

QString ownFolder(const QProcessEnvironment& env) {
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (usableRuntimeFolder(runtime))
        return runtime + QStringLiteral("/tarvik-firebird");
    QString cache = env.value(QStringLiteral("XDG_CACHE_HOME"));
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/tarvik/firebird-lock");
}

QString useOwnFolder() {
    if (qEnvironmentVariableIsSet(lockVariable))
        return qEnvironmentVariable(lockVariable);
    const QString folder = ownFolder(QProcessEnvironment::systemEnvironment());
    try {
        privateFiles::makeFolder(folder);
    } catch (const std::runtime_error& e) {
        // The server's own user (firebird) has no home of its own to write in, but may use the
        // engine's default folder, as the server does.
        if (::access(engineDefault, W_OK | X_OK) == 0)
            return QString::fromLatin1(engineDefault);
        throw DbError(QStringLiteral("Nie można przygotować folderu blokad bazy danych: %1")
                          .arg(QString::fromUtf8(e.what())));
    }
    qputenv(lockVariable, QFile::encodeName(folder));
    return folder;
}

} // namespace engineLock
