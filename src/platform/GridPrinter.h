#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>

class GridView;
class QPagedPaintDevice;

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
// the bottom edge, in 10-point DejaVu Sans. The columns are sized to their texts within the
// width between the margins; a text wider than its column wraps (inside a word when a word is
// wider than the column), so nothing is cut off.
class GridPrinter {
public:
    GridPrinter(const GridView& grid, PrintLink link);

    const PrintLink& link() const { return printLink; }

    // A4 landscape with the link's margins. The whole sheet is the painting surface, because
    // the page header and footer sit inside the margins.
    QPageLayout pageLayout() const;

    // Sets the device's page layout and paints every page onto it; returns the number of pages.
    // Throws std::runtime_error when the device refuses to be painted on.
    int print(QPagedPaintDevice& device) const;

    // Writes the report as a PDF document titled with the link's title, through SafeFileWriter:
    // an existing file is replaced only once the new one is complete. Throws std::runtime_error
    // with the system's reason when it cannot be written.
    void writePdf(const QString& path) const;

private:
    const GridView& grid;
    PrintLink printLink;
};
