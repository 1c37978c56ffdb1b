#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>

// Widths of texts in one font, from the widths of their characters, each asked of the font
// once. A text's width is the sum of its characters' widths: exact where the font is set glyph
// by glyph, and a bound from above where a screen font kerns.
class TextWidths {
public:
    explicit TextWidths(const QFont& font)
        : metrics(font) {
        latin.fill(-1);
    }

    qreal of(QChar c) const {
        const char16_t u = c.unicode();
        if (u < latin.size()) {
            qreal& w = latin[u];
            if (w < 0)
                w = metrics.horizontalAdvance(c);
            return w;
        }
        auto it = other.find(u);
        if (it == other.end())
            it = other.insert(u, metrics.horizontalAdvance(c));
        return *it;
    }
    qreal of(QStringView text) const {
        qreal w = 0;
        for (const QChar c : text)
            w += of(c);
        return w;
    }
    qreal lineHeight() const { return metrics.height(); }
    qreal lineSpacing() const { return metrics.lineSpacing(); }
    qreal ascent() const { return metrics.ascent(); }

private:
    QFontMetricsF metrics;
    mutable std::array<qreal, 0x180> latin; // Latin-1 and Latin Extended-A: every Polish letter
    mutable QHash<char16_t, qreal> other;
};

// What a text shows when painted: a line feed starts a new line, a carriage return is a blank.
inline bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n');
}

// Calls take(line) for every line of `text` no wider than `width`: lines break between words
// (and after an underscore, which joins the words of a column name) where they can, and inside
// a word only when the word is wider than a whole line. Returns the number of lines (at least
// one).
template <typename Take>
int breakLines(QStringView text, qreal width, const TextWidths& widths, Take&& take) {
    int lines = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const QStringView paragraph = text.sliced(start, end - start);
        qsizetype from = 0;
        do {
            qreal used = 0;
            qsizetype lastSpace = -1, i = from;
            for (; i < paragraph.size(); ++i) {
                const qreal w = widths.of(paragraph[i]);
                if (used + w > width && i > from)
                    break;
                if (paragraph[i].isSpace())
                    lastSpace = i; // the line may end before a blank
                else if (paragraph[i] == QLatin1Char('_'))
                    lastSpace = i + 1; // or after an underscore ("KOD_" "POCZTOWY")
                used += w;
            }
            qsizetype next = i;
            if (i < paragraph.size() && !paragraph[i].isSpace() && lastSpace > from)
                next = lastSpace; // the word that overflows starts the next line
            take(paragraph.sliced(from, next - from));
            ++lines;
            from = next;
            if (i < paragraph.size())
                while (from < paragraph.size() && paragraph[from].isSpace())
                    ++from;
        } while (from < paragraph.size());
        start = end + 1;
    }
    return lines;
}

// The widest line of a text and its widest word (what a column cannot go below without
// splitting it; a number is one word).
struct TextExtent {
    qreal line = 0, word = 0;

    void widen(const TextExtent& other) {
        line = std::max(line, other.line);
        word = std::max(word, other.word);
    }
};

// Words end at blanks and, where the text is laid out by breakLines, after an underscore (the
// screen's cells break only at blanks).
TextExtent extentOf(QStringView text, const TextWidths& widths, bool breakAfterUnderscore = true);
