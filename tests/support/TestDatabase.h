#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A fresh embedded database for one test: a copy of a template built from the schema scripts.
class TestDatabase {
public:
    enum class Template { Empty, Demo };

    explicit TestDatabase(Template t = Template::Empty);

    const QString& path() const { return file; }
    // Settings of the till's own user on this database.
    ConnectionSettings settings() const;
    // Runs an SQL script (SET TERM allowed) as the database's owner: test rows, test procedures.
    void exec(const QString& script) const;
    // Runs a script file from tests/fixtures.
    void execFixture(const QString& name) const;
    // Reads columns of a table as the database's owner, as text in the till's regional format;
    // `from` is what follows SELECT * FROM, e.g. "AUDIT_LOG ORDER BY ID".
    std::vector<QStringList> rowsAsOwner(const QString& from, const QStringList& columns) const;
    // The same on any database, as the given user.
    static std::vector<QStringList> rowsOf(const ConnectionSettings& as, const QString& from,
                                           const QStringList& columns);

private:
    QTemporaryDir dir;
    QString file;
};
