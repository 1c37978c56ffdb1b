/*
 * Wraps one stored procedure, or a query when Kind::Query, over the Firebird OO API. Inputs are
 * held as code-page text or null and sent as nullable VARCHARs. Their lengths only grow, so the
 * input metadata is rebuilt only when a value outgrows it. prepare() runs once per statement and
 * caches the column descriptions and the declared text limits. open() and next() fetch rows into
 * one row buffer, while execute() runs the statement and commits. ResultRow decodes a row message
 * with the procedure's columns, so the same decoding serves this object's row and rows held
 * elsewhere, such as ListPrefetch's blocks.
 */
#include "db/StoredProc.h"

#include "core/Regional.h"
#include "core/TillLog.h"
#include "db/Connection.h"
#include "db/InputTooLong.h"
#include "db/Transaction.h"

#include <ibase.h>

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr unsigned initialInputLength = 64;
constexpr unsigned maxVarcharLength = 32765;

// Doubles from 64 until the need is met, capped at 32765: 100 gives 128, 300 gives 512, and 20000
// gives 32765 (after 16384, the next step of 32768 is capped). Doubling keeps rebuilds of the
// input metadata rare.
unsigned grownLength(unsigned needed) {
    unsigned len = initialInputLength;
    while (len < needed && len < maxVarcharLength)
        len = std::min(len * 2, maxVarcharLength);
    return len;
}

QString scaledToText(qint64 value, int scale, const Regional& regional) {
    // The scale is a negative power of ten: 12345 at scale -2 becomes 123.45 before regional
    // formatting.
    return regional.formatFloat(static_cast<double>(value) * std::pow(10.0, scale));
}

template <typename T> T load(const unsigned char* p) {
    T v;
    // memcpy reads a value at any offset in a message, making no assumption about alignment or
    // aliasing.
    std::memcpy(&v, p, sizeof v);
    return v;
}

QDate decodeDate(ISC_DATE date) {
    unsigned y = 0, m = 0, d = 0;
    fb::util()->decodeDate(date, &y, &m, &d);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

QTime decodeTime(ISC_TIME time) {
    unsigned h = 0, m = 0, s = 0, frac = 0;
    fb::util()->decodeTime(time, &h, &m, &s, &frac);
    // The API gives fractions in ten-thousandths of a second, so dividing by 10 yields
    // milliseconds.
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s),
                 static_cast<int>(frac / 10));
}

// The bytes of a text column in the connection's code page; nullopt for any other type.
std::optional<std::string_view> ansiText(unsigned type, unsigned length,
                                         const unsigned char* data) {
    const auto* chars = reinterpret_cast<const char*>(data);
    switch (type) {
    case SQL_VARYING:
        // A VARYING field is a 2-byte length followed by that many bytes.
        return std::string_view(chars + 2, load<ISC_USHORT>(data));
    case SQL_TEXT: { // fixed-width text comes padded with blanks
        std::string_view s(chars, length);
        // A CHAR(5) holding 'ab' arrives as "ab   " and reads as "ab"; blanks stored at the end on
        // purpose are dropped as well.
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    }
    default:
        return std::nullopt;
    }
}

// The value of an integer column without a scale; nullopt for any other column.
std::optional<qint64> wholeNumber(unsigned type, int scale, const unsigned char* data) {
    // A scaled integer is a decimal, so it is left to nonTextOf() to format.
    if (scale != 0)
        return std::nullopt;
    switch (type) {
    case SQL_SHORT:
        return load<ISC_SHORT>(data);
    case SQL_LONG:
        return load<ISC_LONG>(data);
    case SQL_INT64:
        return load<ISC_INT64>(data);
    default:
        return std::nullopt;
    }
}

} // namespace

StoredProc::StoredProc(Connection& connection, Transaction& transaction, QString procedureName,
                       QStringList inputNames, Kind kind)
    : connection(connection)
    , regional(connection.regional())
    , transaction(transaction)
    , name(std::move(procedureName))
    , inputs(std::move(inputNames))
    , kind(kind)
    , values(static_cast<size_t>(inputs.size()))
    , inputLengths(static_cast<size_t>(inputs.size()), initialInputLength) {
    // The object stays registered with the connection for its whole life; the destructor delists
    // it after freeing the statement.
    connection.enlist(this);
}

StoredProc::~StoredProc() {
    unprepare();
    connection.delist(this);
}

