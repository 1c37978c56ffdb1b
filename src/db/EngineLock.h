#pragma once

#include <QProcessEnvironment>
#include <QString>

// The embedded engine keeps the lock files of the databases it opens in one folder. Its default,
// /tmp/firebird, belongs to the Firebird server (0770 firebird:firebird after every boot), so a
// normal user's engine cannot even start there, and joining the group `firebird` would open
// every server database to the user. Each user's engine gets a folder of the user's own
// instead. Two engines with different lock folders still cannot open one file together: the
// engine holds a lock on the database file itself, and the second one is refused.
namespace engineLock {

// $XDG_RUNTIME_DIR/tarvik-firebird when the runtime folder is there and the user's own (after
// `su` it can still name another user's), else $XDG_CACHE_HOME/tarvik/firebird-lock
// (~/.cache/tarvik/firebird-lock).
QString ownFolder(const QProcessEnvironment& env);

// Makes the folder (0700) and hands it to the engine through FIREBIRD_LOCK, unless that is set
// already (the user's own choice, which isql-fb then shares). A user who cannot make it but may
// use the engine's default folder (the server's user, whose home is not its own) keeps the
// default. Must run before the first call into the Firebird library loads the engine. Returns
// the folder in use; throws DbError in Polish when there is none.
QString useOwnFolder();

} // namespace engineLock
