/*
 * Drives the real MyMessageDialog through `ask`, which queues a zero-delay timer before opening
 * the box. The timer fires inside the box's modal loop, acts on the open QMessageBox, and reports
 * a failure if the box is still up afterwards. Case tables check four things: what Enter, Escape
 * and the title bar's close button return; that buttons are laid out in a fixed order, each with
 * its own result; how captions are put on the buttons; and that the type sets the title and icon.
 * A last test checks that the box is centred on the screen.
 */
#include "ui/MyMessageDialog.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Act = std::function<void(QMessageBox&)>;

// Shows the real dialog and runs `act` on it as soon as it is up.
int ask(MsgDlgButtons buttons, const QStringList& captions, const Act& act,
        MsgDlgType type = MsgDlgType::Confirmation, QWidget* parent = nullptr,
        std::optional<MsgDlgBtn> enterOn = std::nullopt) {
    // The timer fires only once MyMessageDialog has entered its modal loop, so the box is already
    // the active modal widget when `act` runs; `act` is copied into the callback.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is open";
            return;
        }
        act(*box);
        // done(0) ends the modal loop so that a case which fails to close the box cannot hang the
        // whole test run.
        if (box->isVisible()) {
            ADD_FAILURE() << "the message box is still open";
            box->done(0);
        }
    });
    return MyMessageDialog(QStringLiteral("Czy na pewno?"), type, buttons, captions, parent,
                           enterOn);
}

// keyClick sends both the press and the release to the box, so the box's own key handling decides
// the result.
void press(QMessageBox& box, Qt::Key key) {
    QTest::keyClick(&box, key);
}

// What the window system sends when the title bar's close button is clicked.
void closeFromTitleBar(QMessageBox& box) {
    // The close event goes to the window handle rather than the widget, the same path the window
    // system takes; the cases expect Cancel from it.
    QCloseEvent close;
    QCoreApplication::sendEvent(box.windowHandle(), &close);
}

// Returns null when no button carries that text, which the callers assert against before using the
// button.
QPushButton* buttonWithText(QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

const MsgDlgButtons yesNo = MsgDlgBtn::Yes | MsgDlgBtn::No;
const QStringList takNie = {QStringLiteral("TAK"), QStringLiteral("NIE")};

TEST(MyMessageDialogTest, KeysAndTitleBarCloseGiveTheirResults) {
    struct Case {
        const char* name;
        MsgDlgButtons buttons;
        Act act;
        int result;
        // Left as nullopt, Enter goes to whichever button the dialog picks itself.
        std::optional<MsgDlgBtn> enterOn = std::nullopt;
    };
    const Act enter = [](QMessageBox& b) { press(b, Qt::Key_Return); };
    const Act escape = [](QMessageBox& b) { press(b, Qt::Key_Escape); };
    // Each case runs the box with the TAK/NIE captions. For example, Yes|No|Cancel with Escape
    // must return Cancel rather than No.
    const Case cases[] = {
        {"Enter on yes/no", yesNo, enter, ModalResult::Yes},
        {"Escape on yes/no", yesNo, escape, ModalResult::No},
        {"title bar on yes/no", yesNo, closeFromTitleBar, ModalResult::Cancel},
        {"Enter prefers OK to Yes", yesNo | MsgDlgBtn::OK, enter, ModalResult::Ok},
        {"Escape prefers No to OK", yesNo | MsgDlgBtn::OK, escape, ModalResult::No},
        {"Escape prefers Cancel to No", yesNo | MsgDlgBtn::Cancel, escape, ModalResult::Cancel},
        {"Escape falls back to OK", MsgDlgBtn::OK, escape, ModalResult::Ok},
        {"Enter falls back to Retry", MsgDlgBtn::Abort | MsgDlgBtn::Retry, enter,
         ModalResult::Retry},
        {"Escape without Cancel/No/OK does nothing, the title bar still closes",
         MsgDlgBtn::Abort | MsgDlgBtn::Retry | MsgDlgBtn::Ignore,
         [](QMessageBox& b) {
             // With no Cancel, No or OK present, Escape must leave the box open; only the
             // title-bar close then ends it, with Cancel.
             press(b, Qt::Key_Escape);
             EXPECT_TRUE(b.isVisible());
             closeFromTitleBar(b);
         },
         ModalResult::Cancel},
        {"Enter on the No the caller chose", yesNo, enter, ModalResult::No, MsgDlgBtn::No},
        {"Escape with Enter on No", yesNo, escape, ModalResult::No, MsgDlgBtn::No},
        {"Enter on Yes when the chosen button is not there", yesNo, enter, ModalResult::Yes,
         MsgDlgBtn::Retry},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ask(c.buttons, takNie, c.act, MsgDlgType::Confirmation, nullptr, c.enterOn),
                  c.result)
            << c.name;
}

TEST(MyMessageDialogTest, ButtonsComeInFixedOrderWithTheirResults) {
    QStringList captions;
    // Twelve captions b0 to b11, one for each button, so every button can be found by its text.
    for (int i = 0; i < 12; ++i)
        captions << QStringLiteral("b%1").arg(i);
    const MsgDlgButtons all = MsgDlgBtn::Close | MsgDlgBtn::Help | MsgDlgBtn::YesToAll |
                              MsgDlgBtn::NoToAll | MsgDlgBtn::All | MsgDlgBtn::Ignore |
                              MsgDlgBtn::Retry | MsgDlgBtn::Abort | MsgDlgBtn::Cancel |
                              MsgDlgBtn::OK | MsgDlgBtn::No | MsgDlgBtn::Yes;
    // Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close
    const int results[] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 0, 11};
    // Round i clicks the button captioned b<i> and expects results[i]. For example, i = 2 clicks
    // b2, which is OK by the order above, and expects 1.
    for (int i = 0; i < 12; ++i) {
        const int result = ask(all, captions, [&](QMessageBox& box) {
            ASSERT_EQ(box.buttons().size(), 12);
            // Starting at -1 lets the first button sit at x = 0; each later caption's button must
            // lie strictly to the right of the one before.
            int left = -1;
            for (const QString& caption : captions) { // laid out left to right in this order
                QPushButton* b = buttonWithText(box, caption);
                ASSERT_NE(b, nullptr) << caption.toStdString();
                EXPECT_GT(b->x(), left) << caption.toStdString();
                left = b->x();
            }
            buttonWithText(box, captions[i])->click();
        });
        EXPECT_EQ(result, results[i]) << "button " << i;
    }
}

