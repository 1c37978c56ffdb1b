/*
 * Lets column captions wrap instead of being elided. The caption is measured in the header's bold
 * font, and the header's own margins are taken as the gap between Qt's one-line section width and
 * the caption's text width. The caption is then broken into lines that fit the section's width
 * less those margins. Each line break adds one line spacing to the section's height, sizeHint
 * takes the tallest visible section, and the style is given the broken text with eliding turned
 * off.
 */
#include "grid/GridHeader.h"

#include "grid/TextBreaking.h"

#include <QStyleOptionHeaderV2>

#include <cmath>

GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {}

QString GridHeader::caption(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
}

TextWidths GridHeader::captionWidths() const {
    QFont bold = font();
    bold.setBold(true);
    return TextWidths(bold);
}

int GridHeader::captionMargins(int logicalIndex, const TextWidths& widths) const {
    const QSize oneLine = QHeaderView::sectionSizeFromContents(logicalIndex);
    // For example, a one-line section of 90 pixels around a caption measured at 71.3 gives 90 − 72
    // = 18; a negative result counts as 0.
    return std::max(0, oneLine.width() - int(std::ceil(widths.of(caption(logicalIndex)))));
}

int GridHeader::neededWidth(int logicalIndex) const {
    const TextWidths widths = captionWidths();
    const TextExtent extent = extentOf(caption(logicalIndex), widths);
    return int(std::ceil(extent.word)) + captionMargins(logicalIndex, widths);
}

QString GridHeader::wrapped(int logicalIndex) const {
    const QString text = caption(logicalIndex);
    // The base class is called by name because this class's override calls wrapped(), which would
    // then recurse.
    if (sectionSize(logicalIndex) >= QHeaderView::sectionSizeFromContents(logicalIndex).width())
        return text; // one line is enough by the header's own measure
    const TextWidths widths = captionWidths();
    const int room = sectionSize(logicalIndex) - captionMargins(logicalIndex, widths);
    QStringList lines;
    breakLines(text, room, widths, [&](QStringView line) { lines << line.toString(); });
    return lines.join(QLatin1Char('\n'));
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const qsizetype breaks = wrapped(logicalIndex).count(QLatin1Char('\n'));
    size.rheight() += int(breaks * std::ceil(captionWidths().lineSpacing()));
    return size;
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    for (int c = 0; c < count(); ++c)
        if (!isSectionHidden(c))
            size.setHeight(std::max(size.height(), sectionSizeFromContents(c).height()));
    return size;
}

// The style draws the lines as given; eliding them would cut a caption that now fits.
void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = wrapped(logicalIndex);
    if (auto* v2 = qstyleoption_cast<QStyleOptionHeaderV2*>(option))
        v2->textElideMode = Qt::ElideNone;
}
