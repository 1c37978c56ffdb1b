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

void KeyboardReturn::giveKeyboardTo(QWidget* window) {
    ++keyboardGiven;
    window->activateWindow();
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
    const bool shown = event->type() == QEvent::Show;
    if ((!shown && event->type() != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* box = static_cast<QWidget*>(watched);
    if (!box->isWindow() || !box->isModal())
        return false;
    if (shown) {
        QWidget* active = QApplication::activeWindow();
        cameFrom.insert(box, active != box ? active : nullptr);
        return false;
    }
    QWidget* behind = windowUnder(box);
    const QPointer<QWidget> from = cameFrom.take(box);
    QWidget* under = from && from->isVisible() ? from.data() : behind;
    // After the hide is done: the box may still be the modal window at this moment, and the box
    // that opens next from the same handler must not lose the keyboard to the window under it.
    // A window the handler brought up itself (the worker data editor) keeps the keyboard; the
    // window the box belonged to is where a window manager puts it back on its own.
    QTimer::singleShot(0, this,
                       [under = QPointer<QWidget>(under), behind = QPointer<QWidget>(behind),
                        givenBefore = keyboardGiven] {
                           if (keyboardGiven != givenBefore)
                               return;
                           QWidget* next = QApplication::activeModalWidget();
                           if (!next)
                               next = under;
                           QWidget* active = QApplication::activeWindow();
                           const bool keyboardLeft =
                               !active || !active->isVisible() || active == behind;
                           if (next && next->isVisible() && active != next && keyboardLeft)
                               next->activateWindow();
                       });
    return false;
}
