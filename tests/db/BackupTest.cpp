/*
 * Tests backup::backup, backup::restore, backup::daily and backup::dailyFolder against demo test
 * databases. A restored copy is compared with its source table by table through everyTable, which
 * reads every user table as text rows over a read-only connection. The tests check that a restore
 * does not overwrite an existing file and that a database open in another process is refused with
 * a Polish message and the engine's reason. They also check that daily copies keep the newest
 * fourteen and that the folders and files made are the user's only.
 */
#include "db/Backup.h"
#include "core/Regional.h"
#include "db/Connection.h"
#include "db/DbComponents.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "support/FileModes.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

const Regional& pl = Regional::polish();

// Runs a query of one text column and returns its rows.
QStringList textRows(Connection& c, Transaction& t, const QString& sql) {
    // The output message is described by hand as one nullable VARCHAR column of up to 32 000 bytes
    // in the connection's character set; SQL_VARYING + 1 sets the nullable bit of the Firebird
    // type code.
    fb::Status& status = c.status();
    fb::Ref<Firebird::IMetadataBuilder> builder(fb::master()->getMetadataBuilder(&status, 1));
    builder->setType(&status, 0, SQL_VARYING + 1);
    builder->setLength(&status, 0, 32000);
    builder->setCharSet(&status, 0, c.charsetId());
    fb::Ref<Firebird::IMessageMetadata> meta(builder->getMetadata(&status));
    fb::Ref<Firebird::IResultSet> cursor(
        c.attachment()->openCursor(&status, t.handle(), 0, pl.toAnsi(sql).constData(),
                                   SQL_DIALECT_V6, nullptr, nullptr, meta.get(), nullptr, 0));
    // One buffer receives every fetched row; the value and its null indicator sit at the offsets
    // the metadata reports.
    QByteArray buffer(static_cast<int>(meta->getMessageLength(&status)), '\0');
    const unsigned offset = meta->getOffset(&status, 0);
    const unsigned nullOffset = meta->getNullOffset(&status, 0);
    QStringList rows;
    while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK) {
        const char* field = buffer.constData() + offset;
        // A VARCHAR in a message starts with its 16-bit byte length, followed by the bytes, which
        // are decoded from the code page.
        const auto length = *reinterpret_cast<const ISC_USHORT*>(field);
        // A nonzero null indicator means SQL NULL, which is shown as <null>.
        rows << (*reinterpret_cast<const ISC_SHORT*>(buffer.constData() + nullOffset)
                     ? QStringLiteral("<null>")
                     : pl.fromAnsi(std::string(field + 2, length)));
    }
    cursor->close(&status);
    cursor.release();
    return rows;
}

// Every row of every table of ours, each as one text, in a fixed order.
QMap<QString, QStringList> everyTable(const QString& path) {
    Connection c(pl);
    ConnectionSettings s;
    s.databasePath = path;
    s.user = schema::adminUser;
    c.open(s);
    Transaction t(c, Transaction::Access::ReadOnly);
    QMap<QString, QStringList> tables;
    // Only user tables are read: system tables have a nonzero system flag, and views carry view
    // BLR.
    for (const QString& table : textRows(c, t,
                                         QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM "
                                                        "RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                                        "AND RDB$VIEW_BLR IS NULL"))) {
        QStringList columns;
        for (const QString& column :
             textRows(c, t,
                      QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                     "WHERE RDB$RELATION_NAME = '%1' ORDER BY RDB$FIELD_POSITION")
                          .arg(table)))
            columns
                << QStringLiteral("COALESCE(CAST(\"%1\" AS VARCHAR(8000)), '<null>')").arg(column);
        // Ordering by the joined text makes the row order independent of storage, so two databases
        // with the same rows compare equal.
        tables[table] = textRows(c, t,
                                 QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY 1")
                                     .arg(columns.join(QStringLiteral(" || '|' || ")), table));
    }
    // The read-only transaction ends before the connection closes.
    t.end();
    c.close();
    return tables;
}

