/*
 * Works the sale tab of a till on the demo database with keys and clicks, and checks the basket
 * model and its grid, the details grid, the dialogs shown and the database. A second DbComponents
 * opened on the till's settings reads orders and stock back through stored procedures, re-run on
 * every call so each read sees the current state. Tests pick sale or check mode first, then scan
 * labels that are typed and ended with Return; questions get their answers queued before the
 * action that asks them. ChangeAmountTest adds two articles under code 88001 and scans them in
 * SetUp, so its tests start from a two-row basket.
 */
#include "Till.h"

#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "sale/Basket.h"
#include "sale/EarlierPurchases.h"
#include "sale/LabelCode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString notFound = QStringLiteral("Brak podanego produktu w bazie");
const QString noMode = QStringLiteral("Proszę wybrać jedną z dwóch opcji widocznych w tym oknie "
                                      "przed zeskanowaniem produktu.");
const QString alreadyUndone = QStringLiteral(
    "Zakup tego produktu został już cofnięty na innym stanowisku. Nic nie zostało zmienione.");
const QString changeQuestion =
    QStringLiteral("Czy na pewno zmienić ilość do kupna zaznaczonego artykułu?");
const QString newAmountPrompt = QStringLiteral("Nowa ilość: ");
const QString deleteQuestion = QStringLiteral("Czy na pewno usunąć zaznaczoną pozycję?");
const QString cancelQuestion = QStringLiteral("Czy na pewno anulować obecne zakupy?");

// The buttons that check mode and a cancelled sale disable, and sale mode enables again.
const QStringList basketButtons = {QStringLiteral("CancelCurrentSellingButton"),
                                   QStringLiteral("DeleteCurrentSummaryPositionButton"),
                                   QStringLiteral("FinalizeSellButton"),
                                   QStringLiteral("GenerateReportForSellButton"),
                                   QStringLiteral("ChangeAmountOfChoosenProductToSellButton")};

// A basket row as one line: name | label | stock | amount to sell.
QString line(const QString& name, const QString& label, const QString& stock,
             const QString& amount) {
    // One string per row lets a whole basket compare as a list and print readable lines on
    // failure.
    return name + " | " + label + " | " + stock + " | " + amount;
}

// The 57310 label: three articles, all in stock, in the order the database lists them.
QStringList kaszuby(const QString& label) {
    // Stock is 1, 2 and 4 with one of each to sell; the label column holds the text as scanned,
    // which is why two texts of code 57310 give two groups of rows.
    return {line("Sofa Kaszuby 3-osobowa", label, "1", "1"),
            line("Sofa Kaszuby 2-osobowa", label, "2", "1"),
            line("Fotel Kaszuby", label, "4", "1")};
}

// The sale tab of a till on the demo database, worked with the keyboard and the mouse.
class SaleTabTest : public ::testing::Test {
protected:
    // The reader is opened in the constructor body, once till and reader exist.
    SaleTabTest() { reader.ibcdbTRALEX.open(till.database.settings()); }

    // Types the label and Enter, as a scanner does in one burst.
    void scan(const QString& label) {
        // keyClicks sends each character as a key press, so the field gets the text the way typing
        // delivers it before Return triggers the lookup.
        QTest::keyClicks(productIDEdit, label);
        QTest::keyClick(productIDEdit, Qt::Key_Return);
    }
    void chooseSale() { till.control<QRadioButton>(QStringLiteral("SellRadioButton"))->click(); }
    void chooseCheck() {
        till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"))->click();
    }
    void press(const QString& button) { till.control<QPushButton>(button)->click(); }

