#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Keys as a scanner and as a person type them, at the dialogs of a test.

// The widget that has the keyboard, in the dialog on top.
inline QWidget* keyboardOwner() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->focusWidget())
        return modal->focusWidget();
    return modal ? modal : QApplication::focusWidget();
}

inline void scannerTypes(const QString& label) {
    QWidget* target = keyboardOwner();
    ASSERT_NE(target, nullptr);
    auto post = [target](QEvent::Type type, int key, const QString& text) {
        QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, text));
    };
    for (const QChar c : label) {
        post(QEvent::KeyPress, c.toUpper().unicode(), c);
        post(QEvent::KeyRelease, c.toUpper().unicode(), c);
    }
    post(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    post(QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
}

// What a person does: one key at a time, a tenth of a second apart.
inline void personPresses(Qt::Key key) {
    QTest::keyClick(keyboardOwner(), key);
    QTest::qWait(100);
}

inline void personTypes(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(keyboardOwner(), c.toLatin1());
        QTest::qWait(100);
    }
}

// Runs the steps one after the other, each `after` milliseconds after the one before, while a
// dialog is open; the steps not yet run when the returned object goes are dropped.
struct Step {
    int after;
    std::function<void()> act;
};
inline std::unique_ptr<QObject> schedule(const std::vector<Step>& steps) {
    auto owner = std::make_unique<QObject>();
    int at = 0;
    for (const Step& s : steps) {
        at += s.after;
        QTimer::singleShot(at, owner.get(), s.act);
    }
    return owner;
}

inline void closeWhatIsStillOpen() {
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "a dialog was left open";
        open->reject();
    }
}
