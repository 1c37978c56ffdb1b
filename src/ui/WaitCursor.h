#pragma once

#include <QApplication>

// Shows the wait cursor over the whole application for the lifetime of the object, so work
// that keeps the till busy for a moment (a report fill, laying out or saving a report) says so
// and the cursor comes back even when the work throws.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
