#include "platform/GridPrinter.h"

#include "platform/DisplayedGrid.h"
#include "platform/SafeFileWriter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

constexpr qreal bandDistanceMm = 14.5; // page header from the top edge, footer from the bottom
constexpr qreal paddingMm = 0.8;       // between a cell's border and its text
constexpr qreal lineWidthMm = 0.15;

QFont bandFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return font;
}

// What QPainter::drawText shows for a text: a line feed starts a new line, a carriage return
// is a blank.
QString shownText(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Breaks the laid-out text into lines no wider than `width`, between words where it can and
// inside a word where it must; returns the height of all lines.
qreal breakLines(QTextLayout& layout, qreal width) {
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

qreal widestLine(const QFontMetricsF& metrics, const QString& text) {
    if (!text.contains(QLatin1Char('\n')))
        return metrics.horizontalAdvance(text);
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The grid cut into pages for one paint device, in the device's pixels.
class ReportPages {
public:
    ReportPages(const DisplayedGrid& grid, const PrintLink& link, const QPaintDevice& device,
                const QSizeF& paperMm);

    int count() const { return static_cast<int>(firstRow.size()) - 1; }
    void paint(QPainter& painter, int page) const;

private:
    qreal mm(qreal millimetres) const { return millimetres * dpi / 25.4; }
    qreal textHeight(const QString& text, const QFont& font, qreal width) const;
    void drawText(QPainter& painter, const QString& text, const QFont& font, const QRectF& cell,
                  Qt::Alignment alignment) const;
    qreal columnWidth(int column) const { return columnLeft[column + 1] - columnLeft[column]; }
    template <class TextOf> qreal lineHeight(TextOf textOf, const QFont& font) const;
    void layOutColumns();
    void layOutPages();
    void paintBands(QPainter& painter, int page) const;
    qreal paintCaptions(QPainter& painter) const;
    qreal paintRow(QPainter& painter, int row, qreal top) const;

    const DisplayedGrid& grid;
    const PrintLink& link;
    const QPaintDevice& device;
    const int dpi;
    QRectF sheet; // the whole paper
    QRectF area;  // within the margins
    QFont captionFont;
    std::vector<qreal> columnLeft; // every column's left edge, then the last one's right edge
    qreal captionHeight = 0;
    std::vector<qreal> rowHeights;
    std::vector<int> firstRow; // of every page, then the row count
};

ReportPages::ReportPages(const DisplayedGrid& grid, const PrintLink& link,
                         const QPaintDevice& device, const QSizeF& paperMm)
    : grid(grid)
    , link(link)
    , device(device)
    , dpi(device.logicalDpiY())
    , captionFont(link.reportFont) {
    captionFont.setBold(true);
    sheet = QRectF(0, 0, mm(paperMm.width()), mm(paperMm.height()));
    const QMarginsF& m = link.margins;
    area = sheet.adjusted(mm(m.left()), mm(m.top()), -mm(m.right()), -mm(m.bottom()));
    layOutColumns();
    layOutPages();
}

qreal ReportPages::textHeight(const QString& text, const QFont& font, qreal width) const {
    const QFontMetricsF metrics(font, &device);
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return metrics.height(); // the common case, without a full layout
    QTextLayout layout(shownText(text), font, &device);
    return std::max(breakLines(layout, width), metrics.height());
}

void ReportPages::drawText(QPainter& painter, const QString& text, const QFont& font,
                           const QRectF& cell, Qt::Alignment alignment) const {
    QTextLayout layout(shownText(text), font, &device);
    layout.setTextOption(QTextOption(alignment));
    breakLines(layout, cell.width() - 2 * mm(paddingMm));
    layout.draw(&painter, cell.topLeft() + QPointF(mm(paddingMm), mm(paddingMm)));
}

// Sizes the columns to their texts: each wants its widest text (a caption or a cell line) and
// needs at least its caption's longest word. With room to spare every column gets what it
// wants and the rest is shared out in proportion; without, every column gets what it needs and
// the room left is shared in proportion to what each still wants, so captions are not broken
// inside a word unless even that cannot fit.
void ReportPages::layOutColumns() {
    const QFontMetricsF captionMetrics(captionFont, &device);
    const QFontMetricsF cellMetrics(link.reportFont, &device);
    const qreal padding = 2 * mm(paddingMm);
    std::vector<qreal> needed, wanted;
    for (int c = 0; c < grid.columnCount(); ++c) {
        qreal word = 0;
        for (const QString& w : grid.caption(c).split(QLatin1Char(' ')))
            word = std::max(word, captionMetrics.horizontalAdvance(w));
        qreal widest = captionMetrics.horizontalAdvance(grid.caption(c));
        for (int r = 0; r < grid.rowCount(); ++r)
            widest = std::max(widest, widestLine(cellMetrics, grid.text(r, c)));
        needed.push_back(word + padding);
        wanted.push_back(widest + padding);
    }
    const qreal room = area.width();
    const qreal allNeeded = std::accumulate(needed.begin(), needed.end(), qreal(0));
    const qreal allWanted = std::accumulate(wanted.begin(), wanted.end(), qreal(0));
    qreal x = area.left();
    for (size_t c = 0; c < wanted.size(); ++c) {
        columnLeft.push_back(x);
        if (allWanted <= room)
            x += wanted[c] * room / allWanted;
        else if (allNeeded < room)
            x += needed[c] + (wanted[c] - needed[c]) * (room - allNeeded) / (allWanted - allNeeded);
        else
            x += needed[c] * room / allNeeded;
    }
    columnLeft.push_back(area.right());
}

// The height of a line of the grid (the captions or a row) whose column c shows textOf(c),
// padding included.
template <class TextOf> qreal ReportPages::lineHeight(TextOf textOf, const QFont& font) const {
    qreal height = QFontMetricsF(font, &device).height();
    for (int c = 0; c < grid.columnCount(); ++c)
        height = std::max(height, textHeight(textOf(c), font, columnWidth(c) - 2 * mm(paddingMm)));
    return height + 2 * mm(paddingMm);
}

// A row goes to the next page when it does not fit below the rows before it; a row taller than
// a whole page gets a page of its own.
void ReportPages::layOutPages() {
    captionHeight = lineHeight([this](int c) { return grid.caption(c); }, captionFont);
    const qreal room = area.height() - captionHeight;
    firstRow.push_back(0);
    qreal used = 0;
    for (int r = 0; r < grid.rowCount(); ++r) {
        const qreal height =
            lineHeight([this, r](int c) { return grid.text(r, c); }, link.reportFont);
        if (used > 0 && used + height > room) {
            firstRow.push_back(r);
            used = 0;
        }
        rowHeights.push_back(height);
        used += height;
    }
    firstRow.push_back(grid.rowCount());
}

void ReportPages::paint(QPainter& painter, int page) const {
    painter.setPen(QPen(Qt::black, mm(lineWidthMm)));
    paintBands(painter, page);
    qreal top = area.top() + paintCaptions(painter);
    for (int r = firstRow[page]; r < firstRow[page + 1]; ++r)
        top += paintRow(painter, r, top);
}

void ReportPages::paintBands(QPainter& painter, int page) const {
    const QFont font = bandFont();
    const qreal height = QFontMetricsF(font, &device).height();
    painter.setFont(font);
    painter.drawText(QRectF(area.left(), mm(bandDistanceMm), area.width(), height),
                     Qt::AlignHCenter | Qt::AlignTop, link.pageHeader);
    painter.drawText(
        QRectF(area.left(), sheet.bottom() - mm(bandDistanceMm) - height, area.width(), height),
        Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("%1/%2").arg(page + 1).arg(count()));
}

qreal ReportPages::paintCaptions(QPainter& painter) const {
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QRectF cell(columnLeft[c], area.top(), columnWidth(c), captionHeight);
        painter.fillRect(cell, QColor(0xdd, 0xdd, 0xdd));
        painter.drawRect(cell);
        drawText(painter, grid.caption(c), captionFont, cell, Qt::AlignLeft);
    }
    return captionHeight;
}

qreal ReportPages::paintRow(QPainter& painter, int row, qreal top) const {
    const qreal height = rowHeights[row];
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QRectF cell(columnLeft[c], top, columnWidth(c), height);
        painter.drawRect(cell);
        drawText(painter, grid.text(row, c), link.reportFont, cell,
                 grid.holdsText(c) ? Qt::AlignLeft : Qt::AlignRight);
    }
    return height;
}

} // namespace

GridPrinter::GridPrinter(const GridView& grid, PrintLink link)
    : grid(grid)
    , printLink(std::move(link)) {}

QPageLayout GridPrinter::pageLayout() const {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, printLink.margins,
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

int GridPrinter::print(QPagedPaintDevice& device) const {
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(
            QStringLiteral("Nie można wydrukować raportu %1").arg(printLink.title).toStdString());
    const DisplayedGrid shown(grid);
    const ReportPages pages(shown, printLink, device,
                            device.pageLayout().fullRect(QPageLayout::Millimeter).size());
    for (int p = 0; p < pages.count(); ++p) {
        if (p > 0)
            device.newPage();
        pages.paint(painter, p);
    }
    painter.end();
    return pages.count();
}

void GridPrinter::writePdf(const QString& path) const {
    SafeFileWriter file(path);
    {
        QPdfWriter writer(&file.device());
        writer.setTitle(printLink.title);
        writer.setCreator(QStringLiteral("Tarvik"));
        print(writer);
    }
    file.commit();
}
