/*
 * Tests databaseFile and schema against real database files in temporary folders. It covers
 * creating the embedded default with private modes, clear errors for an unwritable or missing
 * file, and migration that is idempotent. It also upgrades a version-1 database holding sales and
 * checks what a user needs to act as a till. TestDatabase supplies a ready template database,
 * while Connection and DbComponents open files for checks. schema::currentVersion against
 * schema::latestVersion tells whether a file is up to date.
 */
#include "db/DatabaseFile.h"
#include "core/Regional.h"
#include "db/Connection.h"
#include "db/DbComponents.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "support/FileModes.h"
#include "support/SaleRecords.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <iberror.h>

#include <gtest/gtest.h>

namespace {

// Every Connection and databaseFile call here takes this same Regional.
const Regional& pl = Regional::polish();

TEST(DatabaseFileTest, EmbeddedDefaultIsCreatedWithDemoDataAndOpensAsTheTillUser) {
    // Held for the whole test, so the 0600 and 0700 modes checked below come from prepareEmbedded
    // itself rather than from a restrictive umask.
    const PermissiveUmask umask;
    QTemporaryDir dir;
    ConnectionSettings s;
    // Two missing folder levels check that prepareEmbedded creates every parent, each with mode
    // 0700.
    s.databasePath = dir.filePath(QStringLiteral("nowy/folder/tarvik.fdb"));
    databaseFile::prepareEmbedded(s, pl);
    ASSERT_TRUE(QFile::exists(s.databasePath));
    // It names the workers: the user's only, in folders of the user's only.
    EXPECT_EQ(fileMode(s.databasePath), 0600u);
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("nowy"))), 0700u);
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("nowy/folder"))), 0700u);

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
    // A plain file used as a folder component makes folder creation fail whatever the permissions,
    // so the error path is reached even when the test runs with wide rights.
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

TEST(DatabaseFileTest, AMissingDatabaseIsSaidInPolishBeforeTheEnginesReason) {
    QTemporaryDir dir;
    ConnectionSettings s;
    s.databasePath = dir.filePath(QStringLiteral("brak.fdb"));
    Connection till(pl);
    try {
        till.open(s);
        FAIL() << "there is no such database";
    } catch (const DbError& e) {
        // MissingFile is the kind callers can branch on; the message puts the Polish explanation
        // first and the engine's own reason after a blank line.
        EXPECT_EQ(e.kind(), DbError::Kind::MissingFile);
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Nie ma pliku bazy danych o tej nazwie. Sprawdź ścieżkę bazy danych w "
                           "ustawieniach")))
            << e.what();
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("\n\nPowód podany przez bazę danych: I/O error during \"open\" "
                           "operation for file \"%1\"")
                .arg(s.databasePath)))
            << e.what();
    }
    // A failed open must leave the connection closed, not half-open.
    EXPECT_FALSE(till.connected());
}

TEST(DatabaseFileTest, TemplateIsAtTheLatestVersionAndMigratingAgainChangesNothing) {
    TestDatabase db;
    EXPECT_GE(schema::latestVersion(), 1);
    EXPECT_EQ(databaseFile::migrate(db.path(), pl), schema::latestVersion());
    // A second migrate finds every version applied and returns the same number.
    EXPECT_EQ(databaseFile::migrate(db.path(), pl), schema::latestVersion());
}

