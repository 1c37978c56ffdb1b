#pragma once

#include <QString>
#include <QVariant>

#include <ostream>

// Lets GoogleTest print Qt values in failure messages as text instead of raw bytes (it finds
// these by argument-dependent lookup; QString and QVariant live in the global namespace).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* os) {
    if (!value.isValid())
        *os << "QVariant()";
    else
        *os << value.typeName() << '(' << value.toString().toStdString() << ')';
}
