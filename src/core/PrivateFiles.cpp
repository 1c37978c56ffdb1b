/*
 * Creates folders and files with owner-only modes, whatever the umask. Failures throw
 * std::runtime_error whose Polish message carries the path and strerror(errno). makeFolder walks
 * the absolute path down from the root, creating each level with 0700, then checks and tightens
 * only the last one. makeFile creates with O_CREAT and then fchmods the open descriptor.
 */
#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privateFiles {

namespace {

// errno is read when the message is built, so every caller must leave errno holding the failing
// call's reason.
[[noreturn]] void fail(const QString& what, const QString& path) {
    throw std::runtime_error(
        QStringLiteral("%1 %2: %3")
            .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)))
            .toStdString());
}

} // namespace

void makeFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Top down, so that each folder is made with its final mode and is never open on the way.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        made += QLatin1Char('/') + part;
        // EEXIST is accepted, so existing parents and an existing target pass; parents that
        // already existed keep their mode.
        if (::mkdir(QFile::encodeName(made).constData(), 0700) != 0 && errno != EEXIST)
            fail(QStringLiteral("Nie można utworzyć folderu"), made);
    }
    struct stat info;
    // lstat rather than stat: a symbolic link at the final path is not a directory here and is
    // refused with ENOTDIR.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        fail(QStringLiteral("Nie można utworzyć folderu"), path);
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        fail(QStringLiteral("Nie można utworzyć folderu"), path);
    }
    // The mask keeps the permission bits plus setuid, setgid and sticky. chmod runs only when they
    // differ, so a 0755 folder becomes 0700 and a 0700 one is left untouched.
    if ((info.st_mode & 07777) != 0700 && ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        fail(QStringLiteral("Nie można ograniczyć dostępu do folderu"), path);
}

void makeFile(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(QStringLiteral("Nie można utworzyć pliku"), file);
    const bool tightened = ::fchmod(fd, 0600) == 0;
    // errno is saved before close, which may overwrite it, and restored so fail() reports the
    // fchmod reason.
    const int reason = errno;
    ::close(fd);
    errno = reason;
    if (!tightened)
        fail(QStringLiteral("Nie można ograniczyć dostępu do pliku"), file);
}

} // namespace privateFiles
