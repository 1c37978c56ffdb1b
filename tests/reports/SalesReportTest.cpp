/*
 * Checks the sales report end to end: a fixture fills a test database with four articles and six
 * orders, opens the connection, and hands a SalesReport the dialogs, the database components, an
 * in-memory worker roster, the tab's grid, radio buttons, date pickers and report button, and two
 * date bounds it owns. Each test drives the report's click and change handlers in the order a
 * cashier's clicks would, then reads the grid back as '|'-joined rows and checks the messages the
 * scripted dialogs recorded. The roster, dateFrom and dateTo are shared with the report, so a test
 * changes them before the handler that reads them. `seen` keeps newMessages to the messages shown
 * since its last call.
 */
#include "reports/SalesReport.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "db/DbError.h"
#include "grid/DisplayedGrid.h"
#include "grid/GridView.h"
#include "reports/GridCsv.h"

#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryLog.h"
#include "support/TestDatabase.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Shown when the roster or the product table is empty;
// MissingRosterAndProductsAreReportedOncePerFill expects both, in this order.
const QString noWorkers = QStringLiteral("Program nie posiada pobranych danych pracowników");
const QString noProducts = QStringLiteral("Program nie posiada pobranych danych produktów");

// Only the two reference numbers and the two names are set; every other column keeps the value a
// default-constructed Worker has.
Worker rosterRow(const char* reference, const char* second, const char* firstName,
                 const char* surname) {
    Worker w;
    w[Worker::ReferenceNumber] = QString::fromUtf8(reference);
    w[Worker::SecondReferenceNumber] = QString::fromUtf8(second);
    w[Worker::FirstName] = QString::fromUtf8(firstName);
    w[Worker::Surname] = QString::fromUtf8(surname);
    return w;
}