TEST(BackupTest, ARestoredBackupHoldsEveryRowOfEveryTable) {
    TestDatabase database(TestDatabase::Template::Demo);
    {
        // A sale, so that the backup holds the till's own writes too.
        DbComponents till(pl);
        // The sale runs through the till's own components, and they are closed before the backup
        // starts.
        till.ibcdbTRALEX.open(database.settings());
        StoredProc& buy = till.ibcspWorkersPurchase;
        buy.setParam("I_USER_ID", QStringLiteral("1001"));
        buy.setParam("I_ODWO_ID", 31002);
        buy.setParam("I_LABEL", QStringLiteral("A/31002/1"));
        buy.setParam("I_NAME", QStringLiteral("Fotel uszak Żaneta"));
        buy.setParam("I_AMOUNT", 1);
        buy.execute();
        till.closeAll();
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("kopia.fbk"));
    const QString restored = dir.filePath(QStringLiteral("odtworzona.fdb"));
    // Backs up to a .fbk file, then restores it into a new database file beside it.
    backup::backup(database.settings(), copy, pl);
    backup::restore(database.settings(), copy, restored, pl);

    const QMap<QString, QStringList> before = everyTable(database.path());
    EXPECT_EQ(everyTable(restored), before);
    EXPECT_TRUE(before.contains(QStringLiteral("ORDERS")));
    EXPECT_GT(before.value(QStringLiteral("ORDERS")).size(), 0);
    // The new sale's user and product numbers are adjacent columns of ORDERS, so its row text
    // contains 1001|31002.
    EXPECT_TRUE(
        before.value(QStringLiteral("ORDERS")).join('\n').contains(QLatin1String("1001|31002")));

    // A restore never replaces a database.
    const QByteArray restoredBytes = [&] {
        QFile f(restored);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Restoring onto an existing file raises DbError.
    EXPECT_THROW(backup::restore(database.settings(), copy, restored, pl), DbError);
    QFile f(restored);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), restoredBytes);
}

TEST(BackupTest, ADatabaseATillHasOpenIsNotBackedUpAndTheMessageSaysWhy) {
    TestDatabase database(TestDatabase::Template::Demo);
    QTemporaryDir dir;
    // Another program holding the file: the embedded engine of a second process.
    QProcess till;
    // isql-fb with the embedded engine attaches to the same file and keeps it open while its
    // standard input stays open.
    till.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), schema::adminUser, database.path()});
    ASSERT_TRUE(till.waitForStarted());
    till.write("SELECT COUNT(*) FROM RDB$DATABASE;\n");
    // A reply to the query shows the other process has attached before the backup is tried.
    ASSERT_TRUE(till.waitForReadyRead(10000));
    try {
        backup::backup(database.settings(), dir.filePath(QStringLiteral("kopia.fbk")), pl);
        ADD_FAILURE() << "the database is open in another process";
    } catch (const DbError& e) {
        // The message names the database path, then gives the engine's lock error after a blank
        // line.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Baza danych %1 jest otwarta w kasie "
                                                          "Tarvik. Zamknij kasę")
                                               .arg(database.path())))
            << e.what();
        // One explanation, the engine's reason after it: not the general one of a busy file,
        // which tells to start the program again.
        EXPECT_FALSE(e.message().contains(QStringLiteral("uruchom program ponownie"))) << e.what();
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("\n\nPowód podany przez bazę danych: I/O error during \"lock\"")))
            << e.what();
    }
    // Closing standard input ends isql-fb and releases the file.
    till.closeWriteChannel();
    till.waitForFinished();
}

