#include "grid/GridPrinter.h"

#include "core/SafeFileWriter.h"
#include "grid/DisplayedGrid.h"
#include "grid/TextBreaking.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// Everything is laid out in dots of this resolution (a PDF's own) and scaled to the device.
constexpr qreal layoutDpi = 1200;
constexpr qreal bandDistanceMm = 14.5; // page header from the top edge, footer from the bottom
constexpr qreal paddingMm = 0.8;       // between a cell's border and its text
constexpr qreal lineWidthMm = 0.15;
constexpr qreal paperWidthMm = 297, paperHeightMm = 210; // A4 landscape

qreal mm(qreal millimetres) {
    return millimetres * layoutDpi / 25.4;
}

// The font at a size in layout dots, so that it keeps its size on any device the painter
// scales to; set glyph by glyph (no shaping), which keeps ligatures such as "fi" out of a
// PDF's text and makes a text's width the sum of its characters' widths.
QFont layoutFont(QFont font) {
    if (font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * layoutDpi / 72));
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

QFont bandFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return layoutFont(font);
}

QString shownText(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

// The report cut into pages, in layout dots on the whole sheet. Made once: every cell is
// measured here and its width kept, so painting a page only places texts already known to fit
// (and wraps again only those that do not).
class GridPrinter::Layout {
public:
    Layout(const GridView& grid, const PrintLink& link);

    int count() const { return static_cast<int>(firstRow.size()) - 1; }
    void paint(QPainter& painter, int page) const;

private:
    qreal columnWidth(int c) const { return columnLeft[c + 1] - columnLeft[c]; }
    qreal textRoom(int c) const { return textRoomIn(columnWidth(c)); }
    // A column's edges are sums of shares of the page, so one given exactly its longest word may
    // come out a hair narrower than the word: the word must not lose its last letter to that.
    // Half a layout dot is far below anything a printer shows.
    static qreal textRoomIn(qreal cellWidth) { return cellWidth - 2 * mm(paddingMm) + 0.5; }
    float& measured(int row, int c) {
        return cellWidth[static_cast<std::size_t>(row) * shown.columnCount() + c];
    }
    float measured(int row, int c) const {
        return cellWidth[static_cast<std::size_t>(row) * shown.columnCount() + c];
    }
    void measureCells(std::vector<qreal>& needed, std::vector<qreal>& wanted);
    void sizeColumns(const std::vector<qreal>& needed, const std::vector<qreal>& wanted);
    int linesOf(const QString& text, float width, int c, const TextWidths& widths) const;
    void layOutPages();
    void paintBands(QPainter& painter, int page) const;
    void paintText(QPainter& painter, const QString& text, float width, const QRectF& cell,
                   bool right, const QFont& font, const TextWidths& widths) const;

    const DisplayedGrid shown;
    const PrintLink& link;
    QRectF sheet; // the whole paper
    QRectF area;  // within the margins
    QFont cellFont, captionFont;
    TextWidths cellWidths, captionWidths;
    std::vector<float> cellWidth;  // every cell's width; negative: more than one line of text
    std::vector<qreal> columnLeft; // every column's left edge, then the last one's right edge
    qreal captionHeight = 0;
    std::vector<float> rowHeights;
    std::vector<int> firstRow; // of every page, then the row count
};

GridPrinter::Layout::Layout(const GridView& grid, const PrintLink& link)
    : shown(grid)
    , link(link)
    , sheet(0, 0, mm(paperWidthMm), mm(paperHeightMm))
    , cellFont(layoutFont(link.reportFont))
    , captionFont([this] {
        QFont bold = cellFont;
        bold.setBold(true);
        return bold;
    }())
    , cellWidths(cellFont)
    , captionWidths(captionFont) {
    const QMarginsF& m = link.margins;
    area = sheet.adjusted(mm(m.left()), mm(m.top()), -mm(m.right()), -mm(m.bottom()));
    std::vector<qreal> needed, wanted;
    measureCells(needed, wanted);
    sizeColumns(needed, wanted);
    layOutPages();
}

// Each column wants its widest text (a caption or a cell line) and needs its longest word.
void GridPrinter::Layout::measureCells(std::vector<qreal>& needed, std::vector<qreal>& wanted) {
    const int columns = shown.columnCount();
    cellWidth.resize(static_cast<std::size_t>(shown.rowCount()) * columns);
    for (int c = 0; c < columns; ++c) {
        const TextExtent caption = extentOf(shown.caption(c), captionWidths);
        TextExtent widest = caption;
        for (int r = 0; r < shown.rowCount(); ++r) {
            const QString text = shown.text(r, c);
            const TextExtent e = extentOf(text, cellWidths);
            widest.line = std::max(widest.line, e.line);
            widest.word = std::max(widest.word, e.word);
            measured(r, c) = text.contains(QLatin1Char('\n')) ? -1.0f : float(e.line);
        }
        // One long text must not squeeze every other column: a column wants at most a quarter
        // of the page (more only as a share of room to spare), and a word wider than that
        // (a pasted code, a text without blanks) may be split.
        const qreal quarter = area.width() / 4;
        needed.push_back(std::min(widest.word, quarter) + 2 * mm(paddingMm));
        wanted.push_back(std::max(std::min(widest.line, quarter), std::min(widest.word, quarter)) +
                         2 * mm(paddingMm));
    }
}

// With room to spare every column gets what it wants and the rest is shared out in proportion;
// without, every column gets what it needs and the room left is shared in proportion to what
// each still wants. Only when not even the longest words fit do text columns give way (number
// columns keep their width while the page can hold them).
void GridPrinter::Layout::sizeColumns(const std::vector<qreal>& needed,
                                      const std::vector<qreal>& wanted) {
    const qreal room = area.width();
    const qreal allNeeded = std::accumulate(needed.begin(), needed.end(), qreal(0));
    const qreal allWanted = std::accumulate(wanted.begin(), wanted.end(), qreal(0));
    qreal numbersNeed = 0, textsNeed = 0;
    for (std::size_t c = 0; c < needed.size(); ++c)
        (shown.holdsText(int(c)) ? textsNeed : numbersNeed) += needed[c];
    qreal x = area.left();
    for (std::size_t c = 0; c < wanted.size(); ++c) {
        columnLeft.push_back(x);
        if (allWanted <= room)
            x += wanted[c] * room / allWanted;
        else if (allNeeded <= room)
            x += needed[c] + (wanted[c] - needed[c]) * (room - allNeeded) / (allWanted - allNeeded);
        else if (numbersNeed < room && textsNeed > 0)
            x += shown.holdsText(int(c)) ? needed[c] * (room - numbersNeed) / textsNeed : needed[c];
        else
            x += needed[c] * room / allNeeded;
    }
    columnLeft.push_back(area.right());
}

int GridPrinter::Layout::linesOf(const QString& text, float width, int c,
                                 const TextWidths& widths) const {
    if (width >= 0 && width <= textRoom(c))
        return 1; // the common case: measured once, fits
    return breakLines(text, textRoom(c), widths, [](QStringView) {});
}

// A row goes to the next page when it does not fit below the rows before it; a row taller than
// a whole page gets a page of its own.
void GridPrinter::Layout::layOutPages() {
    int captionLines = 1;
    for (int c = 0; c < shown.columnCount(); ++c) {
        const QString caption = shown.caption(c);
        captionLines = std::max(
            captionLines, linesOf(caption, float(captionWidths.of(caption)), c, captionWidths));
    }
    captionHeight = captionLines * captionWidths.lineHeight() + 2 * mm(paddingMm);
    const qreal room = area.height() - captionHeight;
    firstRow.push_back(0);
    rowHeights.reserve(static_cast<std::size_t>(shown.rowCount()));
    qreal used = 0;
    for (int r = 0; r < shown.rowCount(); ++r) {
        int lines = 1;
        for (int c = 0; c < shown.columnCount(); ++c) {
            const float width = measured(r, c);
            if (width < 0 || width > textRoom(c))
                lines = std::max(lines, linesOf(shown.text(r, c), width, c, cellWidths));
        }
        const qreal height = lines * cellWidths.lineHeight() + 2 * mm(paddingMm);
        if (used > 0 && used + height > room) {
            firstRow.push_back(r);
            used = 0;
        }
        rowHeights.push_back(float(height));
        used += height;
    }
    firstRow.push_back(shown.rowCount());
}

void GridPrinter::Layout::paintText(QPainter& painter, const QString& text, float width,
                                    const QRectF& cell, bool right, const QFont& font,
                                    const TextWidths& widths) const {
    painter.setFont(font);
    const qreal room = textRoomIn(cell.width());
    qreal baseline = cell.top() + mm(paddingMm) + widths.ascent();
    auto drawLine = [&](QStringView line, qreal lineWidth) {
        const qreal x =
            right ? cell.right() - mm(paddingMm) - lineWidth : cell.left() + mm(paddingMm);
        painter.drawText(QPointF(x, baseline), line.toString());
        baseline += widths.lineHeight();
    };
    if (width >= 0 && width <= room) {
        drawLine(text, width);
        return;
    }
    const QString shownLines = shownText(text);
    breakLines(shownLines, room, widths,
               [&](QStringView line) { drawLine(line, right ? widths.of(line) : 0); });
}

void GridPrinter::Layout::paint(QPainter& painter, int page) const {
    painter.setPen(QPen(Qt::black, mm(lineWidthMm)));
    paintBands(painter, page);
    for (int c = 0; c < shown.columnCount(); ++c) {
        const QRectF cell(columnLeft[c], area.top(), columnWidth(c), captionHeight);
        painter.fillRect(cell, QColor(0xdd, 0xdd, 0xdd));
        painter.drawRect(cell);
        const QString caption = shown.caption(c);
        paintText(painter, caption, float(captionWidths.of(caption)), cell, false, captionFont,
                  captionWidths);
    }
    qreal top = area.top() + captionHeight;
    for (int r = firstRow[page]; r < firstRow[page + 1]; ++r) {
        const qreal height = rowHeights[r];
        for (int c = 0; c < shown.columnCount(); ++c) {
            const QRectF cell(columnLeft[c], top, columnWidth(c), height);
            painter.drawRect(cell);
            paintText(painter, shown.text(r, c), measured(r, c), cell, !shown.holdsText(c),
                      cellFont, cellWidths);
        }
        top += height;
    }
}

void GridPrinter::Layout::paintBands(QPainter& painter, int page) const {
    const QFont font = bandFont();
    const qreal height = QFontMetricsF(font).height();
    painter.setFont(font);
    painter.drawText(QRectF(area.left(), mm(bandDistanceMm), area.width(), height),
                     Qt::AlignHCenter | Qt::AlignTop, link.pageHeader);
    painter.drawText(
        QRectF(area.left(), sheet.bottom() - mm(bandDistanceMm) - height, area.width(), height),
        Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("%1/%2").arg(page + 1).arg(count()));
}

GridPrinter::GridPrinter(const GridView& grid, PrintLink link)
    : grid(grid)
    , printLink(std::move(link)) {}

GridPrinter::~GridPrinter() = default;

const GridPrinter::Layout& GridPrinter::layout() const {
    if (!laidOut)
        laidOut = std::make_unique<const Layout>(grid, printLink);
    return *laidOut;
}

QPageLayout GridPrinter::pageLayout() const {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, printLink.margins,
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

int GridPrinter::pageCount() const {
    return layout().count();
}

void GridPrinter::paintPage(QPainter& painter, int page, qreal dpi) const {
    painter.save();
    painter.scale(dpi / layoutDpi, dpi / layoutDpi);
    layout().paint(painter, page);
    painter.restore();
}

int GridPrinter::print(QPagedPaintDevice& device, const PagePainted& painted) const {
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(
            QStringLiteral("Nie można wydrukować raportu %1").arg(printLink.title).toStdString());
    const int pages = pageCount();
    int p = 0;
    while (p < pages) {
        if (p > 0)
            device.newPage();
        paintPage(painter, p, device.logicalDpiX());
        ++p;
        if (painted && !painted(p))
            break;
    }
    painter.end();
    return p;
}

bool GridPrinter::writePdf(const QString& path, const PagePainted& painted) const {
    SafeFileWriter file(path);
    int pages = 0;
    {
        QPdfWriter writer(&file.device());
        writer.setTitle(printLink.title);
        writer.setCreator(QStringLiteral("Tarvik"));
        pages = print(writer, painted);
    }
    if (pages < pageCount())
        return false; // the writer goes without a commit: the old file stays
    file.commit();
    return true;
}
