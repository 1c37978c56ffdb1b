#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of a file or folder (0 when it is missing).
inline unsigned fileMode(const QString& path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A permissive umask (022, as most sessions have) for the life of the object: the modes of the
// program's files must not come from the umask.
class PermissiveUmask {
public:
    PermissiveUmask()
        : before(::umask(022)) {}
    ~PermissiveUmask() { ::umask(before); }
    PermissiveUmask(const PermissiveUmask&) = delete;
    PermissiveUmask& operator=(const PermissiveUmask&) = delete;

private:
    mode_t before;
};
