/*
 * Drives the till from the keyboard and the scanner. It checks that a scan during the sold-out
 * question changes nothing and that the label field gets the keyboard back after each step of a
 * sale. It also checks that function keys and arrows choose the mode and that a focus frame
 * encloses the control with the keyboard. The first test uses the real dialogs and the scanner
 * guard. The others script the answers of the test support's till and show its main window so
 * focus can be checked.
 */
#include "Sale.h"

#include "grid/FocusFrame.h"
#include "support/Keyboard.h"
#include "ui/QtDialogs.h"
#include "ui/ScannerGuard.h"

#include <QMessageBox>

namespace {

const QString bed = QStringLiteral("Łóżko kontynentalne Świtezianka 160");

// The till with the dialogs the cashier really sees, the scanner guard of the application and
// a second connection to read the database back.
struct RealDialogsTill {
    // The guard is installed before any dialog opens, and the reader opens its own connection with
    // the same settings, so what the window writes is read back from outside it.
    RealDialogsTill() {
        guard.install();
        reader.ibcdbTRALEX.open(database.settings());
    }

    // Declared first because members are built in declaration order and both the window and the
    // reader take this database's settings.
    TestDatabase database{TestDatabase::Template::Demo};
    QtDialogs dialogs;
    TfMainPanel window{dialogs, Regional::polish(), database.settings()};
    ScannerGuard guard;
    DbComponents reader{Regional::polish()};
};

// The demo's sold-out bed was last bought by P-1029: a scan of its label asks whether to undo
// that purchase. Scans fired at the question while it is open neither answer it nor reach the
// label field, and the purchase stays.
TEST(KeyboardTest, ScansAtTheSoldOutQuestionUndoNothing) {
    RealDialogsTill till;
    // One purchase to start with, so the same count at the end shows that no undo happened.
    ASSERT_EQ(ordersOf(till.reader, QStringLiteral("P-1029")).size(), 1u);
    auto* label = till.window.findChild<QLineEdit*>(QStringLiteral("ProductIDEdit"));
    till.window.findChild<QRadioButton*>(QStringLiteral("SellRadioButton"))->click();

    QStringList questionsSeen;
    // Records a message box's text only if one is the active modal widget when the step runs.
    auto seeQuestion = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            questionsSeen << box->text();
    };
    // Two scans, a look at the question, the person's Escape, then closing whatever is left; all
    // are set up before the Return below opens the question.
    const auto steps = schedule({{100, [] { scannerTypes(QStringLiteral("A/31005/1")); }},
                                 {500, [] { scannerTypes(QStringLiteral("A/31005/1")); }},
                                 {100, seeQuestion},
                                 {0, [] { personPresses(Qt::Key_Escape); }},
                                 {300, closeWhatIsStillOpen}});
    label->setText(QStringLiteral("A/31005/1"));
    QTest::keyClick(label, Qt::Key_Return);

    // Exactly one question was seen, so neither scan opened another.
    EXPECT_EQ(questionsSeen.size(), 1);
    EXPECT_TRUE(questionsSeen.value(0).startsWith(QStringLiteral("Ten produkt został już")));
    EXPECT_EQ(ordersOf(till.reader, QStringLiteral("P-1029")).size(), 1u);
    EXPECT_EQ(stockOf(till.reader, QStringLiteral("31005"), bed), 0);
    // The label field is emptied and the basket stays empty, so the scans did not reach the field
    // either.
    EXPECT_EQ(label->text(), QString());
    EXPECT_TRUE(till.window.shoppingBasket().empty());
}

