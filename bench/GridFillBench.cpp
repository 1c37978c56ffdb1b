// Filling and sorting an unbound grid the size of a large sales report: 100,000 rows of 11
// columns (10 texts, 1 number), on a view that is shown, in one update; and sorting a million
// orders by surname and by purchase time beside the bare sorts of the same values.
#include "grid/GridUpdate.h"
#include "grid/GridView.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int rows = 100000;
constexpr int textColumns = 10;

QList<GridColumn> reportColumns() {
    QList<GridColumn> columns;
    for (int c = 0; c < textColumns; ++c)
        columns.append({QStringLiteral("KOLUMNA_%1").arg(c), 80, GridColumn::Type::Text});
    columns.append({QStringLiteral("CENA_Z_VAT"), 55, GridColumn::Type::Float});
    return columns;
}

// The texts are made once: a fill copies strings it was given, it does not build them.
const QStringList& texts() {
    static const QStringList all = [] {
        QStringList t;
        t.reserve(rows);
        for (int r = 0; r < rows; ++r)
            t << QStringLiteral("Narożnik „Łoś” %1").arg(r);
        return t;
    }();
    return all;
}

void fill(GridView& view) {
    const QStringList& t = texts();
    GridUpdate update(view.gridModel());
    view.setRowCount(0);
    view.setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < textColumns; ++c)
            view.setCell(r, c, t[r]);
        view.setCell(r, textColumns, (r * 7919 % rows) * 0.01);
    }
}

// The argument is the column the view is sorted by while it is filled, -1 for none.
void BM_GridFill(benchmark::State& state) {
    GridView view;
    view.setColumns(reportColumns());
    view.resize(1200, 800);
    view.show();
    view.horizontalHeader()->setSortIndicator(static_cast<int>(state.range(0)), Qt::AscendingOrder);
    for (auto _ : state) {
        fill(view);
        QApplication::processEvents(); // the view lays out and paints the new rows
    }
    state.SetItemsProcessed(state.iterations() * rows * (textColumns + 1));
}
BENCHMARK(BM_GridFill)->Arg(-1)->Arg(0)->Arg(textColumns)->Unit(benchmark::kMillisecond);

// As the cashier's click on a column header sorts: once. (QTableView::sortByColumn() sorts
// twice, once more after the header has sorted.)
void sortAsClicked(GridView& view, int column) {
    view.horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    QApplication::processEvents();
}

// Back to the order the rows were written in, untimed, so that every sort starts from the
// same unsorted rows.
void unsort(benchmark::State& state, GridView& view) {
    state.PauseTiming();
    sortAsClicked(view, -1);
    state.ResumeTiming();
}

void BM_GridSortByNumber(benchmark::State& state) {
    GridView view;
    view.setColumns(reportColumns());
    view.show();
    fill(view);
    for (auto _ : state) {
        unsort(state, view);
        sortAsClicked(view, textColumns);
    }
}
BENCHMARK(BM_GridSortByNumber)->Unit(benchmark::kMillisecond);

// A million orders of five thousand buyers, as a shop with years of sales has them: surnames
// with and without Polish letters, capitals and lower case, and now and then none at all.
constexpr int orders = 1000000;
constexpr int buyers = 5000;
constexpr int surname = 0, bought = 1;

QString surnameOf(int row) {
    static const QStringList initials = {"Ł", "L", "Ś", "S", "Ż", "Z",
                                         "Ą", "A", "M", "Ć", "c", "ł"};
    static const QStringList stems = {"ukasik", "ewandowski", "niadecki", "owa",
                                      "ąbek",   "ieliński",   "damczyk",  "ichalak"};
    const int b = static_cast<int>(qint64(row) * 7919 % buyers);
    if (row % 997 == 0)
        return QString();
    return initials[b % initials.size()] + stems[b / initials.size() % stems.size()] +
           QString::number(b / (initials.size() * stems.size()));
}

QDate dayOf(int row) {
    return QDate(2015, 1, 1).addDays(qint64(row) * 7919 % 3650);
}

QTime timeOfDay(int row) {
    return QTime(0, 0).addSecs(static_cast<int>(qint64(row) * 104729 % 86400));
}

// The grid of a million orders, made once for all the sorts.
GridView& ordersGrid() {
    static GridView* view = [] {
        auto* v = new GridView;
        v->setColumns({{QStringLiteral("NAZWISKO"), 91},
                       {QStringLiteral("DATA ZAKUPU"), 141, GridColumn::Type::DateTime}});
        v->show();
        GridUpdate update(v->gridModel());
        v->setRowCount(orders);
        for (int r = 0; r < orders; ++r) {
            v->setCell(r, surname, surnameOf(r));
            v->gridModel().setCell(r, bought, dayOf(r), timeOfDay(r));
        }
        return v;
    }();
    return *view;
}

void sortOrders(benchmark::State& state, int column) {
    GridView& view = ordersGrid();
    QApplication::processEvents();
    for (auto _ : state) {
        unsort(state, view);
        sortAsClicked(view, column);
    }
    state.SetItemsProcessed(state.iterations() * orders);
}

void BM_GridSortBySurname(benchmark::State& state) {
    sortOrders(state, surname);
}
BENCHMARK(BM_GridSortBySurname)->Unit(benchmark::kMillisecond);

void BM_GridSortByPurchaseTime(benchmark::State& state) {
    sortOrders(state, bought);
}
BENCHMARK(BM_GridSortByPurchaseTime)->Unit(benchmark::kMillisecond);

// The floor of the surname sort: the million surnames sorted as strings are with a collator,
// each given its sort key and the row numbers put in the keys' order by std::sort.
void BM_CollatorKeySortFloor(benchmark::State& state) {
    std::vector<QString> surnames;
    for (int r = 0; r < orders; ++r)
        surnames.push_back(surnameOf(r));
    const QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    for (auto _ : state) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(surnames.size());
        for (const QString& s : surnames)
            keys.push_back(collator.sortKey(s));
        std::vector<int> rows(surnames.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::sort(rows.begin(), rows.end(),
                  [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(BM_CollatorKeySortFloor)->Unit(benchmark::kMillisecond);

// The floor of the purchase time sort: the row numbers put in the order of their times, each
// time one 64-bit number.
void BM_TimeSortFloor(benchmark::State& state) {
    std::vector<qint64> stamps;
    for (int r = 0; r < orders; ++r)
        stamps.push_back(dayOf(r).toJulianDay() * 86400 + timeOfDay(r).msecsSinceStartOfDay());
    for (auto _ : state) {
        std::vector<int> rows(stamps.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(),
                         [&stamps](int a, int b) { return stamps[a] < stamps[b]; });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(BM_TimeSortFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
