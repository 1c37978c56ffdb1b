#include "Till.h"

#include "app/TillStart.h"
#include "grid/GridView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every button the window shows now lies wholly inside it, with room for its caption.
void expectButtonsInside(QWidget& window, const QString& where) {
    QCoreApplication::processEvents();
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&window) || b->objectName().isEmpty())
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

TEST(ScreenFitTest, AWindowThatFitsKeepsItsSize) {
    Till till;
    const QSize designed = till.window.size();
    EXPECT_FALSE(till.window.fitInto(QRect(0, 0, 1920, 1080)));
    EXPECT_EQ(till.window.size(), designed);
}

} // namespace
