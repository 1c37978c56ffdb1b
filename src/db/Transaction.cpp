/*
 * Wraps one Firebird transaction that starts lazily. The constructor enlists it with the
 * connection, and the destructor ends it before delisting it. handle() starts the server
 * transaction on first use and returns the same one until commit(), rollback() or end() clears it.
 * The next handle() then starts a fresh transaction with the parameter block it built the first
 * time.
 */
#include "db/Transaction.h"

#include "db/Connection.h"

#include <ibase.h>

namespace {

// A till waits this long for another till's uncommitted change of the same row, then fails
// with the server's lock-conflict message instead of hanging.
constexpr int lockTimeoutSeconds = 10;

} // namespace

Transaction::Transaction(Connection& connection, Access access)
    : connection(connection)
    , access(access) {
    connection.enlist(this);
}

Transaction::~Transaction() {
    end();
    connection.delist(this);
}

Firebird::ITransaction* Transaction::handle() {
    if (transaction)
        return transaction;
    fb::Status& st = connection.status();
    // The parameter block depends only on the access mode, so it is built once and reused by every
    // later start.
    if (parameters.isEmpty()) {
        fb::Ref<Firebird::IXpbBuilder> tpb(
            fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(&st, access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        // A writer waits up to lockTimeoutSeconds for a conflicting lock; a read-only transaction
        // uses nowait and reports a conflict at once.
        if (access == Access::ReadWrite) {
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeoutSeconds);
        } else {
            tpb->insertTag(&st, isc_tpb_nowait);
        }
        parameters = QByteArray(reinterpret_cast<const char*>(tpb->getBuffer(&st)),
                                static_cast<int>(tpb->getBufferLength(&st)));
    }
    // Errors are reported through the connection's status, which is shared by each call on that
    // connection.
    transaction = connection.attachment()->startTransaction(
        &st, static_cast<unsigned>(parameters.size()),
        reinterpret_cast<const unsigned char*>(parameters.constData()));
    return transaction;
}

void Transaction::commit() {
    if (!transaction)
        return;
    transaction->commit(&connection.status()); // frees the interface on success
    transaction = nullptr;
}

void Transaction::rollback() {
    if (!transaction)
        return;
    transaction->rollback(&connection.status());
    transaction = nullptr;
}

void Transaction::end() noexcept {
    if (!transaction)
        return;
    try {
        transaction->rollback(&connection.status());
    } catch (const DbError&) {
        // A failed rollback still leaves the interface held, so it is released; the pointer is
        // cleared either way, so end() never runs twice on it.
        transaction->release();
    }
    transaction = nullptr;
}
