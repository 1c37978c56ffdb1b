#pragma once

#include <QByteArray>
#include <QString>

class GridView;

// A grid as a CSV file for spreadsheets: UTF-8 with a byte-order mark; the captions of the
// visible columns in their on-screen order, then every row in its displayed order, each cell as
// shown; fields separated by ';', lines by CR LF, no line break after the last. Captions and
// text cells go in double quotes with every inner quote doubled (a ';' or a line break inside
// stays in its field); number cells go as shown, unquoted; an empty cell is an empty field.
QByteArray gridCsv(const GridView& grid);

// Writes gridCsv() to the file through SafeFileWriter: an existing file is replaced only once
// the new one is complete; otherwise std::runtime_error gives the system's reason.
void writeGridCsv(const GridView& grid, const QString& path);

// The CSV file name of a report's base name: from the base name's last '.' on the text is
// replaced by ".csv"; a base name without a '.' gets ".csv" appended. The name is made safe
// and short enough (safeFileName), so the file stays in the folder meant for it.
QString csvFileName(const QString& baseName);
