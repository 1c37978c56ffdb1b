/*
 * Tests drive PriceCorrection: the refresh click fills the grid from the all-products procedure
 * and adds a gross column, and the modify click asks through scripted dialogs for a new price for
 * the focused row, checks the typed text, writes it and updates that row. Before each test four
 * articles are inserted and the grid gets its columns. The Regional is held by reference and used
 * by the connection, grid and corrector alike, so a subclass reruns the checks with point
 * decimals. Stored prices are read back through the corrector's own connection.
 */
#include "catalogue/PriceCorrection.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryLog.h"
#include "support/TestDatabase.h"
#include "ui/SlotGuard.h"

#include <gtest/gtest.h>

namespace {

const QString notANumber =
    QStringLiteral("Podana cena nie jest liczbą lub jest mniejsza od zera, spróbuj ponownie");
const QString noPrice = QStringLiteral("Wprowadź cenę w celu jej zmodyfikowania");
const QString tooManyDecimals =
    QStringLiteral("Cena może mieć najwyżej dwie cyfry po kropce, spróbuj ponownie");
const QString loadFailed = QStringLiteral("Nie udało załadować się danych o wszystkich produktach");

// rowCells reads columns 0 to 10, the gross price being the last.
constexpr int nameColumn = 2, priceColumn = 9, grossColumn = 10;

// Prices that land on half a cent once multiplied by 1.23 (to the even cent) and a plain one.
const QString articles = QStringLiteral(
    "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, NAME_OF_FABRIC2, NAME_OF_CORPUS, "
    "AMOUNT, PARENT_OF_ARTICLE_ID, QBM, PRICE) VALUES (1, 500, 'AB/1', 'Sofa Łódź', 'Welur', "
    "'Boucle', 'Dąb', 2, 700, 1.25, 0.50);\n"
    "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
    "VALUES (2, 501, 'AB/2', 'Fotel Żaneta', 1, 1.50);\n"
    "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
    "VALUES (3, 502, 'AB/3', 'Puf', 1, 2.50);\n"
    "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
    "VALUES (4, 503, 'AB/4', 'Komoda', 1, 100);\n");

class PriceCorrectionTest : public ::testing::Test {
protected:
    // Held by reference, so the Regional passed must outlive the fixture; both used here are
    // static.
    explicit PriceCorrectionTest(const Regional& regional = Regional::polish())
        : regional(regional) {}

    void SetUp() override {
        // The articles exist before the connection opens, so every refresh finds all four.
        db.exec(articles);
        grid.setColumns(modifyPricesColumns());
        c.ibcdbTRALEX.open(db.settings());
    }

    QStringList rowCells(int row) const {
        QStringList cells;
        for (int col = 0; col <= grossColumn; ++col)
            cells << grid.cellText(row, col);
        return cells;
    }

    // Net prices as the database holds them, article by article.
    QStringList storedPrices() {
        StoredProc& all = c.ibcspGetAllProductsInfo;
        all.open();
        QStringList prices;
        readListRows(all, "COUNT_AMOUNT_OF_ARTICLES",
                     [&](StoredProc& p) { prices << p.asString("PRICE_TO_RETURN"); });
        return prices;
    }

    // Focuses a row, queues the typed answer, clicks modify.
    void modifyFocused(int row, const QString& typed) {
        grid.setFocusedRow(row);
        dialogs.answerInput(typed);
        prices.ModifyPriceButtonClick();
    }

