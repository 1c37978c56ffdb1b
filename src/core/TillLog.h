#pragma once

#include <QString>

#include <exception>

// The till's own log: one line for each thing done that matters afterwards (a sale, an undo, a
// price change, an import, an export, start and stop) and for every error the cashier was shown,
// each with its time and detail. It lives in $XDG_STATE_HOME/tarvik/tarvik.log (by default
// ~/.local/state/tarvik/tarvik.log); when it grows past its limit it becomes tarvik.log.1 and a
// new one starts, so two files at most are kept. Nothing is written until the log is opened, so
// code run by tests or tools leaves no trace. Callers never pass a password.
namespace tillLog {

QString defaultPath();

// Starts writing to `path` (its folder is created). A log that cannot be written is no reason
// to stop selling: writing then does nothing.
void open(const QString& path = defaultPath(), qint64 limitBytes = 2 * 1024 * 1024);
void close();

// One line: the local time to the millisecond, the event (SALE, UNDO, PRICE, IMPORT, EXPORT,
// START, STOP, ERROR...) and its detail, line breaks turned into " | ".
void write(const QString& event, const QString& detail);

// An error whose full technical text (codes, the engine's wording) is more than the cashier is
// shown; the log keeps it.
class DetailedError {
public:
    virtual ~DetailedError() = default;
    virtual QString details() const = 0;
};

// The technical text of an error that is being shown, when it has more to say than what().
void errorDetails(const std::exception& error);

} // namespace tillLog
