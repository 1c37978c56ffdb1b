/*
 * Tests the purchase procedure's purchase key and the audit log against a test database. Before
 * each test, SetUp opens the till connection and imports one article, ODWO_ID 700 with five
 * pieces, so every test starts from the same stock. buy() sells one piece and returns the
 * procedure's ALREADY_WRITTEN flag. audit() reads every AUDIT_LOG row through rowsAsOwner, in ID
 * order. The tests then check stock, orders and audit rows against the counts and texts each sale
 * should leave.
 */
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "support/AuditTrail.h"
#include "support/SaleRecords.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QStringList auditColumns = {"EVENT",       "DB_USER",        "ORDER_ID",
                                  "ODWO_ID",     "NAME",           "VALUE_BEFORE",
                                  "VALUE_AFTER", "CLIENT_PROCESS", "CLIENT_PID"};
// Indexes into each audit row. The order must match auditColumns, so row[Pid] reads the ninth
// requested column, CLIENT_PID.
enum AuditColumn { Event, User, OrderId, OdwoId, Name, Before, After, Process, Pid };

class PurchaseKeyAndAuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.ibcdbTRALEX.open(db.settings());
        StoredProc& p = c.ibcspImportCSV;
        p.setParam("I_ODWO_ID", 700);
        p.setParam("I_AB", QStringLiteral("AB700"));
        p.setParam("I_NAME", name);
        p.setParam("I_AMOUNT", 5);
        p.setParam("I_PARENT_OF_ARTICLE_ID", 0);
        p.setParam("I_QBM", 0.5);
        p.setParam("I_PRICE", 249.99);
        // This import is the first audited change, so it is always audit row 0 in the second test.
        p.execute();
    }

    // Sells one piece; returns the procedure's ALREADY_WRITTEN answer.
    qint64 buy(const QString& key) {
        StoredProc& p = c.ibcspWorkersPurchase;
        // Clearing is needed because a key is only set when one is given. Without it, a keyless
        // call would reuse the previous call's I_PURCHASE_KEY and answer already written.
        p.clearParams();
        p.setParam("I_USER_ID", QStringLiteral("1001"));
        p.setParam("I_ODWO_ID", 700);
        p.setParam("I_LABEL", QStringLiteral("A/700/1"));
        p.setParam("I_NAME", name);
        p.setParam("I_AMOUNT", 1);
        p.setParam("I_ADDRESS", QStringLiteral("Łódź"));
        p.setParam("I_POST_CODE", QStringLiteral("90-001"));
        p.setParam("I_STREET", QStringLiteral("Piotrkowska 1"));
        p.setParam("I_INSTITUTION", QStringLiteral("Z1"));
        // Only a null QString skips the key. A non-null blank such as " " is still sent.
        if (!key.isNull())
            p.setParam("I_PURCHASE_KEY", key);
        p.execute();
        return p.asInteger("ALREADY_WRITTEN");
    }

    std::vector<QStringList> audit() const {
        return db.rowsAsOwner(QStringLiteral("AUDIT_LOG ORDER BY ID"), auditColumns);
    }

    const QString name = QStringLiteral("Szafa Żaneta");
    TestDatabase db;
    DbComponents c{Regional::polish()};
};

// The first part traces stock and orders. With "k-1" the stock goes from 5 to 4, and the repeated
// "k-1" changes nothing, leaving one order. Then "k-2" and two keyless calls each sell a piece: 4
// - 3 = 1 in stock and 4 orders.
TEST_F(PurchaseKeyAndAuditTest, APurchaseKeyIsWrittenOnceAndWithoutAKeyEveryCallSells) {
    EXPECT_EQ(buy(QStringLiteral("k-1")), 0);
    EXPECT_EQ(buy(QStringLiteral("k-1")), 1) << "a repeated key must answer already written";
    EXPECT_EQ(stockOf(c, QStringLiteral("700"), name), 4);
    EXPECT_EQ(ordersOf(c, QStringLiteral("1001")).size(), 1u);

    EXPECT_EQ(buy(QStringLiteral("k-2")), 0);
    EXPECT_EQ(buy(QString()), 0);
    EXPECT_EQ(buy(QString()), 0);
    EXPECT_EQ(stockOf(c, QStringLiteral("700"), name), 1);
    EXPECT_EQ(ordersOf(c, QStringLiteral("1001")).size(), 4u);

    // An empty key would make every keyed sale after the first one look already written.
    EXPECT_THROW(buy(QStringLiteral(" ")), DbError);
    // The refused blank key leaves the stock at 1.
    EXPECT_EQ(stockOf(c, QStringLiteral("700"), name), 1);
}

