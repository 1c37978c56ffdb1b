/*
 * Tests the last steps of a sale: checking that a worker's address slots are filled, and writing a
 * basket's purchases to the database. The address test builds workers with worker() and passes
 * each one to hasCompleteAddressData. The purchase tests open two connections to one Demo
 * database. The till writes through writePurchases, which also trims the basket and its GridView.
 * The other connection reads the committed orders and stock back, so each check sees what another
 * till would see.
 */
#include "sale/Finalisation.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "support/QtPrinters.h"
#include "support/SaleRecords.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Builds a worker with the fixed reference number 1001 and the four address slots the completeness
// check reads; the arguments are UTF-8, so Polish letters survive.
Worker worker(const char* address, const char* postcode, const char* street, const char* plant) {
    Worker w;
    w[Worker::ReferenceNumber] = QStringLiteral("1001");
    w[Worker::Address] = QString::fromUtf8(address);
    w[Worker::Postcode] = QString::fromUtf8(postcode);
    w[Worker::StreetLine] = QString::fromUtf8(street);
    w[Worker::PlantCode] = QString::fromUtf8(plant);
    return w;
}

TEST(FinalisationTest, AddressDataAreCompleteWhenNoSlotIsBlankOrHyphens) {
    struct Case {
        Worker w;
        bool complete;
    };
    // A slot counts as missing when it is empty or exactly one of two placeholders: a lone hyphen
    // or the long run of hyphens. Each incomplete case changes one slot of an otherwise complete
    // worker, so a failure points to that slot.
    const Case cases[] = {
        {worker("Łódź", "90-001", "Piotrkowska 12/3", "DB"), true},
        {worker("Reszel", "11-440", "Rynek 2", "OL,RE"), true},
        {worker("", "90-001", "Piotrkowska 12/3", "DB"), false},
        {worker("Łódź", "", "Piotrkowska 12/3", "DB"), false},
        {worker("Łódź", "90-001", "", "DB"), false},
        {worker("Łódź", "90-001", "Piotrkowska 12/3", ""), false},
        {worker("-", "90-001", "Piotrkowska 12/3", "DB"), false},
        {worker("Łódź", "90-001", "Piotrkowska 12/3", "-"), false},
        {worker("Łódź", "----------", "Piotrkowska 12/3", "DB"), false},
        {worker("Łódź", "90-001", "----------", "DB"), false},
        // Only the exact placeholders count as missing.
        {worker("--", "90-001", " -", "DB"), true},
        {worker("Łódź", "---------", "Piotrkowska 12/3", "DB"), true},
    };
    // The failure message prints all four slots, since the cases differ only in them.
    for (const Case& k : cases)
        EXPECT_EQ(hasCompleteAddressData(k.w), k.complete)
            << k.w[Worker::Address].toStdString() << " | " << k.w[Worker::Postcode].toStdString()
            << " | " << k.w[Worker::StreetLine].toStdString() << " | "
            << k.w[Worker::PlantCode].toStdString();
}

// The till writes and the other connection reads back; the view gets the basket columns before any
// test shows a basket in it.
class WritingPurchasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        till.ibcdbTRALEX.open(database.settings());
        other.ibcdbTRALEX.open(database.settings());
        view.setColumns(basketViewColumns());
    }

    TestDatabase database{TestDatabase::Template::Demo};
    DbComponents till{Regional::polish()};
    DbComponents other{Regional::polish()}; // another till, reading back
    GridView view;
    const Worker buyer = worker("Łódź", "90-001", "Piotrkowska 12/3", "DB");
};

