#include "db/Schema.h"

#include "db/Connection.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"

#include <ibase.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <map>

namespace {

const QString scriptDir = QStringLiteral(":/tarvik/schema");

// Scripts by version: the number that starts the file name ("001_initial.sql" is version 1).
std::map<int, QString> migrations() {
    std::map<int, QString> found;
    const QStringList names = QDir(scriptDir).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString& file : names) {
        bool ok = false;
        const int version = file.section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (ok && version > 0)
            found.emplace(version, scriptDir + QLatin1Char('/') + file);
    }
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
    Transaction t(admin, Transaction::Access::ReadWrite);
    for (const QString& statement : splitSqlScript(script)) {
        admin.executeSql(t.handle(), statement);
        t.commit();
    }
}

int migrate(Connection& admin, int upTo) {
    int version = currentVersion(admin);
    for (const auto& [number, path] : migrations()) {
        if (number <= version)
            continue;
        if (upTo > 0 && number > upTo)
            break;
        runScript(admin, readResource(path));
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
