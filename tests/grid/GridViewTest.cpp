#include "grid/GridView.h"
#include "grid/ColumnFit.h"
#include "grid/GridUpdate.h"

#include "support/QtPrinters.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const Regional dotDecimal({QChar('.'), QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"),
                           QStringLiteral("WINDOWS-1250")});

const QList<GridColumn> columns = {
    {QStringLiteral("NAZWA"), 120, GridColumn::Type::Text},
    {QStringLiteral("ILOŚĆ"), 0, GridColumn::Type::Text},
    {QStringLiteral("CENA_Z_VAT"), 55, GridColumn::Type::Float},
};
constexpr int name = 0, amount = 1, gross = 2;

// Signals a view relies on, counted on the grid's model.
struct Spies {
    explicit Spies(const GridModel& m)
        : reset(&m, &QAbstractItemModel::modelReset)
        , inserted(&m, &QAbstractItemModel::rowsInserted)
        , removed(&m, &QAbstractItemModel::rowsRemoved)
        , changed(&m, &QAbstractItemModel::dataChanged) {}

    QSignalSpy reset, inserted, removed, changed;
};

TEST(GridViewTest, AnUpdateEndsInOneResetAndNothingElse) {
    GridView view;
    view.setColumns(columns);
    const Spies spies(view.gridModel());

    view.beginUpdate();
    view.beginUpdate(); // nested, as a fill helper inside a larger refill would
    view.setRowCount(1000);
    for (int r = 0; r < 1000; ++r) {
        view.setCell(r, name, QStringLiteral("Fotel %1").arg(r));
        view.setCell(r, gross, r * 1.5);
    }
    view.endUpdate();
    EXPECT_EQ(spies.reset.count(), 0) << "the inner end must not reset";
    view.deleteRow(0);
    view.appendRow();
    view.endUpdate();
    view.endUpdate(); // unbalanced: ignored

    EXPECT_EQ(spies.reset.count(), 1);
    EXPECT_EQ(spies.inserted.count() + spies.removed.count() + spies.changed.count(), 0);
    EXPECT_EQ(view.model()->rowCount(), 1000);
    EXPECT_EQ(view.cellText(0, name), QStringLiteral("Fotel 1"));
    EXPECT_EQ(view.cellText(999, name), QString());
}

TEST(GridViewTest, ASingleChangeSignalsExactlyWhatChanged) {
    GridView view;
    view.setColumns(columns);
    view.setRowCount(3);
    const Spies spies(view.gridModel());
    auto span = [](const QSignalSpy& spy) {
        return std::make_pair(spy.last().at(1).toInt(), spy.last().at(2).toInt());
    };

    EXPECT_EQ(view.appendRow(), 3);
    ASSERT_EQ(spies.inserted.count(), 1);
    EXPECT_EQ(span(spies.inserted), std::make_pair(3, 3));

    view.setCell(2, gross, 9.5);
    ASSERT_EQ(spies.changed.count(), 1);
    const QModelIndex cell = spies.changed.last().at(0).toModelIndex();
    EXPECT_EQ(std::make_pair(cell.row(), cell.column()), std::make_pair(2, gross));
    EXPECT_EQ(spies.changed.last().at(1).toModelIndex(), cell);

    view.setRowCount(6);
    EXPECT_EQ(span(spies.inserted), std::make_pair(4, 5));
    view.deleteRow(1);
    EXPECT_EQ(span(spies.removed), std::make_pair(1, 1));
    view.setRowCount(2);
    EXPECT_EQ(span(spies.removed), std::make_pair(2, 4));
    view.clear();
    EXPECT_EQ(span(spies.removed), std::make_pair(0, 1));

    EXPECT_EQ(spies.reset.count(), 0);
    EXPECT_EQ(spies.inserted.count(), 2);
    EXPECT_EQ(spies.removed.count(), 3);
    EXPECT_EQ(view.rowCount(), 0);
}

TEST(GridViewTest, AFailureInsideAnUpdateStillEndsIt) {
    GridView view;
    view.setColumns(columns);
    const Spies spies(view.gridModel());
    try {
        GridUpdate update(view.gridModel());
        view.setRowCount(2);
        view.setCell(2, name, QStringLiteral("poza siatką"));
        FAIL() << "a row out of range must throw";
    } catch (const std::out_of_range&) {
    }
    EXPECT_EQ(spies.reset.count(), 1);
    view.appendRow(); // a grid stuck in the update would not tell the view
    EXPECT_EQ(spies.inserted.count(), 1);
    EXPECT_EQ(view.model()->rowCount(), 3);
}

