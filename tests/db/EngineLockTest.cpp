/*
 * Tests how engineLock picks the lock folder for the Firebird engine and hands it over. ownFolder
 * prefers a tarvik-firebird folder inside XDG_RUNTIME_DIR, but only when that folder exists, is
 * absolute and belongs to the current user. Otherwise it falls back to tarvik/firebird-lock in the
 * cache folder. useOwnFolder creates that folder private to the owner and exports it as
 * FIREBIRD_LOCK, leaving a value the user already set untouched.
 */
#include "db/EngineLock.h"

#include "support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Builds from an empty environment, so the real XDG variables cannot affect ownFolder.
QProcessEnvironment environment(std::initializer_list<std::pair<const char*, QString>> values) {
    QProcessEnvironment env;
    for (const auto& [name, value] : values)
        env.insert(QString::fromLatin1(name), value);
    return env;
}

TEST(EngineLockTest, TheUsersRuntimeFolderElseTheCache) {
    const QTemporaryDir runtime;
    const QTemporaryDir othersRuntime;
    // After `su` the runtime folder can still be the other user's.
    ASSERT_EQ(::chown(QFile::encodeName(othersRuntime.path()).constData(), ::getuid() + 1, -1), 0);
    const QString home = QDir::homePath();
    // The runtime cases are a folder of the user's own, one owned by another uid, a missing folder
    // and a relative path. A relative XDG_CACHE_HOME is also ignored in favour of ~/.cache.
    const struct {
        QProcessEnvironment env;
        QString folder;
    } cases[] = {
        {environment({{"XDG_RUNTIME_DIR", runtime.path()}}),
         runtime.path() + QStringLiteral("/tarvik-firebird")},
        {environment({{"XDG_RUNTIME_DIR", othersRuntime.path()}, {"XDG_CACHE_HOME", "/c"}}),
         QStringLiteral("/c/tarvik/firebird-lock")},
        {environment({{"XDG_RUNTIME_DIR", runtime.path() + QStringLiteral("/nie-ma")}}),
         home + QStringLiteral("/.cache/tarvik/firebird-lock")},
        {environment({{"XDG_RUNTIME_DIR", QStringLiteral("wzgledny")}}),
         home + QStringLiteral("/.cache/tarvik/firebird-lock")},
        {environment({{"XDG_CACHE_HOME", QStringLiteral("wzgledny")}}),
         home + QStringLiteral("/.cache/tarvik/firebird-lock")},
        {environment({}), home + QStringLiteral("/.cache/tarvik/firebird-lock")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engineLock::ownFolder(c.env), c.folder) << c.folder.toStdString();
}

// The engine reads FIREBIRD_LOCK when it loads: these tests put it back as it was.
class EngineLockVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FIREBIRD_LOCK must start unset, so TearDown's unset restores it exactly.
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override {
        qunsetenv("FIREBIRD_LOCK");
        if (runtimeBefore.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    }

    // Captured when the fixture is built, before SetUp overwrites it; isNull then tells an unset
    // variable from an empty one.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
};

TEST_F(EngineLockVariableTest, TheFolderIsMadePrivateAndHandedToTheEngine) {
    // A 022 umask would leave group and others read and search rights, so the owner-only mode
    // checked below must come from useOwnFolder. The umask is restored straight after.
    const mode_t umaskBefore = ::umask(022);
    const QString folder = engineLock::useOwnFolder();
    ::umask(umaskBefore);
    EXPECT_EQ(folder, runtime.path() + QStringLiteral("/tarvik-firebird"));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), folder);
    EXPECT_EQ(QFileInfo(folder).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser | QFileDevice::ExeUser);
}

TEST_F(EngineLockVariableTest, AFolderTheUserChoseIsKept) {
    // A value the user set must be passed through unchanged. No folder may be created in the
    // runtime folder either.
    qputenv("FIREBIRD_LOCK", "/srv/blokady");
    EXPECT_EQ(engineLock::useOwnFolder(), QStringLiteral("/srv/blokady"));
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), QByteArray("/srv/blokady"));
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + QStringLiteral("/tarvik-firebird")));
}

} // namespace
