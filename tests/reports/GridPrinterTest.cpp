/*
 * Checks that GridPrinter lays a GridView out as landscape A4 report pages and that its PDFs,
 * prints and preview agree with one another. Each test fills the fixture's grid, builds a
 * GridPrinter from one of the report links and writes or prints. It then reads the result back
 * through the PDF helpers and the poppler tools pdftotext and pdftoppm. wordBox and pdfWords turn
 * pdftotext's -bbox output into word boxes in points, so the tests can compare positions and
 * sizes. The fixture gives every test a fresh temporary folder and a fixed PDF path inside it.
 */
#include "grid/GridPrinter.h"
#include "core/Regional.h"
#include "grid/GridView.h"
#include "grid/ReportPreview.h"
#include "reports/ReportLinks.h"
#include "reports/SalesReport.h"
#include "ui/QtDialogs.h"

#include "support/FileSizeLimit.h"
#include "support/PdfReaders.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// There are 72 points to an inch and 25.4 mm to an inch, so 1 mm is about 2.835 pt.
constexpr qreal pointsPerMm = 72 / 25.4;
// A4 is 297 × 210 mm, which is about 841.9 × 595.3 pt; the long side is the page width because the
// reports are landscape.
constexpr qreal a4Long = 297 * pointsPerMm, a4Short = 210 * pointsPerMm;

// The box of the first word of page 1 with the given text, in points from the top left.
QRectF wordBox(const QString& pdf, const QString& word) {
    // With -bbox, pdftotext writes each word as a <word> element carrying its box. The -f 1 -l 1
    // options limit it to page 1, and "-" sends the output to standard output.
    const QString html =
        runProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                    QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // The word is escaped so that "1/1" is matched literally. The pattern must match the whole
    // text of an element, so "NAZWA" never matches inside "TKANINA_NAZWA".
    const QRegularExpression tag(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">%1</word>")
                                     .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = tag.match(html);
    // When the word is missing, the function returns a null rectangle at 0,0. The position checks
    // that follow then fail instead of reading garbage.
    if (!m.hasMatch())
        return {};
    // xMin/yMin is the top-left corner and xMax/yMax is the bottom-right one; y grows down from
    // the top of the page.
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// A sales report of `rows` orders, each with a number of its own in the ODWO_ID column.
void fillSalesGrid(GridView& grid, int rows) {
    // The columns must be set before any cell, because cells are addressed by the column
    // constants.
    grid.setColumns(allSellsColumns());
    for (int r = 0; r < rows; ++r) {
        grid.appendRow();
        grid.setCell(r, SellsName, QStringLiteral("Narożnik Łoś"));
        grid.setCell(r, SellsFabricName, QStringLiteral("Żółta gęś"));
        // Each ID is padded to three digits: row 0 gives "R001" and row 119 gives "R120". No ID is
        // then a substring of another, which the count checks rely on.
        grid.setCell(r, SellsOdwoId, QStringLiteral("R%1").arg(r + 1, 3, 10, QLatin1Char('0')));
        grid.setCell(r, SellsAmount, QStringLiteral("1"));
        grid.setCell(r, SellsDate, QStringLiteral("21.11.2019 12:00:00"));
        grid.setCell(r, SellsSurname, QStringLiteral("Wiśniewska"));
    }
}

// Members are built in the order they are declared, so folder exists before pdf asks it for a file
// path.
class GridPrinterTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString pdf = folder.filePath(QStringLiteral("raport.pdf"));
    GridView grid;
};

