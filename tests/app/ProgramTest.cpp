// The till program itself, started as a user starts it.

#include "Version.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A session of its own: a home with nothing in it, and no display unless one is asked for.
QProcessEnvironment session(const QTemporaryDir& home, const QString& platform = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
          "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "FIREBIRD_LOCK"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return env;
}

struct Finished {
    int status;
    QString out;
    QString err;
};

Finished run(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess till;
    till.setProcessEnvironment(env);
    till.start(QStringLiteral(TARVIK_BINARY), arguments);
    EXPECT_TRUE(till.waitForFinished(30000));
    return {till.exitStatus() == QProcess::NormalExit ? till.exitCode() : -1,
            QString::fromLocal8Bit(till.readAllStandardOutput()),
            QString::fromLocal8Bit(till.readAllStandardError())};
}

TEST(ProgramTest, TheCommandLineIsAnsweredWithoutADisplay) {
    const QTemporaryDir home;
    const struct {
        QStringList arguments;
        int status;
        QString shown; // on the terminal, standard output for 0, standard error otherwise
    } cases[] = {
        {{"--bogus"}, 2, QStringLiteral("tarvik: Nieznana opcja \"bogus\".")},
        {{"--folder", "/nie/ma"}, 2, QStringLiteral("tarvik: Folder /nie/ma nie istnieje.")},
        {{"-platform", "offscreen", "--bogus"}, 2, QStringLiteral("Nieznana opcja")},
        {{"--version"}, 0, QStringLiteral("tarvik %1\n").arg(TARVIK_VERSION)},
        {{"--help"}, 0, QStringLiteral("Sposób użycia: ")},
        {{"--help"}, 0, QStringLiteral("Pokazuje tę pomoc i kończy.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished result = run(c.arguments, session(home));
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        EXPECT_TRUE((c.status == 0 ? result.out : result.err).contains(c.shown))
            << result.out.toStdString() << result.err.toStdString();
        EXPECT_FALSE(result.out.contains(QStringLiteral("Displays")));
    }
}

// A till that cannot start shows why and waits for the cashier; the end of the session (logout,
// shutdown, Ctrl+C in a terminal) ends it all the same.
TEST(ProgramTest, ARefusalOnTheScreenEndsWithTheSession) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const QTemporaryDir home;
        QProcessEnvironment env = session(home, QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TARVIK_DB_PORT"), QStringLiteral("zły"));
        QProcess till;
        till.setProcessEnvironment(env);
        till.setReadChannel(QProcess::StandardError);
        till.start(QStringLiteral(TARVIK_BINARY), {});
        ASSERT_TRUE(till.waitForStarted());
        QByteArray shown;
        while (!shown.contains("Numer portu") && till.waitForReadyRead(30000))
            shown += till.readAllStandardError();
        ASSERT_TRUE(shown.contains("Numer portu")) << shown.toStdString();
        EXPECT_FALSE(till.waitForFinished(300)); // the refusal waits for the cashier
        ::kill(static_cast<pid_t>(till.processId()), signal);
        EXPECT_TRUE(till.waitForFinished(10000));
        EXPECT_EQ(till.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(till.exitCode(), 1);
        if (till.state() != QProcess::NotRunning) {
            till.kill();
            till.waitForFinished();
        }
    }
}

} // namespace
