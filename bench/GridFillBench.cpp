// Filling and sorting an unbound grid the size of a large sales report: 100,000 rows of 11
// columns (10 texts, 1 number), on a view that is shown, in one update.
#include "grid/GridUpdate.h"
#include "grid/GridView.h"
#include "support/BenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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

void BM_GridFill(benchmark::State& state) {
    GridView view;
    view.setColumns(reportColumns());
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        fill(view);
        QApplication::processEvents(); // the view lays out and paints the new rows
    }
    state.SetItemsProcessed(state.iterations() * rows * (textColumns + 1));
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

void BM_GridSortByNumber(benchmark::State& state) {
    GridView view;
    view.setColumns(reportColumns());
    view.show();
    fill(view);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        view.sortByColumn(textColumns, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridSortByNumber)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
