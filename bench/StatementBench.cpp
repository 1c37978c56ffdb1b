// The purchase statement of a 10-row basket: drawing the A4 page at 540 dpi, encoding it as
// JPEG, and the whole statement (server date, drawing, encoding, writing the file).
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "sale/JpegWriter.h"
#include "sale/Statement.h"
#include "support/BenchSupport.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

Basket tenRows() {
    Basket basket;
    for (int i = 0; i < 10; ++i)
        basket.push_back({"3", "1", QStringLiteral("Narożnik „Łoś” z funkcją spania %1").arg(i),
                          QStringLiteral("N/%1/1").arg(4100 + i)});
    return basket;
}

const Statement& statement() {
    static const Statement s(QDate(2026, 12, 5), QStringLiteral("Jan Kowalski"), tenRows());
    return s;
}

void BM_StatementDrawPage(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(statement().drawPage(1));
}
BENCHMARK(BM_StatementDrawPage)->Unit(benchmark::kMillisecond);

void BM_StatementEncodePage(benchmark::State& state) {
    const QImage page = statement().drawPage(1);
    const JpegWriter writer(Statement::jpegQuality, Statement::dotsPerInch);
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.encode(page));
}
BENCHMARK(BM_StatementEncodePage)->Unit(benchmark::kMillisecond);

void BM_WriteStatementJpeg(benchmark::State& state) {
    const BenchDatabase database{QString()};
    DbComponents db(Regional::polish());
    db.ibcdbTRALEX.open(database.settings);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(database.dir.path());
    const Basket basket = tenRows();
    for (auto _ : state) {
        const QStringList files =
            writeStatementJpeg(db, basket, QStringLiteral("Jan"), QStringLiteral("Kowalski")).files;
        // A statement never replaces another: each run removes its own, so that every run
        // writes under the plain names as a buyer's first statement does.
        state.PauseTiming();
        for (const QString& file : files)
            QFile::remove(file);
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_WriteStatementJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