// Label 123 carries three articles; the row is written for the one of its name only. A row whose
// article is sold out by now stays in the basket, the rows after it are still written, and the
// cashier is told which were sold and which not.
TEST_F(WritingPurchasesTest, EachRowIsWrittenOnceForTheArticleOfItsNameWhileInStock) {
    // The puf and the sofa share label code 123; the sofa is checked afterwards to show that only
    // the article named in a row loses stock.
    const QString puf = QStringLiteral("Puf Źródełko");
    const QString sofa = QStringLiteral("Sofa narożna Łódź");
    const QString bed = QStringLiteral("Łóżko kontynentalne Świtezianka 160");
    // Each row holds the stock seen at the scan, the amount to buy, the name and the label. The
    // puf (stock 3) and the armchair (stock 10) sell, while the bed, at stock 0 by now, does not.
    Basket basket = {{"3", "2", puf, "A/123/7"},
                     {"1", "1", bed, "B/31005"},
                     {"10", "3", QStringLiteral("Fotel obrotowy Żuraw"), "31009"}};
    showBasket(view, basket);
    const QString report = writePurchases(till, basket, view, QStringLiteral("P-1001"), buyer);

    EXPECT_EQ(report, QStringLiteral("Nie wszystkie pozycje koszyka zostały sprzedane.\n\n"
                                     "Sprzedane:\n"
                                     "- Puf Źródełko (A/123/7), ilość 2\n"
                                     "- Fotel obrotowy Żuraw (31009), ilość 3\n\n"
                                     "Niesprzedane, zostały w koszyku:\n"
                                     "- Łóżko kontynentalne Świtezianka 160 (B/31005), ilość 1: "
                                     "artykułu nie ma już na stanie"));
    // Only the unsold bed row is left, in the basket and in the view alike.
    ASSERT_EQ(basket.size(), 1u);
    EXPECT_EQ(basket[0].productLabel, QStringLiteral("B/31005"));
    ASSERT_EQ(view.rowCount(), 1);
    EXPECT_EQ(view.cellText(0, BasketLabel), QStringLiteral("B/31005"));
    // Orders carry the row's label as scanned, its amount and the buyer's four address slots.
    const std::vector<SoldOrder> expected = {
        {"A/123/7", "2", "Łódź", "90-001", "Piotrkowska 12/3", "DB"},
        {"31009", "3", "Łódź", "90-001", "Piotrkowska 12/3", "DB"}};
    EXPECT_EQ(ordersOf(other, QStringLiteral("P-1001")), expected);
    // Stock after the write: the puf at 3 − 2 = 1, the sofa under the same label untouched at 2,
    // the armchair at 10 − 3 = 7 and the bed still at 0.
    EXPECT_EQ(stockOf(other, "123", puf), 1);
    EXPECT_EQ(stockOf(other, "123", sofa), 2);
    EXPECT_EQ(stockOf(other, "31009", QStringLiteral("Fotel obrotowy Żuraw")), 7);
    EXPECT_EQ(stockOf(other, "31005", bed), 0);

    // The bed back in stock, the next press sells it alone and there is nothing to tell.
    database.exec(QStringLiteral("UPDATE ARTICLES SET AMOUNT = 1 WHERE ODWO_ID = 31005;"));
    // An empty report means every row sold; the order count goes from 2 to 3, so the rows sold
    // earlier were not written again.
    EXPECT_EQ(writePurchases(till, basket, view, QStringLiteral("P-1001"), buyer), QString());
    EXPECT_TRUE(basket.empty());
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_EQ(ordersOf(other, QStringLiteral("P-1001")).size(), 3u);
}

// The basket's amounts of one article are summed, whatever labels its rows were scanned under,
// and held against the article's stock now; different articles of one label are not summed.
TEST_F(WritingPurchasesTest, ABasketAskingForMoreThanTheStockIsNamedWithItsFigures) {
    const QString puf = QStringLiteral("Puf Źródełko"); // 3 behind 123, 3 behind 31004
    const QString sofa = QStringLiteral("Sofa narożna Łódź");
    struct Case {
        const char* what;
        Basket basket;
        QString refusal;
    };
    // Builds the refusal for one article. The stock in it is the database figure now, not the
    // figure stored in the row: the bed case has 1 in its row and reports 0.
    const auto tooMany = [](const QString& name, const char* odwoId, int stock, int asked) {
        return QStringLiteral("Koszyk zawiera więcej sztuk artykułu „%1” (ODWO_ID %2), niż jest "
                              "na stanie: na stanie %3, do sprzedania %4. Zmień ilość do "
                              "sprzedania lub usuń pozycję; nic nie zostało zapisane.")
            .arg(name, QLatin1String(odwoId))
            .arg(stock)
            .arg(asked);
    };
    // An empty refusal means the basket may be written. Case one asks for 2 + 2 = 4 of a stock of
    // 3, while case two asks for 2 + 1 = 3, equal to the stock, which passes.
    const Case cases[] = {
        {"one article under two labels, together too many",
         {{"3", "2", puf, "A/123/7"}, {"3", "2", puf, "123"}},
         tooMany(puf, "123", 3, 4)},
        {"one article under two labels, together the whole stock",
         {{"3", "2", puf, "A/123/7"}, {"3", "1", puf, "X/123"}},
         {}},
        {"articles of one label are each held against their own stock",
         {{"2", "2", sofa, "A/123/7"}, {"3", "3", puf, "A/123/7"}},
         {}},
        {"the same name under another product number is another article",
         {{"3", "3", puf, "A/123/7"}, {"3", "3", puf, "31004"}},
         {}},
        {"an article sold out since the scan",
         {{"1", "1", QStringLiteral("Łóżko kontynentalne Świtezianka 160"), "A/31005/1"}},
         tooMany(QStringLiteral("Łóżko kontynentalne Świtezianka 160"), "31005", 0, 1)},
    };
    for (const Case& k : cases) {
        // Puts the case's description into any failure message from this iteration.
        SCOPED_TRACE(k.what);
        EXPECT_EQ(stockShortfall(till.ibcspGetProductInfo, k.basket), k.refusal);
    }
}

} // namespace
