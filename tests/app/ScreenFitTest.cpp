#include "Till.h"

#include "app/TillStart.h"
#include "grid/GridPanel.h"
#include "grid/GridView.h"
#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every button the window shows now lies wholly inside it, with room for its caption.
void expectButtonsInside(QWidget& window, const QString& where) {
    QCoreApplication::processEvents();
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (b->window() != &window || !b->isVisibleTo(&window) || b->objectName().isEmpty())
            continue;
        const QRect inWindow(b->mapTo(&window, QPoint(0, 0)), b->size());
        EXPECT_TRUE(window.rect().contains(inWindow))
            << where.toStdString() << ": " << b->objectName().toStdString() << " at "
            << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x"
            << inWindow.height();
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
    }
}

// Every column of the grid lies inside its viewport: nothing hides behind a scroll bar.
void expectColumnsInside(GridView& grid, const QString& where) {
    for (int round = 0; round < 5; ++round) // the widths follow the rows, then the scroll bars
        QCoreApplication::processEvents();
    const int last = grid.model()->columnCount() - 1;
    EXPECT_LE(grid.columnViewportPosition(last) + grid.columnWidth(last), grid.viewport()->width())
        << where.toStdString();
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << where.toStdString();
}

TEST(ScreenFitTest, EveryButtonOfEveryWindowIsOnATillsScreen) {
    for (const QRect& area : {QRect(0, 0, 1366, 768 - 32), QRect(0, 0, 1024, 768 - 32)}) {
        const QString size = QStringLiteral("%1x%2").arg(area.width()).arg(area.height());
        Till till;
        till.dialogs.answerConfirm(ModalResult::No);
        till.dialogs.answerConfirm(ModalResult::No);
        EXPECT_TRUE(till.window.fitInto(area)); // it is larger than either screen
        till.window.show();
        QCoreApplication::processEvents();
        EXPECT_LE(till.window.width(), area.width()) << size.toStdString();
        EXPECT_LE(till.window.height(), area.height()) << size.toStdString();

        auto* pages = till.control<QTabWidget>(QStringLiteral("cxMainPageControl"));
        for (int tab = 0; tab < pages->count() - 1; ++tab) { // the last one asks to close
            pages->setCurrentIndex(tab);
            expectButtonsInside(till.window, size + " " + pages->tabText(tab));
        }
        // Check mode shows an article's details, its gross price last.
        pages->setCurrentIndex(0);
        till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"))->click();
        auto* label = till.control<QLineEdit>(QStringLiteral("ProductIDEdit"));
        QTest::keyClicks(label, QStringLiteral("A/57310/1"));
        QTest::keyClick(label, Qt::Key_Return);
        auto* details = till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView2"));
        ASSERT_TRUE(details->isVisible());
        ASSERT_EQ(details->rowCount(), 3);
        expectColumnsInside(*details, size + " check mode");
        for (const char* name : {"fListOfWorkers", "fEditWorkerData"}) {
            QWidget* window = till.control(QString::fromUtf8(name));
            window->show();
            EXPECT_LE(window->width(), area.width()) << name << " " << size.toStdString();
            EXPECT_LE(window->height(), area.height()) << name << " " << size.toStdString();
            expectButtonsInside(*window, size + " " + name);
            window->hide();
        }
        pages->setCurrentIndex(0);
    }
}

// A kiosk till fills its screen without a frame, and shows every caption whole, as windowed.
TEST(ScreenFitTest, FullScreenEveryButtonIsOnTheScreen) {
    Till till;
    till.dialogs.answerConfirm(ModalResult::No);
    till.dialogs.answerConfirm(ModalResult::No);
    const QSize designed = till.window.size();
    showTill(till.window, true);
    QCoreApplication::processEvents();
    const QRect screen = till.window.screen()->geometry();
    ASSERT_LT(screen.width(), designed.width()); // the screen is smaller than the window's design
    EXPECT_EQ(till.window.geometry(), screen);
    auto* pages = till.control<QTabWidget>(QStringLiteral("cxMainPageControl"));
    for (int tab = 0; tab < pages->count() - 1; ++tab) {
        pages->setCurrentIndex(tab);
        expectButtonsInside(till.window, QStringLiteral("full screen ") + pages->tabText(tab));
    }
}

// The smallest text a window shows now, with the name of the widget that shows it.
std::pair<int, std::string> smallestText(QWidget& window) {
    QCoreApplication::processEvents();
    std::pair<int, std::string> smallest{INT_MAX, {}};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        const int pixels = QFontInfo(w->font()).pixelSize();
        if (pixels < smallest.first)
            smallest = {pixels, w->objectName().toStdString() + " " + w->metaObject()->className()};
    }
    return smallest;
}

