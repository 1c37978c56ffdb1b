#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Gives the keyboard back to the window a closed box stood on. A window manager does this on its
// own; a till in kiosk use runs without one, and there the X server leaves the keyboard with no
// window at all once a box closes: typed text still finds the label field, but F2, F9, Escape
// and the other shortcuts of the main window do nothing until the cashier clicks it. Installed
// on the application, this watches every modal window and, when one is hidden, activates the
// modal window still open under it, or else the window that had the keyboard when the box came
// up (a box asked from the worker list gives the keyboard back to the list, not to the main
// window behind it), or else the window it belonged to.
class KeyboardReturn : public QObject {
    Q_OBJECT

public:
    explicit KeyboardReturn(QObject* parent = nullptr);
    ~KeyboardReturn() override;

    // Watches every window of the application from now on.
    void install();

    // Gives `window` the keyboard, for good: a box that has just closed does not hand it to the
    // window under the box afterwards. On X11 a window gets the keyboard some time after it
    // asked for it, so the box's return, coming next, would otherwise win.
    static void giveKeyboardTo(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QObject*, QPointer<QWidget>> cameFrom; // box -> the window active as it showed
    static inline int keyboardGiven = 0;               // how often giveKeyboardTo was called
};
