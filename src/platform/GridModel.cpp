#include "platform/GridModel.h"

#include <cmath>
#include <stdexcept>

GridModel::GridModel(const Regional& regional, QObject* parent)
    : QAbstractTableModel(parent)
    , regional(&regional) {}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginUpdate();
    cols = columns;
    cells.clear();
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
    count = qMax(count, 0);
    auto resize = [this, count] {
        cells.resize(std::size_t(count) * std::size_t(cols.size()));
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
    return rows - 1;
}

void GridModel::deleteRow(int row) {
    checkRow(row);
    if (updateDepth == 0)
        beginRemoveRows(QModelIndex(), row, row);
    const auto first = cells.begin() + position(row, 0);
    cells.erase(first, first + cols.size());
    --rows;
    if (updateDepth == 0)
        endRemoveRows();
}

void GridModel::setCell(int row, int column, const QString& text) {
    Cell& cell = cells[offset(row, column)];
    if (!isNumberColumn(column)) {
        cell.text = text;
    } else if (text.isEmpty()) {
        cell.number = std::numeric_limits<double>::quiet_NaN();
    } else {
        const std::optional<double> number = regional->parseFloat(text);
        if (!number)
            throw std::invalid_argument(
                QStringLiteral("„%1” nie jest poprawną liczbą").arg(text).toStdString());
        cell.number = *number;
    }
    changed(row, column);
}

void GridModel::setCell(int row, int column, double value) {
    Cell& cell = cells[offset(row, column)];
    if (isNumberColumn(column))
        cell.number = value;
    else
        cell.text = regional->formatFloat(value);
    changed(row, column);
}

QString GridModel::cellText(int row, int column) const {
    offset(row, column); // throws for a position out of range
    return displayText(row, column);
}

QVariant GridModel::cellValue(int row, int column) const {
    const Cell& cell = cells[offset(row, column)];
    if (isNumberColumn(column))
        return std::isnan(cell.number) ? QVariant() : QVariant(cell.number);
    return cell.text.isEmpty() ? QVariant() : QVariant(cell.text);
}

void GridModel::beginUpdate() {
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

qsizetype GridModel::offset(int row, int column) const {
    checkRow(row);
    if (column < 0 || column >= cols.size())
        throw std::out_of_range(QStringLiteral("Kolumna %1 poza zakresem siatki (kolumn: %2)")
                                    .arg(column)
                                    .arg(cols.size())
                                    .toStdString());
    return position(row, column);
}

void GridModel::changed(int row, int column) {
    if (updateDepth == 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

QString GridModel::displayText(int row, int column) const {
    const Cell& cell = cells[position(row, column)];
    if (!isNumberColumn(column))
        return cell.text;
    return std::isnan(cell.number) ? QString() : regional->formatFloat(cell.number);
}
