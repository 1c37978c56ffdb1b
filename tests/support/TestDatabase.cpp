/*
 * Each TestDatabase copies a template database into a temporary folder of its own, so no two cases
 * share a database. exec and rowsAsOwner open a short-lived Connection on that copy as
 * schema::adminUser, while settings gives the till's user, with only the path set. rowsOf reads
 * any table through a StoredProc query and turns each chosen column into text.
 */
#include "support/TestDatabase.h"

#include "core/Regional.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/StoredProc.h"
#include "db/Transaction.h"

#include <QFile>

#include <stdexcept>

TestDatabase::TestDatabase(Template t)
    : file(dir.filePath(QStringLiteral("test.fdb"))) {
    const QString source =
        QStringLiteral(TARVIK_TEST_TEMPLATES) +
        (t == Template::Demo ? QStringLiteral("/demo.fdb") : QStringLiteral("/empty.fdb"));
    // A temporary folder that could not be made, or a copy that failed, throws with the template's
    // path in the message.
    if (!dir.isValid() || !QFile::copy(source, file))
        throw std::runtime_error("cannot copy the template database " + source.toStdString() +
                                 " (does the db_templates test run first?)");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

ConnectionSettings TestDatabase::settings() const {
    ConnectionSettings s;
    // Only the path is set; the user and the rest keep ConnectionSettings' defaults, which the
    // header calls the till's own user.
    s.databasePath = file;
    return s;
}

void TestDatabase::exec(const QString& script) const {
    Connection admin(Regional::polish());
    ConnectionSettings s = settings();
    // The owner replaces the till's user, so scripts may create procedures and rows the till's
    // user could not.
    s.user = schema::adminUser;
    admin.open(s);
    schema::runScript(admin, script);
    admin.close();
}

void TestDatabase::execFixture(const QString& name) const {
    QFile f(QStringLiteral(TARVIK_TEST_FIXTURES) + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    exec(QString::fromUtf8(f.readAll()));
}

std::vector<QStringList> TestDatabase::rowsAsOwner(const QString& from,
                                                   const QStringList& columns) const {
    ConnectionSettings s = settings();
    s.user = schema::adminUser;
    return rowsOf(s, from, columns);
}

std::vector<QStringList> TestDatabase::rowsOf(const ConnectionSettings& as, const QString& from,
                                              const QStringList& columns) {
    Connection admin(Regional::polish());
    admin.open(as);
    Transaction read(admin, Transaction::Access::ReadOnly);
    // A query component is SELECT * FROM its name: given a table it reads the table, with the
    // same decoding of every column as the till's own queries.
    StoredProc table(admin, read, from, {}, StoredProc::Kind::Query);
    std::vector<QStringList> rows;
    // Each row becomes one QStringList with the columns in the order asked: columns {"ID",
    // "EVENT"} give {id, event} for every row, up to eof.
    for (table.open(); !table.eof(); table.next()) {
        QStringList row;
        for (const QString& column : columns)
            row << table.asString(column);
        rows.push_back(row);
    }
    return rows;
}