    QStringList basket() const {
        QStringList lines;
        for (const BasketRow& r : till.window.shoppingBasket())
            lines << line(r.productName, r.productLabel, r.amountFromDatabase, r.amountToBuy);
        return lines;
    }
    // The basket view, record by record in the order it was written (whatever the sorting).
    QStringList basketView() const {
        QStringList lines;
        for (int r = 0; r < basketGrid->rowCount(); ++r)
            lines << line(basketGrid->cellText(r, BasketName), basketGrid->cellText(r, BasketLabel),
                          basketGrid->cellText(r, BasketAmountFromDatabase),
                          basketGrid->cellText(r, BasketAmountToBuy));
        return lines;
    }
    // Model and grid must both equal the expected lines, so they also agree with each other row
    // for row.
    void expectBasket(const QStringList& expected) const {
        EXPECT_EQ(basket(), expected);
        EXPECT_EQ(basketView(), expected);
    }

    // Every order of the database under a label code: buyer | label | moment.
    QStringList ordersOf(const QString& code) {
        StoredProc& orders = reader.ibcspGetWorkersOrdersID;
        // Closing and reopening re-runs the procedure, so rows written since the last call are
        // seen.
        orders.close();
        orders.open();
        QStringList found;
        readListRows(orders, QStringLiteral("COUNT_WORKER_ORDERS_TO_RETURN"), [&](StoredProc& p) {
            // labelCode reduces each stored label to its code, so A/31005/1 and B/31005 both match
            // "31005".
            if (labelCode(p.asString(QStringLiteral("LABEL_TO_RETURN"))) == code)
                found << p.asString(QStringLiteral("USER_ID_TO_RETURN")) + " | " +
                             p.asString(QStringLiteral("LABEL_TO_RETURN")) + " | " +
                             p.asString(QStringLiteral("DATE_TO_RETURN"));
        });
        return found;
    }
    qint64 orderCount() {
        StoredProc& orders = reader.ibcspGetWorkersOrdersID;
        orders.close();
        orders.open();
        // The count field alone, used to show that a test stored no order.
        return orders.asInteger(QStringLiteral("COUNT_WORKER_ORDERS_TO_RETURN"));
    }
    // The stock of every article behind a label code: name = amount.
    QStringList stockOf(const QString& code) {
        StoredProc& info = reader.ibcspGetProductInfo;
        // Closed before the parameter is set, so the reopen runs the procedure for this code.
        info.close();
        info.setParam(QStringLiteral("I_LABEL"), code);
        info.open();
        QStringList found;
        readListRows(info, QStringLiteral("COUNT_AMOUNT_OF_ARTICLES"), [&](StoredProc& p) {
            found << p.asString(QStringLiteral("NAME_TO_RETURN")) + " = " +
                         p.asString(QStringLiteral("AMOUNT_TO_RETURN"));
        });
        return found;
    }

    Till till;
    DbComponents reader{Regional::polish()};
    // Looked up once when the fixture is built; the widgets belong to till, which lives as long as
    // the fixture.
    QLineEdit* productIDEdit = till.control<QLineEdit>(QStringLiteral("ProductIDEdit"));
    QLineEdit* workerIDEdit = till.control<QLineEdit>(QStringLiteral("WorkerIDEdit"));
    GridView* basketGrid = till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
    GridView* detailsGrid = till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView2"));
    QStackedWidget* summaryGrid = till.control<QStackedWidget>(QStringLiteral("cxSummaryGrid"));
};

TEST_F(SaleTabTest, SaleModeAddsEachArticleOfALabelOnce) {
    chooseSale();
    // An empty field with Enter must add nothing.
    scan(QString()); // Enter in an empty field
    EXPECT_TRUE(basket().isEmpty());

    scan(QStringLiteral("A/57310/1"));
    expectBasket(kaszuby("A/57310/1"));
    EXPECT_EQ(productIDEdit->text(), QString());
    EXPECT_EQ(summaryGrid->currentWidget(), basketGrid);

    // A label already in the basket adds nothing further and shows no dialog.
    scan(QStringLiteral("A/57310/1")); // the same label again
    expectBasket(kaszuby("A/57310/1"));
    EXPECT_TRUE(till.dialogs.shown().isEmpty());

    // Another text with the same code is another label.
    scan(QStringLiteral("57310"));
    expectBasket(kaszuby("A/57310/1") + kaszuby("57310"));
    EXPECT_TRUE(till.dialogs.shown().isEmpty());
}