// At 120 rows the report runs to more than one page, so page breaks and headers on later pages get
// checked.
TEST_F(GridPrinterTest, PrintsEveryRowInDisplayOrderUnderRepeatedHeaders) {
    fillSalesGrid(grid, 120);
    // Sorting in descending order makes the order on screen differ from the order of insertion.
    // This shows that the printer follows the view.
    grid.sortByColumn(SellsOdwoId, Qt::DescendingOrder);
    const GridPrinter printer(grid, dxcpPrintGridReportForSellsLink1());
    printer.writePdf(pdf);

    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Title")),
              QStringLiteral("TRALEX_Raport_sprzedazy_dla_wszystkich_pracownikow"));
    const QStringList size =
        pdfInfo(pdf, QStringLiteral("Page size")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // pdfinfo reports the size as "W x H pts …", so a split on spaces puts the width at index 0
    // and the height at index 2.
    ASSERT_GE(size.size(), 3);
    EXPECT_NEAR(size[0].toDouble(), a4Long, 0.5);
    EXPECT_NEAR(size[2].toDouble(), a4Short, 0.5);
    const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    EXPECT_GT(pages, 1);

    QString all;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdfPageText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("RAPORT SPRZEDAŻY DLA WSZYSTKICH PRACOWNIKÓW")));
        // Every page footer must read "page/total", for example "2/3".
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(p).arg(pages))) << "page " << p;
        // The column captions must appear again on every page, not only on the first.
        for (const char* caption : {"NAZWA", "TKANINA_NAZWA", "ILOŚĆ", "DATA ZAKUPU", "ZAKŁAD"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << " on page " << p;
        all += text;
    }
    // Each row prints its fabric and surname once, so a count of 120 means no row was lost or
    // repeated at a page break.
    EXPECT_EQ(all.count(QStringLiteral("Żółta gęś")), 120);
    EXPECT_EQ(all.count(QStringLiteral("Wiśniewska")), 120);
    // The loop walks from R120 down to R001, and each ID's position in the joined text must grow.
    // This proves that the descending order holds across page breaks.
    qsizetype at = -1;
    for (int r = 120; r >= 1; --r) { // sorted descending
        const QString id = QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(all.count(id), 1) << id.toStdString();
        const qsizetype next = all.indexOf(id);
        EXPECT_GT(next, at) << id.toStdString();
        at = next;
    }
}

TEST_F(GridPrinterTest, HeaderFooterAndGridSitWhereTheLinkSays) {
    struct Case {
        PrintLink link;
        // These are the margins expected from each link. For the first case the footer centre is
        // (20.9·2.835 + 841.9 − 24.8·2.835)/2 ≈ 415.4 pt.
        qreal left, top, right; // margins, mm
    };
    const Case cases[] = {{dxcpPrintGridReportForSellsLink1(), 20.9, 19.5, 24.8},
                          {dxcpPrintGridReportImportCSVLink1(), 19.5, 24.8, 19.5}};
    fillSalesGrid(grid, 3);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.link.title.toStdString());
        GridPrinter(grid, k.link).writePdf(pdf);
        // section(' ', 0, 0) keeps the header text up to its first space, because pdftotext
        // reports single words.
        const QRectF header = wordBox(pdf, k.link.pageHeader.section(QLatin1Char(' '), 0, 0));
        const QRectF footer = wordBox(pdf, QStringLiteral("1/1"));
        const QRectF firstCaption = wordBox(pdf, QStringLiteral("NAZWA"));
        // The header's top must lie 14.5 mm (about 41.1 pt) below the page edge. A tolerance of
        // 1.5 pt is about half a millimetre.
        EXPECT_NEAR(header.top(), 14.5 * pointsPerMm, 1.5);
        // a4Short is the height of the landscape page, so the footer must end 14.5 mm above the
        // bottom edge.
        EXPECT_NEAR(footer.bottom(), a4Short - 14.5 * pointsPerMm, 1.5);
        // Centred between the margins.
        EXPECT_NEAR(footer.center().x(),
                    (k.left * pointsPerMm + a4Long - k.right * pointsPerMm) / 2, 1.5);
        // The first caption must sit 0.8 mm inside the grid's top-left margin corner; for the
        // first link that is 21.7 mm, about 61.5 pt, from the left.
        EXPECT_NEAR(firstCaption.left(), (k.left + 0.8) * pointsPerMm, 1.5);
        EXPECT_NEAR(firstCaption.top(), (k.top + 0.8) * pointsPerMm, 1.5);
    }
}

// The report of all sales prints its cells at 9 points; every other report at the links' common
// default, as the PDF's word boxes show.
TEST_F(GridPrinterTest, OnlyTheAllSalesReportPrintsLarger) {
    fillSalesGrid(grid, 1);
    // Each call writes over the same PDF and measures the height of one surname's box, which
    // scales with the font size.
    const auto cellHeight = [&](const PrintLink& link) {
        GridPrinter(grid, link).writePdf(pdf);
        return wordBox(pdf, QStringLiteral("Wiśniewska")).height();
    };
    // The date-range link needs a Regional to format its dates. Only the text height matters here,
    // so the current time will do.
    const Regional& pl = Regional::polish();
    const qreal allSales = cellHeight(dxcpPrintGridReportForSellsLink1());
    const qreal standard = cellHeight(dxcpPrintModifyPricesGridLink1());
    // This assert guards the division on the next line against a word that was not found.
    ASSERT_GT(standard, 0);
    // A ratio of 9/8 means the other links print at 8 points, so the all-sales cells are 12.5%
    // taller.
    EXPECT_NEAR(allSales / standard, 9.0 / 8.0, 0.02);
    EXPECT_NEAR(cellHeight(dxcpPrintGridReportForSellsLink2()), standard, 0.01);
    EXPECT_NEAR(cellHeight(dxcpPrintGridReportForSellsLink3(QDateTime::currentDateTime(),
                                                            QDateTime::currentDateTime(), pl)),
                standard, 0.01);
    EXPECT_NEAR(cellHeight(dxcpPrintGridReportImportCSVLink1()), standard, 0.01);
}

