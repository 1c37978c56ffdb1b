/*
 * Checks serverSetup::administratorPassword against a table of cases. Each case writes or omits a
 * password file in a temporary directory and sets or omits ISC_PASSWORD in a fresh environment,
 * then compares the result with the expected text.
 */
#include "db/ServerSetup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The administrator's password comes from ISC_PASSWORD, as for Firebird's own tools, or else from
// the shell file Debian's package writes, quoted or not.
TEST(ServerSetupTest, TheAdministratorsPasswordIsReadAsFirebirdsToolsReadIt) {
    QTemporaryDir dir;
    // The cases are a double-quoted value, a bare value, a single-quoted value, and the
    // environment winning over the file. A file without the password and a missing file both give
    // "".
    const struct {
        const char* file;
        const char* environment;
        const char* expected;
    } cases[] = {
        {"# SYSDBA\nISC_USER=sysdba\nISC_PASSWORD=\"Ab1'x\"\n", nullptr, "Ab1'x"},
        {"ISC_USER=sysdba\nISC_PASSWORD=bez-cudzyslowu\n", nullptr, "bez-cudzyslowu"},
        {"ISC_PASSWORD='w apostrofach'\n", nullptr, "w apostrofach"},
        {"ISC_PASSWORD=\"z pliku\"\n", "ze-zmiennej", "ze-zmiennej"},
        {"ISC_USER=sysdba\n", nullptr, ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("SYSDBA.password"));
        // The file is removed first, so the previous case's file cannot reach the no-file case.
        QFile::remove(path);
        if (c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        // A fresh environment is used, not the process's, so an ISC_PASSWORD set on the test
        // machine cannot change the outcome.
        QProcessEnvironment env;
        if (c.environment)
            env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(c.environment));
        EXPECT_EQ(serverSetup::administratorPassword(env, path).toStdString(), c.expected)
            << (c.file ? c.file : "(no file)");
    }
}

} // namespace
