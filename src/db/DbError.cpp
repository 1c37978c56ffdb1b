#include "db/DbError.h"

#include <algorithm>

DbError::DbError(const QString& message, std::vector<long> codes, QString sqlState)
    : std::runtime_error(message.toStdString())
    , text(message)
    , errorCodes(std::move(codes))
    , state(std::move(sqlState)) {}

bool DbError::hasCode(long code) const {
    return std::find(errorCodes.begin(), errorCodes.end(), code) != errorCodes.end();
}
