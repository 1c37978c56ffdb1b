/*
 * Tests the stored procedures reached through DbComponents against a fresh demo database for each
 * test. List procedures repeat the total row count in a count column on every row. readListRows is
 * given that column and a callback that receives the procedure at each row. The helpers use it to
 * find an article in stock, read its stock and place a purchase as worker T-1. The tests check
 * column sets and counts, refusals by the import, purchase, rollback and price procedures, and the
 * narrowing of the order list by product number and article name.
 */
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Output columns of the order-list procedures; the first one is the count column.
const QStringList orderColumns = {"COUNT_WORKER_ORDERS_TO_RETURN",
                                  "USER_ID_TO_RETURN",
                                  "LABEL_TO_RETURN",
                                  "AMOUNT_TO_RETURN",
                                  "DATE_TO_RETURN",
                                  "ADDRESS_TO_RETURN",
                                  "POST_CODE_TO_RETURN",
                                  "STREET_TO_RETURN",
                                  "INSTITUTION_TO_RETURN",
                                  "NAME_TO_RETURN"};
// Output columns shared by both product queries; GetAllProductsInfo adds two more.
const QStringList productColumns = {
    "COUNT_AMOUNT_OF_ARTICLES", "ODWO_ID_TO_RETURN",        "AB_TO_RETURN",     "NAME_TO_RETURN",
    "NAME_OF_FABRIC_TO_RETURN", "NAME_OF_CORPUS_TO_RETURN", "AMOUNT_TO_RETURN", "QBM_TO_RETURN",
    "PRICE_TO_RETURN"};

class CatalogueProceduresTest : public ::testing::Test {
protected:
    // Both members are built before SetUp runs, so the connection can open on the test database
    // here.
    void SetUp() override { c.ibcdbTRALEX.open(db.settings()); }

    // The first article of the demo data with at least `stock` pieces: label code and name.
    std::pair<QString, QString> articleInStock(int stock) {
        StoredProc& all = c.ibcspGetAllProductsInfo;
        all.open();
        std::pair<QString, QString> found;
        readListRows(all, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
            // Only the first matching row is kept; the pair stays empty when no article has enough
            // pieces, which callers assert against.
            if (found.first.isEmpty() && p.asInteger("AMOUNT_TO_RETURN") >= stock)
                found = {p.asString("ODWO_ID_TO_RETURN"), p.asString("NAME_TO_RETURN")};
        });
        return found;
    }

    qint64 stockOf(const QString& odwoId, const QString& name) {
        StoredProc& info = c.ibcspGetProductInfo;
        info.setParam("I_LABEL", odwoId);
        info.open();
        // Returns -1 when the label has no row with this name, so a missing article differs from
        // one with zero stock.
        qint64 stock = -1;
        readListRows(info, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
            if (p.asString("NAME_TO_RETURN") == name)
                stock = p.asInteger("AMOUNT_TO_RETURN");
        });
        return stock;
    }

    // Every purchase is made as worker T-1, which a test later uses to find the order; the label
    // is built as A/<product number>/1.
    void buy(const QString& odwoId, const QString& name, int amount) {
        StoredProc& p = c.ibcspWorkersPurchase;
        p.setParam("I_USER_ID", QStringLiteral("T-1"));
        p.setParam("I_ODWO_ID", odwoId);
        p.setParam("I_LABEL", QStringLiteral("A/%1/1").arg(odwoId));
        p.setParam("I_NAME", name);
        p.setParam("I_AMOUNT", amount);
        p.setParam("I_ADDRESS", QStringLiteral("Sosnowa Wola"));
        p.setParam("I_POST_CODE", QStringLiteral("21-100"));
        p.setParam("I_STREET", QStringLiteral("Leśna 1"));
        p.setParam("I_INSTITUTION", QStringLiteral("TRALEX (OL,RE)"));
        p.execute();
    }

    TestDatabase db{TestDatabase::Template::Demo};
    DbComponents c{Regional::polish()};
};

