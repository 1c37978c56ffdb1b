#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The workstation's regional settings: how numbers and dates are written as text and which
// 8-bit code page text travels in. Every number/date <-> text conversion goes through here, so
// a till configured differently (or a test) can swap the whole convention at once.
class Regional {
public:
    struct Format {
        QChar decimalSeparator;
        QString shortDate; // Qt date pattern, e.g. "dd.MM.yyyy"
        QString longTime;  // Qt time pattern, e.g. "HH:mm:ss"
        QString codePage;  // iconv name of the ANSI code page
        // The user's language: month names and letter case.
        QLocale language = QLocale(QLocale::Polish, QLocale::Poland);
    };

    explicit Regional(Format format);

    // The Polish workstation the till is set up for.
    static const Regional& polish();

    const Format& format() const { return fmt; }
    QChar decimalSeparator() const { return fmt.decimalSeparator; }

    // Shortest text that reads back to the same double (at most 15 significant digits, as a
    // cashier expects "19,99" rather than "19.989999999999998").
    QString formatFloat(double value) const;
    std::optional<double> parseFloat(const QString& text) const;
    // A number as a person writes it in a file or a field: no exponent, and within the range of
    // a double (an infinity is no price nor volume).
    std::optional<double> parseDecimal(const QString& text) const;
    // The same reading in 80-bit extended precision, for money arithmetic that must not lose
    // the last digit to a double on the way in.
    std::optional<long double> parseExtended(const QString& text) const;

    QString formatDate(const QDate& date) const;
    QString formatDateTime(const QDateTime& dateTime) const;
    // The same text for a date and a time of day, without making a QDateTime (see the .cpp).
    QString formatDateTime(const QDate& date, const QTime& time) const;
    QDate parseDate(const QString& text) const;
    // A date with the month's full name, as a letter is dated: "05 grudnia 2026".
    QString formatLongDate(const QDate& date) const;
    // Upper case by the rules of the user's language, Polish letters included (ł to Ł).
    QString toUpper(const QString& text) const;
    QDateTime parseDateTime(const QString& text) const;

    // ANSI code page. A character the code page lacks becomes '?', as it would on Windows.
    QByteArray toAnsi(const QString& text) const;
    // Where `text` first holds a character the code page lacks (toAnsi() would write '?' for
    // it), or -1 when it holds none.
    qsizetype firstNotInCodePage(QStringView text) const;
    QString fromAnsi(std::string_view bytes) const;
    // The same into `into`, whose buffer is reused where it is large enough.
    void fromAnsi(std::string_view bytes, QString& into) const;

private:
    void decodeAnsi(std::string_view bytes, QChar* to) const;

    // A date-and-time pattern of numbers and separators only, taken apart once: a report's
    // million purchase times are written from it digit by digit, where Qt would read the
    // pattern again for every one of them. Empty for a pattern with anything else in it.
    struct Piece {
        char16_t field; // 'd', 'M', 'y', 'H', 'm', 's', 'z', or 0 for the literal
        int width;      // digits; 1 means as many as the value needs
        char16_t literal;
    };
    static std::vector<Piece> numericPieces(const QString& pattern);
    std::vector<Piece> dateTimePieces;

    Format fmt;
    std::array<char16_t, 256> byteToUnicode{};
    QHash<char16_t, char> unicodeToByte;
};
