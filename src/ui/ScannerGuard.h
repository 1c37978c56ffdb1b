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
// progress of an import) and lets through only what a person types:
//
// - nothing for armingTime after the window appears: keys typed before it (still queued) and
//   the tail of the scan that led to it are dropped. Nobody reads a question and answers it in
//   under 0.4 s (seeing a new box alone takes about 0.25 s), while the end of a scan, and keys
//   held back by a busy till, arrive well within it.
// - no key that follows the one before it by less than burstGap (30 ms, over 30 keys a second):
//   a person does not type that fast, a scanner always does. The gap is taken from the keys'
//   own time stamps where the window system gives them. To refuse a burst whole, every key
//   waits burstGap before it is delivered and is dropped if another one follows within that
//   time, so not even the first character of a scan lands in an input field.
//
// Keys held with Ctrl or Alt (shortcuts, mnemonics) come from no scanner and pass. A refused
// burst is made visible: a short note at the window and the system's bell. Windows that are
// not modal (the main window, where scanning belongs) are left alone.
class ScannerGuard : public QObject {
    Q_OBJECT

public:
    static constexpr int armingTime = 400; // ms
    static constexpr int burstGap = 30;    // ms

    explicit ScannerGuard(QObject* parent = nullptr);
    ~ScannerGuard() override;

    // Watches every window of the application from now on.
    void install();

    static QString refusalNote();

signals:
    // Keys came as a burst while a modal window had the keyboard and none of them was taken.
    void burstRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };

    bool guarded(QObject* watched) const;
    bool filterPress(QObject* watched, QKeyEvent* key);
    bool filterRelease(QObject* watched, QKeyEvent* key);
    void deliverHeld();
    void refuse(QWidget* shownOn);

    QElapsedTimer clock;
    QPointer<QWidget> window;           // the modal window seen last
    QPointer<QWidget> notedWindow;      // the window that has shown the refusal note
    qint64 windowShownAt = -1;          // on the clock
    qint64 lastPressAt = -1;            // on the clock
    qint64 lastTypedAt = -1;            // the window system's stamp of that key, if it had one
    bool inBurst = false;               // keys are being refused until a gap of burstGap
    const QEvent* delivering = nullptr; // a held key on its way to its receiver
    std::vector<Held> held;
    QSet<int> passedKeys; // pressed and delivered, so their release belongs to the receiver
    QTimer deliverTimer;
};
