#pragma once

#include <QDate>
#include <QProcessEnvironment>
#include <QString>

class Regional;
struct ConnectionSettings;

// Backup and restore through Firebird's service manager: the engine that holds the database
// does the work, so a server database is backed up while the tills keep selling. With a server,
// the backup file is a path on the server machine (the server writes and reads it).
namespace backup {

// Backs up the database the settings name into file (a new file, or replaced).
void backup(const ConnectionSettings& settings, const QString& file, const Regional& regional);

// Restores file into a new database; an existing database is never overwritten.
void restore(const ConnectionSettings& settings, const QString& file, const QString& database,
             const Regional& regional);

// The till's own daily backups of its embedded database: $XDG_DATA_HOME/tarvik/backup/.
QString dailyFolder(const QProcessEnvironment& env);

// Writes today's backup (tarvik-YYYY-MM-DD.fbk, replacing an earlier one of the same day) and
// keeps the newest `kept` backups. Returns the file written.
QString daily(const ConnectionSettings& settings, const QString& folder, const QDate& today,
              const Regional& regional, int kept = 14);

} // namespace backup