TEST_F(GridPrinterTest, AnEmptyGridIsOnePageOfHeadersAndHiddenColumnsAreLeftOut) {
    // Zero rows sets up the columns alone.
    fillSalesGrid(grid, 0);
    grid.setColumnHidden(SellsFabricName, true);
    GridPrinter(grid, dxcpPrintModifyPricesGridLink1()).writePdf(pdf);
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = pdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("WSZYSTKIE ARTYKUŁY ZNAJDUJĄCE SIĘ W BAZIE")));
    EXPECT_TRUE(text.contains(QStringLiteral("1/1")));
    // A caption that stays visible still prints, while the hidden fabric column is left out.
    EXPECT_TRUE(text.contains(QStringLiteral("KOD_POCZTOWY")));
    EXPECT_FALSE(text.contains(QStringLiteral("TKANINA_NAZWA")));
}

TEST_F(GridPrinterTest, APdfThatCannotBeWrittenThrows) {
    // A folder now stands where the PDF should go, so the save cannot create the file whatever the
    // user's rights.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("raport.pdf")));
    fillSalesGrid(grid, 1);
    EXPECT_THROW(GridPrinter(grid, dxcpPrintGridReportForSellsLink1()).writePdf(pdf),
                 std::runtime_error);
}

TEST_F(GridPrinterTest, AFullDiskLeavesTheEarlierPdfAndSaysWhy) {
    fillSalesGrid(grid, 3);
    const GridPrinter printer(grid, dxcpPrintGridReportForSellsLink1());
    printer.writePdf(pdf);
    // A file that cannot be opened reads as an empty array, so it differs from any PDF that was
    // written.
    const auto contents = [this] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray earlier = contents();
    // The grid is made much larger so that the new PDF outgrows the 8 KiB limit set on the next
    // line.
    fillSalesGrid(grid, 300);
    const QString failure = failureUnderFileSizeLimit(8 * 1024, [&] { printer.writePdf(pdf); });
    // The message means: "Could not save file „path”: File too large / The previous version of the
    // file was left unchanged."
    EXPECT_EQ(failure, QStringLiteral("Nie udało się zapisać pliku „%1”: File too large\n"
                                      "Poprzednia wersja pliku pozostała bez zmian.")
                           .arg(QDir::toNativeSeparators(pdf)));
    EXPECT_EQ(contents(), earlier);
    // Only the earlier PDF may remain. Hidden is included so that no leftover dot-file goes
    // unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("raport.pdf")});
}

// "Przerwij" while a PDF is written: the page count told after every page, and the file the
// cashier chose left exactly as it was, with nothing beside it.
TEST_F(GridPrinterTest, AStoppedSaveLeavesTheEarlierPdfAndNothingElse) {
    fillSalesGrid(grid, 3);
    GridPrinter(grid, dxcpPrintGridReportForSellsLink1()).writePdf(pdf);
    QFile earlierFile(pdf);
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    const QByteArray earlier = earlierFile.readAll();
    // The file is closed so that it can be reopened and read from its start after the stopped
    // save.
    earlierFile.close();

    fillSalesGrid(grid, 100);
    const GridPrinter printer(grid, dxcpPrintGridReportForSellsLink1());
    // With more than three pages, a stop after page 2 falls in the middle of the document.
    ASSERT_GT(printer.pageCount(), 3);
    QList<int> told;
    // The callback is told how many pages have been painted so far, and its result says whether to
    // go on. It returns true after page 1 and false after page 2, so two calls are made and
    // writePdf returns false.
    EXPECT_FALSE(printer.writePdf(pdf, [&told](int painted) {
        told << painted;
        return painted < 2;
    }));
    EXPECT_EQ(told, (QList<int>{1, 2}));
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlierFile.readAll(), earlier);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("raport.pdf")});

    told.clear();
    // A callback that always returns true lets the save finish. It is called once per page, with
    // the last call giving the page count.
    EXPECT_TRUE(printer.writePdf(pdf, [&told](int painted) {
        told << painted;
        return true;
    }));
    EXPECT_EQ(told.size(), printer.pageCount());
    EXPECT_EQ(told.constLast(), printer.pageCount());
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")).toInt(), printer.pageCount());
}

