/*
 * Cuts the label code out of a label, both as a view and as a string.
 */
#include "sale/LabelCode.h"

QString labelCode(const QString& label) {
    const QStringView code = labelCode(QStringView(label));
    return code.size() == label.size() ? label : code.toString();
}

QStringView labelCode(QStringView label) {
    const qsizetype first = label.indexOf(QLatin1Char('/'));
    if (first < 0)
        return label;
    const qsizetype second = label.indexOf(QLatin1Char('/'), first + 1);
    // For "A/123/7": first is 1 and second is 5, so three characters are taken from index 2.
    return label.sliced(first + 1, (second < 0 ? label.size() : second) - first - 1);
}
