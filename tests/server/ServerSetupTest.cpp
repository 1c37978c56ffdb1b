#include "db/ServerSetup.h"
#include "TestServer.h"
#include "core/Regional.h"
#include "db/Schema.h"
#include "db/Transaction.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const Regional& pl = Regional::polish();

class ServerSetupTest : public ServerTestBase {
protected:
    void SetUp() override {
        ServerTestBase::SetUp();
        if (IsSkipped())
            return;
        admin = server;
        admin.user = schema::adminUser;
        admin.password = QProcessEnvironment::systemEnvironment().value(
            QStringLiteral("TARVIK_TEST_SERVER_ADMIN_PASSWORD"));
        if (admin.password.isEmpty())
            GTEST_SKIP() << "no SYSDBA password given (scripts/test reads the server's)";
        const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
        // The server makes the file beside its own test database, in a folder of its user.
        admin.databasePath =
            QFileInfo(server.databasePath).path() + QStringLiteral("/setup-%1.fdb").arg(stamp);
        till = server;
        till.databasePath = admin.databasePath;
        till.user = QStringLiteral("KASA_S%1").arg(stamp.right(9));
        till.password = QStringLiteral("haslo-kasy");
    }

    void TearDown() override {
        if (!madeUser)
            return;
        Connection c(pl);
        c.open(admin);
        Transaction t(c, Transaction::Access::ReadWrite);
        c.executeSql(t.handle(), QStringLiteral("DROP USER %1").arg(till.user));
        t.commit();
    }

    static qint64 workersIn(DbComponents& c) {
        c.ibcspGetWorkersData.open();
        return c.ibcspGetWorkersData.asInteger("COUNT_WORKERS_DATA_TO_RETURN");
    }

    ConnectionSettings admin;
    ConnectionSettings till;
    bool madeUser = false;
};

// The first run makes the database (the server's file, with the demo data) and the tills' user,
// who sells at once. A later run, as after installing a new version, brings the database up to
// date and neither asks for the user's password nor changes it: every till keeps working.
TEST_F(ServerSetupTest, TheFirstRunCreatesTheDatabaseAndTheUserALaterOneKeepsBoth) {
    int asked = 0;
    const serverSetup::Outcome first = serverSetup::run(
        admin, till.user.toLower(), true,
        [&] {
            ++asked;
            return till.password;
        },
        pl);
    EXPECT_TRUE(first.databaseCreated);
    EXPECT_TRUE(first.userCreated);
    madeUser = first.userCreated;
    EXPECT_EQ(first.schemaVersion, schema::latestVersion());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QFileInfo(admin.databasePath).owner(), QStringLiteral("firebird"));

    const int odwoId = freshOdwoIds();
    qint64 demoWorkers = 0;
    {
        DbComponents c(pl);
        c.ibcdbTRALEX.open(till);
        demoWorkers = workersIn(c);
        EXPECT_GT(demoWorkers, 0);
        addArticle(c, odwoId, QStringLiteral("Szafa po aktualizacji"), 4);
    }

    const serverSetup::Outcome again = serverSetup::run(
        admin, till.user, true,
        [&] {
            ++asked;
            return QStringLiteral("inne-haslo");
        },
        pl);
    EXPECT_FALSE(again.databaseCreated);
    EXPECT_FALSE(again.userCreated);
    EXPECT_EQ(again.schemaVersion, schema::latestVersion());
    EXPECT_EQ(asked, 1) << "an existing user's password was asked for";

    DbComponents c(pl);
    c.ibcdbTRALEX.open(till);
    EXPECT_EQ(workersIn(c), demoWorkers);
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", QString::number(odwoId));
    info.open();
    EXPECT_EQ(info.asInteger("AMOUNT_TO_RETURN"), 4);
}

// The user's name goes into statements that take no parameters, and the administrator is never
// a till's user: both are refused before anything is made.
TEST_F(ServerSetupTest, AUserNameThatIsNoPlainNameOrTheAdministratorIsRefused) {
    for (const char* name : {"kasa'; DROP USER TARVIK; --", "kasa 1", "kasa-1", "", "SYSDBA"}) {
        EXPECT_THROW(
            serverSetup::run(
                admin, QString::fromUtf8(name), false, [] { return QStringLiteral("x"); }, pl),
            DbError)
            << name;
    }
    EXPECT_FALSE(QFileInfo::exists(admin.databasePath));
}

} // namespace