// Every word of a PDF as its reader finds it: the page (from 1), the text and its box.
struct PdfWord {
    // The page number comes from counting "<page" tags, so the first page's words get 1.
    int page;
    QString text;
    QRectF box;
};

std::vector<PdfWord> pdfWords(const QString& pdf) {
    const QString html = runProgram(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The first branch matches a page's opening tag and captures nothing. The second branch
    // captures a word's box and its text.
    const QRegularExpression tag(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" "
                                                "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // On the page branch the captures are null, not just empty, which tells it apart from a
        // word element that has empty text.
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// A save or a print sets a row's texts from glyphs looked up once, not through drawText; what
// the font cannot set glyph by glyph (a combining mark, right-to-left or shaped letters, a soft
// hyphen, a tab) still goes through drawText. Either way every word must land where drawText
// puts it when the same pages are painted the plain way, as the preview paints them.
TEST_F(GridPrinterTest, PrintedPagesSetEveryWordWhereDrawTextWould) {
    fillSalesGrid(grid, 40);
    const QStringList texts{
        QStringLiteral("Zoe\u0308 Łoś"),
        QStringLiteral("שלום Nowak"),
        QStringLiteral("تكية"),
        QStringLiteral("Ωμέγα Жук"),
        QStringLiteral("Kre\u00ADdens"),
        QStringLiteral("Stół\tdębowy"),
        QStringLiteral("Sofa narożna z funkcją spania i pojemnikiem na pościel, kolor grafitowy"),
    };
    // The texts go on rows 0, 5, …, 30 and on the row after each, so the seven texts fit within
    // the 40 rows and appear in both the name and the surname columns.
    for (int r = 0; r < texts.size(); ++r) {
        grid.setCell(r * 5, SellsName, texts[r]);
        grid.setCell(r * 5 + 1, SellsSurname, texts[r]);
    }
    // This six-digit amount is wider than the other cells' "1".
    grid.setCell(3, SellsAmount, QStringLiteral("123456"));
    const GridPrinter printer(grid, dxcpPrintGridReportForSellsLink1());
    ASSERT_GT(printer.pageCount(), 1);
    // A PDF's own resolution, and a printer's, where the pages are scaled to the device.
    for (const int dpi : {1200, 300}) {
        SCOPED_TRACE(dpi);
        // This reference PDF is painted page by page through paintPage, the way the preview
        // paints, and uses the printer's own page layout.
        const QString plain = folder.filePath(QStringLiteral("drawtext.pdf"));
        {
            QPdfWriter writer(plain);
            writer.setResolution(dpi);
            writer.setPageLayout(printer.pageLayout());
            QPainter painter(&writer);
            for (int p = 0; p < printer.pageCount(); ++p) {
                // A QPdfWriter already starts on a page, so a new page is opened only before the
                // second page and later ones.
                if (p > 0)
                    writer.newPage();
                // The device's logical DPI is passed so that paintPage can scale the page to the
                // writer's resolution.
                printer.paintPage(painter, p, writer.logicalDpiX());
            }
        }
        {
            // Each writer lives in its own block, so its PDF is finished when the block closes and
            // only then read by pdftotext.
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            ASSERT_EQ(printer.print(writer), printer.pageCount());
        }

        const std::vector<PdfWord> expected = pdfWords(plain);
        std::vector<PdfWord> printed = pdfWords(pdf);
        // Six columns of 40 rows alone give 240 words, so a smaller count means the reference lost
        // text.
        ASSERT_GT(expected.size(), 40u * 6);
        EXPECT_EQ(printed.size(), expected.size());
        for (const PdfWord& word : expected) {
            const auto same =
                std::find_if(printed.begin(), printed.end(), [&word](const PdfWord& w) {
                    // The differences of the two corners are checked, and matching corners also
                    // mean the same width and height. Each word must lie within 0.01 pt.
                    const QRectF d(w.box.topLeft() - word.box.topLeft(),
                                   w.box.bottomRight() - word.box.bottomRight());
                    return w.page == word.page && w.text == word.text &&
                           std::abs(d.left()) < 0.01 && std::abs(d.top()) < 0.01 &&
                           std::abs(d.width()) < 0.01 && std::abs(d.height()) < 0.01;
                });
            // A matched word is erased, so a repeated word such as "Łoś" cannot answer for two
            // words in the reference.
            if (same == printed.end())
                ADD_FAILURE() << "\"" << word.text.toStdString() << "\" on page " << word.page
                              << " at " << word.box.left() << ", " << word.box.top();
            else
                printed.erase(same);
        }
    }
}

// Where the desktop would open a URL.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // These are the URLs the desktop was asked to open, in the order they were asked.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name "open", which is why the class needs Q_OBJECT
    // and the .moc include at the end of the file.
    void open(const QUrl& url) { opened << url; }
};

TEST_F(GridPrinterTest, ThePreviewSavesThePdfUnderTheTitleAndOpensIt) {
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    UrlCatcher desktop;
    // This catches file: URLs so that the saved PDF is recorded instead of opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    fillSalesGrid(grid, 5);
    const PrintLink link = dxcpPrintGridReportForSellsLink2();
    QString proposed;

    // printPreview blocks in a modal loop; this timer fires inside that loop, when the preview is
    // the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return ADD_FAILURE() << "no preview";
        EXPECT_EQ(preview->windowTitle(), link.title);
        auto* save = preview->findChild<QAction*>(QStringLiteral("savePdfAction"));
        EXPECT_NE(preview->findChild<QAction*>(QStringLiteral("printAction")), nullptr);
        if (save) {
            // This timer is queued before the save is triggered. The file dialog's own modal loop
            // then runs it.
            QTimer::singleShot(0, [&] {
                auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!chooser)
                    return ADD_FAILURE() << "no file dialog";
                // The proposed name is recorded before selectFile replaces it with the test's
                // path.
                proposed = chooser->selectedFiles().value(0);
                chooser->selectFile(pdf);
                QMetaObject::invokeMethod(chooser, "accept");
            });
            save->trigger();
        }
        // Rejecting the preview ends its modal loop, so printPreview returns.
        preview->reject();
    });
    QtDialogs dialogs;
    const GridPrinter printer(grid, link);
    dialogs.printPreview(printer);

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir::setCurrent(startFolder);
    // The chooser must propose the link's title with ".pdf" in the current folder.
    EXPECT_EQ(proposed, folder.filePath(link.title + QStringLiteral(".pdf")));
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Title")), link.title);
    // The saved PDF must be opened exactly once, as a local file URL.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
}

