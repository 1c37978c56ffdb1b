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

    struct Case {
        const char* name;
        QWidget* parent;
    };
    const Case cases[] = {{"a box on the till", &till}, {"a box with no parent", nullptr}};
    for (const Case& c : cases) {
        const auto steps =
            schedule({{ScannerGuard::armingTime + 100, [] { personPresses(Qt::Key_Escape); }},
                      {300, closeWhatIsStillOpen}});
        MyMessageDialog(QStringLiteral("Czy na pewno?"), MsgDlgType::Confirmation,
                        MsgDlgBtn::Yes | MsgDlgBtn::No,
                        {QStringLiteral("TAK"), QStringLiteral("NIE")}, c.parent);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&till, 1000)) << c.name;
    }
}

} // namespace
