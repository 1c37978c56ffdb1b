/*
 * Stores grid cells column by column in typed blocks and serves them to Qt views, printers and
 * exports. Each writer checks the position, converts the value to the column's type through the
 * regional settings and stores it. It then signals the one changed cell, or stays silent inside a
 * beginUpdate/endUpdate bracket until the outermost endUpdate resets the model. Readers turn NaN
 * and emptyStamp into empty results.
 */
#include "grid/GridModel.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Marks an empty number cell; every check for it uses std::isnan, since NaN compares unequal even
// to itself.
constexpr double emptyNumber = std::numeric_limits<double>::quiet_NaN();
// Marks an empty date-time cell; checked by equality.
constexpr qint64 emptyStamp = std::numeric_limits<qint64>::min();
constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;

// Packs a day and a time into one sortable number: Julian day × 86,400,000 plus milliseconds since
// midnight. For Julian day 2,460,000 at 12:00 that is 212,544,000,000,000 + 43,200,000. An invalid
// date gives emptyStamp.
qint64 stampOf(QDate date, QTime time) {
    return date.isValid() ? date.toJulianDay() * msecsPerDay + time.msecsSinceStartOfDay()
                          : emptyStamp;
}

QDate dateOf(qint64 stamp) {
    return QDate::fromJulianDay(stamp / msecsPerDay);
}

QTime timeOf(qint64 stamp) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(stamp % msecsPerDay));
}

std::invalid_argument notANumber(QStringView text) {
    return std::invalid_argument(
        QStringLiteral("„%1” nie jest poprawną liczbą").arg(text).toStdString());
}

} // namespace

GridModel::GridModel(const Regional& regional, QObject* parent)
    : QAbstractTableModel(parent)
    , regional(&regional)
    , collator(regional.format().language) {}

// Runs inside its own update bracket, so the views get one reset (or none until an enclosing
// update ends) and no row signals; the storage is rebuilt with one empty Column per column.
void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginUpdate();
    cols = columns;
    store = std::vector<Column>(static_cast<std::size_t>(cols.size()));
    rows = 0;
    endUpdate();
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rows || column < 0 || column >= cols.size())
        return QModelIndex();
    return createIndex(row, column);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cols.size());
}

void GridModel::setRowCount(int count) {
    count = qMax(count, 0);
    // Grows or shrinks each column's block for its type; number and date-time cells added here
    // start as NaN and emptyStamp, that is, empty.
    auto resize = [this, count] {
        const auto size = static_cast<std::size_t>(count);
        for (std::size_t c = 0; c < store.size(); ++c) {
            switch (typeOf(static_cast<int>(c))) {
            case GridColumn::Type::Text:
                store[c].texts.resize(count);
                break;
            case GridColumn::Type::Float:
                store[c].numbers.resize(size, emptyNumber);
                break;
            case GridColumn::Type::DateTime:
                store[c].stamps.resize(size, emptyStamp);
                break;
            }
        }
        rows = count;
    };
    // An unchanged count signals nothing, and inside an update only the storage changes, since the
    // closing reset covers it. Otherwise growing from 5 to 8 rows announces rows 5 to 7 as
    // inserted, and shrinking from 8 to 5 announces them as removed.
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
    // An out-of-range row throws here, before any removal is announced.
    checkRow(row);
    if (updateDepth == 0)
        beginRemoveRows(QModelIndex(), row, row);
    for (std::size_t c = 0; c < store.size(); ++c) {
        switch (typeOf(static_cast<int>(c))) {
        case GridColumn::Type::Text:
            store[c].texts.erase(row);
            break;
        case GridColumn::Type::Float:
            store[c].numbers.erase(store[c].numbers.begin() + row);
            break;
        case GridColumn::Type::DateTime:
            store[c].stamps.erase(store[c].stamps.begin() + row);
            break;
        }
    }
    --rows;
    if (updateDepth == 0)
        endRemoveRows();
}

void GridModel::setCell(int row, int column, QStringView text) {
    // A bad position throws before anything changes; a text that fails to parse throws too, and
    // the old value stays in place.
    checkCell(row, column);
    Column& cells = store[static_cast<std::size_t>(column)];
    const auto r = static_cast<std::size_t>(row);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        cells.texts.set(row, text);
        break;
    case GridColumn::Type::Float: {
        const std::optional<double> number =
            text.isEmpty() ? emptyNumber : regional->parseFloat(text.toString());
        if (!number)
            throw notANumber(text);
        cells.numbers[r] = *number;
        break;
    }
    case GridColumn::Type::DateTime: {
        const QDateTime read = regional->parseDateTime(text.toString());
        // Only a non-empty text that fails to parse is rejected. An empty one is stored as
        // whatever its parse yields, which stampOf turns into emptyStamp when the date is invalid.
        if (!text.isEmpty() && !read.isValid())
            throw std::invalid_argument(
                QStringLiteral("„%1” nie jest poprawną datą").arg(text).toStdString());
        cells.stamps[r] = stampOf(read.date(), read.time());
        break;
    }
    }
    changed(row, column);
}

void GridModel::setCell(int row, int column, double value) {
    checkCell(row, column);
    Column& cells = store[static_cast<std::size_t>(column)];
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        // A number written to a text column is stored as its regional text, so later reads see
        // that text, not the number.
        cells.texts.set(row, regional->formatFloat(value));
        break;
    case GridColumn::Type::Float:
        cells.numbers[static_cast<std::size_t>(row)] = value;
        break;
    case GridColumn::Type::DateTime:
        throw std::invalid_argument(QStringLiteral("Liczba %1 nie jest datą")
                                        .arg(regional->formatFloat(value))
                                        .toStdString());
    }
    changed(row, column);
}

