// The all-sales report end to end (both queries, the joins, the grid) against the bare fetch of
// the same two results, with 100,000 orders, 5,000 workers and 20,000 products in an embedded
// database; the CSV export of the filled grid; the memory the filled grid takes.

#include "db/DbComponents.h"
#include "platform/GridView.h"
#include "platform/QtDialogs.h"
#include "platform/Regional.h"
#include "reports/GridCsv.h"
#include "reports/OrderJoin.h"
#include "reports/SalesReport.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const Regional& pl = Regional::polish();
constexpr int orderCount = 100000;
constexpr int workerCount = 5000;
constexpr int productCount = 20000;

// A throw-away database with the articles and orders, made once for the whole run. Every tenth
// order names its buyer by the second reference number, every fiftieth a buyer who is not in
// the roster, every hundredth a label code no product has.
QString salesScript() {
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

BenchDatabase& benchDatabase() {
    static BenchDatabase db(salesScript());
    return db;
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

    ReportTab() {
        db.ibcdbTRALEX.open(benchDatabase().settings);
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
    benchDatabase();
    const long before = statusKiB("VmRSS:");
    ReportTab tab;
    for (auto _ : state)
        tab.fill();
    state.counters["rss_growth_MiB"] = double(statusKiB("VmRSS:") - before) / 1024;
    state.counters["peak_rss_MiB"] = double(statusKiB("VmHWM:")) / 1024;
}
BENCHMARK(AllSellsFill)->Unit(benchmark::kMillisecond);

// The floor of a fill: both results fetched through the same components, every column the fill
// reads converted to text, nothing joined or shown.
void BareFetchOfBothResults(benchmark::State& state) {
    DbComponents db(pl);
    db.ibcdbTRALEX.open(benchDatabase().settings);
    const QStringList orderColumns = {
        "USER_ID_TO_RETURN", "LABEL_TO_RETURN",     "AMOUNT_TO_RETURN", "DATE_TO_RETURN",
        "ADDRESS_TO_RETURN", "POST_CODE_TO_RETURN", "STREET_TO_RETURN", "INSTITUTION_TO_RETURN"};
    const QStringList productColumns = {"ODWO_ID_TO_RETURN", "NAME_TO_RETURN",
                                        "NAME_OF_FABRIC_TO_RETURN"};
    auto fetch = [](StoredProc& proc, const QStringList& names, const QString& count) {
        proc.open();
        std::vector<int> cols;
        for (const QString& n : names)
            cols.push_back(proc.column(n));
        std::vector<QString> cells;
        readListRows(proc, count, [&](const StoredProc& row) {
            for (const int c : cols)
                cells.push_back(row.asString(c));
        });
        return cells;
    };
    for (auto _ : state) {
        const auto orders = fetch(db.ibcspGetWorkersOrders, orderColumns,
                                  QStringLiteral("COUNT_WORKER_ORDERS_TO_RETURN"));
        const auto products = fetch(db.ibcspGetAllProductsInfo, productColumns,
                                    QStringLiteral("COUNT_AMOUNT_OF_ARTICLES"));
        if (orders.size() != size_t(orderCount) * 8 || products.size() != size_t(productCount) * 3)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(orders.data());
        benchmark::DoNotOptimize(products.data());
    }
}
BENCHMARK(BareFetchOfBothResults)->Unit(benchmark::kMillisecond);

// The joins alone: building the look-ups and looking up every order's buyer and label code.
void JoinOnly(benchmark::State& state) {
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
    ReportTab tab;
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