TEST_F(SaleTabTest, CheckModeListsTheArticlesAndLeavesTheBasketAlone) {
    chooseSale();
    scan(QStringLiteral("A/57310/1"));

    chooseCheck();
    // Choosing check mode puts focus back on the product field, disables the worker field and the
    // basket buttons, and shows the details grid instead of the basket.
    EXPECT_EQ(till.window.focusWidget(), productIDEdit); // ready for the next scan
    EXPECT_FALSE(workerIDEdit->isEnabled());
    for (const QString& name : basketButtons)
        EXPECT_FALSE(till.control(name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(summaryGrid->currentWidget(), detailsGrid);

    // Looked up by its code 123, which stands for three articles.
    scan(QStringLiteral("X/123/Y/Z"));
    ASSERT_EQ(detailsGrid->rowCount(), 3);
    QStringList first;
    for (int c = 0; c < detailsGrid->gridModel().columnCount(); ++c)
        first << detailsGrid->cellText(0, c);
    EXPECT_EQ(first, QStringList({"123", "AB/2026/0123-1", "Sofa narożna Łódź", "Welur Riviera 38",
                                  "Buk naturalny", "2", "1,2", "2499,99", "3074,99"}));
    // Gross is the last column; for row 0, 2499.99 × 1.23 = 3074.9877, shown as 3074.99.
    const int gross = detailsGrid->gridModel().columnCount() - 1;
    EXPECT_EQ(detailsGrid->cellValue(0, gross).toDouble(), 3074.99);
    EXPECT_EQ(detailsGrid->cellValue(1, gross).toDouble(), 1105.77);
    EXPECT_EQ(detailsGrid->cellValue(2, gross).toDouble(), 24.59);
    EXPECT_EQ(productIDEdit->text(), QString());
    // Check mode leaves the basket as the earlier sale-mode scan left it.
    EXPECT_EQ(basket(), kaszuby("A/57310/1"));

    // Each found label replaces the list; an unknown one leaves it.
    scan(QStringLiteral("31005"));
    EXPECT_EQ(detailsGrid->rowCount(), 1);
    scan(QStringLiteral("A/99999/1"));
    EXPECT_EQ(till.dialogs.shown(), QStringList{notFound});
    EXPECT_EQ(detailsGrid->rowCount(), 1);
    EXPECT_EQ(productIDEdit->text(), QString());

    // Focus is moved away first so the test proves that choosing sale mode brings it back to the
    // product field.
    auto* search = till.control(QStringLiteral("SearchWorkerButton"));
    search->setFocus();
    ASSERT_EQ(till.window.focusWidget(), search);
    chooseSale();
    EXPECT_EQ(till.window.focusWidget(), productIDEdit);
    EXPECT_TRUE(workerIDEdit->isEnabled());
    for (const QString& name : basketButtons)
        EXPECT_TRUE(till.control(name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(summaryGrid->currentWidget(), basketGrid);
    expectBasket(kaszuby("A/57310/1"));
}

TEST_F(SaleTabTest, WithoutAModeAScanIsRefused) {
    struct Case {
        const char* label;
        QString message;
        int detailsLeft;
    };
    // Three articles stand behind 123: the refusal still comes once.
    for (const Case& k : {Case{"A/123/7", noMode, 0}, Case{"A/99999/1", notFound, 1}}) {
        SCOPED_TRACE(k.label);
        // A leftover one-row list: a known label refused for lack of a mode empties it, while an
        // unknown label leaves it in place.
        detailsGrid->setRowCount(1); // a list left from earlier
        const qsizetype before = till.dialogs.shown().size();
        scan(QString::fromUtf8(k.label));
        EXPECT_EQ(till.dialogs.shown().mid(before), QStringList{k.message});
        EXPECT_EQ(detailsGrid->rowCount(), k.detailsLeft);
        EXPECT_EQ(productIDEdit->text(), QString());
        EXPECT_TRUE(basket().isEmpty());
    }
}

// An order holds a label of up to 200 characters; a longer one is no label of this shop, whether
// its code is too long to look up or is a real product number.
TEST_F(SaleTabTest, ALabelLongerThanAnOrderHoldsIsNotFound) {
    // "A/31009/" is 8 characters plus 192, so exactly 200, the longest label an order holds.
    const QString longestLabel = QStringLiteral("A/31009/") + QString(192, QLatin1Char('x'));
    ASSERT_EQ(longestLabel.size(), 200);
    // A 300-digit code and the 201-character label must both be refused as not found, with no
    // error box, in either mode.
    const QString longCode(300, QLatin1Char('7'));
    const QString longTail = longestLabel + QStringLiteral("y");
    for (const bool sale : {false, true}) {
        SCOPED_TRACE(sale ? "sale mode" : "check mode");
        sale ? chooseSale() : chooseCheck();
        for (const QString& label : {longCode, longTail}) {
            const qsizetype before = till.dialogs.shown().size();
            productIDEdit->setText(label);
            QTest::keyClick(productIDEdit, Qt::Key_Return);
            EXPECT_EQ(till.dialogs.shown().mid(before), QStringList{notFound});
            EXPECT_TRUE(till.dialogs.errors().isEmpty());
            EXPECT_EQ(productIDEdit->text(), QString());
        }
    }
    expectBasket({});

    // The 200-character label itself is accepted and sold under its full text, with the article's
    // stock of 10.
    productIDEdit->setText(longestLabel);
    QTest::keyClick(productIDEdit, Qt::Key_Return);
    expectBasket({line("Fotel obrotowy Żuraw", longestLabel, "10", "1")});
}

TEST_F(SaleTabTest, ArticlesOutOfStockAreNotAdded) {
    chooseSale();
    // Negative stock: nothing at all.
    scan(QStringLiteral("31041"));
    scan(QStringLiteral("A/31058/2"));
    EXPECT_TRUE(till.dialogs.shown().isEmpty());
    expectBasket({});

    // The sold-out armchair of 45020 is offered for a rollback, declined; the others join.
    till.dialogs.answerConfirm(ModalResult::No);
    // Only the sold-out armchair raises the question; the two articles in stock join the basket in
    // the same scan.
    scan(QStringLiteral("A/45020/1"));
    EXPECT_EQ(till.dialogs.shown(), QStringList{soldOut});
    expectBasket({line("Narożnik Bałtyk lewy", "A/45020/1", "1", "1"),
                  line("Podnóżek Bałtyk", "A/45020/1", "2", "1")});
    // The declined rollback keeps the one stored order of code 45020.
    EXPECT_EQ(ordersOf(QStringLiteral("45020")).size(), 1);
}

TEST_F(SaleTabTest, DecliningTheSoldOutDialogueUndoesNothing) {
    // Two orders for the sold-out bed exist before any answer is given.
    const QStringList before = ordersOf(QStringLiteral("31005"));
    ASSERT_EQ(before.size(), 2);
    chooseSale();
    // "NIE", the first question closed from its title bar, "TAK" then "NIE".
    for (const QList<int>& answers : {QList<int>{ModalResult::No}, QList<int>{ModalResult::Cancel},
                                      QList<int>{ModalResult::Yes, ModalResult::No}}) {
        const qsizetype shownBefore = till.dialogs.shown().size();
        for (int a : answers)
            till.dialogs.answerConfirm(a);
        scan(QStringLiteral("A/31005/1"));
        // One burst, one scan: each question comes once.
        EXPECT_EQ(till.dialogs.shown().mid(shownBefore),
                  QStringList({soldOut, soldOutAgain}).mid(0, answers.size()));
    }
    expectBasket({});
    EXPECT_EQ(ordersOf(QStringLiteral("31005")), before);
    // However the questions end, orders, stock and basket stay unchanged.
    EXPECT_EQ(stockOf(QStringLiteral("31005")),
              QStringList{"Łóżko kontynentalne Świtezianka 160 = 0"});
}

TEST_F(SaleTabTest, TheSoldOutDialogueRollsBackEveryPurchaseOfTheLatestMoment) {
    // A second purchase at the same latest moment, under another label of the same code.
    till.database.exec(QStringLiteral(
        "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, ORDER_DATE) "
        "SELECT 900, '1003', ODWO_ID, ID, 'B/31005', NAME, 2, TIMESTAMP '2026-10-21 15:45:00' "
        "FROM ARTICLES WHERE ODWO_ID = 31005;"));
    const QString bed = QStringLiteral("Łóżko kontynentalne Świtezianka 160");
    ASSERT_EQ(ordersOf(QStringLiteral("31005")),
              QStringList({"1001 | A/31005/1 | 04.08.2026 09:12:00",
                           "P-1029 | A/31005/1 | 21.10.2026 15:45:00",
                           "1003 | B/31005 | 21.10.2026 15:45:00"}));
    ASSERT_EQ(stockOf(QStringLiteral("31005")), QStringList{bed + " = 0"});

    chooseSale();
    // Both questions answered "TAK" undo every order at the latest moment and keep the earlier
    // one.
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerConfirm(ModalResult::Yes);
    scan(QStringLiteral("A/31005/1"));
    EXPECT_EQ(till.dialogs.shown(), QStringList({soldOut, soldOutAgain}));
    expectBasket({});
    EXPECT_EQ(ordersOf(QStringLiteral("31005")),
              QStringList{"1001 | A/31005/1 | 04.08.2026 09:12:00"});
    // Stock goes from 0 to 3: the inserted order held 2, so the P-1029 order held 1.
    EXPECT_EQ(stockOf(QStringLiteral("31005")), QStringList{bed + " = 3"});

    // Freed, the bed can be sold again.
    scan(QStringLiteral("A/31005/1"));
    // With stock back above zero, the same label now adds the bed with amount 1.
    expectBasket({line(bed, "A/31005/1", "3", "1")});
}

// Label 45020: the corner sofa in stock, the armchair sold out, the footstool in stock but bought
// after the armchair. Undoing the armchair's purchase leaves the footstool's alone, and the
// label's other articles still join the basket in the same scan.
TEST_F(SaleTabTest, TheSoldOutUndoTakesThisArticlesPurchaseNotALaterSiblings) {
    // The footstool's order is dated after the armchair's, so it is the latest purchase under the
    // code but not of the armchair.
    till.database.exec(QStringLiteral(
        "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, ORDER_DATE) "
        "SELECT 900, '1003', ODWO_ID, ID, 'A/45020/3', NAME, 1, TIMESTAMP '2026-12-01 12:00:00' "
        "FROM ARTICLES WHERE ODWO_ID = 45020 AND NAME = 'Podnóżek Bałtyk';"));
    ASSERT_EQ(ordersOf(QStringLiteral("45020")),
              QStringList({"1035 | A/45020/2 | 05.10.2026 10:15:00",
                           "1003 | A/45020/3 | 01.12.2026 12:00:00"}));

    chooseSale();
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerConfirm(ModalResult::Yes);
    scan(QStringLiteral("A/45020/1"));
    EXPECT_EQ(till.dialogs.shown(), QStringList({soldOut, soldOutAgain}));
    EXPECT_TRUE(till.dialogs.errors().isEmpty());
    expectBasket({line("Narożnik Bałtyk lewy", "A/45020/1", "1", "1"),
                  line("Podnóżek Bałtyk", "A/45020/1", "2", "1")});
    // Only the armchair's order is removed, raising its stock from 0 to 1; the footstool keeps its
    // later order and its stock of 2.
    EXPECT_EQ(ordersOf(QStringLiteral("45020")),
              QStringList{"1003 | A/45020/3 | 01.12.2026 12:00:00"});
    EXPECT_EQ(stockOf(QStringLiteral("45020")),
              QStringList({"Narożnik Bałtyk lewy = 1", "Fotel Bałtyk = 1", "Podnóżek Bałtyk = 2"}));
}

// Another till undoes the armchair's purchase while this cashier reads the second question: this
// till says so and undoes nothing more, and the scan goes on with the label's other articles.
TEST_F(SaleTabTest, APurchaseAnotherTillUndidFirstIsNotUndoneAgain) {
    chooseSale();
    till.dialogs.answerConfirm(ModalResult::Yes);
    // The callback runs the same rollback through the reader as the second answer is given, so
    // when this till acts the purchase is already gone.
    till.dialogs.answerConfirm(ModalResult::Yes, [this] {
        const QString armchair = QStringLiteral("Fotel Bałtyk");
        const std::vector<EarlierPurchase> latest =
            latestPurchases(reader.ibcspGetWorkersOrdersID, QStringLiteral("45020"), armchair);
        ASSERT_TRUE(rollBackPurchases(reader, latest, QStringLiteral("45020"), armchair));
    });
    scan(QStringLiteral("A/45020/1"));
    // The extra message reports the earlier undo; stock shows the armchair raised once, to 1, not
    // twice.
    EXPECT_EQ(till.dialogs.shown(), QStringList({soldOut, soldOutAgain, alreadyUndone}));
    EXPECT_TRUE(till.dialogs.errors().isEmpty());
    expectBasket({line("Narożnik Bałtyk lewy", "A/45020/1", "1", "1"),
                  line("Podnóżek Bałtyk", "A/45020/1", "2", "1")});
    EXPECT_TRUE(ordersOf(QStringLiteral("45020")).isEmpty());
    EXPECT_EQ(stockOf(QStringLiteral("45020")),
              QStringList({"Narożnik Bałtyk lewy = 1", "Fotel Bałtyk = 1", "Podnóżek Bałtyk = 2"}));
}

TEST_F(SaleTabTest, ASoldOutArticleNeverBoughtHasNothingToRollBack) {
    // The order count is taken first so the test can show that no order was added or removed.
    const qint64 orders = orderCount();
    chooseSale();
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerConfirm(ModalResult::Yes);
    // Code 31033 has no orders, so both "TAK" answers still leave its stock at 0 and the basket
    // empty.
    scan(QStringLiteral("A/31033/1"));
    EXPECT_EQ(till.dialogs.shown(), QStringList({soldOut, soldOutAgain}));
    expectBasket({});
    EXPECT_EQ(stockOf(QStringLiteral("31033")), QStringList{"Krzesło barowe Żuraw = 0"});
    EXPECT_EQ(orderCount(), orders);
}

TEST_F(SaleTabTest, EnterInTheWorkerIDFieldStoresItsTextAsItIs) {
    chooseSale();
    // The leading and trailing spaces stay: the buyer is stored exactly as typed.
    QTest::keyClicks(workerIDEdit, QStringLiteral(" P-1001 "));
    EXPECT_EQ(till.window.buyerId(), QString()); // typing alone stores nothing
    QTest::keyClick(workerIDEdit, Qt::Key_Return);
    EXPECT_EQ(till.window.buyerId(), QStringLiteral(" P-1001 "));

    workerIDEdit->clear();
    // An empty field confirmed by Enter stores an empty buyer again and shows no dialog.
    QTest::keyClick(workerIDEdit, Qt::Key_Enter); // the keypad's Enter
    EXPECT_EQ(till.window.buyerId(), QString());
    EXPECT_TRUE(till.dialogs.shown().isEmpty());
}

// Two articles of one label with stock 10 and 5.
class ChangeAmountTest : public SaleTabTest {
protected:
    void SetUp() override {
        // Prices are net, and the code 88001 is the label scanned below.
        till.database.exec(
            QStringLiteral("INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
                           "VALUES (9001, 88001, 'AB/88001-1', 'Szafa Dębowa', 10, 1000);\n"
                           "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, PRICE) "
                           "VALUES (9002, 88001, 'AB/88001-2', 'Komoda Dębowa', 5, 500);\n"));
        // Scanning in SetUp gives each test both articles in the basket with amount 1.
        chooseSale();
        scan(QStringLiteral("88001"));
    }

    QStringList amounts(const QString& wardrobe, const QString& chest) const {
        return {line("Szafa Dębowa", "88001", "10", wardrobe),
                line("Komoda Dębowa", "88001", "5", chest)};
    }

    // Changes the amount of basket row `row` to `typed`; returns what the cashier was shown.
    QStringList change(int row, const QString& typed) {
        // Counts dialogs before the change, focuses the row, queues "TAK" and the typed amount,
        // and returns only the dialogs that followed: question, prompt and any refusal.
        const int before = int(till.dialogs.shown().size());
        basketGrid->setFocusedRow(row);
        till.dialogs.answerConfirm(ModalResult::Yes);
        till.dialogs.answerInput(typed);
        press(QStringLiteral("ChangeAmountOfChoosenProductToSellButton"));
        return till.dialogs.shown().mid(before);
    }
};

TEST_F(ChangeAmountTest, TheNewAmountIsCheckedAndKeptAsTyped) {
    const QString notANumber =
        QStringLiteral("Podana ilość nie jest liczbą lub jest mniejsza od zera, spróbuj ponownie");
    struct Step {
        int row;
        const char* typed;
        QString refusal; // empty: accepted
        const char *wardrobe, *chest;
    };
    // The steps run in order on one basket, so each row of expected amounts follows from the
    // earlier accepted ones.
    const Step steps[] = {
        {0, "0", QStringLiteral("Nowa ilość nie może być zerem. Spróbuj ponownie"), "1", "1"},
        {0, "", QStringLiteral("Wprowadź ilość w celu jej zmodyfikowania"), "1", "1"},
        {0, "-1", notANumber, "1", "1"},
        {0, "9", {}, "9", "1"},
        {1, "12",
         QStringLiteral("Nowa ilość nie może być większa od ilości z bazy. Spróbuj ponownie"), "9",
         "1"},
        {1, "5", {}, "9", "5"}, // as many as there are
        {0, "05", {}, "05", "5"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        QStringList expected = {changeQuestion, newAmountPrompt};
        if (!s.refusal.isEmpty())
            expected << s.refusal;
        EXPECT_EQ(change(s.row, QString::fromUtf8(s.typed)), expected);
        expectBasket(amounts(QString::fromUtf8(s.wardrobe), QString::fromUtf8(s.chest)));
    }

    // A number with a point is no whole amount: the error box, and the basket as it was.
    EXPECT_EQ(change(0, QStringLiteral("1.5")), QStringList({changeQuestion, newAmountPrompt,
                                                             "'1.5' nie jest poprawną liczbą "
                                                             "całkowitą"}));
    // The malformed number goes to the error box, not the refusal text, and the basket keeps its
    // last accepted amounts.
    EXPECT_EQ(till.dialogs.errors().size(), 1);
    expectBasket(amounts("05", "5"));
}

TEST_F(ChangeAmountTest, TheRowChangedIsTheOneTheCashierSeesFocusedInASortedView) {
    // Sorted by name, Komoda is shown above Szafa, though it is row 1 of the basket model.
    basketGrid->sortByColumn(BasketName, Qt::AscendingOrder); // Komoda above Szafa
    basketGrid->setCurrentIndex(basketGrid->model()->index(0, 0));
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerInput(QStringLiteral("3"));
    press(QStringLiteral("ChangeAmountOfChoosenProductToSellButton"));
    // The chest, which the cashier saw focused at the top, gets the new amount; the wardrobe keeps
    // 1.
    expectBasket(amounts("1", "3"));
    EXPECT_EQ(basketGrid->model()->index(0, BasketAmountToBuy).data().toString(),
              QStringLiteral("3"));
}

TEST_F(SaleTabTest, BasketButtonsAskFirstAndNeedARow) {
    chooseSale();
    // An empty basket: the question, then nothing.
    for (const QString& button : {QStringLiteral("ChangeAmountOfChoosenProductToSellButton"),
                                  QStringLiteral("DeleteCurrentSummaryPositionButton")}) {
        // With an empty basket each button still asks its question, and "TAK" leads to no further
        // dialog.
        till.dialogs.answerConfirm(ModalResult::Yes);
        press(button);
    }
    EXPECT_EQ(till.dialogs.shown(), QStringList({changeQuestion, deleteQuestion}));

    // "NIE" changes nothing and asks nothing further.
    scan(QStringLiteral("A/57310/1"));
    for (const QString& button : {QStringLiteral("ChangeAmountOfChoosenProductToSellButton"),
                                  QStringLiteral("DeleteCurrentSummaryPositionButton"),
                                  QStringLiteral("CancelCurrentSellingButton")}) {
        till.dialogs.answerConfirm(ModalResult::No);
        press(button);
    }
    // The first two dialogs belong to the empty-basket presses above.
    EXPECT_EQ(till.dialogs.shown().mid(2),
              QStringList({changeQuestion, deleteQuestion, cancelQuestion}));
    expectBasket(kaszuby("A/57310/1"));
}

TEST_F(SaleTabTest, RemovingTheMiddleRowKeepsTheOthersInOrder) {
    chooseSale();
    scan(QStringLiteral("A/57310/1"));
    // Row 1 is the two-seat sofa; the sofa above and the armchair below must stay in their order.
    basketGrid->setFocusedRow(1);
    till.dialogs.answerConfirm(ModalResult::Yes);
    press(QStringLiteral("DeleteCurrentSummaryPositionButton"));
    const QStringList all = kaszuby("A/57310/1");
    expectBasket({all[0], all[2]});
    EXPECT_EQ(till.dialogs.shown(), QStringList{deleteQuestion});
    // The row that took its place is the chosen one now.
    EXPECT_EQ(basketGrid->focusedRow(), 1);
}

TEST_F(SaleTabTest, CancellingTheSaleClearsTheTab) {
    const qint64 orders = orderCount();
    chooseCheck();
    // Check mode fills the details list first, so the test can show the cancel empties it too.
    scan(QStringLiteral("31005"));
    chooseSale();
    scan(QStringLiteral("A/57310/1"));
    QTest::keyClicks(workerIDEdit, QStringLiteral("1001"));
    QTest::keyClick(workerIDEdit, Qt::Key_Return);
    // Half-typed text with no Return, which the cancel must also clear.
    QTest::keyClicks(productIDEdit, QStringLiteral("A/1"));

    till.dialogs.answerConfirm(ModalResult::Yes);
    press(QStringLiteral("CancelCurrentSellingButton"));
    EXPECT_EQ(till.dialogs.shown(), QStringList{cancelQuestion});
    EXPECT_FALSE(till.control<QRadioButton>(QStringLiteral("SellRadioButton"))->isChecked());
    EXPECT_FALSE(
        till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"))->isChecked());
    for (const QString& name : basketButtons)
        EXPECT_FALSE(till.control(name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(till.window.buyerId(), QString());
    EXPECT_EQ(workerIDEdit->text(), QString());
    EXPECT_EQ(productIDEdit->text(), QString());
    expectBasket({});
    EXPECT_EQ(detailsGrid->rowCount(), 0);
    EXPECT_TRUE(workerIDEdit->isEnabled());
    EXPECT_EQ(summaryGrid->currentWidget(), basketGrid);
    // The cancelled basket and the stored buyer never reach the orders table.
    EXPECT_EQ(orderCount(), orders); // nothing reached the database

    // No mode now: a scan is refused until one is chosen, and one can be.
    scan(QStringLiteral("A/57310/1"));
    // After the cancel no mode is chosen, so a scan gets the choose-a-mode message.
    EXPECT_EQ(till.dialogs.shown().last(), noMode);
    chooseSale();
    EXPECT_TRUE(till.control<QRadioButton>(QStringLiteral("SellRadioButton"))->isChecked());
    scan(QStringLiteral("A/57310/1"));
    expectBasket(kaszuby("A/57310/1"));
}

} // namespace