TEST(GridViewTest, CellsAreShownAndReadInTheRegionalFormat) {
    struct Case {
        const Regional& regional;
        const char* grossText;  // 1234.5 as shown
        const char* amountText; // 0.25 written to a text column
        const char* typedGross; // the workstation's way of typing 19.99
        const char* foreignGross;
    };
    const Case cases[] = {
        {Regional::polish(), "1234,5", "0,25", "19,99", "19.99"},
        {dotDecimal, "1234.5", "0.25", "19.99", "19,99"},
    };
    for (const Case& c : cases) {
        GridView view(nullptr, c.regional);
        view.setColumns(columns);
        view.setRowCount(2);
        view.setCell(0, name, QStringLiteral("Sofa „Łoś”"));
        view.setCell(0, amount, 0.25);
        view.setCell(0, gross, 1234.5);
        view.setCell(1, gross, QString::fromUtf8(c.typedGross));

        EXPECT_EQ(view.cellText(0, name), QStringLiteral("Sofa „Łoś”"));
        EXPECT_EQ(view.cellText(0, amount), QString::fromUtf8(c.amountText));
        EXPECT_EQ(view.cellValue(0, amount), QVariant(QString::fromUtf8(c.amountText)));
        EXPECT_EQ(view.cellText(0, gross), QString::fromUtf8(c.grossText));
        EXPECT_EQ(view.model()->index(0, gross).data(), QVariant(QString::fromUtf8(c.grossText)));
        EXPECT_EQ(view.cellValue(0, gross), QVariant(1234.5));
        EXPECT_EQ(view.cellValue(1, gross), QVariant(19.99));
        EXPECT_EQ(view.cellText(1, name), QString());
        EXPECT_FALSE(view.cellValue(1, name).isValid());

        EXPECT_THROW(view.setCell(1, gross, QString::fromUtf8(c.foreignGross)),
                     std::invalid_argument);
        view.setCell(1, gross, QString());
        EXPECT_FALSE(view.cellValue(1, gross).isValid());
    }
}

