#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Every font set on the window or one of its widgets (the others inherit theirs) and every
// button's icon, scaled by `factor`.
void scaleFonts(QWidget& window, double factor) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (w != &window && !w->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = w->font();
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(8, int(std::lround(font.pixelSize() * factor))));
        else if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(6.0, font.pointSizeF() * factor));
        w->setFont(font);
    }
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        b->setIconSize(b->iconSize() * factor);
}

bool fits(QWidget& window, const QRect& area) {
    if (window.layout())
        window.layout()->activate();
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    return smallest.width() <= area.width() && smallest.height() <= area.height();
}

} // namespace

bool fitIntoScreenArea(QWidget& window, const QRect& area) {
    const QSize designed = window.size();
    if (designed.width() <= area.width() && designed.height() <= area.height())
        return false;
    double factor = std::min(double(area.width()) / designed.width(),
                             double(area.height()) / designed.height());
    scaleFonts(window, factor);
    for (int round = 0; round < 8 && !fits(window, area); ++round)
        scaleFonts(window, 0.9);
    window.setGeometry(area);
    return true;
}
