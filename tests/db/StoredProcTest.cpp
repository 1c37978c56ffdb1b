/*
 * Exercises StoredProc against a test database. The areas covered are list reading, the load and
 * save transactions, Polish text and number formats, text passed to integer and date inputs, and
 * server errors arriving as DbError. Input length checks and reconnection are tested too. SetUp
 * runs the list_probe.sql fixture and then opens the till connection. addArticle imports through
 * the till's import procedure, so each test works on its own article code from 501 to 505.
 */
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "db/InputTooLong.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class StoredProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execFixture(QStringLiteral("list_probe.sql"));
        c.ibcdbTRALEX.open(db.settings());
    }

    // Adds an article through the till's own import procedure.
    void addArticle(int odwoId, const QString& name, int amount, double price = 10.0) {
        StoredProc& p = c.ibcspImportCSV;
        p.setParam("I_ODWO_ID", odwoId);
        p.setParam("I_AB", QStringLiteral("AB%1").arg(odwoId));
        p.setParam("I_NAME", name);
        p.setParam("I_NAME_OF_FABRIC", QStringLiteral("tkanina"));
        p.setParam("I_NAME_OF_FABRIC2", QString());
        p.setParam("I_NAME_OF_CORPUS", QStringLiteral("korpus"));
        p.setParam("I_AMOUNT", amount);
        p.setParam("I_PARENT_OF_ARTICLE_ID", 0);
        p.setParam("I_QBM", 0.5);
        p.setParam("I_PRICE", price);
        p.execute();
    }

    TestDatabase db;
    DbComponents c{Regional::polish()};
};

TEST_F(StoredProcTest, ListReadingStopsAtTheCountOrTheEndWhicheverComesFirst) {
    // Builds a Query-kind procedure directly over the till connection and the load transaction,
    // with two inputs.
    StoredProc probe(c.ibcdbTRALEX, c.ibctOnlyLoad, "TEST_LIST_PROBE", {"I_ROWS", "I_COUNT"},
                     StoredProc::Kind::Query);
    struct Case {
        int rows, count, expected;
    };
    // The expected count is the smaller of the rows returned and the count given. For {3, 5, 3}
    // the list ends after 3 rows. For {2, 0, 0} nothing is read although rows exist.
    for (const Case& k : {Case{3, 3, 3}, Case{3, 5, 3}, Case{3, 2, 2}, Case{0, 0, 0}, Case{0, 4, 0},
                          Case{2, 0, 0}}) {
        probe.setParam("I_ROWS", k.rows);
        probe.setParam("I_COUNT", k.count);
        probe.open();
        std::vector<qint64> seen;
        // The column index is looked up once and then read by index inside the callback.
        const int value = probe.column("VALUE_TO_RETURN");
        const int read = readListRows(probe, "COUNT_ROWS_TO_RETURN",
                                      [&](StoredProc& p) { seen.push_back(p.asInteger(value)); });
        EXPECT_EQ(read, k.expected) << "rows " << k.rows << " count " << k.count;
        std::vector<qint64> wanted;
        for (int i = 1; i <= k.expected; ++i)
            wanted.push_back(i);
        EXPECT_EQ(seen, wanted) << "rows " << k.rows << " count " << k.count;
    }
}

TEST_F(StoredProcTest, CommittedWriteIsSeenByTheNextQueryOfTheOpenLoadTransaction) {
    addArticle(501, QStringLiteral("Komoda"), 4);
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", QStringLiteral("501"));
    info.open();
    ASSERT_EQ(info.asInteger("AMOUNT_TO_RETURN"), 4);
    // The load transaction must already be active before the write, so the test shows that it
    // survives the write.
    ASSERT_TRUE(c.ibctOnlyLoad.active());

    StoredProc& buy = c.ibcspWorkersPurchase;
    buy.setParam("I_USER_ID", QStringLiteral("1001"));
    buy.setParam("I_ODWO_ID", QStringLiteral("501"));
    buy.setParam("I_LABEL", QStringLiteral("A/501/1"));
    buy.setParam("I_NAME", QStringLiteral("Komoda"));
    // The amount is given as the text "3" and still reaches the procedure's input.
    buy.setParam("I_AMOUNT", QStringLiteral("3"));
    for (const char* input : {"I_ADDRESS", "I_POST_CODE", "I_STREET", "I_INSTITUTION"})
        buy.setParam(input, QStringLiteral("x"));
    buy.execute();

    EXPECT_TRUE(c.ibctOnlyLoad.active()) << "the load transaction must not be restarted";
    info.open();
    // The same open load transaction now sees 4 - 3 = 1.
    EXPECT_EQ(info.asInteger("AMOUNT_TO_RETURN"), 1);
}

