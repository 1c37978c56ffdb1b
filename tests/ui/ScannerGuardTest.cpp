#include "ui/ScannerGuard.h"

#include "support/Keyboard.h"
#include "ui/MyMessageDialog.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// What a scanner does: the label and Enter, every key pressed and released at once, all queued
// before the till can take the first one.
class ScannerGuardTest : public ::testing::Test {
protected:
    ScannerGuardTest() { guard.install(); }

    ScannerGuard guard;
    QSignalSpy refused{&guard, &ScannerGuard::burstRefused};
};

TEST_F(ScannerGuardTest, AScanNeverAnswersAQuestion) {
    struct Case {
        const char* name;
        int scanAfter; // ms after the question appeared
        Qt::Key person;
        int answer;
    };
    const Case cases[] = {
        {"a scan as the question opens", 0, Qt::Key_Escape, ModalResult::No},
        {"a scan while the question is armed", 150, Qt::Key_Escape, ModalResult::No},
        {"a scan later on", 600, Qt::Key_Escape, ModalResult::No},
        {"the person may still say yes", 600, Qt::Key_Return, ModalResult::Yes},
    };
    for (const Case& c : cases) {
        bool openAfterScan = false;
        const auto steps =
            schedule({{c.scanAfter, [] { scannerTypes(QStringLiteral("A/31005/1")); }},
                      {std::max(c.scanAfter, ScannerGuard::armingTime) + 150 - c.scanAfter,
                       [&] {
                           openAfterScan = QApplication::activeModalWidget() != nullptr;
                           personPresses(c.person);
                       }},
                      {300, closeWhatIsStillOpen}});
        const int answer = MyMessageDialog(QStringLiteral("Czy cofnąć zakup?"),
                                           MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No,
                                           {QStringLiteral("TAK"), QStringLiteral("NIE")});
        EXPECT_TRUE(openAfterScan) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
    EXPECT_GE(refused.count(), 2); // every scan after the arming time was refused visibly
}

TEST_F(ScannerGuardTest, AScanIntoAnInputBoxIsRefusedWholeAndTypingStillWorks) {
    QtDialogs dialogs;
    QString seenAfterScan = QStringLiteral("(not seen)");
    const auto steps =
        schedule({{ScannerGuard::armingTime + 100, [] { scannerTypes(QStringLiteral("P-2001")); }},
                  {100,
                   [&] {
                       seenAfterScan = keyboardOwner()->property("text").toString();
                       personTypes(QStringLiteral("3"));
                       personPresses(Qt::Key_Return);
                   }},
                  {500, closeWhatIsStillOpen}});
    EXPECT_EQ(
        dialogs.inputBox(QStringLiteral("Proszę podać nową ilość"), QStringLiteral("Nowa ilość: ")),
        QStringLiteral("3"));
    EXPECT_EQ(seenAfterScan, QString()); // not even the first character was taken
    EXPECT_EQ(refused.count(), 1);
}

// A key held down for `during` ms: after half a second the window system repeats it every
// `every` ms, with or without a release before each repeat (window systems differ).
Strokes heldDown(Qt::Key key, int during, int every, bool releaseBeforeRepeat) {
    Strokes strokes{{0, QEvent::KeyPress, key, Qt::NoModifier, {}}};
    for (int at = 500; at <= during; at += every) {
        if (releaseBeforeRepeat)
            strokes.push_back({at, QEvent::KeyRelease, key, Qt::NoModifier, {}, true});
        strokes.push_back({at, QEvent::KeyPress, key, Qt::NoModifier, {}, true});
    }
    strokes.push_back({during + 10, QEvent::KeyRelease, key, Qt::NoModifier, {}});
    return strokes;
}

Strokes shiftInsert() {
    return {{0, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {}},
            {15, QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier, {}},
            {60, QEvent::KeyRelease, Qt::Key_Insert, Qt::ShiftModifier, {}},
            {70, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, {}}};
}

// What a person types reaches the box as typed, whatever the fingers do; a scanner is refused
// whole; a key dropped because the box had only just opened is never dropped without a word.
TEST_F(ScannerGuardTest, APersonsKeysPassAndAScanIsRefusedWhole) {
    struct Case {
        const char* name;
        QString before; // in the field when the box opens
        Strokes strokes;
        int start; // ms after the box opened
        QString taken;
        bool noted;
    };
    const int armed = ScannerGuard::armingTime + 100;
    const Case cases[] = {
        {"rolled-over keys",
         {},
         typed(QStringLiteral("kowalski"), {70, 25, 80, 60, 28, 75, 65}),
         armed,
         QStringLiteral("kowalski"),
         false},
        {"Shift 15 ms before each letter",
         {},
         typed(QStringLiteral("NOWAK"), {90}),
         armed,
         QStringLiteral("NOWAK"),
         false},
        {"Shift in the letter's millisecond",
         {},
         typed(QStringLiteral("P-1001"), {80}, 0),
         armed,
         QStringLiteral("P-1001"),
         false},
        {"AltGr close to its letter",
         {},
         typed(QStringLiteral("zażółć gęślą"), {70, 40}, 10),
         armed,
         QStringLiteral("zażółć gęślą"),
         false},
        {"Backspace repeated at 40/s", QStringLiteral("kowalski"),
         heldDown(Qt::Key_Backspace, 600, 25, false), armed, QStringLiteral("ko"), false},
        {"Backspace repeated at 50/s, released before each repeat", QStringLiteral("kowalski"),
         heldDown(Qt::Key_Backspace, 580, 20, true), armed, QStringLiteral("ko"), false},
        {"Shift+Insert", {}, shiftInsert(), armed, QStringLiteral("P-1001"), false},
        {"typing as the box opens",
         {},
         typed(QStringLiteral("nowak"), {150}),
         150,
         QStringLiteral("wak"),
         true},
        {"a scan", {}, typed(QStringLiteral("A/31001/1\r"), {1}, 0), armed, QString(), true},
        {"a short scan", {}, typed(QStringLiteral("A/1\r"), {1}, 0), armed, QString(), true},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("P-1001"));
    QtDialogs dialogs;
    for (const Case& c : cases) {
        refused.clear();
        QString seen = QStringLiteral("(not seen)");
        QObject typing;
        const auto steps = schedule({{0,
                                      [&] {
                                          keyboardOwner()->setProperty("text", c.before);
                                          typeStamped(typing, c.strokes, c.start);
                                      }},
                                     {c.start + c.strokes.back().at + 300,
                                      [&] {
                                          seen = keyboardOwner()->property("text").toString();
                                          personPresses(Qt::Key_Escape);
                                      }},
                                     {300, closeWhatIsStillOpen}});
        dialogs.inputBox(QStringLiteral("Szukaj pracownika"), QStringLiteral("Nazwisko:"));
        EXPECT_EQ(seen, c.taken) << c.name;
        EXPECT_EQ(refused.count(), c.noted ? 1 : 0) << c.name;
    }
}

// The file dialog of the article import is a box like any other: a scan typed into its file name
// opens nothing.
TEST_F(ScannerGuardTest, AScanIntoTheFileDialogIsRefusedWhole) {
    QtDialogs dialogs;
    QString seen = QStringLiteral("(not seen)");
    QObject typing;
    const auto steps =
        schedule({{0,
                   [&] {
                       typeStamped(typing, typed(QStringLiteral("A/31001/1\r"), {1}, 0),
                                   ScannerGuard::armingTime + 100);
                   }},
                  {ScannerGuard::armingTime + 400,
                   [&] {
                       seen = keyboardOwner()->property("text").toString();
                       personPresses(Qt::Key_Escape);
                   }},
                  {300, closeWhatIsStillOpen}});
    EXPECT_EQ(dialogs.openFileName(QStringLiteral("Import artykułów"),
                                   QStringLiteral("Pliki CSV (*.csv)")),
              QString());
    EXPECT_EQ(seen, QString());
    EXPECT_EQ(refused.count(), 1);
}

// Enter pressed while a question is still too new to have been read is refused aloud, and the
// question waits for the answer.
TEST_F(ScannerGuardTest, AnEnterTooSoonAfterAQuestionIsRefusedAloud) {
    int refusedAtOnce = -1;
    const auto steps = schedule({{300, [] { personPresses(Qt::Key_Return); }},
                                 {100, [&] { refusedAtOnce = int(refused.count()); }},
                                 {400, [] { personPresses(Qt::Key_Escape); }},
                                 {300, closeWhatIsStillOpen}});
    EXPECT_EQ(MyMessageDialog(QStringLiteral("Czy cofnąć zakup?"), MsgDlgType::Confirmation,
                              MsgDlgBtn::Yes | MsgDlgBtn::No,
                              {QStringLiteral("TAK"), QStringLiteral("NIE")}),
              ModalResult::No);
    EXPECT_EQ(refusedAtOnce, 1);
}

TEST_F(ScannerGuardTest, AWindowThatIsNotModalTakesAScanAsTyped) {
    QLineEdit field; // where scanning belongs
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    scannerTypes(QStringLiteral("31027"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(field.text(), QStringLiteral("31027"));
    EXPECT_EQ(refused.count(), 0);
}

} // namespace
