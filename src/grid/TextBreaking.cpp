/*
 * Finds a text's widest line and widest run of non-blank characters by summing character widths,
 * restarting at each line feed; an underscore optionally ends the word it belongs to.
 */
#include "grid/TextBreaking.h"

TextExtent extentOf(QStringView text, const TextWidths& widths, bool breakAfterUnderscore) {
    TextExtent e;
    qreal line = 0, word = 0;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            line = word = 0;
            continue;
        }
        const qreal w = widths.of(c);
        line += w;
        word = c.isSpace() ? 0 : word + w;
        e.line = std::max(e.line, line);
        e.word = std::max(e.word, word);
        if (breakAfterUnderscore && c == QLatin1Char('_'))
            word = 0;
    }
    return e;
}
