#include "Sale.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

const QString buyerLabel = QStringLiteral("cxBuyerLabel");
const QString totalsLabel = QStringLiteral("cxSaleTotalsLabel");

// Złoty as the sale tab writes them, with no-break spaces.
QString zl(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x00A0));
}

// The three Kaszuby articles at 1599,00, 1299,00 and 100,00 net: each row shows its gross price
// for a piece and for its amount, and under the basket the pieces and the gross total follow
// every change. The last question names the buyer and the total; after the sale the tab says
// what was sold to whom until the next scan.
TEST(SaleScreenTest, TheBasketShowsGrossPricesAndTheSaleItsBuyerAndTotal) {
    Sale sale;
    Till& till = sale.till;
    auto* basket = till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
    auto* totals = till.control<QLabel>(totalsLabel);
    sale.sellMode();
    sale.scan(QStringLiteral("A/57310/1"));
    ASSERT_EQ(basket->rowCount(), 3);
    EXPECT_EQ(totals->text(), zl("Razem: 3 szt. za 3_687,54_zł"));

    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerInput(QStringLiteral("3"));
    basket->setFocusedRow(2);
    sale.press(QStringLiteral("ChangeAmountOfChoosenProductToSellButton"));
    struct Row {
        double unit, value;
    };
    const Row rows[] = {{1966.77, 1966.77}, {1597.77, 1597.77}, {123.0, 369.0}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(basket->cellValue(r, BasketUnitGrossPrice).toDouble(), rows[r].unit) << r;
        EXPECT_EQ(basket->cellValue(r, BasketGrossValue).toDouble(), rows[r].value) << r;
    }
    EXPECT_EQ(totals->text(), zl("Razem: 5 szt. za 3_933,54_zł"));

    sale.buyer(QStringLiteral("1001"));
    const qsizetype earlier = sale.labelsSoldTo(QStringLiteral("1001")).size();
    sale.newlyShown();
    sale.answer(ModalResult::No, ModalResult::Yes);
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), (QStringList{statementQuestion, finishQuestion}));
    EXPECT_EQ(till.dialogs.questions().constLast().details,
              zl("Kupujący: Jan KOWALSKI (1001)\nRazem: 5 szt. za 3_933,54_zł"));
    EXPECT_EQ(sale.labelsSoldTo(QStringLiteral("1001")).size(), earlier + 3);
    EXPECT_EQ(totals->text(), zl("Sprzedano 5 szt. za 3_933,54_zł: Jan KOWALSKI (1001)"));
    EXPECT_TRUE(till.control(buyerLabel)->isHidden());

    // The three-seater is sold out now: its purchase is not undone.
    sale.sellMode();
    till.dialogs.answerConfirm(ModalResult::No);
    sale.scan(QStringLiteral("A/57310/1/2"));
    EXPECT_EQ(totals->text(), zl("Razem: 2 szt. za 1_720,77_zł"));
}

// The number is checked against the roster as soon as Enter confirms it; finalisation still
// refuses a number the roster lacks.
TEST(SaleScreenTest, TheBuyerIsShownBesideTheNumberOnEnter) {
    struct Case {
        bool roster;
        const char* id;
        const char* shown; // empty: nothing shown
        bool warning;
    };
    const Case cases[] = {
        {true, "1001", "Jan KOWALSKI\nnr 1001, zakład DB", false},
        {true, "P-1001", "Jan KOWALSKI\nnr P-1001, zakład DB", false},
        {true, "9999", "Brak pracownika o numerze 9999 w pobranej liście", true},
        {true, "", "", false},
        {false, "1001", "Program nie posiada pobranych danych pracowników", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Sale sale(c.roster);
        auto* shown = sale.till.control<QLabel>(buyerLabel);
        sale.sellMode();
        sale.buyer(QString::fromUtf8(c.id));
        EXPECT_EQ(shown->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(shown->isHidden(), shown->text().isEmpty());
        EXPECT_EQ(shown->palette().color(shown->foregroundRole()) == Qt::white, c.warning);
        EXPECT_EQ(shown->palette().color(shown->backgroundRole()).red() == 160, c.warning);
    }

    Sale sale;
    sale.sellMode();
    sale.scan(QStringLiteral("31009"));
    sale.buyer(QStringLiteral("9999"));
    sale.newlyShown();
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), QStringList{noWorker});
}

