#include "catalogue/ArticleCsvReader.h"

#include "catalogue/CsvError.h"
#include "core/Regional.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::array<QLatin1String, 11> columnNames = {
    QLatin1String("ODWO_ID"),      QLatin1String("AB"),
    QLatin1String("NAZWA"),        QLatin1String("NAZWA_TKA1"),
    QLatin1String("NAZWA_TKA2"),   QLatin1String("NAZWA_KORPUSU"),
    QLatin1String("ILOSC"),        QLatin1String("ARTYKUL_RODZIC_ID"),
    QLatin1String("KLASYFIKACJA"), QLatin1String("QBM"),
    QLatin1String("CENA")};

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool isBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// Length of the UTF-8 sequence that starts with lead byte b and the allowed range of its second
// byte (excluding overlong forms, surrogates and code points past U+10FFFF); 0 for a byte that
// cannot start a sequence.
struct Utf8Lead {
    int length;
    unsigned char low, high;
};

Utf8Lead utf8Lead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Stops at the first byte that is not UTF-8: a file in the ANSI code page fails at its first
// Polish letter, so the check costs next to nothing there.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time: the bulk of an article file.
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Utf8Lead lead = utf8Lead(*p);
        if (lead.length == 0 || end - p < lead.length || p[1] < lead.low || p[1] > lead.high)
            return false;
        for (int i = 2; i < lead.length; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += lead.length;
    }
    return true;
}

// UTF-16 and UTF-32 (what some programs call "Unicode text") are neither of the encodings read:
// decoded as either, every name of the header would be garbled into an unknown column.
void refuseWideEncodings(QByteArrayView bytes) {
    const QString supported = QStringLiteral(
        " Import czyta pliki CSV w kodowaniu UTF-8 lub Windows-1250: zapisz plik w jednym z nich.");
    const auto markedAs = [&](const char* encoding) {
        return CsvError(0, QStringLiteral("Plik jest zapisany w kodowaniu %1, którego import nie "
                                          "obsługuje.")
                                   .arg(QLatin1String(encoding)) +
                               supported);
    };
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) ||
        bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        throw markedAs("UTF-32");
    if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2)) ||
        bytes.startsWith(QByteArrayView("\xFE\xFF", 2)))
        throw markedAs("UTF-16");
    // Text in the encodings read holds no zero byte; UTF-16 without its mark holds one in nearly
    // every character.
    if (bytes.contains('\0'))
        throw CsvError(0, QStringLiteral("Plik zawiera bajty zerowe: jest zapisany w kodowaniu "
                                         "UTF-16 bez znacznika BOM, którego import nie obsługuje, "
                                         "albo nie jest plikiem tekstowym.") +
                              supported);
}

QString decode(QByteArrayView bytes, const Regional& regional) {
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.sliced(bom.size()));
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return regional.fromAnsi(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
}

// Walks the decoded text once, line after line, and writes each field's text back into the same
// buffer: a field never grows on the way (quotes, separators and blanks only go), so the writing
// never overtakes the reading.
class LineScanner {
public:
    struct Field {
        qsizetype offset;
        qsizetype length;
    };

    explicit LineScanner(QString& text)
        : begin(reinterpret_cast<char16_t*>(text.data()))
        , in(begin)
        , end(begin + text.size())
        , out(begin) {}

    // Moves past empty lines; false at the end of the text.
    bool atLine() {
        while (in < end && isBreak(*in))
            skipBreak();
        return in < end;
    }

    int line() const { return lineNumber; }

    // Reads the line at hand and appends its fields.
    template <typename Fields> void readLine(Fields& fields) {
        const int first = lineNumber;
        const char16_t* const start = in;
        for (int count = 1;; ++count) {
            if (count > ArticleCsvReader::maxFields)
                throw CsvError(
                    first,
                    QStringLiteral("wiersz ma więcej niż %1 pól").arg(ArticleCsvReader::maxFields));
            const Field f = readField(first);
            fields.push_back({f.offset, f.length});
            if (in == end || *in != u';')
                break;
            ++in;
        }
        if (in - start > ArticleCsvReader::maxLineLength)
            throw CsvError(first, QStringLiteral("wiersz ma więcej niż %1 znaków")
                                      .arg(ArticleCsvReader::maxLineLength));
        if (in < end)
            skipBreak();
    }

private:
    Field readField(int first) {
        char16_t* const start = out;
        while (in < end && isBlank(*in))
            ++in;
        if (in < end && *in == u'"')
            readQuoted(first);
        // Text after the closing quote (or the whole field without quotes) is kept as written,
        // less trailing blanks.
        char16_t* kept = out;
        while (in < end && *in != u';' && !isBreak(*in)) {
            const char16_t c = *in++;
            *out++ = c;
            if (!isBlank(c))
                kept = out;
        }
        out = kept;
        return {start - begin, out - start};
    }

