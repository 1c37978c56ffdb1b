#include "sale/EarlierPurchases.h"
#include "db/DbComponents.h"
#include "platform/Regional.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class EarlierPurchasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A sold-out chair with four earlier orders under its label code 700 (two of them at the
        // latest moment) and one order of another product whose code merely starts alike.
        db.exec(QStringLiteral(
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
            "VALUES (1, 700, 'AB', 'Fotel', 0, 10);\n"
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
            "VALUES (2, 7000, 'AB', 'Fotel', 0, 10);\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (11, '1001', 700, 1, 'A/700/1', 'Fotel', 1, '2026-10-01 09:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (12, '1002', 700, 1, '700', 'Fotel', 2, '2026-11-05 10:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (13, '1003', 700, 1, 'X/700', 'Fotel', 1, '2026-11-05 10:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
            "ORDER_DATE) "
            "VALUES (14, '1004', 7000, 2, 'A/7000/1', 'Fotel', 1, '2026-12-01 08:00:00');\n"));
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

    qint64 stockOf(const QString& code) {
        c.ibcspGetProductInfo.setParam("I_LABEL", code);
        c.ibcspGetProductInfo.open();
        return c.ibcspGetProductInfo.asInteger("AMOUNT_TO_RETURN");
    }

    TestDatabase db;
    DbComponents c{Regional::polish()};
};

TEST_F(EarlierPurchasesTest, EveryOrderOfTheLatestMomentIsUndoneAndItsAmountReturned) {
    QDateTime latest;
    EXPECT_EQ(rollBackLatestPurchases(c, QStringLiteral("700"), QStringLiteral("Fotel"),
                                      Regional::polish(), latest),
              2);
    EXPECT_EQ(latest, QDateTime(QDate(2026, 11, 5), QTime(10, 0)));
    EXPECT_EQ(orderIds(), (QStringList{"11", "14"}));
    EXPECT_EQ(stockOf(QStringLiteral("700")), 3);
    EXPECT_EQ(stockOf(QStringLiteral("7000")), 0);
}

TEST_F(EarlierPurchasesTest, TheRunningLatestMomentOfTheScanIsKept) {
    // An earlier article of the same scan already saw a later moment: nothing of this one is
    // as late, so nothing is undone.
    QDateTime latest(QDate(2026, 12, 24), QTime(12, 0));
    EXPECT_EQ(rollBackLatestPurchases(c, QStringLiteral("700"), QStringLiteral("Fotel"),
                                      Regional::polish(), latest),
              0);
    EXPECT_EQ(orderIds().size(), 4);
}

TEST_F(EarlierPurchasesTest, NoEarlierPurchaseUndoesNothing) {
    QDateTime latest;
    EXPECT_EQ(rollBackLatestPurchases(c, QStringLiteral("701"), QStringLiteral("Fotel"),
                                      Regional::polish(), latest),
              0);
    EXPECT_FALSE(latest.isValid());
    EXPECT_EQ(orderIds().size(), 4);
}

} // namespace
