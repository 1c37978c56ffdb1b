#include "sale/EarlierPurchases.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

class EarlierPurchasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Label code 700 carries a sold-out chair and a pouffe. The chair was bought three times,
        // twice within one second (one sale); the pouffe was bought after all of them. Another
        // product, 7000, merely starts alike.
        db.exec(QStringLiteral(
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
            "VALUES (1, 700, 'AB-1', 'Fotel', 0, 10);\n"
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
            "VALUES (2, 700, 'AB-2', 'Puf', 0, 10);\n"
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
            "VALUES (3, 7000, 'AB-3', 'Fotel', 0, 10);\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (11, '1001', 700, 1, 'A/700/1', 'Fotel', 1, '2026-10-01 09:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (12, '1002', 700, 1, '700', 'Fotel', 2, '2026-11-05 10:00:00.1230');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (13, '1002', 700, 1, 'X/700', 'Fotel', 3, '2026-11-05 10:00:00.4560');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (14, '1004', 700, 2, 'A/700/1', 'Puf', 1, '2026-12-01 08:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (15, '1005', 7000, 3, 'A/7000/1', 'Fotel', 1, '2026-12-02 08:00:00');\n"));
        c.ibcdbTRALEX.open(db.settings());
    }

    QStringList orderIds() {
        StoredProc& ids = c.ibcspGetWorkersOrdersID;
        ids.open();
        QStringList found;
        readListRows(ids, "COUNT_WORKER_ORDERS_TO_RETURN",
                     [&](StoredProc& p) { found << p.asString("ORDER_ID_TO_RETURN"); });
        return found;
    }

    // name = stock, for every article behind a label code.
    QStringList stockOf(const QString& code) {
        c.ibcspGetProductInfo.setParam("I_LABEL", code);
        c.ibcspGetProductInfo.open();
        QStringList found;
        readListRows(c.ibcspGetProductInfo, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
            found << p.asString("NAME_TO_RETURN") + " = " + p.asString("AMOUNT_TO_RETURN");
        });
        return found;
    }

    // The record lock waits the engine has counted on every other connection to the database.
    int lockWaits() const {
        int waits = 0;
        for (const QStringList& row :
             db.rowsAsOwner(QStringLiteral("MON$RECORD_STATS WHERE MON$STAT_ID IN (SELECT "
                                           "MON$STAT_ID FROM MON$ATTACHMENTS WHERE "
                                           "MON$ATTACHMENT_ID <> CURRENT_CONNECTION)"),
                            {QStringLiteral("MON$RECORD_WAITS")}))
            waits += row[0].toInt();
        return waits;
    }

    TestDatabase db;
    DbComponents c{Regional::polish()};
};

std::vector<qint64> idsOf(const std::vector<EarlierPurchase>& purchases) {
    std::vector<qint64> ids;
    for (const EarlierPurchase& p : purchases)
        ids.push_back(p.orderId);
    return ids;
}

// The pouffe's later order and the other product's are no concern of the chair; of the chair's
// own, only the very latest goes, though another one is of the same second.
TEST_F(EarlierPurchasesTest, OnlyTheLatestOrderOfThisArticleIsUndone) {
    const std::vector<EarlierPurchase> latest =
        latestPurchases(c.ibcspGetWorkersOrdersID, "700", "Fotel");
    ASSERT_EQ(idsOf(latest), std::vector<qint64>{13});
    EXPECT_EQ(latest[0].buyerId, QStringLiteral("1002"));
    EXPECT_EQ(latest[0].bought, QDateTime(QDate(2026, 11, 5), QTime(10, 0, 0, 456)));
    EXPECT_TRUE(rollBackPurchases(c, latest, "700", "Fotel"));
    EXPECT_EQ(orderIds(), (QStringList{"11", "12", "14", "15"}));
    EXPECT_EQ(stockOf("700"), (QStringList{"Fotel = 3", "Puf = 0"}));
    EXPECT_EQ(stockOf("7000"), QStringList{"Fotel = 0"});
}

