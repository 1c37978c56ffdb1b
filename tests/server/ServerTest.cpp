#include "TestServer.h"
#include "core/Regional.h"
#include "db/Backup.h"
#include "db/DbComponents.h"
#include "support/AuditTrail.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const Regional& pl = Regional::polish();

class ServerTest : public ServerTestBase {
protected:
    static void buy(DbComponents& c, int odwoId, const QString& name, const QString& till) {
        StoredProc& p = c.ibcspWorkersPurchase;
        p.setParam("I_USER_ID", till);
        p.setParam("I_ODWO_ID", odwoId);
        p.setParam("I_LABEL", QString::number(odwoId));
        p.setParam("I_NAME", name);
        p.setParam("I_AMOUNT", 1);
        p.execute();
    }

    static qint64 stockOf(DbComponents& c, int odwoId) {
        StoredProc& info = c.ibcspGetProductInfo;
        info.setParam("I_LABEL", QString::number(odwoId));
        info.open();
        return info.asInteger("AMOUNT_TO_RETURN");
    }

    static int ordersOf(DbComponents& c, const QString& label) {
        StoredProc& all = c.ibcspGetWorkersOrders;
        all.open();
        int n = 0;
        readListRows(all, "COUNT_WORKER_ORDERS_TO_RETURN",
                     [&](StoredProc& p) { n += p.asString("LABEL_TO_RETURN") == label; });
        return n;
    }

    // The server's administrator, who reads the audit trail; none when scripts/test could not
    // read its password.
    std::optional<ConnectionSettings> administrator() const {
        ConnectionSettings a = server;
        a.user = QStringLiteral("SYSDBA");
        a.password = QProcessEnvironment::systemEnvironment().value(
            QStringLiteral("TARVIK_TEST_SERVER_ADMIN_PASSWORD"));
        return a.password.isEmpty() ? std::nullopt : std::optional(a);
    }
};

TEST_F(ServerTest, TillUserQueriesAndWritesOverTheNetwork) {
    DbComponents c(pl);
    c.ibcdbTRALEX.open(server);
    const int odwoId = freshOdwoIds();
    addArticle(c, odwoId, QStringLiteral("Żółta półka"), 3);
    buy(c, odwoId, QStringLiteral("Żółta półka"), QStringLiteral("kasa-1"));
    EXPECT_EQ(stockOf(c, odwoId), 2);
    c.ibcspGetProductInfo.open();
    EXPECT_EQ(c.ibcspGetProductInfo.asString("NAME_TO_RETURN"), QStringLiteral("Żółta półka"));
}

TEST_F(ServerTest, AWrongPasswordGivesTheServersMessageWithoutThePassword) {
    ConnectionSettings wrong = server;
    wrong.password = QStringLiteral("zle-haslo-123");
    Connection c(pl);
    try {
        c.open(wrong);
        FAIL() << "the server accepted a wrong password";
    } catch (const DbError& e) {
        // What happened and what to do in Polish, then the server's own reason.
        EXPECT_EQ(e.kind(), DbError::Kind::LoginRefused);
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Serwer bazy danych nie przyjął nazwy użytkownika lub hasła.")))
            << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("password"), Qt::CaseInsensitive))
            << e.what();
        EXPECT_FALSE(e.message().contains(wrong.password));
        EXPECT_FALSE(e.details().contains(wrong.password));
    }
}

TEST_F(ServerTest, TwoTillsRacingForTheLastPieceSellItOnce) {
    DbComponents setup(pl);
    setup.ibcdbTRALEX.open(server);
    const QString name = QStringLiteral("Ostatni fotel");
    for (int round = 0; round < 5; ++round) {
        const int odwoId = freshOdwoIds();
        addArticle(setup, odwoId, name, 1);

        DbComponents tillA(pl), tillB(pl);
        tillA.ibcdbTRALEX.open(server);
        tillB.ibcdbTRALEX.open(server);
        std::atomic<int> ready{0}, sold{0}, refused{0};
        auto sell = [&](DbComponents& till, const QString& who) {
            ++ready;
            while (ready < 2) {
            }
            try {
                buy(till, odwoId, name, who);
                ++sold;
            } catch (const DbError&) {
                ++refused;
            }
        };
        std::thread a(sell, std::ref(tillA), QStringLiteral("kasa-A"));
        std::thread b(sell, std::ref(tillB), QStringLiteral("kasa-B"));
        a.join();
        b.join();

        EXPECT_EQ(sold, 1) << "round " << round;
        EXPECT_EQ(refused, 1) << "round " << round;
        EXPECT_EQ(stockOf(setup, odwoId), 0) << "round " << round;
        EXPECT_EQ(ordersOf(setup, QString::number(odwoId)), 1) << "round " << round;
    }
}

