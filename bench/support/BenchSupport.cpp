#include "support/BenchSupport.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "platform/Regional.h"

#include <QApplication>

#include <benchmark/benchmark.h>

BenchDatabase::BenchDatabase(const QString& fillScript, databaseFile::Durability durability) {
    const Regional& pl = Regional::polish();
    settings.databasePath = dir.filePath(QStringLiteral("bench.fdb"));
    databaseFile::create(settings.databasePath, databaseFile::Contents::SchemaOnly, durability, pl);
    Connection admin(pl);
    ConnectionSettings owner = settings;
    owner.user = schema::adminUser;
    admin.open(owner);
    schema::runScript(admin, fillScript);
    admin.close();
}

int runQtBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
