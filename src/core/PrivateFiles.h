#pragma once

#include <QString>

// The till's files hold the names and addresses of the buying workers (statements, exports,
// backups, the log) and its folders live in home folders that other users may enter. So the
// till makes its files readable by the user only and its own folders enterable by the user
// only, whatever the umask says.
namespace privateFiles {

// Makes folder with every missing folder above it (0700) and tightens the folder itself to 0700
// when it was there already. Throws std::runtime_error in Polish with the system's reason.
void makeFolder(const QString& folder);

// Creates file empty when it is missing and makes it readable and writable by the user only
// (0600), so that whatever another program (the database engine) writes into it afterwards is
// private from the first byte. An existing file keeps its contents. Throws like makeFolder.
void makeFile(const QString& file);

} // namespace privateFiles
