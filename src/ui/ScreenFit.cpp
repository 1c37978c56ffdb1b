#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// A cashier reads the till at arm's length: no text is made smaller than this to fit a screen.
constexpr int smallestReadablePixels = 11;

// The widgets of this window alone: a dialog owned by the window is a window of its own and is
// fitted by itself.
QList<QWidget*> widgetsOf(QWidget& window) {
    QList<QWidget*> widgets{&window};
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window)
            widgets << w;
    return widgets;
}

// Every font set on the window or one of its widgets (the others inherit theirs) and every
// button's icon, scaled by `factor`, no text below the readable size. True when anything shrank.
bool scaleFonts(QWidget& window, double factor) {
    bool shrunk = false;
    for (QWidget* w : widgetsOf(window)) {
        if (w != &window && !w->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = w->font();
        if (font.pixelSize() > 0) {
            const int pixels =
                std::max(smallestReadablePixels, int(std::lround(font.pixelSize() * factor)));
            shrunk = shrunk || pixels < font.pixelSize();
            font.setPixelSize(std::min(font.pixelSize(), pixels));
        } else if (font.pointSizeF() > 0) {
            const double smallest = smallestReadablePixels * 72.0 / w->logicalDpiY();
            const double points = std::max(smallest, font.pointSizeF() * factor);
            shrunk = shrunk || points < font.pointSizeF();
            font.setPointSizeF(std::min(font.pointSizeF(), points));
        }
        w->setFont(font);
    }
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->window() == &window)
            b->setIconSize(b->iconSize() * factor);
    return shrunk;
}

bool fits(QWidget& window, const QSize& room) {
    if (window.layout())
        window.layout()->activate();
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    return smallest.width() <= room.width() && smallest.height() <= room.height();
}

// What does not fit even at the smallest readable size scrolls, rather than being cut off by the
// screen's edge or shrunk further.
void scrollContent(QWidget& window) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        scroll->setWidget(main->takeCentralWidget());
        main->setCentralWidget(scroll);
        return;
    }
    auto* content = new QWidget;
    content->setLayout(window.layout()); // takes the layout and its widgets from the window
    scroll->setWidget(content);
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);
}

// The room inside the window's frame, where the window system draws one around it.
QRect insideFrame(QWidget& window, const QRect& area) {
    window.winId(); // the frame is known once the window system has the window
    const QWindow* handle = window.windowHandle();
    return handle ? area.marginsRemoved(handle->frameMargins()) : area;
}

// A window manager draws its frame only once the window is on the screen, and places it as it
// likes: a window made to fill the area is then brought back inside it, frame included. Not a
// maximised or full-screen one, which the window manager itself keeps on the screen.
class KeepInside : public QObject {
public:
    KeepInside(QWidget& window, const QRect& area)
        : QObject(&window)
        , window(window)
        , area(area) {
        setObjectName(name());
        window.installEventFilter(this);
    }

    static QString name() { return QStringLiteral("keepInside"); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, &KeepInside::bringInside, Qt::QueuedConnection);
        return false;
    }

private:
    void bringInside() {
        if (!window.isVisible() ||
            (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QRect frame = window.frameGeometry();
        if (area.contains(frame))
            return;
        const QRect inside = window.geometry();
        window.setGeometry(area.marginsRemoved(
            QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                     frame.right() - inside.right(), frame.bottom() - inside.bottom())));
    }

    QWidget& window;
    const QRect area;
};

} // namespace

bool fitIntoScreenArea(QWidget& window, const QRect& area) {
    const QSize designed = window.size();
    const QRect room = insideFrame(window, area);
    if (designed.width() <= room.width() && designed.height() <= room.height())
        return false;
    double factor = std::min(double(room.width()) / designed.width(),
                             double(room.height()) / designed.height());
    bool shrinking = scaleFonts(window, factor);
    while (shrinking && !fits(window, room.size()))
        shrinking = scaleFonts(window, 0.9);
    if (!fits(window, room.size()) && (window.layout() || qobject_cast<QMainWindow*>(&window)))
        scrollContent(window);
    window.setGeometry(room);
    if (!window.findChild<QObject*>(KeepInside::name(), Qt::FindDirectChildrenOnly))
        new KeepInside(window, area); // owned by the window
    return true;
}
