/*
 * Checks the CSV form of a grid and the way GridReportExport's buttons lead to a CSV file or a
 * preview. gridCsv builds the bytes in memory, writeGridCsv writes the same bytes to a file, and
 * csvFileName turns a report title into a file name. GridReportExport asks its questions through
 * ScriptedDialogs. Each test queues the answers with answerConfirm before it clicks, and
 * afterwards reads what was shown. The fixture runs each test in a temporary current folder, where
 * the exported files land, with a grid that has a hidden column, a moved column and sorted rows.
 */
#include "reports/GridReportExport.h"
#include "core/Regional.h"
#include "grid/GridView.h"
#include "reports/GridCsv.h"
#include "reports/ReportLinks.h"

#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A missing or unreadable file gives an empty array.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test works in a folder of its own, as the till works in its current folder.
class GridReportExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the folder cannot be entered, the ASSERT stops the test before any file is written in
        // the wrong place.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        grid.setColumns({{QStringLiteral("NAZWA"), 80},
                         {QStringLiteral("OPIS"), 80},
                         {QStringLiteral("UKRYTA"), 80},
                         {QStringLiteral("CENA"), 50, GridColumn::Type::Float}});
        // The quotes, the ';' and the line break test the quoting of fields, and "ł" tests UTF-8
        // output.
        const QStringList names = {QStringLiteral("Fotel \"Max\""), QStringLiteral("Sofa"),
                                   QStringLiteral("Biurko")};
        const QStringList notes = {QStringLiteral("a;b"), QStringLiteral("dwa\nwiersze"),
                                   QStringLiteral("ł")};
        for (int r = 0; r < 3; ++r) {
            grid.appendRow();
            grid.setCell(r, 0, names[r]);
            grid.setCell(r, 1, notes[r]);
            // The hidden column's text must never reach the CSV.
            grid.setCell(r, 2, QStringLiteral("nie widać"));
        }
        grid.setCell(0, 3, 19.99);
        grid.setCell(2, 3, 5.0); // the sofa's price stays empty
        // As the cashier left the grid: a column hidden, the price dragged before the
        // description, rows sorted by name.
        grid.setColumnHidden(2, true);
        // After the move the visual order is NAZWA, CENA, OPIS, with UKRYTA hidden.
        grid.horizontalHeader()->moveSection(3, 1);
        // Sorting by name puts the rows in the order Biurko, Fotel "Max", Sofa.
        grid.sortByColumn(0, Qt::AscendingOrder);
    }

    // The old folder is restored before the temporary one is removed in the member's destructor.
    void TearDown() override { QDir::setCurrent(startFolder); }

    static QString location(const QString& file) {
        // This is the notice shown after a CSV save: "The CSV file has been saved at:" with CRLF,
        // then the path.
        return QStringLiteral("Plik z rozszerzeniem CSV został zapisany w lokalizacji:\r\n") + file;
    }

    // It is read when the fixture is built, before SetUp changes the folder. reportExport is
    // declared after dialogs because it keeps them.
    const QString startFolder = QDir::currentPath();
    QTemporaryDir folder;
    GridView grid;
    ScriptedDialogs dialogs;
    GridReportExport reportExport{dialogs};
};

TEST_F(GridReportExportTest, CsvHoldsTheGridAsShown) {
    // The file starts with the UTF-8 byte-order mark and uses ';' as separator and CRLF between
    // lines, with none after the last. Texts are quoted with inner quotes doubled and a line break
    // kept inside the quotes. Prices stay bare with a decimal comma, and an empty price is an
    // empty field.
    EXPECT_EQ(gridCsv(grid), QByteArray("\xEF\xBB\xBF"
                                        "\"NAZWA\";\"CENA\";\"OPIS\"\r\n"
                                        "\"Biurko\";5;\"\xC5\x82\"\r\n"
                                        "\"Fotel \"\"Max\"\"\";19,99;\"a;b\"\r\n"
                                        "\"Sofa\";;\"dwa\nwiersze\""));
    grid.clear();
    // A cleared grid keeps its columns, so only the header line is left.
    EXPECT_EQ(gridCsv(grid), QByteArray("\xEF\xBB\xBF\"NAZWA\";\"CENA\";\"OPIS\""));
}

