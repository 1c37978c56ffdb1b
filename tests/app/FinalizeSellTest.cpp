#include "Sale.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a test in a folder of its own, as the till writes its statements into its working folder.
struct InTemporaryFolder {
    InTemporaryFolder() { QDir::setCurrent(dir.path()); }
    ~InTemporaryFolder() { QDir::setCurrent(previous); }
    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

TEST(FinalizeSellTest, WithAnEmptyWorkerIdFieldThePressOnlyAsksForTheId) {
    Sale sale;
    sale.sellMode();
    sale.scan(QStringLiteral("31009"));
    sale.till.dialogs.answerInput(QStringLiteral("1001"));
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), QStringList{idPrompt});
    EXPECT_EQ(sale.till.dialogs.dialogs().constLast().caption,
              QStringLiteral("Proszę podać ID pracownika"));
    EXPECT_EQ(sale.till.window.buyerId(), QStringLiteral("1001"));
    EXPECT_EQ(sale.till.control<QLineEdit>(QStringLiteral("WorkerIDEdit"))->text(),
              QStringLiteral("1001"));
    EXPECT_EQ(sale.basketLabels(), QStringList{"31009"});

    // The next press sells to that worker.
    sale.answer(ModalResult::No, ModalResult::No);
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), (QStringList{statementQuestion, finishQuestion}));
}

struct Refusal {
    const char* what;
    bool roster;
    QString id;        // typed into the worker ID field
    bool confirmed;    // ended with Enter
    QStringList scans; // in sale mode
    QString shown;
};

// Each refusal ends the press with its notice; the sale stays as it was and nothing is written.
TEST(FinalizeSellTest, EachRefusalEndsThePressAndWritesNothing) {
    const Refusal refusals[] = {
        {"no roster", false, "1003", true, {"31009"}, noRoster},
        {"unknown ID", true, "9999", true, {"31009"}, noWorker},
        {"ID typed but never confirmed", true, "1003", false, {"31009"}, noWorker},
        {"empty basket", true, "1003", true, {}, emptyBasket},
        {"incomplete address data", true, "1007", true, {"31009"}, incomplete},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        Sale sale(r.roster);
        sale.sellMode();
        for (const QString& label : r.scans)
            sale.scan(label);
        if (r.confirmed)
            sale.buyer(r.id);
        else
            sale.till.control<QLineEdit>(QStringLiteral("WorkerIDEdit"))->setText(r.id);

        sale.finalize();
        EXPECT_EQ(sale.newlyShown(), QStringList{r.shown});
        EXPECT_TRUE(sale.till.dialogs.errors().isEmpty());
        EXPECT_EQ(sale.basketLabels(), r.scans);
        EXPECT_EQ(sale.viewLabels(), r.scans);
        EXPECT_TRUE(sale.saleButtonsEnabled(true));
        EXPECT_EQ(sale.editorShown(), r.shown == incomplete);
        EXPECT_TRUE(sale.labelsSoldTo(r.id).isEmpty());
    }
}

