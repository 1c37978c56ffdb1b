#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// Keeps a barcode scanner away from the till's questions. A scanner types a label and Enter in a
// few milliseconds, into whatever has the keyboard; if that is a question box, its Enter would
// answer the question nobody read. Installed on the application, this guard watches the keys
// sent to any modal window (message boxes, input boxes, file dialogs, the print preview, the
// progress of an import) and to the windows marked with watch(), and lets through only what a
// person types:
//
// - no typed key for armingTime after the window appears: keys typed before it (still queued)
//   and the tail of the scan that led to it are dropped. Nobody reads a question and answers it
//   in under 0.4 s (seeing a new box alone takes about 0.25 s), while the end of a scan, and keys
//   held back by a busy till, arrive well within it.
// - no burst: a run of burstLength or more typed keys, each following the one before by less
//   than burstGap (30 ms, over 30 keys a second). A scanner always types so; a person's fingers
//   roll over a quick pair now and then, never four keys in a row. The gap is taken from the
//   keys' own time stamps where the window system gives them. Keys of a run that may still
//   become a burst are held back, so not even the first character of a scan lands in an input
//   field; they are delivered in order as soon as the run ends short of a burst.
//
// Only typed keys are judged: those that write a character, Enter and Tab, which is all a scanner
// sends. Modifiers (Shift, Ctrl, Alt, AltGr, Super), keys held with Ctrl or Alt (shortcuts,
// mnemonics), keys that type nothing (Escape, Backspace, Delete, the arrows, function keys,
// Shift+Insert) and the key repeat of a key this window took always pass. A dropped key is made
// visible: a short note at the window and the system's bell. Other windows (the main window,
// where scanning belongs) are left alone.
class ScannerGuard : public QObject {
    Q_OBJECT

public:
    static constexpr int armingTime = 400; // ms
    static constexpr int burstGap = 30;    // ms
    static constexpr int burstLength = 4;  // keys

    explicit ScannerGuard(QObject* parent = nullptr);
    ~ScannerGuard() override;

    // Watches every window of the application from now on.
    void install();

    // Guards a window that is not modal: one that stays open beside the main window, where a
    // scan must not press a button either.
    static void watch(QWidget* window);

    static QString refusalNote();

signals:
    // Typed keys were dropped while a guarded window had the keyboard.
    void burstRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };

    void arm(QWidget* guardedWindow);
    bool filterPress(QObject* watched, QKeyEvent* key);
    bool filterRelease(QObject* watched, QKeyEvent* key);
    bool judgeTyped(QObject* watched, QWidget* guardedWindow, QKeyEvent* key);
    bool followsQuickly(const QKeyEvent* key);
    bool holds(int key) const;
    void deliverHeld();
    void refuse(QWidget* shownOn);

    QElapsedTimer clock;
    QPointer<QWidget> window;           // the guarded window seen last
    QPointer<QWidget> notedWindow;      // the window that has shown the refusal note
    qint64 windowShownAt = -1;          // on the clock
    qint64 lastPressAt = -1;            // on the clock
    qint64 lastTypedAt = -1;            // the window system's stamp of that key, if it had one
    int run = 0;                        // typed keys in a row, each quick after the one before
    const QEvent* delivering = nullptr; // a held key on its way to its receiver
    std::vector<Held> held;
    QSet<int> passedKeys; // pressed and delivered, so their release belongs to the receiver
    QTimer deliverTimer;
};
