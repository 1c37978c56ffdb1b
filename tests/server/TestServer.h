#pragma once

#include "db/ConnectionSettings.h"

#include <QProcessEnvironment>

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
