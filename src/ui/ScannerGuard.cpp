#include "ui/ScannerGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

const char* const watchedProperty = "tarvikScannerGuarded";

QWidget* guardedWindowOf(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    if (window->isModal() || window->property(watchedProperty).toBool())
        return window;
    // A popup opened from a box (a completer's list, a drop-down) types for the box.
    if (window->windowType() == Qt::Popup)
        return QApplication::activeModalWidget();
    return nullptr;
}

bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool isShortcut(const QKeyEvent* key) {
    return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

// What a scanner can send: characters, Enter and Tab.
bool isTyped(const QKeyEvent* key) {
    if (isModifier(key->key()) || isShortcut(key))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        return !key->text().isEmpty() && key->text().front().isPrint();
    }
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

void ScannerGuard::watch(QWidget* window) {
    window->setProperty(watchedProperty, true);
}

QString ScannerGuard::refusalNote() {
    return QStringLiteral("Pominięto klawisze naciśnięte tuż po otwarciu tego okna albo szybciej, "
                          "niż pisze człowiek (skaner). Najpierw dokończ pracę w tym oknie, potem "
                          "skanuj dalej.");
}

bool ScannerGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate: // also a window getting the keyboard back from a box on top
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && guardedWindowOf(widget) == widget)
            arm(widget);
        return false;
    case QEvent::ShortcutOverride: {
        // A typed key is taken as overridden so that no shortcut fires before the key press
        // itself is judged; any other key may fire its shortcut (Escape closing the window),
        // after the keys typed before it.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!guardedWindowOf(watched) || isModifier(key->key()))
            return false;
        if (!isTyped(key)) {
            deliverHeld();
            return false;
        }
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

void ScannerGuard::arm(QWidget* guardedWindow) {
    window = guardedWindow;
    windowShownAt = clock.elapsed();
    run = 0;
    notedWindow = nullptr;
}

bool ScannerGuard::filterPress(QObject* watched, QKeyEvent* key) {
    if (key == delivering || isModifier(key->key()))
        return false;
    QWidget* guardedWindow = guardedWindowOf(watched);
    if (!guardedWindow)
        return false;
    // A guarded window that gets the keyboard without being seen appearing (the keyboard came
    // back to it from a box on top of it) is armed from now.
    if (guardedWindow != window)
        arm(guardedWindow);
    if (key->isAutoRepeat()) {
        // A key held down goes on where its press went; held since before this window
        // appeared, it was meant for another one.
        if (!passedKeys.contains(key->key()) && !holds(key->key())) {
            refuse(guardedWindow);
            return true;
        }
        deliverHeld();
        return false;
    }
    if (!isTyped(key)) {
        // No scanner sends it: a person is at the keyboard, and what was typed before goes first.
        deliverHeld();
        run = 0;
        passedKeys.insert(key->key());
        return false;
    }
    return judgeTyped(watched, guardedWindow, key);
}

bool ScannerGuard::judgeTyped(QObject* watched, QWidget* guardedWindow, QKeyEvent* key) {
    const bool quick = followsQuickly(key);
    // Too early: typed before the window could be read. A burst that goes on past the arming
    // time stays refused to its end.
    if (clock.elapsed() - windowShownAt < armingTime) {
        run = burstLength;
        refuse(guardedWindow);
        return true;
    }
    // A pause ends the run short of a burst: its keys were a person's.
    if (!quick) {
        deliverHeld();
        run = 0;
    }
    if (++run >= burstLength) {
        held.clear();
        deliverTimer.stop();
        refuse(guardedWindow);
        return true;
    }
    held.push_back({watched, copyOf(key)});
    deliverTimer.start();
    return true;
}

// The gap is judged by when the keys were typed, as the window system stamped them: keys a
// person typed while the till was busy (a file dialog reading a folder) are taken together
// afterwards, yet were typed apart. Keys without a stamp are judged as they arrive.
bool ScannerGuard::followsQuickly(const QKeyEvent* key) {
    const qint64 now = clock.elapsed();
    const qint64 typedAt = key->timestamp() ? qint64(key->timestamp()) : -1;
    const qint64 gap = typedAt >= 0 && lastTypedAt >= 0 ? typedAt - lastTypedAt
                       : lastPressAt >= 0               ? now - lastPressAt
                                                        : burstGap;
    lastPressAt = now;
    lastTypedAt = typedAt;
    return gap >= 0 && gap < burstGap;
}

bool ScannerGuard::filterRelease(QObject* watched, QKeyEvent* key) {
    if (key == delivering || isModifier(key->key()))
        return false;
    if (passedKeys.contains(key->key())) {
        // The key repeat of some window systems releases the key before each repeated press.
        if (!key->isAutoRepeat())
            passedKeys.remove(key->key());
        return false;
    }
    if (isShortcut(key) || !guardedWindowOf(watched))
        return false;
    if (holds(key->key())) {
        held.push_back({watched, copyOf(key)});
        return true;
    }
    return true; // its press was dropped, or went elsewhere
}

bool ScannerGuard::holds(int key) const {
    return std::any_of(held.begin(), held.end(), [key](const Held& h) {
        return h.event->type() == QEvent::KeyPress && h.event->key() == key;
    });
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

// Once for each showing of a window, so a few scans in a row do not make the note flicker.
void ScannerGuard::refuse(QWidget* shownOn) {
    if (notedWindow == shownOn)
        return;
    notedWindow = shownOn;
    QToolTip::showText(shownOn->mapToGlobal(shownOn->rect().center()), refusalNote(), shownOn, {},
                       4000);
    QApplication::beep();
    emit burstRefused();
}
