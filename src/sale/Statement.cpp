/*
 * Lays out the purchase statement once, in its constructor, as a list of texts, each fixed to a
 * page, a line and a horizontal position, and later paints that list onto an image or any painter.
 * The nested Writer holds the cursor, page number and tab stops that the heading, basket table and
 * declarations share, so those must run in that order on one Writer. The free functions turn a
 * statement into JPEG files whose names never clash with existing files, date it by the database
 * server's clock and, when a printer is given, print it as well.
 */
#include "sale/Statement.h"

#include "core/FilesFolder.h"
#include "core/SafeFileName.h"
#include "core/SafeFileWriter.h"
#include "core/TillLog.h"
#include "db/DbComponents.h"
#include "sale/JpegWriter.h"
#include "sale/StatementPrinter.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Justification = PlacedText::Justification;

constexpr double lineHeightInches = 0.2;
constexpr int pointSize = 12;

double pixels(double inches) {
    // Every length is kept in inches and becomes dots at 540 per inch; one line of 0.2 in is 108
    // dots.
    return inches * Statement::dotsPerInch;
}

QSize pagePixels() {
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // A4 is 210 × 297 mm, so 210/25.4 × 540 rounds to 4465 dots wide and 297/25.4 × 540 rounds to
    // 6314 dots high.
    return {qRound(pixels(mm.width() / 25.4)), qRound(pixels(mm.height() / 25.4))};
}

// The lowest line whose text still ends above the bottom edge.
int lastLineOfPage() {
    return static_cast<int>(pagePixels().height() / pixels(lineHeightInches));
}

// Arial, or its metric twin where Arial itself is not installed.
QFont statementFont(bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // 12 pt is 12/72 in, which at 540 dpi gives a 90-dot font; setting pixels ties it to the
    // statement's own dot grid.
    font.setPixelSize(qRound(pixels(pointSize / 72.0)));
    font.setBold(bold);
    return font;
}

// A Polish date as it is written in a letter: "05 grudnia 2026", the month named in the genitive.
QString cutToWidth(QString text, const QFontMetricsF& metrics, double width) {
    // Drops one character at a time from the end until the text's advance fits `width` dots; a
    // text too wide for even one character comes back empty.
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > width)
        text.chop(1);
    return text;
}

} // namespace

bool PlacedText::operator==(const PlacedText& other) const {
    return text == other.text && page == other.page && line == other.line && x == other.x &&
           justification == other.justification && bold == other.bold;
}

// Places texts the way a line printer with tab stops does: a cursor moves down line by line,
// each printed text goes into the next tab stop of the current line and is cut at its end until
// it fits the stop's width.
class Statement::Writer {
public:
    // Appends to the Statement's own list, held by reference, so that list must outlive the
    // Writer.
    explicit Writer(std::vector<PlacedText>& placed)
        : placed(placed) {}

    // Whether the line `advances` lines below the cursor is still on this page.
    bool onPage(int advances) const { return current + advances <= lastLine; }

    // Moving down always restarts at the first tab stop, but the stops stay set.
    void newLine(int count = 1) {
        current += count;
        nextTab = 0;
    }
    void newPage() {
        ++page;
        current = 0;
        nextTab = 0;
    }

    void clearTabs() {
        tabs.clear();
        nextTab = 0;
    }
    // Stops are used in the order they are set: the n-th printTab on a line takes the n-th stop.
    void setTab(double position, Justification justification, double width) {
        tabs.push_back({position, width, justification});
    }
    void setBold(bool on) { bold = on; }

    // Printing more texts on one line than there are stops makes at() throw std::out_of_range. The
    // cut uses the metrics of the current weight. A Right stop records its right edge, so the
    // quantity column set at 5.5 with width 2.0 ends its texts at 7.5 in.
    void printTab(const QString& text) {
        const Tab& tab = tabs.at(nextTab++);
        const QString cut =
            cutToWidth(text, bold ? boldMetrics : regularMetrics, pixels(tab.width));
        const double x =
            tab.justification == Justification::Right ? tab.position + tab.width : tab.position;
        placed.push_back({cut, page, current, x, tab.justification, bold});
    }
    // Uses no tab stop and is never cut; `position` is the text's middle, in inches.
    void printCentre(const QString& text, double position) {
        placed.push_back({text, page, current, position, Justification::Centre, bold});
    }

private:
    struct Tab {
        double position, width;
        Justification justification;
    };

