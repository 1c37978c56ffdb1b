#include "reports/GridCsv.h"

#include "platform/DisplayedGrid.h"
#include "platform/SafeFileName.h"
#include "platform/SafeFileWriter.h"

namespace {

void appendQuoted(QString& line, const QString& text) {
    line += QLatin1Char('"');
    if (text.contains(QLatin1Char('"')))
        line += QString(text).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        line += text;
    line += QLatin1Char('"');
}

void appendField(QString& line, const QString& text, bool quoted) {
    if (text.isEmpty())
        return;
    if (quoted)
        appendQuoted(line, text);
    else
        line += text;
}

} // namespace

// Converted to UTF-8 line by line, so the whole file is never held twice.
QByteArray gridCsv(const GridView& grid) {
    const DisplayedGrid shown(grid);
    QByteArray csv("\xEF\xBB\xBF");
    QString line;
    for (int c = 0; c < shown.columnCount(); ++c) {
        if (c > 0)
            line += QLatin1Char(';');
        appendQuoted(line, shown.caption(c));
    }
    csv += line.toUtf8();
    for (int r = 0; r < shown.rowCount(); ++r) {
        line = QStringLiteral("\r\n");
        for (int c = 0; c < shown.columnCount(); ++c) {
            if (c > 0)
                line += QLatin1Char(';');
            appendField(line, shown.text(r, c), shown.holdsText(c));
        }
        csv += line.toUtf8();
    }
    return csv;
}

void writeGridCsv(const GridView& grid, const QString& path) {
    SafeFileWriter file(path);
    file.write(gridCsv(grid));
    file.commit();
}

QString csvFileName(const QString& baseName) {
    const qsizetype dot = baseName.lastIndexOf(QLatin1Char('.'));
    return safeFileName(dot < 0 ? baseName : baseName.left(dot), QStringLiteral(".csv"));
}
