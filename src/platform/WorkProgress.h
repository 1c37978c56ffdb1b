#pragma once

#include "platform/WaitCursor.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// Feedback on work that may keep the till busy: the wait cursor at once and, once the work has
// taken about a second, a progress window over `parent` with how much is done. The window is
// modal to its window, so nothing is clicked while the work goes on; it closes when the object
// goes, also when the work throws.
class WorkProgress {
public:
    WorkProgress(const QString& label, qint64 total, QWidget* parent);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Cheap enough for every row of a million: the clock is read every few thousand steps.
    void advance(qint64 done) {
        if ((done & 0xFFF) == 0)
            update(done);
    }

private:
    void update(qint64 done);

    const WaitCursor cursor;
    const QString label;
    const qint64 total;
    QWidget* const parent;
    QElapsedTimer clock;
    std::unique_ptr<QProgressDialog> window;
};
