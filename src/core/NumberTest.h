#pragma once

#include <QString>

// True when s holds nothing but the digits 0-9 and points, so an amount or a price typed into an
// input box may go on to be converted. The empty text passes; callers check for it themselves.
bool isNumber(const QString& s);
