/*
 * Tests Regional's number, date and code-page conversions. Most checks use the shared Polish
 * instance, and a few use instances built from an explicit decimal separator, date pattern, time
 * pattern and code page name. Formatting and parsing must agree with each other, and date-time
 * formatting must match what Qt writes from the same patterns.
 */
#include "core/Regional.h"

#include <gtest/gtest.h>

namespace {

const Regional& pl = Regional::polish();

TEST(RegionalTest, NumbersAreWrittenAndReadTheWorkstationsWay) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is 0.30000000000000004 in binary, yet it must be written as 0,3; large values are
    // written without digit grouping.
    for (const Case& k :
         {Case{19.99, "19,99"}, Case{0.5, "0,5"}, Case{100, "100"}, Case{-1.25, "-1,25"},
          Case{0.1 + 0.2, "0,3"}, Case{1234567.5, "1234567,5"}}) {
        EXPECT_EQ(pl.formatFloat(k.value), QString::fromUtf8(k.text));
        // Parsing the expected text and parsing the formatted value must give the same result, so
        // each case also round-trips.
        EXPECT_EQ(pl.parseFloat(QString::fromUtf8(k.text)), pl.parseFloat(pl.formatFloat(k.value)));
    }
    EXPECT_EQ(pl.parseFloat(QStringLiteral("19,99")), 19.99);
    // With the comma separator, parseFloat gives a result that tests as false for a dot, for
    // several commas, for grouping by space and for text without digits.
    for (const char* bad : {"1.5", "", "abc", "1,2,3", "1 000"})
        EXPECT_FALSE(pl.parseFloat(QString::fromUtf8(bad))) << bad;

    // The fields are, in order, the decimal separator, the date pattern, the time pattern and the
    // code page name.
    const Regional dot({QChar('.'), QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"),
                        QStringLiteral("WINDOWS-1250")});
    EXPECT_EQ(dot.formatFloat(19.99), QStringLiteral("19.99"));
    EXPECT_EQ(dot.parseFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(dot.formatDate(QDate(2026, 12, 3)), QStringLiteral("2026-12-03"));
}

TEST(RegionalTest, DatesUsePolishPatterns) {
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(pl.formatDate(t.date()), QStringLiteral("07.03.2026"));
    EXPECT_EQ(pl.formatDateTime(t), QStringLiteral("07.03.2026 09:05:02"));
    EXPECT_EQ(pl.parseDateTime(QStringLiteral("07.03.2026 09:05:02")), t);
    // A date without a time parses to midnight of that day.
    EXPECT_EQ(pl.parseDateTime(QStringLiteral("07.03.2026")), QDateTime(t.date(), QTime(0, 0)));
    EXPECT_FALSE(pl.parseDate(QStringLiteral("2026-03-07")).isValid());
}

// Purchase times are written digit by digit from the patterns taken apart once; whatever the
// workstation's patterns, the text must be the one Qt writes from them.
TEST(RegionalTest, PurchaseTimesReadAsQtWritesThem) {
    const std::pair<const char*, const char*> patterns[] = {
        {"dd.MM.yyyy", "HH:mm:ss"},     {"d.M.yy", "H:m:s"},         {"yyyy-MM-dd", "hh:mm:ss.zzz"},
        {"M/d/yyyy", "h:mm"},           {"dd MMM yyyy", "HH:mm:ss"}, {"dd.MM.yyyy", "hh:mm AP"},
        {"'dnia' dd.MM.yyyy", "HH:mm"},
    };
    // The moments cover single-digit fields, milliseconds of 999 and 7, a year below 1000 and an
    // invalid QTime.
    const std::pair<QDate, QTime> moments[] = {
        {QDate(2026, 3, 7), QTime(9, 5, 2)}, {QDate(2026, 12, 31), QTime(23, 59, 59, 999)},
        {QDate(1899, 12, 30), QTime(0, 0)},  {QDate(2000, 1, 1), QTime(12, 0, 0, 7)},
        {QDate(999, 5, 4), QTime(1, 2, 3)},  {QDate(2026, 3, 7), QTime()},
    };
    for (const auto& [date, time] : patterns) {
        const Regional r({QChar(','), QString::fromLatin1(date), QString::fromLatin1(time),
                          QStringLiteral("WINDOWS-1250")});
        // The expected text is Qt's own toString for each half, joined by one space.
        for (const auto& [d, t] : moments)
            EXPECT_EQ(r.formatDateTime(d, t), d.toString(QString::fromLatin1(date)) + u' ' +
                                                  t.toString(QString::fromLatin1(time)))
                << date << ' ' << time << ' ' << d.toString(Qt::ISODate).toStdString();
    }
}

TEST(RegionalTest, CodePageKeepsPolishLettersAndMarksTheRest) {
    const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    const QByteArray bytes = pl.toAnsi(polish);
    // Each of the 18 Polish letters becomes one byte, and fromAnsi turns the bytes back into the
    // same letters.
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 0xA3); // Ł in Windows-1250
    EXPECT_EQ(pl.fromAnsi(bytes.toStdString()), polish);
    // The euro sign has a byte in this code page; Cyrillic has none and becomes a question mark.
    EXPECT_EQ(pl.toAnsi(QStringLiteral("a€ж")), QByteArray("a\x80?"));
}

} // namespace

namespace {

TEST(RegionalTest, LongDatesAndUpperCaseFollowThePolishLanguage) {
    // Month names are in the genitive case, and the day keeps its leading zero.
    EXPECT_EQ(pl.formatLongDate(QDate(2026, 12, 5)), QStringLiteral("05 grudnia 2026"));
    EXPECT_EQ(pl.formatLongDate(QDate(2026, 3, 1)), QStringLiteral("01 marca 2026"));
    EXPECT_EQ(pl.toUpper(QStringLiteral("łukasz żółć")), QStringLiteral("ŁUKASZ ŻÓŁĆ"));
}

} // namespace