// Every basket row becomes one order with the address data of the buyer's roster row, the
// stock goes down and the tab is ready for the next customer. The statement is written on the
// way.
TEST(FinalizeSellTest, ACompleteSaleWritesEachRowAndResetsTheTab) {
    InTemporaryFolder folder;
    Sale sale;
    sale.sellMode();
    sale.scan(QStringLiteral("A/123/7")); // three articles: sofa, armchair, pouffe
    sale.scan(QStringLiteral("31009"));
    ASSERT_EQ(sale.basketLabels(), (QStringList{"A/123/7", "A/123/7", "A/123/7", "31009"}));
    sale.buyer(QStringLiteral("P-1001")); // Jan Kowalski by his second number

    sale.answer(ModalResult::Yes, ModalResult::Yes);
    sale.finalize();
    const QString folderMessage =
        QStringLiteral("Plik z rozszerzeniem JPEG został zapisany w lokalizacji, w której "
                       "znajduje się program (plik .exe), czyli: \r\n") +
        QDir::toNativeSeparators(QDir::currentPath()) +
        QStringLiteral("\r\nPlik: TRALEX_tarvik_oświadczenie_Jan_KOWALSKI1.jpg");
    EXPECT_EQ(sale.newlyShown(), (QStringList{statementQuestion, folderMessage, finishQuestion}));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("TRALEX_tarvik_oświadczenie_Jan_KOWALSKI1.jpg")));
    EXPECT_TRUE(sale.till.dialogs.errors().isEmpty());

    const SoldOrder kowalski = {{}, "1", "Łódź", "90-001", "Piotrkowska 12/3", "DB"};
    std::vector<SoldOrder> expected(4, kowalski);
    expected[0].label = expected[1].label = expected[2].label = QStringLiteral("A/123/7");
    expected[3].label = QStringLiteral("31009");
    EXPECT_EQ(ordersOf(sale.other, QStringLiteral("P-1001")), expected);
    EXPECT_EQ(stockOf(sale.other, "123", QStringLiteral("Sofa narożna Łódź")), 1);
    EXPECT_EQ(stockOf(sale.other, "123", QStringLiteral("Puf Źródełko")), 2);
    EXPECT_EQ(stockOf(sale.other, "123", QStringLiteral("Fotel uszak Żaneta")), 0);
    EXPECT_EQ(stockOf(sale.other, "31009", QStringLiteral("Fotel obrotowy Żuraw")), 9);
    sale.expectTabReset();
}

// Incomplete data open the editor and stop; pressing again while it is open only repeats the
// check. "ANULUJ" hands back to finalisation, which goes on without the data message. "NIE" to
// the last question writes nothing and leaves the flags idle, so the next press checks the data
// again.
TEST(FinalizeSellTest, TheEditorHandsBackAndNoToTheLastQuestionWritesNothing) {
    Sale sale;
    TfMainPanel& w = sale.till.window;
    sale.sellMode();
    sale.scan(QStringLiteral("31009"));
    sale.buyer(QStringLiteral("1007")); // town "-"

    sale.finalize();
    EXPECT_TRUE(sale.editorShown());
    EXPECT_TRUE(w.IfFinalizeSellButtonClickInFMainPanel);
    EXPECT_FALSE(w.delayInFinalizeSellButtonClickInFMainPanel);
    EXPECT_EQ(w.Address, QStringLiteral("-"));
    EXPECT_EQ(w.Street, QStringLiteral("Polna 9"));
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), (QStringList{incomplete, incomplete}));
    EXPECT_TRUE(sale.editorShown());

    sale.answer(ModalResult::No, ModalResult::No);
    sale.press(QStringLiteral("CancelButton"));
    EXPECT_EQ(sale.newlyShown(), (QStringList{statementQuestion, finishQuestion}));
    EXPECT_FALSE(sale.editorShown());
    EXPECT_FALSE(w.IfFinalizeSellButtonClickInFMainPanel);
    EXPECT_FALSE(w.delayInFinalizeSellButtonClickInFMainPanel);
    EXPECT_EQ(sale.basketLabels(), QStringList{"31009"});
    EXPECT_EQ(sale.viewLabels(), QStringList{"31009"});
    EXPECT_EQ(w.buyerId(), QStringLiteral("1007"));
    EXPECT_TRUE(sale.saleButtonsEnabled(true));
    EXPECT_TRUE(sale.labelsSoldTo(QStringLiteral("1007")).isEmpty());

    // Checked again, waived again, and sold with the data as the roster has them.
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), QStringList{incomplete});
    sale.answer(ModalResult::No, ModalResult::Yes);
    sale.press(QStringLiteral("CancelButton"));
    const std::vector<SoldOrder> sold = {{"31009", "1", "-", "95-060", "Polna 9", "DB"}};
    EXPECT_EQ(ordersOf(sale.other, QStringLiteral("1007")), sold);
    sale.expectTabReset();
}

