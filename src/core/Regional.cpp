/*
 * Implements the regional conventions. Numbers are parsed by a regular expression and then
 * strtold_l in the C locale, after the workstation's separator is swapped for a point. Dates go
 * through Qt patterns. The code page is decoded once through iconv into a 256-entry table plus a
 * reverse hash; toAnsi, firstNotInCodePage and fromAnsi then read these without calling iconv
 * again. A date-and-time pattern made only of numeric fields is split into pieces at construction,
 * so formatDateTime(date, time) can write digits directly.
 */
#include "core/Regional.h"

#include <QHash>
#include <QRegularExpression>

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include <cmath>
#include <iconv.h>
#include <stdexcept>

namespace {

// Decodes all 256 bytes of the code page once; bytes the code page leaves undefined map to '?'.
std::array<char16_t, 256> decodeTable(const QString& codePage) {
    std::array<char16_t, 256> table{};
    // iconv_open returns (iconv_t)-1 for a name it does not know; the constructor lets the
    // exception through.
    iconv_t cd = iconv_open("UTF-16LE", codePage.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("Nieznana strona kodowa: " + codePage.toStdString());
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[4] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the conversion state before each byte so no state carries over from the previous
        // byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A byte must yield exactly one UTF-16 unit, that is two of the four output bytes used,
        // leaving outLeft at 2. A failure, no output or a surrogate pair gives '?'. The two bytes
        // are assembled little-endian, low byte first.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            outLeft != 2)
            table[b] = u'?';
        else
            table[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                             (static_cast<unsigned char>(out[1]) << 8));
    }
    iconv_close(cd);
    return table;
}

} // namespace

// Members initialise in declaration order: dateTimePieces reads format before fmt moves it, and
// byteToUnicode reads fmt.codePage only after fmt holds it. Reordering the declarations would
// break this.
Regional::Regional(Format format)
    : dateTimePieces(numericPieces(format.shortDate + QLatin1Char(' ') + format.longTime))
    , fmt(std::move(format))
    , byteToUnicode(decodeTable(fmt.codePage)) {
    // Inserting from 255 downwards lets a later insert of the same character replace the earlier
    // entry, leaving the lower byte in the hash.
    for (int b = 255; b >= 0; --b) // the lowest byte wins where two decode alike
        unicodeToByte.insert(byteToUnicode[b], static_cast<char>(b));
}

const Regional& Regional::polish() {
    // A function-local static, built on first call, so iconv decodes this code page once per
    // process.
    static const Regional pl({QChar(','), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss"),
                              QStringLiteral("WINDOWS-1250")});
    return pl;
}

QString Regional::formatFloat(double value) const {
    // 'g' with 15 significant digits: 19.99 gives "19.99", then "19,99" with a comma separator.
    // Very large or small values come out in exponent form, such as "1e+20".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), fmt.decimalSeparator);
    return text;
}

std::optional<double> Regional::parseFloat(const QString& text) const {
    const auto v = parseExtended(text);
    if (!v)
        return std::nullopt;
    return static_cast<double>(*v);
}

std::optional<double> Regional::parseDecimal(const QString& text) const {
    // An exponent is refused before parsing, so "1e3" gives nothing here, though parseFloat reads
    // it as 1000.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    const auto v = parseFloat(text);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<long double> Regional::parseExtended(const QString& text) const {
    // Matches an optional sign, then digits with an optional point and fraction (or a bare
    // fraction such as ".5"), then an optional exponent. Inner blanks, thousands separators and
    // "inf" or "nan" do not match.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString t = text.trimmed();
    // Only the workstation's own separator counts: "1.5" on a Polish till is not a number.
    if (fmt.decimalSeparator != QLatin1Char('.') && t.contains(QLatin1Char('.')))
        return std::nullopt;
    // With a comma separator, "12,50" becomes "12.50". A second comma becomes a second point,
    // which the expression refuses.
    t.replace(fmt.decimalSeparator, QLatin1Char('.'));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    // The C locale, whatever the process's own locale says about separators.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    // The expression admits only ASCII, so toLatin1 loses nothing. The whole text matched, so
    // strtold_l reads all of it.
    return strtold_l(t.toLatin1().constData(), nullptr, cLocale);
}

QString Regional::formatDate(const QDate& date) const {
    return date.toString(fmt.shortDate);
}

QString Regional::formatDateTime(const QDateTime& dateTime) const {
    return dateTime.toString(fmt.shortDate + QLatin1Char(' ') + fmt.longTime);
}

