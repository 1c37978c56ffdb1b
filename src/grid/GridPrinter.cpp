#include "grid/GridPrinter.h"

#include "core/SafeFileWriter.h"
#include "grid/DisplayedGrid.h"
#include "grid/TextBreaking.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <algorithm>
#include <array>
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

// The two faces of a report's grid.
enum class Face { Caption, Cell };

// Draws a page's cell frames and lines of text as they come: each frame with its own
// drawRect, each line with its own drawText. Fine for the screen, which shows one page at a
// time.
class CellPainter {
public:
    virtual ~CellPainter() = default;
    // The frames of a page's cells: column edges `xs` by row edges `ys`, left to right and top
    // to bottom.
    virtual void frames(QPainter& painter, const std::vector<qreal>& xs,
                        const std::vector<qreal>& ys) {
        for (std::size_t r = 0; r + 1 < ys.size(); ++r)
            for (std::size_t c = 0; c + 1 < xs.size(); ++c)
                painter.drawRect(QRectF(QPointF(xs[c], ys[r]), QPointF(xs[c + 1], ys[r + 1])));
    }
    virtual void line(QPainter& painter, QPointF baseline, QStringView text, Face,
                      const QFont& font) {
        painter.setFont(font);
        painter.drawText(baseline, text.toString());
    }
    // Every line of a row of the grid has been given.
    virtual void endRow(QPainter&) {}
};

bool standsAlone(QChar::Script script) {
    return script == QChar::Script_Common || script == QChar::Script_Latin ||
           script == QChar::Script_Greek || script == QChar::Script_Cyrillic;
}

// A font's glyph and advance for each character, each asked of the font once.
class GlyphTable {
public:
    explicit GlyphTable(const QFont& font)
        : raw(QRawFont::fromFont(font)) {}

    const QRawFont& font() const { return raw; }

    // False for a character a glyph of its own would not show as drawText does: one the font
    // lacks, a control or format character, a combining mark, half of a surrogate pair, or a
    // letter of a script that is shaped or written from right to left.
    bool lookUp(QChar c, quint32& index, qreal& advance) {
        const char16_t u = c.unicode();
        Glyph& g = u < latin.size() ? latin[u] : other[u];
        if (g.advance < 0) {
            int found = 1; // room for one glyph
            if (c.isPrint() && !c.isMark() && standsAlone(c.script()) &&
                raw.glyphIndexesForChars(&c, 1, &g.index, &found) && found == 1 && g.index != 0) {
                QPointF a;
                raw.advancesForGlyphIndexes(&g.index, &a, 1);
                g.advance = a.x();
            } else {
                g = {0, 0};
            }
        }
        index = g.index;
        advance = g.advance;
        return index != 0;
    }

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = -1; // not yet asked
    };
    QRawFont raw;
    std::array<Glyph, 0x180> latin; // Latin-1 and Latin Extended-A: every Polish letter
    QHash<char16_t, Glyph> other;
};

// Draws a page for a paged device (a PDF, a printer): the frames in one call, and the lines of
// a row as one glyph run per face, placed from glyphs and advances looked up once per
// character. Qt's PDF engine writes a text object, a colour and a font for every text it is
// given and shapes every text anew; a row at once saves both, and the glyphs and their places
// come out as drawText would set them, the font being set glyph by glyph without kerning.
class BatchedCellPainter final : public CellPainter {
public:
    BatchedCellPainter(const QFont& captionFont, const QFont& cellFont)
        : faces{Run{GlyphTable(captionFont), {}, {}}, Run{GlyphTable(cellFont), {}, {}}} {}

    // Each edge once, as one line across the whole grid: the same strokes as a frame per cell,
    // in a seventh of the bytes.
    void frames(QPainter& painter, const std::vector<qreal>& xs,
                const std::vector<qreal>& ys) override {
        lines.clear();
        for (const qreal x : xs)
            lines.emplace_back(x, ys.front(), x, ys.back());
        for (const qreal y : ys)
            lines.emplace_back(xs.front(), y, xs.back(), y);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }

    void line(QPainter& painter, QPointF baseline, QStringView text, Face face,
              const QFont& font) override {
        Run& run = faces[static_cast<std::size_t>(face)];
        const qsizetype start = run.glyphs.size();
        qreal x = baseline.x();
        for (const QChar c : text) {
            quint32 index;
            qreal advance;
            if (!run.table.lookUp(c, index, advance)) {
                run.glyphs.resize(start);
                run.positions.resize(start);
                CellPainter::line(painter, baseline, text, face, font);
                return;
            }
            run.glyphs.append(index);
            run.positions.append(QPointF(x, baseline.y()));
            x += advance;
        }
    }

