#include "sale/Finalisation.h"
#include "db/DbComponents.h"
#include "platform/GridView.h"
#include "platform/Regional.h"
#include "support/QtPrinters.h"
#include "support/SaleRecords.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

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
    for (const Case& k : cases)
        EXPECT_EQ(hasCompleteAddressData(k.w), k.complete)
            << k.w[Worker::Address].toStdString() << " | " << k.w[Worker::Postcode].toStdString()
            << " | " << k.w[Worker::StreetLine].toStdString() << " | "
            << k.w[Worker::PlantCode].toStdString();
}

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

// Label 123 carries three articles; the row is written for the one of its name only. A sold-out
// article is skipped without a word, even when another article of its label is in stock, and
// every row leaves the basket and its view.
TEST_F(WritingPurchasesTest, EachRowIsWrittenOnceForTheArticleOfItsNameWhileInStock) {
    const QString puf = QStringLiteral("Puf Źródełko");
    const QString sofa = QStringLiteral("Sofa narożna Łódź");
    const QString bed = QStringLiteral("Łóżko kontynentalne Świtezianka 160");
    Basket basket = {{"3", "2", puf, "A/123/7"},
                     {"1", "1", bed, "B/31005"},
                     {"1", "1", QStringLiteral("Fotel Bałtyk"), "45020"},
                     {"10", "3", QStringLiteral("Fotel obrotowy Żuraw"), "31009"}};
    showBasket(view, basket);
    writePurchases(till, basket, view, QStringLiteral("P-1001"), buyer);

    EXPECT_TRUE(basket.empty());
    EXPECT_EQ(view.rowCount(), 0);
    const std::vector<SoldOrder> expected = {
        {"A/123/7", "2", "Łódź", "90-001", "Piotrkowska 12/3", "DB"},
        {"31009", "3", "Łódź", "90-001", "Piotrkowska 12/3", "DB"}};
    EXPECT_EQ(ordersOf(other, QStringLiteral("P-1001")), expected);
    EXPECT_EQ(stockOf(other, "123", puf), 1);
    EXPECT_EQ(stockOf(other, "123", sofa), 2);
    EXPECT_EQ(stockOf(other, "31009", QStringLiteral("Fotel obrotowy Żuraw")), 7);
    EXPECT_EQ(stockOf(other, "31005", bed), 0);
}

} // namespace
