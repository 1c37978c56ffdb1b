/*
 * Scans SQL text one character at a time. skippable() recognises quoted strings and comments, so
 * that a terminator inside them is never seen. splitSqlScript() cuts the text at the current
 * terminator and follows SET TERM. sqlWithoutComments() turns each comment into a blank. It is
 * used both to drop pieces that hold only comments and to match SET TERM whatever comments
 * surround it.
 */
#include "db/SqlScript.h"

#include <QRegularExpression>

namespace {

// Length of the quoted string or comment starting at i, or 0 if none starts there.
qsizetype skippable(const QString& s, qsizetype i) {
    const QChar c = s[i];
    // At the last character n is a null QChar, so a lone trailing '-' or '/' starts no comment.
    const QChar n = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                // In 'it''s' the doubled quote is stepped over, so the string ends at the final
                // quote and is 7 characters long.
                if (j + 1 < s.size() && s[j + 1] == c) { // doubled quote stays inside
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // An unclosed quote runs to the end of the text.
        return s.size() - i;
    }
    if (c == QLatin1Char('-') && n == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        // A line comment stops before its newline, which stays in the text.
        return (end < 0 ? s.size() : end) - i;
    }
    if (c == QLatin1Char('/') && n == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return (end < 0 ? s.size() : end + 2) - i;
    }
    return 0;
}

} // namespace

QString sqlWithoutComments(const QString& statement) {
    QString out;
    for (qsizetype i = 0; i < statement.size();) {
        const qsizetype skip = skippable(statement, i);
        const bool quoted = statement[i] == QLatin1Char('\'') || statement[i] == QLatin1Char('"');
        if (skip > 0 && !quoted) {
            out += QLatin1Char(' ');
        } else {
            out += statement.mid(i, std::max<qsizetype>(skip, 1));
        }
        i += std::max<qsizetype>(skip, 1);
    }
    return out.trimmed();
}

QStringList splitSqlScript(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < script.size()) {
        // Quotes and comments are jumped over whole, so a terminator inside them never ends a
        // statement.
        if (const qsizetype skip = skippable(script, i)) {
            i += skip;
            continue;
        }
        // This compares the terminator's length of text at i; near the end, mid() returns less and
        // the test fails.
        if (!script.mid(i, terminator.size()).startsWith(terminator)) {
            ++i;
            continue;
        }
        const QString statement = script.mid(start, i - start).trimmed();
        i += terminator.size();
        start = i;
        const QString bare = sqlWithoutComments(statement);
        // A piece holding only comments or blanks, such as "-- note" before a ';', yields no
        // statement.
        if (bare.isEmpty())
            continue;
        const QRegularExpressionMatch m = setTerm.match(bare);
        // SET TERM is taken here and not returned: "SET TERM ^ ;" ends at the old ';' and makes
        // '^' the terminator for everything after it.
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements << statement;
    }
    // A last statement without a terminator is still kept, unless it is only comments.
    const QString rest = script.mid(start).trimmed();
    if (!sqlWithoutComments(rest).isEmpty())
        statements << rest;
    return statements;
}
