#pragma once

#include "ui/ScannerGuard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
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

// One key event as the window system stamps it, `at` ms into what is typed.
struct Stroke {
    int at;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool repeat = false;
};
using Strokes = std::vector<Stroke>;

inline bool needsAltGr(QChar c) {
    return c.unicode() > 0x7f;
}

// `text` as a person types it on a Polish keyboard: each key held 40 ms, so a quick key presses
// down before the one before it is up; Shift for a capital and AltGr for a Polish letter go down
// `lead` ms before the key and up after it. Gaps between presses as given; the last one repeats.
inline Strokes typed(const QString& text, const std::vector<int>& gaps, int lead = 15) {
    Strokes strokes;
    int at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i > 0)
            at += gaps[std::min(std::size_t(i - 1), gaps.size() - 1)];
        const bool shift = c.isUpper();
        const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        for (const auto& [needed, modifier] :
             {std::pair{shift, Qt::Key_Shift}, std::pair{needsAltGr(c), Qt::Key_AltGr}})
            if (needed) {
                strokes.push_back({at - lead, QEvent::KeyPress, modifier, modifiers, {}});
                strokes.push_back({at + 45, QEvent::KeyRelease, modifier, Qt::NoModifier, {}});
            }
        strokes.push_back({at, QEvent::KeyPress, key, modifiers, c});
        strokes.push_back({at + 40, QEvent::KeyRelease, key, modifiers, c});
    }
    std::stable_sort(strokes.begin(), strokes.end(),
                     [](const Stroke& a, const Stroke& b) { return a.at < b.at; });
    return strokes;
}

// Posts the strokes to whatever has the keyboard, beginning `start` ms from now, each stamped
// with the time it was typed. Strokes closer than the scanner gap are posted together, as
// a busy till would take them: the guard must judge by the stamps, not by arrival.
inline void typeStamped(QObject& owner, const Strokes& strokes, int start) {
    static ulong clockOfTheWindowSystem = 1000000;
    clockOfTheWindowSystem += 100000; // far from any key of an earlier case
    const ulong base = clockOfTheWindowSystem;
    std::size_t first = 0;
    while (first < strokes.size()) {
        std::size_t end = first + 1;
        while (end < strokes.size() &&
               strokes[end].at - strokes[end - 1].at < ScannerGuard::burstGap)
            ++end;
        const Strokes group(strokes.begin() + qsizetype(first), strokes.begin() + qsizetype(end));
        const int at = std::max(0, start + strokes[first].at);
        QTimer::singleShot(at, Qt::PreciseTimer, &owner, [group, base] {
            for (const Stroke& s : group) {
                auto* key = new QKeyEvent(s.type, s.key, s.modifiers, s.text, s.repeat, 1);
                key->setTimestamp(base + ulong(s.at));
                QCoreApplication::postEvent(keyboardOwner(), key);
            }
        });
        first = end;
    }
}