// The file is written in pieces; whatever the piece boundaries cut through (a quoted field, a
// two-byte letter, a line break inside a cell), the file must be the grid's CSV as one text
// made field by field, the way the export first did it.
TEST_F(GridReportExportTest, AStreamedFileOfManyRowsIsByteForByteTheGridsCsv) {
    grid.setRowCount(20000);
    for (int r = 3; r < 20000; ++r) {
        grid.setCell(r, 0, QStringLiteral("Narożnik \"Łoś\" nr %1").arg(r));
        // Odd rows get a ';' and a line break, while even rows are left empty, which must come out
        // unquoted.
        grid.setCell(r, 1, r % 2 ? QStringLiteral("gęś;\nżółw") : QString());
        // Prices are set on rows not divisible by 3; r/8 gives fractions such as 0.125.
        if (r % 3)
            grid.setCell(r, 3, r / 8.0);
    }
    auto quoted = [](QString text) {
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
               QLatin1Char('"');
    };
    const QAbstractItemModel& shown = *grid.model();
    const QHeaderView& header = *grid.horizontalHeader();
    QString expected = QStringLiteral("\uFEFF");
    // r = −1 stands for the header line. CRLF comes before each data row, so nothing follows the
    // last one.
    for (int r = -1; r < shown.rowCount(); ++r) {
        if (r >= 0)
            expected += QStringLiteral("\r\n");
        bool first = true;
        for (int visual = 0; visual < header.count(); ++visual) {
            // The columns are walked in visual order and mapped to the model's logical columns,
            // skipping the hidden one.
            const int c = header.logicalIndex(visual);
            if (grid.isColumnHidden(c))
                continue;
            if (!first)
                expected += QLatin1Char(';');
            first = false;
            const QString text = r < 0 ? shown.headerData(c, Qt::Horizontal).toString()
                                       : shown.index(r, c).data().toString();
            // Captions are always quoted. Text cells are quoted only when not empty, and prices
            // (column 3) are never quoted.
            if (r < 0 || (c != 3 && !text.isEmpty()))
                expected += quoted(text);
            else
                expected += text;
        }
    }
    const QString file = folder.filePath(QStringLiteral("raport.csv"));
    writeGridCsv(grid, file);
    EXPECT_EQ(contents(file), expected.toUtf8());
    // The streamed file and the in-memory CSV must both equal the text built field by field.
    EXPECT_EQ(gridCsv(grid), expected.toUtf8());
}

TEST_F(GridReportExportTest, CsvFileNames) {
    struct Case {
        const char *base, *file;
    };
    for (const Case& k :
         {Case{"TRALEX_Raport", "TRALEX_Raport.csv"}, Case{"raport.txt", "raport.csv"},
          Case{"a.b.c", "a.b.csv"}, Case{".ukryty", ".csv"},
          Case{"od_01/02/2020_do_29/02/2020", "od_01_02_2020_do_29_02_2020.csv"}})
        EXPECT_EQ(csvFileName(QString::fromUtf8(k.base)), QString::fromUtf8(k.file)) << k.base;
    // Cut to what the file system takes, the extension kept.
    const QString longName = csvFileName(QString(300, QChar(u'ł')));
    // A name of 300 letters is cut to 122 letters, followed by ".csv".
    EXPECT_EQ(longName, QString(122, QChar(u'ł')) + QStringLiteral(".csv"));
}

// The date-range report is named after its bounds in the workstation's short date form; the
// last '.' of that name starts the extension, and a separator in a date cannot make a path.
TEST_F(GridReportExportTest, DateRangeFileNameFollowsTheShortDateForm) {
    struct Case {
        const char *shortDate, *file;
    };
    const Case cases[] = {
        {"dd.MM.yyyy",
         "TRALEX_Raport_sprzedazy_dla_wybranego_zakresu_dat_od_01.02.2020_do_29.02.csv"},
        {"yyyy-MM-dd",
         "TRALEX_Raport_sprzedazy_dla_wybranego_zakresu_dat_od_2020-02-01_do_2020-02-29.csv"},
        {"dd/MM/yyyy",
         "TRALEX_Raport_sprzedazy_dla_wybranego_zakresu_dat_od_01_02_2020_do_29_02_2020.csv"},
    };
    for (const Case& k : cases) {
        const Regional regional({QChar(','), QString::fromUtf8(k.shortDate),
                                 QStringLiteral("HH:mm:ss"), QStringLiteral("WINDOWS-1250")});
        // Exactly one answer, No, is queued for the question that generate asks.
        dialogs.answerConfirm(ModalResult::No);
        reportExport.generate(grid, dxcpPrintGridReportForSellsLink3(
                                        QDateTime(QDate(2020, 2, 1), QTime(0, 0)),
                                        QDateTime(QDate(2020, 2, 29), QTime(0, 0)), regional));
        EXPECT_EQ(QDir::current().entryList(QDir::Files), QStringList{QString::fromUtf8(k.file)});
        // The file is removed so that the next case's listing starts empty.
        for (const QString& f : QDir::current().entryList(QDir::Files))
            QFile::remove(f);
    }
}

