#include "reports/GridCsv.h"

#include "core/SafeFileName.h"
#include "core/SafeFileWriter.h"
#include "grid/DisplayedGrid.h"

namespace {

// The file is made in pieces of about this size, each handed on before the next is made, so
// exporting a million rows needs no more memory than exporting a hundred.
constexpr qsizetype pieceSize = 256 * 1024;

void appendQuoted(QByteArray& out, QByteArrayView text) {
    out += '"';
    for (qsizetype quote = text.indexOf('"'); quote >= 0; quote = text.indexOf('"')) {
        out += text.first(quote + 1);
        out += '"';
        text = text.sliced(quote + 1);
    }
    out += text;
    out += '"';
}

// Gives the CSV of the grid to `take` piece by piece (see gridCsv() for the format). Text
// cells go from the grid's own UTF-8 straight into the piece, without a QString each.
template <typename Take> void streamCsv(const GridView& grid, Take&& take) {
    const DisplayedGrid shown(grid);
    QByteArray piece("\xEF\xBB\xBF");
    piece.reserve(pieceSize + 4096);
    for (int c = 0; c < shown.columnCount(); ++c) {
        if (c > 0)
            piece += ';';
        appendQuoted(piece, shown.caption(c).toUtf8());
    }
    for (int r = 0; r < shown.rowCount(); ++r) {
        piece += "\r\n";
        for (int c = 0; c < shown.columnCount(); ++c) {
            if (c > 0)
                piece += ';';
            if (!shown.holdsText(c))
                piece += shown.text(r, c).toUtf8();
            else if (const QByteArrayView text = shown.textUtf8(r, c); !text.isEmpty())
                appendQuoted(piece, text);
        }
        if (piece.size() >= pieceSize) {
            take(QByteArrayView(piece));
            piece.clear();
        }
    }
    take(QByteArrayView(piece));
}

} // namespace

QByteArray gridCsv(const GridView& grid) {
    QByteArray csv;
    streamCsv(grid, [&csv](QByteArrayView piece) { csv += piece; });
    return csv;
}

void writeGridCsv(const GridView& grid, const QString& path) {
    SafeFileWriter file(path);
    streamCsv(grid, [&file](QByteArrayView piece) { file.write(piece); });
    file.commit();
}

QString csvFileName(const QString& baseName) {
    const qsizetype dot = baseName.lastIndexOf(QLatin1Char('.'));
    return safeFileName(dot < 0 ? baseName : baseName.left(dot), QStringLiteral(".csv"));
}
