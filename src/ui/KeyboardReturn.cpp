#include "ui/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

KeyboardReturn::KeyboardReturn(QObject* parent)
    : QObject(parent) {}

KeyboardReturn::~KeyboardReturn() {
    qApp->removeEventFilter(this);
}

void KeyboardReturn::install() {
    qApp->installEventFilter(this);
}

namespace {

// The window a box belongs to: its parent's, or for a box shown without a parent (the questions
// asked while the till starts) the application's visible ordinary window.
QWidget* windowUnder(const QWidget* box) {
    if (box->parentWidget())
        return box->parentWidget()->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != box && w->isVisible() && w->windowType() == Qt::Window && !w->isModal())
            return w;
    return nullptr;
}

} // namespace

bool KeyboardReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    const auto* closed = static_cast<QWidget*>(watched);
    if (!closed->isWindow() || !closed->isModal())
        return false;
    QWidget* under = windowUnder(closed);
    // After the hide is done: the box may still be the modal window at this moment, and the box
    // that opens next from the same handler must not lose the keyboard to the window under it.
    QTimer::singleShot(0, this, [under = QPointer<QWidget>(under)] {
        QWidget* next = QApplication::activeModalWidget();
        if (!next)
            next = under;
        if (next && next->isVisible() && QApplication::activeWindow() != next)
            next->activateWindow();
    });
    return false;
}
