#pragma once

#include <QString>

#include <stdexcept>

// The article file could not be loaded. The message says what is wrong and, when the fault lies
// in the file's text, on which line of the file (counted from 1, empty lines included).
class CsvError : public std::runtime_error {
public:
    // line 0: the fault is not in one line (the file cannot be read, or it is empty).
    CsvError(int line, const QString& problem);

    int line() const { return lineNumber; }

private:
    int lineNumber;
};
