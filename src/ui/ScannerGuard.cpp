#include "ui/ScannerGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

namespace {

QWidget* modalWindowOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    if (window->isModal())
        return window;
    // A popup opened from a box (a completer's list, a drop-down) types for the box.
    if (window->windowType() == Qt::Popup)
        return QApplication::activeModalWidget();
    return nullptr;
}

bool isShortcut(const QKeyEvent* key) {
    return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent* key) {
    auto copy = std::make_unique<QKeyEvent>(
        key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    copy->setTimestamp(key->timestamp());
    return copy;
}

} // namespace

ScannerGuard::ScannerGuard(QObject* parent)
    : QObject(parent) {
    clock.start();
    deliverTimer.setSingleShot(true);
    deliverTimer.setInterval(burstGap);
    connect(&deliverTimer, &QTimer::timeout, this, &ScannerGuard::deliverHeld);
}

ScannerGuard::~ScannerGuard() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void ScannerGuard::install() {
    qApp->installEventFilter(this);
}

QString ScannerGuard::refusalNote() {
    return QStringLiteral("Pominięto klawisze wpisane szybciej niż pisze człowiek (skaner). "
                          "Najpierw odpowiedz w tym okienku, potem skanuj dalej.");
}

bool ScannerGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate: // also a box getting the keyboard back from a box on top of it
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && widget->isModal()) {
            window = widget;
            windowShownAt = clock.elapsed();
            inBurst = false;
        }
        return false;
    case QEvent::ShortcutOverride: {
        // Taken as overridden so that no shortcut fires before the key press itself is judged.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isShortcut(key) || !guarded(watched))
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress:
        return filterPress(watched, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return filterRelease(watched, static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool ScannerGuard::guarded(QObject* watched) const {
    return modalWindowOf(watched) != nullptr;
}

bool ScannerGuard::filterPress(QObject* watched, QKeyEvent* key) {
    if (key == delivering || isShortcut(key))
        return false;
    QWidget* modal = modalWindowOf(watched);
    if (!modal)
        return false;
    const qint64 now = clock.elapsed();
    // A modal window that gets the keyboard without being seen appearing (the keyboard came back
    // to it from a box on top of it) is armed from now.
    if (modal != window) {
        window = modal;
        windowShownAt = now;
        inBurst = false;
    }
    // The gap is judged by when the keys were typed, as the window system stamped them: keys a
    // person typed while the till was busy (a file dialog reading a folder) are taken together
    // afterwards, yet were typed apart. Keys without a stamp are judged as they arrive.
    const qint64 typedAt = key->timestamp() ? qint64(key->timestamp()) : -1;
    const qint64 gap = typedAt >= 0 && lastTypedAt >= 0 ? typedAt - lastTypedAt
                       : lastPressAt >= 0               ? now - lastPressAt
                                                        : burstGap;
    const bool quick = gap >= 0 && gap < burstGap;
    lastPressAt = now;
    lastTypedAt = typedAt;
    // Too early, or one of a burst: dropped, and the key held back before it with it. A burst
    // that goes on past the arming time stays refused to its end.
    if (now - windowShownAt < armingTime || (quick && (inBurst || !held.empty()))) {
        held.clear();
        deliverTimer.stop();
        inBurst = true;
        if (quick)
            refuse(modal);
        return true;
    }
    inBurst = false;
    deliverHeld(); // a key the timer had no chance to deliver yet
    held.push_back({watched, copyOf(key)});
    deliverTimer.start();
    return true;
}

bool ScannerGuard::filterRelease(QObject* watched, QKeyEvent* key) {
    if (key == delivering || passedKeys.remove(key->key()))
        return false;
    if (isShortcut(key) || !guarded(watched))
        return false;
    for (const Held& h : held)
        if (h.event->type() == QEvent::KeyPress && h.event->key() == key->key()) {
            held.push_back({watched, copyOf(key)});
            return true;
        }
    return true; // its press was dropped, or went elsewhere
}

void ScannerGuard::deliverHeld() {
    // Delivering may open another dialog whose event loop comes back here: work on our own copy.
    std::vector<Held> now;
    now.swap(held);
    deliverTimer.stop();
    for (Held& h : now) {
        QObject* receiver = h.receiver;
        // A completer's list that closed meanwhile would drop the key: it goes to the field the
        // list was typing for.
        if (auto* w = qobject_cast<QWidget*>(receiver); w && !w->isVisible()) {
            QWidget* modal = QApplication::activeModalWidget();
            receiver = modal ? modal->focusWidget() : nullptr;
        }
        if (!receiver)
            continue;
        if (h.event->type() == QEvent::KeyPress)
            passedKeys.insert(h.event->key());
        else
            passedKeys.remove(h.event->key());
        const QEvent* outer = delivering;
        delivering = h.event.get();
        QCoreApplication::sendEvent(receiver, h.event.get());
        delivering = outer;
    }
}

// Once for each window, so a few scans in a row do not make the note flicker.
void ScannerGuard::refuse(QWidget* shownOn) {
    if (notedWindow == shownOn)
        return;
    notedWindow = shownOn;
    QToolTip::showText(shownOn->mapToGlobal(shownOn->rect().center()), refusalNote(), shownOn, {},
                       4000);
    QApplication::beep();
    emit burstRefused();
}