TEST_F(GridReportExportTest, OnlyTheAnswerPdfOpensThePreview) {
    struct Case {
        std::function<void()> click;
        const char *title, *header;
    };
    const Case buttons[] = {
        {[&] { reportExport.GenerateReportImportCSVButtonClick(grid); },
         "TRALEX_Uzyskane_bledy_podczas_importu_pliku_CSV",
         "UZYSKANE BŁĘDY PODCZAS IMPORTU PLIKU CSV"},
        {[&] { reportExport.GenerateReportInModifyPriceModeButtonClick(grid); },
         "TRALEX_Wszystkie_artykuly_znajdujace_sie_w_bazie",
         "WSZYSTKIE ARTYKUŁY ZNAJDUJĄCE SIĘ W BAZIE"},
    };
    const QString sure = QStringLiteral("Czy na pewno wygenerować raport?");
    const QString form = QStringLiteral("Jaka forma raportu jest dla Ciebie odpowiednia?");
    for (const Case& b : buttons) {
        const QString title = QString::fromUtf8(b.title);
        const QString file = folder.filePath(title + QStringLiteral(".csv"));
        // Answering No, or closing the first question, must end the handler after that single
        // question, with no file written.
        for (const int no :
             {ModalResult::No, ModalResult::Cancel}) { // "NIE", or the question closed
            // Only the dialogs shown after this count belong to this click.
            const qsizetype before = dialogs.dialogs().size();
            dialogs.answerConfirm(no);
            b.click();
            EXPECT_EQ(dialogs.shown().mid(before), QStringList{sure});
        }

        dialogs.answerConfirm(ModalResult::Yes);
        // Yes at the question of form picks PDF, so the preview opens with the link's title and
        // header, and no CSV is written.
        dialogs.answerConfirm(ModalResult::Yes);
        b.click();
        const ScriptedDialogs::Shown& preview = dialogs.dialogs().last();
        EXPECT_EQ(preview.kind, ScriptedDialogs::Kind::Preview);
        EXPECT_EQ(preview.text, title);
        EXPECT_EQ(preview.caption, QString::fromUtf8(b.header));
        EXPECT_FALSE(QFile::exists(file));

        for (const int csv :
             {ModalResult::No, ModalResult::Cancel}) { // "CSV", or the question closed or escaped
            const qsizetype before = dialogs.dialogs().size();
            dialogs.answerConfirm(ModalResult::Yes);
            // No or Cancel at the question of form picks CSV. The three texts shown are then the
            // first question, the question of form and the notice of where the file went.
            dialogs.answerConfirm(csv);
            b.click();
            EXPECT_EQ(dialogs.shown().mid(before), (QStringList{sure, form, location(file)}));
            EXPECT_EQ(dialogs.dialogs()[before + 1].buttons,
                      (QStringList{QStringLiteral("PDF"), QStringLiteral("CSV")}));
            // The file must hold exactly the grid's in-memory CSV.
            EXPECT_EQ(contents(file), gridCsv(grid));
        }
    }
}

TEST_F(GridReportExportTest, ASecondExportOverwritesTheFile) {
    const QString file = folder.filePath(QStringLiteral("TRALEX_Raport.csv"));
    writeGridCsv(grid, file);
    // Changing a cell makes the second file differ from the first.
    grid.setCell(0, 0, QStringLiteral("Komoda"));
    writeGridCsv(grid, file);
    EXPECT_EQ(contents(file), gridCsv(grid));
    EXPECT_TRUE(contents(file).contains("Komoda"));
}

// A full disk: the report saved before stays as it was and the reason is given.
TEST_F(GridReportExportTest, AFullDiskLeavesTheEarlierFileAndSaysWhy) {
    const QString file = folder.filePath(QStringLiteral("TRALEX_Raport.csv"));
    writeGridCsv(grid, file);
    const QByteArray earlier = contents(file);
    // With 2000 rows the CSV far exceeds 16 KiB, and the limit is set while it is written.
    for (int r = 0; r < 2000; ++r) { // far more than the limit, and more than one write
        grid.appendRow();
        grid.setCell(grid.rowCount() - 1, 0, QStringLiteral("Narożnik %1").arg(r));
    }
    const QString failure = failureUnderFileSizeLimit(16 * 1024, [&] { writeGridCsv(grid, file); });
    EXPECT_EQ(failure, QStringLiteral("Nie udało się zapisać pliku „%1”: File too large\n"
                                      "Poprzednia wersja pliku pozostała bez zmian.")
                           .arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(contents(file), earlier);
    // No temporary or partly written file may remain beside the earlier one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("TRALEX_Raport.csv")});
}

TEST_F(GridReportExportTest, AFileThatCannotBeWrittenEndsTheHandlerWithoutTheNotice) {
    // A folder in the file's place cannot be replaced by a file, whoever runs the test.
    ASSERT_TRUE(QDir(folder.path())
                    .mkdir(QStringLiteral("TRALEX_Wszystkie_artykuly_znajdujace_sie_w_bazie.csv")));
    dialogs.answerConfirm(ModalResult::Yes);
    // Yes and then No choose the CSV. The write then fails on the folder, so the handler throws
    // before the notice of where the file was saved is shown.
    dialogs.answerConfirm(ModalResult::No);
    EXPECT_THROW(reportExport.GenerateReportInModifyPriceModeButtonClick(grid), std::runtime_error);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace
