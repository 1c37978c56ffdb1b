#pragma once

#include <QRect>

class QWidget;

// Fits a window to the screen area it opens on, its frame included. A window whose designed size
// (its size now) fits keeps it. Otherwise it takes the whole area, and its fonts and icons shrink
// in proportion (further if need be, but no text below 11 pixels) until its layout's smallest
// size fits, so that every button stays on the screen, usable and readable: a till's 1024×768
// or 1366×768 screen must show all of it. What does not fit at that size scrolls. Dialogs the
// window owns are fitted on their own.
// A window made to fill the area is kept inside it when a window manager frames and places it
// later. True when the window was made to fill the area.
bool fitIntoScreenArea(QWidget& window, const QRect& area);
