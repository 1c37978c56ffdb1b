#pragma once

#include "db/ConnectionSettings.h"
#include "db/Firebird.h"

#include <QString>

#include <vector>

class Regional;
class Transaction;
class StoredProc;

// One attachment to the till's database (the `ibcdbTRALEX` of the main window). Text travels
// as 8-bit text in the workstation's ANSI code page; the server transliterates it to the
// database's own character set.
class Connection {
public:
    explicit Connection(const Regional& regional);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionSettings& settings);
    // Creates a new database (UTF8, dialect 3) owned by the settings' user and stays attached:
    // a local file through the embedded engine, or a file the server makes on its own machine.
    void create(const ConnectionSettings& settings, bool forcedWrites);
    // A local file owned by the given user.
    // Ends the transactions and statements that depend on the attachment, then detaches.
    void close();
    bool connected() const { return handle != nullptr; }

    // A call failed because the network or the server went away. The statements and both
    // transactions died with the attachment; the next use of a procedure attaches again.
    bool lost() const { return statusVector.connectionLost(); }
    // Attaches again with the settings of the last open(), when the connection was lost: the
    // procedures are prepared again and the transactions started again on first use. Throws
    // (and stays lost) while the server cannot be reached.
    void reconnectIfLost();

    Firebird::IAttachment* attachment() const;
    const Regional& regional() const { return regionalSettings; }
    fb::Status& status() { return statusVector; }
    // Firebird's id of the character set the connection talks in.
    unsigned charsetId() const { return charset; }

    // Runs one SQL statement without parameters or result (scripts, maintenance).
    void executeSql(Firebird::ITransaction* transaction, const QString& sql);

private:
    // The attach/create parameter block for the settings' user (password omitted when empty).
    fb::Ref<Firebird::IXpbBuilder> parameterBlock(const ConnectionSettings& settings);

    friend class Transaction;
    friend class StoredProc;
    void enlist(Transaction* t);
    void delist(Transaction* t);
    void enlist(StoredProc* p);
    void delist(StoredProc* p);

    const Regional& regionalSettings;
    fb::Status statusVector;
    ConnectionSettings openedWith;
    Firebird::IAttachment* handle = nullptr;
    unsigned charset;
    QByteArray charsetBytes;
    std::vector<Transaction*> transactions;
    std::vector<StoredProc*> procedures;
};