// The preview paints the page asked for, from the same layout the PDF is written from.
TEST_F(GridPrinterTest, ThePreviewTurnsToAnyPageOfALongReport) {
    fillSalesGrid(grid, 400);
    const GridPrinter printer(grid, dxcpPrintGridReportForSellsLink1());
    // Both callbacks are left empty; the test only moves through the pages.
    ReportPreview preview(
        printer, [](QWidget&) {}, [](QWidget&) {});
    const int pages = printer.pageCount();
    ASSERT_GT(pages, 5);
    auto* pageBox = preview.findChild<QSpinBox*>(QStringLiteral("pageBox"));
    ASSERT_NE(pageBox, nullptr);
    // The spin box counts from 1 and shows the total as a suffix, for example " / 12".
    EXPECT_EQ(pageBox->suffix(), QStringLiteral(" / %1").arg(pages));
    preview.findChild<QAction*>(QStringLiteral("lastPageAction"))->trigger();
    // currentPage counts from 0 while the box counts from 1, so the last page is pages − 1 here
    // and pages in the box.
    EXPECT_EQ(preview.currentPage(), pages - 1);
    EXPECT_EQ(pageBox->value(), pages);
    preview.findChild<QAction*>(QStringLiteral("nextPageAction"))->trigger(); // stays on the last
    EXPECT_EQ(preview.currentPage(), pages - 1);
    // Page 3 in the box is page index 2.
    pageBox->setValue(3);
    EXPECT_EQ(preview.currentPage(), 2);

    printer.writePdf(pdf);
    // The written PDF must have as many pages as the preview offers.
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")).toInt(), pages);
}

