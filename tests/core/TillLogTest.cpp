/*
 * Tests the till log. tillLog::open sets the file and its size limit, tillLog::write adds one
 * timestamped line per event, and tillLog::close ends logging. Writes before open or after close
 * are dropped. A full log is moved to the same name with .1 appended, and the log files and the
 * folders made for them are the user's only.
 */
#include "core/TillLog.h"

#include "support/FileModes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are skipped, so a trailing newline adds no entry.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(TillLogTest, LinesCarryTimeEventAndDetailAndTheLogStaysBounded) {
    QTemporaryDir dir;
    // The two folders above the log do not exist yet, so open must create them.
    const QString path = dir.filePath(QStringLiteral("state/tarvik/tarvik.log"));
    tillLog::write(QStringLiteral("SALE"), QStringLiteral("before the log is open"));
    tillLog::open(path, 1000);
    // Both CR LF and LF breaks become " | ", so this event stays on one line.
    tillLog::write(QStringLiteral("ERROR"), QStringLiteral("Pierwsza linia\r\ndruga\nwiersz"));
    ASSERT_EQ(linesOf(path).size(), 1);
    // The line holds the date, the time to the millisecond, the event name and then the detail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} ERROR )"
                                                  R"(Pierwsza linia \| druga \| wiersz$)"))
                    .match(linesOf(path).constFirst())
                    .hasMatch())
        << linesOf(path).constFirst().toStdString();

    for (int i = 0; i < 100; ++i)
        tillLog::write(QStringLiteral("SALE"), QStringLiteral("sprzedaż nr %1").arg(i));
    tillLog::close();
    tillLog::write(QStringLiteral("SALE"), QStringLiteral("after the log is closed"));

    EXPECT_LE(QFile(path).size(), 1000);
    EXPECT_LE(QFile(path + ".1").size(), 1000);
    // More than half the limit in .1 shows the log is moved when it is nearly full, not early.
    EXPECT_GT(QFile(path + ".1").size(), 500);
    EXPECT_TRUE(linesOf(path).constLast().endsWith(QStringLiteral("SALE sprzedaż nr 99")));
    // The older file comes first, so the search covers both files in the order they were written.
    const QString all = (linesOf(path + ".1") + linesOf(path)).join('\n');
    EXPECT_FALSE(all.contains(QStringLiteral("before the log is open")));
    EXPECT_FALSE(all.contains(QStringLiteral("after the log is closed")));
}

TEST(TillLogTest, TheLogAndItsFolderAreTheUsersOnlyAlsoWhereAnEarlierVersionLeftThemOpen) {
    const PermissiveUmask umask;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("state/tarvik"));
    const QString path = folder + QStringLiteral("/tarvik.log");
    for (bool earlier : {false, true}) {
        if (earlier) {
            // The second pass loosens the folder and the log left by the first pass.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        }
        // Each line is about 49 bytes: 23 for the timestamp plus SALE, the detail and the
        // separators. Ten lines pass the 200-byte limit and force a .1 file.
        tillLog::open(path, 200);
        for (int i = 0; i < 10; ++i)
            tillLog::write(QStringLiteral("SALE"), QStringLiteral("Kowalski Jan, fotel"));
        tillLog::close();
        EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("state"))), 0700u);
        EXPECT_EQ(fileMode(folder), 0700u);
        EXPECT_EQ(fileMode(path), 0600u);
        EXPECT_EQ(fileMode(path + QStringLiteral(".1")), 0600u); // rotated on the way
    }
}

} // namespace