    std::vector<PlacedText>& placed;
    // Built from the same fonts that paintPage draws with, so cutting and drawing agree on widths.
    const QFontMetricsF regularMetrics{statementFont(false)};
    const QFontMetricsF boldMetrics{statementFont(true)};
    const int lastLine = lastLineOfPage();
    std::vector<Tab> tabs;
    // Index of the stop the next printTab takes on the current line; newLine, newPage and
    // clearTabs reset it.
    std::size_t nextTab = 0;
    int page = 1;
    // Line of the cursor on the current page, counted from 0 at the top edge.
    int current = 0;
    bool bold = false;
};

// Expects three stops to be set and the cursor at the start of a line; prints the column titles
// bold, then sets the weight back to regular.
void Statement::printTableHeader(Writer& w) {
    w.setBold(true);
    w.printTab(QStringLiteral("NAZWA"));
    w.printTab(QStringLiteral("ETYKIETA"));
    w.printTab(QStringLiteral("ILOSC"));
    w.setBold(false);
}

// Each part continues from where the previous one left the cursor, so placed always ends with the
// signature label, whose page pageCount reports.
Statement::Statement(const QDate& date, const QString& buyer, const Basket& basket,
                     const Regional& regional) {
    Writer w(placed);
    printHeading(w, regional.formatLongDate(date));
    printBasket(w, basket);
    printDeclarations(w, buyer);
}

void Statement::printHeading(Writer& w, const QString& date) {
    w.newLine();
    w.clearTabs();
    w.setTab(3.0, Justification::Right, 4.5);
    w.newLine(2);
    w.printTab(QStringLiteral("Sosnowa Wola, dnia ") + date + QStringLiteral(" r."));

    w.newLine(3);
    w.clearTabs();
    w.setTab(5.0, Justification::Left, 4.5);
    w.printTab(QStringLiteral("Do Pracodawcy:"));
    w.newLine();
    w.setBold(true);
    w.printTab(QStringLiteral("TRALEX Sp. z o.o."));
    w.setBold(false);
    w.newLine();
    w.printTab(QStringLiteral("ul. Kwiatowa 5"));
    w.newLine();
    w.printTab(QStringLiteral("99-301 Sosnowa Wola"));

    w.newLine(4);
    // Clears the addressee stop, so that the stop set for the opening sentence below is the only
    // one on its line.
    w.clearTabs();
    w.setBold(true);
    w.printCentre(QStringLiteral("OŚWIADCZENIE"), 4.0);
    w.setBold(false);

    w.newLine(3);
    w.setTab(0.5, Justification::Left, 7.0);
    w.printTab(QStringLiteral("W związku z zakupem od Pracodawcy następujących mebli:"));
    w.clearTabs();
}

void Statement::printBasket(Writer& w, const Basket& basket) {
    w.newLine(2);
    w.setTab(0.5, Justification::Left, 3.5);
    w.setTab(4.0, Justification::Left, 3.5);
    w.setTab(5.5, Justification::Right, 2.0);
    printTableHeader(w);
    w.newLine();
    for (const BasketRow& row : basket) {
        if (!w.onPage(0)) { // the table goes on at the top of the next page, under its header
            w.newPage();
            w.newLine(3);
            printTableHeader(w);
            w.newLine();
        }
        w.printTab(row.productName);
        w.printTab(row.productLabel);
        w.printTab(row.amountToBuy);
        w.newLine();
    }
    w.clearTabs();
}