// Products: three articles share the number 123, 500 is a chair.
// Orders, by id:
//   1  1001   A/123/7  - two roster rows name 1001 (the second by its second number); the
//                        first of the three articles under 123
//   2  P-1002 500      - named by a second reference number; a label without '/'
//   3  9999   X/500    - a buyer missing from the roster, although the order has an address
//   4  1002   123/     - an empty label code
//   5  1002   A/777/1  - a code no product has
//   6  1002   A/500/2
class SalesReportTest : public ::testing::Test {
protected:
    // Articles 1, 3 and 4 share ODWO_ID 123 under different names and fabrics, so an order finds
    // its article only by code together with name: order 1's 'Sofa' must get fabric 'Szara', not
    // 'Zielona' or 'Niebieska'.
    void SetUp() override {
        db.exec(QStringLiteral(
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, AMOUNT) "
            "VALUES (1, 123, 'AB1', 'Sofa', 'Szara', 1);\n"
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, AMOUNT) "
            "VALUES (2, 500, 'AB3', 'Fotel', 'Czerwona', 1);\n"
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, AMOUNT) "
            "VALUES (3, 123, 'AB2', 'Sofa narożna', 'Zielona', 1);\n"
            "INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, AMOUNT) "
            "VALUES (4, 123, 'AB4', 'Podnóżek', 'Niebieska', 1);\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
            "POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
            "(1, '1001', 123, 'A/123/7', 'Sofa', 2, 'Łódź', '90-001', 'Piotrkowska 12/3', "
            "'DB', '2020-02-01 10:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
            "POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
            "(2, 'P-1002', 500, '500', 'Fotel', 1, 'Zgierz', '95-100', 'Długa 5', 'DB', "
            "'2020-02-29 17:40:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
            "POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
            "(3, '9999', 500, 'X/500', 'Fotel', 1, 'Reszel', '11-440', 'Rynek 2', 'OL,RE', "
            "'2020-03-01 08:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
            "POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
            "(4, '1002', 123, '123/', 'Sofa', 1, 'Zgierz', '95-100', 'Długa 5', 'DB', "
            "'2019-11-21 12:00:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
            "POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
            "(5, '1002', 777, 'A/777/1', 'Stół', 3, 'Zgierz', '95-100', 'Długa 5', 'DB', "
            "'2020-01-15 09:30:00');\n"
            "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, "
            "POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
            "(6, '1002', 500, 'A/500/2', 'Fotel', 1, 'Zgierz', '95-100', 'Długa 5', 'DB', "
            "'2020-02-10 11:00:00');\n"));
        // The connection is opened on the test database's settings only after the rows are in;
        // every fill the report runs goes through it.
        c.ibcdbTRALEX.open(db.settings());
    }

    // The grid, a row a line, cells joined by '|'.
    QStringList rows() const {
        // Reads the grid in the order it holds its rows; sorted views are read through
        // DisplayedGrid instead, as in the purchase-time test.
        QStringList all;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < grid.gridModel().columnCount(); ++col)
                cells << grid.cellText(r, col);
            all << cells.join(QLatin1Char('|'));
        }
        return all;
    }

    // The messages shown since the last call.
    QStringList newMessages() {
        // Only messages count; inputs, confirmations and previews are skipped but still advance
        // `seen`, so no dialog is returned twice.
        QStringList found;
        for (const ScriptedDialogs::Shown& d : dialogs.dialogs().mid(seen))
            if (d.kind == ScriptedDialogs::Kind::Message)
                found << d.text;
        seen = dialogs.dialogs().size();
        return found;
    }

    // The radio button is checked before its handler runs, as a real click would leave it.
    void chooseAllSales() {
        all.setChecked(true);
        report.AllSellsRadioButtonClick();
    }

    // The answer is queued before the click because the handler asks for the ID through an input
    // dialog (its caption and label are checked in
    // OneWorkerRowsAreCreditedToTheBuyerOfTheFirstRow).
    void chooseWorker(const QString& typed) {
        worker.setChecked(true);
        dialogs.answerInput(typed);
        report.WorkerIDRadioButtonClick();
    }

    // What the cashier does: pick a date in a picker of the date-range report.
    void pick(QDateEdit& picker, const QDate& date) {
        picker.setDate(date);
        // Each picker has its own handler; calling the one that matches the picker stands for the
        // date-changed event.
        if (&picker == &from)
            report.DateFromTimePickerChange();
        else
            report.DateToTimePickerChange();
    }

    // Members are built in declaration order, so everything the report refers to exists before
    // `report`, declared last, and outlives it.
    TestDatabase db;
    // Dates and times in the grid come out as dd.MM.yyyy HH:mm:ss under these Polish regional
    // settings, as every expected row shows.
    DbComponents c{Regional::polish()};
    ScriptedDialogs dialogs;
    // 1001 is named twice: by Jan Kowalski's first number and by Łukasz Żak's second one. With the
    // last match standing, orders of 1001 are credited to Łukasz Żak.
    WorkerRoster roster{rosterRow("1001", "P-1001", "Jan", "Kowalski"),
                        rosterRow("1002", "P-1002", "Anna", "Nowak"),
                        rosterRow("1003", "1001", "Łukasz", "Żak")};
    QWidget tab;
    GridView grid{&tab};
    QRadioButton all{&tab}, worker{&tab}, range{&tab};
    QDateEdit from{&tab}, to{&tab};
    QPushButton button{&tab};
    // The stored date-range bounds; they start as null QDateTime values and are what the range
    // query uses, whatever the pickers show.
    QDateTime dateFrom, dateTo;
    // Number of dialogs newMessages has already looked at.
    qsizetype seen = 0;
    SalesReport report{
        dialogs,  c,     Regional::polish(), roster, {grid, all, worker, range, from, to, button},
        dateFrom, dateTo};
};