TEST(GridViewTest, PositionsOutOfRangeThrow) {
    GridView view;
    view.setColumns(columns);
    view.setRowCount(2);
    EXPECT_THROW(view.setCell(2, name, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(view.setCell(-1, gross, 1.0), std::out_of_range);
    EXPECT_THROW(view.cellText(0, 3), std::out_of_range);
    EXPECT_THROW(view.cellValue(0, -1), std::out_of_range);
    EXPECT_THROW(view.deleteRow(2), std::out_of_range);
    EXPECT_EQ(view.rowCount(), 2);
}

TEST(GridViewTest, DeletingARowMovesTheRowsBelowUp) {
    GridView view;
    view.setColumns(columns);
    for (const char* n : {"Fotel", "Sofa", "Stół", "Krzesło"}) {
        const int r = view.appendRow();
        view.setCell(r, name, QString::fromUtf8(n));
        view.setCell(r, amount, QString::number(r + 1));
        view.setCell(r, gross, 10.0 * (r + 1));
    }
    view.deleteRow(1);
    view.deleteRow(2);
    ASSERT_EQ(view.rowCount(), 2);
    EXPECT_EQ(view.cellText(0, name), QStringLiteral("Fotel"));
    EXPECT_EQ(view.cellText(1, name), QStringLiteral("Stół"));
    EXPECT_EQ(view.cellText(1, amount), QStringLiteral("3"));
    EXPECT_EQ(view.cellValue(1, gross), QVariant(30.0));
}

// Texts are kept once per distinct value; cells that share one, are overwritten, moved up by a
// deletion or refilled after the grid was emptied must still read back as written.
TEST(GridViewTest, SharedTextsReadBackAsWrittenThroughEditsAndRefills) {
    GridView view;
    view.setColumns(columns);
    auto textOf = [](int r, int round) {
        return r % 3 == 0 ? QStringLiteral("Sofa „Łoś” %1").arg(r % 7 + round)
                          : QStringLiteral("Fotel-%1").arg(r + round);
    };
    for (int round = 0; round < 2; ++round) {
        {
            GridUpdate update(view.gridModel());
            view.clear();
            view.setRowCount(5000);
            for (int r = 0; r < 5000; ++r)
                view.setCell(r, name, textOf(r, round));
        }
        view.setCell(10, name, textOf(0, round)); // now shares row 0's text
        view.setCell(3, name, QString());         // shared with rows 24, 45...: those keep it
        view.deleteRow(4);
        EXPECT_EQ(view.cellText(10 - 1, name), textOf(0, round));
        EXPECT_EQ(view.cellText(3, name), QString());
        EXPECT_FALSE(view.cellValue(3, name).isValid());
        EXPECT_EQ(view.cellText(23, name), textOf(24, round));
        for (int r = 11; r < 4999; r += 97)
            ASSERT_EQ(view.cellText(r, name), textOf(r + 1, round)) << r;
    }
}

// A date-time column keeps a number and makes its text when read: the text must be the one the
// regional settings give the day and time (milliseconds are kept but not shown), "" for an
// empty cell, and a sort must order by time, not by the text's day of the month.
TEST(GridViewTest, ADateTimeCellReadsBackAsItsRegionalTextAndSortsByTime) {
    struct Case {
        QDate date;
        QTime time;
        const char *polish, *dotted;
    };
    const Case cases[] = {
        {QDate(2020, 2, 29), QTime(17, 40, 5, 999), "29.02.2020 17:40:05", "2020-02-29 17:40:05"},
        {QDate(2019, 12, 31), QTime(0, 0), "31.12.2019 00:00:00", "2019-12-31 00:00:00"},
        {QDate(2020, 2, 29), QTime(17, 40, 5, 998), "29.02.2020 17:40:05", "2020-02-29 17:40:05"},
        {QDate(1899, 12, 30), QTime(23, 59, 59, 1), "30.12.1899 23:59:59", "1899-12-30 23:59:59"},
        {QDate(), QTime(12, 0), "", ""}, // null in the database
    };
    constexpr int stamp = 1;
    for (const Regional* regional : {&Regional::polish(), &dotDecimal}) {
        GridView view(nullptr, *regional);
        view.setColumns({columns[name],
                         {QStringLiteral("DATA ZAKUPU"), 0, GridColumn::Type::DateTime},
                         columns[gross]});
        for (const Case& c : cases) {
            const int r = view.appendRow();
            view.gridModel().setCell(r, stamp, c.date, c.time);
            view.setCell(r, name, QString::number(r));
        }
        for (int r = 0; r < view.rowCount(); ++r) {
            const Case& c = cases[r];
            const QString text = QString::fromUtf8(regional == &dotDecimal ? c.dotted : c.polish);
            EXPECT_EQ(view.cellText(r, stamp), text) << r;
            EXPECT_EQ(view.gridModel().textUtf8(r, stamp), text.toUtf8()) << r;
            EXPECT_EQ(view.cellValue(r, stamp),
                      c.date.isValid() ? QVariant(QDateTime(c.date, c.time)) : QVariant());
        }

        view.sortByColumn(stamp, Qt::AscendingOrder); // by time to the millisecond, empty last
        QStringList order;
        for (int r = 0; r < view.rowCount(); ++r)
            order << view.model()->index(r, name).data().toString();
        EXPECT_EQ(order, (QStringList{"3", "1", "2", "0", "4"}));

        // Typed text reads as the regional date-time; a copy is the same value.
        view.setCell(4, stamp, view.cellText(0, stamp));
        EXPECT_EQ(view.cellValue(4, stamp), QVariant(QDateTime(cases[0].date, QTime(17, 40, 5))));
        view.gridModel().copyCell(1, 4, stamp);
        EXPECT_EQ(view.cellValue(4, stamp), view.cellValue(1, stamp));
        view.setCell(4, stamp, QString());
        EXPECT_FALSE(view.cellValue(4, stamp).isValid());
        EXPECT_THROW(view.setCell(4, stamp, QStringLiteral("jutro")), std::invalid_argument);
        EXPECT_THROW(view.setCell(4, stamp, 1.5), std::invalid_argument);
    }
}

TEST(GridViewTest, FocusedRowIsTheDataRowWhateverTheSortOrder) {
    GridView view;
    view.setColumns(columns);
    const double prices[] = {9, 100, 2.5, 10};
    {
        GridUpdate update(view.gridModel());
        for (const double p : prices) {
            const int r = view.appendRow();
            view.setCell(r, name, QString::number(p));
            view.setCell(r, gross, p);
        }
    }
    EXPECT_EQ(view.focusedRow(), -1);
    QAbstractItemModel* shown = view.model();
    // Written order until the cashier sorts.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(shown->index(r, name).data(), QVariant(view.cellText(r, name)));

    struct Case {
        int column;
        Qt::SortOrder order;
        int dataRowOnTop;
    };
    const Case cases[] = {
        {gross, Qt::DescendingOrder, 1}, // 100 > 10 > 9 > 2,5 by value
        {gross, Qt::AscendingOrder, 2},
        {name, Qt::AscendingOrder, 3}, // "10" < "100" < "2.5" < "9" as text
        {name, Qt::DescendingOrder, 0},
    };
    for (const Case& c : cases) {
        view.sortByColumn(c.column, c.order);
        view.setCurrentIndex(shown->index(0, 0));
        EXPECT_EQ(view.focusedRow(), c.dataRowOnTop) << c.column << " " << c.order;
    }

    view.sortByColumn(gross, Qt::DescendingOrder);
    view.setFocusedRow(3); // 10: second from the top
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(view.focusedRow(), 3);
    view.setCell(3, gross, 1000.0); // re-sorted to the top, still the same record in focus
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(view.focusedRow(), 3);
}

// The order a Polish cashier expects: Ą after A, Ł after L, Ś after S, Ż after Z, lower case
// before capitals of the same letters, equal keys in the order written, empty cells at the
// bottom whichever way the column is sorted.
TEST(GridViewTest, ColumnsSortInPolishOrderByValueStablyWithEmptyCellsLast) {
    GridView view;
    view.setColumns({{QStringLiteral("NAZWISKO")},
                     {QStringLiteral("DATA ZAKUPU"), 0, GridColumn::Type::DateTime},
                     {QStringLiteral("CENA_Z_VAT"), 0, GridColumn::Type::Float},
                     {QStringLiteral("WIERSZ")}});
    constexpr int surname = 0, bought = 1, price = 2, tag = 3;
    struct Row {
        const char* surname;
        QDate day;
        const char* price;
    };
    const Row rows[] = {
        {"Żak", QDate(2021, 3, 1), "-5"},     {"Zieliński", QDate(), "10"},
        {"Lis", QDate(2020, 1, 2), "2,5"},    {"ŁUKASZ", QDate(2019, 12, 31), ""},
        {"Ślusarz", QDate(2020, 1, 2), "10"}, {"", QDate(2022, 6, 30), "1000"},
        {"łukasz", QDate(2020, 1, 1), "2,5"}, {"Sowa", QDate(), "-5,25"},
        {"Łukasz", QDate(2021, 3, 1), "0"},   {"Ąbel", QDate(2018, 5, 5), "10"},
        {"Lis", QDate(2020, 1, 2), ""},       {"Adam", QDate(2020, 1, 1), "99,99"},
        {"Mazur", QDate(2024, 2, 29), "2,5"},
    };
    {
        GridUpdate update(view.gridModel());
        for (const Row& row : rows) {
            const int r = view.appendRow();
            view.setCell(r, surname, QString::fromUtf8(row.surname));
            view.gridModel().setCell(r, bought, row.day, QTime(12, 0));
            view.setCell(r, price, QString::fromUtf8(row.price));
            view.setCell(r, tag, QString::number(r));
        }
    }
    const auto shownTags = [&view] {
        QList<int> order;
        for (int r = 0; r < view.model()->rowCount(); ++r)
            order << view.model()->index(r, tag).data().toInt();
        return order;
    };

    struct Case {
        int column;
        Qt::SortOrder order;
        QList<int> rows;
    };
    const Case cases[] = {
        {surname, Qt::AscendingOrder, {11, 9, 2, 10, 6, 8, 3, 12, 7, 4, 1, 0, 5}},
        {surname, Qt::DescendingOrder, {0, 1, 4, 7, 12, 3, 8, 6, 2, 10, 9, 11, 5}},
        {bought, Qt::AscendingOrder, {9, 3, 6, 11, 2, 4, 10, 0, 8, 5, 12, 1, 7}},
        {bought, Qt::DescendingOrder, {12, 5, 0, 8, 2, 4, 10, 6, 11, 3, 9, 1, 7}},
        {price, Qt::AscendingOrder, {7, 0, 8, 2, 6, 12, 1, 4, 9, 11, 5, 3, 10}},
        {price, Qt::DescendingOrder, {5, 11, 1, 4, 9, 2, 6, 12, 8, 0, 7, 3, 10}},
        {-1, Qt::AscendingOrder, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, // as written
    };
    for (const Case& c : cases) {
        view.horizontalHeader()->setSortIndicator(c.column, c.order); // as a click sorts
        EXPECT_EQ(shownTags(), c.rows) << c.column << " " << c.order;
    }

    // Texts the column has never held before take their places: refilled while sorted, and
    // edited after (a few new texts among many are collated without ranking them all again).
    view.sortByColumn(surname, Qt::AscendingOrder);
    QList<int> rowsOfZuk;
    {
        GridUpdate update(view.gridModel());
        view.clear();
        for (const char* name : {"Źrebiec", "Ćwik", "Cebula", "Zawada", "Łoś", "Lange"}) {
            const int r = view.appendRow();
            view.setCell(r, surname, QString::fromUtf8(name));
            view.setCell(r, tag, QString::number(r));
        }
        for (int n = 10; n < 30; ++n) { // below all the others, in the order written
            const int r = view.appendRow();
            view.setCell(r, surname, QStringLiteral("Żuk %1").arg(n));
            view.setCell(r, tag, QString::number(r));
            rowsOfZuk << r;
        }
    }
    EXPECT_EQ(shownTags(), (QList<int>{2, 1, 5, 4, 3, 0} + rowsOfZuk));
    view.setCell(3, surname, QStringLiteral("Śliwa"));
    EXPECT_EQ(shownTags(), (QList<int>{2, 1, 5, 4, 3, 0} + rowsOfZuk));
    view.setCell(0, surname, QStringLiteral("Ambroży"));
    EXPECT_EQ(shownTags(), (QList<int>{0, 2, 1, 5, 4, 3} + rowsOfZuk));
    view.setCell(rowsOfZuk.constFirst(), surname, QStringLiteral("ćma"));
    EXPECT_EQ(shownTags(), (QList<int>{0, 2, 6, 1, 5, 4, 3} + rowsOfZuk.mid(1)));
}

TEST(GridViewTest, ColumnsKeepTheirCaptionsAndGrowToShowCaptionsAndTexts) {
    GridView view;
    view.setColumns(columns);
    const int defaultWidth = view.horizontalHeader()->defaultSectionSize();
    const QFontMetrics metrics(view.font());
    const auto width = [&](int c) { return view.columnWidth(c); };
    for (int c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(view.model()->headerData(c, Qt::Horizontal), QVariant(columns[c].caption));
        EXPECT_GE(width(c), columns[c].width > 0 ? columns[c].width : defaultWidth) << c;
    }
    // The narrow price column is widened to its whole caption; the others keep their widths.
    EXPECT_EQ(width(name), 120);
    EXPECT_EQ(width(amount), defaultWidth);
    EXPECT_GE(width(gross), metrics.horizontalAdvance(columns[gross].caption));

    {
        GridUpdate update(view.gridModel());
        view.setRowCount(2);
        view.setCell(0, gross, 2499.99);
        view.setCell(1, name,
                     QStringLiteral("Narożnik Bałtyk lewy z funkcją spania i pojemnikiem"));
    }
    QCoreApplication::processEvents(); // the widths follow once the update is over
    EXPECT_GE(width(gross), metrics.horizontalAdvance(QStringLiteral("2499.99")));
    EXPECT_GE(width(name), metrics.horizontalAdvance(view.cellText(1, name)));
    const int wide = width(name);
    view.setRowCount(0); // emptied, the grid keeps the widths it had
    QCoreApplication::processEvents();
    EXPECT_EQ(width(name), wide);
}

// Columns {needed, natural, wanted}: 220 wanted in all, 180 on one line, 120 at the least.
TEST(ColumnFitTest, ColumnsGiveWayLevelByLevelInProportion) {
    const std::vector<ColumnRoom> columns = {{30, 60, 100}, {50, 80, 80}, {40, 40, 40}};
    const struct {
        int room;
        std::vector<int> widths;
    } cases[] = {
        {300, {100, 80, 40}}, // all they want
        {200, {80, 80, 40}},  // one line each, the spare 20 to the only column that wants more
        {150, {45, 65, 40}},  // wrapped: 30 spare shared 30:30:0; the number keeps its width
        {100, {30, 50, 40}},  // not even the least fits: the least, and the grid scrolls
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitColumns(columns, c.room), c.widths) << c.room;
    // A column needs at least what it needs, whatever else it was given.
    EXPECT_EQ(fitColumns({{50, 20, 0}}, 1000), std::vector<int>{50});
}

// A grid squeezed into a narrow window keeps every column on screen: the long name wraps and
// its rows on screen grow, the captions wrap after an underscore and the header grows, the
// price stays whole. Given room again, it goes back to one line everywhere.
TEST(GridViewTest, ANarrowGridWrapsCaptionsAndTextsAndKeepsNumbersWhole) {
    GridView view(nullptr, dotDecimal);
    view.setColumns({{QStringLiteral("KOD_POCZTOWY"), 0, GridColumn::Type::Text},
                     {QStringLiteral("NAZWA"), 200, GridColumn::Type::Text},
                     {QStringLiteral("CENA_Z_VAT"), 0, GridColumn::Type::Float}});
    constexpr int rows = 200;
    {
        GridUpdate update(view.gridModel());
        view.setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            view.setCell(r, 0, QStringLiteral("00-950"));
            view.setCell(r, 1,
                         QStringLiteral("Narożnik Bałtyk lewy z funkcją spania nr %1").arg(r));
            view.setCell(r, 2, 2499.99);
        }
    }
    QHeaderView* header = view.horizontalHeader();
    const int oneLine = view.verticalHeader()->defaultSectionSize();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics captions(bold);
    const auto showAt = [&](int width) {
        view.resize(width, 400);
        view.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };

    showAt(1400);
    const int headerHeight = header->height();
    EXPECT_GE(view.columnWidth(0), captions.horizontalAdvance(QStringLiteral("KOD_POCZTOWY")));
    EXPECT_EQ(view.rowHeight(0), oneLine);

    showAt(340);
    const int last = view.model()->columnCount() - 1;
    EXPECT_LE(view.columnViewportPosition(last) + view.columnWidth(last), view.viewport()->width());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(view.columnWidth(0), captions.horizontalAdvance(QStringLiteral("KOD_POCZTOWY")));
    EXPECT_GE(view.columnWidth(0), captions.horizontalAdvance(QStringLiteral("POCZTOWY")));
    EXPECT_GE(header->height(), headerHeight + captions.lineSpacing()); // "KOD_" / "POCZTOWY"
    EXPECT_GE(view.columnWidth(2), static_cast<QAbstractItemView&>(view).sizeHintForColumn(2))
        << "2499.99 is cut";
    EXPECT_GE(view.rowHeight(0), 2 * QFontMetrics(view.font()).lineSpacing());
    EXPECT_EQ(view.rowHeight(rows - 1), oneLine) << "a row off screen is not measured";
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(view.rowHeight(rows - 1), oneLine) << "scrolled into view, it grows";
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));

    showAt(1400);
    EXPECT_EQ(header->height(), headerHeight);
    EXPECT_EQ(view.rowHeight(0), oneLine);
    EXPECT_EQ(view.rowHeight(rows - 1), oneLine);
}

