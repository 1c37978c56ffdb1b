/*
 * Tests the private-file helpers inside a fresh temporary home folder. Folder creation gives each
 * level it makes mode 0700, and file creation gives 0600 without touching the contents. An
 * impossible place raises std::runtime_error, and its text names the path and the system's reason.
 * Looser modes already on the target are tightened, but folders the helper did not create keep
 * theirs.
 */
#include "core/PrivateFiles.h"

#include "support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Members are constructed in declaration order and destroyed in reverse, so the umask object is in
// force before the temporary home is made and stays in force until after it is removed.
class PrivateFilesTest : public ::testing::Test {
protected:
    PermissiveUmask umask;
    QTemporaryDir home;
};

TEST_F(PrivateFilesTest, NewFoldersAndTheFoldersAboveThemAreTheUsersOnly) {
    const QString folder = home.filePath(QStringLiteral(".local/share/tarvik/backup"));
    privateFiles::makeFolder(folder);
    // Each of the four levels is new under the temporary home, so each must come out 0700; the
    // home itself is not checked here.
    for (const QString& made :
         {QStringLiteral(".local"), QStringLiteral(".local/share"),
          QStringLiteral(".local/share/tarvik"), QStringLiteral(".local/share/tarvik/backup")})
        EXPECT_EQ(fileMode(home.filePath(made)), 0700u) << made.toStdString();
}

TEST_F(PrivateFilesTest, AnOpenFolderLeftByAnEarlierVersionIsTightened) {
    const QString folder = home.filePath(QStringLiteral("tarvik"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both the target and its parent are opened to 0755 first, so the test can see which of the
    // two makeFolder tightens.
    for (const QString& open : {home.path(), folder})
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    privateFiles::makeFolder(folder);
    EXPECT_EQ(fileMode(folder), 0700u);
    // A folder above it that the program did not make keeps its mode.
    EXPECT_EQ(fileMode(home.path()), 0755u);
}

TEST_F(PrivateFilesTest, FilesAreTheUsersOnlyAndKeepTheirContents) {
    const QString fresh = home.filePath(QStringLiteral("kopia.fbk"));
    privateFiles::makeFile(fresh);
    EXPECT_EQ(fileMode(fresh), 0600u);
    // A new file is created empty.
    EXPECT_EQ(QFileInfo(fresh).size(), 0);

    const QString old = home.filePath(QStringLiteral("stara.fbk"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("dane");
    file.close();
    // QFile created this file with the default 0644, so the next call must narrow an existing
    // file, and its four bytes must survive.
    ASSERT_EQ(fileMode(old), 0644u);
    privateFiles::makeFile(old);
    EXPECT_EQ(fileMode(old), 0600u);
    EXPECT_EQ(QFileInfo(old).size(), 4);
}

TEST_F(PrivateFilesTest, APlaceThatCannotBeMadeSaysWhichAndWhy) {
    const QString file = home.filePath(QStringLiteral("plik"));
    privateFiles::makeFile(file);
    try {
        // The parent path is a regular file, so creation fails with ENOTDIR. The message carries
        // the full path and that reason.
        privateFiles::makeFolder(file + QStringLiteral("/tarvik"));
        FAIL() << "a folder inside a file was made";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            QString::fromUtf8(e.what()),
            QStringLiteral("Nie można utworzyć folderu %1/tarvik: Not a directory").arg(file));
    }
    EXPECT_THROW(privateFiles::makeFolder(file), std::runtime_error);
    // makeFile does not create missing parent folders, so a file two levels under nothing throws.
    EXPECT_THROW(privateFiles::makeFile(home.filePath(QStringLiteral("nie/ma/pliku"))),
                 std::runtime_error);
}

} // namespace