// At a 1024x768 till (a panel takes 32 pixels) every window, on every tab, lies inside the
// screen, frame included, and shows no text below 11 pixels.
TEST(ScreenFitTest, EveryWindowIsReadableOnTheSmallestScreen) {
    const QRect area(0, 0, 1024, 768 - 32);
    Till till;
    till.dialogs.answerConfirm(ModalResult::No);
    till.dialogs.answerConfirm(ModalResult::No);
    till.window.fitInto(area);
    till.window.show();
    auto* pages = till.control<QTabWidget>(QStringLiteral("cxMainPageControl"));
    std::vector<std::pair<std::string, std::function<QWidget*()>>> windows;
    for (int tab = 0; tab < pages->count() - 1; ++tab) // the last one asks to close
        windows.push_back({pages->tabText(tab).toStdString(), [=, &till]() -> QWidget* {
                               pages->setCurrentIndex(tab);
                               return &till.window;
                           }});
    for (const char* name : {"fListOfWorkers", "fEditWorkerData"})
        windows.push_back({name, [=, &till] {
                               QWidget* window = till.control(QString::fromUtf8(name));
                               window->show();
                               return window;
                           }});
    for (const auto& [name, show] : windows) {
        QWidget* window = show();
        const auto [pixels, where] = smallestText(*window);
        EXPECT_GE(pixels, 11) << name << ": " << where;
        EXPECT_TRUE(area.contains(window->frameGeometry())) << name;
        if (window != &till.window)
            window->hide();
    }
}

// The mode's indicator, as painted at the designed size and on the smallest screen: as tall as
// its caption's letters, white inside a black ring, with a black dot only when chosen.
TEST(ScreenFitTest, TheChosenModeIsSeenAtArmsLength) {
    for (const QRect& area : {QRect(0, 0, 1920, 1080), QRect(0, 0, 1024, 768 - 32)}) {
        Till till;
        till.dialogs.answerConfirm(ModalResult::No);
        till.dialogs.answerConfirm(ModalResult::No);
        till.window.fitInto(area);
        till.window.show();
        auto* sale = till.control<QRadioButton>(QStringLiteral("SellRadioButton"));
        auto* check = till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"));
        sale->click();
        QCoreApplication::processEvents();
        for (QRadioButton* mode : {sale, check}) {
            SCOPED_TRACE(mode->objectName().toStdString() + " at " + std::to_string(area.width()));
            QStyleOptionButton option;
            option.initFrom(mode);
            const QRect indicator =
                mode->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, mode);
            EXPECT_GE(indicator.height(), mode->fontMetrics().capHeight());
            const QImage painted = mode->grab().toImage();
            const auto lightness = [&](double fx, double fy) {
                return QColor(painted.pixel(indicator.x() + int(fx * indicator.width()),
                                            indicator.y() + int(fy * indicator.height())))
                    .lightness();
            };
            EXPECT_LT(lightness(0.5, 0.02), 80);  // the ring
            EXPECT_GT(lightness(0.5, 0.18), 230); // white inside it
            if (mode->isChecked())
                EXPECT_LT(lightness(0.5, 0.5), 50);
            else
                EXPECT_GT(lightness(0.5, 0.5), 230);
        }
    }
}

// A window manager frames and places a window after it is shown: one made to fill the screen
// comes back inside it, frame included.
TEST(ScreenFitTest, AFilledWindowPlacedPartlyOffTheScreenComesBack) {
    const QRect area(0, 0, 1024, 768 - 32);
    Till till;
    till.window.fitInto(area);
    QWidget* list = till.control(QStringLiteral("fListOfWorkers"));
    list->show();
    list->move(3, 40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(list->frameGeometry()); }))
        << list->frameGeometry().y() << "+" << list->frameGeometry().height();
}

// A window too large for the screen even at the smallest readable text keeps that text and
// scrolls, inside the screen.
TEST(ScreenFitTest, WhatCannotFitAtReadableSizeScrolls) {
    const QRect area(0, 0, 1024, 768 - 32);
    QWidget window;
    auto* rows = new QVBoxLayout(&window);
    for (int i = 0; i < 40; ++i) {
        auto* line = new QLabel(QStringLiteral("Wiersz %1").arg(i), &window);
        line->setFont(tahoma(12));
        line->setMinimumHeight(30);
        rows->addWidget(line);
    }
    window.resize(1100, 1300);
    EXPECT_TRUE(fitIntoScreenArea(window, area));
    window.show();
    const auto [pixels, where] = smallestText(window);
    EXPECT_GE(pixels, 11) << where;
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

// At the window's own size every caption of the sale tab is as tall as its letters: the rows
// under the basket take their share of the height from the rows above, never a caption's
// lower part.
TEST(ScreenFitTest, EveryCaptionOfTheSaleTabIsWholeAtTheDesignedSize) {
    Till till;
    till.dialogs.answerConfirm(ModalResult::No);
    till.dialogs.answerConfirm(ModalResult::No);
    till.window.show();
    QCoreApplication::processEvents();
    QWidget* tab = till.control(QStringLiteral("cxSellTabSheet"));
    for (QLabel* label : tab->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(tab) || label->text().isEmpty())
            continue;
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        EXPECT_GE(label->contentsRect().height(), lines * label->fontMetrics().height())
            << label->objectName().toStdString();
    }
}

TEST(ScreenFitTest, AWindowThatFitsKeepsItsSize) {
    Till till;
    const QSize designed = till.window.size();
    EXPECT_FALSE(till.window.fitInto(QRect(0, 0, 1920, 1080)));
    EXPECT_EQ(till.window.size(), designed);
}

} // namespace
