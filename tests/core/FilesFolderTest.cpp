/*
 * Tests filesFolder: choose picks the folder for saved files from the command line, then the
 * configured setting (relative to home), then a writable current folder other than home, else its
 * own folder under Documents; prepare creates the chosen folder and sets its mode; savedNotice
 * builds the message naming each saved file. Every choice is built around a temporary home, with
 * the umask loosened for the test's lifetime.
 */
#include "core/FilesFolder.h"

#include "support/FileModes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FilesFolderTest : public ::testing::Test {
protected:
    filesFolder::Choice choice(const QString& commandLine, const QString& configured,
                               const QString& current) const {
        // Only the first three values vary; home and Documents are fixed by the fixture.
        return {commandLine, configured, current, home.path(), documents};
    }

    PermissiveUmask umask;
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Dokumenty"));
    const QString own = documents + QStringLiteral("/Tarvik");
    const QString work = home.filePath(QStringLiteral("praca"));
};

TEST_F(FilesFolderTest, TheCommandLineThenTheSettingsThenAWritableStartFolderElseItsOwn) {
    ASSERT_TRUE(QDir().mkpath(work));
    const struct {
        filesFolder::Choice choice;
        QString folder;
    } cases[] = {
        {choice(work, QStringLiteral("/srv/kasa"), QStringLiteral("/")), work},
        {choice({}, QStringLiteral("/srv/kasa"), work), QStringLiteral("/srv/kasa")},
        {choice({}, QStringLiteral("kasa"), work), home.filePath(QStringLiteral("kasa"))},
        {choice({}, {}, work), work},
        // Where a desktop menu starts a program: the home folder, or one the user cannot write in.
        {choice({}, {}, home.path()), own},
        {choice({}, {}, home.path() + QLatin1Char('/')), own},
        {choice({}, {}, home.filePath(QStringLiteral("nie-ma"))), own},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filesFolder::choose(c.choice), c.folder) << c.folder.toStdString();
}

// Its own folder is set to 0700 on every prepare, even after being opened to 0755.
TEST_F(FilesFolderTest, ItsOwnFolderIsMadeTheUsersOnlyAFolderTheUserNamedKeepsItsMode) {
    EXPECT_EQ(filesFolder::prepare(choice({}, {}, home.path())), own);
    EXPECT_EQ(fileMode(own), 0700u);
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    filesFolder::prepare(choice({}, {}, home.path()));
    EXPECT_EQ(fileMode(own), 0700u);

    const QString configured = home.filePath(QStringLiteral("kasa/oswiadczenia"));
    // A configured folder it creates gets 0700, but once it exists its mode is left as the user
    // set it.
    EXPECT_EQ(filesFolder::prepare(choice({}, configured, work)), configured);
    EXPECT_EQ(fileMode(configured), 0700u);
    ASSERT_EQ(::chmod(QFile::encodeName(configured).constData(), 0755), 0);
    filesFolder::prepare(choice({}, configured, work));
    EXPECT_EQ(fileMode(configured), 0755u);

    QFile blocker(home.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // A path under a regular file cannot be created and throws runtime_error.
    EXPECT_THROW(filesFolder::prepare(choice({}, blocker.fileName() + QStringLiteral("/x"), work)),
                 std::runtime_error);
}

TEST_F(FilesFolderTest, TheNoticeNamesEveryFileWithItsFolder) {
    const QString before = QDir::currentPath();
    // A bare file name resolves against the current folder, so the test moves to home and restores
    // the folder afterwards.
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    EXPECT_EQ(filesFolder::savedNotice(QStringLiteral("CSV"), {QStringLiteral("raport.csv")}),
              QStringLiteral("Plik z rozszerzeniem CSV został zapisany w lokalizacji:\r\n%1")
                  .arg(home.filePath(QStringLiteral("raport.csv"))));
    // Two files take the plural wording; the absolute name is kept as given, and names are joined
    // with CRLF.
    EXPECT_EQ(filesFolder::savedNotice(QStringLiteral("JPEG"),
                                       {QStringLiteral("a1.jpg"), QStringLiteral("/inny/a2.jpg")}),
              QStringLiteral("Pliki z rozszerzeniem JPEG zostały zapisane w lokalizacji:\r\n%1\r\n"
                             "/inny/a2.jpg")
                  .arg(home.filePath(QStringLiteral("a1.jpg"))));
    QDir::setCurrent(before);
}

} // namespace