// The pieces of a pattern whose every field is a number (d dd M MM yy yyyy H HH h hh m mm s ss
// zzz; h is the 24-hour clock as no AM/PM marker is allowed) between separators that are not
// letters; nothing for any other pattern.
std::vector<Regional::Piece> Regional::numericPieces(const QString& pattern) {
    struct Field {
        QStringView token;
        char16_t field;
        int width;
    };
    // Longer tokens precede their prefixes (yyyy before yy, dd before d, zzz first), so the first
    // token that fits is the longest.
    static const Field fields[] = {
        {u"yyyy", u'y', 4}, {u"yy", u'Y', 2}, {u"zzz", u'z', 3}, {u"dd", u'd', 2}, {u"MM", u'M', 2},
        {u"HH", u'H', 2},   {u"hh", u'H', 2}, {u"mm", u'm', 2},  {u"ss", u's', 2}, {u"d", u'd', 1},
        {u"M", u'M', 1},    {u"H", u'H', 1},  {u"h", u'H', 1},   {u"m", u'm', 1},  {u"s", u's', 1},
    };
    // "dd.MM.yyyy HH:mm:ss" gives 11 pieces: six fields of widths 2, 2, 4, 2, 2, 2 and the five
    // separators between them.
    std::vector<Piece> pieces;
    const QStringView rest(pattern);
    for (qsizetype at = 0; at < rest.size();) {
        const QChar c = rest[at];
        // Anything neither a letter nor a quote becomes a literal piece. A quote or a letter
        // outside the table finds no token and empties the result.
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            pieces.push_back({0, 0, c.unicode()});
            ++at;
            continue;
        }
        const Field* found = nullptr;
        for (const Field& f : fields)
            if (rest.mid(at).startsWith(f.token) &&
                (at + f.token.size() == rest.size() || rest[at + f.token.size()] != c)) {
                found = &f;
                break;
            }
        if (!found)
            return {};
        pieces.push_back({found->field, found->width, 0});
        at += found->token.size();
    }
    if (pieces.size() > 16) // longer than any date and time; the text below holds 16 pieces
        return {};
    return pieces;
}

QString Regional::formatDateTime(const QDate& date, const QTime& time) const {
    // Four-digit years only: Qt has its own ways with the others.
    if (dateTimePieces.empty() || date.year() < 1000 || date.year() > 9999 || !time.isValid())
        return date.toString(fmt.shortDate) + QLatin1Char(' ') + time.toString(fmt.longTime);
    // 64 units: no piece exceeds four characters, since years stop at 9999, milliseconds at 999,
    // other fields at two digits and literals at one.
    char16_t text[16 * 4]; // a piece writes at most four characters
    int length = 0;
    for (const Piece& p : dateTimePieces) {
        if (!p.field) {
            text[length++] = p.literal;
            continue;
        }
        int value = 0;
        switch (p.field) {
        case u'd':
            value = date.day();
            break;
        case u'M':
            value = date.month();
            break;
        case u'y':
            value = date.year();
            break;
        case u'Y':
            // Two-digit year: 2026 gives 26, padded to width 2.
            value = date.year() % 100;
            break;
        case u'H':
            value = time.hour();
            break;
        case u'm':
            value = time.minute();
            break;
        case u's':
            value = time.second();
            break;
        case u'z':
            value = time.msec();
            break;
        }
        char digits[8];
        int n = 0;
        // Digits are produced least significant first, padded with zeros up to the width, then
        // copied out in reverse. Minute 7 at width 2 is stored as '7','0' and written as "07".
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (; n < p.width; ++n)
            digits[n] = '0';
        while (n > 0)
            text[length++] = static_cast<char16_t>(digits[--n]);
    }
    return QString(reinterpret_cast<const QChar*>(text), length);
}

QString Regional::formatLongDate(const QDate& date) const {
    return fmt.language.toString(date, QStringLiteral("dd MMMM yyyy"));
}

QString Regional::toUpper(const QString& text) const {
    return fmt.language.toUpper(text);
}

QDate Regional::parseDate(const QString& text) const {
    // Surrounding blanks are trimmed; text that does not fit the short-date pattern gives an
    // invalid QDate.
    return QDate::fromString(text.trimmed(), fmt.shortDate);
}

QDateTime Regional::parseDateTime(const QString& text) const {
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, fmt.shortDate + QLatin1Char(' ') + fmt.longTime);
    // With the Polish patterns, "05.12.2026" fails the full pattern and is read at 00:00. Text
    // that is neither form stays an invalid QDateTime.
    if (!dt.isValid()) // a date alone means its midnight
        dt = QDateTime(parseDate(t), QTime(0, 0));
    return dt;
}

QByteArray Regional::toAnsi(const QString& text) const {
    QByteArray out;
    // One byte per UTF-16 unit, so the result is exactly text.size() long. A surrogate pair's two
    // units are looked up separately and each becomes '?'.
    out.resize(text.size());
    char* dst = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Units below 0x80 are written as the same byte without consulting the hash.
        if (u < 0x80)
            *dst++ = static_cast<char>(u);
        else
            *dst++ = unicodeToByte.value(u, '?');
    }
    return out;
}

qsizetype Regional::firstNotInCodePage(QStringView text) const {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Units below 0x80 always count as present, matching toAnsi's direct copy of them.
        if (u >= 0x80 && !unicodeToByte.contains(u))
            return i;
    }
    return -1;
}

QString Regional::fromAnsi(std::string_view bytes) const {
    // Each byte yields exactly one unit, so the string is sized to the byte count and filled in
    // place without clearing first.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    decodeAnsi(bytes, out.data());
    return out;
}

void Regional::fromAnsi(std::string_view bytes, QString& into) const {
    into.resize(static_cast<qsizetype>(bytes.size()));
    decodeAnsi(bytes, into.data());
}

void Regional::decodeAnsi(std::string_view bytes, QChar* to) const {
    // Converting through unsigned char keeps bytes 0x80 and above from indexing the table with a
    // negative number.
    for (const char b : bytes)
        *to++ = QChar(byteToUnicode[static_cast<unsigned char>(b)]);
}