// The pouffe scanned under two labels, two of each, while three are in stock: the statement would
// list four. The basket is refused before the statement is offered, naming the article, its stock
// and the amount asked, and nothing is written; with one row removed it sells.
TEST(FinalizeSellTest, ABasketAskingForMoreThanTheStockIsRefusedBeforeTheStatement) {
    Sale sale;
    sale.sellMode();
    auto* view = sale.till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
    for (const char* label : {"A/31004/1", "31004"}) {
        sale.scan(QString::fromUtf8(label));
        view->setFocusedRow(view->rowCount() - 1);
        sale.till.dialogs.answerConfirm(ModalResult::Yes);
        sale.till.dialogs.answerInput(QStringLiteral("2"));
        sale.press(QStringLiteral("ChangeAmountOfChoosenProductToSellButton"));
    }
    ASSERT_EQ(sale.basketLabels(), (QStringList{"A/31004/1", "31004"}));
    sale.buyer(QStringLiteral("1003"));
    sale.newlyShown();

    const QString refusal = QStringLiteral(
        "Koszyk zawiera więcej sztuk artykułu „Puf Źródełko” (ODWO_ID 31004), niż jest na stanie: "
        "na stanie 3, do sprzedania 4. Zmień ilość do sprzedania lub usuń pozycję; nic nie zostało "
        "zapisane.");
    for (const char* button : {"FinalizeSellButton", "GenerateReportForSellButton"}) {
        SCOPED_TRACE(button);
        sale.press(QString::fromUtf8(button));
        EXPECT_EQ(sale.newlyShown(), QStringList{refusal});
        EXPECT_EQ(sale.basketLabels(), (QStringList{"A/31004/1", "31004"}));
        EXPECT_TRUE(sale.labelsSoldTo(QStringLiteral("1003")).isEmpty());
        EXPECT_EQ(stockOf(sale.other, "31004", QStringLiteral("Puf Źródełko")), 3);
    }

    view->setFocusedRow(1);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.press(QStringLiteral("DeleteCurrentSummaryPositionButton"));
    sale.answer(ModalResult::No, ModalResult::Yes);
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), (QStringList{QStringLiteral("Czy na pewno usunąć zaznaczoną "
                                                             "pozycję?"),
                                              statementQuestion, finishQuestion}));
    EXPECT_EQ(sale.labelsSoldTo(QStringLiteral("1003")), QStringList{"A/31004/1"});
    EXPECT_EQ(stockOf(sale.other, "31004", QStringLiteral("Puf Źródełko")), 1);
    sale.expectTabReset();
}