QString StoredProc::sql() const {
    QStringList marks;
    for (int i = 0; i < inputs.size(); ++i)
        marks << QStringLiteral("?");
    const QString args =
        inputs.isEmpty() ? QString()
                         : QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // "GET_X" with two inputs gives "SELECT * FROM GET_X(?, ?)" as a query, or "EXECUTE PROCEDURE
    // GET_X(?, ?)" otherwise. A name with a WHERE clause and no inputs is pasted as it stands.
    return kind == Kind::Query ? QStringLiteral("SELECT * FROM %1%2").arg(name, args)
                               : QStringLiteral("EXECUTE PROCEDURE %1%2").arg(name, args);
}

int StoredProc::inputIndex(const QString& input) const {
    const int i = inputs.indexOf(input);
    if (i < 0)
        throw DbError(QStringLiteral("Procedura %1 nie ma parametru %2").arg(name, input));
    return i;
}

void StoredProc::setParam(const QString& input, const QString& text) {
    // The text is converted to the code page here, so the limit check in bindInputs() compares
    // bytes.
    values[static_cast<size_t>(inputIndex(input))] = regional.toAnsi(text);
}

void StoredProc::setParam(const QString& input, qint64 value) {
    // Numbers go as text too: 42 is sent as "42".
    values[static_cast<size_t>(inputIndex(input))] = QByteArray::number(value);
}

// Printing 17 significant digits keeps every bit of the double, so 0.1 is sent as
// "0.10000000000000001".
void StoredProc::setParam(const QString& input, double value) {
    // The server reads numeric text with a '.' whatever the workstation writes.
    values[static_cast<size_t>(inputIndex(input))] = QByteArray::number(value, 'g', 17);
}

void StoredProc::setParam(const QString& input, const QDate& date) {
    // An invalid date, including a default-constructed one, is sent as null; a valid one as ISO
    // yyyy-MM-dd text.
    if (!date.isValid())
        return setNull(input);
    values[static_cast<size_t>(inputIndex(input))] = date.toString(Qt::ISODate).toLatin1();
}

void StoredProc::setNull(const QString& input) {
    values[static_cast<size_t>(inputIndex(input))].reset();
}

void StoredProc::clearParams() {
    for (auto& v : values)
        v.reset();
}

bool StoredProc::fits(const QString& input, const QString& text) {
    const auto i = static_cast<size_t>(inputIndex(input));
    // Limits are known only once the statement is prepared; a prepared statement keeps them.
    if (!statement) {
        // Preparing needs a transaction. One begun only for that ends at once, so that asking
        // never leaves a write transaction open while the till waits for the cashier.
        const bool wasActive = transaction.active();
        prepare();
        if (!wasActive)
            transaction.end();
    }
    const unsigned limit = declaredLimits[i];
    // A limit of 0 marks an input that is not text, which any value fits. Otherwise the byte
    // length in the code page is compared: a VARCHAR(10) input takes at most 10 bytes.
    return limit == 0 || static_cast<unsigned>(regional.toAnsi(text).size()) <= limit;
}

void StoredProc::prepare() {
    // Every query and write passes here first: a connection lost during an earlier action is
    // made again before this one touches the database.
    connection.reconnectIfLost();
    // The check comes before the early return, so it runs on every call, not only on the first
    // prepare.
    if (statement)
        return;
    fb::Status& st = connection.status();
    statement = connection.attachment()->prepare(&st, transaction.handle(), 0,
                                                 sql().toLatin1().constData(), SQL_DIALECT_V6,
                                                 Firebird::IStatement::PREPARE_PREFETCH_METADATA);

    outputMeta.reset(statement->getOutputMetadata(&st));
    const unsigned n = outputMeta->getCount(&st);
    columns.clear();
    columns.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        columns.push_back(Column{QString::fromLatin1(outputMeta->getField(&st, i)),
                                 outputMeta->getType(&st, i) & ~1u, outputMeta->getOffset(&st, i),
                                 outputMeta->getNullOffset(&st, i), outputMeta->getLength(&st, i),
                                 outputMeta->getCharSet(&st, i), outputMeta->getScale(&st, i)});
    row.assign(outputMeta->getMessageLength(&st), 0);
    // Resetting the input metadata makes the next bindInputs() rebuild it and its offsets.
    inputMeta.reset();

    // The server describes a text input in the connection's single-byte code page, so its
    // length in bytes is its length in characters.
    fb::Ref<Firebird::IMessageMetadata> declared(statement->getInputMetadata(&st));
    declaredLimits.assign(static_cast<size_t>(inputs.size()), 0);
    // Only inputs both listed and described get a limit; any others keep 0.
    for (unsigned i = 0; i < declaredLimits.size() && i < declared->getCount(&st); ++i) {
        const unsigned type = declared->getType(&st, i) & ~1u;
        if (type == SQL_VARYING || type == SQL_TEXT)
            declaredLimits[i] = declared->getLength(&st, i);
    }
}

