#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class GridView;
class QPagedPaintDevice;
class QPainter;

// A print link of a grid: everything that makes one printed report of a grid differ from
// another.
struct PrintLink {
    // The document caption, the PDF document's title and the file name a save proposes.
    QString title;
    // Printed centred at the top of every page.
    QString pageHeader;
    // Millimetres from the edges of the paper to the grid.
    QMarginsF margins;
    // The column headers and the cells.
    QFont reportFont;
};

// Prints a grid as a report: its column headers and all its rows as the grid shows them
// (visible columns in their on-screen order, rows in their sorted order) on A4 landscape pages
// within the link's margins, the column headers repeated on every page. Each page carries the
// link's page header centred 14.5 mm below the top edge and "page/total" centred 14.5 mm above
// the bottom edge, in 10-point DejaVu Sans.
//
// Columns are as wide as their texts and captions want where the page allows, and never
// narrower than their longest word; a text wider than its column wraps between words, and a
// word is split only when it cannot fit a line of its own. Number columns are never split.
// Text is set glyph by glyph without ligatures, so a PDF's text reads back as written.
//
// The report is laid out once, on first use, with the grid as it then shows (each cell
// measured once); the preview, printing and the PDF all paint pages from that one layout.
class GridPrinter {
public:
    GridPrinter(const GridView& grid, PrintLink link);
    ~GridPrinter();

    const PrintLink& link() const { return printLink; }

    // A4 landscape with the link's margins. The whole sheet is the painting surface, because
    // the page header and footer sit inside the margins.
    QPageLayout pageLayout() const;

    int pageCount() const;
    // Paints one page (from 0) on a painter whose device shows the whole sheet at `dpi` dots
    // per inch from its top left corner.
    void paintPage(QPainter& painter, int page, qreal dpi) const;

    // Told the number of pages painted so far after every page; false stops the painting.
    using PagePainted = std::function<bool(int painted)>;

    // Sets the device's page layout and paints every page onto it; returns the number of pages
    // painted, fewer than pageCount() when `painted` stopped it. Throws std::runtime_error when
    // the device refuses to be painted on.
    int print(QPagedPaintDevice& device, const PagePainted& painted = {}) const;

    // Writes the report as a PDF document titled with the link's title, through SafeFileWriter:
    // an existing file is replaced only once the new one is complete. False when `painted`
    // stopped it: the old file, if any, stays as it was and nothing else is left behind. Throws
    // std::runtime_error with the system's reason when it cannot be written.
    bool writePdf(const QString& path, const PagePainted& painted = {}) const;

private:
    class Layout;
    const Layout& layout() const;

    const GridView& grid;
    PrintLink printLink;
    mutable std::unique_ptr<const Layout> laidOut;
};
