/*
 * Tests downloadWorkerRoster. It reads worker rows through the GET_WORKERS_DATA procedure
 * component into a WorkerRoster, returns a row count and reports through `complete` whether
 * reading finished. Tests also cover findWorker's lookup by either reference number. Rows are
 * inserted as SQL and the derived street lines and plant codes are compared.
 */
#include "workers/WorkerRoster.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "support/TemporaryLog.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The street, home, flat and institution fields are inserted; streetLine and plant are the values
// the roster is expected to derive from them.
struct Row {
    const char *street, *home, *flat, *institution;
    const char *streetLine, *plant;
};

// Street lines and plant codes as the roster builds them.
const Row rows[] = {
    {"Polna", "12", "/3", "TRALEX sp. z o.o. (Sosnowa Wola)", "Polna 12/3", "DB"},
    {"Polna", "12", "3", "TRALEX (OL,RE)", "Polna 123", "OL,RE"},
    {"", "", "", "", " ", "-"},
    {"Łąkowa", "1", "", "TRALEX sp. z o.o. (Sosnowa Wola) ", "Łąkowa 1", "-"},
    {"Leśna", "7a", "", "tralex (ol,re)", "Leśna 7a", "-"},
    {"Ogrodowa", "2", "", "Meble Kowalski", "Ogrodowa 2", "-"},
};

TEST(WorkerRosterTest, DownloadBuildsStreetLinesAndPlantCodes) {
    TestDatabase db;
    QString sql;
    int n = 0;
    // ++n numbers the rows from 1, so row i gets REFERENCE_NUMBER i+1 and SEC_REF_NUM "P-(i+1)".
    for (const Row& r : rows)
        sql +=
            QStringLiteral("INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, "
                           "ADDRESS, POSTCODE, STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) "
                           "VALUES (NEXT VALUE FOR SEQ_WORKERS, '%1', 'P-%1', 'Imię%1', "
                           "'Nazwisko%1', 'Miasto', '00-001', '%2', '%3', '%4', '%5');\n")
                .arg(++n)
                .arg(QString::fromUtf8(r.street), QString::fromUtf8(r.home),
                     QString::fromUtf8(r.flat), QString::fromUtf8(r.institution));
    db.exec(sql);

    DbComponents c(Regional::polish());
    c.ibcdbTRALEX.open(db.settings());
    WorkerRoster roster;
    bool complete = false;
    // For this data the return value equals the number of rows inserted.
    EXPECT_EQ(downloadWorkerRoster(c.ibcspGetWorkersData, roster, complete), n);
    EXPECT_TRUE(complete);
    ASSERT_EQ(roster.size(), std::size(rows));
    for (size_t i = 0; i < roster.size(); ++i) {
        const Worker& w = roster[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(w[Worker::ReferenceNumber], QString::number(i + 1));
        EXPECT_EQ(w[Worker::SecondReferenceNumber], QStringLiteral("P-%1").arg(i + 1));
        EXPECT_EQ(w[Worker::Surname], QStringLiteral("Nazwisko%1").arg(i + 1));
        EXPECT_EQ(w[Worker::StreetLine], QString::fromUtf8(rows[i].streetLine));
        EXPECT_EQ(w[Worker::PlantCode], QString::fromUtf8(rows[i].plant));
    }

    // The identity rule: either number, whole and case-sensitive; the first match wins.
    EXPECT_EQ(findWorker(roster, QStringLiteral("2")), &roster[1]);
    // "P-2" finds row 2 by its second number. "p-2" fails because case matters. "P-" fails because
    // only whole numbers match.
    EXPECT_EQ(findWorker(roster, QStringLiteral("P-2")), &roster[1]);
    EXPECT_EQ(findWorker(roster, QStringLiteral("p-2")), nullptr);
    EXPECT_EQ(findWorker(roster, QStringLiteral("P-")), nullptr);
    EXPECT_EQ(findWorker(roster, QString()), nullptr);
}

TEST(WorkerRosterTest, AFailureWhileReadingKeepsTheRowsReadSoFarAndLogsWhy) {
    TemporaryLog log;
    TestDatabase db(TestDatabase::Template::Demo);
    // The fixture makes reading fail after three rows.
    db.execFixture(QStringLiteral("failing_workers_data.sql"));
    DbComponents c(Regional::polish());
    c.ibcdbTRALEX.open(db.settings());
    WorkerRoster roster;
    bool complete = true;
    // The count returned is more than the three rows actually read, yet those three are kept,
    // complete and filled in.
    const int announced = downloadWorkerRoster(c.ibcspGetWorkersData, roster, complete);
    EXPECT_FALSE(complete);
    EXPECT_GT(announced, 3);
    ASSERT_EQ(roster.size(), 3u);
    EXPECT_FALSE(roster[2][Worker::SecondReferenceNumber].isEmpty());
    // The log must name the procedure, the three rows read and the fixture's failure text.
    EXPECT_TRUE(log.firstLogsListFailure("GET_WORKERS_DATA", 3, "Awaria testowa po 3 wierszach"))
        << log.events().join('\n').toStdString();
}

TEST(WorkerRosterTest, AnEmptyRosterIsNoFailure) {
    TestDatabase db;
    DbComponents c(Regional::polish());
    c.ibcdbTRALEX.open(db.settings());
    // The roster is built with 2, and expecting it empty afterwards shows that an empty download
    // discards whatever it held.
    WorkerRoster roster(2);
    bool complete = false;
    EXPECT_EQ(downloadWorkerRoster(c.ibcspGetWorkersData, roster, complete), 0);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(roster.empty());
}

} // namespace