// Only the rows on screen are measured; a longer text scrolled into view widens its column.
TEST(GridViewTest, ATextScrolledIntoViewWidensItsColumn) {
    GridView view;
    view.setColumns(columns);
    const QString longName = QStringLiteral("Narożnik Bałtyk lewy z funkcją spania i pojemnikiem");
    {
        GridUpdate update(view.gridModel());
        view.setRowCount(5000);
        for (int r = 0; r < 5000; ++r)
            view.setCell(r, name, QStringLiteral("Fotel"));
        view.setCell(4999, name, longName);
    }
    view.resize(1200, 400);
    view.show();
    const QFontMetrics metrics(view.font());
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    settle();
    EXPECT_LT(view.columnWidth(name), metrics.horizontalAdvance(longName));
    view.scrollToBottom();
    settle();
    EXPECT_GE(view.columnWidth(name), metrics.horizontalAdvance(longName));
}

TEST(GridViewTest, AColumnTheCashierWidensStaysWideWhileThereIsRoom) {
    GridView view;
    view.setColumns(columns);
    view.setRowCount(1);
    view.resize(1200, 400);
    view.show();
    QApplication::processEvents();
    view.horizontalHeader()->resizeSection(name, 300); // dragged by its edge
    view.setCell(0, name, QStringLiteral("Fotel"));    // the grid fits its columns again
    view.resize(1100, 400);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(view.columnWidth(name), 300);
}

} // namespace
