#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

// A failure reported by the database: the server's own message (already decoded from the
// connection's code page), every code of its status vector and its SQLSTATE, so a caller can
// both show the text and tell one failure from another.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, std::vector<long> codes = {}, QString sqlState = {});

    QString message() const { return text; }
    const std::vector<long>& codes() const { return errorCodes; }
    QString sqlState() const { return state; }
    bool hasCode(long code) const;

private:
    QString text;
    std::vector<long> errorCodes;
    QString state;
};
