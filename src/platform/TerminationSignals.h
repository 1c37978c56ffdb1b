#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, kill) into a call on the event loop, so
// the till closes its database in order instead of dying mid-write. Firebird's embedded engine
// installs handlers of its own that leave the process spinning, so this must be installed after
// the database was first opened; it replaces them.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals(std::function<void()> onTermination, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    std::function<void()> onTermination;
    QSocketNotifier* notifier;
};
