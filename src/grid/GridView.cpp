#include "grid/GridView.h"

#include "grid/ColumnFit.h"
#include "grid/GridHeader.h"
#include "grid/GridSorter.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Qt's own measure of a column takes in at most this many rows.
constexpr int measuredRows = 1000;

} // namespace

GridView::GridView(QWidget* parent, const Regional& regional)
    : QTableView(parent)
    , fitTimer(new QTimer(this))
    , grid(new GridModel(regional, this))
    , sorter(new GridSorter(*grid, this)) {
    auto* header = new GridHeader(this);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    setHorizontalHeader(header);
    setModel(sorter);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as everywhere else; the arrows walk the rows.
    setTabKeyNavigation(false);
    setWordWrap(true);
    verticalHeader()->hide();
    // Start unsorted (a header's default indicator would sort column 0 at once), and let a third
    // click on a header return to the order the rows were written in.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorClearable(true);
    setSortingEnabled(true);

    fitTimer->setSingleShot(true);
    fitTimer->setInterval(0);
    connect(fitTimer, &QTimer::timeout, this, &GridView::fitColumnsToContent);
    const auto refit = [this] { fitTimer->start(); };
    connect(grid, &QAbstractItemModel::modelReset, this, refit);
    connect(grid, &QAbstractItemModel::rowsInserted, this, refit);
    connect(grid, &QAbstractItemModel::dataChanged, this, refit);
    connect(sorter, &QAbstractItemModel::layoutChanged, this, refit); // sorted: other rows show
    // A column the cashier drags to another width keeps it while the grid has room for it.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!fitting && column < wantedWidths.size())
            wantedWidths[column] = width;
    });
    // Other rows come on screen: they are measured for the widths (after the scroll)
    // and, where cells wrap, sized at once.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        fitTimer->start();
        if (cellsWrap)
            fitRowsOnScreen();
    });
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitTimer->start();
}

void GridView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    fitTimer->start();
}

std::vector<TextExtent> GridView::measureCells() const {
    const QAbstractItemModel& shown = *model();
    int first = 0, last = shown.rowCount() - 1;
    if (isVisible()) {
        first = std::max(0, rowAt(0));
        const int bottom = rowAt(viewport()->height() - 1);
        if (bottom >= 0)
            last = bottom;
    }
    last = std::min(last, first + measuredRows - 1);
    const TextWidths widths(font());
    std::vector<TextExtent> extents(static_cast<std::size_t>(shown.columnCount()));
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < shown.columnCount(); ++c)
            extents[static_cast<std::size_t>(c)].widen(
                extentOf(shown.index(r, c).data().toString(), widths, false));
    return extents;
}

// Measured once after each change: the rows on screen (or, while the grid is not shown, its
// first rows), at most a thousand, so this stays cheap for a report of a million rows. Only a
// grid that is shown has a width to fit into.
void GridView::fitColumnsToContent() {
    const auto* header = static_cast<const GridHeader*>(horizontalHeader());
    const std::vector<TextExtent> cells = measureCells();
    // The item's text margins on both sides and the grid line.
    const int cellMargins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const auto pixels = [cellMargins](qreal text) { return int(std::ceil(text)) + cellMargins; };
    std::vector<ColumnRoom> rooms;
    for (int c = 0; c < wantedWidths.size(); ++c) {
        const TextExtent& cell = cells[static_cast<std::size_t>(c)];
        const bool number = grid->columns()[c].type == GridColumn::Type::Float;
        ColumnRoom room;
        room.needed = std::max(header->neededWidth(c), pixels(number ? cell.line : cell.word));
        room.natural = std::max(header->sectionSizeHint(c), pixels(cell.line));
        wantedWidths[c] = std::max(wantedWidths[c], room.natural);
        room.wanted = wantedWidths[c];
        rooms.push_back(room);
    }
    const std::vector<int> widths =
        isVisible() ? fitColumns(rooms, viewport()->width())
                    : std::vector<int>(wantedWidths.begin(), wantedWidths.end());
    cellsWrap = false;
    fitting = true;
    for (int c = 0; c < wantedWidths.size(); ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        if (columnWidth(c) != widths[i])
            setColumnWidth(c, widths[i]);
        cellsWrap = cellsWrap || widths[i] < pixels(cells[i].line);
    }
    fitting = false;
    fitRowsOnScreen();
}

void GridView::fitRowsOnScreen() {
    QHeaderView* rows = verticalHeader();
    if (!cellsWrap) {
        if (rowsGrown) // back to one line each, the rows off screen too
            rows->setDefaultSectionSize(rows->defaultSectionSize());
        rowsGrown = false;
        return;
    }
    const int first = rowAt(0);
    if (first < 0 || !isVisible())
        return;
    // Every height is measured before any is set: setting one makes the header place all rows
    // below it anew.
    std::vector<int> heights;
    for (int row = first, y = rowViewportPosition(first);
         row < model()->rowCount() && y < viewport()->height(); ++row) {
        heights.push_back(std::max(rows->defaultSectionSize(), sizeHintForRow(row)));
        y += heights.back();
    }
    // The record in focus was on screen (Ctrl+End was pressed, or it was scrolled to): taller
    // rows above it must not push it off.
    const bool focusShown = viewport()->rect().intersects(visualRect(currentIndex()));
    bool grown = false;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const int row = first + int(i);
        if (rows->sectionSize(row) != heights[i]) {
            rows->resizeSection(row, heights[i]);
            grown = true;
        }
    }
    if (grown && focusShown) {
        updateGeometries();
        scrollTo(currentIndex());
    }
    rowsGrown = true;
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    grid->setColumns(columns);
    wantedWidths.clear();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
        wantedWidths << columnWidth(i);
    }
    fitColumnsToContent();
}

int GridView::focusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? sorter->mapToSource(current).row() : -1;
}

void GridView::setFocusedRow(int row) {
    setCurrentIndex(sorter->mapFromSource(grid->index(row, 0)));
}
