#pragma once

#include "db/Firebird.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

class Connection;
class ListPrefetch;
class Regional;
class ResultRow;
class Transaction;

// One stored procedure of the till's database, as a reusable component: inputs are set by
// name, the statement is prepared once and kept, a query is opened and walked row by row, a
// write is executed and committed. Every input travels as text in the connection's code page
// and the server converts it to the procedure's declared type; every column is read by name
// and converted with the workstation's regional settings.
class StoredProc {
public:
    enum class Kind { Query, Write };

    StoredProc(Connection& connection, Transaction& transaction, QString procedureName,
               QStringList inputNames, Kind kind);
    ~StoredProc();
    StoredProc(const StoredProc&) = delete;
    StoredProc& operator=(const StoredProc&) = delete;

    const QString& procedureName() const { return name; }
    // The statement text, as the server sees it.
    QString sql() const;

    // Inputs, by name. Unset inputs are sent as null.
    void setParam(const QString& input, const QString& text);
    void setParam(const QString& input, qint64 value);
    void setParam(const QString& input, int value) { setParam(input, qint64{value}); }
    void setParam(const QString& input, double value);
    void setParam(const QString& input, const QDate& date);
    void setNull(const QString& input);
    void clearParams();

    // Whether a text fits the input as the procedure declares it (any text fits an input that is
    // not text). A longer one is refused by open() and execute() with InputTooLong; a caller
    // with its own answer for a wrong value asks first.
    bool fits(const QString& input, const QString& text);

    // Query: open positions on the first row (or at the end of an empty result).
    void open();
    void close();
    bool active() const { return cursor != nullptr; }
    bool eof() const { return atEnd; }
    // Moves to the next row; false (and eof) past the last one.
    bool next();
    // As next(), but the row is written into `into` (a buffer of the row's length) and the
    // columns read from the procedure keep the row before: a reader that keeps the rows it
    // fetched needs no copy of each.
    bool nextInto(unsigned char* into);

    // Columns of the current row. Look a column up once, then read by index in loops.
    int column(const QString& name) const;
    // The current row, to be read like the procedure's own columns (see ResultRow).
    ResultRow current() const;
    bool isNull(int col) const;
    QString asString(int col) const;
    qint64 asInteger(int col) const;     // null is 0; text must hold a whole number
    QDateTime asDateTime(int col) const; // null is an invalid date-time
    // The text of asString() written into `into`, whose buffer is reused where it is large
    // enough: a loop over a million rows then makes no string per text cell.
    void readString(int col, QString& into) const;
    // The day and the time of day of a timestamp (a date gives midnight), without a QDateTime:
    // making one in local time asks the system's time zone. Null gives an invalid date.
    std::pair<QDate, QTime> asDateAndTime(int col) const;
    QString asString(const QString& name) const { return asString(column(name)); }
    qint64 asInteger(const QString& name) const { return asInteger(column(name)); }
    QDateTime asDateTime(const QString& name) const { return asDateTime(column(name)); }

    // Write: executes the procedure and commits its transaction. On failure the transaction
    // is rolled back so the next write starts clean; the error reaches the caller. The
    // procedure's outputs, if it has any, are then read like the columns of a row.
    void execute();

    // Drops the prepared statement (it is prepared again on next use).
    void unprepare();

private:
    struct Column {
        QString name;
        unsigned type, offset, nullOffset, length, charset;
        int scale;
    };

    void prepare();
    void bindInputs();
    int inputIndex(const QString& input) const;
    QString textOf(const Column& c, const unsigned char* data) const;
    void textOf(const Column& c, const unsigned char* data, QString& into) const;
    QString nonTextOf(const Column& c, const unsigned char* data) const;
    void requireRow() const;

    friend class ResultRow;
    friend class ListPrefetch;

    Connection& connection;
    // The connection's, kept here: the connection's status beside it is written by every call
    // of a fetching thread, while rows already fetched are read on another.
    const Regional& regional;
    Transaction& transaction;
    const QString name;
    const QStringList inputs;
    const Kind kind;

    std::vector<std::optional<QByteArray>> values;
    std::vector<unsigned> inputLengths;   // VARCHAR length each input is described with
    std::vector<unsigned> declaredLimits; // the procedure's own length of a text input, else 0
    fb::Ref<Firebird::IMessageMetadata> inputMeta;
    std::vector<std::pair<unsigned, unsigned>> inputOffsets; // value and null flag, per input
    std::vector<unsigned char> inputBuffer;

    Firebird::IStatement* statement = nullptr;
    fb::Ref<Firebird::IMessageMetadata> outputMeta;
    std::vector<Column> columns;
    std::vector<unsigned char> row;
    Firebird::IResultSet* cursor = nullptr;
    bool atEnd = true;
    bool executed = false; // the outputs of the last write are in `row`
};

// One row of a procedure's result read by the procedure's columns: the current row, or a copy of
// one kept after the cursor moved on (ListPrefetch hands them out). Reading needs only what the
// prepared statement described, never the connection's handles, so a copy can be read on one
// thread while another fetches the next rows. Valid while the bytes it reads are.
class ResultRow {
public:
    ResultRow(const StoredProc& proc, const unsigned char* data)
        : proc(proc)
        , data(data) {}

    bool isNull(int col) const;
    QString asString(int col) const;
    qint64 asInteger(int col) const;     // null is 0; text must hold a whole number
    QDateTime asDateTime(int col) const; // null is an invalid date-time
    // As StoredProc::readString() and StoredProc::asDateAndTime().
    void readString(int col, QString& into) const;
    std::pair<QDate, QTime> asDateAndTime(int col) const;

private:
    const unsigned char* cell(int col) const;

    const StoredProc& proc;
    const unsigned char* data;
};

// A list whose reading failed part-way is told to the cashier in the list's own words; the
// till's log keeps the procedure, the rows read before the failure and what the database said.
void logListFailure(const StoredProc& proc, int rowsRead, const std::exception& error);

// Reads a list result: the count column of the first row announces how many rows there are,
// but reading also stops at the end of the result, so a wrong count never re-reads the last
// row nor reads past it. Calls perRow(proc) for each row; returns the number of rows read.
template <typename PerRow>
int readListRows(StoredProc& proc, const QString& countColumn, PerRow&& perRow) {
    if (proc.eof())
        return 0;
    const qint64 count = proc.asInteger(countColumn);
    int read = 0;
    for (; read < count; ++read) {
        if (read > 0 && !proc.next())
            break;
        perRow(proc);
    }
    return read;
}