TEST_F(StoredProcTest, PolishTextSurvivesTheRoundTrip) {
    const QString name = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    addArticle(502, name, 1);
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", QStringLiteral("502"));
    info.open();
    EXPECT_EQ(info.asString("NAME_TO_RETURN"), name);
}

TEST_F(StoredProcTest, NumbersAndDatesReadAsPolishTextAndBackWithoutLoss) {
    addArticle(503, QStringLiteral("Stolik"), 2, 19.99);
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", QStringLiteral("503"));
    info.open();
    // The comma decimal is used on output: 19.99 reads as "19,99" and 0.5 as "0,5".
    EXPECT_EQ(info.asString("PRICE_TO_RETURN"), QStringLiteral("19,99"));
    EXPECT_EQ(info.asString("QBM_TO_RETURN"), QStringLiteral("0,5"));
    EXPECT_EQ(Regional::polish().parseFloat(info.asString("PRICE_TO_RETURN")), 19.99);

    StoredProc& now = c.ibcspCurrentServerDate;
    now.open();
    const QString text = now.asString("CURRENT_DATE_TO_RETURN");
    const QDateTime read = now.asDateTime("CURRENT_DATE_TO_RETURN");
    EXPECT_EQ(text, read.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    // The text drops milliseconds, so parsing it gives the read value minus its milliseconds.
    EXPECT_EQ(Regional::polish().parseDateTime(text), read.addMSecs(-read.time().msec()));
    // The server date must be within two minutes of the local clock.
    EXPECT_LT(qAbs(read.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(StoredProcTest, TextReachesIntegerAndDateInputsAndBadTextIsTheServersError) {
    addArticle(504, QStringLiteral("Szafa"), 1);
    StoredProc& check = c.ibcspCheckDataBeforeImport;
    check.setParam("I_ODWO_ID", QStringLiteral("504"));
    check.setParam("I_AB", QStringLiteral("AB504"));
    check.setParam("I_NAME", QStringLiteral("Szafa"));
    check.setParam("I_AMOUNT", QStringLiteral("1"));
    check.setParam("I_PARENT_OF_ARTICLE_ID", QStringLiteral("0"));
    // The texts "504", "1" and "0" reach integer inputs unchanged.
    check.open();
    EXPECT_GT(check.asInteger("COUNT_ARTICLE_TO_RETURN"), 0);

    check.setParam("I_ODWO_ID", QStringLiteral("pięć"));
    try {
        check.open();
        FAIL() << "a non-numeric integer input must fail";
    } catch (const DbError& e) {
        // The message must come from the server's conversion error.
        EXPECT_TRUE(e.message().contains(QStringLiteral("conversion"), Qt::CaseInsensitive))
            << e.what();
    }

    StoredProc& range = c.ibcspGetOrdersByDateRange;
    // A date input accepts ISO text as well as a QDate.
    range.setParam("I_DATE_FROM", QStringLiteral("2000-01-01"));
    range.setParam("I_DATE_TO", QDate(2100, 1, 1));
    range.open();
    // No orders exist yet, so the range is empty.
    EXPECT_TRUE(range.eof());
}

TEST_F(StoredProcTest, PsqlExceptionArrivesAsItsPolishSentenceAndNothingIsWritten) {
    addArticle(505, QStringLiteral("Łóżko"), 1);
    StoredProc& buy = c.ibcspWorkersPurchase;
    buy.setParam("I_USER_ID", QStringLiteral("1001"));
    buy.setParam("I_ODWO_ID", QStringLiteral("505"));
    buy.setParam("I_LABEL", QStringLiteral("505"));
    buy.setParam("I_NAME", QStringLiteral("Łóżko"));
    // Selling 2 against a stock of 1 is refused.
    buy.setParam("I_AMOUNT", QStringLiteral("2"));
    try {
        buy.execute();
        FAIL() << "overselling must be refused";
    } catch (const DbError& e) {
        // The cashier reads the sentence the procedure raised and nothing of the engine's
        // wrapping; the article's name travels inside it in the database's own character set.
        EXPECT_EQ(e.message(), QStringLiteral("Brak wystarczającej ilości artykułu na stanie: "
                                              "ODWO_ID 505, nazwa \"Łóżko\", na stanie 1, do "
                                              "sprzedania 2"));
        // what() carries the same sentence as message(), UTF-8 encoded.
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        EXPECT_EQ(e.kind(), DbError::Kind::Refusal);
        // The log gets everything.
        for (const char* part : {"exception", "E_NOT_ENOUGH_STOCK", "WORKERS_PURCHASE", "line"})
            EXPECT_TRUE(e.details().contains(QString::fromUtf8(part))) << part;
        EXPECT_FALSE(e.codes().empty());
    }
    // After the refusal, no save transaction is left open.
    EXPECT_FALSE(c.ibctOnlySave.active());

    StoredProc& orders = c.ibcspGetWorkerOrders;
    orders.setParam("I_USER_ID", QStringLiteral("1001"));
    orders.open();
    // No order was written and the stock is still 1.
    EXPECT_TRUE(orders.eof());
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", QStringLiteral("505"));
    info.open();
    EXPECT_EQ(info.asInteger("AMOUNT_TO_RETURN"), 1);
}

TEST_F(StoredProcTest, UnknownInputOrColumnIsAnError) {
    // An unknown input fails at setParam, not later at open. An unknown column fails at column().
    EXPECT_THROW(c.ibcspGetProductInfo.setParam("I_NOPE", 1), DbError);
    c.ibcspCurrentServerDate.open();
    EXPECT_THROW(c.ibcspCurrentServerDate.column("NOPE"), DbError);
}

// Texts up to the declared length of an input travel, however long; a longer one is refused
// before it reaches the server. Inputs that are not text take any text and leave it to the server.
TEST_F(StoredProcTest, TextsUpToTheDeclaredLengthTravelAndLongerOnesAreRefused) {
    StoredProc& info = c.ibcspGetProductInfo;
    // 200 characters fit I_LABEL, and the 201st character, "ł", makes the text too long. That text
    // is refused with InputTooLong before open reaches the server.
    const QString longest(200, QLatin1Char('7'));
    EXPECT_TRUE(info.fits("I_LABEL", longest));
    info.setParam("I_LABEL", longest);
    ASSERT_NO_THROW(info.open());
    EXPECT_TRUE(info.eof()) << "a code of 200 digits is no product";

    const QString tooLong = longest + QStringLiteral("ł");
    EXPECT_FALSE(info.fits("I_LABEL", tooLong));
    info.setParam("I_LABEL", tooLong);
    EXPECT_THROW(info.open(), InputTooLong);

    StoredProc& undo = c.ibcspRollbackWorkerPurchase;
    // I_ORDER_ID is not a text input, so any length fits. I_NAME refuses 101 characters.
    EXPECT_TRUE(undo.fits("I_ORDER_ID", QString(300, QLatin1Char('1'))));
    EXPECT_FALSE(undo.fits("I_NAME", QString(101, QLatin1Char('x'))));
    EXPECT_FALSE(c.ibctOnlySave.active()) << "asking leaves no write transaction open";
    EXPECT_THROW(undo.fits("I_NOPE", QString()), DbError);
}

TEST_F(StoredProcTest, CloseReleasesTheConnection) {
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", QStringLiteral("1"));
    info.open();
    // After closeAll, opening fails until the connection is opened again with the test settings.
    c.closeAll();
    EXPECT_FALSE(c.ibcdbTRALEX.connected());
    EXPECT_THROW(info.open(), DbError);
    c.ibcdbTRALEX.open(db.settings());
    EXPECT_NO_THROW(info.open());
}

} // namespace