TEST(BackupTest, DailyBackupsKeepTheNewestFourteen) {
    TestDatabase database(TestDatabase::Template::Demo);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tarvik/backup"));
    const QDate today(2026, 3, 20);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Fifteen empty copies, dated 1 to 15 days before today.
    for (int day = 1; day <= 15; ++day) {
        QFile old(QDir(folder).filePath(
            QStringLiteral("tarvik-%1.fbk").arg(today.addDays(-day).toString(Qt::ISODate))));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    QFile sameDay(QDir(folder).filePath(QStringLiteral("tarvik-2026-03-20.fbk")));
    ASSERT_TRUE(sameDay.open(QIODevice::WriteOnly)); // an earlier close today, replaced
    sameDay.close();

    // daily writes today's copy over the empty one and returns its path.
    const QString written = backup::daily(database.settings(), folder, today, pl);
    EXPECT_EQ(written, QDir(folder).filePath(QStringLiteral("tarvik-2026-03-20.fbk")));
    EXPECT_GT(QFileInfo(written).size(), 0);
    QStringList expected;
    // Left are today and the 13 days before it, 14 files; the copies 14 and 15 days old are
    // removed. ISO dates in the names make name order the same as date order.
    for (int day = 13; day >= 0; --day)
        expected << QStringLiteral("tarvik-%1.fbk").arg(today.addDays(-day).toString(Qt::ISODate));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected);

    // The copy restores.
    const QString restored = dir.filePath(QStringLiteral("odtworzona.fdb"));
    backup::restore(database.settings(), written, restored, pl);
    // The daily copy is a real backup: restoring it gives the same rows as the source.
    EXPECT_EQ(everyTable(restored), everyTable(database.path()));
}

TEST(BackupTest, BackupsAndRestoredDatabasesAreTheUsersOnly) {
    const PermissiveUmask umask;
    TestDatabase database(TestDatabase::Template::Demo);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tarvik/backup"));
    // The folder does not exist yet, so daily creates both tarvik and tarvik/backup.
    const QString daily = backup::daily(database.settings(), folder, QDate(2026, 3, 20), pl);
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("tarvik"))), 0700u);
    EXPECT_EQ(fileMode(folder), 0700u);
    EXPECT_EQ(fileMode(daily), 0600u);

    // By hand, into a new file and over an old one left open to others.
    const QString byHand = dir.filePath(QStringLiteral("kopia.fbk"));
    for (bool replacing : {false, true}) {
        if (replacing) {
            // The second pass loosens the copy made by the first pass, so backup must narrow a
            // file it replaces.
            ASSERT_EQ(::chmod(QFile::encodeName(byHand).constData(), 0644), 0);
        }
        backup::backup(database.settings(), byHand, pl);
        EXPECT_EQ(fileMode(byHand), 0600u) << (replacing ? "replacing" : "new");
    }
    const QString restored = dir.filePath(QStringLiteral("odtworzona.fdb"));
    backup::restore(database.settings(), byHand, restored, pl);
    EXPECT_EQ(fileMode(restored), 0600u);
}

TEST(BackupTest, AMissingCopyOrDatabaseIsSaidInPolishBeforeTheEnginesReason) {
    TestDatabase database(TestDatabase::Template::Demo);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("brak.fbk"));
    try {
        backup::restore(database.settings(), missing, dir.filePath(QStringLiteral("nowa.fdb")), pl);
        ADD_FAILURE() << "a missing copy was restored";
    } catch (const DbError& e) {
        // A Polish sentence naming the copy, a blank line, then the engine's own reason.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Nie można odczytać kopii %1.\n\nPowód podany przez bazę danych: "
                           "cannot open backup file %1")
                .arg(missing)))
            << e.what();
    }
    ConnectionSettings gone = database.settings();
    gone.databasePath = dir.filePath(QStringLiteral("brak.fdb"));
    try {
        backup::backup(gone, dir.filePath(QStringLiteral("kopia.fbk")), pl);
        ADD_FAILURE() << "a missing database was backed up";
    } catch (const DbError& e) {
        // A missing database is classed MissingFile, and its message starts with the Polish
        // explanation.
        EXPECT_EQ(e.kind(), DbError::Kind::MissingFile) << e.what();
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Nie ma pliku bazy danych o tej nazwie.")))
            << e.what();
    }
    // A failed backup leaves no copy file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("kopia.fbk"))));
}

TEST(BackupTest, DailyBackupFolderFollowsXdgDataHome) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/dane"));
    // The daily folder is tarvik/backup under XDG_DATA_HOME.
    EXPECT_EQ(backup::dailyFolder(env), QStringLiteral("/dane/tarvik/backup"));
}

} // namespace