TEST_F(CatalogueProceduresTest, EveryQueryReturnsItsColumnsAndCountsItsRows) {
    const auto [odwoId, name] = articleInStock(1);
    ASSERT_FALSE(odwoId.isEmpty());
    struct Case {
        StoredProc* proc;
        QString countColumn; // empty: a single-row answer
        QStringList columns;
        std::function<void(StoredProc&)> inputs;
    };
    const std::vector<Case> cases = {
        {&c.ibcspGetWorkersData,
         "COUNT_WORKERS_DATA_TO_RETURN",
         {"REFERENCE_NUMBER_TO_RETURN", "NAME_TO_RETURN", "SURNAME_TO_RETURN", "ADDRESS_TO_RETURN",
          "POSTCODE_TO_RETURN", "STREET_TO_RETURN", "HOME_NUMBER_TO_RETURN",
          "FLAT_NUMBER_TO_RETURN", "INSTITUTION_TO_RETURN", "SEC_REF_NUM_TO_RETURN"},
         {}},
        {&c.ibcspGetProductInfo, "COUNT_AMOUNT_OF_ARTICLES", productColumns,
         [&](StoredProc& p) { p.setParam("I_LABEL", odwoId); }},
        {&c.ibcspGetAllProductsInfo,
         "COUNT_AMOUNT_OF_ARTICLES",
         productColumns + QStringList{"NAME_OF_FABRIC2_TO_RETURN", "PARENT_OF_ARTICLE_TO_RETURN"},
         {}},
        {&c.ibcspGetWorkersOrders, "COUNT_WORKER_ORDERS_TO_RETURN", orderColumns, {}},
        {&c.ibcspGetOrdersByDateRange, "COUNT_WORKER_ORDERS_TO_RETURN", orderColumns,
         [](StoredProc& p) {
             p.setParam("I_DATE_FROM", QDate(2000, 1, 1));
             p.setParam("I_DATE_TO", QDate(2100, 1, 1));
         }},
        {&c.ibcspGetWorkersOrdersID,
         "COUNT_WORKER_ORDERS_TO_RETURN",
         {"ORDER_ID_TO_RETURN", "USER_ID_TO_RETURN", "LABEL_TO_RETURN", "DATE_TO_RETURN",
          "NAME_TO_RETURN"},
         {}},
        {&c.ibcspCheckDataBeforeImport,
         {},
         {"COUNT_ARTICLE_TO_RETURN"},
         [](StoredProc& p) {
             p.setParam("I_ODWO_ID", 1);
             p.setParam("I_AB", QStringLiteral("x"));
             p.setParam("I_NAME", QStringLiteral("x"));
         }},
        {&c.ibcspCurrentServerDate, {}, {"CURRENT_DATE_TO_RETURN"}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.proc->procedureName().toStdString());
        // Parameters are cleared between cases, since the procedures are shared members and keep
        // their last inputs.
        k.proc->clearParams();
        if (k.inputs)
            k.inputs(*k.proc);
        k.proc->open();
        // Every procedure must answer at least one row on the demo data.
        ASSERT_FALSE(k.proc->eof());
        for (const QString& col : k.columns)
            EXPECT_NO_THROW(k.proc->column(col)) << col.toStdString();
        if (k.countColumn.isEmpty())
            continue;
        // The count on the first row is the promised total. For example, 3 means the do-while
        // visits exactly three rows, each also carrying 3.
        const qint64 announced = k.proc->asInteger(k.countColumn);
        qint64 rows = 0;
        do {
            EXPECT_EQ(k.proc->asInteger(k.countColumn), announced);
            ++rows;
        } while (k.proc->next());
        EXPECT_EQ(rows, announced);
    }

    // The worker's orders: those the demo holds for the first ordering worker.
    c.ibcspGetWorkersOrders.open();
    const QString worker = c.ibcspGetWorkersOrders.asString("USER_ID_TO_RETURN");
    StoredProc& mine = c.ibcspGetWorkerOrders;
    mine.setParam("I_USER_ID", worker);
    mine.open();
    ASSERT_FALSE(mine.eof());
    readListRows(mine, "COUNT_WORKER_ORDERS_TO_RETURN",
                 [&](StoredProc& p) { EXPECT_EQ(p.asString("USER_ID_TO_RETURN"), worker); });
}

