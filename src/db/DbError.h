#pragma once

#include "core/TillLog.h"

#include <QString>

#include <stdexcept>
#include <vector>

// A failure reported by the database. The cashier is shown message() (also what()): the Polish
// sentence a procedure raised, without the engine's wrapping around it, or for a failure of the
// connection a Polish sentence saying what happened and what to do, followed by the server's own
// reason. details() keeps the whole text with every code of the status vector and the SQLSTATE,
// for the log and for a caller that tells one failure from another.
class DbError : public std::runtime_error, public tillLog::DetailedError {
public:
    enum class Kind {
        Other,             // anything else: shown as the database client put it
        Refusal,           // a procedure of ours refused (its message is for the cashier)
        ConnectionLost,    // the connection broke off while the till was working
        ServerUnreachable, // no server answers at the address of the settings
        LoginRefused,      // user name or password not accepted
        NotEncrypted,      // the server would not encrypt the connection: refused by the till
        FileInUse,         // the database file is held by another program
        MissingFile,       // there is no database file of that name
        Busy,              // another till is changing the same data right now
    };

    // A failure described by our own code: `message` is already the cashier's sentence.
    explicit DbError(const QString& message, std::vector<long> codes = {}, QString sqlState = {});
    // A failure reported by the database client, its whole text in `reported`.
    DbError(Kind kind, const QString& message, const QString& reported, std::vector<long> codes,
            QString sqlState);

    // The client's kinds as codes of a status vector show them, with the system's error number
    // the vector carries (0 for none).
    static Kind kindOf(const std::vector<long>& codes, long systemError = 0);
    // What the cashier is told for a failure of that kind, followed by the reason given.
    static QString explained(Kind kind, const QString& reason);
    // This failure told by `sentence` first, the reason the database client gave after it.
    DbError explainedAs(const QString& sentence) const;

    Kind kind() const { return errorKind; }
    QString message() const { return text; }
    QString details() const override;
    const std::vector<long>& codes() const { return errorCodes; }
    QString sqlState() const { return state; }
    bool hasCode(long code) const;
    // The reason the database client gave, in its own words.
    QString reason() const { return reportedText; }
    // The database refused the values sent: a procedure of ours said no, or a value could not
    // be converted or stored (SQL's data exceptions and broken constraints). The same call
    // with other values may well succeed.
    bool refusedValues() const;
    // The network failed, the server shut down or cannot be reached: the attachment is gone, and
    // only a new one goes on.
    bool connectionLost() const;

    // What the interrupted work had done when the connection was lost (rows written, lines
    // imported), in the cashier's words; empty when nothing in particular is known.
    const QString& progress() const { return progressText; }
    void setProgress(const QString& text) { progressText = text; }

private:
    Kind errorKind = Kind::Other;
    QString text;
    QString reportedText;
    std::vector<long> errorCodes;
    QString state;
    QString progressText;
};