TEST_F(SalesReportTest, AllSalesJoinEveryOrderWithTheLastMatchingWorkerAndItsArticle) {
    // Starting in date-range mode shows that choosing all sales disables both pickers again.
    range.setChecked(true);
    report.DateRangeRadioButtonClick();
    chooseAllSales();
    // Traced from SetUp: the code cell is the label's part after the first '/', or the whole label
    // without one ('500'), so '123/' gives an empty code and no article; order 3's buyer 9999 is
    // not in the roster, so all six worker and address cells are empty despite its stored address;
    // order 5 has no article under 777 and keeps its stored name 'Stół' with no fabric.
    EXPECT_EQ(rows(), (QStringList{
                          "Sofa|Szara|123|2|01.02.2020 10:00:00|Łukasz|Żak|Łódź|90-001|"
                          "Piotrkowska 12/3|DB",
                          "Fotel|Czerwona|500|1|29.02.2020 17:40:00|Anna|Nowak|Zgierz|95-100|"
                          "Długa 5|DB",
                          "Fotel|Czerwona|500|1|01.03.2020 08:00:00||||||",
                          "Sofa|||1|21.11.2019 12:00:00|Anna|Nowak|Zgierz|95-100|Długa 5|DB",
                          "Stół||777|3|15.01.2020 09:30:00|Anna|Nowak|Zgierz|95-100|Długa 5|DB",
                          "Fotel|Czerwona|500|1|10.02.2020 11:00:00|Anna|Nowak|Zgierz|95-100|"
                          "Długa 5|DB",
                      }));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(from.isEnabled());
    EXPECT_FALSE(to.isEnabled());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A label code that carries three articles: each order names the article it sold and that
// article's fabric, in every kind of report and in its CSV; an order of an article that is gone
// keeps the name stored with it.
TEST_F(SalesReportTest, EachOrderUnderALabelOfSeveralArticlesNamesTheArticleSold) {
    // Replaced by four orders, all under code 123 and buyer 1002, dated 1 to 4 May 2021, with no
    // address columns.
    db.exec(QStringLiteral("DELETE FROM ORDERS;\n"));
    // Three names match articles under 123; 'Narożnik Bałtyk lewy' matches none, so only its
    // stored name and the code can be shown.
    const char* sold[] = {"Podnóżek", "Sofa", "Narożnik Bałtyk lewy", "Sofa narożna"};
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, "
                               "ORDER_DATE) VALUES (%1, '1002', 123, 'A/123/%1', '%2', 1, "
                               "'2021-05-0%1 10:00:00');\n")
                    .arg(i + 1)
                    .arg(QString::fromUtf8(sold[i])));
    // Rows follow the order ids, not the article ids, and the unmatched name gets an empty fabric.
    const QStringList expected{"Podnóżek|Niebieska|123", "Sofa|Szara|123",
                               "Narożnik Bałtyk lewy||123", "Sofa narożna|Zielona|123"};
    // The three ways to fill: all sales, one worker after all sales, and a range whose upper bound
    // is set before the lower pick so that the query covers all of May.
    const std::function<void()> kinds[] = {
        [&] { chooseAllSales(); },
        [&] {
            chooseAllSales();
            chooseWorker(QStringLiteral("1002"));
        },
        [&] {
            range.setChecked(true);
            report.DateRangeRadioButtonClick();
            dateTo = QDateTime(QDate(2021, 5, 31), QTime(0, 0));
            pick(from, QDate(2021, 5, 1));
        },
    };
    for (const auto& fill : kinds) {
        fill();
        QStringList articles;
        for (const QString& row : rows())
            articles << row.section(QLatin1Char('|'), 0, 2);
        EXPECT_EQ(articles, expected);
        // The CSV quotes each value, separates cells by ';' and rows by CRLF, and writes an empty
        // fabric as nothing between two separators.
        const QByteArray csv = gridCsv(grid);
        EXPECT_TRUE(csv.contains("\r\n\"Narożnik Bałtyk lewy\";;\"123\";")) << csv.data();
        EXPECT_TRUE(csv.contains("\r\n\"Sofa\";\"Szara\";\"123\";")) << csv.data();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// "Przerwij" in the fill's progress window ends the fill after the row under way: the rows read
// so far stay, reportable, and nothing is reported as failed.
TEST_F(SalesReportTest, AFillStoppedByTheCashierKeepsTheRowsReadSoFar) {
    // The scripted progress window reports a stop once two rows have been read.
    dialogs.stopProgressAt(2);
    chooseAllSales();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cellText(1, SellsDate), QStringLiteral("29.02.2020 17:40:00"));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The stop is not kept between fills: refilling must list all six orders.
    chooseAllSales(); // the next fill reads every row again
    EXPECT_EQ(grid.rowCount(), 6);
}

