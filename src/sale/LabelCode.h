#pragma once

#include <QString>

// The label code: the part of a furniture label that names the product in the database.
// "A/123/7" and "A/123" and "/123" give "123", "123/" gives "", a label without '/' is its own
// code.
QString labelCode(const QString& label);
// The same code as a view into the label.
QStringView labelCode(QStringView label);
