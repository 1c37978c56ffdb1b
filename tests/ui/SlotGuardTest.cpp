/*
 * Checks connectGuarded: it connects a signal to a handler so that an exception from the handler
 * ends only that call and its message is shown through the dialogs object. The connection stays
 * live afterwards. ScriptedDialogs records what would have been shown.
 */
#include "ui/SlotGuard.h"

#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(SlotGuardTest, AnExceptionEndsTheHandlerAndItsTextIsShown) {
    ScriptedDialogs dialogs;
    QPushButton button;
    QStringList steps;
    connectGuarded(&button, &QPushButton::clicked, &button, dialogs, [&] {
        steps << QStringLiteral("zapis");
        // The throw ends the handler, so "po zapisie" is never recorded.
        throw std::runtime_error("Brak towaru na stanie: Fotel „Łoś”");
        steps << QStringLiteral("po zapisie");
    });

    button.click();
    button.click(); // the connection survives the failure
    EXPECT_EQ(steps, QStringList({QStringLiteral("zapis"), QStringLiteral("zapis")}));
    // Each click shows the exception's text once, as an error, and no ordinary message is shown.
    EXPECT_EQ(dialogs.errors(),
              QStringList(2, QStringLiteral("Brak towaru na stanie: Fotel „Łoś”")));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A window whose handlers are its member functions, as the till's windows have them.
class Panel : public QSpinBox {
public:
    QList<int> seen;

    void AmountChange(int amount) {
        if (amount < 0)
            throw std::invalid_argument("Ilość nie może być ujemna");
        seen << amount;
    }
};

TEST(SlotGuardTest, MemberHandlersAndHandlersWithoutTheSignalsArguments) {
    ScriptedDialogs dialogs;
    Panel panel;
    panel.setRange(-5, 5);
    int withoutArguments = 0;
    connectGuarded(&panel, &QSpinBox::valueChanged, &panel, dialogs, &Panel::AmountChange);
    // A handler that takes no arguments is also accepted for valueChanged(int).
    connectGuarded(&panel, &QSpinBox::valueChanged, &panel, dialogs, [&] { ++withoutArguments; });

    panel.setValue(3);
    // -2 makes AmountChange throw, so seen skips it, while the argument-less handler still counts
    // all three changes.
    panel.setValue(-2);
    panel.setValue(1);
    EXPECT_EQ(panel.seen, QList<int>({3, 1}));
    EXPECT_EQ(withoutArguments, 3);
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("Ilość nie może być ujemna")});
}

} // namespace
