#include "sale/GrossPrice.h"

#include "core/Regional.h"

#include <cmath>
#include <stdexcept>

double grossPrice(const QString& netPriceText, const Regional& regional) {
    const auto net = regional.parseExtended(netPriceText);
    if (!net)
        throw std::invalid_argument(
            QStringLiteral("'%1' nie jest poprawną liczbą").arg(netPriceText).toStdString());
    // nearbyintl rounds in the default mode: to nearest, a half to even.
    const long double cents = std::nearbyintl(*net * 1.23L * 100.0L);
    return static_cast<double>(cents * 0.01L);
}
