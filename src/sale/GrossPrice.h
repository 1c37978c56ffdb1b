#pragma once

#include <QString>

class Regional;

// The gross price of a net price text: net x 1.23 rounded to the cent, an exact half to the even
// cent, computed in 80-bit extended precision. Throws std::invalid_argument when the text is no
// number in the workstation's format.
double grossPrice(const QString& netPriceText, const Regional& regional);