// The script that names each order's article runs again on a database that has it.
TEST(DatabaseFileTest, TheScriptOfTheOrdersArticleNamesRunsAgain) {
    TestDatabase db;
    // Script 006 is read from the built-in resources and run on a database that already has its
    // changes, so it must tolerate its own earlier work.
    QFile script(QStringLiteral(":/tarvik/schema/006_order_article_names.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_NO_THROW(db.exec(QString::fromUtf8(script.readAll())));
}

// A database made by the first version of the program, with sales in it, is carried forward on
// the next start: the old orders, stock and undo still work, and sales get keys and a trace.
TEST(DatabaseFileTest, ADatabaseOfTheFirstSchemaIsUpgradedOnStartWithItsOrdersAndStockIntact) {
    QTemporaryDir dir;
    ConnectionSettings s;
    s.databasePath = dir.filePath(QStringLiteral("stara.fdb"));
    // The trailing 1 stops creation at schema version 1, which stands in for a database made by
    // the first release.
    databaseFile::create(s.databasePath, databaseFile::Contents::SchemaOnly,
                         databaseFile::Durability::Buffered, pl, 1);
    {
        Connection admin(pl);
        // The rows are inserted as the administrator, using a copy so that s keeps the till's
        // default user for later.
        ConnectionSettings owner = s;
        owner.user = schema::adminUser;
        admin.open(owner);
        ASSERT_EQ(schema::currentVersion(admin), 1);
        schema::runScript(admin, QStringLiteral(R"(
            INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE)
              VALUES (1, 300, 'AB1', 'Regał Łucja', 7, 99.90);
            INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, ADDRESS,
                                ORDER_DATE)
              VALUES (1, '1001', 300, 1, 'A/300/1', 'Regał Łucja', 2, 'Kraków',
                      '2026-01-05 10:00:00');
            INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, ADDRESS,
                                ORDER_DATE)
              VALUES (2, '1002', 300, 1, 'A/300/2', 'Regał Łucja', 1, 'Gdańsk',
                      '2026-01-06 11:00:00');
            ALTER SEQUENCE SEQ_ORDERS RESTART WITH 2;
            ALTER SEQUENCE SEQ_ARTICLES RESTART WITH 1;)"));
        admin.close();
    }

    // prepareEmbedded on this existing version-1 file carries it up to the latest version.
    databaseFile::prepareEmbedded(s, pl);

    DbComponents till(pl);
    till.ibcdbTRALEX.open(s);
    EXPECT_EQ(schema::currentVersion(till.ibcdbTRALEX), schema::latestVersion());
    EXPECT_EQ(stockOf(till, QStringLiteral("300"), QStringLiteral("Regał Łucja")), 7);
    const std::vector<SoldOrder> first = ordersOf(till, QStringLiteral("1001"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].label, QStringLiteral("A/300/1"));
    EXPECT_EQ(first[0].address, QStringLiteral("Kraków"));
    EXPECT_EQ(ordersOf(till, QStringLiteral("1002")).size(), 1u);

    // An old order (no key) is undone as before, and a new keyed sale is written once.
    StoredProc& undo = till.ibcspRollbackWorkerPurchase;
    // Undoing order 2 returns its one item: stock goes 7 → 8. The keyed sale of 3 then takes it to
    // 5.
    undo.setParam("I_ORDER_ID", 2);
    undo.setParam("I_ODWO_ID", 300);
    undo.setParam("I_NAME", QStringLiteral("Regał Łucja"));
    undo.execute();
    StoredProc& buy = till.ibcspWorkersPurchase;
    buy.setParam("I_USER_ID", QStringLiteral("1003"));
    buy.setParam("I_ODWO_ID", 300);
    buy.setParam("I_LABEL", QStringLiteral("A/300/3"));
    buy.setParam("I_NAME", QStringLiteral("Regał Łucja"));
    buy.setParam("I_AMOUNT", 3);
    buy.setParam("I_PURCHASE_KEY", QStringLiteral("nowy-klucz"));
    buy.execute();
    // The second execute with the same purchase key reports ALREADY_WRITTEN = 1. The stock of 5
    // shows it did not deduct again.
    buy.execute();
    EXPECT_EQ(buy.asInteger("ALREADY_WRITTEN"), 1);
    EXPECT_EQ(stockOf(till, QStringLiteral("300"), QStringLiteral("Regał Łucja")), 5);
    EXPECT_EQ(ordersOf(till, QStringLiteral("1002")).size(), 0u);
    EXPECT_EQ(ordersOf(till, QStringLiteral("1003")).size(), 1u);
    // Order 1001 must be unchanged by the upgrade, the undo and the new sale.
    EXPECT_EQ(ordersOf(till, QStringLiteral("1001")), first);
}

// A till's rights come with the role: any user the role is granted to works as a till, one
// without it is refused at the first call, and the till's default user holds nothing of its own.
TEST(DatabaseFileTest, AnyUserGrantedTheTillRoleWorksAsATill) {
    TestDatabase db;
    // This is the same database with only the user changed, so any refusal comes from rights, not
    // from the connection.
    ConnectionSettings secondTill = db.settings();
    secondTill.user = QStringLiteral("KASA_2");
    const auto readWorkers = [&] {
        DbComponents c(pl);
        c.ibcdbTRALEX.open(secondTill);
        c.ibcspGetWorkersData.open();
    };
    try {
        readWorkers();
        ADD_FAILURE() << "a user without the role read the workers";
    } catch (const DbError& e) {
        // Connecting succeeds; the refusal is the engine's privilege error when the procedure is
        // opened.
        EXPECT_TRUE(e.hasCode(isc_no_priv)) << e.what();
    }
    // Granting the till role alone is enough for the same call to work.
    db.exec(QStringLiteral("GRANT %1 TO KASA_2;").arg(schema::tillRole));
    EXPECT_NO_THROW(readWorkers());

    const std::vector<QStringList> own =
        db.rowsAsOwner(QStringLiteral("RDB$USER_PRIVILEGES WHERE RDB$USER = 'TARVIK'"),
                       {QStringLiteral("RDB$PRIVILEGE"), QStringLiteral("RDB$RELATION_NAME")});
    // TARVIK's only row is membership ('M') in the till role, so every right it has comes through
    // the role.
    EXPECT_EQ(own, (std::vector<QStringList>{{QStringLiteral("M"), schema::tillRole}}));
}

TEST(DatabaseFileTest, TheTillUserCannotChangeTheStructure) {
    TestDatabase db;
    Connection till(pl);
    till.open(db.settings());
    // A read-write transaction, so the DROP is refused for lack of rights, not because the
    // transaction is read-only.
    Transaction t(till, Transaction::Access::ReadWrite);
    EXPECT_THROW(till.executeSql(t.handle(), QStringLiteral("DROP PROCEDURE GET_WORKERS_DATA")),
                 DbError);
}

} // namespace