// Describes every input as a nullable VARCHAR in the connection's character set, long enough
// for the longest value so far, and writes the values into the input message.
void StoredProc::bindInputs() {
    if (inputs.isEmpty())
        return;
    fb::Status& st = connection.status();
    for (size_t i = 0; i < values.size(); ++i) {
        const unsigned needed = values[i] ? static_cast<unsigned>(values[i]->size()) : 0;
        // The declared limit is checked before the call, so an overlong text fails here with
        // InputTooLong instead of on the server.
        if (declaredLimits[i] != 0 && needed > declaredLimits[i])
            throw InputTooLong(name, inputs[static_cast<qsizetype>(i)], declaredLimits[i]);
        // Lengths only grow; a shorter value reuses the current metadata and buffer.
        if (needed > inputLengths[i]) {
            // Above the cap that grownLength() uses, no VARCHAR could hold the value.
            if (needed > maxVarcharLength)
                throw DbError(QStringLiteral("Wartość parametru %1 procedury %2 jest za długa")
                                  .arg(inputs[static_cast<qsizetype>(i)], name));
            inputLengths[i] = grownLength(needed);
            inputMeta.reset();
        }
    }
    if (!inputMeta) {
        fb::Ref<Firebird::IMetadataBuilder> builder(
            fb::master()->getMetadataBuilder(&st, static_cast<unsigned>(inputs.size())));
        for (unsigned i = 0; i < inputLengths.size(); ++i) {
            builder->setType(&st, i, SQL_VARYING + 1);
            builder->setLength(&st, i, inputLengths[i]);
            builder->setCharSet(&st, i, connection.charsetId());
        }
        inputMeta.reset(builder->getMetadata(&st));
        inputBuffer.assign(inputMeta->getMessageLength(&st), 0);
        inputOffsets.clear();
        for (unsigned i = 0; i < inputLengths.size(); ++i)
            inputOffsets.emplace_back(inputMeta->getOffset(&st, i),
                                      inputMeta->getNullOffset(&st, i));
    }
    // Every value is rewritten on each call; a null flag of -1 marks null, 0 a value, and a null
    // gets length 0.
    for (unsigned i = 0; i < values.size(); ++i) {
        unsigned char* field = inputBuffer.data() + inputOffsets[i].first;
        const short isNull = values[i] ? 0 : -1;
        std::memcpy(inputBuffer.data() + inputOffsets[i].second, &isNull, sizeof isNull);
        const ISC_USHORT len = values[i] ? static_cast<ISC_USHORT>(values[i]->size()) : 0;
        std::memcpy(field, &len, sizeof len);
        if (len)
            std::memcpy(field + sizeof len, values[i]->constData(), len);
    }
}

void StoredProc::open() {
    close();
    prepare();
    bindInputs();
    fb::Status& st = connection.status();
    // With no inputs, bindInputs() built nothing, so the metadata and the buffer both go as null.
    cursor = statement->openCursor(&st, transaction.handle(), inputMeta.get(),
                                   inputBuffer.empty() ? nullptr : inputBuffer.data(),
                                   outputMeta.get(), 0);
    atEnd = false;
    // The first row is fetched at once, so eof() and current() describe it straight after open().
    next();
}

bool StoredProc::next() {
    return nextInto(row.data());
}

// Writes nothing of its own while rows come: the rows a ListPrefetch hands out are read with this
// object's columns on another core, and a store here on every row would take their cache line
// from it every time.
bool StoredProc::nextInto(unsigned char* into) {
    if (!cursor || atEnd)
        return false;
    // Any result other than RESULT_OK means the end: atEnd stops later fetches without calling the
    // cursor again.
    if (cursor->fetchNext(&connection.status(), into) == Firebird::IStatus::RESULT_OK)
        return true;
    atEnd = true;
    return false;
}

void StoredProc::close() {
    // These are cleared even with no cursor open, so current() refuses a row left over from an
    // earlier execute().
    atEnd = true;
    executed = false;
    if (!cursor)
        return;
    try {
        cursor->close(&connection.status()); // frees the interface on success
    } catch (const DbError&) {
        // A failed close leaves the interface alive, so the reference is released and the error
        // swallowed; the cursor is forgotten either way.
        cursor->release();
    }
    cursor = nullptr;
}

