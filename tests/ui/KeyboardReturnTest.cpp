#include "ui/KeyboardReturn.h"

#include "support/Keyboard.h"
#include "ui/MyMessageDialog.h"
#include "ui/ScannerGuard.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window's shortcuts work only while it is the active window, so after every box it
// must be active again, whether or not a window manager would have seen to it.
TEST(KeyboardReturnTest, TheWindowUnderAClosedBoxIsActiveAgain) {
    KeyboardReturn keyboardReturn;
    keyboardReturn.install();
    QMainWindow till;
    till.show();
    till.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&till));

    QWidget beside(&till, Qt::Dialog); // a window open beside the till, as the worker list is
    beside.resize(200, 100);
    beside.show();

    struct Case {
        const char* name;
        QWidget* parent;
        QWidget* askedFrom; // has the keyboard when the box comes up, and again after it
    };
    const Case cases[] = {{"a box on the till", &till, &till},
                          {"a box with no parent", nullptr, &till},
                          {"a box asked from the window beside the till", &till, &beside}};
    for (const Case& c : cases) {
        QApplication::setActiveWindow(c.askedFrom);
        const auto steps =
            schedule({{ScannerGuard::armingTime + 100, [] { personPresses(Qt::Key_Escape); }},
                      {300, closeWhatIsStillOpen}});
        MyMessageDialog(QStringLiteral("Czy na pewno?"), MsgDlgType::Confirmation,
                        MsgDlgBtn::Yes | MsgDlgBtn::No,
                        {QStringLiteral("TAK"), QStringLiteral("NIE")}, c.parent);
        QTest::qWait(100); // the keyboard is given back once the box is gone
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.askedFrom; }))
            << c.name;
    }
}

} // namespace