void Statement::printDeclarations(Writer& w, const QString& buyer) {
    // From the cursor below the table down to the signature label; they stay on one page.
    constexpr int closingLines = 17;
    if (!w.onPage(closingLines))
        w.newPage();

    w.newLine(6);
    w.setTab(0.5, Justification::Left, 7.0);
    for (const QString& line :
         {QStringLiteral("oświadczam, iż:"),
          QStringLiteral("- wiem, że zakupione meble nie są fabrycznie nowe i posiadają wady lub "
                         "uszkodzenia,"),
          QStringLiteral("- wiem, że zakupione meble są meblami poreklamacyjnymi i nie są objęte "
                         "gwarancją,"),
          QStringLiteral("- meble kupuję na potrzeby własne,"),
          QStringLiteral("- zobowiązuję się do nieodsprzedania mebli osobie trzeciej, w "
                         "szczególności na internetowych"),
          QStringLiteral("   serwisach lub portalach aukcyjnych.")}) {
        w.printTab(line);
        w.newLine();
    }

    w.newLine(2);
    // The buyer text passed by writeStatementJpeg, first name and surname, sits two lines under
    // the last condition.
    w.printTab(buyer);

    w.newLine(2);
    w.clearTabs();
    w.setTab(4.3, Justification::Left, 3.25);
    // The dotted signature line, cut to the 3.25 in stop if it is wider.
    w.printTab(QString(106, QLatin1Char('.')));
    w.clearTabs();
    w.setTab(5.3, Justification::Left, 3.0);
    w.newLine();
    w.printTab(QStringLiteral("(czytelny podpis)"));
    w.clearTabs();
}

QImage Statement::drawPage(int page) const {
    QImage image(pagePixels(), QImage::Format_RGB32);
    // 540 / 0.0254 is 21259.8, rounded to 21260 dots per metre, stored so the JPEG carries its 540
    // dpi.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A newly constructed QImage holds undefined pixel data, so it is filled white before
    // painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    return image;
}

// The painter's unit must be a 540-dpi dot; printStatement scales the printer's painter before
// calling this.
void Statement::paintPage(QPainter& painter, int page) const {
    painter.setPen(Qt::black);
    const QFont fonts[] = {statementFont(false), statementFont(true)};
    // Each text sits on the bottom of its line, its descenders inside the line.
    const double descent = QFontMetricsF(fonts[0]).descent();
    for (const PlacedText& t : placed) {
        if (t.page != page)
            continue;
        // The bool indexes the array: 0 is regular, 1 is bold.
        const QFont& font = fonts[t.bold];
        painter.setFont(font);
        const double width = QFontMetricsF(font).horizontalAdvance(t.text);
        // The stored x is an anchor, turned into the left edge here: a Right text's full width is
        // subtracted and a Centre text's half width, so the title at 4.0 in starts at 2160 dots
        // minus half its width.
        double left = pixels(t.x);
        if (t.justification == Justification::Right)
            left -= width;
        else if (t.justification == Justification::Centre)
            left -= width / 2;
        painter.drawText(QPointF(left, pixels(t.line * lineHeightInches) - descent), t.text);
    }
}

namespace {

// The names of a statement's pages when `sale` sets it apart.
QStringList pageFiles(const QString& firstName, const QString& surname, int pages,
                      const QString& sale) {
    QStringList files;
    for (int page = 1; page <= pages; ++page)
        files << statementFileName(firstName, surname, page, sale);
    return files;
}

// The plain names while none of their pages is in the folder, else the time of the sale, with a
// count after it for a second statement within the same second.
QStringList freeFileNames(const QString& firstName, const QString& surname, int pages,
                          const QDateTime& sold) {
    // This time format sorts by name in time order, so later statements list after earlier ones.
    const QString time = sold.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // Tries the plain names, then the sale time, then the time with _2, _3 and so on. It returns
    // the first set in which none of the pages exists, so a set that is only partly present is
    // skipped whole.
    for (int n = 0;; ++n) {
        const QString sale = n == 0   ? QString()
                             : n == 1 ? time
                                      : time + QLatin1Char('_') + QString::number(n);
        const QStringList files = pageFiles(firstName, surname, pages, sale);
        if (std::none_of(files.begin(), files.end(),
                         [](const QString& f) { return QFile::exists(f); }))
            return files;
    }
}

} // namespace

