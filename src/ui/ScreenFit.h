#pragma once

#include <QRect>

class QWidget;

// Fits a window to the screen area it opens on. A window whose designed size (its size now)
// fits keeps it. Otherwise it takes the whole area, and its fonts and icons shrink in proportion
// (further if need be) until its layout's smallest size fits, so that every button stays on the
// screen and usable: a till's 1024×768 or 1366×768 screen must show all of it.
// True when the window was made to fill the area.
bool fitIntoScreenArea(QWidget& window, const QRect& area);
