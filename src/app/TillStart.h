#pragma once

#include <functional>
#include <memory>

class Dialogs;
class Regional;
class TfMainPanel;
struct ConnectionSettings;

// Starting the till: the connection settings, the database file (the embedded default is created
// on first start) and the main window, whose creation opens the connection. When any of them
// fails the cashier is told why, with the server's own reason but never the password, and there
// is no window.
std::unique_ptr<TfMainPanel> startTill(Dialogs& dialogs, const Regional& regional,
                                       const std::function<ConnectionSettings()>& loadSettings);