    // Declared first because c, grid and prices are built from it in declaration order.
    const Regional& regional;
    TestDatabase db;
    DbComponents c{regional};
    ScriptedDialogs dialogs;
    GridView grid{nullptr, regional};
    PriceCorrection prices{dialogs, c, regional, grid};
};

TEST_F(PriceCorrectionTest, RefreshListsEveryArticleWithItsGrossPrice) {
    prices.RefreshDataButtonClick();
    // A second refresh still gives four rows, not eight.
    prices.RefreshDataButtonClick(); // the list is replaced, not extended
    ASSERT_EQ(grid.rowCount(), 4);
    // Gross is net times 1.23 rounded half to even: 0.50 gives 0.615, shown 0,62; 1.50 gives
    // 1.845, shown 1,84; 2.50 gives 3.075, read 3.08; 100 gives 123.
    EXPECT_EQ(rowCells(0), (QStringList{"500", "AB/1", "Sofa Łódź", "Welur", "Boucle", "Dąb", "2",
                                        "700", "1,25", "0,5", "0,62"}));
    EXPECT_EQ(rowCells(1),
              (QStringList{"501", "AB/2", "Fotel Żaneta", "", "", "", "1", "", "", "1,5", "1,84"}));
    EXPECT_EQ(grid.cellValue(2, grossColumn).toDouble(), 3.08);
    EXPECT_EQ(grid.cellValue(3, grossColumn).toDouble(), 123.0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PriceCorrectionTest, AnEmptyDatabaseGivesAnEmptyList) {
    db.exec(QStringLiteral("DELETE FROM ARTICLES;"));
    prices.RefreshDataButtonClick();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The fixture swaps in a procedure that fails after two rows: those two stay in the grid, the user
// gets the load-failed message and the log records the failure.
TEST_F(PriceCorrectionTest, AFailureWhileReadingKeepsTheRowsReadAndSaysSo) {
    TemporaryLog log;
    db.execFixture(QStringLiteral("failing_all_products_info.sql"));
    prices.RefreshDataButtonClick();
    EXPECT_EQ(dialogs.shown(), QStringList{loadFailed});
    EXPECT_TRUE(
        log.firstLogsListFailure("GET_ALL_PRODUCTS_INFO", 2, "Awaria testowa po 2 wierszach"))
        << log.events().join('\n').toStdString();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cellText(1, nameColumn), QStringLiteral("Fotel Żaneta"));
}

// 12.50 is stored and read back as "12,5" in Polish, while the grid cell keeps the typed "12.50";
// gross 12.50 × 1.23 = 15.375, shown 15.38.
TEST_F(PriceCorrectionTest, ATypedPriceIsStoredAsTypedWithItsGrossPrice) {
    prices.RefreshDataButtonClick();
    modifyFocused(3, QStringLiteral("12.50"));
    EXPECT_EQ(dialogs.dialogs().front().caption, QStringLiteral("Proszę podać nową cenę"));
    EXPECT_EQ(dialogs.shown(), QStringList{"Nowa cena: "});
    EXPECT_EQ(storedPrices(), (QStringList{"0,5", "1,5", "2,5", "12,5"}));
    EXPECT_EQ(grid.cellText(3, priceColumn), QStringLiteral("12.50"));
    EXPECT_EQ(grid.cellValue(3, grossColumn).toDouble(), 15.38);
}

TEST_F(PriceCorrectionTest, RefusedPricesChangeNothing) {
    const struct {
        QString typed, message;
    } cases[] = {{"12,50", notANumber},
                 {"-5", notANumber},
                 {" 12", notANumber},
                 {"12zł", notANumber},
                 {QString(60, QLatin1Char('1')), notANumber}, // longer than any price
                 {"", noPrice},
                 {"10.555", tooManyDecimals},
                 {".125", tooManyDecimals},
                 {"10.500", tooManyDecimals}};
    prices.RefreshDataButtonClick();
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.typed.toStdString());
        modifyFocused(0, refused.typed);
        EXPECT_EQ(dialogs.shown().last(), refused.message);
    }
    // None of the refusals reaches the database or row 0's price and gross cells.
    EXPECT_EQ(storedPrices(), (QStringList{"0,5", "1,5", "2,5", "100"}));
    EXPECT_EQ(rowCells(0).mid(priceColumn), (QStringList{"0,5", "0,62"}));
}

TEST_F(PriceCorrectionTest, WithoutAFocusedArticleNothingHappens) {
    // Both an empty list and focus -1 return without a dialog or message.
    prices.ModifyPriceButtonClick(); // empty list
    prices.RefreshDataButtonClick();
    grid.setFocusedRow(-1);
    prices.ModifyPriceButtonClick();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(storedPrices(), (QStringList{"0,5", "1,5", "2,5", "100"}));
}

TEST_F(PriceCorrectionTest, InASortedListTheFocusedArticleIsChanged) {
    prices.RefreshDataButtonClick();
    // After sorting, view row 1 is Komoda, loaded as row 3 with price 100.
    grid.sortByColumn(nameColumn, Qt::AscendingOrder); // Fotel, Komoda, Puf, Sofa
    grid.setCurrentIndex(grid.model()->index(1, 0));   // the cashier clicks the second line
    dialogs.answerInput(QStringLiteral("99.99"));
    prices.ModifyPriceButtonClick();
    EXPECT_EQ(storedPrices(), (QStringList{"0,5", "1,5", "2,5", "99,99"}));
    // cellText addresses the row as loaded; gross 99.99 × 1.23 = 122.9877, shown 122.99.
    EXPECT_EQ(grid.cellText(3, priceColumn), QStringLiteral("99.99"));
    EXPECT_EQ(grid.cellValue(3, grossColumn).toDouble(), 122.99);
}

TEST_F(PriceCorrectionTest, APriceTheDatabaseRefusesLeavesBothCells) {
    prices.RefreshDataButtonClick();
    grid.setFocusedRow(1);
    // The text passes the typed-price check but the database refuses it; guarded turns the raised
    // error into one error-box entry.
    dialogs.answerInput(QStringLiteral("1.2.3")); // passes the number test
    guarded(dialogs, [&] { prices.ModifyPriceButtonClick(); })();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(QStringLiteral("Niepoprawna cena")))
        << dialogs.errors().front().toStdString();
    EXPECT_EQ(rowCells(1).mid(priceColumn), (QStringList{"1,5", "1,84"}));
    EXPECT_EQ(storedPrices(), (QStringList{"0,5", "1,5", "2,5", "100"}));
}

// A workstation writing numbers with a point: the typed price is already in its format.
const Regional& pointDecimals() {
    // Static, so the reference the fixture keeps stays valid; decimal point, date and time formats
    // and the Windows-1250 code page.
    static const Regional r({QChar('.'), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss"),
                             QStringLiteral("WINDOWS-1250")});
    return r;
}

class PointDecimalPriceCorrectionTest : public PriceCorrectionTest {
protected:
    PointDecimalPriceCorrectionTest()
        : PriceCorrectionTest(pointDecimals()) {}
};

// Net prices show with a point here ("1.5"), and 12.50 yields gross 15.38 without any error.
TEST_F(PointDecimalPriceCorrectionTest, TheGrossPriceOfATypedPriceIsShown) {
    prices.RefreshDataButtonClick();
    EXPECT_EQ(grid.cellText(1, priceColumn), QStringLiteral("1.5"));
    modifyFocused(1, QStringLiteral("12.50"));
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(grid.cellValue(1, grossColumn).toDouble(), 15.38);
}

} // namespace