void StoredProc::execute() {
    close();
    prepare();
    bindInputs();
    try {
        statement->execute(&connection.status(), transaction.handle(), inputMeta.get(),
                           inputBuffer.empty() ? nullptr : inputBuffer.data(), outputMeta.get(),
                           row.empty() ? nullptr : row.data());
        // The single output row lands in `row`, and the transaction is committed straight away;
        // `executed` lets current() read that row without a cursor.
        transaction.commit();
        executed = true;
    } catch (const DbError&) {
        // On failure the transaction is ended before the error is rethrown.
        transaction.end();
        throw;
    }
}

void StoredProc::unprepare() {
    close();
    if (!statement)
        return;
    try {
        statement->free(&connection.status()); // frees the interface on success
    } catch (const DbError&) {
        statement->release();
    }
    statement = nullptr;
    // Both metadata objects belong to the freed statement, so the next prepare() builds them anew.
    outputMeta.reset();
    inputMeta.reset();
}

int StoredProc::column(const QString& columnName) const {
    // A linear search comparing names exactly as the server described them; a missing column
    // throws.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == columnName)
            return static_cast<int>(i);
    throw DbError(QStringLiteral("Procedura %1 nie zwraca kolumny %2").arg(name, columnName));
}

void StoredProc::requireRow() const {
    if (executed)
        return;
    // Without an executed row, a row exists only while a cursor is open and not past its end.
    if (!cursor || atEnd)
        throw DbError(QStringLiteral("Procedura %1 nie zwróciła wiersza").arg(name));
}

ResultRow StoredProc::current() const {
    requireRow();
    // The returned row points into `row`, so it holds only until the next fetch overwrites the
    // buffer.
    return ResultRow(*this, row.data());
}

bool StoredProc::isNull(int col) const {
    return current().isNull(col);
}

QString StoredProc::asString(int col) const {
    return current().asString(col);
}

void StoredProc::readString(int col, QString& into) const {
    current().readString(col, into);
}

qint64 StoredProc::asInteger(int col) const {
    return current().asInteger(col);
}

std::pair<QDate, QTime> StoredProc::asDateAndTime(int col) const {
    return current().asDateAndTime(col);
}

QDateTime StoredProc::asDateTime(int col) const {
    return current().asDateTime(col);
}

QString StoredProc::textOf(const Column& c, const unsigned char* data) const {
    if (const std::optional<std::string_view> bytes = ansiText(c.type, c.length, data))
        return regional.fromAnsi(*bytes);
    return nonTextOf(c, data);
}

// Texts and whole numbers are written into the caller's buffer; the other types make their
// text anew.
void StoredProc::textOf(const Column& c, const unsigned char* data, QString& into) const {
    if (const std::optional<std::string_view> bytes = ansiText(c.type, c.length, data)) {
        // This reuses the caller's string storage, so reading the same column row after row need
        // not allocate each time.
        regional.fromAnsi(*bytes, into);
    } else if (const std::optional<qint64> whole = wholeNumber(c.type, c.scale, data)) {
        // 24 characters hold any 64-bit integer, whose longest text is 20 with the sign.
        char digits[24];
        const char* end = std::to_chars(std::begin(digits), std::end(digits), *whole).ptr;
        // The string is resized and written in place, one Latin-1 character per digit.
        into.resize(end - digits);
        QChar* out = into.data();
        for (const char* d = digits; d != end; ++d)
            *out++ = QLatin1Char(*d);
    } else {
        into = nonTextOf(c, data);
    }
}