// A report must read back as it was typed: numbers and words that fit a line are never cut,
// "fi" stays two letters in the text layer, nothing is printed past the page's right margin,
// and a short price list does not spread over many pages.
TEST_F(GridPrinterTest, APdfReadsBackAsTypedAndStaysInsideThePage) {
    grid.setColumns({{QStringLiteral("ODWO_ID"), 40},
                     {QStringLiteral("NAZWA"), 60},
                     {QStringLiteral("IMIE"), 30},
                     {QStringLiteral("OPIS"), 60},
                     {QStringLiteral("CENA_Z_VAT"), 20, GridColumn::Type::Float},
                     {QStringLiteral("ILOŚĆ"), 20, GridColumn::Type::Float}});
    const QString longWord = QStringLiteral("Konstantynopolitańczykowianeczkówna").repeated(4);
    for (int r = 0; r < 92; ++r) {
        grid.appendRow();
        grid.setCell(r, 0, QString::number(31000 + r));
        grid.setCell(r, 1, QStringLiteral("Profil fioletowy %1").arg(r));
        grid.setCell(r, 2, QStringLiteral("Agnieszka"));
        grid.setCell(r, 3, r == 5 ? longWord : QStringLiteral("Sofa rozkładana z funkcją spania"));
        // The prices are float cells, and the check expects them printed with a decimal comma,
        // "2499,99".
        grid.setCell(r, 4, 2499.99);
        grid.setCell(r, 5, 1.0);
    }
    GridPrinter(grid, dxcpPrintModifyPricesGridLink1()).writePdf(pdf);

    const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    EXPECT_GE(pages, 1);
    // 92 short rows must fit on at most four pages.
    EXPECT_LE(pages, 4);
    QString all;
    for (int p = 1; p <= pages; ++p)
        all += pdfPageText(pdf, p);
    EXPECT_EQ(all.count(QStringLiteral("2499,99")), 92);
    EXPECT_EQ(all.count(QStringLiteral("Agnieszka")), 92);
    EXPECT_EQ(all.count(QStringLiteral("Profil fioletowy")), 92);
    EXPECT_FALSE(all.contains(QChar(0xFB01))) << "a ligature in the text layer";
    EXPECT_TRUE(all.contains(QStringLiteral("Konstantynopolita"))); // split, but printed

    // Nothing drawn in the right margin (24.8 mm): render page 1 and look at that strip.
    const QString png = folder.filePath(QStringLiteral("strona"));
    // pdftoppm renders page 1 at 50 dpi. With -singlefile it adds no page number to the name, only
    // ".png".
    runProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // At 50 dpi the page is about 585 px wide; (297 − 24.8 + 1)/297 of that gives column 539. The
    // strip checked therefore starts 1 mm inside the right margin.
    const int marginStart = qCeil(page.width() * (297 - 24.8 + 1) / 297);
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = marginStart; x < page.width(); ++x)
            inked += qGray(page.pixel(x, y)) < 200;
    EXPECT_EQ(inked, 0);
    int gridInk = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < marginStart; ++x)
            gridInk += qGray(page.pixel(x, y)) < 200;
    // At least 1000 inked pixels are required left of the strip, so that a blank page cannot pass
    // the margin check.
    EXPECT_GT(gridInk, 1000) << "the page is blank";
}

// Columns that get exactly their longest word (the page has room for every word, not for every
// line) must still print that word whole: their edges are sums of shares of the page.
TEST_F(GridPrinterTest, AColumnGivenItsLongestWordPrintsItWhole) {
    grid.setColumns(allSellsColumns());
    const QStringList rows[] = {
        {"Łóżko kontynentalne Świtezianka 160", "Welur Magic Velvet 2216", "31005", "1",
         "04.08.2026 09:12:00", "Jan", "KOWALSKI", "Łódź", "90-001", "Piotrkowska 12/3", "DB"},
        {"Fotel obrotowy Żuraw", "Mikrofaza Enjoy 16", "31009", "1", "05.10.2026 10:17:00", "Jan",
         "KOWALSKI", "Łódź", "90-001", "Piotrkowska 12/3", "DB"},
    };
    for (const QStringList& row : rows) {
        // appendRow returns the index of the new row, and the cells are filled in column order.
        const int r = grid.appendRow();
        for (int c = 0; c < row.size(); ++c)
            grid.setCell(r, c, row[c]);
    }
    GridPrinter(grid, dxcpPrintGridReportForSellsLink2()).writePdf(pdf);

    // Splitting on whitespace means a word cut across lines would not match as a whole token.
    const QStringList words =
        pdfPageText(pdf, 1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const char* caption : {"NAZWA", "ILOŚĆ", "IMIE", "NAZWISKO", "ADRES", "ULICA", "ZAKŁAD"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(caption))) << caption;
    for (const char* cell : {"kontynentalne", "KOWALSKI", "Piotrkowska", "04.08.2026"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(cell))) << cell;
}

} // namespace

#include "GridPrinterTest.moc"
