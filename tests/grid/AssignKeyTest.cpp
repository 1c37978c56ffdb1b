#include "grid/GridPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A key clicks its button before the keys typed after it are handled: a surname typed straight
// after F4 is meant for the box F4 opens, never for the field that had the keyboard.
TEST(AssignKeyTest, TheKeyClicksItsButtonBeforeTheKeysTypedAfterIt) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("Szukaj pracownika"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(button);
    assignKey(button, Qt::Key_F4);
    QStringList fieldAtClick;
    QObject::connect(button, &QPushButton::clicked, [&] { fieldAtClick << field->text(); });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F4);
    QTest::keyClicks(field, QStringLiteral("Ko"));
    QTest::qWait(200);
    EXPECT_EQ(fieldAtClick, QStringList{QString()});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Szukaj pracownika (F4)"));
    EXPECT_EQ(keyLegend({button}), QStringLiteral("F4 – Szukaj pracownika"));
}

} // namespace
