#include "sale/LabelCode.h"

QString labelCode(const QString& label) {
    const qsizetype first = label.indexOf(QLatin1Char('/'));
    if (first < 0)
        return label;
    const qsizetype second = label.indexOf(QLatin1Char('/'), first + 1);
    return label.mid(first + 1, second < 0 ? -1 : second - first - 1);
}
