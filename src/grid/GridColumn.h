#pragma once

#include <QString>

// One column of a grid, defined once when the grid is built. The value type decides what a cell
// holds: a text column keeps text, a number column keeps a double (shown in the regional format
// and sorted by value), a date-time column keeps a day and a time of day as one number (shown
// as text in the regional format, sorted by time).
struct GridColumn {
    enum class Type { Text, Float, DateTime };

    QString caption;
    int width = 0; // pixels; 0 leaves the view's default width
    Type type = Type::Text;
};