// The purchase time is kept as a number and made into text when read: it must read back as the
// text of the procedure's own column (midnight and milliseconds included), be exported as that
// text, and sort by time.
TEST_F(SalesReportTest, PurchaseTimesReadBackAsTheProceduresTextAndSortByTime) {
    // Order 8's time has a fraction of a second that must be cut, not rounded: it has to show
    // 23:59:59 on 01.03, not midnight of the next day.
    db.exec(QStringLiteral(
        "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, POST_CODE, "
        "STREET, INSTITUTION, ORDER_DATE) VALUES (7, '1001', 500, '500', 'Fotel', 1, 'Łódź', "
        "'90-001', 'Piotrkowska 12/3', 'DB', '2020-03-02 00:00:00');\n"
        "INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, ADDRESS, POST_CODE, "
        "STREET, INSTITUTION, ORDER_DATE) VALUES (8, '1001', 500, '500', 'Fotel', 1, 'Łódź', "
        "'90-001', 'Piotrkowska 12/3', 'DB', '2020-03-01 23:59:59.9999');\n"));
    chooseAllSales();
    StoredProc& orders = c.ibcspGetWorkersOrders;
    orders.open();
    QStringList asTheProcedureWrites;
    // Rows are read through the same procedure the all-sales fill uses, counted by its
    // COUNT_WORKER_ORDERS_TO_RETURN column, so the expected text is exactly what DATE_TO_RETURN
    // holds.
    readListRows(orders, QStringLiteral("COUNT_WORKER_ORDERS_TO_RETURN"), [&](StoredProc& o) {
        asTheProcedureWrites << o.asString(QStringLiteral("DATE_TO_RETURN"));
    });
    QStringList shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown << grid.cellText(r, SellsDate);
    EXPECT_EQ(shown, asTheProcedureWrites);
    // Orders 7 and 8 come after the six from SetUp because rows follow the order ids.
    EXPECT_EQ(shown.mid(6), (QStringList{"02.03.2020 00:00:00", "01.03.2020 23:59:59"}));
    EXPECT_TRUE(gridCsv(grid).contains("\r\n\"Fotel\";\"Czerwona\";\"500\";\"1\";"
                                       "\"01.03.2020 23:59:59\";\"Łukasz\""));

    // As text, dd.MM.yyyy would put 29.02.2020 before 21.11.2019 and both before 02.03.2020; the
    // expected list needs the cells compared as times.
    grid.sortByColumn(SellsDate, Qt::DescendingOrder);
    const DisplayedGrid sorted(grid);
    QStringList latestFirst;
    // Only the day part is compared; the two rows of 01.03 are orders 8 and 3.
    for (int r = 0; r < sorted.rowCount(); ++r)
        latestFirst << sorted.text(r, SellsDate).left(10);
    EXPECT_EQ(latestFirst, (QStringList{"02.03.2020", "01.03.2020", "01.03.2020", "29.02.2020",
                                        "10.02.2020", "01.02.2020", "15.01.2020", "21.11.2019"}));
}

