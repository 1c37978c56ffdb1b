/*
 * Blocks SIGTERM, SIGINT and SIGHUP and reads them from a non-blocking signalfd that a
 * QSocketNotifier watches, so that a termination signal becomes a call of the stored callback on
 * the Qt event loop; the destructor deletes the notifier before closing its descriptor.
 */
#include "core/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <stdexcept>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

} // namespace

void TerminationSignals::blockInEveryThread() {
    const sigset_t set = terminationSignals();
    // The mask applies to the calling thread only; threads started later inherit it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void()> onTermination, QObject* parent)
    : QObject(parent)
    , onTermination(std::move(onTermination)) {
    blockInEveryThread(); // harmless when main did it already; required for the descriptor
    const sigset_t set = terminationSignals();
    descriptor = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (descriptor < 0)
        throw std::runtime_error("signalfd failed");
    notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        bool received = false;
        // Drains every pending signal, so several signals arriving together give a single
        // callback.
        while (::read(descriptor, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            received = true;
        if (received)
            this->onTermination();
    });
}

TerminationSignals::~TerminationSignals() {
    delete notifier;
    ::close(descriptor);
}