void GridModel::setCell(int row, int column, QDate date, QTime time) {
    checkCell(row, column);
    Column& cells = store[static_cast<std::size_t>(column)];
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        // An invalid date leaves the text cell empty, just as it empties a date-time cell.
        cells.texts.set(row, date.isValid() ? regional->formatDateTime(date, time) : QString());
        break;
    case GridColumn::Type::Float:
        throw std::invalid_argument("Data w kolumnie liczbowej siatki");
    case GridColumn::Type::DateTime:
        cells.stamps[static_cast<std::size_t>(row)] = stampOf(date, time);
        break;
    }
    changed(row, column);
}

void GridModel::copyCell(int fromRow, int row, int column) {
    // Both rows are checked; numbers and stamps are copied as stored, empty markers included.
    checkRow(fromRow);
    checkCell(row, column);
    Column& cells = store[static_cast<std::size_t>(column)];
    const auto from = static_cast<std::size_t>(fromRow), to = static_cast<std::size_t>(row);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        cells.texts.copy(fromRow, row);
        break;
    case GridColumn::Type::Float:
        cells.numbers[to] = cells.numbers[from];
        break;
    case GridColumn::Type::DateTime:
        cells.stamps[to] = cells.stamps[from];
        break;
    }
    changed(row, column);
}

QString GridModel::cellText(int row, int column) const {
    checkCell(row, column);
    return displayText(row, column);
}

QByteArrayView GridModel::textUtf8(int row, int column) const {
    checkCell(row, column);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        break;
    case GridColumn::Type::Float:
        throw std::logic_error("Kolumna liczbowa nie ma tekstu UTF-8");
    case GridColumn::Type::DateTime:
        // A date-time has no stored text, so it is formatted into formattedUtf8, which the
        // returned view points into; the next call overwrites it.
        formattedUtf8 = displayText(row, column).toUtf8();
        return formattedUtf8;
    }
    return store[static_cast<std::size_t>(column)].texts.utf8(row);
}

QVariant GridModel::cellValue(int row, int column) const {
    checkCell(row, column);
    const Column& cells = store[static_cast<std::size_t>(column)];
    const auto r = static_cast<std::size_t>(row);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        break;
    case GridColumn::Type::Float:
        return std::isnan(cells.numbers[r]) ? QVariant() : QVariant(cells.numbers[r]);
    case GridColumn::Type::DateTime:
        if (cells.stamps[r] == emptyStamp)
            return QVariant();
        return QDateTime(dateOf(cells.stamps[r]), timeOf(cells.stamps[r]));
    }
    return cells.texts.isEmpty(row) ? QVariant() : QVariant(cells.texts.text(row));
}

bool GridModel::isEmptyCell(int row, int column) const {
    const Column& cells = store[static_cast<std::size_t>(column)];
    const auto r = static_cast<std::size_t>(row);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        break;
    case GridColumn::Type::Float:
        return std::isnan(cells.numbers[r]);
    case GridColumn::Type::DateTime:
        return cells.stamps[r] == emptyStamp;
    }
    return cells.texts.isEmpty(row);
}

int GridModel::compareCells(int column, int a, int b) const {
    // Three-way comparison giving −1, 0 or 1; for x = 3, y = 5 it is 0 − 1 = −1. A NaN against
    // anything gives 0, so empty cells must be separated with isEmptyCell before comparing.
    const auto order = [](auto x, auto y) { return (y < x) - (x < y); };
    const Column& cells = store[static_cast<std::size_t>(column)];
    const auto ra = static_cast<std::size_t>(a), rb = static_cast<std::size_t>(b);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        break;
    case GridColumn::Type::Float:
        return order(cells.numbers[ra], cells.numbers[rb]);
    case GridColumn::Type::DateTime:
        // Stamps sort chronologically because the day is the high part and the time of day the
        // remainder.
        return order(cells.stamps[ra], cells.stamps[rb]);
    }
    return cells.texts.compare(a, b, collator);
}

void GridModel::beginUpdate() {
    // Only the first, outermost call begins the reset; nested calls just count.
    if (updateDepth++ == 0)
        beginResetModel();
}

void GridModel::endUpdate() {
    // An endUpdate without a matching beginUpdate is ignored; only the call that brings the depth
    // back to zero ends the reset.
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
    case Qt::TextAlignmentRole:
        // Number columns are right-aligned and vertically centred; every other role, and alignment
        // in other columns, gets an invalid QVariant.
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
    // Inside an update no cell signals are sent, since the outermost endUpdate resets the whole
    // model.
    if (updateDepth == 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

QString GridModel::displayText(int row, int column) const {
    // Unchecked like the sort helpers, because cellText and data check the position before
    // calling. Empty number and date-time cells give an empty QString.
    const Column& cells = store[static_cast<std::size_t>(column)];
    const auto r = static_cast<std::size_t>(row);
    switch (typeOf(column)) {
    case GridColumn::Type::Text:
        break;
    case GridColumn::Type::Float:
        return std::isnan(cells.numbers[r]) ? QString() : regional->formatFloat(cells.numbers[r]);
    case GridColumn::Type::DateTime:
        if (cells.stamps[r] == emptyStamp)
            return QString();
        return regional->formatDateTime(dateOf(cells.stamps[r]), timeOf(cells.stamps[r]));
    }
    return cells.texts.text(row);
}
