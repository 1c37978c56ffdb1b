#include "TestServer.h"
#include "core/Regional.h"
#include "db/Backup.h"
#include "db/DbComponents.h"
#include "support/AuditTrail.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <functional>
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

    static QString osUser() {
        const passwd* pw = getpwuid(geteuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }

    // Runs statements one by one, each committed, as the given connection's user.
    static void run(Connection& c, const QStringList& statements) {
        Transaction t(c, Transaction::Access::ReadWrite);
        for (const QString& sql : statements) {
            c.executeSql(t.handle(), sql);
            t.commit();
        }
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
        EXPECT_EQ(trace.asString("CLIENT_OS_USER"), osUser());
    }
    EXPECT_EQ(events.join(QLatin1Char(' ')).toStdString(), "IMPORT PURCHASE");
}

// The administrator makes a user for a till and grants it the tills' role: that user sells at
// once. It cannot touch other users or hand the role on. Firebird 3 does let any user change its
// own password, and no setting stops it: with one user per till, that locks out one till only.
TEST_F(ServerTest, AUserGrantedTheTillsRoleWorksAsATillAndReachesNoOtherUser) {
    const std::optional<ConnectionSettings> given = administrator();
    if (!given)
        GTEST_SKIP() << "no SYSDBA password given to create a user (scripts/test reads it)";
    Connection admin(pl);
    admin.open(*given);
    ConnectionSettings kasa = server;
    kasa.user = QStringLiteral("KASA_%1").arg(QDateTime::currentMSecsSinceEpoch());
    kasa.password = QStringLiteral("pierwsze-haslo");
    run(admin, {QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp")
                    .arg(kasa.user, kasa.password),
                QStringLiteral("GRANT TARVIK_TILL TO %1").arg(kasa.user)});
    struct DropUser {
        Connection& admin;
        QString name;
        ~DropUser() { run(admin, {QStringLiteral("DROP USER %1").arg(name)}); }
    } dropUser{admin, kasa.user};

    DbComponents till(pl);
    till.ibcdbTRALEX.open(kasa);
    const int odwoId = freshOdwoIds();
    addArticle(till, odwoId, QStringLiteral("Krzesło kasy 2"), 2);
    buy(till, odwoId, QStringLiteral("Krzesło kasy 2"), QStringLiteral("kasa-2"));
    EXPECT_EQ(stockOf(till, odwoId), 1);
    expectEveryAuditTamperingRefused(till.ibcdbTRALEX);

    const QStringList overreach = {
        QStringLiteral("ALTER USER TARVIK PASSWORD 'przejete'"),
        QStringLiteral("CREATE USER KASA_OBCA PASSWORD 'obca' USING PLUGIN Srp"),
        QStringLiteral("GRANT TARVIK_TILL TO KASA_OBCA"),
        QStringLiteral("GRANT TARVIK_TILL TO TARVIK"),
        QStringLiteral("REVOKE TARVIK_TILL FROM TARVIK"),
    };
    for (const QString& sql : overreach)
        EXPECT_THROW(run(till.ibcdbTRALEX, {sql}), DbError) << sql.toStdString();
    Connection other(pl);
    EXPECT_NO_THROW(other.open(server)) << "the other till's user was changed";

    run(till.ibcdbTRALEX, {QStringLiteral("ALTER CURRENT USER PASSWORD 'drugie-haslo'")});
    till.closeAll();
    EXPECT_THROW(till.ibcdbTRALEX.open(kasa), DbError);
}

// The till asks for an encrypted wire and logs in with SRP only. The real server takes that, and
// says so of the connection; a server that will not encrypt is refused before any login, by the
// till and by the backup alike, with a sentence that says why.
TEST_F(ServerTest, TheTillTalksToAServerOnlyOverAnEncryptedWire) {
    Connection till(pl);
    till.open(server);
    Transaction read(till, Transaction::Access::ReadOnly);
    // A query component reads SELECT * FROM what it is given.
    StoredProc encrypted(
        till, read,
        QStringLiteral("RDB$DATABASE WHERE RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') = 'TRUE'"),
        {}, StoredProc::Kind::Query);
    encrypted.open();
    EXPECT_FALSE(encrypted.eof()) << "the server says the wire is not encrypted";
    StoredProc login(till, read,
                     QStringLiteral("MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                     {}, StoredProc::Kind::Query);
    login.open();
    EXPECT_TRUE(login.asString("MON$AUTH_METHOD").startsWith(QLatin1String("Srp")))
        << login.asString("MON$AUTH_METHOD").toStdString();

    const QString plainPort = QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("TARVIK_TEST_PLAIN_SERVER_PORT"));
    if (plainPort.isEmpty())
        GTEST_SKIP() << "no server without encryption given (scripts/test starts one)";
    ConnectionSettings plain = server;
    plain.port = plainPort.toInt();
    const auto expectRefused = [](const std::function<void()>& attach) {
        try {
            attach();
            ADD_FAILURE() << "a server without encryption was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotEncrypted) << e.details().toStdString();
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Serwer bazy danych nie zgodził się na szyfrowane połączenie.")))
                << e.what();
        }
    };
    expectRefused([&] { Connection(pl).open(plain); });
    expectRefused([&] { backup::backup(plain, QStringLiteral("/tmp/nigdy.fbk"), pl); });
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

    // A restore never replaces a database; the server writes backups only where its own user
    // may; the till's own user may not back it up at all. The engine's words come after ours.
    const auto expectSaid = [](const std::function<void()>& work, const QString& sentence,
                               const char* reason) {
        try {
            work();
            ADD_FAILURE() << "no failure where one was due: " << sentence.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(
                sentence + QStringLiteral("\n\nPowód podany przez bazę danych: ")))
                << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(reason))) << e.what();
        }
    };
    expectSaid([&] { backup::restore(admin, copy, restored, pl); },
               QStringLiteral("Plik %1 już istnieje na serwerze; kopia jest odtwarzana tylko do "
                              "nowego pliku.")
                   .arg(restored),
               "already exists");
    const QString unwritable = QStringLiteral("/kopia-%1.fbk").arg(stamp); // the folder is root's
    expectSaid([&] { backup::backup(admin, unwritable, pl); },
               QStringLiteral("Serwer bazy danych nie może zapisać kopii %1. Folder kopii musi "
                              "istnieć na serwerze i należeć do użytkownika firebird (install -d "
                              "-m 0700 -o firebird -g firebird FOLDER).")
                   .arg(unwritable),
               "cannot open backup file");
    expectSaid([&] { backup::restore(admin, unwritable, restored + QStringLiteral("2"), pl); },
               QStringLiteral("Serwer bazy danych nie może odczytać kopii %1. Plik musi leżeć na "
                              "serwerze, w folderze dostępnym dla użytkownika firebird.")
                   .arg(unwritable),
               "cannot open backup file");
    try {
        backup::backup(server, copy + QStringLiteral("2"), pl);
        ADD_FAILURE() << "the till's user backed up the database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("SYSDBA or owner"))) << e.what();
    }
}

} // namespace