TEST_F(SalesReportTest, MissingRosterAndProductsAreReportedOncePerFill) {
    // Both sources are emptied: the roster in memory and the articles in the database.
    roster.clear();
    db.exec(QStringLiteral("DELETE FROM ARTICLES;"));
    chooseAllSales();
    // Six orders, but each message once, roster first.
    EXPECT_EQ(dialogs.messages(), (QStringList{noWorkers, noProducts}));
    ASSERT_EQ(grid.rowCount(), 6);
    // The order still names the article it sold.
    EXPECT_EQ(rows().first(), QStringLiteral("Sofa||123|2|01.02.2020 10:00:00||||||"));
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(SalesReportTest, NoOrdersLeaveAnEmptyGridWithoutAWord) {
    chooseAllSales();
    // The roster is emptied too, and still no message appears: with no orders nothing is reported
    // about the roster.
    roster.clear();
    db.exec(QStringLiteral("DELETE FROM ORDERS;"));
    chooseAllSales();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(button.isEnabled());
    // The six rows of the first fill are gone, and an empty grid leaves nothing to report.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Anna Nowak is 1002 and P-1002 in the database's roster: her report lists the orders made under
// either number, whichever is typed. A number no worker has lists the orders made under it.
TEST_F(SalesReportTest, OneWorker) {
    // This row is in the database's WORKERS table; the in-memory roster already has Anna Nowak and
    // is not what the single-worker query looks up.
    db.exec(QStringLiteral("INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME) "
                           "VALUES (2, '1002', 'P-1002', 'Anna', 'Nowak');\n"));
    struct Case {
        QString typed;
        QStringList messages;
        int rows;
        bool reportable;
    };
    const QString noOrders =
        QStringLiteral("Brak podanego ID pracownika w bazie zakupionych rzeczy");
    // Traced from SetUp: 1002 and P-1002 both find orders 2, 4, 5 and 6; 9999 has no worker but
    // one order (order 3); an empty answer is refused before any query; unknown or overlong IDs
    // find no orders and give the same message.
    const Case cases[] = {
        {"", {QStringLiteral("Proszę podać ID pracownika")}, 0, false},
        {"4242", {noOrders}, 0, false},
        {QString(300, QLatin1Char('1')), {noOrders}, 0, false}, // longer than any ID stored
        {"1002", {}, 4, true},
        {"P-1002", {}, 4, true},
        {"9999", {}, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // Each case starts from the all-sales list so its rows and button state come only from the
        // worker query.
        chooseAllSales();
        chooseWorker(k.typed);
        EXPECT_EQ(newMessages(), k.messages);
        EXPECT_EQ(grid.rowCount(), k.rows);
        EXPECT_EQ(button.isEnabled(), k.reportable);
        EXPECT_FALSE(from.isEnabled());
    }
}

TEST_F(SalesReportTest, OneWorkerRowsAreCreditedToTheBuyerOfTheFirstRow) {
    // No WORKERS row is inserted here, so only orders stored under 1002 itself come back: 4, 5 and
    // 6, not order 2 stored under P-1002.
    chooseWorker(QStringLiteral("1002"));
    const ScriptedDialogs::Shown& input = dialogs.dialogs().first();
    EXPECT_EQ(input.caption, QStringLiteral("Podaj ID pracownika do wyszukania"));
    EXPECT_EQ(input.text, QStringLiteral("ID pracownika"));
    // Every row is credited to Anna Nowak, whose roster row matches 1002.
    EXPECT_EQ(rows(), (QStringList{
                          "Sofa|||1|21.11.2019 12:00:00|Anna|Nowak|Zgierz|95-100|Długa 5|DB",
                          "Stół||777|3|15.01.2020 09:30:00|Anna|Nowak|Zgierz|95-100|Długa 5|DB",
                          "Fotel|Czerwona|500|1|10.02.2020 11:00:00|Anna|Nowak|Zgierz|95-100|"
                          "Długa 5|DB",
                      }));
}

TEST_F(SalesReportTest, OneWorkerWithACountOfZeroIsAnEmptyButReportableList) {
    // The fixture makes the procedure return a count of zero for the worker.
    db.execFixture(QStringLiteral("worker_orders_count_zero.sql"));
    chooseWorker(QStringLiteral("1002"));
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(button.isEnabled());
    // Unlike an ID with no orders, a zero count shows no message and leaves the button enabled.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SalesReportTest, DateRangeQueriesTheStoredBoundsNotThePickers) {
    // Pickers that show another day than the bounds: only the bounds are queried.
    from.setDate(QDate(2019, 11, 21));
    // Both pickers are set without calling the handlers, so the stored bounds stay as they are.
    to.setDate(QDate(2019, 11, 21));
    dateFrom = dateTo = QDateTime::currentDateTime();

    chooseAllSales();
    range.setChecked(true);
    // Both bounds are the current moment, so no order falls in the range.
    report.DateRangeRadioButtonClick();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(from.isEnabled());
    EXPECT_TRUE(to.isEnabled());
    EXPECT_FALSE(button.isEnabled());

    // The upper picker shows 21.11.2019, but the upper bound is today.
    pick(from, QDate(2020, 2, 1));
    // Picking a day stores its midnight as the bound.
    EXPECT_EQ(dateFrom, QDateTime(QDate(2020, 2, 1), QTime(0, 0)));
    // From 01.02.2020 up to now: orders 1, 2, 3 and 6.
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_TRUE(button.isEnabled());

    // The last day counts whole.
    pick(to, QDate(2020, 2, 29));
    // The stored bound is midnight of 29.02, yet order 2 bought at 17:40 that day is still listed
    // below.
    EXPECT_EQ(dateTo, QDateTime(QDate(2020, 2, 29), QTime(0, 0)));
    EXPECT_EQ(rows(), (QStringList{
                          "Sofa|Szara|123|2|01.02.2020 10:00:00|Łukasz|Żak|Łódź|90-001|"
                          "Piotrkowska 12/3|DB",
                          "Fotel|Czerwona|500|1|29.02.2020 17:40:00|Anna|Nowak|Zgierz|95-100|"
                          "Długa 5|DB",
                          "Fotel|Czerwona|500|1|10.02.2020 11:00:00|Anna|Nowak|Zgierz|95-100|"
                          "Długa 5|DB",
                      }));

    // A lower bound after the upper one goes to the database as it is.
    pick(from, QDate(2020, 3, 1));
    // No message is shown for the reversed range; the query simply finds no orders.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SalesReportTest, AFailurePartWayKeepsTheRowsBuilt) {
    // The fixture makes each order procedure fail after sending two rows.
    db.execFixture(QStringLiteral("failing_orders.sql"));
    struct Case {
        std::function<void()> fill;
        QString message;
        bool reportable;
        QString procedure;
    };
    // The single-worker failure leaves the button disabled, while the other two keep it enabled
    // with their two rows; each case names the procedure its log entry must mention.
    const Case cases[] = {
        {[&] { chooseAllSales(); },
         QStringLiteral("Nie udało załadować się koszyków wszystkich pracowników"), true,
         "GET_WORKERS_ORDERS"},
        {[&] { chooseWorker(QStringLiteral("1002")); },
         QStringLiteral("Nie udało załadować się koszyka pracownika"), false, "GET_WORKER_ORDERS"},
        {[&] {
             range.setChecked(true);
             report.DateRangeRadioButtonClick();
             dateTo = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
             pick(from, QDate(2019, 1, 1));
         },
         QStringLiteral(
             "Nie udało załadować się koszyków pracowników według określonego zakresu dat"),
         true, "GET_ORDERS_BY_DATE_RANGE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        // A fresh log per case, so each case checks only its own failure.
        const TemporaryLog log;
        k.fill();
        EXPECT_EQ(newMessages(), QStringList{k.message});
        EXPECT_TRUE(log.firstLogsListFailure(k.procedure, 2, "Awaria testowa po 2 wierszach"))
            << log.events().join('\n').toStdString();
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(button.isEnabled(), k.reportable);
    }
}

// Thousands of generated orders, more than the fill is handed at once while the database fetches
// the next ones: every row must be what plain scans of the roster (last match standing) and of the
// products (code and stored name) make of its order, whole, stopped by the cashier part-way, and
// cut off by a failure of the database part-way.
TEST_F(SalesReportTest, ThousandsOfOrdersJoinAsPlainScansSayWholeStoppedOrCutOff) {
    // A fixed seed makes the generated data, and so any failure, the same on every run.
    std::mt19937 random(21);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Buyers named by either number, some twice in the roster, some not in it at all.
    const auto buyerKey = [&] {
        // Numbers 0 to 29 in three forms; the 'X' form never appears in the roster, so some orders
        // have no worker.
        const int n = pick(30);
        return QStringList{"%1", "P-%1", "X%1"}[pick(3)].arg(n);
    };
    // Forty rows drawn from thirty numbers per column, so many numbers occur twice and the last
    // match decides.
    roster.assign(40, Worker());
    for (int w = 0; w < 40; ++w) {
        roster[size_t(w)][Worker::ReferenceNumber] = QString::number(pick(30));
        roster[size_t(w)][Worker::SecondReferenceNumber] = QStringLiteral("P-%1").arg(pick(30));
        roster[size_t(w)][Worker::FirstName] = QStringLiteral("Imię %1").arg(w);
        roster[size_t(w)][Worker::Surname] = QStringLiteral("Nazwisko %1").arg(w);
    }
    // Codes 1-20 carry the articles "Sofa" and "Fotel"; "Stół" was never an article, codes 21-25
    // no longer exist.
    const QStringList names{"Sofa", "Fotel", "Stół"};
    QString script = QStringLiteral("DELETE FROM ORDERS;\nDELETE FROM ARTICLES;\n");
    ProductTable products;
    for (int code = 1; code <= 20; ++code)
        for (int n = 0; n < 2; ++n) {
            // Article ids are 1 to 40, taken from the table size after each push; each code 1 to
            // 20 has a Sofa and a Fotel.
            products.push_back(
                {QString::number(code), names[n], QStringLiteral("Tkanina %1").arg(code)});
            script += QStringLiteral("INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, NAME_OF_FABRIC, "
                                     "AMOUNT) VALUES (%1, %2, 'AB%1', '%3', '%4', 1);\n")
                          .arg(products.size())
                          .arg(code)
                          .arg(products.back().name, products.back().fabricName);
        }
    // Codes are drawn from 1 to 25 and names from three, so some orders match no code and others a
    // code but not the name.
    constexpr int orderCount = 3000;
    QStringList expected;
    for (int id = 1; id <= orderCount; ++id) {
        const QString buyer = buyerKey();
        const QString code = QString::number(1 + pick(25));
        const QString name = names[pick(3)];
        const QString address = QStringLiteral("Łódź %1").arg(id);
        // Each order is 61 seconds after the previous one, so times are distinct and rise with the
        // id: order 3000 is at 10:50:00 on 03.01.2020.
        const QDateTime bought = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(id * 61);
        script += QStringLiteral("INSERT INTO ORDERS (ID, USER_ID, ODWO_ID, LABEL, NAME, AMOUNT, "
                                 "ADDRESS, POST_CODE, STREET, INSTITUTION, ORDER_DATE) VALUES "
                                 "(%1, '%2', %3, 'A/%3/1', '%4', %1, '%5', '90-%1', 'Ulica %1', "
                                 "'DB', '%6');\n")
                      .arg(id)
                      .arg(buyer, code, name, address,
                           bought.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The expected join is computed with the same last-match scans as OrderJoinTest.
        const Worker* worker = nullptr;
        for (const Worker& w : roster)
            if (w[Worker::ReferenceNumber] == buyer || w[Worker::SecondReferenceNumber] == buyer)
                worker = &w;
        const Product* product = nullptr;
        for (const Product& p : products)
            if (p.odwoId == code && p.name == name)
                product = &p;
        // The amount cell is the id, as inserted; an unmatched order keeps its stored name and
        // gets no fabric.
        QStringList cells{product ? product->name : name, product ? product->fabricName : "", code,
                          QString::number(id),
                          bought.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))};
        // Without a worker, the address cells are empty too, as for order 3 in SetUp.
        if (worker)
            cells << (*worker)[Worker::FirstName] << (*worker)[Worker::Surname] << address
                  << QStringLiteral("90-%1").arg(id) << QStringLiteral("Ulica %1").arg(id) << "DB";
        else
            cells << ""
                  << ""
                  << ""
                  << ""
                  << ""
                  << "";
        expected << cells.join(QLatin1Char('|'));
    }
    db.exec(script);

    // The whole fill must match every generated row, with no message.
    chooseAllSales();
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Stopping at 2500 rows must keep exactly the first 2500 expected rows.
    dialogs.stopProgressAt(2500);
    chooseAllSales();
    EXPECT_EQ(rows(), expected.mid(0, 2500));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    dialogs.stopProgressAt(-1);
    QFile fixture(QStringLiteral(TARVIK_TEST_FIXTURES "/failing_orders.sql"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture's failure point is moved from two rows to 2100, past what the fill is handed at
    // once.
    db.exec(QString::fromUtf8(fixture.readAll())
                .replace(QStringLiteral("V_SENT = 2)"), QStringLiteral("V_SENT = 2100)")));
    c.ibcspGetWorkersOrders.unprepare(); // a prepared statement keeps the procedure it found
    // The log is scoped to the failing fill alone.
    const TemporaryLog log;
    chooseAllSales();
    EXPECT_EQ(newMessages(), QStringList{QStringLiteral(
                                 "Nie udało załadować się koszyków wszystkich pracowników")});
    EXPECT_TRUE(
        log.firstLogsListFailure("GET_WORKERS_ORDERS", 2100, "Awaria testowa po 2100 wierszach"))
        << log.events().join('\n').toStdString();
    // Only the rows sent before the failure stay, and they are still reportable.
    EXPECT_EQ(rows(), expected.mid(0, 2100));
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(SalesReportTest, AFailureInTheProductTableKeepsTheProductsRead) {
    const TemporaryLog log;
    db.execFixture(QStringLiteral("failing_all_products_info.sql")); // fails after two products
    chooseAllSales();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Nie udało załadować się danych wszystkich produktów")});
    // Every order is still listed; only the articles after the first two lack their product data.
    ASSERT_EQ(grid.rowCount(), 6);
    // The sofa and the chair were read before the failure.
    EXPECT_EQ(grid.cellText(0, SellsName), QStringLiteral("Sofa"));
    EXPECT_EQ(grid.cellText(0, SellsFabricName), QStringLiteral("Szara"));
    EXPECT_EQ(grid.cellText(1, SellsName), QStringLiteral("Fotel"));
    // The failure is shown and logged, but the rows remain reportable.
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(
        log.firstLogsListFailure("GET_ALL_PRODUCTS_INFO", 2, "Awaria testowa po 2 wierszach"))
        << log.events().join('\n').toStdString();
}

TEST_F(SalesReportTest, AFailureToQueryEndsTheHandlerWithAnEmptyGrid) {
    // A first fill leaves six rows, so the empty grid below shows the handler clears it before
    // querying.
    chooseAllSales();
    c.ibcdbTRALEX.close();
    // With the connection closed, the query's DbError leaves the handler instead of becoming a
    // message.
    EXPECT_THROW(report.AllSellsRadioButtonClick(), DbError);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(button.isEnabled());
}

TEST_F(SalesReportTest, GenerateReportAsksOnceAndExportsTheChosenKind) {
    // Nothing chosen yet: only the first question.
    dialogs.answerConfirm(ModalResult::Yes);
    // With no kind chosen, the handler asks its question and, though answered yes, goes no
    // further: no preview follows.
    report.GenerateReportButtonClick();
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("Czy na pewno wygenerować raport?")});

    range.setChecked(true);
    report.DateRangeRadioButtonClick();
    // The bound carries a time, but the title below uses only its day.
    dateTo = QDateTime(QDate(2020, 2, 29), QTime(15, 30));
    pick(from, QDate(2020, 2, 1));
    {
        const QSignalBlocker quiet(&to); // the picker shows another day than the stored bound
        to.setDate(QDate(2021, 5, 5));
    }
    // Each export is answered yes twice before the preview is checked as the last dialog.
    dialogs.answerConfirm(ModalResult::Yes);
    dialogs.answerConfirm(ModalResult::Yes);
    report.GenerateReportButtonClick();
    const ScriptedDialogs::Shown& preview = dialogs.dialogs().last();
    EXPECT_EQ(preview.kind, ScriptedDialogs::Kind::Preview);
    // The title's days come from the stored bounds, not from the upper picker, which shows
    // 05.05.2021.
    EXPECT_EQ(preview.text, QStringLiteral("TRALEX_Raport_sprzedazy_dla_wybranego_zakresu_dat_od_"
                                           "01.02.2020_do_29.02.2020"));
    EXPECT_EQ(preview.caption, QStringLiteral("RAPORT SPRZEDAŻY DLA WYBRANEGO ZAKRESU DAT"));

    struct Case {
        std::function<void()> choose;
        const char *title, *header;
    };
    const Case kinds[] = {
        {[&] { chooseAllSales(); }, "TRALEX_Raport_sprzedazy_dla_wszystkich_pracownikow",
         "RAPORT SPRZEDAŻY DLA WSZYSTKICH PRACOWNIKÓW"},
        {[&] { chooseWorker(QStringLiteral("1002")); },
         "TRALEX_Raport_sprzedazy_dla_wybranego_pracownika",
         "RAPORT SPRZEDAŻY DLA WYBRANEGO PRACOWNIKA"},
    };
    for (const Case& k : kinds) {
        k.choose();
        // The same two answers per export as in date-range mode; the title and header depend only
        // on the kind chosen.
        dialogs.answerConfirm(ModalResult::Yes);
        dialogs.answerConfirm(ModalResult::Yes);
        report.GenerateReportButtonClick();
        EXPECT_EQ(dialogs.dialogs().last().text, QString::fromUtf8(k.title));
        EXPECT_EQ(dialogs.dialogs().last().caption, QString::fromUtf8(k.header));
    }
}

} // namespace
