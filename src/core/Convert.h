#pragma once

#include <QString>

// Text to a whole number in the workstation's integer range (32 bits). Throws
// std::invalid_argument naming the text when it is not one: a point, a blank, a letter or a
// value out of range.
int strToInt(const QString& text);