// Both sold-out questions say what they would undo, and Enter answers them "NIE".
TEST(SaleScreenTest, TheSoldOutQuestionsNameThePurchaseTheyUndo) {
    Sale sale;
    sale.sellMode();
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.till.dialogs.answerConfirm(ModalResult::No);
    sale.scan(QStringLiteral("A/31005/1"));
    const QList<Dialogs::Question>& asked = sale.till.dialogs.questions();
    ASSERT_EQ(asked.size(), 4); // after start-up's two
    EXPECT_EQ(asked[2].text, soldOut);
    EXPECT_EQ(asked[3].text, soldOutAgain);
    for (const Dialogs::Question& q : asked.mid(2)) {
        EXPECT_EQ(q.details, QStringLiteral("Artykuł: Łóżko kontynentalne Świtezianka 160\n"
                                            "Cofnięty zostanie zakup: Grażyna STĘPIEŃ (P-1029), "
                                            "21.10.2026 15:45:00"));
        EXPECT_TRUE(q.enterSaysNo);
    }
    EXPECT_FALSE(asked[0].enterSaysNo); // every other question keeps "TAK" on Enter
}

} // namespace

namespace {

const QString changeQuestion =
    QStringLiteral("Czy na pewno zmienić ilość do kupna zaznaczonego artykułu?");
const QString deleteQuestion = QStringLiteral("Czy na pewno usunąć zaznaczoną pozycję?");

// The basket's keys press its buttons for the chosen row; other keys ask nothing.
TEST(SaleScreenTest, TheBasketsKeysPressItsButtons) {
    struct Case {
        Qt::Key key;
        const char* text;
        QStringList asked;
    };
    const Case cases[] = {
        {Qt::Key_Delete, "", {deleteQuestion}},
        {Qt::Key_Return, "", {changeQuestion}},
        {Qt::Key_Enter, "", {changeQuestion}},
        {Qt::Key_2, "2", {changeQuestion}},
        {Qt::Key_A, "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sale sale;
        auto* basket = sale.till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
        sale.sellMode();
        sale.scan(QStringLiteral("A/57310/1"));
        sale.newlyShown();
        for (int i = 0; i < c.asked.size(); ++i)
            sale.till.dialogs.answerConfirm(ModalResult::No);
        QTest::keyClick(basket, c.key, Qt::NoModifier);
        EXPECT_EQ(sale.newlyShown(), c.asked);
    }

    // "TAK" acts on the row the cashier chose.
    Sale sale;
    auto* basket = sale.till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
    sale.sellMode();
    sale.scan(QStringLiteral("A/57310/1"));
    basket->setFocusedRow(1);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    QTest::keyClick(basket, Qt::Key_Delete);
    ASSERT_EQ(sale.till.window.shoppingBasket().size(), 2u);
    EXPECT_EQ(sale.till.window.shoppingBasket()[1].productName, QStringLiteral("Fotel Kaszuby"));
}

// Tab from the label field reaches the basket before the buttons under it.
TEST(SaleScreenTest, TabFromTheLabelFieldGoesToTheBasket) {
    Sale sale;
    Till& till = sale.till;
    till.dialogs.answerConfirm(ModalResult::No); // start-up asks again for a window shown
    till.dialogs.answerConfirm(ModalResult::No);
    till.window.show();
    QApplication::setActiveWindow(&till.window);
    QCoreApplication::processEvents();
    sale.sellMode();
    auto* label = till.control<QLineEdit>(QStringLiteral("ProductIDEdit"));
    ASSERT_EQ(QApplication::focusWidget(), label);
    QTest::keyClick(label, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              till.control(QStringLiteral("cxSummaryGridDBTableView1")));
}

} // namespace
