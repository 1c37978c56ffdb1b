/*
 * Tests sending a statement to a printer and reading the printer's name from the settings file.
 * The printing test points a QPrinter at a PDF file and reads it back with pdfinfo and a page-text
 * helper, for both a one-page and a two-page statement. The settings test writes a small file for
 * each case and reads it with statementPrinterSetting.
 */
#include "sale/StatementPrinter.h"
#include "sale/Statement.h"
#include "support/PdfReaders.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Basket basketOf(int rows) {
    Basket basket;
    for (int i = 0; i < rows; ++i)
        basket.push_back(
            {"5", "1", QStringLiteral("Szafa %1").arg(i), QStringLiteral("S/%1/1").arg(i)});
    return basket;
}

// Qt's PDF output stands in for a printer: what reaches it is what a printer gets.
TEST(StatementPrinterTest, EveryPageIsOneA4PortraitSheetWithTheTextsOfThatPage) {
    // 41 rows is the first basket that pushes a row onto page 2, so both one-page and two-page
    // output are checked.
    for (int rows : {1, 41}) {
        SCOPED_TRACE(rows);
        const Statement statement(QDate(2026, 12, 5), QStringLiteral("Żaneta Wiśniewska"),
                                  basketOf(rows));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("oswiadczenie.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printStatement(statement, printer);

        // Asking for pages 1 to 99 makes pdfinfo print one size line for each page instead of only
        // for the first.
        const QString info = runProgram(QStringLiteral("pdfinfo"),
                                        {QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("99"), pdf});
        EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")).toInt(), statement.pageCount());
        // A4 portrait: 210 × 297 mm, 595 × 842 points, width before height.
        const QRegularExpression sizes(
            QStringLiteral("^Page +\\d+ size:\\s*([\\d.]+) x ([\\d.]+) pts \\(A4\\)$"),
            QRegularExpression::MultilineOption);
        int sheets = 0;
        for (auto it = sizes.globalMatch(info); it.hasNext(); ++sheets) {
            const QRegularExpressionMatch size = it.next();
            // 210 mm / 25.4 × 72 gives 595.28 points wide, and 297 mm gives 841.89 points high;
            // half a point allows for rounding in the PDF.
            EXPECT_NEAR(size.captured(1).toDouble(), 595.3, 0.5);
            EXPECT_NEAR(size.captured(2).toDouble(), 841.9, 0.5);
        }
        // The number of size lines must match the page count, so no sheet is missing or added.
        EXPECT_EQ(sheets, statement.pageCount());

        // Each page holds its own texts: the heading on the first, the buyer's name above the
        // signature line on the last.
        const QString first = pdfPageText(pdf, 1);
        EXPECT_TRUE(first.contains(QStringLiteral("05 grudnia 2026"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("Szafa 0")));
        const QString last = pdfPageText(pdf, statement.pageCount());
        EXPECT_TRUE(last.contains(QStringLiteral("Żaneta Wiśniewska"))) << last.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("(czytelny podpis)")));
        if (statement.pageCount() > 1) {
            EXPECT_FALSE(first.contains(QStringLiteral("Żaneta Wiśniewska")));
        }
    }
}

TEST(StatementPrinterTest, ThePrinterIsReadFromTheStatementGroupOfTheSettingsFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("tarvik.conf"));
    struct Case {
        QByteArray text;
        QString printer;
    } cases[] = {
        {"[database]\nhost=serwer\n", {}},
        {"[statement]\nprinter=default\n", QStringLiteral("default")},
        {"[statement]\nprinter = Biuro_HP \n", QStringLiteral("Biuro_HP")},
    };
    // A settings file that does not exist gives an empty printer name.
    EXPECT_EQ(statementPrinterSetting(dir.filePath(QStringLiteral("brak.conf"))), QString());
    // The same file is truncated and rewritten for each case; the third case shows that spaces
    // around the value are dropped.
    for (const Case& c : cases) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        EXPECT_EQ(statementPrinterSetting(ini), c.printer) << c.text.constData();
    }
}

} // namespace