TEST(MyMessageDialogTest, CaptionsGoOnTheButtonsInOrder) {
    // Qt's own text for a standard No button, so the one-caption case holds whatever the language
    // Qt uses.
    const QString standardNo = [] {
        QMessageBox reference;
        return reference.addButton(QMessageBox::No)->text();
    }();
    struct Case {
        QStringList captions;
        QStringList texts; // on Yes, No
    };
    // A single caption renames only Yes and leaves No with the standard text. A third caption,
    // with only two buttons, changes nothing.
    const Case cases[] = {
        {takNie, takNie},
        {{QStringLiteral("PDF"), QStringLiteral("CSV")},
         {QStringLiteral("PDF"), QStringLiteral("CSV")}},
        {{QStringLiteral("TAK")}, {QStringLiteral("TAK"), standardNo}},
        {{QStringLiteral("TAK"), QStringLiteral("NIE"), QStringLiteral("ZBĘDNY")}, takNie},
    };
    for (const Case& c : cases) {
        const int result = ask(yesNo, c.captions, [&](QMessageBox& box) {
            EXPECT_EQ(box.buttons().size(), 2);
            QPushButton* first = buttonWithText(box, c.texts[0]);
            QPushButton* second = buttonWithText(box, c.texts[1]);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_LT(first->x(), second->x());
            // The first button, Yes, is expected to be the default.
            EXPECT_EQ(box.defaultButton(), first);
            second->click();
        });
        // Clicking the second button must return No, whatever its caption.
        EXPECT_EQ(result, ModalResult::No) << c.captions.join(',').toStdString();
    }
}

TEST(MyMessageDialogTest, KindChoosesTitleAndIcon) {
    struct Case {
        MsgDlgType type;
        const char* title;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MsgDlgType::Confirmation, "Confirm", QMessageBox::Question},
        {MsgDlgType::Warning, "Ostrzeżenie", QMessageBox::Warning},
        {MsgDlgType::Error, "Błąd", QMessageBox::Critical},
        {MsgDlgType::Information, "Informacja", QMessageBox::Information},
        {MsgDlgType::Custom, "Tarvik", QMessageBox::NoIcon},
    };
    for (const Case& c : cases)
        ask(
            yesNo, takNie,
            [&](QMessageBox& box) {
                EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.title));
                EXPECT_EQ(box.icon(), c.icon);
                EXPECT_EQ(box.text(), QStringLiteral("Czy na pewno?"));
                // Escape closes the box so that the check in `ask` does not report it as still
                // open.
                press(box, Qt::Key_Escape);
            },
            c.type);
}

TEST(MyMessageDialogTest, IsCentredOnTheScreenNotOverItsParent) {
    QWidget window;
    // A small window near the screen's corner, so that a box centred over it would land far from
    // the screen's centre.
    window.setGeometry(10, 10, 200, 150);
    window.show();
    ask(
        yesNo, takNie,
        [&](QMessageBox& box) {
            const QPoint centre = box.screen()->availableGeometry().center();
            // A tolerance of two pixels allows for rounding when the size is halved.
            EXPECT_LE((box.geometry().center() - centre).manhattanLength(), 2)
                << box.geometry().x() << "," << box.geometry().y();
            press(box, Qt::Key_Escape);
        },
        MsgDlgType::Confirmation, &window);
}

} // namespace
