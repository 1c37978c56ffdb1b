#pragma once

#include <QPointer>
#include <QWidget>

// A plain frame drawn around the control that has the keyboard, so a cashier sees at a glance
// where a key will go. The styles' own focus marks (a dotted line, a thin blue edge) are lost
// on the teal panels of the till; this one is thick and bright. It follows the keyboard among
// the controls laid out directly on its panel and hides when the keyboard is elsewhere.
class FocusFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int thickness = 3;

    explicit FocusFrame(QWidget* panel);

    // The control framed now, or null.
    QWidget* framed() const { return target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QPointer<QWidget> target;
};
