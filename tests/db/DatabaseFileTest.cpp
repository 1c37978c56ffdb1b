#include "db/DatabaseFile.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "platform/Regional.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const Regional& pl = Regional::polish();

TEST(DatabaseFileTest, EmbeddedDefaultIsCreatedWithDemoDataAndOpensAsTheTillUser) {
    QTemporaryDir dir;
    ConnectionSettings s;
    s.databasePath = dir.filePath(QStringLiteral("nowy/folder/tarvik.fdb"));
    databaseFile::prepareEmbedded(s, pl);
    ASSERT_TRUE(QFile::exists(s.databasePath));

    Connection till(pl);
    till.open(s);
    EXPECT_EQ(schema::currentVersion(till), schema::latestVersion());
    till.close();

    // A second start only brings the file up to date and keeps its data.
    EXPECT_NO_THROW(databaseFile::prepareEmbedded(s, pl));
    EXPECT_EQ(databaseFile::migrate(s.databasePath, pl), schema::latestVersion());
}

TEST(DatabaseFileTest, AnUnwritableLocationIsReportedClearly) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConnectionSettings s;
    s.databasePath = blocker.fileName() + QStringLiteral("/tarvik/tarvik.fdb");
    try {
        databaseFile::prepareEmbedded(s, pl);
        FAIL() << "a folder under a plain file cannot be made";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nie można utworzyć folderu bazy danych")))
            << e.what();
    }
}

TEST(DatabaseFileTest, AMissingDatabaseGivesTheServersMessage) {
    QTemporaryDir dir;
    ConnectionSettings s;
    s.databasePath = dir.filePath(QStringLiteral("brak.fdb"));
    Connection till(pl);
    try {
        till.open(s);
        FAIL() << "there is no such database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("brak.fdb"))) << e.what();
        EXPECT_FALSE(e.codes().empty());
    }
    EXPECT_FALSE(till.connected());
}

TEST(DatabaseFileTest, TemplateIsAtTheLatestVersionAndMigratingAgainChangesNothing) {
    TestDatabase db;
    EXPECT_GE(schema::latestVersion(), 1);
    EXPECT_EQ(databaseFile::migrate(db.path(), pl), schema::latestVersion());
    EXPECT_EQ(databaseFile::migrate(db.path(), pl), schema::latestVersion());
}

TEST(DatabaseFileTest, TheTillUserCannotChangeTheStructure) {
    TestDatabase db;
    Connection till(pl);
    till.open(db.settings());
    Transaction t(till, Transaction::Access::ReadWrite);
    EXPECT_THROW(till.executeSql(t.handle(), QStringLiteral("DROP PROCEDURE GET_WORKERS_DATA")),
                 DbError);
}

} // namespace