TEST_F(PurchaseKeyAndAuditTest, EveryChangeLeavesAnAuditRowWithTheTillAndTheValuesBeforeAndAfter) {
    buy(QStringLiteral("k-9"));
    buy(QStringLiteral("k-9")); // already written: nothing changes, nothing is traced
    StoredProc& price = c.ibcspModifyArticlePrice;
    price.setParam("I_ODWO_ID", QStringLiteral("700"));
    price.setParam("I_AB", QStringLiteral("AB700"));
    price.setParam("I_NAME", name);
    // The price is passed as Polish text with a comma, and the audit row records it as 199.50.
    price.setParam("I_PRICE", QStringLiteral("199,50"));
    price.execute();
    // Only one order exists because the repeated "k-9" wrote none. Its ID is used for the undo and
    // the audit checks.
    const QStringList order =
        db.rowsAsOwner(QStringLiteral("ORDERS"), {QStringLiteral("ID")}).at(0);
    StoredProc& undo = c.ibcspRollbackWorkerPurchase;
    undo.setParam("I_ORDER_ID", order[0]);
    undo.setParam("I_ODWO_ID", 700);
    undo.setParam("I_NAME", name);
    undo.execute();

    const std::vector<QStringList> rows = audit();
    // The four rows are the SetUp import, one purchase, the price change and the undo.
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        QString event, before, after;
    };
    const Expected expected[] = {
        {"IMPORT", "", "AB=AB700; STOCK=5; PRICE=249.99"},
        {"PURCHASE", "STOCK=5",
         "STOCK=4; USER_ID=1001; LABEL=A/700/1; AMOUNT=1; ADDRESS=Łódź; POST_CODE=90-001; "
         "STREET=Piotrkowska 1; INSTITUTION=Z1; PURCHASE_KEY=k-9"},
        {"PRICE", "AB=AB700; PRICE=249.99", "AB=AB700; PRICE=199.50"},
        {"UNDO", "STOCK=4; USER_ID=1001; LABEL=A/700/1; AMOUNT=1", "STOCK=5; ORDER REMOVED"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        EXPECT_EQ(row[Event], expected[i].event);
        EXPECT_EQ(row[User], QStringLiteral("TARVIK")) << row.join('|').toStdString();
        EXPECT_EQ(row[OdwoId], QStringLiteral("700"));
        EXPECT_EQ(row[Name], name);
        // Only prefixes are compared, so a row may carry more text after the expected one. An
        // empty expected value matches anything.
        EXPECT_EQ(row[Before].left(expected[i].before.size()), expected[i].before);
        EXPECT_EQ(row[After].left(expected[i].after.size()), expected[i].after);
        // The till is named by the server from the connection: this very test program.
        EXPECT_TRUE(row[Process].contains(QStringLiteral("tarvik_db_tests")))
            << row[Process].toStdString();
        EXPECT_EQ(row[Pid].toLongLong(), QCoreApplication::applicationPid());
    }
    // The purchase row and the undo row must name the same order.
    EXPECT_EQ(rows[1][OrderId], order[0]);
    EXPECT_EQ(rows[3][OrderId], order[0]);
}

TEST_F(PurchaseKeyAndAuditTest, TheTillUserCanNeitherReadNorChangeNorForgeTheAuditTrail) {
    buy(QStringLiteral("k-1"));
    expectEveryAuditTamperingRefused(c.ibcdbTRALEX);
    // The import and purchase rows are still there, and no forged row has been added.
    EXPECT_EQ(audit().size(), 2u);
}

} // namespace
