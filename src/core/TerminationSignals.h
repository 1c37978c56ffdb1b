#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, kill) into a call on the event loop, so
// the till closes its database in order instead of dying mid-write. The signals must never
// interrupt a thread of Firebird's embedded engine: a signal arriving in one of them leaves the
// next detach spinning for ever. So they are blocked in every thread, before any thread exists
// (`blockInEveryThread()` first thing in main), and read from a signal descriptor here.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    static void blockInEveryThread();

    explicit TerminationSignals(std::function<void()> onTermination, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    std::function<void()> onTermination;
    int descriptor;
    QSocketNotifier* notifier;
};