// Another client may call the import procedure directly: it holds the rule itself, refuses a
// negative stock and a price the till cannot store with its own message, and writes nothing.
TEST_F(CatalogueProceduresTest, TheImportProcedureRefusesNegativeStockAndImpossiblePrices) {
    struct Case {
        int amount;
        double price;
        const char* message; // empty: stored
    };
    const Case cases[] = {
        {-5, 10, "Stan artykułu nie może być ujemny (podano: -5)"},
        {1, -10, "Cena artykułu musi być liczbą od 0 do 9999999999999,99"},
        {1, 1e20, "Cena artykułu musi być liczbą od 0 do 9999999999999,99"},
        {0, 0, ""},
    };
    // Incremented before use, so the cases use 990002 to 990005, each a new product.
    int odwoId = 990001;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        StoredProc& p = c.ibcspImportCSV;
        p.clearParams();
        p.setParam("I_ODWO_ID", ++odwoId);
        p.setParam("I_AB", QStringLiteral("AB"));
        p.setParam("I_NAME", QStringLiteral("Komoda"));
        p.setParam("I_AMOUNT", k.amount);
        p.setParam("I_PRICE", k.price);
        const QString message = QString::fromUtf8(k.message);
        try {
            p.execute();
            // Reaching this line means the call was stored, which only the last case expects.
            EXPECT_TRUE(message.isEmpty());
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Refusal);
            // A caught error fails the accepted case, because that case's expected message is
            // empty.
            EXPECT_TRUE(!message.isEmpty() && e.message().startsWith(message)) << e.what();
        }
        // A stored article reads stock 0; for a refused one, stockOf finds no such article and
        // returns -1.
        EXPECT_EQ(stockOf(QString::number(odwoId), QStringLiteral("Komoda")),
                  message.isEmpty() ? 0 : -1);
    }
}

TEST_F(CatalogueProceduresTest, ProductInfoAnswersNotFoundForLabelsThatAreNoNumber) {
    for (const QString& label :
         {QString(), QStringLiteral("abc"), QStringLiteral("12a"), QStringLiteral("-5"),
          QStringLiteral("99999999999999999999"), QStringLiteral("987654")}) {
        StoredProc& info = c.ibcspGetProductInfo;
        info.setParam("I_LABEL", label);
        ASSERT_NO_THROW(info.open()) << label.toStdString();
        // Not found means either no rows or a row whose product number is 0.
        EXPECT_TRUE(info.eof() || info.asInteger("ODWO_ID_TO_RETURN") == 0) << label.toStdString();
    }
}

TEST_F(CatalogueProceduresTest, PurchaseLowersStockRefusesOversellingAndRollbackReturnsIt) {
    const auto [odwoId, name] = articleInStock(2);
    ASSERT_FALSE(odwoId.isEmpty());
    const qint64 before = stockOf(odwoId, name);

    buy(odwoId, name, 2);
    EXPECT_EQ(stockOf(odwoId, name), before - 2);
    // For example, with stock 5, buying 2 leaves 3, and buying 4 must be refused.
    EXPECT_THROW(buy(odwoId, name, static_cast<int>(before - 2) + 1), DbError);
    EXPECT_THROW(buy(odwoId, name, 0), DbError);
    // An unknown article name under the same number is refused too.
    EXPECT_THROW(buy(odwoId, QStringLiteral("Nie ma takiego"), 1), DbError);
    // Refused purchases leave the stock unchanged.
    EXPECT_EQ(stockOf(odwoId, name), before - 2);

    // The order just written, by its id.
    StoredProc& ids = c.ibcspGetWorkersOrdersID;
    ids.open();
    qint64 orderId = 0;
    // If T-1 has several orders, the last one listed is kept.
    readListRows(ids, "COUNT_WORKER_ORDERS_TO_RETURN", [&](StoredProc& p) {
        if (p.asString("USER_ID_TO_RETURN") == QLatin1String("T-1"))
            orderId = p.asInteger("ORDER_ID_TO_RETURN");
    });
    ASSERT_GT(orderId, 0);

    StoredProc& undo = c.ibcspRollbackWorkerPurchase;
    undo.setParam("I_ORDER_ID", orderId);
    undo.setParam("I_ODWO_ID", odwoId);
    undo.setParam("I_NAME", name);
    undo.execute();
    EXPECT_EQ(stockOf(odwoId, name), before);
    // Stock is not returned a second time.
    EXPECT_THROW(undo.execute(), DbError) << "a second rollback of the same order";
    EXPECT_EQ(stockOf(odwoId, name), before);
}

