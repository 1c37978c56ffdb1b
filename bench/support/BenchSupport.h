#pragma once

#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"

#include <QString>
#include <QTemporaryDir>

// A throw-away database file for one benchmark run: the till's schema, then whatever rows the
// benchmark's own script adds (run as the owner, SET TERM allowed).
struct BenchDatabase {
    explicit BenchDatabase(const QString& fillScript, databaseFile::Durability durability =
                                                          databaseFile::Durability::Buffered);

    QTemporaryDir dir;
    ConnectionSettings settings;
};

// Runs the registered benchmarks inside a Qt application on the offscreen platform (unless
// QT_QPA_PLATFORM says otherwise), as the till's widgets need one.
int runQtBenchmarks(int argc, char** argv);
