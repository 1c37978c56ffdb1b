#pragma once

#include <QString>

class Regional;
struct ConnectionSettings;

// Creating and upgrading a database file with the embedded engine (no server involved).
namespace databaseFile {

enum class Contents { SchemaOnly, WithDemoData };
enum class Durability { ForcedWrites, Buffered }; // buffered only for throw-away test copies

// Creates a new database file at path with the current schema (and the demo data), or with
// the schema of an older version when `version` is given.
void create(const QString& path, Contents contents, Durability durability, const Regional& regional,
            int version = 0);
// The same where the settings say, as their user (the owner-to-be): a local file, or a file on
// a server's machine that the server makes.
void create(const ConnectionSettings& owner, Contents contents, Durability durability,
            const Regional& regional, int version = 0);

// Brings an existing file up to the current schema; returns the version reached.
int migrate(const QString& path, const Regional& regional);
// The same where the settings say, as their user (the owner or the server's administrator).
int migrate(const ConnectionSettings& owner, const Regional& regional);

// The embedded default: created with the demo data on first start (its folder too), brought up
// to date on later starts. Does nothing for a database on a server.
void prepareEmbedded(const ConnectionSettings& settings, const Regional& regional);

} // namespace databaseFile
