#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "platform/Regional.h"

#include <QFile>

#include <stdexcept>

TestDatabase::TestDatabase(Template t)
    : file(dir.filePath(QStringLiteral("test.fdb"))) {
    const QString source =
        QStringLiteral(TARVIK_TEST_TEMPLATES) +
        (t == Template::Demo ? QStringLiteral("/demo.fdb") : QStringLiteral("/empty.fdb"));
    if (!dir.isValid() || !QFile::copy(source, file))
        throw std::runtime_error("cannot copy the template database " + source.toStdString() +
                                 " (does the db_templates test run first?)");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

ConnectionSettings TestDatabase::settings() const {
    ConnectionSettings s;
    s.databasePath = file;
    return s;
}

void TestDatabase::exec(const QString& script) const {
    Connection admin(Regional::polish());
    ConnectionSettings s = settings();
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
