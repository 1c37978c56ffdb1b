/*
 * Sorts the status codes a database failure carries into DbError kinds, and turns each kind into
 * the sentence the cashier is shown. kindOf() checks the kinds in a fixed order, so when one
 * status carries codes of several kinds, the first check that matches decides. explained() and
 * explainedAs() place a sentence before the client's own reason. details() adds the SQLSTATE and
 * every code for the log. refusedValues() and connectionLost() read the stored kind and state, so
 * callers can tell a failure worth retrying with other values from a lost attachment.
 */
#include "db/DbError.h"

#include <QStringList>

#include <ibase.h>

#include <iberror.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace {

// True when any code also appears in wanted; an empty codes vector always gives false.
bool hasAny(const std::vector<long>& codes, std::initializer_list<long> wanted) {
    return std::any_of(codes.begin(), codes.end(), [&](long c) {
        return std::find(wanted.begin(), wanted.end(), c) != wanted.end();
    });
}

// Other and Refusal have no sentence here and yield an empty string, so explained() passes their
// reason through unchanged.
QString whatHappened(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::ConnectionLost:
        return QStringLiteral(
            "Połączenie z bazą danych zostało przerwane. Sprawdź sieć i czy serwer bazy danych "
            "działa; kasa połączy się ponownie przy następnej czynności.");
    case DbError::Kind::ServerUnreachable:
        return QStringLiteral(
            "Nie można połączyć się z serwerem bazy danych. Sprawdź, czy serwer jest włączony i "
            "dostępny w sieci oraz czy adres i port w ustawieniach są poprawne.");
    case DbError::Kind::LoginRefused:
        return QStringLiteral(
            "Serwer bazy danych nie przyjął nazwy użytkownika lub hasła. Sprawdź je w ustawieniach "
            "programu (plik tarvik.conf lub zmienne TARVIK_DB_USER i TARVIK_DB_PASSWORD).");
    case DbError::Kind::NotEncrypted:
        return QStringLiteral(
            "Serwer bazy danych nie zgodził się na szyfrowane połączenie. Kasa nie łączy się bez "
            "szyfrowania, bo hasło i dane sprzedaży szłyby przez sieć jawnie. Administrator "
            "serwera powinien ustawić WireCrypt = Required w pliku firebird.conf serwera; "
            "sprawdź też, czy adres w ustawieniach wskazuje właściwy serwer.");
    case DbError::Kind::FileInUse:
        return QStringLiteral(
            "Plik bazy danych jest zajęty przez inny program, na przykład drugą kopię programu "
            "Tarvik albo serwer bazy danych. Zamknij go i uruchom program ponownie.");
    case DbError::Kind::MissingFile:
        return QStringLiteral(
            "Nie ma pliku bazy danych o tej nazwie. Sprawdź ścieżkę bazy danych w ustawieniach "
            "(path w pliku tarvik.conf lub zmienna TARVIK_DB_PATH); baza na serwerze musi być "
            "utworzona wcześniej (tarvik-dbtool).");
    case DbError::Kind::Busy:
        return QStringLiteral("Te same dane zmienia właśnie inne stanowisko. Spróbuj ponownie za "
                              "chwilę.");
    case DbError::Kind::Other:
    case DbError::Kind::Refusal:
        break;
    }
    return {};
}

} // namespace

// For failures raised by our own code the reported text equals the message, so reason() and
// details() show the same sentence.
DbError::DbError(const QString& message, std::vector<long> codes, QString sqlState)
    : DbError(Kind::Other, message, message, std::move(codes), std::move(sqlState)) {}

DbError::DbError(Kind kind, const QString& message, const QString& reported,
                 std::vector<long> codes, QString sqlState)
    : std::runtime_error(message.toStdString())
    , errorKind(kind)
    , text(message)
    , reportedText(reported)
    , errorCodes(std::move(codes))
    , state(std::move(sqlState)) {}

// The order of the checks is their precedence. A status holding both isc_lost_db_connection and
// isc_network_error counts as ConnectionLost, not as ServerUnreachable.
DbError::Kind DbError::kindOf(const std::vector<long>& codes, long systemError) {
    // A broken connection also reports the network failure: it is looked for first.
    if (hasAny(codes, {isc_lost_db_connection, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                       isc_att_shutdown, isc_shutdown, isc_net_server_shutdown}))
        return Kind::ConnectionLost;
    if (hasAny(codes, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
                       isc_net_lookup_err, isc_unavailable}))
        return Kind::ServerUnreachable;
    // Encryption codes are checked before isc_login, so a status carrying both counts as
    // NotEncrypted.
    if (hasAny(codes, {isc_wirecrypt_incompatible, isc_miss_wirecrypt, isc_wirecrypt_key,
                       isc_wirecrypt_plugin}))
        return Kind::NotEncrypted;
    if (hasAny(codes, {isc_login}))
        return Kind::LoginRefused;
    if (hasAny(codes, {isc_already_opened, isc_no_lock_mgr}))
        return Kind::FileInUse;
    // Only a missing file (ENOENT) counts as MissingFile; an open error with another system number
    // falls through to the checks below, or to Other.
    if (hasAny(codes, {isc_io_open_err}) && systemError == ENOENT)
        return Kind::MissingFile;
    if (hasAny(codes, {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout}))
        return Kind::Busy;
    // Refusal is tested after Busy, so a procedure exception that comes with a lock conflict
    // counts as Busy.
    if (hasAny(codes, {isc_except, isc_except2, isc_formatted_exception}))
        return Kind::Refusal;
    return Kind::Other;
}

namespace {

// The Polish sentence first, the engine's own words after it.
QString withReason(const QString& sentence, const QString& reason) {
    return sentence + QStringLiteral("\n\nPowód podany przez bazę danych: ") + reason;
}

} // namespace

QString DbError::explained(Kind kind, const QString& reason) {
    const QString sentence = whatHappened(kind);
    return sentence.isEmpty() ? reason : withReason(sentence, reason);
}

// Keeps the kind, the reported text, the codes and the state, and changes only the message; the
// progress text is not carried into the new error.
DbError DbError::explainedAs(const QString& sentence) const {
    return DbError(errorKind, withReason(sentence, reportedText), reportedText, errorCodes, state);
}

// With reported text "X", SQLSTATE "40001" and codes {1, 2} the result is "X [SQLSTATE 40001]
// [kody 1,2]"; an empty part is left out.
QString DbError::details() const {
    QString all = reportedText;
    if (!state.isEmpty())
        all += QStringLiteral(" [SQLSTATE %1]").arg(state);
    if (!errorCodes.empty()) {
        QStringList numbers;
        for (long code : errorCodes)
            numbers << QString::number(code);
        all += QStringLiteral(" [kody %1]").arg(numbers.join(QLatin1Char(',')));
    }
    return all;
}

bool DbError::hasCode(long code) const {
    return std::find(errorCodes.begin(), errorCodes.end(), code) != errorCodes.end();
}

// SQLSTATE class 22 covers data exceptions and class 23 covers broken integrity constraints, the
// standard SQL classes.
bool DbError::refusedValues() const {
    return errorKind == Kind::Refusal || state.startsWith(QLatin1String("22")) ||
           state.startsWith(QLatin1String("23"));
}

bool DbError::connectionLost() const {
    // ServerUnreachable counts too, because in both cases there is no usable attachment.
    return errorKind == Kind::ConnectionLost || errorKind == Kind::ServerUnreachable;
}
