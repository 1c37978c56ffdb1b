// The all-sales report end to end (both queries, the joins, the grid) against the bare fetch of
// the same two results through the Firebird OO API, with 100,000 and with 1,000,000 orders
// (5,000 workers, 20,000 products) in an embedded database; the joins against a plain hash
// join; the CSV export of the filled grid against writing the same bytes through one buffered
// file; the PDF preview's first page, and the PDF saved from it against the same pages drawn
// with plain QPainter::drawText. Peak memory is the process's VmHWM: run one size alone
// (--benchmark_filter=AllSellsFill/1000000) to read the till's own peak for it; the export and
// preview figures are peaks above the filled grid.

#include "core/Regional.h"
#include "core/SafeFileWriter.h"
#include "db/DbComponents.h"
#include "grid/GridPrinter.h"
#include "grid/GridView.h"
#include "grid/ReportPreview.h"
#include "reports/GridCsv.h"
#include "reports/OrderJoin.h"
#include "reports/ReportLinks.h"
#include "reports/SalesReport.h"
#include "support/BenchSupport.h"
#include "ui/QtDialogs.h"

#include <ibase.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <unistd.h>

namespace {

const Regional& pl = Regional::polish();
constexpr int workerCount = 5000;
constexpr int productCount = 20000;

// A throw-away database with the articles and orders, made once for the whole run. Every tenth
// order names its buyer by the second reference number, every fiftieth a buyer who is not in
// the roster, every hundredth a label code no product has.
QString salesScript(int orderCount) {
    return QStringLiteral(
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
               "WHILE (i <= %1) DO BEGIN "
               "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, AMOUNT) "
               "VALUES (:i, :i, 'AB' || :i, 'Sofa narożna ' || :i, 'Tkanina szara', 5); "
               "i = i + 1; END END^\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE w INTEGER; BEGIN "
               "WHILE (i <= %2) DO BEGIN "
               "w = MOD(i, %3) + 1; "
               "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
               "POST_CODE, "
               "STREET, INSTITUTION, ORDER_DATE) VALUES (:i, "
               "IIF(MOD(:i, 50) = 0, 'X' || :w, IIF(MOD(:i, 10) = 0, 'P-' || :w, '' || :w)), "
               "MOD(:i, %1) + 1, IIF(MOD(:i, 100) = 0, 'A/999999/1', 'A/' || (MOD(:i, %1) + 1) || "
               "'/1'), "
               "'Sofa narożna ' || (MOD(:i, %1) + 1), 1, 'Łódź', '90-001', 'Piotrkowska 12/3', "
               "'DB', "
               "DATEADD(MOD(:i, 1000) MINUTE TO TIMESTAMP '2020-01-01 08:00:00')); "
               "i = i + 1; END END^\n"
               "SET TERM ; ^")
        .arg(productCount)
        .arg(orderCount)
        .arg(workerCount);
}

// One database per order count, made when a benchmark first needs it.
BenchDatabase& benchDatabase(int orderCount) {
    static std::map<int, std::unique_ptr<BenchDatabase>> made;
    auto& db = made[orderCount];
    if (!db)
        db = std::make_unique<BenchDatabase>(salesScript(orderCount));
    return *db;
}

WorkerRoster benchRoster() {
    WorkerRoster roster(workerCount);
    for (int i = 0; i < workerCount; ++i) {
        Worker& w = roster[static_cast<size_t>(i)];
        w[Worker::ReferenceNumber] = QString::number(i + 1);
        w[Worker::SecondReferenceNumber] = QStringLiteral("P-%1").arg(i + 1);
        w[Worker::FirstName] = QStringLiteral("Małgorzata");
        w[Worker::Surname] = QStringLiteral("Wójcik-%1").arg(i + 1);
    }
    return roster;
}

long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
    return 0;
}

// Peak memory above what the process holds now: the kernel's high-water mark is reset here and
// read by peakAboveMiB() after the work.
long resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusKiB("VmRSS:");
}

double peakAboveMiB(long before) {
    return double(statusKiB("VmHWM:") - before) / 1024;
}

// The report tab as the window holds it: the grid is shown, so its repaint is part of a fill.
struct ReportTab {
    QtDialogs dialogs;
    DbComponents db{pl};
    WorkerRoster roster = benchRoster();
    QWidget tab;
    GridView grid{&tab};
    QRadioButton all{&tab}, worker{&tab}, range{&tab};
    QDateEdit from{&tab}, to{&tab};
    QPushButton button{&tab};
    QDateTime dateFrom, dateTo;
    SalesReport report{dialogs,  db,    pl, roster, {grid, all, worker, range, from, to, button},
                       dateFrom, dateTo};

