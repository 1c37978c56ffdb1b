#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of a socket pair: a signal handler may only do async-signal-safe things, so it
// writes one byte and the event loop does the rest.
int signalSocket[2] = {-1, -1};
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalSocket[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onTermination, QObject* parent)
    : QObject(parent)
    , onTermination(std::move(onTermination)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) != 0)
        throw std::runtime_error("socketpair failed");
    notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalSocket[1], &byte, 1);
        this->onTermination();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : handledSignals)
        sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    for (int s : handledSignals)
        std::signal(s, SIG_DFL);
    ::close(signalSocket[0]);
    ::close(signalSocket[1]);
    signalSocket[0] = signalSocket[1] = -1;
}
