#pragma once

#include <functional>
#include <memory>

class Dialogs;
class QLockFile;
class QString;
class Regional;
class TfMainPanel;
struct ConnectionSettings;

// Starting the till: the connection settings, the database file (the embedded default is created
// on first start) and the main window, whose creation opens the connection. When any of them
// fails the cashier is told why, with the server's own reason but never the password, and there
// is no window.
std::unique_ptr<TfMainPanel> startTill(Dialogs& dialogs, const Regional& regional,
                                       const std::function<ConnectionSettings()>& loadSettings);

// The embedded engine gets its lock folder of the user's own before anything loads it. When the
// folder cannot be made the cashier is told why and false is returned.
bool prepareTheEngine(Dialogs& dialogs);

// Chooses the folder for statements and exports (see filesFolder::prepare; the configured one is
// [files] folder= in iniFile), makes it when it is missing and makes it the current folder, where
// they are written. When it cannot be made the cashier is told why and false is returned.
bool enterFilesFolder(Dialogs& dialogs, const QString& commandLineFolder, const QString& iniFile);

// Shows the main window on its screen. Too large for the screen, it fills it, frame included;
// full screen (a till in kiosk use) it fills the whole screen without a frame, fitted alike.
void showTill(TfMainPanel& window, bool fullscreen);

// One till per user on a computer: a second copy would fight the first over the database file
// and the cashier's files. The lock is held while the returned object lives; when another copy
// holds it, the cashier is told so in plain words and nothing is returned. A lock left behind by
// a copy that crashed is taken over.
std::unique_ptr<QLockFile> claimTheTill(Dialogs& dialogs, const QString& lockPath);
QString defaultTillLockPath();
