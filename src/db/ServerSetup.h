#pragma once

#include "db/ConnectionSettings.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>

class Regional;

// Setting up the tills' shared database on a Firebird server, all through the running server: the
// server makes the file (so it belongs to the server's user) and keeps the users, and nothing here
// touches the server's files or needs a build of the program.
namespace serverSetup {

struct Outcome {
    bool databaseCreated = false; // false: an existing database was brought up to date
    int schemaVersion = 0;
    bool userCreated = false; // false: the tills' user existed and kept its password
};

// Creates the database at admin.databasePath (with the demo data when asked) or brings it up to
// date, then makes sure the tills' user exists and holds the tills' role. The user's password
// is asked for only when the user is created: an existing user's password is never asked for
// nor changed. `admin` is the server's administrator on that database.
Outcome run(const ConnectionSettings& admin, const QString& tillUser, bool demo,
            const std::function<QString()>& askPassword, const Regional& regional);

// The administrator's password as Firebird's own tools take it (ISC_PASSWORD), or else the one
// Debian's package keeps in `debianFile`; empty when neither is there or readable.
QString administratorPassword(
    const QProcessEnvironment& env,
    const QString& debianFile = QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));

} // namespace serverSetup