// Another till sells two of the three pouffes while the cashier reads the last question, so the
// database refuses the second row. The first and the third row are sold; the refused row stays in
// the basket with the buyer, and the cashier is told which rows were sold and which not, and why.
// After restocking, the next press sells only that row.
TEST(FinalizeSellTest, ARowRefusedWhileWritingStaysAndTheCashierIsToldWhatWasSold) {
    Sale sale;
    sale.sellMode();
    for (const char* label : {"31001", "A/31004/1", "31009"})
        sale.scan(QString::fromUtf8(label));
    auto* view = sale.till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
    view->setFocusedRow(1);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.till.dialogs.answerInput(QStringLiteral("3"));
    sale.press(QStringLiteral("ChangeAmountOfChoosenProductToSellButton"));
    ASSERT_EQ(sale.till.window.shoppingBasket()[1].amountToBuy, QStringLiteral("3"));
    sale.buyer(QStringLiteral("1003"));
    sale.newlyShown();

    sale.till.dialogs.answerConfirm(ModalResult::No);
    sale.till.dialogs.answerConfirm(ModalResult::Yes, [&] {
        StoredProc& elsewhere = sale.other.ibcspWorkersPurchase;
        elsewhere.setParam("I_USER_ID", QStringLiteral("1002"));
        elsewhere.setParam("I_ODWO_ID", QStringLiteral("31004"));
        elsewhere.setParam("I_NAME", QStringLiteral("Puf Źródełko"));
        elsewhere.setParam("I_AMOUNT", QStringLiteral("2"));
        elsewhere.execute();
    });
    sale.finalize();
    EXPECT_TRUE(sale.till.dialogs.errors().isEmpty());
    const QStringList shown = sale.newlyShown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.mid(0, 2), (QStringList{statementQuestion, finishQuestion}));
    const QString report = shown[2];
    EXPECT_TRUE(report.startsWith(QStringLiteral(
        "Nie wszystkie pozycje koszyka zostały sprzedane.\n\nSprzedane:\n"
        "- Sofa narożna Łódź (31001), ilość 1\n- Fotel obrotowy Żuraw (31009), ilość 1\n\n"
        "Niesprzedane, zostały w koszyku:\n- Puf Źródełko (A/31004/1), ilość 3: ")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("na stanie 1, do sprzedania 3")))
        << report.toStdString();
    EXPECT_EQ(sale.labelsSoldTo(QStringLiteral("1003")), (QStringList{"31001", "31009"}));
    EXPECT_EQ(sale.basketLabels(), QStringList{"A/31004/1"});
    EXPECT_EQ(sale.viewLabels(), QStringList{"A/31004/1"});
    EXPECT_EQ(sale.till.window.buyerId(), QStringLiteral("1003"));
    EXPECT_TRUE(sale.saleButtonsEnabled(true));

    sale.till.database.exec(
        QStringLiteral("UPDATE ARTICLES SET AMOUNT = 5 WHERE ODWO_ID = 31004;"));
    sale.answer(ModalResult::No, ModalResult::Yes);
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), (QStringList{statementQuestion, finishQuestion}));
    EXPECT_EQ(sale.labelsSoldTo(QStringLiteral("1003")),
              (QStringList{"31001", "31009", "A/31004/1"}));
    EXPECT_EQ(stockOf(sale.other, "31004", QStringLiteral("Puf Źródełko")), 2);
    EXPECT_EQ(stockOf(sale.other, "31001", QStringLiteral("Sofa narożna Łódź")), 0);
    sale.expectTabReset();
}

TEST(FinalizeSellTest, TheSoldOutUndoAfterASaleOfSeveralArticlesOfOneLabelTakesOnlyThatArticle) {
    Sale sale;
    sale.sellMode();
    sale.scan(QStringLiteral("A/45021/1"));
    sale.buyer(QStringLiteral("1003"));
    sale.answer(ModalResult::No, ModalResult::Yes);
    sale.finalize();
    ASSERT_EQ(sale.labelsSoldTo(QStringLiteral("1003")),
              (QStringList{"A/45021/1", "A/45021/1", "A/45021/1"}));
    const QString bed = QStringLiteral("Łóżko Żuraw 160");
    ASSERT_EQ(stockOf(sale.other, "45021", bed), 0);
    sale.newlyShown();

    sale.sellMode();
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.scan(QStringLiteral("A/45021/1"));
    EXPECT_EQ(sale.newlyShown(), (QStringList{soldOut, soldOutAgain}));
    EXPECT_TRUE(sale.till.dialogs.errors().isEmpty());
    EXPECT_EQ(sale.basketLabels(), (QStringList{"A/45021/1", "A/45021/1"}));
    EXPECT_EQ(sale.labelsSoldTo(QStringLiteral("1003")), (QStringList{"A/45021/1", "A/45021/1"}));
    EXPECT_EQ(stockOf(sale.other, "45021", bed), 1);
    EXPECT_EQ(stockOf(sale.other, "45021", QStringLiteral("Szafka nocna Żuraw lewa")), 1);
    EXPECT_EQ(stockOf(sale.other, "45021", QStringLiteral("Szafka nocna Żuraw prawa")), 1);
}

TEST(FinalizeSellTest, TheStatementButtonActsForTheBuyerWithoutSelling) {
    Sale sale;
    sale.sellMode();
    sale.buyer(QStringLiteral("1003"));
    sale.press(QStringLiteral("GenerateReportForSellButton"));
    EXPECT_EQ(sale.newlyShown(),
              QStringList{QStringLiteral("Proszę dodać co najmniej jeden produkt do koszyka "
                                         "przed wygenerowaniem oświadczenia")});
}

} // namespace
