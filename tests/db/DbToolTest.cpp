// tarvik-dbtool's own command line, as an administrator types it on a terminal.

#include "Version.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DbToolTest, TheCommandLineIsAnsweredInPolish) {
    // A fresh HOME keeps any user configuration out of the tool's behaviour. The C.UTF-8 locale
    // shows the Polish text does not depend on the system language.
    const QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    const struct {
        QStringList arguments;
        int status;
        QStringList shown; // on standard output for 0, standard error otherwise
    } cases[] = {
        {{"--help"},
         0,
         {"Sposób użycia: ", "[opcje] polecenie", "-h, --help", "Pokazuje tę pomoc i kończy.",
          "-v, --version  Pokazuje numer wersji i kończy.", "setup-server PLIK"}},
        {{"--version"}, 0, {QStringLiteral("tarvik-dbtool %1\n").arg(TARVIK_VERSION)}},
        {{"--bogus"}, 2, {"tarvik-dbtool: Nieznana opcja \"bogus\".", "Sposób użycia:"}},
        {{"create"}, 2, {"Sposób użycia:", "Polecenia:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess tool;
        tool.setProcessEnvironment(env);
        // TARVIK_DBTOOL is the path of the built tool, so the test runs the real executable.
        tool.start(QStringLiteral(TARVIK_DBTOOL), c.arguments);
        // A tool that hangs fails this case after 30 seconds instead of blocking the whole run.
        ASSERT_TRUE(tool.waitForFinished(30000));
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_EQ(tool.exitCode(), c.status) << err.toStdString();
        for (const QString& text : c.shown)
            EXPECT_TRUE((c.status == 0 ? out : err).contains(text))
                << text.toStdString() << "\n"
                << out.toStdString() << err.toStdString();
        // None of Qt's default English help strings may appear on either stream, whatever the
        // case.
        for (const char* english : {"Displays", "Usage:", "Options:", "--help-all"})
            EXPECT_FALSE((out + err).contains(QLatin1String(english))) << english;
    }
}

} // namespace
