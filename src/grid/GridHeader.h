#pragma once

#include <QHeaderView>

class TextWidths;

// The column header of a grid: a caption narrower than its text breaks into lines (after an
// underscore or at a blank, inside a word only when nothing else fits) and the header grows in
// height to show them all, instead of cutting the caption.
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The caption's least width: its widest piece between breaks, with the room the header
    // takes around a caption.
    int neededWidth(int logicalIndex) const;

    // As high as the tallest wrapped caption.
    QSize sizeHint() const override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    QString caption(int logicalIndex) const;
    // The fonts a caption is measured in: the header's, bold as the current column is shown.
    TextWidths captionWidths() const;
    // What the header adds around a caption on one line.
    int captionMargins(int logicalIndex, const TextWidths& widths) const;
    // The caption broken into the lines its section's width holds.
    QString wrapped(int logicalIndex) const;
};
