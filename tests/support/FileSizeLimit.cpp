/*
 * Runs a writer in a forked child under a lowered RLIMIT_FSIZE and carries the text of its
 * exception back to the parent through a pipe. The parent reads until the child's end of the pipe
 * closes, then reaps the child and checks that it exited with 0.
 */
#include "FileSizeLimit.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <csignal>
#include <exception>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        // A failed or empty write stops the copy, so the parent gets only what was written up to
        // then.
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

QString failureUnderFileSizeLimit(long bytes, const std::function<void()>& write) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Without this the system ends the process at the limit instead of failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard limit read just before is kept as it was.
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QByteArray message;
        try {
            write();
        } catch (const std::exception& e) {
            message = e.what();
        }
        writeAll(channel[1], message);
        ::_exit(0); // nothing of the parent's (the test's database, Qt) is torn down twice
    }
    ::close(channel[1]);
    QByteArray message;
    char chunk[4096];
    // The parent closed its own write end above, so read returns 0 once the child's end closes
    // too, and the loop ends when the child exits.
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writing child crashed";
    return QString::fromUtf8(message);
}
