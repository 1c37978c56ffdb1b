/*
 * Reads base-10 text with Qt's toInt and throws std::invalid_argument, with a Polish message
 * quoting the text, whenever Qt reports failure.
 */
#include "core/Convert.h"

#include <stdexcept>

int strToInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(text).toStdString());
    return value;
}
