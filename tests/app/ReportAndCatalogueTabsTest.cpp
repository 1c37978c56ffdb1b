/*
 * Drives the report, import and price tabs through a Till whose scripted dialogs get their answers
 * queued before each action that asks. Each test moves the process's current folder into a fresh
 * temporary folder in SetUp and back in TearDown, because the import report writes its CSV there
 * and one test counts the files that appear. The tests check what the cashier was shown, grid row
 * counts and cell values, and which controls are enabled. Grid columns are found by caption
 * through columnOf rather than by a fixed index.
 */
#include "Till.h"

#include "catalogue/PriceCorrection.h"
#include "grid/GridView.h"
#include "reports/SalesReport.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the index of the first column whose caption matches exactly, or -1 when none does; with
// captions {ID, CENA, CENA_Z_VAT}, "CENA" gives 1.
int columnOf(const QList<GridColumn>& columns, const QString& caption) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].caption == caption)
            return i;
    return -1;
}

// Work files (CSV reports) land in the current folder: keep them out of the source tree.
class ReportAndCatalogueTabsTest : public ::testing::Test {
protected:
    // The old folder is saved before the switch so TearDown can restore it; folder is a member, so
    // it already exists when SetUp runs.
    void SetUp() override {
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    // Members are built in this order, so the temporary folder exists before the Till, and it
    // outlives TearDown's restore of the previous folder.
    QTemporaryDir folder;
    QString previous;
    Till till;
};

TEST_F(ReportAndCatalogueTabsTest, StartUpImportsTheChosenFileAndItsErrorsCanBeExported) {
    // Answers are queued in the order start-up asks: the roster question, the import question,
    // then the file it picks.
    till.dialogs.answerConfirm(ModalResult::No);  // no roster
    till.dialogs.answerConfirm(ModalResult::Yes); // import a file
    till.dialogs.answerFile(QStringLiteral(TARVIK_SOURCE_DIR "/examples/artykuly-utf8.csv"));
    till.window.FormShow();

    // With a file imported, start-up ends on the import tab rather than the one it would otherwise
    // show.
    EXPECT_EQ(till.currentTab(), till.control(QStringLiteral("cxImportCSVFileToDBTabSheet")));
    EXPECT_EQ(till.dialogs.messages(),
              QStringList{QStringLiteral("Import danych powiódł się pomimo pewnych błędów. "
                                         "Błędne rekordy nie zostały zaimportowane.")});
    auto* errors = till.control<GridView>(QStringLiteral("cxImportCSVReportGridDBTableView1"));
    ASSERT_EQ(errors->rowCount(), 2); // the demo's own 31001 and the record without AB

    // The error list goes out as a CSV file into the current folder.
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerConfirm(ModalResult::No);
    till.control<QPushButton>(QStringLiteral("GenerateReportImportCSVButton"))->click();
    // Only *.csv names in the temporary folder are counted; it started empty, so one match means
    // the report button wrote exactly one file.
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.csv")});
    ASSERT_EQ(files.size(), 1);
    QFile csv(folder.filePath(files[0]));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("Pusty rekord"));
}

TEST_F(ReportAndCatalogueTabsTest, PriceListIsLoadedAndTheFocusedArticleGetsItsNewPrice) {
    till.startUp();
    till.showTab(QStringLiteral("cxModifyPricesTabSheet"));
    // The refresh button loads the price list; more than 80 rows are expected from the demo
    // catalogue.
    till.control<QPushButton>(QStringLiteral("RefreshDataButton"))->click();
    auto* prices = till.control<GridView>(QStringLiteral("cxModifyPricesGridDBTableView1"));
    ASSERT_GT(prices->rowCount(), 80);

    // The price button acts on the focused row, and the input it asks for is queued before the
    // click.
    prices->setFocusedRow(5);
    till.dialogs.answerInput(QStringLiteral("12.50"));
    till.control<QPushButton>(QStringLiteral("ModifyPriceButton"))->click();
    const int price = columnOf(modifyPricesColumns(), QStringLiteral("CENA"));
    const int gross = columnOf(modifyPricesColumns(), QStringLiteral("CENA_Z_VAT"));
    EXPECT_EQ(prices->cellText(5, price), QStringLiteral("12.50"));
    // The gross column follows the new net price in the same click: 12.50 × 1.23 = 15.375, shown
    // as 15.38.
    EXPECT_EQ(prices->cellValue(5, gross).toDouble(), 15.38);
    EXPECT_TRUE(till.dialogs.errors().isEmpty()) << till.dialogs.errors().join('\n').toStdString();
}

TEST_F(ReportAndCatalogueTabsTest, AllSalesAreListedAndPreviewed) {
    till.startUp();
    till.showTab(QStringLiteral("cxReportForSellsTabSheet"));
    auto* generate = till.control<QPushButton>(QStringLiteral("GenerateReportButton"));
    // Generate stays disabled on entering the tab; clicking the all-sales choice both fills the
    // grid and enables it.
    EXPECT_FALSE(generate->isEnabled());

    till.control<QRadioButton>(QStringLiteral("AllSellsRadioButton"))->click();
    auto* grid = till.control<GridView>(QStringLiteral("cxAllSellsGridDBTableView1"));
    EXPECT_EQ(grid->rowCount(), 20); // the demo's earlier orders
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_TRUE(till.dialogs.messages().contains(
        QStringLiteral("Program nie posiada pobranych danych pracowników")));

    // Two confirmations are queued for the generate click, both Yes; the last recorded dialog must
    // then be a preview named for the all-workers report.
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerConfirm(ModalResult::Yes); // PDF
    generate->click();
    const auto& last = till.dialogs.dialogs().back();
    EXPECT_EQ(last.kind, ScriptedDialogs::Kind::Preview);
    EXPECT_EQ(last.text, QStringLiteral("TRALEX_Raport_sprzedazy_dla_wszystkich_pracownikow"));
}

// Changing only "od" queries up to the day "do" shows.
TEST_F(ReportAndCatalogueTabsTest, TheDatePickersShowTheRangeThatIsQueried) {
    // The dialog count is taken after start-up so that only dialogs raised by showing the tab
    // would change it.
    till.startUp();
    const qsizetype shownBefore = till.dialogs.shown().size();
    till.showTab(QStringLiteral("cxReportForSellsTabSheet"));
    auto* from = till.control<QDateEdit>(QStringLiteral("DateFromTimePicker"));
    auto* to = till.control<QDateEdit>(QStringLiteral("DateToTimePicker"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(from->date(), today);
    EXPECT_EQ(to->date(), today);
    auto* grid = till.control<GridView>(QStringLiteral("cxAllSellsGridDBTableView1"));
    EXPECT_EQ(grid->rowCount(), 0); // showing the dates queried nothing
    EXPECT_EQ(till.dialogs.shown().size(), shownBefore);

    // The demo orders up to today, as the all-sales report lists them.
    till.control<QRadioButton>(QStringLiteral("AllSellsRadioButton"))->click();
    // Counts the all-sales rows dated up to today by parsing the grid's SellsDate text in its
    // dd.MM.yyyy HH:mm:ss form; each true comparison adds 1.
    int untilToday = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        untilToday += QDateTime::fromString(grid->cellText(row, SellsDate),
                                            QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                          .date() <= today;

    till.control<QRadioButton>(QStringLiteral("DateRangeRadioButton"))->click();
    // Moving "od" back to 2000 must leave "do" at today, and the grid must then hold exactly the
    // rows counted above.
    from->setDate(QDate(2000, 1, 1));
    EXPECT_EQ(to->date(), today);
    EXPECT_EQ(grid->rowCount(), untilToday);
}

} // namespace
