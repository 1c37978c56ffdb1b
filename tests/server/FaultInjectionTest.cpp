// The till against a connection that breaks: a relay between the till's database client and the
// real server cuts the connection at every request of a sale's finalisation and of an article
// import, in three ways (the request lost, the answer lost after the server carried the request
// out, half an answer). After each cut the work is done again as the cashier would do it, and the
// database must hold every purchase and every article exactly once.

#include "CuttingProxy.h"
#include "TestServer.h"
#include "catalogue/ArticleImport.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "reports/SalesReport.h"
#include "sale/Basket.h"
#include "sale/Finalisation.h"
#include "support/SaleRecords.h"
#include "support/ScriptedDialogs.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

const Regional& pl = Regional::polish();
constexpr int initialStock = 1;
// Each row or line takes about 4 requests and each request is cut in 3 ways, so a path has about
// 250 cut points. The count of requests differs by a few from run to run, and the cuts made must
// stay above 200 however it falls.
constexpr int basketRows = 20;
constexpr int importLines = 20;
// However many cut points a path has, it is given up (and fails) after this long.
constexpr qint64 pathTimeLimitMs = 240'000;
// The cashier tries again a few times; the connection is cut once, so the second try succeeds.
constexpr int attempts = 3;

using Cut = CuttingProxy::Cut;
const Cut cuts[] = {Cut::BeforeRequest, Cut::BeforeAnswer, Cut::InTheMiddleOfAnswer};

const char* cutName(Cut cut) {
    switch (cut) {
    case Cut::BeforeRequest:
        return "before request";
    case Cut::BeforeAnswer:
        return "before answer";
    case Cut::InTheMiddleOfAnswer:
        return "mid-answer";
    }
    return "?";
}

class FaultInjectionTest : public ServerTestBase {
protected:
    void SetUp() override {
        ServerTestBase::SetUp();
        if (IsSkipped())
            return;
        proxy = std::make_unique<CuttingProxy>(server.port);
        viaProxy = server;
        viaProxy.port = proxy->port();
        direct.ibcdbTRALEX.open(server);
    }

    int articlesWith(int odwoId) {
        StoredProc& info = direct.ibcspGetProductInfo;
        info.close();
        info.setParam("I_LABEL", QString::number(odwoId));
        info.open();
        const int n = info.eof() ? 0 : static_cast<int>(info.asInteger("COUNT_AMOUNT_OF_ARTICLES"));
        info.close();
        return n;
    }

    // A run of the work: its number, whether a cut is coming, and the call that starts the
    // counting towards the cut, made once the till is connected.
    using Work = std::function<void(int run, bool cutting, const std::function<void()>& arm)>;

    // Runs the work once uncut to count its requests, then once for every cut at every one of
    // them; the work checks the database after each. Returns the number of cuts made.
    int cutEverywhere(const Work& work, int& pointsTried) {
        QElapsedTimer clock;
        clock.start();
        work(0, false, [this] { proxy->count(); });
        const int requests = proxy->requests();
        int made = 0;
        int run = 1;
        for (Cut cut : cuts) {
            for (int request = 1; request <= requests; ++request, ++run) {
                SCOPED_TRACE(testing::Message() << cutName(cut) << " at request " << request);
                proxy->count(); // a cut the last run never reached must not hit this connect
                work(run, true, [&] { proxy->cutAt(cut, request); });
                made += proxy->hasCut();
                ++pointsTried;
                if (HasFatalFailure() || clock.elapsed() > pathTimeLimitMs) {
                    ADD_FAILURE() << "stopped after " << pointsTried << " cut points, "
                                  << clock.elapsed() << " ms";
                    return made;
                }
            }
        }
        std::cout << "[ cut points ] " << pointsTried << " tried, " << made << " cuts made, "
                  << requests << " requests per run, " << clock.elapsed() << " ms\n";
        return made;
    }

    ConnectionSettings viaProxy;
    std::unique_ptr<CuttingProxy> proxy;
    DbComponents direct{pl}; // checks and set-up, past the proxy
};

