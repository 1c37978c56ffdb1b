#include "core/NumberTest.h"

#include <algorithm>

bool isNumber(const QString& s) {
    // Only ASCII digits: QChar::isDigit() would also let other scripts' digits through, which
    // no conversion downstream reads.
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    });
}