// Without inputs the order list is every order, as it always was; a product number narrows it to
// the orders under that number, and an article name as well to that article's orders.
TEST_F(CatalogueProceduresTest, TheOrderListNarrowsToOneArticleWhenAsked) {
    // Adds one order for worker 1003 per article under product 45020, labelled A/45020/9, with
    // each order ID set to 900 above the article ID.
    db.exec(QStringLiteral(
        "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, ORDER_DATE) "
        "SELECT 900 + ID, '1003', ODWO_ID, ID, 'A/45020/9', NAME, 1, TIMESTAMP '2026-12-01 12:00' "
        "FROM ARTICLES WHERE ODWO_ID = 45020;"));
    StoredProc& orders = c.ibcspGetWorkersOrdersID;
    // order's article | label, in the order listed
    const auto listed = [&] {
        orders.open();
        QStringList found;
        // Column positions are looked up once, and rows are read by index.
        const int name = orders.column("NAME_TO_RETURN");
        const int label = orders.column("LABEL_TO_RETURN");
        readListRows(orders, "COUNT_WORKER_ORDERS_TO_RETURN",
                     [&](StoredProc& p) { found << p.asString(name) + " | " + p.asString(label); });
        // Closed after reading; each call opens again with whatever parameters are then set.
        orders.close();
        return found;
    };

    const QStringList all = listed();
    EXPECT_GT(all.size(), 4);
    EXPECT_TRUE(all.contains("Łóżko kontynentalne Świtezianka 160 | A/31005/1"));
    // The demo's A/45020/2 order plus the three inserted ones.
    EXPECT_EQ(all.filter("A/45020/").size(), 4);

    orders.setParam("I_ODWO_ID", 45020);
    EXPECT_EQ(listed(),
              (QStringList{"Fotel Bałtyk | A/45020/2", "Fotel Bałtyk | A/45020/9",
                           "Narożnik Bałtyk lewy | A/45020/9", "Podnóżek Bałtyk | A/45020/9"}));
    orders.setParam("I_NAME", QStringLiteral("Fotel Bałtyk"));
    EXPECT_EQ(listed(), (QStringList{"Fotel Bałtyk | A/45020/2", "Fotel Bałtyk | A/45020/9"}));
    // The name filter is still set, so 45021 combined with it matches nothing.
    orders.setParam("I_ODWO_ID", 45021);
    EXPECT_EQ(listed(), QStringList{});

    orders.clearParams();
    // Clearing both inputs gives back the full list in the same order.
    EXPECT_EQ(listed(), all);
}

TEST_F(CatalogueProceduresTest, PriceChangeTakesTextAndRefusesAMalformedPrice) {
    // Any article will do, even one out of stock.
    const auto [odwoId, name] = articleInStock(0);
    StoredProc& info = c.ibcspGetProductInfo;
    info.setParam("I_LABEL", odwoId);
    info.open();
    // The product code and the name read back identify the article for the price change.
    const QString ab = info.asString("AB_TO_RETURN");
    ASSERT_EQ(info.asString("NAME_TO_RETURN"), name);

    StoredProc& price = c.ibcspModifyArticlePrice;
    price.setParam("I_ODWO_ID", odwoId);
    price.setParam("I_AB", ab);
    price.setParam("I_NAME", name);
    // The new price is passed as text with a dot and read back with the Polish comma.
    price.setParam("I_PRICE", QStringLiteral("12.5"));
    price.execute();
    info.open();
    EXPECT_EQ(info.asString("PRICE_TO_RETURN"), QStringLiteral("12,5"));

    price.setParam("I_PRICE", QStringLiteral("1.2.3"));
    // A malformed price text is refused, and the stored price stays 12,5.
    EXPECT_THROW(price.execute(), DbError);
    info.open();
    EXPECT_EQ(info.asString("PRICE_TO_RETURN"), QStringLiteral("12,5"));
}

} // namespace