QString StoredProc::nonTextOf(const Column& c, const unsigned char* data) const {
    switch (c.type) {
    case SQL_SHORT:
        return c.scale ? scaledToText(load<ISC_SHORT>(data), c.scale, regional)
                       : QString::number(load<ISC_SHORT>(data));
    case SQL_LONG:
        return c.scale ? scaledToText(load<ISC_LONG>(data), c.scale, regional)
                       : QString::number(load<ISC_LONG>(data));
    case SQL_INT64:
        return c.scale ? scaledToText(load<ISC_INT64>(data), c.scale, regional)
                       : QString::number(load<ISC_INT64>(data));
    case SQL_FLOAT:
        return regional.formatFloat(static_cast<double>(load<float>(data)));
    case SQL_DOUBLE:
        return regional.formatFloat(load<double>(data));
    case SQL_TYPE_DATE:
        return regional.formatDate(decodeDate(load<ISC_DATE>(data)));
    case SQL_TYPE_TIME:
        // Times use the regional long time format; SQL_TIME has no regional helper of its own
        // here.
        return decodeTime(load<ISC_TIME>(data)).toString(regional.format().longTime);
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(data);
        // Not through a QDateTime: making one in local time asks the system's time zone (a
        // stat of /etc/localtime) every time, the dearest part of listing a million orders.
        return regional.formatDateTime(decodeDate(ts.timestamp_date),
                                       decodeTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        // Booleans read as untranslated "True" or "False".
        return load<FB_BOOLEAN>(data) ? QStringLiteral("True") : QStringLiteral("False");
    default:
        // The reported type has its nullable bit already cleared by prepare().
        throw DbError(QStringLiteral("Kolumna %1 procedury %2 ma nieobsługiwany typ %3")
                          .arg(c.name, name)
                          .arg(c.type));
    }
}

const unsigned char* ResultRow::cell(int col) const {
    if (col < 0 || static_cast<size_t>(col) >= proc.columns.size())
        throw DbError(QStringLiteral("Procedura %1 nie ma kolumny nr %2").arg(proc.name).arg(col));
    const StoredProc::Column& c = proc.columns[static_cast<size_t>(col)];
    // A non-zero null flag means SQL null, reported as a null pointer.
    if (load<short>(data + c.nullOffset))
        return nullptr;
    return data + c.offset;
}

bool ResultRow::isNull(int col) const {
    return cell(col) == nullptr;
}

QString ResultRow::asString(int col) const {
    const unsigned char* value = cell(col);
    // A null cell reads as a null QString.
    return value ? proc.textOf(proc.columns[static_cast<size_t>(col)], value) : QString();
}

void ResultRow::readString(int col, QString& into) const {
    if (const unsigned char* value = cell(col))
        proc.textOf(proc.columns[static_cast<size_t>(col)], value, into);
    else
        into.resize(0);
}

qint64 ResultRow::asInteger(int col) const {
    const unsigned char* value = cell(col);
    // A null reads as 0, the same as a stored 0; isNull() tells them apart.
    if (!value)
        return 0;
    const StoredProc::Column& c = proc.columns[static_cast<size_t>(col)];
    if (const std::optional<qint64> whole = wholeNumber(c.type, c.scale, value))
        return *whole;
    // Other types are parsed from their text, so a scaled or float value is accepted only if its
    // formatted text is a whole number; otherwise DbError.
    const QString text = proc.textOf(c, value);
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(text));
    return v;
}

std::pair<QDate, QTime> ResultRow::asDateAndTime(int col) const {
    const unsigned char* value = cell(col);
    if (!value)
        return {};
    const StoredProc::Column& c = proc.columns[static_cast<size_t>(col)];
    if (c.type == SQL_TIMESTAMP) {
        const auto ts = load<ISC_TIMESTAMP>(value);
        // Timestamps are decoded directly, without building a QDateTime.
        return {decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)};
    }
    const QDateTime dt = asDateTime(col);
    return {dt.date(), dt.time()};
}

QDateTime ResultRow::asDateTime(int col) const {
    const unsigned char* value = cell(col);
    if (!value)
        return {};
    const StoredProc::Column& c = proc.columns[static_cast<size_t>(col)];
    switch (c.type) {
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(value);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_TYPE_DATE:
        // A date column gives its date at midnight.
        return QDateTime(decodeDate(load<ISC_DATE>(value)), QTime(0, 0));
    default: {
        const QString text = proc.textOf(c, value);
        // Any other type is read from its text with the regional parser, and text that does not
        // parse throws.
        const QDateTime dt = proc.regional.parseDateTime(text);
        if (!dt.isValid())
            throw DbError(QStringLiteral("'%1' nie jest poprawną datą").arg(text));
        return dt;
    }
    }
}

void logListFailure(const StoredProc& proc, int rowsRead, const std::exception& error) {
    // Logs the procedure's name and the count of rows read before the failure, then the error's
    // details.
    tillLog::write(QStringLiteral("ERROR"), QStringLiteral("odczyt listy %1 przerwany po %2 "
                                                           "wierszach: %3")
                                                .arg(proc.procedureName())
                                                .arg(rowsRead)
                                                .arg(QString::fromUtf8(error.what())));
    tillLog::errorDetails(error);
}
