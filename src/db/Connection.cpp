/*
 * Wraps one Firebird attachment: open() and create() build a parameter block naming the user, the
 * character set and this process, then attach or create through the dispatcher. Transactions and
 * stored procedures enlist themselves, so that close() can unprepare and end them before
 * detaching, or only release the interface when the connection was lost. reconnectIfLost()
 * attaches again with the settings the last open() stored.
 */
#include "db/Connection.h"

#include "core/Regional.h"
#include "db/Schema.h"
#include "db/StoredProc.h"
#include "db/Transaction.h"

#include <ibase.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

struct Charset {
    const char* codePage;
    const char* firebirdName;
    unsigned id;
};

// The ANSI code pages a till may run on, with Firebird's names and ids for them.
constexpr Charset charsets[] = {
    {"WINDOWS-1250", "WIN1250", 51},
    {"WINDOWS-1252", "WIN1252", 53},
};

// The match ignores case; any other code page throws DbError, so the Connection constructor throws
// too.
const Charset& charsetFor(const QString& codePage) {
    for (const Charset& c : charsets)
        if (codePage.compare(QLatin1String(c.codePage), Qt::CaseInsensitive) == 0)
            return c;
    throw DbError(QStringLiteral("Strona kodowa %1 nie jest obsługiwana").arg(codePage));
}

QByteArray processPath() {
    char path[4096];
    // readlink writes no terminating zero, so the returned length bounds the copy; on failure (-1)
    // or an empty result the name the program was invoked with is used instead.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? QByteArray(path, static_cast<int>(length))
                      : QByteArray(program_invocation_name);
}

} // namespace

Connection::Connection(const Regional& regional)
    : regionalSettings(regional)
    , statusVector(regional) {
    const Charset& c = charsetFor(regional.format().codePage);
    charset = c.id;
    charsetBytes = c.firebirdName;
}

Connection::~Connection() {
    try {
        close();
    } catch (const DbError&) {
        // Nothing to tell anyone while being destroyed; the server drops the attachment itself.
    }
    // Reached with a handle only when detach() threw in close(), which leaves the handle set;
    // releasing it here frees the interface.
    if (handle)
        handle->release();
}

fb::Ref<Firebird::IXpbBuilder> Connection::parameterBlock(const ConnectionSettings& settings) {
    fb::Ref<Firebird::IXpbBuilder> dpb(
        fb::util()->getXpbBuilder(&statusVector, Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&statusVector, isc_dpb_user_name,
                      regionalSettings.toAnsi(settings.user).constData());
    if (!settings.password.isEmpty())
        dpb->insertString(&statusVector, isc_dpb_password,
                          regionalSettings.toAnsi(settings.password).constData());
    if (!settings.embedded())
        dpb->insertString(&statusVector, isc_dpb_config, ConnectionSettings::serverClientConfig);
    dpb->insertString(&statusVector, isc_dpb_lc_ctype, charsetBytes.constData());
    // The database's audit trail names the till by its process. The network client tells the
    // server this by itself; the embedded engine knows only what the attachment says.
    dpb->insertInt(&statusVector, isc_dpb_process_id, static_cast<int>(getpid()));
    dpb->insertString(&statusVector, isc_dpb_process_name, processPath().constData());
    return dpb;
}

void Connection::open(const ConnectionSettings& settings) {
    close();
    // Stored before attaching, so reconnectIfLost() retries these settings even when this attach
    // failed.
    openedWith = settings;
    auto dpb = parameterBlock(settings);
    // Only open() asks for the till's role; create() attaches without one.
    dpb->insertString(&statusVector, isc_dpb_sql_role_name,
                      schema::tillRole.toLatin1().constData());
    fb::Ref<Firebird::IProvider> provider(fb::master()->getDispatcher());
    handle = provider->attachDatabase(
        &statusVector, settings.attachString().toLocal8Bit().constData(),
        dpb->getBufferLength(&statusVector), dpb->getBuffer(&statusVector));
}

// create() leaves openedWith unchanged, so a later reconnectIfLost() uses the settings of the last
// open(), not these.
void Connection::create(const ConnectionSettings& settings, bool forcedWrites) {
    close();
    auto dpb = parameterBlock(settings);
    dpb->insertString(&statusVector, isc_dpb_set_db_charset, "UTF8");
    dpb->insertInt(&statusVector, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    dpb->insertInt(&statusVector, isc_dpb_page_size, 8192);
    // 1 makes the engine write pages to disk synchronously; 0 leaves the writing to the operating
    // system.
    dpb->insertInt(&statusVector, isc_dpb_force_write, forcedWrites ? 1 : 0);
    fb::Ref<Firebird::IProvider> provider(fb::master()->getDispatcher());
    handle = provider->createDatabase(
        &statusVector, settings.attachString().toLocal8Bit().constData(),
        dpb->getBufferLength(&statusVector), dpb->getBuffer(&statusVector));
}

void Connection::close() {
    if (!handle)
        return;
    // Procedures go first, then transactions, then the attachment itself, because each depends on
    // the attachment.
    for (StoredProc* p : procedures)
        p->unprepare();
    for (Transaction* t : transactions)
        t->end();
    if (lost()) {
        // Nobody is left at the other end to say goodbye to.
        handle->release();
        handle = nullptr;
        return;
    }
    handle->detach(&statusVector); // frees the interface on success
    handle = nullptr;
}

void Connection::reconnectIfLost() {
    if (!lost())
        return;
    close();
    // Cleared only after close(), which needs lost() to be true to release the dead attachment
    // instead of detaching it; cleared before open(), so a successful attach ends the lost state.
    statusVector.clearConnectionLost();
    try {
        open(openedWith);
    } catch (DbError& e) {
        // Only a second connection loss gets the note that nothing was done; any other error is
        // rethrown unchanged.
        if (e.connectionLost())
            e.setProgress(QStringLiteral("Serwer bazy danych nadal jest niedostępny; nic nie "
                                         "zostało zrobione ani zapisane."));
        throw;
    }
}

Firebird::IAttachment* Connection::attachment() const {
    if (!handle)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return handle;
}

void Connection::executeSql(Firebird::ITransaction* transaction, const QString& sql) {
    // The text goes in the workstation's code page, in dialect 3, with no input or output
    // messages.
    attachment()->execute(&statusVector, transaction, 0, regionalSettings.toAnsi(sql).constData(),
                          SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
}

void Connection::enlist(Transaction* t) {
    transactions.push_back(t);
}
void Connection::delist(Transaction* t) {
    // Removes every copy of the pointer; delisting one that was never enlisted changes nothing.
    transactions.erase(std::remove(transactions.begin(), transactions.end(), t),
                       transactions.end());
}
void Connection::enlist(StoredProc* p) {
    procedures.push_back(p);
}
void Connection::delist(StoredProc* p) {
    procedures.erase(std::remove(procedures.begin(), procedures.end(), p), procedures.end());
}