TEST_F(ServerTest, ATillsSaleIsTracedWithItsAddressAndTheTillsUserCannotTouchTheTrace) {
    DbComponents till(pl);
    till.ibcdbTRALEX.open(server);
    const int odwoId = freshOdwoIds();
    addArticle(till, odwoId, QStringLiteral("Szafka śledzona"), 2);
    buy(till, odwoId, QStringLiteral("Szafka śledzona"), QStringLiteral("kasa-1"));

    expectEveryAuditTamperingRefused(till.ibcdbTRALEX);

    const std::optional<ConnectionSettings> owner = administrator();
    if (!owner)
        SKIP_SERVER_CASE_WITHOUT("SYSDBA password to read the trace");
    Connection reader(pl);
    reader.open(*owner);
    Transaction read(reader, Transaction::Access::ReadOnly);
    // A query component reads SELECT * FROM what it is given.
    StoredProc trace(reader, read,
                     QStringLiteral("AUDIT_LOG WHERE ODWO_ID = %1 ORDER BY ID").arg(odwoId), {},
                     StoredProc::Kind::Query);
    QStringList events;
    for (trace.open(); !trace.eof(); trace.next()) {
        events << trace.asString("EVENT");
        // The server names the till from the network connection (address/port), not from
        // anything the till sent.
        const QString address = trace.asString("CLIENT_ADDRESS");
        EXPECT_TRUE(address.startsWith(server.host + QLatin1Char('/'))) << address.toStdString();
        EXPECT_EQ(trace.asString("DB_USER"), QStringLiteral("TARVIK"));
    }
    EXPECT_EQ(events.join(QLatin1Char(' ')).toStdString(), "IMPORT PURCHASE");
}

TEST_F(ServerTest, TheServerBacksUpWhileATillSellsAndRestoresIntoANewDatabase) {
    // Only the database's owner or the server's administrator may back it up.
    const std::optional<ConnectionSettings> given = administrator();
    if (!given)
        SKIP_SERVER_CASE_WITHOUT("SYSDBA password to back up with");
    const ConnectionSettings& admin = *given;
    DbComponents till(pl);
    till.ibcdbTRALEX.open(server);
    const int odwoId = freshOdwoIds();
    const QString name = QStringLiteral("Półka w kopii");
    addArticle(till, odwoId, name, 1000);

    // The till keeps selling while the server writes the backup, but stops short of the stock
    // on a machine slow enough to sell it all. What the thread throws is caught there and
    // reported here: an exception leaving it would end the whole test program.
    std::atomic<bool> backingUp{true};
    std::atomic<int> sold{0};
    std::string sellingFailure; // written by the thread only, read after it has ended
    std::thread selling([&] {
        try {
            while ((backingUp || sold < 3) && sold < 999) {
                buy(till, odwoId, name, QStringLiteral("kasa-1"));
                ++sold;
            }
        } catch (const std::exception& e) {
            sellingFailure = e.what();
        }
    });
    // The files are the server's: they lie beside its database, in a folder of its own user.
    const QString folder = QFileInfo(server.databasePath).path();
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString copy = folder + QStringLiteral("/kopia-%1.fbk").arg(stamp);
    const QString restored = folder + QStringLiteral("/odtworzona-%1.fdb").arg(stamp);
    try {
        backup::backup(admin, copy, pl);
    } catch (...) {
        backingUp = false;
        selling.join();
        throw;
    }
    backingUp = false;
    selling.join();
    EXPECT_EQ(sellingFailure, "") << "after " << sold << " sales";
    EXPECT_GE(sold, 3);

    backup::restore(admin, copy, restored, pl);
    ConnectionSettings restoredSettings = server;
    restoredSettings.databasePath = restored;
    DbComponents reader(pl);
    reader.ibcdbTRALEX.open(restoredSettings);
    // The copy is one consistent moment of the selling: every sale in it lowered the stock in it.
    const qint64 stock = stockOf(reader, odwoId);
    EXPECT_GE(stock, 1000 - sold);
    EXPECT_EQ(ordersOf(reader, QString::number(odwoId)), 1000 - stock);
    reader.closeAll();

    // A restore never replaces a database; the till's own user may not back it up at all.
    EXPECT_THROW(backup::restore(admin, copy, restored, pl), DbError);
    try {
        backup::backup(server, copy + QStringLiteral("2"), pl);
        ADD_FAILURE() << "the till's user backed up the database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("SYSDBA or owner"))) << e.what();
    }
}

} // namespace