TEST_F(FaultInjectionTest, FinalisationCutAnywhereWritesEveryRowOnceAfterTheCashierTriesAgain) {
    Worker buyer;
    buyer[Worker::Address] = QStringLiteral("Łódź");
    buyer[Worker::Postcode] = QStringLiteral("90-001");
    buyer[Worker::StreetLine] = QStringLiteral("Piotrkowska 1");
    buyer[Worker::PlantCode] = QStringLiteral("Z1");
    int points = 0;
    const int made = cutEverywhere(
        [&](int run, bool cutting, const std::function<void()>& arm) {
            const int first = freshOdwoIds(basketRows);
            Basket basket;
            for (int r = 0; r < basketRows; ++r) {
                const QString name = QStringLiteral("Fotel Żuraw %1").arg(r);
                addArticle(direct, first + r, name, initialStock);
                basket.push_back({QString::number(initialStock), QStringLiteral("1"), name,
                                  QStringLiteral("A/%1/1").arg(first + r)});
            }
            GridView view;
            view.setColumns(basketViewColumns());
            showBasket(view, basket);
            const QString workerId = QStringLiteral("F%1-%2").arg(first).arg(run);

            DbComponents till(pl);
            till.ibcdbTRALEX.open(viaProxy);
            arm();
            for (int attempt = 0; attempt < attempts && !basket.empty(); ++attempt) {
                try {
                    writePurchases(till, basket, view, workerId, buyer);
                } catch (const DbError& e) {
                    ASSERT_TRUE(cutting && e.connectionLost()) << e.what();
                    ASSERT_FALSE(e.progress().isEmpty());
                    // Every row that left the basket is in the database.
                    const auto written = ordersOf(direct, workerId);
                    ASSERT_GE(written.size(), static_cast<size_t>(basketRows) - basket.size());
                    ASSERT_LE(written.size(), static_cast<size_t>(basketRows) - basket.size() + 1);
                }
            }
            ASSERT_TRUE(basket.empty());
            ASSERT_EQ(view.rowCount(), 0);
            const std::vector<SoldOrder> orders = ordersOf(direct, workerId);
            ASSERT_EQ(orders.size(), static_cast<size_t>(basketRows));
            for (int r = 0; r < basketRows; ++r) {
                EXPECT_EQ(orders[static_cast<size_t>(r)].label,
                          QStringLiteral("A/%1/1").arg(first + r));
                EXPECT_EQ(stockOf(direct, QString::number(first + r),
                                  QStringLiteral("Fotel Żuraw %1").arg(r)),
                          initialStock - 1);
            }
        },
        points);
    EXPECT_GE(made, 200);
}

TEST_F(FaultInjectionTest, ImportCutAnywhereStoresEveryArticleOnceAfterTheCashierImportsAgain) {
    QTemporaryDir dir;
    int points = 0;
    const int made = cutEverywhere(
        [&](int run, bool cutting, const std::function<void()>& arm) {
            const int first = freshOdwoIds(importLines);
            QByteArray csv = "ODWO_ID;AB;NAZWA;NAZWA_TKA1;NAZWA_TKA2;NAZWA_KORPUSU;ILOSC;"
                             "ARTYKUL_RODZIC_ID;KLASYFIKACJA;QBM;CENA\r\n";
            for (int r = 0; r < importLines; ++r)
                csv += QStringLiteral("%1;AB%2;Regał %2;t1;t2;k;5;0;X;0,5;99,90\r\n")
                           .arg(first + r)
                           .arg(r)
                           .toUtf8();
            const QString path = dir.filePath(QStringLiteral("import%1.csv").arg(run));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size());
            file.close();

            DbComponents till(pl);
            till.ibcdbTRALEX.open(viaProxy);
            arm();
            ScriptedDialogs dialogs;
            GridView grid;
            grid.setColumns(importReportColumns());
            QPushButton report;
            ArticleImport import(dialogs, till, pl, grid, report);
            bool done = false;
            for (int attempt = 0; attempt < attempts && !done; ++attempt) {
                dialogs.answerFile(path);
                try {
                    import.LoadCSVFileButtonClick();
                    done = true;
                } catch (const DbError& e) {
                    ASSERT_TRUE(cutting && e.connectionLost()) << e.what();
                    ASSERT_FALSE(e.progress().isEmpty());
                }
            }
            ASSERT_TRUE(done);
            ASSERT_TRUE(report.isEnabled()) << "the whole file must have gone through";
            for (int r = 0; r < importLines; ++r)
                EXPECT_EQ(articlesWith(first + r), 1) << "line " << r + 1;
            // Lines written before the cut are listed as present on the second import, nothing
            // else is refused.
            for (int row = 0; row < grid.rowCount(); ++row)
                EXPECT_EQ(grid.cellText(row, 0), QStringLiteral("Istniejący rekord"));
        },
        points);
    EXPECT_GE(made, 200);
}

