#include "ui/ScannerGuard.h"

#include "support/Keyboard.h"
#include "ui/MyMessageDialog.h"
#include "ui/QtDialogs.h"

#include <QApplication>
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

// Keys stamped by the window system `apart` ms from each other, all queued at once: what the
// till sees after a busy moment (a file dialog reading a folder) whoever typed them.
void queueStampedKeys(const QString& text, ulong apart) {
    QWidget* target = keyboardOwner();
    ASSERT_NE(target, nullptr);
    static ulong stamp = 1000000;
    for (const QChar c : text) {
        stamp += apart;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto* key = new QKeyEvent(type, c.toUpper().unicode(), Qt::NoModifier, c);
            key->setTimestamp(stamp);
            QCoreApplication::postEvent(target, key);
        }
    }
}

TEST_F(ScannerGuardTest, KeysTypedApartAreTakenEvenWhenTheyArriveTogether) {
    struct Case {
        const char* name;
        ulong apart;
        QString taken;
    };
    const Case cases[] = {
        {"a person typing fast", 60, QStringLiteral("art")},
        {"a scanner", 3, QString()},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        QString seen;
        const auto steps = schedule({{ScannerGuard::armingTime + 100,
                                      [&] { queueStampedKeys(QStringLiteral("art"), c.apart); }},
                                     {300,
                                      [&] {
                                          seen = keyboardOwner()->property("text").toString();
                                          personPresses(Qt::Key_Escape);
                                      }},
                                     {300, closeWhatIsStillOpen}});
        dialogs.inputBox(QStringLiteral("Plik"), QStringLiteral("Nazwa pliku:"));
        EXPECT_EQ(seen, c.taken) << c.name;
    }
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
