#pragma once

#include "db/Firebird.h"

#include <QByteArray>

class Connection;

// A read-committed transaction on the connection, started when first needed. The till uses
// two: a read-only one for every query (never committed, yet it sees every committed write)
// and a read-write one that is committed after each single write.
class Transaction {
public:
    enum class Access { ReadOnly, ReadWrite };

    Transaction(Connection& connection, Access access);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Firebird::ITransaction* handle();
    bool active() const { return transaction != nullptr; }
    void commit();
    void rollback();
    // Ends the transaction without reporting: used when the connection goes away.
    void end() noexcept;

private:
    Connection& connection;
    Access access;
    Firebird::ITransaction* transaction = nullptr;
    QByteArray parameters; // the transaction parameter block, built on first use
};
