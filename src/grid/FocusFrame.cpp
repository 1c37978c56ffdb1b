#include "grid/FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusFrame::FocusFrame(QWidget* panel)
    : QWidget(panel) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

// The control on this panel that holds the focused widget (a grid's view inside its level
// switcher, say), unless the focused widget belongs to a panel within this one.
void FocusFrame::follow(QWidget* focused) {
    QWidget* control = focused;
    while (control && control->parentWidget() != parentWidget())
        control = control->isWindow() ? nullptr : control->parentWidget();
    if (control && control->findChild<FocusFrame*>() && control != focused)
        control = nullptr; // a panel of its own frames its controls
    if (target)
        target->removeEventFilter(this);
    target = control;
    if (!target) {
        hide();
        return;
    }
    target->installEventFilter(this);
    place();
    show();
    raise();
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                              event->type() == QEvent::Show || event->type() == QEvent::Hide))
        place();
    return false;
}

void FocusFrame::place() {
    if (!target || !target->isVisible()) {
        hide();
        return;
    }
    setGeometry(target->geometry().adjusted(-thickness, -thickness, thickness, thickness));
    if (!isVisible())
        show();
    raise();
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    const QColor bright(255, 215, 0); // gold: clear on teal, on white fields and on grey buttons
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), bright);
    painter.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness),
                     bright);
    painter.fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), bright);
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top(), thickness, outer.height()),
                     bright);
}
