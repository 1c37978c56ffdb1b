#pragma once

#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"

#include <QString>
#include <QTemporaryDir>

// A throw-away database file for one benchmark run: the till's schema, then whatever rows the
// benchmark's own script adds (run as the owner, SET TERM allowed). With forced writes on, as
// the till's own database, by default: a write measured on a buffered file says nothing about
// the till. The rows are added with the file buffered and forced writes are switched on after,
// so a million rows do not take an hour to make.
struct BenchDatabase {
    explicit BenchDatabase(const QString& fillScript, databaseFile::Durability durability =
                                                          databaseFile::Durability::ForcedWrites);

    QTemporaryDir dir;
    ConnectionSettings settings;
};

// Runs the registered benchmarks inside a Qt application on the offscreen platform (unless
// QT_QPA_PLATFORM says otherwise), as the till's widgets need one.
int runQtBenchmarks(int argc, char** argv);
