// The sale tab as the cashier drives it: a sale-mode scan (label and Enter until the basket view
// shows the new row) against databases of 1,000 and 100,000 articles, which must cost the same
// (the label code is looked up through an index), and the rebuild of the basket view with 500
// rows, which must stay well under a frame; the sold-out undo with 1,000,000 orders in the
// database (forced writes on, as the till's).

#include "app/TfMainPanel.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "support/BenchSupport.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const Regional& pl = Regional::polish();

// A throw-away database of `articles` articles, product numbers 1 to `articles`, each in stock.
QString articlesScript(int articles) {
    return QStringLiteral("SET TERM ^ ;\n"
                          "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                          "WHILE (i <= %1) DO BEGIN "
                          "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, "
                          "NAME_OF_FABRIC, NAME_OF_CORPUS, AMOUNT, "
                          "QBM, PRICE) VALUES (:i, :i, 'AB/' || :i, 'Sofa "
                          "narożna ' || :i, 'Welur Riviera 38', "
                          "'Buk naturalny', 5, 1.25, 1999.99); "
                          "i = i + 1; END END^\n"
                          "SET TERM ; ^")
        .arg(articles);
}

BenchDatabase& benchDatabase(int articles) {
    static std::map<int, std::unique_ptr<BenchDatabase>> made;
    auto& db = made[articles];
    if (!db)
        db = std::make_unique<BenchDatabase>(articlesScript(articles));
    return *db;
}

// The till on the screen, started without a roster, in sale mode.
struct SaleTab {
    ScriptedDialogs dialogs;
    TfMainPanel window;
    QLineEdit* label;
    GridView* basket;

    explicit SaleTab(const ConnectionSettings& settings)
        : window(dialogs, pl, settings)
        , label(window.findChild<QLineEdit*>(QStringLiteral("ProductIDEdit")))
        , basket(window.findChild<GridView*>(QStringLiteral("cxSummaryGridDBTableView1"))) {
        dialogs.answerConfirm(7);
        dialogs.answerConfirm(7);
        window.show();
        QApplication::processEvents();
        chooseSale();
    }

    void chooseSale() {
        window.findChild<QRadioButton*>(QStringLiteral("SellRadioButton"))->click();
    }

    void scan(const QString& text) {
        label->setText(text);
        QTest::keyClick(label, Qt::Key_Return);
        QApplication::processEvents(); // the view paints its new row
    }

    void cancel() {
        dialogs.answerConfirm(6);
        window.findChild<QPushButton*>(QStringLiteral("CancelCurrentSellingButton"))->click();
        chooseSale();
    }
};

void SaleModeScan(benchmark::State& state) {
    const int articles = static_cast<int>(state.range(0));
    SaleTab tab(benchDatabase(articles).settings);
    int next = 0;
    for (auto _ : state) {
        // Labels spread over the whole table, each into a basket emptied beforehand.
        next = (next + 7919) % articles;
        tab.scan(QStringLiteral("A/%1/1").arg(next + 1));
        state.PauseTiming();
        if (tab.basket->rowCount() != 1)
            state.SkipWithError("the scan added no row");
        tab.cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(SaleModeScan)
    ->Arg(1000)
    ->Arg(100000)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Choosing sale mode rebuilds the basket view from the basket and shows it.
void RefreshSummaryGrid(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    SaleTab tab(benchDatabase(1000).settings);
    for (int i = 1; i <= rows; ++i)
        tab.scan(QStringLiteral("A/%1/1").arg(i));
    if (tab.basket->rowCount() != rows)
        state.SkipWithError("the basket is not full");
    for (auto _ : state) {
        tab.chooseSale();
        QApplication::processEvents();
    }
}
BENCHMARK(RefreshSummaryGrid)
    ->Arg(500)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// 20,000 articles, all sold out, and `orders` orders spread over them (the last one of each
// article the latest), for the sold-out undo.
constexpr int soldOutArticles = 20000;

QString soldOutScript(int orders) {
    return QStringLiteral(
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
               "WHILE (i <= %1) DO BEGIN "
               "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, NAME_OF_CORPUS, "
               "AMOUNT, QBM, PRICE) VALUES (:i, :i, 'AB/' || :i, 'Sofa narożna ' || :i, "
               "'Welur Riviera 38', 'Buk naturalny', 0, 1.25, 1999.99); "
               "i = i + 1; END END^\n"
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE a INTEGER; BEGIN "
               "WHILE (i <= %2) DO BEGIN "
               "a = MOD(i, %1) + 1; "
               "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, ARTICLE_ID, LABEL, NAME, AMOUNT, "
               "ADDRESS, POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES (:i, '1001', :a, :a, "
               "'A/' || :a || '/1', 'Sofa narożna ' || :a, 1, 'Łódź', '90-001', "
               "'Piotrkowska 12/3', 'DB', DATEADD(:i SECOND TO TIMESTAMP '2020-01-01 08:00:00')); "
               "i = i + 1; END END^\n"
               "SET TERM ; ^\n"
               "ALTER SEQUENCE SEQ_ORDERS RESTART WITH %2;\n")
        .arg(soldOutArticles)
        .arg(orders);
}

// The till's own kind of database: forced writes on, since the undo is a write.
BenchDatabase& soldOutDatabase(int orders) {
    static std::map<int, std::unique_ptr<BenchDatabase>> made;
    auto& db = made[orders];
    if (!db)
        db = std::make_unique<BenchDatabase>(soldOutScript(orders),
                                             databaseFile::Durability::ForcedWrites);
    return *db;
}

// A sold-out article scanned in sale mode, both questions answered "TAK", its latest purchase
// undone: from the Enter key to the repainted view. Between rounds the article is bought again
// (not timed), so every round finds an article sold out with its orders in place.
void SoldOutUndo(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    const ConnectionSettings& settings = soldOutDatabase(orders).settings;
    SaleTab tab(settings);
    DbComponents buyer(pl);
    buyer.ibcdbTRALEX.open(settings);
    StoredProc& purchase = buyer.ibcspWorkersPurchase;
    int next = 0;
    for (auto _ : state) {
        next = (next + 7919) % soldOutArticles;
        const QString code = QString::number(next + 1);
        tab.dialogs.answerConfirm(6);
        tab.dialogs.answerConfirm(6);
        tab.scan(QStringLiteral("A/%1/1").arg(code));
        state.PauseTiming();
        purchase.setParam("I_USER_ID", QStringLiteral("1001"));
        purchase.setParam("I_ODWO_ID", code);
        purchase.setParam("I_LABEL", QStringLiteral("A/%1/1").arg(code));
        purchase.setParam("I_NAME", QStringLiteral("Sofa narożna ") + code);
        purchase.setParam("I_AMOUNT", 1);
        purchase.execute(); // refused when the undo did not give the piece back
        state.ResumeTiming();
    }
}
BENCHMARK(SoldOutUndo)->Arg(1000000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