// The whole sale from the keyboard: wherever the cashier's last step was, the next scan lands
// in the label field.
TEST(KeyboardTest, TheLabelFieldHasTheKeyboardAfterEveryStep) {
    Sale sale;
    Till& till = sale.till;
    till.dialogs.answerConfirm(
        ModalResult::No); // start-up asks again for a window shown for the first time
    till.dialogs.answerConfirm(ModalResult::No);
    till.window.show();
    QApplication::setActiveWindow(&till.window);
    QCoreApplication::processEvents();
    auto* label = till.control<QLineEdit>(QStringLiteral("ProductIDEdit"));
    auto* worker = till.control<QLineEdit>(QStringLiteral("WorkerIDEdit"));
    auto* basket = till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
    // Returns the widget that has keyboard focus at the moment of the call.
    const auto hasKeyboard = [&] { return QApplication::focusWidget(); };
    sale.newlyShown();

    sale.sellMode();
    EXPECT_EQ(hasKeyboard(), label);
    worker->setFocus();
    // The worker's number is typed key by key and confirmed with Return, as the cashier would do
    // it.
    QTest::keyClicks(worker, QStringLiteral("P-1001"));
    QTest::keyClick(worker, Qt::Key_Return);
    EXPECT_EQ(hasKeyboard(), label) << "after the worker's number";
    QTest::keyClicks(label, QStringLiteral("A/57310/1"));
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_EQ(worker->text(), QStringLiteral("P-1001"));
    // The scan of this one label puts three rows into the basket.
    EXPECT_EQ(sale.basketLabels().size(), 3);

    // Tab leaves the basket for the next control at once.
    basket->setFocus();
    QTest::keyClick(basket, Qt::Key_Tab);
    EXPECT_NE(hasKeyboard(), basket);

    till.dialogs.answerConfirm(ModalResult::Yes);
    auto* remove = till.control<QPushButton>(QStringLiteral("DeleteCurrentSummaryPositionButton"));
    remove->setFocus();
    // Return on the focused button presses it; the removal question was answered Yes beforehand.
    QTest::keyClick(remove, Qt::Key_Return);
    EXPECT_EQ(sale.basketLabels().size(), 2);
    EXPECT_EQ(sale.newlyShown().size(), 1); // the question
    EXPECT_EQ(hasKeyboard(), label) << "after a basket edit";

    sale.answer(ModalResult::No, ModalResult::Yes);
    auto* sell = till.control<QPushButton>(QStringLiteral("FinalizeSellButton"));
    sell->setFocus();
    QTest::keyClick(sell, Qt::Key_Return);
    EXPECT_EQ(sale.newlyShown(), (QStringList{statementQuestion, finishQuestion}));
    // Two orders, not three: the row removed above is not sold.
    EXPECT_EQ(ordersOf(sale.other, QStringLiteral("P-1001")).size(), 2u);
    EXPECT_EQ(hasKeyboard(), label) << "after a finished sale";
}

} // namespace

namespace {

// The shown, active main window of a till after start-up.
struct ShownTill {
    Till till;
    ShownTill() {
        // Both start-up questions are answered No before the window is shown and made active.
        till.dialogs.answerConfirm(ModalResult::No);
        till.dialogs.answerConfirm(ModalResult::No);
        till.window.show();
        QApplication::setActiveWindow(&till.window);
        QCoreApplication::processEvents();
    }
    // Sends the key to whichever widget has focus now, as a real key press would.
    void press(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
};

TEST(KeyboardTest, FunctionKeysChooseTheModeAndTheArrowsMoveBetweenThem) {
    ShownTill shown;
    Till& till = shown.till;
    auto* check = till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"));
    auto* sale = till.control<QRadioButton>(QStringLiteral("SellRadioButton"));
    auto* label = till.control<QLineEdit>(QStringLiteral("ProductIDEdit"));
    // Each mode control and button names its function key in its tooltip.
    const std::pair<const char*, const char*> tips[] = {
        {"CheckProductRadioButton", "Sprawdź produkt (F2)"},
        {"SellRadioButton", "Sprzedaż (F3)"},
        {"SearchWorkerButton", "Szukaj pracownika (F4)"},
        {"FinalizeSellButton", "Sprzedaj wybrane artykuły (F9)"}};
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(till.control(QString::fromUtf8(name))->toolTip(), QString::fromUtf8(tip));

    // Either mode key also moves the keyboard to the label field.
    shown.press(Qt::Key_F3);
    EXPECT_TRUE(sale->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), label);
    shown.press(Qt::Key_F2);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), label);

    // Down and Up step between the two mode buttons.
    check->setFocus();
    shown.press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sale);
    shown.press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), check);
}

TEST(KeyboardTest, TheControlWithTheKeyboardIsFramed) {
    ShownTill shown;
    auto* label = shown.till.control<QLineEdit>(QStringLiteral("ProductIDEdit"));
    label->setFocus();
    QCoreApplication::processEvents();
    // The frame is a child of the label's parent, not of the label.
    auto* frame = label->parentWidget()->findChild<FocusFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->framed(), label);
    EXPECT_TRUE(frame->isVisible());
    // The frame encloses the label and is strictly larger, so it shows beyond the label's edges.
    EXPECT_TRUE(frame->geometry().contains(label->geometry()));
    EXPECT_FALSE(label->geometry().contains(frame->geometry()));

    auto* sell = shown.till.control(QStringLiteral("CancelCurrentSellingButton"));
    // Enabled first, because Qt gives no focus to a disabled widget; the frame must then follow
    // the focus to this button.
    sell->setEnabled(true);
    sell->setFocus();
    EXPECT_EQ(frame->framed(), sell);
    EXPECT_TRUE(frame->geometry().contains(sell->geometry()));
}

} // namespace
