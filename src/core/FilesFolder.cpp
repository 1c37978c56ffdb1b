/*
 * Picks the folder for statements and exports from a Choice, creates it through privateFiles when
 * needed, and words the cashier's notice about saved files. choose() only reads the Choice, apart
 * from one write-access test. prepare() calls choose() and may then create or tighten the folder.
 */
#include "core/FilesFolder.h"

#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace filesFolder {

namespace {

QString ownFolder(const Choice& choice) {
    return QDir(choice.documents).filePath(QStringLiteral("Tarvik"));
}

bool writable(const QString& folder) {
    // access() tests the real user's rights; both write and search (execute) are needed to create
    // files inside the folder.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString choose(const Choice& choice) {
    if (!choice.commandLine.isEmpty())
        return choice.commandLine;
    if (!choice.configured.isEmpty()) // a relative one from the home folder, as the shell would
        return QDir(choice.home).absoluteFilePath(choice.configured);
    if (QDir(choice.current) == QDir(choice.home) || !writable(choice.current))
        return ownFolder(choice);
    return choice.current;
}

QString prepare(const Choice& choice) {
    const QString folder = choose(choice);
    // The till's own folder always goes through makeFolder, so it is tightened to 0700 even when
    // it exists. Any other folder goes there only when it is not yet a directory.
    if (folder == ownFolder(choice) || !QFileInfo(folder).isDir())
        privateFiles::makeFolder(folder);
    return folder;
}

QString savedNotice(const QString& kind, const QStringList& files) {
    QStringList paths;
    for (const QString& file : files)
        paths << QDir::toNativeSeparators(QDir::current().absoluteFilePath(file));
    const QString sentence =
        files.size() == 1
            ? QStringLiteral("Plik z rozszerzeniem %1 został zapisany w lokalizacji:")
            : QStringLiteral("Pliki z rozszerzeniem %1 zostały zapisane w lokalizacji:");
    // The sentence and each path are separated by CR LF, one path per line.
    return sentence.arg(kind) + QStringLiteral("\r\n") + paths.join(QStringLiteral("\r\n"));
}

} // namespace filesFolder
