#include "core/Regional.h"
#include "db/Connection.h"
#include "db/DatabaseFile.h"
#include "db/Schema.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const Regional& pl = Regional::polish();

const QString scriptDir = QStringLiteral(":/tarvik/schema");

QStringList scriptNames() {
    return QDir(scriptDir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

QStringList statementsOf(int version) {
    QFile f(scriptDir + QLatin1Char('/') + scriptNames().value(version - 1));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << version;
    return splitSqlScript(QString::fromUtf8(f.readAll()));
}

ConnectionSettings ownerOf(const QString& path) {
    ConnectionSettings s;
    s.databasePath = path;
    s.user = schema::adminUser;
    return s;
}

// Everything the scripts make, as the system tables list it: a statement skipped that should
// have run, or run twice that should not, shows here.
std::vector<std::string> structureOf(const QString& path) {
    static const struct {
        const char* from;
        QStringList columns;
    } tables[] = {
        {"RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME, RDB$FIELD_NAME",
         {"RDB$RELATION_NAME", "RDB$FIELD_NAME", "RDB$FIELD_POSITION", "RDB$NULL_FLAG"}},
        {"RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$PROCEDURE_NAME",
         {"RDB$PROCEDURE_NAME", "RDB$PROCEDURE_INPUTS", "RDB$PROCEDURE_OUTPUTS"}},
        {"RDB$PROCEDURE_PARAMETERS WHERE RDB$SYSTEM_FLAG = 0 "
         "ORDER BY RDB$PROCEDURE_NAME, RDB$PARAMETER_NAME",
         {"RDB$PROCEDURE_NAME", "RDB$PARAMETER_NAME", "RDB$PARAMETER_TYPE"}},
        // Rights on the engine's own objects (the domains it makes for parameters) are left out:
        // their numbers move every time a procedure is altered.
        {"RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME NOT STARTING WITH 'RDB$' "
         "ORDER BY RDB$USER, RDB$RELATION_NAME, RDB$PRIVILEGE",
         {"RDB$USER", "RDB$USER_TYPE", "RDB$PRIVILEGE", "RDB$RELATION_NAME", "RDB$GRANT_OPTION"}},
        {"RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$INDEX_NAME",
         {"RDB$INDEX_NAME", "RDB$RELATION_NAME", "RDB$UNIQUE_FLAG"}},
        {"RDB$RELATION_CONSTRAINTS ORDER BY RDB$CONSTRAINT_NAME",
         {"RDB$CONSTRAINT_NAME", "RDB$CONSTRAINT_TYPE", "RDB$RELATION_NAME"}},
        {"RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$GENERATOR_NAME",
         {"RDB$GENERATOR_NAME"}},
        {"RDB$EXCEPTIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$EXCEPTION_NAME",
         {"RDB$EXCEPTION_NAME", "RDB$MESSAGE"}},
        {"RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$ROLE_NAME", {"RDB$ROLE_NAME"}},
        {"SCHEMA_VERSION ORDER BY VERSION", {"VERSION"}},
    };
    std::vector<std::string> lines;
    for (const auto& t : tables)
        for (const QStringList& row :
             TestDatabase::rowsOf(ownerOf(path), QLatin1String(t.from), t.columns))
            lines.push_back((QString::fromLatin1(t.from).section(QLatin1Char(' '), 0, 0) +
                             QLatin1Char(' ') + row.join(QLatin1Char('|')).simplified())
                                .toStdString());
    return lines;
}

// The lines only one of the two has, marked - (missing) or + (extra), so a failure names them.
std::string differences(const std::vector<std::string>& got,
                        const std::vector<std::string>& expected) {
    std::string out;
    for (const std::string& line : expected)
        if (std::count(got.begin(), got.end(), line) <
            std::count(expected.begin(), expected.end(), line))
            out += "- " + line + "\n";
    for (const std::string& line : got)
        if (std::count(got.begin(), got.end(), line) >
            std::count(expected.begin(), expected.end(), line))
            out += "+ " + line + "\n";
    return out;
}

// A till stopped in the middle of a script leaves it without its version row and with the
// statements before the stop committed. The next start runs the script again from its start
// and ends with the very database a clean run makes. Each script is cut after all of its
// statements (every statement then meets its own work) and half-way.
TEST(MigrationTest, AScriptStoppedPartWayIsFinishedByTheNextStart) {
    TestDatabase clean;
    const std::vector<std::string> expected = structureOf(clean.path());
    ASSERT_EQ(expected.back(), "SCHEMA_VERSION " + std::to_string(schema::latestVersion()));

    for (int version = 1; version <= schema::latestVersion(); ++version) {
        const QStringList statements = statementsOf(version);
        for (const qsizetype done : {statements.size() / 2, statements.size()}) {
            SCOPED_TRACE(QStringLiteral("script %1 stopped after %2 of %3 statements")
                             .arg(version)
                             .arg(done)
                             .arg(statements.size())
                             .toStdString());
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("przerwana.fdb"));
            {
                Connection admin(pl);
                ConnectionSettings local;
                local.databasePath = path;
                local.user = schema::adminUser;
                admin.create(local, false);
                if (version > 1)
                    schema::migrate(admin, version - 1);
                Transaction t(admin, Transaction::Access::ReadWrite);
                for (const QString& statement : statements.mid(0, done)) {
                    admin.executeSql(t.handle(), statement);
                    t.commit();
                }
                ASSERT_EQ(schema::currentVersion(admin), version - 1);
            }
            EXPECT_EQ(databaseFile::migrate(path, pl), schema::latestVersion());
            EXPECT_EQ(differences(structureOf(path), expected), "");
        }
    }
}

// Every script in the source folder is built into the program: one left out would never be
// applied anywhere.
TEST(MigrationTest, EveryScriptOfTheSourceFolderIsBuiltIn) {
    const QStringList sources = QDir(QStringLiteral(TARVIK_SCHEMA_SOURCE_DIR))
                                    .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(sources.isEmpty());
    EXPECT_EQ(scriptNames(), sources);
    EXPECT_EQ(schema::latestVersion(), sources.size());
}

} // namespace
