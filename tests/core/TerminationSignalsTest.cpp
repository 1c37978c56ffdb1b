/*
 * Tests that SIGTERM, SIGINT and SIGHUP, each raised while a TerminationSignals object exists, run
 * its callback exactly once. The call must come later, from the Qt event loop, and not inside the
 * signal handler.
 */
#include "core/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <csignal>

#include <gtest/gtest.h>

namespace {

TEST(TerminationSignalsTest, ASignalBecomesACallOnTheEventLoop) {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        int calls = 0;
        TerminationSignals handler([&] { ++calls; });
        std::raise(s);
        EXPECT_EQ(calls, 0) << "nothing may run inside the signal handler itself";
        QDeadlineTimer deadline(5000);
        // Waits up to five seconds, in waits of at most 50 ms each.
        while (calls == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(calls, 1) << "signal " << s;
    }
}

} // namespace
