#pragma once

#include <stdexcept>

// A settings problem the cashier must fix before the till can start (unreadable or unsafe file,
// a value out of range).
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