QString statementFileName(const QString& firstName, const QString& surname, int page,
                          const QString& sale) {
    const QString outputName = QStringLiteral("TRALEX_tarvik_oświadczenie_") + firstName +
                               QLatin1Char('_') + surname + QStringLiteral(".jpeg");
    // With no sale, page 2 ends in "2.jpg"; with a sale s, it ends in "_s_2.jpg".
    QString tail = QString::number(page) + QStringLiteral(".jpg");
    if (!sale.isEmpty())
        tail = QLatin1Char('_') + sale + QLatin1Char('_') + tail;
    // Only the part of the output name before its first '.' becomes the stem, and safeFileName
    // joins it with the tail.
    return safeFileName(outputName.left(outputName.indexOf(QLatin1Char('.'))), tail);
}

QDateTime currentServerTime(StoredProc& ibcspCurrentServerDate) {
    // Closed before opening, so each call opens the procedure again and reads the field from that
    // run.
    ibcspCurrentServerDate.close();
    ibcspCurrentServerDate.open();
    return ibcspCurrentServerDate.asDateTime("CURRENT_DATE_TO_RETURN");
}

QStringList writeStatementFiles(const Statement& statement, const QString& firstName,
                                const QString& surname, const QDateTime& sold) {
    // All page names are chosen together from the page count, so the pages of one statement share
    // one suffix.
    const QStringList names = freeFileNames(firstName, surname, statement.pageCount(), sold);
    const JpegWriter writer(Statement::jpegQuality, Statement::dotsPerInch);
    // Every page is written before any is made a file, so a disk that fills up on the way
    // leaves no half statement behind.
    std::vector<std::unique_ptr<SafeFileWriter>> files;
    for (int page = 1; page <= statement.pageCount(); ++page) {
        // Pages count from 1, while the list of names counts from 0.
        files.push_back(std::make_unique<SafeFileWriter>(names[page - 1]));
        files.back()->write(writer.encode(statement.drawPage(page)));
    }
    for (const auto& file : files)
        file->commit();
    return names;
}

WrittenStatement writeStatementJpeg(DbComponents& db, const Basket& basket,
                                    const QString& firstName, const QString& surname) {
    // One server time both dates the statement and names its files.
    const QDateTime now = currentServerTime(db.ibcspCurrentServerDate);
    // files stays empty until the statement exists, because the names depend on its page count.
    WrittenStatement written{Statement(now.date(), firstName + QLatin1Char(' ') + surname, basket,
                                       db.ibcdbTRALEX.regional()),
                             {}};
    written.files = writeStatementFiles(written.statement, firstName, surname, now);
    // Logs only the first page's name, with the page count and the folder.
    tillLog::write(QStringLiteral("EXPORT"), QStringLiteral("oświadczenie %1 (stron: %2) w %3")
                                                 .arg(written.files.constFirst())
                                                 .arg(written.statement.pageCount())
                                                 .arg(QDir::currentPath()));
    return written;
}

void GenerateStatementJpeg(Dialogs& dialogs, DbComponents& db, const Basket& basket,
                           const QString& firstName, const QString& surname,
                           const QString& printer) {
    // Writing the files happens outside the try, so a failure to write reaches the caller and
    // nothing is printed.
    const auto [statement, files] = writeStatementJpeg(db, basket, firstName, surname);
    dialogs.showMessage(filesFolder::savedNotice(QStringLiteral("JPEG"), files));
    // An empty printer setting means files only.
    if (printer.isEmpty())
        return;
    try {
        printStatement(statement, printer);
    } catch (const std::runtime_error& e) {
        dialogs.showError(
            QStringLiteral("Nie udało się wydrukować oświadczenia: %1\nPlik JPEG "
                           "jest zapisany i można go wydrukować z folderu %2.")
                .arg(QString::fromUtf8(e.what()), QDir::toNativeSeparators(QDir::currentPath())));
    }
}
