#pragma once

#include "db/DbError.h"

// A text longer than the procedure's input declares. The till refuses it before the call, so
// the server never sees it and the cashier never meets its truncation error.
class InputTooLong : public DbError {
public:
    InputTooLong(const QString& procedure, const QString& input, unsigned maxLength)
        : DbError(QStringLiteral("Wartość parametru %1 procedury %2 może mieć najwyżej %3 znaków")
                      .arg(input, procedure)
                      .arg(maxLength),
                  {}, QStringLiteral("22001")) {} // SQL's "string data, right truncation"
};
