#include "db/Connection.h"

#include "db/StoredProc.h"
#include "db/Transaction.h"
#include "platform/Regional.h"

#include <ibase.h>

#include <algorithm>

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

const Charset& charsetFor(const QString& codePage) {
    for (const Charset& c : charsets)
        if (codePage.compare(QLatin1String(c.codePage), Qt::CaseInsensitive) == 0)
            return c;
    throw DbError(QStringLiteral("Strona kodowa %1 nie jest obsługiwana").arg(codePage));
}

} // namespace

Connection::Connection(const Regional& regional)
    : regional_(regional)
    , status_(regional) {
    const Charset& c = charsetFor(regional.format().codePage);
    charsetId_ = c.id;
    charsetName_ = c.firebirdName;
}

Connection::~Connection() {
    try {
        close();
    } catch (const DbError&) {
        // Nothing to tell anyone while being destroyed; the server drops the attachment itself.
    }
    if (attachment_)
        attachment_->release();
}

fb::Ref<Firebird::IXpbBuilder> Connection::parameterBlock(const QString& user,
                                                          const QString& password) {
    fb::Ref<Firebird::IXpbBuilder> dpb(
        fb::util()->getXpbBuilder(&status_, Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&status_, isc_dpb_user_name, regional_.toAnsi(user).constData());
    if (!password.isEmpty())
        dpb->insertString(&status_, isc_dpb_password, regional_.toAnsi(password).constData());
    dpb->insertString(&status_, isc_dpb_lc_ctype, charsetName_.constData());
    return dpb;
}

void Connection::open(const ConnectionSettings& settings) {
    close();
    auto dpb = parameterBlock(settings.user, settings.password);
    fb::Ref<Firebird::IProvider> provider(fb::master()->getDispatcher());
    attachment_ =
        provider->attachDatabase(&status_, settings.attachString().toLocal8Bit().constData(),
                                 dpb->getBufferLength(&status_), dpb->getBuffer(&status_));
}

void Connection::create(const QString& path, const QString& user, bool forcedWrites) {
    close();
    auto dpb = parameterBlock(user, QString());
    dpb->insertString(&status_, isc_dpb_set_db_charset, "UTF8");
    dpb->insertInt(&status_, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    dpb->insertInt(&status_, isc_dpb_page_size, 8192);
    dpb->insertInt(&status_, isc_dpb_force_write, forcedWrites ? 1 : 0);
    fb::Ref<Firebird::IProvider> provider(fb::master()->getDispatcher());
    attachment_ =
        provider->createDatabase(&status_, path.toLocal8Bit().constData(),
                                 dpb->getBufferLength(&status_), dpb->getBuffer(&status_));
}

void Connection::close() {
    if (!attachment_)
        return;
    for (StoredProc* p : procedures)
        p->unprepare();
    for (Transaction* t : transactions)
        t->end();
    attachment_->detach(&status_); // frees the interface on success
    attachment_ = nullptr;
}

Firebird::IAttachment* Connection::attachment() const {
    if (!attachment_)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return attachment_;
}

void Connection::executeSql(Firebird::ITransaction* transaction, const QString& sql) {
    attachment()->execute(&status_, transaction, 0, regional_.toAnsi(sql).constData(),
                          SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
}

void Connection::enlist(Transaction* t) {
    transactions.push_back(t);
}
void Connection::delist(Transaction* t) {
    transactions.erase(std::remove(transactions.begin(), transactions.end(), t),
                       transactions.end());
}
void Connection::enlist(StoredProc* p) {
    procedures.push_back(p);
}
void Connection::delist(StoredProc* p) {
    procedures.erase(std::remove(procedures.begin(), procedures.end(), p), procedures.end());
}
