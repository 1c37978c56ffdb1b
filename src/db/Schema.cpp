#include "db/Schema.h"

#include "db/Connection.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstring>
#include <map>

namespace {

const QString scriptDir = QStringLiteral(":/tarvik/schema");

// Scripts by version: the number that starts the file name ("001_initial.sql" is version 1).
// A script without a number, or a gap in the numbers, would be skipped without a word and leave
// every database short of what the program expects, so either stops the program instead.
std::map<int, QString> migrations() {
    std::map<int, QString> found;
    const QStringList names = QDir(scriptDir).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString& file : names) {
        bool ok = false;
        const int version = file.section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (!ok || version <= 0 ||
            !found.emplace(version, scriptDir + QLatin1Char('/') + file).second)
            throw DbError(QStringLiteral("Skrypt bazy danych %1 nie ma własnego numeru").arg(file));
    }
    if (!found.empty() && found.rbegin()->first != static_cast<int>(found.size()))
        throw DbError(QStringLiteral("Brak skryptu bazy danych: numery skryptów mają lukę"));
    return found;
}

QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Brak skryptu bazy danych %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// One integer from a singleton select (null reads as 0).
int selectInt(Connection& db, Transaction& t, const char* sql) {
    fb::Status& st = db.status();
    fb::Ref<Firebird::IMetadataBuilder> builder(fb::master()->getMetadataBuilder(&st, 1));
    builder->setType(&st, 0, SQL_LONG + 1);
    builder->setLength(&st, 0, sizeof(ISC_LONG));
    fb::Ref<Firebird::IMessageMetadata> meta(builder->getMetadata(&st));
    std::vector<unsigned char> buffer(meta->getMessageLength(&st), 0);
    db.attachment()->execute(&st, t.handle(), 0, sql, SQL_DIALECT_V6, nullptr, nullptr, meta.get(),
                             buffer.data());
    short isNull = 0;
    std::memcpy(&isNull, buffer.data() + meta->getNullOffset(&st, 0), sizeof isNull);
    ISC_LONG value = 0;
    std::memcpy(&value, buffer.data() + meta->getOffset(&st, 0), sizeof value);
    return isNull ? 0 : value;
}

// A migration that stopped part-way runs again from its start. A statement that creates an
// object is skipped when the object is there already (each statement was committed alone, so
// what is there is whole); the other statements of a script are written to be run twice:
// CREATE OR ALTER, ALTER PROCEDURE, GRANT. The query counts the object; names are plain
// identifiers (\w+), so they cannot leave the quotes they are put in.
struct Creation {
    QRegularExpression statement;
    const char* countQuery;
};

QString existenceQuery(const QString& statement) {
    const auto pattern = [](const char* p) {
        return QRegularExpression(QLatin1String(p), QRegularExpression::CaseInsensitiveOption);
    };
    static const Creation creations[] = {
        {pattern("^CREATE\\s+TABLE\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'"},
        {pattern("^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|DESC)\\w*\\s+)?INDEX\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'"},
        {pattern("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1'"},
        {pattern("^CREATE\\s+EXCEPTION\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = '%1'"},
        {pattern("^CREATE\\s+PROCEDURE\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'"},
        {pattern("^CREATE\\s+ROLE\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = '%1'"},
        {pattern("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+CONSTRAINT\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
         "WHERE RDB$RELATION_NAME = '%1' AND RDB$CONSTRAINT_NAME = '%2'"},
        {pattern("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)"),
         "SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
         "WHERE RDB$RELATION_NAME = '%1' AND RDB$FIELD_NAME = '%2'"},
    };
    const QString bare = sqlWithoutComments(statement);
    for (const Creation& c : creations) {
        const QRegularExpressionMatch m = c.statement.match(bare);
        if (!m.hasMatch())
            continue;
        QString query = QLatin1String(c.countQuery);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            query = query.arg(m.captured(i).toUpper());
        return query;
    }
    return {};
}

// Each statement is committed as it runs. A migration skips what a run stopped part-way
// already created, so that it can be finished.
void runStatements(Connection& admin, const QString& script, bool skipExisting) {
    Transaction t(admin, Transaction::Access::ReadWrite);
    for (const QString& statement : splitSqlScript(script)) {
        const QString existence = skipExisting ? existenceQuery(statement) : QString();
        if (!existence.isEmpty() && selectInt(admin, t, existence.toLatin1().constData()) > 0)
            continue;
        admin.executeSql(t.handle(), statement);
        t.commit();
    }
}

} // namespace

namespace schema {

int latestVersion() {
    const auto all = migrations();
    return all.empty() ? 0 : all.rbegin()->first;
}

int currentVersion(Connection& admin) {
    Transaction t(admin, Transaction::Access::ReadOnly);
    const bool hasTable = selectInt(admin, t,
                                    "SELECT COUNT(*) FROM RDB$RELATIONS "
                                    "WHERE RDB$RELATION_NAME = 'SCHEMA_VERSION'") > 0;
    return hasTable ? selectInt(admin, t, "SELECT MAX(VERSION) FROM SCHEMA_VERSION") : 0;
}

void runScript(Connection& admin, const QString& script) {
    runStatements(admin, script, false);
}

int migrate(Connection& admin, int upTo) {
    int version = currentVersion(admin);
    for (const auto& [number, path] : migrations()) {
        if (number <= version)
            continue;
        if (upTo > 0 && number > upTo)
            break;
        runStatements(admin, readResource(path), true);
        runScript(admin,
                  QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (%1)").arg(number));
        version = number;
    }
    return version;
}

void loadDemoData(Connection& admin) {
    runScript(admin, readResource(QStringLiteral(":/tarvik/demo/demo_data.sql")));
}

} // namespace schema
