/*
 * Holds a grid's cells column by column and presents them to views as a Qt table model: numbers as
 * doubles with NaN for an empty cell, texts in a TextColumn. Writes are checked first and then
 * signal the one row or cell they touch. Between beginUpdate and endUpdate they signal nothing,
 * and the outermost pair wraps the whole batch in one model reset. Numbers are parsed and
 * formatted through the Regional given at construction.
 */
#include "platform/GridModel.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr double emptyNumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Only the address of regional is kept, so it must outlive the model.
GridModel::GridModel(const Regional& regional, QObject* parent)
    : QAbstractTableModel(parent)
    , regional(&regional) {}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    // A reset: every old row and cell goes, and the store gets one empty column per definition.
    beginUpdate();
    cols = columns;
    store = std::vector<Column>(static_cast<std::size_t>(cols.size()));
    rows = 0;
    endUpdate();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cols.size());
}

void GridModel::setRowCount(int count) {
    // Negative counts become 0. New number cells start as NaN and new text cells start empty.
    // Inside an update, the reset covers the change. Otherwise, growing from 3 to 5 rows announces
    // rows 3 to 4 as inserted, and shrinking announces the tail as removed.
    count = qMax(count, 0);
    auto resize = [this, count] {
        for (std::size_t c = 0; c < store.size(); ++c) {
            if (isNumberColumn(static_cast<int>(c)))
                store[c].numbers.resize(static_cast<std::size_t>(count), emptyNumber);
            else
                store[c].texts.resize(count);
        }
        rows = count;
    };
    if (count == rows) {
        return;
    } else if (updateDepth > 0) {
        resize();
    } else if (count > rows) {
        beginInsertRows(QModelIndex(), rows, count - 1);
        resize();
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), count, rows - 1);
        resize();
        endRemoveRows();
    }
}

int GridModel::appendRow() {
    setRowCount(rows + 1);
    // Returns the new row's index: a grid of 3 rows returns 3.
    return rows - 1;
}

void GridModel::deleteRow(int row) {
    // Throws before any signal, so a bad row leaves the views untouched.
    checkRow(row);
    if (updateDepth == 0)
        beginRemoveRows(QModelIndex(), row, row);
    for (std::size_t c = 0; c < store.size(); ++c) {
        if (isNumberColumn(static_cast<int>(c)))
            store[c].numbers.erase(store[c].numbers.begin() + row);
        else
            store[c].texts.erase(row);
    }
    --rows;
    if (updateDepth == 0)
        endRemoveRows();
}

void GridModel::setCell(int row, int column, const QString& text) {
    checkCell(row, column);
    Column& cells = store[static_cast<std::size_t>(column)];
    if (!isNumberColumn(column)) {
        cells.texts.set(row, text);
    } else if (text.isEmpty()) {
        cells.numbers[static_cast<std::size_t>(row)] = emptyNumber;
    } else {
        // An unparsable text throws before the cell is written, so the cell keeps its old number.
        const std::optional<double> number = regional->parseFloat(text);
        if (!number)
            throw std::invalid_argument(
                QStringLiteral("„%1” nie jest poprawną liczbą").arg(text).toStdString());
        cells.numbers[static_cast<std::size_t>(row)] = *number;
    }
    changed(row, column);
}

void GridModel::setCell(int row, int column, double value) {
    checkCell(row, column);
    Column& cells = store[static_cast<std::size_t>(column)];
    // A NaN stored here reads back as an empty cell.
    if (isNumberColumn(column))
        cells.numbers[static_cast<std::size_t>(row)] = value;
    else
        cells.texts.set(row, regional->formatFloat(value));
    changed(row, column);
}

QString GridModel::cellText(int row, int column) const {
    checkCell(row, column);
    return displayText(row, column);
}

QByteArrayView GridModel::textUtf8(int row, int column) const {
    // The view points into the column's pool, so it holds only until the column takes a new text
    // or is emptied.
    checkCell(row, column);
    if (isNumberColumn(column))
        throw std::logic_error("Kolumna liczbowa nie ma tekstu UTF-8");
    return store[static_cast<std::size_t>(column)].texts.utf8(row);
}

QVariant GridModel::cellValue(int row, int column) const {
    checkCell(row, column);
    const Column& cells = store[static_cast<std::size_t>(column)];
    if (isNumberColumn(column)) {
        const double number = cells.numbers[static_cast<std::size_t>(row)];
        return std::isnan(number) ? QVariant() : QVariant(number);
    }
    return cells.texts.isEmpty(row) ? QVariant() : QVariant(cells.texts.text(row));
}

void GridModel::beginUpdate() {
    // Calls are counted: begin, begin, end, end gives one reset, opened by the first begin and
    // closed by the last end. An end without a begin does nothing.
    if (updateDepth++ == 0)
        beginResetModel();
}

void GridModel::endUpdate() {
    if (updateDepth > 0 && --updateDepth == 0)
        endResetModel();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // Views may paint while an update is under way and the rows have changed under them.
    if (!index.isValid() || index.row() >= rows || index.column() >= cols.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    // The value to sort by: a double, a string, or an invalid variant for an empty cell.
    case SortRole:
        return cellValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (isNumberColumn(index.column()))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < cols.size())
        return cols[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GridModel::checkRow(int row) const {
    if (row < 0 || row >= rows)
        throw std::out_of_range(QStringLiteral("Wiersz %1 poza zakresem siatki (wierszy: %2)")
                                    .arg(row)
                                    .arg(rows)
                                    .toStdString());
}

void GridModel::checkCell(int row, int column) const {
    checkRow(row);
    if (column < 0 || column >= cols.size())
        throw std::out_of_range(QStringLiteral("Kolumna %1 poza zakresem siatki (kolumn: %2)")
                                    .arg(column)
                                    .arg(cols.size())
                                    .toStdString());
}

void GridModel::changed(int row, int column) {
    // Inside an update, the final reset covers the change.
    if (updateDepth == 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

QString GridModel::displayText(int row, int column) const {
    const Column& cells = store[static_cast<std::size_t>(column)];
    if (!isNumberColumn(column))
        return cells.texts.text(row);
    const double number = cells.numbers[static_cast<std::size_t>(row)];
    // NaN shows as an empty text; any other number is shown in the regional format.
    return std::isnan(number) ? QString() : regional->formatFloat(number);
}