    const int orderCount;

    explicit ReportTab(int orderCount)
        : orderCount(orderCount) {
        db.ibcdbTRALEX.open(benchDatabase(orderCount).settings);
        tab.resize(1500, 600);
        grid.resize(1500, 560);
        tab.show();
        all.setChecked(true);
    }

    void fill() {
        report.AllSellsRadioButtonClick();
        QApplication::processEvents();
        if (grid.rowCount() != orderCount)
            throw std::runtime_error("the report lacks rows");
    }
};

void AllSellsFill(benchmark::State& state) {
    const int orderCount = static_cast<int>(state.range(0));
    benchDatabase(orderCount);
    // Making the database raised the high-water mark; the till's own peak starts here.
    const long before = resetPeak();
    ReportTab tab(orderCount);
    for (auto _ : state)
        tab.fill();
    state.counters["rss_growth_MiB"] = double(statusKiB("VmRSS:") - before) / 1024;
    state.counters["peak_rss_MiB"] = double(statusKiB("VmHWM:")) / 1024;
}
// The fill fetches on a thread of its own: CPU is the whole process's, on both sides of the pair.
BENCHMARK(AllSellsFill)
    ->Arg(100000)
    ->Arg(1000000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Fetches a whole list result through the bare OO API and converts every column in `wanted`
// with the plainest conversion into what a fill keeps: a text column or a number into text, a
// timestamp into its day and time (the grid keeps it as a number and makes its text only when
// a cell is read); nothing is kept. Returns the rows read.
int bareFetch(Firebird::IAttachment* att, fb::Status& st, const char* sql,
              const std::vector<const char*>& wanted) {
    // The till reads in a read-only, read-committed transaction (rec_version, no wait); the
    // floor reads in the same kind, so that both fetch the same way.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};
    Firebird::ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    Firebird::IResultSet* rs =
        att->openCursor(&st, tra, 0, sql, SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr, 0);
    fb::Ref<Firebird::IMessageMetadata> meta(rs->getMetadata(&st));
    struct Field {
        unsigned type, offset, nullOffset;
    };
    std::vector<Field> fields;
    for (unsigned i = 0; i < meta->getCount(&st); ++i)
        for (const char* name : wanted)
            if (std::strcmp(meta->getField(&st, i), name) == 0)
                fields.push_back({meta->getType(&st, i) & ~1u, meta->getOffset(&st, i),
                                  meta->getNullOffset(&st, i)});
    std::vector<unsigned char> row(meta->getMessageLength(&st));
    QString text;
    unsigned stamp[7]; // year to fractions of a second
    int rows = 0;
    while (rs->fetchNext(&st, row.data()) == Firebird::IStatus::RESULT_OK) {
        ++rows;
        for (const Field& f : fields) {
            short isNull;
            std::memcpy(&isNull, row.data() + f.nullOffset, sizeof isNull);
            const unsigned char* d = row.data() + f.offset;
            if (isNull)
                text.clear();
            else if (f.type == SQL_VARYING) {
                ISC_USHORT len;
                std::memcpy(&len, d, sizeof len);
                text = QString::fromLatin1(reinterpret_cast<const char*>(d) + 2, len);
            } else if (f.type == SQL_LONG) {
                ISC_LONG v;
                std::memcpy(&v, d, sizeof v);
                text = QString::number(v);
            } else if (f.type == SQL_TIMESTAMP) {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, d, sizeof ts);
                fb::util()->decodeDate(ts.timestamp_date, &stamp[0], &stamp[1], &stamp[2]);
                fb::util()->decodeTime(ts.timestamp_time, &stamp[3], &stamp[4], &stamp[5],
                                       &stamp[6]);
                benchmark::DoNotOptimize(stamp);
            }
            benchmark::DoNotOptimize(text.constData());
        }
    }
    rs->close(&st);
    tra->commit(&st);
    return rows;
}

