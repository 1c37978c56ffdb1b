#pragma once

#include "db/ConnectionSettings.h"
#include "db/DbComponents.h"

#include <QDateTime>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>

// The real Firebird server that scripts/test starts, named by TARVIK_TEST_SERVER_* variables;
// none when they are not set.
inline std::optional<ConnectionSettings> testServer() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("TARVIK_TEST_SERVER_HOST")))
        return std::nullopt;
    ConnectionSettings server;
    server.host = env.value(QStringLiteral("TARVIK_TEST_SERVER_HOST"));
    server.port = env.value(QStringLiteral("TARVIK_TEST_SERVER_PORT")).toInt();
    server.databasePath = env.value(QStringLiteral("TARVIK_TEST_SERVER_PATH"));
    server.user = env.value(QStringLiteral("TARVIK_TEST_SERVER_USER"));
    server.password = env.value(QStringLiteral("TARVIK_TEST_SERVER_PASSWORD"));
    return server;
}

// A server case that cannot run for want of `what`: skipped on a developer's machine (ctest then
// counts the server tests as skipped), but a failure where CI is set, so that a pipeline never
// passes without having run them.
#define SKIP_SERVER_CASE_WITHOUT(what)                                                             \
    do {                                                                                           \
        if (!qEnvironmentVariableIsEmpty("CI"))                                                    \
            FAIL() << "CI is set, but no " << what << " was given (scripts/test gives it)";        \
        GTEST_SKIP() << "no " << what << " given (scripts/test gives it)";                         \
    } while (false)

// A test on that server.
class ServerTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<ConnectionSettings> given = testServer();
        if (!given)
            SKIP_SERVER_CASE_WITHOUT("Firebird server");
        server = *given;
    }

    // `count` product numbers in a row that no other test, round or run on this server has
    // used, so that a test may be repeated at will (--gtest_repeat) on the same database.
    static int freshOdwoIds(int count = 1) {
        static int next =
            1'500'000'000 + static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 600'000'000);
        next += count;
        return next - count;
    }

    static void addArticle(DbComponents& c, int odwoId, const QString& name, int amount) {
        StoredProc& p = c.ibcspImportCSV;
        p.clearParams();
        p.setParam("I_ODWO_ID", odwoId);
        p.setParam("I_AB", QStringLiteral("S%1").arg(odwoId));
        p.setParam("I_NAME", name);
        p.setParam("I_AMOUNT", amount);
        p.setParam("I_PARENT_OF_ARTICLE_ID", 0);
        p.setParam("I_QBM", 1.0);
        p.setParam("I_PRICE", 50.0);
        p.execute();
    }

    ConnectionSettings server;
};
