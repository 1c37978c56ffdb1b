#pragma once

#include <exception>

class Connection;
class Dialogs;

// Tells the cashier that the connection to the database was lost: what the interrupted work had
// done, and that the till connects again with the next action, or at once on "Spróbuj ponownie".
// Returns false, telling nothing, for any other failure.
bool tellLostConnection(Dialogs& dialogs, Connection& connection, const std::exception& failure);
