// The article file reader on a 10 MB file (MB/s), and the import of 10,000 new articles through
// the import handler against a bare loop of check query + write + commit per line written
// directly against the OO API, on the same embedded database, with forced writes on (and off,
// as a second figure).

#include "catalogue/ArticleCsvReader.h"
#include "catalogue/ArticleImport.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "support/BenchSupport.h"
#include "support/ScriptedDialogs.h"

#include <ibase.h>

#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

namespace {

const Regional& pl = Regional::polish();
constexpr int importLines = 10000;

const char* const header = "ODWO_ID;AB;NAZWA;NAZWA_TKA1;NAZWA_TKA2;NAZWA_KORPUSU;ILOSC;"
                           "ARTYKUL_RODZIC_ID;KLASYFIKACJA;QBM;CENA\r\n";

// One line as a spreadsheet saves it: Polish letters, a quoted name holding a ';'.
QString articleLine(int odwoId) {
    return QStringLiteral("%1;AB/2026/%1;\"Narożnik \"\"Bałtyk\"\"; lewy %1\";Welur Riviera 38;"
                          "Boucle Śnieżka 01;Dąb sonoma;1;700;A;1,25;1499,99\r\n")
        .arg(odwoId);
}

QByteArray articleFile(int firstOdwoId, int lines, bool utf8) {
    QString text = QString::fromLatin1(header);
    for (int i = 0; i < lines; ++i)
        text += articleLine(firstOdwoId + i);
    return utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : pl.toAnsi(text);
}

void ReadArticleFile(benchmark::State& state) {
    const bool utf8 = state.range(0) == 1;
    const QByteArray file = articleFile(1, 10 * 1024 * 1024 / 120, utf8);
    ArticleCsvReader reader(pl);
    for (auto _ : state) {
        reader.loadData(file);
        benchmark::DoNotOptimize(reader.recordCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
    state.SetLabel(utf8 ? "UTF-8 with BOM" : "Windows-1250");
}
BENCHMARK(ReadArticleFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

constexpr int catalogueSize = 20000;

// One throw-away database per durability, shared by the handler and the bare loop, holding a
// catalogue already (so that neither of them pays alone for a fresh file's first growth). Every
// run imports articles no earlier run wrote, so each line is checked and written.
QString catalogueScript() {
    return QStringLiteral("SET TERM ^ ;\n"
                          "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                          "WHILE (i <= %1) DO BEGIN "
                          "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT, QBM, PRICE) "
                          "VALUES (NEXT VALUE FOR SEQ_ARTICLES, -:i, 'AB/' || :i, 'Sofa ' || :i, "
                          "1, 1.5, 99); "
                          "i = i + 1; END END^\n"
                          "SET TERM ; ^")
        .arg(catalogueSize);
}

BenchDatabase& benchDatabase(const benchmark::State& state) {
    static std::map<int64_t, BenchDatabase> databases;
    const auto durability = state.range(0) == 1 ? databaseFile::Durability::ForcedWrites
                                                : databaseFile::Durability::Buffered;
    return databases.try_emplace(state.range(0), catalogueScript(), durability).first->second;
}

int nextOdwoId = 1;

void ImportHandler(benchmark::State& state) {
    BenchDatabase& db = benchDatabase(state);
    DbComponents c(pl);
    c.ibcdbTRALEX.open(db.settings);
    ScriptedDialogs dialogs;
    GridView grid;
    grid.setColumns(importReportColumns());
    QPushButton button;
    ArticleImport import(dialogs, c, pl, grid, button);
    const QString path = db.dir.filePath(QStringLiteral("artykuly.csv"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot write the file");
            break;
        }
        f.write(articleFile(nextOdwoId, importLines, true));
        f.close();
        nextOdwoId += importLines;
        dialogs.answerFile(path);
        state.ResumeTiming();

        import.LoadCSVFileButtonClick();
        if (dialogs.messages().last() != QStringLiteral("Import danych powiódł się")) {
            state.SkipWithError(dialogs.messages().last().toStdString().c_str());
            break;
        }
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * importLines, benchmark::Counter::kIsRate);
}

// An input message of VARCHARs in the connection's code page, as the layer sends them.
struct TextMessage {
    fb::Ref<Firebird::IMessageMetadata> meta;
    std::vector<unsigned char> buffer;

    TextMessage(Connection& conn, unsigned count) {
        fb::Status& st = conn.status();
        fb::Ref<Firebird::IMetadataBuilder> b(fb::master()->getMetadataBuilder(&st, count));
        for (unsigned i = 0; i < count; ++i) {
            b->setType(&st, i, SQL_VARYING);
            b->setLength(&st, i, 64);
            b->setCharSet(&st, i, conn.charsetId());
        }
        meta.reset(b->getMetadata(&st));
        buffer.assign(meta->getMessageLength(&st), 0);
    }

    void put(fb::Status& st, unsigned i, const QByteArray& v) {
        const ISC_USHORT len = static_cast<ISC_USHORT>(v.size());
        unsigned char* field = buffer.data() + meta->getOffset(&st, i);
        std::memcpy(field, &len, sizeof len);
        std::memcpy(field + sizeof len, v.constData(), len);
    }
};

void BareCheckWriteCommit(benchmark::State& state) {
    BenchDatabase& db = benchDatabase(state);
    Connection conn(pl);
    conn.open(db.settings);
    fb::Status& st = conn.status();
    Firebird::IAttachment* att = conn.attachment();
    // The till's own two transactions: the bare loop differs from the handler in nothing else.
    Transaction load(conn, Transaction::Access::ReadOnly);
    Transaction save(conn, Transaction::Access::ReadWrite);
    Firebird::IStatement* check = att->prepare(
        &st, load.handle(), 0, "SELECT * FROM CHECK_DATA_BEFORE_IMPORT(?, ?, ?, ?, ?, ?, ?, ?)",
        SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IStatement* write = att->prepare(
        &st, load.handle(), 0,
        "EXECUTE PROCEDURE IMPORT_DATA_FROM_CSV(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", SQL_DIALECT_V6, 0);
    fb::Ref<Firebird::IMessageMetadata> countMeta(check->getOutputMetadata(&st));
    std::vector<unsigned char> countRow(countMeta->getMessageLength(&st));
    TextMessage checkInputs(conn, 8), writeInputs(conn, 10);

    struct Line {
        QByteArray fields[10];
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Line> lines(importLines);
        for (Line& l : lines) {
            const QByteArray id = QByteArray::number(nextOdwoId++);
            l = {{id, "AB/2026/" + id, pl.toAnsi(QStringLiteral("Narożnik \"Bałtyk\"; lewy ")) + id,
                  "Welur Riviera 38", pl.toAnsi(QStringLiteral("Boucle Śnieżka 01")),
                  pl.toAnsi(QStringLiteral("Dąb sonoma")), "1", "700", "1.25", "1499.99"}};
        }
        state.ResumeTiming();

        for (const Line& l : lines) {
            for (unsigned i = 0; i < 8; ++i)
                checkInputs.put(st, i, l.fields[i]);
            Firebird::IResultSet* rs =
                check->openCursor(&st, load.handle(), checkInputs.meta.get(),
                                  checkInputs.buffer.data(), countMeta.get(), 0);
            rs->fetchNext(&st, countRow.data());
            rs->close(&st);
            for (unsigned i = 0; i < 10; ++i)
                writeInputs.put(st, i, l.fields[i]);
            write->execute(&st, save.handle(), writeInputs.meta.get(), writeInputs.buffer.data(),
                           nullptr, nullptr);
            save.commit();
        }
    }
    check->free(&st);
    write->free(&st);
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * importLines, benchmark::Counter::kIsRate);
}

// Argument: 1 forced writes on, as the till's own database (each line then waits for its commit
// to reach the disk): the figure that counts; 0 forced writes off, only a second figure. The
// time that counts is the wall clock: most of it is spent in the engine's own threads and
// waiting for the disk.
BENCHMARK(ImportHandler)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareCheckWriteCommit)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ImportHandler)->Arg(0)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareCheckWriteCommit)
    ->Arg(0)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