    void readQuoted(int first) {
        ++in;
        for (;;) {
            if (in == end)
                throw CsvError(first, QStringLiteral("brak cudzysłowu zamykającego pole"));
            const char16_t c = *in++;
            if (c == u'"') {
                if (in == end || *in != u'"')
                    return;
                ++in;
            } else if (c == u'\n' || (c == u'\r' && (in == end || *in != u'\n'))) {
                ++lineNumber;
            }
            *out++ = c;
        }
    }

    void skipBreak() {
        if (*in++ == u'\r' && in < end && *in == u'\n')
            ++in;
        ++lineNumber;
    }

    char16_t* const begin;
    const char16_t* in;
    const char16_t* const end;
    char16_t* out;
    int lineNumber = 1;
};

QStringView trimmedName(QStringView name) {
    const auto isSpace = [](QChar c) { return isBlank(c.unicode()) || isBreak(c.unicode()); };
    while (!name.isEmpty() && isSpace(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && isSpace(name.back()))
        name.chop(1);
    return name;
}

bool isColumnName(QStringView name) {
    for (const QLatin1String& column : columnNames)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Each name of the header, up to a ':' (a width or a type may follow) and without surrounding
// blanks, must name an article column in any case.
void checkHeader(const QString& text, const std::vector<LineScanner::Field>& names, int line) {
    for (const LineScanner::Field& f : names) {
        QStringView name(text.constData() + f.offset, f.length);
        name = trimmedName(name.left(name.indexOf(u':')));
        if (name.isEmpty())
            throw CsvError(line, QStringLiteral("pusta nazwa kolumny w nagłówku"));
        if (!isColumnName(name)) {
            QStringList allowed;
            for (const QLatin1String& column : columnNames)
                allowed << column;
            throw CsvError(line, QStringLiteral("nieznana nazwa kolumny \"%1\" w nagłówku "
                                                "(dozwolone: %2)")
                                     .arg(name, allowed.join(QStringLiteral(", "))));
        }
    }
}

CsvError cannotOpen(const QString& path, const QString& reason) {
    return CsvError(0, QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, reason));
}

// Only a regular file is read. The file is opened without waiting, because opening a FIFO (or
// a device) for reading blocks until something writes to it, and the till would freeze.
QByteArray regularFileBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen(path, QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotOpen(path, file.errorString());
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw cannotOpen(path, QStringLiteral("to nie jest zwykły plik"));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(path, file.errorString());
    return bytes;
}

} // namespace

ArticleCsvReader::ArticleCsvReader(const Regional& regional)
    : regional(regional) {}

void ArticleCsvReader::load(const QString& path) {
    clear();
    loadData(regularFileBytes(path));
}

void ArticleCsvReader::loadData(QByteArrayView bytes) {
    clear();
    refuseWideEncodings(bytes);
    QString decoded = decode(bytes, regional);
    LineScanner scanner(decoded);
    if (!scanner.atLine())
        throw CsvError(0, QStringLiteral("Plik CSV jest pusty: brak wiersza nagłówka"));
    std::vector<LineScanner::Field> header;
    const int headerLine = scanner.line();
    scanner.readLine(header);
    checkHeader(decoded, header, headerLine);

    std::vector<Span> found;
    std::vector<size_t> starts{0};
    std::vector<int> lines;
    while (scanner.atLine()) {
        lines.push_back(scanner.line());
        scanner.readLine(found);
        starts.push_back(found.size());
    }

    text = std::move(decoded);
    fields = std::move(found);
    recordStart = std::move(starts);
    recordLine = std::move(lines);
}

void ArticleCsvReader::clear() {
    text.clear();
    fields.clear();
    recordStart.assign(1, 0);
    recordLine.clear();
}

int ArticleCsvReader::fieldCount(int record) const {
    const size_t r = static_cast<size_t>(record);
    return static_cast<int>(recordStart.at(r + 1) - recordStart.at(r));
}

QString ArticleCsvReader::field(int record, int index) const {
    if (index < 0 || index >= fieldCount(record))
        return QString();
    const Span& f = fields[recordStart[static_cast<size_t>(record)] + static_cast<size_t>(index)];
    return QString(text.constData() + f.offset, f.length);
}
