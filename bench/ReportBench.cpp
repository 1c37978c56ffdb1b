// The all-sales report end to end (both queries, the joins, the grid) against the bare fetch of
// the same two results through the Firebird OO API, with 100,000 and with 1,000,000 orders
// (5,000 workers, 20,000 products) in an embedded database; the joins against a plain hash
// join; the CSV export of the filled grid against writing the same bytes through one buffered
// file. Peak memory is the process's VmHWM: run one size alone
// (--benchmark_filter=AllSellsFill/1000000) to read the till's own peak for it.

#include "db/DbComponents.h"
#include "platform/GridView.h"
#include "platform/QtDialogs.h"
#include "platform/Regional.h"
#include "reports/GridCsv.h"
#include "reports/OrderJoin.h"
#include "reports/SalesReport.h"
#include "support/BenchSupport.h"

#include <ibase.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>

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
               "'Sofa', 1, 'Łódź', '90-001', 'Piotrkowska 12/3', 'DB', "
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
    const long before = statusKiB("VmRSS:");
    ReportTab tab(orderCount);
    for (auto _ : state)
        tab.fill();
    state.counters["rss_growth_MiB"] = double(statusKiB("VmRSS:") - before) / 1024;
    state.counters["peak_rss_MiB"] = double(statusKiB("VmHWM:")) / 1024;
}
BENCHMARK(AllSellsFill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Fetches a whole list result through the bare OO API and turns every column in `wanted` into
// text with the plainest conversion, as a fill must; nothing is kept. Returns the rows read.
int bareFetch(Firebird::IAttachment* att, fb::Status& st, const char* sql,
              const std::vector<const char*>& wanted) {
    Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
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
    char stamp[32];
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
                unsigned y, mo, dd, h, mi, sec, frac;
                fb::util()->decodeDate(ts.timestamp_date, &y, &mo, &dd);
                fb::util()->decodeTime(ts.timestamp_time, &h, &mi, &sec, &frac);
                std::snprintf(stamp, sizeof stamp, "%02u.%02u.%04u %02u:%02u:%02u", dd, mo, y, h,
                              mi, sec);
                text = QString::fromLatin1(stamp);
            }
            benchmark::DoNotOptimize(text.constData());
        }
    }
    rs->close(&st);
    tra->commit(&st);
    return rows;
}

// The floor of a fill: both results fetched through the bare OO API, every column the fill
// reads converted to text, nothing kept, joined or shown.
void BareFetchOfBothResults(benchmark::State& state) {
    const int orderCount = static_cast<int>(state.range(0));
    Connection conn(pl);
    conn.open(benchDatabase(orderCount).settings);
    for (auto _ : state) {
        const int orders =
            bareFetch(conn.attachment(), conn.status(), "SELECT * FROM GET_WORKERS_ORDERS",
                      {"USER_ID_TO_RETURN", "LABEL_TO_RETURN", "AMOUNT_TO_RETURN", "DATE_TO_RETURN",
                       "ADDRESS_TO_RETURN", "POST_CODE_TO_RETURN", "STREET_TO_RETURN",
                       "INSTITUTION_TO_RETURN"});
        const int products =
            bareFetch(conn.attachment(), conn.status(), "SELECT * FROM GET_ALL_PRODUCTS_INFO",
                      {"ODWO_ID_TO_RETURN", "NAME_TO_RETURN", "NAME_OF_FABRIC_TO_RETURN"});
        if (orders != orderCount || products != productCount)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BareFetchOfBothResults)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The joins alone: building the look-ups and looking up every order's buyer and label code.
void JoinOnly(benchmark::State& state) {
    constexpr int orderCount = 100000;
    const WorkerRoster roster = benchRoster();
    ProductTable products(productCount);
    for (int i = 0; i < productCount; ++i)
        products[size_t(i)] = {QString::number(i + 1), QStringLiteral("Sofa"),
                               QStringLiteral("Szara")};
    std::vector<std::pair<QString, QString>> orders;
    for (int i = 1; i <= orderCount; ++i)
        orders.emplace_back(QString::number(i % workerCount + 1),
                            QString::number(i % productCount + 1));
    for (auto _ : state) {
        const OrderJoin join(roster, products);
        int found = 0;
        for (const auto& [buyer, code] : orders)
            found += (join.buyer(buyer) != nullptr) + (join.product(code) != nullptr);
        if (found != 2 * orderCount)
            state.SkipWithError("a look-up failed");
    }
}
BENCHMARK(JoinOnly)->Unit(benchmark::kMillisecond);

void CsvExport(benchmark::State& state) {
    ReportTab tab(100000);
    tab.fill();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport.csv"));
    for (auto _ : state)
        writeGridCsv(tab.grid, path);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
