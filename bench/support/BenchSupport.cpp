/*
 * Builds the throw-away benchmark databases and runs the registered benchmarks inside a Qt
 * application. A BenchDatabase is created schema-only in its own temporary folder and filled by
 * its script over an owner connection. Only after that does it switch forced writes on with gfix,
 * when asked. runQtBenchmarks makes the QApplication before any benchmark can build widgets.
 */
#include "support/BenchSupport.h"

#include "core/Regional.h"
#include "db/Connection.h"
#include "db/Schema.h"

#include <QApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

BenchDatabase::BenchDatabase(const QString& fillScript, databaseFile::Durability durability) {
    const Regional& pl = Regional::polish();
    settings.databasePath = dir.filePath(QStringLiteral("bench.fdb"));
    // Always buffered at first, whatever durability was asked for, so the fill script runs at
    // buffered speed.
    databaseFile::create(settings.databasePath, databaseFile::Contents::SchemaOnly,
                         databaseFile::Durability::Buffered, pl);
    Connection admin(pl);
    ConnectionSettings owner = settings;
    owner.user = schema::adminUser;
    admin.open(owner);
    schema::runScript(admin, fillScript);
    admin.close();
    if (durability == databaseFile::Durability::ForcedWrites &&
        QProcess::execute(QStringLiteral("gfix"),
                          {QStringLiteral("-write"), QStringLiteral("sync"), settings.databasePath,
                           QStringLiteral("-user"), schema::adminUser}) != 0)
        qFatal("gfix could not switch forced writes on for the benchmark database");
}

int runQtBenchmarks(int argc, char** argv) {
    // Set only when empty, so a platform given in the environment still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argc/argv, so the benchmark library
    // does not see them as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