// The connection breaks while the all-sales report is being fetched (the rows come on a thread of
// their own): the rows fetched before the break stay, each as the unbroken fill made it, the
// cashier is told that the rest could not be loaded, as for any failure of the list, and the
// next fill connects again and lists every order.
TEST_F(FaultInjectionTest, AReportFillCutMidResultKeepsTheRowsFetchedBeforeTheCut) {
    const int odwoId = freshOdwoIds();
    addArticle(direct, odwoId, QStringLiteral("Krzesło"), 3000);
    StoredProc& purchase = direct.ibcspWorkersPurchase;
    for (int i = 0; i < 3000; ++i) {
        purchase.setParam("I_USER_ID", QStringLiteral("kasa-%1").arg(i % 7));
        purchase.setParam("I_ODWO_ID", odwoId);
        purchase.setParam("I_LABEL", QString::number(odwoId));
        purchase.setParam("I_NAME", QStringLiteral("Krzesło"));
        purchase.setParam("I_AMOUNT", 1);
        purchase.execute();
    }

    DbComponents till(pl);
    till.ibcdbTRALEX.open(viaProxy);
    ScriptedDialogs dialogs;
    const WorkerRoster roster;
    QWidget tab;
    GridView grid(&tab);
    QRadioButton all(&tab), worker(&tab), range(&tab);
    QDateEdit from(&tab), to(&tab);
    QPushButton button(&tab);
    QDateTime dateFrom, dateTo;
    SalesReport report(dialogs, till, pl, roster, {grid, all, worker, range, from, to, button},
                       dateFrom, dateTo);
    all.setChecked(true);
    const auto rows = [&] {
        QStringList shown;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < grid.gridModel().columnCount(); ++col)
                cells << grid.cellText(r, col);
            shown << cells.join(QLatin1Char('|'));
        }
        return shown;
    };

    report.AllSellsRadioButtonClick(); // prepares the statements
    proxy->count();
    report.AllSellsRadioButtonClick();
    const QStringList whole = rows();
    ASSERT_GE(whole.size(), 3000);
    const int requests = proxy->requests();

    // The last requests of a fill fetch the rest of the orders: cut them one by one until a cut
    // falls after the first rows and before the last.
    const QString failed =
        QStringLiteral("Nie udało załadować się koszyków wszystkich pracowników");
    bool cutMidResult = false;
    for (int request = requests; request > 0 && !cutMidResult; --request) {
        SCOPED_TRACE(testing::Message() << "cut in the answer to request " << request);
        proxy->cutAt(Cut::InTheMiddleOfAnswer, request);
        try {
            report.AllSellsRadioButtonClick();
        } catch (const DbError&) {
            continue; // cut before the orders came: the handler's own failure
        }
        const QStringList kept = rows();
        if (!proxy->hasCut() || kept.isEmpty() || kept.size() == whole.size())
            continue;
        cutMidResult = true;
        EXPECT_EQ(kept, whole.mid(0, kept.size()));
        EXPECT_EQ(dialogs.messages().value(dialogs.messages().size() - 1), failed);
        EXPECT_TRUE(till.ibcdbTRALEX.status().connectionLost());
        EXPECT_TRUE(button.isEnabled());
    }
    ASSERT_TRUE(cutMidResult) << requests << " requests, none cut mid-result";

    proxy->count();
    report.AllSellsRadioButtonClick();
    EXPECT_EQ(rows(), whole);
}

} // namespace
