/*
 * Sets up the tills' database through a running server, using the administrator's settings. run()
 * first tries to migrate an existing database. Only when the error carries both open-failure codes
 * does it create the database instead. It then connects as administrator, creates the tills' user
 * if absent, and grants the tills' role. The user name is checked before anything reaches the
 * server, because it goes into SQL that takes no parameters. administratorPassword() looks in the
 * environment first, then in a shell-style file.
 */
#include "db/ServerSetup.h"

#include "db/Connection.h"
#include "db/DatabaseFile.h"
#include "db/Schema.h"
#include "db/StoredProc.h"
#include "db/Transaction.h"

#include <iberror.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// The name goes into SQL statements that take no parameters (CREATE USER, GRANT), so only a
// plain identifier is let through; the server keeps it in capitals.
QString checkedUserName(const QString& name) {
    // One leading letter plus up to 30 more, so 1 to 31 characters: "kasa_1" passes and comes back
    // as "KASA_1", while "1kasa" and "kasa-1" are refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("Nazwa użytkownika kas „%1” może mieć tylko litery bez "
                                     "ogonków, cyfry i _ (najwyżej 31 znaków, na początku litera).")
                          .arg(name));
    const QString user = name.toUpper();
    // The comparison is made after upper-casing, so "sysdba" is refused as well as "SYSDBA".
    if (user == schema::adminUser)
        throw DbError(QStringLiteral("Kasy nie mogą logować się jako administrator serwera %1; "
                                     "wskaż innego użytkownika w TARVIK_DB_USER.")
                          .arg(schema::adminUser));
    return user;
}

// A database that is not there yet: the server could not open the file at all.
bool missingDatabase(const DbError& e) {
    // Both codes must be in the error; a failure carrying only one of them, or neither, is not
    // taken for a missing file, and run() rethrows it.
    return e.hasCode(isc_io_error) && e.hasCode(isc_io_open_err);
}

void createDatabase(const ConnectionSettings& admin, bool demo, const Regional& regional) {
    try {
        databaseFile::create(
            admin, demo ? databaseFile::Contents::WithDemoData : databaseFile::Contents::SchemaOnly,
            databaseFile::Durability::ForcedWrites, regional);
    } catch (const DbError& e) {
        // The server's own error is kept, with an explanation added: the server creates the file
        // as its own user, so the folder must already exist and belong to that user.
        throw e.explainedAs(QStringLiteral("Serwer nie utworzył bazy danych %1. Jej folder musi "
                                           "istnieć i należeć do użytkownika firebird (install -d "
                                           "-o firebird -g firebird -m 0700 FOLDER).")
                                .arg(admin.databasePath));
    }
}

// StoredProc::sql() turns this into "SELECT * FROM SEC$USERS WHERE SEC$USER_NAME = '...'" with no
// inputs. The name can stand in the quotes because checkedUserName let through only letters,
// digits and _. Any row means the user exists.
bool userExists(Connection& c, const QString& user) {
    Transaction read(c, Transaction::Access::ReadOnly);
    StoredProc users(c, read, QStringLiteral("SEC$USERS WHERE SEC$USER_NAME = '%1'").arg(user), {},
                     StoredProc::Kind::Query);
    users.open();
    return !users.eof();
}

// Each statement is committed on its own, so CREATE USER is already committed when the GRANT runs.
void execute(Connection& c, const QString& sql) {
    Transaction t(c, Transaction::Access::ReadWrite);
    c.executeSql(t.handle(), sql);
    t.commit();
}

} // namespace

namespace serverSetup {

Outcome run(const ConnectionSettings& admin, const QString& tillUser, bool demo,
            const std::function<QString()>& askPassword, const Regional& regional) {
    const QString user = checkedUserName(tillUser);
    Outcome outcome;
    try {
        outcome.schemaVersion = databaseFile::migrate(admin, regional);
    } catch (const DbError& e) {
        // Only a database that could not be opened leads to creation; every other failure of the
        // migration reaches the caller unchanged.
        if (!missingDatabase(e))
            throw;
        createDatabase(admin, demo, regional);
        outcome.databaseCreated = true;
        // A newly created database is built from every script, so its version is the latest one.
        outcome.schemaVersion = schema::latestVersion();
    }

    Connection c(regional);
    c.open(admin);
    // The user's password is asked for only on this branch, and an empty answer stops the setup
    // before any user is made.
    if (!userExists(c, user)) {
        const QString password = askPassword();
        if (password.isEmpty())
            throw DbError(QStringLiteral("Hasło użytkownika %1 nie może być puste.").arg(user));
        // The password is an SQL text: a quote in it is doubled, never closing the text.
        QString quoted = password;
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        execute(c,
                QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(user, quoted));
        outcome.userCreated = true;
    }
    // The grant runs on every setup, also for a user that already existed, so a user made without
    // the role gets it now.
    execute(c, QStringLiteral("GRANT %1 TO %2").arg(schema::tillRole, user));
    c.close();
    return outcome;
}

QString administratorPassword(const QProcessEnvironment& env, const QString& debianFile) {
    // contains() is tested rather than the value, so an ISC_PASSWORD set to empty still wins over
    // the file.
    if (env.contains(QStringLiteral("ISC_PASSWORD")))
        return env.value(QStringLiteral("ISC_PASSWORD"));
    QFile f(debianFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A shell file of NAME=value lines; the value may stand in quotes.
    static const QRegularExpression line(QStringLiteral("^ISC_PASSWORD=([\"']?)(.*)\\1\\s*$"));
    while (!f.atEnd()) {
        // Lines are trimmed and the first match wins. The backreference needs the same quote at
        // both ends: ISC_PASSWORD="abc" gives abc, but ISC_PASSWORD="abc gives "abc.
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(f.readLine()).trimmed());
        if (m.hasMatch())
            return m.captured(2);
    }
    return {};
}

} // namespace serverSetup