    void endRow(QPainter& painter) override {
        for (Run& run : faces) {
            if (run.glyphs.isEmpty())
                continue;
            QGlyphRun glyphs;
            glyphs.setRawFont(run.table.font());
            glyphs.setGlyphIndexes(run.glyphs);
            glyphs.setPositions(run.positions);
            painter.drawGlyphRun(QPointF(), glyphs);
            run.glyphs.clear();
            run.positions.clear();
        }
    }

private:
    struct Run {
        GlyphTable table;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::array<Run, 2> faces; // by Face
    std::vector<QLineF> lines;
};

} // namespace

// The report cut into pages, in layout dots on the whole sheet. Made once: every cell is
// measured here and its width kept, so painting a page only places texts already known to fit
// (and wraps again only those that do not).
class GridPrinter::Layout {
public:
    Layout(const GridView& grid, const PrintLink& link);

    int count() const { return static_cast<int>(firstRow.size()) - 1; }
    void paint(QPainter& painter, int page, CellPainter& cells) const;
    const QFont& captionFace() const { return captionFont; }
    const QFont& cellFace() const { return cellFont; }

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
    void paintText(QPainter& painter, CellPainter& cells, const QString& text, float width,
                   const QRectF& cell, bool right, Face face) const;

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

void GridPrinter::Layout::paintText(QPainter& painter, CellPainter& cells, const QString& text,
                                    float width, const QRectF& cell, bool right, Face face) const {
    const QFont& font = face == Face::Cell ? cellFont : captionFont;
    const TextWidths& widths = face == Face::Cell ? cellWidths : captionWidths;
    const qreal room = textRoomIn(cell.width());
    qreal baseline = cell.top() + mm(paddingMm) + widths.ascent();
    auto drawLine = [&](QStringView line, qreal lineWidth) {
        const qreal x =
            right ? cell.right() - mm(paddingMm) - lineWidth : cell.left() + mm(paddingMm);
        cells.line(painter, QPointF(x, baseline), line, face, font);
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

// The frames go first, then the texts row by row.
void GridPrinter::Layout::paint(QPainter& painter, int page, CellPainter& cells) const {
    painter.setPen(QPen(Qt::black, mm(lineWidthMm)));
    paintBands(painter, page);
    const int columns = shown.columnCount();
    std::vector<qreal> tops{area.top(), area.top() + captionHeight};
    for (int r = firstRow[page]; r < firstRow[page + 1]; ++r)
        tops.push_back(tops.back() + rowHeights[r]);
    for (int c = 0; c < columns; ++c)
        painter.fillRect(QRectF(columnLeft[c], tops[0], columnWidth(c), captionHeight),
                         QColor(0xdd, 0xdd, 0xdd));
    cells.frames(painter, columnLeft, tops);
    for (int c = 0; c < columns; ++c) {
        const QString caption = shown.caption(c);
        paintText(painter, cells, caption, float(captionWidths.of(caption)),
                  QRectF(columnLeft[c], tops[0], columnWidth(c), captionHeight), false,
                  Face::Caption);
    }
    cells.endRow(painter);
    for (int r = firstRow[page], t = 1; r < firstRow[page + 1]; ++r, ++t) {
        for (int c = 0; c < columns; ++c)
            paintText(painter, cells, shown.text(r, c), measured(r, c),
                      QRectF(columnLeft[c], tops[t], columnWidth(c), rowHeights[r]),
                      !shown.holdsText(c), Face::Cell);
        cells.endRow(painter);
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
    CellPainter cells;
    painter.save();
    painter.scale(dpi / layoutDpi, dpi / layoutDpi);
    layout().paint(painter, page, cells);
    painter.restore();
}

int GridPrinter::print(QPagedPaintDevice& device, const PagePainted& painted) const {
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(
            QStringLiteral("Nie można wydrukować raportu %1").arg(printLink.title).toStdString());
    const Layout& pages = layout();
    BatchedCellPainter cells(pages.captionFace(), pages.cellFace());
    const qreal scale = device.logicalDpiX() / layoutDpi;
    painter.scale(scale, scale);
    int p = 0;
    while (p < pages.count()) {
        if (p > 0)
            device.newPage();
        pages.paint(painter, p, cells);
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