TEST_F(EarlierPurchasesTest, OrdersOfTheSameMomentAreAllUndone) {
    db.exec(QStringLiteral("UPDATE ORDERS SET ORDER_DATE = '2026-11-05 10:00:00.4560' "
                           "WHERE ID = 12;"));
    const std::vector<EarlierPurchase> latest =
        latestPurchases(c.ibcspGetWorkersOrdersID, "700", "Fotel");
    EXPECT_EQ(idsOf(latest), (std::vector<qint64>{12, 13}));
    EXPECT_TRUE(rollBackPurchases(c, latest, "700", "Fotel"));
    EXPECT_EQ(stockOf("700"), (QStringList{"Fotel = 5", "Puf = 0"}));
}

TEST_F(EarlierPurchasesTest, NoEarlierPurchaseUndoesNothing) {
    const std::vector<EarlierPurchase> latest =
        latestPurchases(c.ibcspGetWorkersOrdersID, "700", "Krzesło");
    EXPECT_TRUE(latest.empty());
    EXPECT_TRUE(rollBackPurchases(c, latest, "700", "Krzesło"));
    EXPECT_EQ(orderIds().size(), 5);
}

// Two tills saw the chair sold out and chose the same purchase. The one that comes second is
// told so and changes nothing: the purchase is undone once and its amount returned once.
TEST_F(EarlierPurchasesTest, ThePurchaseUndoneByAnotherTillIsNotUndoneAgain) {
    DbComponents other{Regional::polish()};
    other.ibcdbTRALEX.open(db.settings());
    const std::vector<EarlierPurchase> mine =
        latestPurchases(c.ibcspGetWorkersOrdersID, "700", "Fotel");
    const std::vector<EarlierPurchase> theirs =
        latestPurchases(other.ibcspGetWorkersOrdersID, "700", "Fotel");
    ASSERT_EQ(idsOf(mine), idsOf(theirs));

    EXPECT_TRUE(rollBackPurchases(other, theirs, "700", "Fotel"));
    EXPECT_FALSE(rollBackPurchases(c, mine, "700", "Fotel"));
    EXPECT_EQ(orderIds(), (QStringList{"11", "12", "14", "15"}));
    EXPECT_EQ(stockOf("700"), (QStringList{"Fotel = 3", "Puf = 0"}));
}

// The same, with the other till's undo still uncommitted when this one reaches the order: this
// till waits for it and then finds the order gone. The other till commits only once the engine
// counts this till's wait for its lock, so the test knows the wait happened.
TEST_F(EarlierPurchasesTest, AnUndoWaitingForAnotherTillsUndoChangesNothing) {
    DbComponents other{Regional::polish()};
    other.ibcdbTRALEX.open(db.settings());
    const std::vector<EarlierPurchase> mine =
        latestPurchases(c.ibcspGetWorkersOrdersID, "700", "Fotel");
    other.ibcdbTRALEX.executeSql(other.ibctOnlySave.handle(),
                                 "EXECUTE PROCEDURE ROLLBACK_WORKER_PURCHASE(13, 700, 'Fotel')");
    ASSERT_EQ(lockWaits(), 0);

    bool undone = true;
    std::string failure; // what the till's thread threw, read after it has ended
    std::thread thisTill([&] {
        try {
            undone = rollBackPurchases(c, mine, "700", "Fotel");
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    QDeadlineTimer patience(std::chrono::seconds(20));
    while (lockWaits() == 0 && !patience.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool waited = lockWaits() > 0;
    other.ibctOnlySave.commit();
    thisTill.join();

    EXPECT_TRUE(waited) << "this till never waited for the other till's undo";
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(undone);
    EXPECT_EQ(orderIds(), (QStringList{"11", "12", "14", "15"}));
    EXPECT_EQ(stockOf("700"), (QStringList{"Fotel = 3", "Puf = 0"}));
}

} // namespace
