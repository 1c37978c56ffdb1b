#pragma once

#include <QString>

class Connection;

// The till's database structure, kept as numbered SQL scripts built into the program. A
// database remembers the last script applied (table SCHEMA_VERSION), so a newer program
// brings an existing database up to date instead of needing a new one.
namespace schema {

int latestVersion();
// The version a database has reached; 0 for an empty database.
int currentVersion(Connection& admin);
// Applies every script newer than the database's version, in order, up to `upTo` (all of them
// when 0); returns the version reached. A script that stopped part-way (its version not yet
// recorded) is run again whole: what it already created is skipped. Stopping early builds a
// database as an older program made it, to prove that the newer scripts carry such a database
// forward.
int migrate(Connection& admin, int upTo = 0);
// Fills a new database with workers, articles and earlier orders to try the till with.
void loadDemoData(Connection& admin);
// Runs a whole script, one statement per transaction (DDL must be committed before use).
void runScript(Connection& admin, const QString& script);

// The user that owns and maintains the database's structure.
inline const QString adminUser = QStringLiteral("SYSDBA");
// The role that holds a till's rights; every connection asks for it, and a user the role was
// not granted to connects without it.
inline const QString tillRole = QStringLiteral("TARVIK_TILL");

} // namespace schema