// The floor of a fill: both results fetched through the bare OO API in the till's kind of
// transaction, every column the fill reads converted, nothing kept, joined or shown.
void BareFetchOfBothResults(benchmark::State& state) {
    const int orderCount = static_cast<int>(state.range(0));
    Connection conn(pl);
    conn.open(benchDatabase(orderCount).settings);
    for (auto _ : state) {
        const int orders =
            bareFetch(conn.attachment(), conn.status(), "SELECT * FROM GET_WORKERS_ORDERS",
                      {"USER_ID_TO_RETURN", "LABEL_TO_RETURN", "AMOUNT_TO_RETURN", "DATE_TO_RETURN",
                       "ADDRESS_TO_RETURN", "POST_CODE_TO_RETURN", "STREET_TO_RETURN",
                       "INSTITUTION_TO_RETURN", "NAME_TO_RETURN"});
        const int products =
            bareFetch(conn.attachment(), conn.status(), "SELECT * FROM GET_ALL_PRODUCTS_INFO",
                      {"ODWO_ID_TO_RETURN", "NAME_TO_RETURN", "NAME_OF_FABRIC_TO_RETURN"});
        if (orders != orderCount || products != productCount)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BareFetchOfBothResults)
    ->Arg(100000)
    ->Arg(1000000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The joins alone: building the look-ups and looking up every order's buyer and label code.
struct JoinData {
    static constexpr int orderCount = 100000;
    WorkerRoster roster = benchRoster();
    ProductTable products;
    std::vector<std::pair<QString, QString>> orders;

    JoinData() {
        products.resize(productCount);
        for (int i = 0; i < productCount; ++i)
            products[size_t(i)] = {QString::number(i + 1), QStringLiteral("Sofa"),
                                   QStringLiteral("Szara")};
        for (int i = 1; i <= orderCount; ++i)
            orders.emplace_back(QString::number(i % workerCount + 1),
                                QString::number(i % productCount + 1));
    }
};

void JoinOnly(benchmark::State& state) {
    const JoinData data;
    for (auto _ : state) {
        const OrderJoin join(data.roster, data.products);
        int found = 0;
        for (const auto& [buyer, code] : data.orders)
            found += (join.buyer(buyer) != nullptr) +
                     (join.product(code, QStringLiteral("Sofa")) != nullptr);
        if (found != 2 * JoinData::orderCount)
            state.SkipWithError("a look-up failed");
    }
}
BENCHMARK(JoinOnly)->Unit(benchmark::kMillisecond);

// The floor of the joins: a plain hash join whose keys were hashed beforehand (once, outside
// the timing) and are never compared as texts: the same tables built and probed.
void PlainHashJoinFloor(benchmark::State& state) {
    const JoinData data;
    auto hashOf = [](const QString& key) { return qHash(key, 0); };
    std::vector<size_t> workerKeys, productKeys;
    for (const Worker& w : data.roster) {
        workerKeys.push_back(hashOf(w[Worker::ReferenceNumber]));
        workerKeys.push_back(hashOf(w[Worker::SecondReferenceNumber]));
    }
    for (const Product& p : data.products)
        productKeys.push_back(hashOf(p.odwoId));
    std::vector<std::pair<size_t, size_t>> orderKeys;
    for (const auto& [buyer, code] : data.orders)
        orderKeys.emplace_back(hashOf(buyer), hashOf(code));
    for (auto _ : state) {
        std::unordered_map<size_t, const Worker*> workers(workerKeys.size());
        for (size_t i = 0; i < workerKeys.size(); ++i)
            workers[workerKeys[i]] = &data.roster[i / 2];
        std::unordered_map<size_t, const Product*> products(productKeys.size());
        for (size_t i = 0; i < productKeys.size(); ++i)
            products[productKeys[i]] = &data.products[i];
        int found = 0;
        for (const auto& [buyer, code] : orderKeys)
            found +=
                (workers.find(buyer) != workers.end()) + (products.find(code) != products.end());
        if (found != 2 * JoinData::orderCount)
            state.SkipWithError("a look-up failed");
    }
}
BENCHMARK(PlainHashJoinFloor)->Unit(benchmark::kMillisecond);

// The export of a filled report, streamed through the safe-save writer, against the floor:
// the same bytes written field by field from the grid's cells through one buffered stdio file,
// flushed to the disk and renamed over the old file, as a save that replaces a file only once
// complete must do.
void CsvExport(benchmark::State& state) {
    ReportTab tab(static_cast<int>(state.range(0)));
    tab.fill();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.csv"));
    double peak = 0;
    for (auto _ : state) {
        const long before = resetPeak();
        writeGridCsv(tab.grid, path);
        peak = std::max(peak, peakAboveMiB(before));
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["peak_above_grid_MiB"] = peak;
}
BENCHMARK(CsvExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Each row is put together in one reused buffer and goes to the file in one fwrite: the floor
// pays for the bytes, not for a locked stdio call per byte.
void BareCsvWrite(benchmark::State& state) {
    ReportTab tab(static_cast<int>(state.range(0)));
    tab.fill();
    const GridModel& grid = tab.grid.gridModel();
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("raport.csv")).toLocal8Bit();
    const QByteArray temporary = path + ".tmp";
    std::string line;
    auto quoted = [&line](QByteArrayView text) {
        line += '"';
        if (!text.contains('"')) {
            line.append(text.data(), static_cast<std::size_t>(text.size()));
        } else {
            for (const char c : text) {
                if (c == '"')
                    line += '"';
                line += c;
            }
        }
        line += '"';
    };
    long bytes = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(temporary.constData(), "wb");
        if (!file) {
            state.SkipWithError("the file could not be made");
            break;
        }
        line = "\xEF\xBB\xBF";
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (c > 0)
                line += ';';
            quoted(grid.columns()[c].caption.toUtf8());
        }
        std::fwrite(line.data(), 1, line.size(), file);
        for (int r = 0; r < grid.rowCount(); ++r) {
            line = "\r\n";
            for (int c = 0; c < grid.columnCount(); ++c) {
                if (c > 0)
                    line += ';';
                if (grid.columns()[c].type == GridColumn::Type::Float)
                    line += grid.cellText(r, c).toUtf8().constData();
                else if (const QByteArrayView text = grid.textUtf8(r, c); !text.isEmpty())
                    quoted(text);
            }
            std::fwrite(line.data(), 1, line.size(), file);
        }
        bytes = std::ftell(file);
        if (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0 || std::fclose(file) != 0 ||
            std::rename(temporary.constData(), path.constData()) != 0)
            state.SkipWithError("the file could not be written");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BareCsvWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

// "PDF" on a filled report of 100,000 orders: the preview open with its first page painted
// (the layout of every page included), and the memory that takes above the grid.
void PdfPreviewFirstPage(benchmark::State& state) {
    ReportTab tab(static_cast<int>(state.range(0)));
    tab.fill();
    double peak = 0;
    int pages = 0;
    for (auto _ : state) {
        const long before = resetPeak();
        const GridPrinter report(tab.grid, dxcpPrintGridReportForSellsLink1());
        ReportPreview preview(
            report, [](QWidget&) {}, [](QWidget&) {});
        preview.show();
        QApplication::processEvents();
        pages = report.pageCount();
        peak = std::max(peak, peakAboveMiB(before));
    }
    state.counters["pages"] = pages;
    state.counters["peak_above_grid_MiB"] = peak;
}
BENCHMARK(PdfPreviewFirstPage)->Arg(100000)->Unit(benchmark::kMillisecond);

// Saving the PDF from an open preview: every page painted from the layout the preview made.
// Its floor paints the very same pages from the same layout onto a QPdfWriter the plain way,
// as the preview paints the screen (each cell's frame with drawRect, each line of its text with
// QPainter::drawText), through the same safe-save writer: the pair differs only in how a page
// is painted. Run the pair alone and interleaved
// (--benchmark_filter=PdfSave --benchmark_repetitions=3
// --benchmark_enable_random_interleaving=true) and compare CPU time.
void PdfSaveFromPreview(benchmark::State& state) {
    ReportTab tab(static_cast<int>(state.range(0)));
    tab.fill();
    const GridPrinter report(tab.grid, dxcpPrintGridReportForSellsLink1());
    report.pageCount();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.pdf"));
    for (auto _ : state)
        report.writePdf(path);
    state.counters["pages"] = report.pageCount();
    state.counters["pdf_MiB"] = double(QFile(path).size()) / (1 << 20);
}
BENCHMARK(PdfSaveFromPreview)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void PdfSaveDrawTextFloor(benchmark::State& state) {
    ReportTab tab(static_cast<int>(state.range(0)));
    tab.fill();
    const GridPrinter report(tab.grid, dxcpPrintGridReportForSellsLink1());
    report.pageCount();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.pdf"));
    for (auto _ : state) {
        SafeFileWriter file(path);
        {
            QPdfWriter writer(&file.device());
            writer.setTitle(report.link().title);
            writer.setCreator(QStringLiteral("Tarvik"));
            writer.setPageLayout(report.pageLayout());
            QPainter painter(&writer);
            for (int p = 0; p < report.pageCount(); ++p) {
                if (p > 0)
                    writer.newPage();
                report.paintPage(painter, p, writer.logicalDpiX());
            }
        }
        file.commit();
    }
    state.counters["pages"] = report.pageCount();
    state.counters["pdf_MiB"] = double(QFile(path).size()) / (1 << 20);
}
BENCHMARK(PdfSaveDrawTextFloor)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
