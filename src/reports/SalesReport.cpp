#include "reports/SalesReport.h"

#include "db/DbComponents.h"
#include "db/ListPrefetch.h"
#include "grid/GridUpdate.h"
#include "grid/GridView.h"
#include "reports/OrderJoin.h"
#include "reports/ReportLinks.h"
#include "sale/LabelCode.h"
#include "ui/Dialogs.h"
#include "ui/WaitCursor.h"

#include <QAbstractButton>
#include <QDateTimeEdit>

#include <exception>

namespace {

const QString orderCount = QStringLiteral("COUNT_WORKER_ORDERS_TO_RETURN");

// The columns of an order result, looked up once per fill.
struct OrderColumns {
    explicit OrderColumns(const StoredProc& orders)
        : userId(orders.column(QStringLiteral("USER_ID_TO_RETURN")))
        , label(orders.column(QStringLiteral("LABEL_TO_RETURN")))
        , amount(orders.column(QStringLiteral("AMOUNT_TO_RETURN")))
        , date(orders.column(QStringLiteral("DATE_TO_RETURN")))
        , address(orders.column(QStringLiteral("ADDRESS_TO_RETURN")))
        , postCode(orders.column(QStringLiteral("POST_CODE_TO_RETURN")))
        , street(orders.column(QStringLiteral("STREET_TO_RETURN")))
        , institution(orders.column(QStringLiteral("INSTITUTION_TO_RETURN")))
        , articleName(orders.column(QStringLiteral("NAME_TO_RETURN"))) {}

    int userId, label, amount, date, address, postCode, street, institution, articleName;
};

// Writes one grid row per order. The address columns are the order's own, shown only when the
// buyer is in the roster; the article is the one the order names, under its label code. A report
// repeats a few thousand workers and products over up to a million orders, so each worker's names
// and each product's columns are written as text in the first row that names them and copied from
// that row after, without a text each time; the order's own texts are read into buffers kept for
// the whole fill.
class OrderRows {
public:
    OrderRows(GridView& grid, const StoredProc& orders, const WorkerRoster& roster,
              const ProductTable& products)
        : grid(grid.gridModel())
        , c(orders)
        , join(roster, products)
        , roster(roster)
        , products(products)
        , rowOfWorker(roster.size(), -1)
        , rowOfProduct(products.size(), -1) {}

    // Fills the empty grid row `row`. `buyer` is the order's buyer, or empty to take it from the
    // order.
    void write(const ResultRow& order, int row, QStringView buyer) {
        readInto(order, c.amount, row, SellsAmount);
        const auto [date, time] = order.asDateAndTime(c.date);
        grid.setCell(row, SellsDate, date, time);
        if (buyer.isEmpty()) {
            order.readString(c.userId, buyerText);
            buyer = buyerText;
        }
        if (const Worker* worker = join.buyer(buyer)) {
            int& first = rowOfWorker[static_cast<std::size_t>(worker - roster.data())];
            if (first < 0) {
                first = row;
                grid.setCell(row, SellsFirstName, (*worker)[Worker::FirstName]);
                grid.setCell(row, SellsSurname, (*worker)[Worker::Surname]);
            } else {
                grid.copyCell(first, row, SellsFirstName);
                grid.copyCell(first, row, SellsSurname);
            }
            readInto(order, c.address, row, SellsAddress);
            readInto(order, c.postCode, row, SellsPostCode);
            readInto(order, c.street, row, SellsStreet);
            readInto(order, c.institution, row, SellsInstitution);
        }
        order.readString(c.label, label);
        order.readString(c.articleName, articleName);
        const QStringView code = labelCode(QStringView(label));
        const Product* product = join.product(code, articleName);
        if (!product) {
            // The article is gone (or the table could not be read): the order still names what
            // it sold.
            grid.setCell(row, SellsOdwoId, code);
            grid.setCell(row, SellsName, articleName);
            return;
        }
        // The code and the name found are the product's, text for text.
        int& first = rowOfProduct[static_cast<std::size_t>(product - products.data())];
        if (first < 0) {
            first = row;
            grid.setCell(row, SellsOdwoId, code);
            grid.setCell(row, SellsName, product->name);
            grid.setCell(row, SellsFabricName, product->fabricName);
        } else {
            for (const int column : {SellsOdwoId, SellsName, SellsFabricName})
                grid.copyCell(first, row, column);
        }
    }

private:
    void readInto(const ResultRow& order, int orderColumn, int row, int gridColumn) {
        order.readString(orderColumn, text);
        grid.setCell(row, gridColumn, text);
    }

    GridModel& grid;
    const OrderColumns c;
    const OrderJoin join;
    const WorkerRoster& roster;
    const ProductTable& products;
    std::vector<int> rowOfWorker, rowOfProduct; // the first row naming each, -1 before it
    QString buyerText, label, articleName, text;
};

// A list of a million orders is sorted by the database before its first row comes.
void openUnderWaitCursor(StoredProc& orders) {
    const WaitCursor busy;
    orders.open();
}

} // namespace

QList<GridColumn> allSellsColumns() {
    return {
        {QStringLiteral("NAZWA"), 106},
        {QStringLiteral("TKANINA_NAZWA"), 118},
        {QStringLiteral("ODWO_ID"), 80},
        {QStringLiteral("ILOŚĆ"), 23},
        {QStringLiteral("DATA ZAKUPU"), 141, GridColumn::Type::DateTime},
        {QStringLiteral("IMIE"), 83},
        {QStringLiteral("NAZWISKO"), 91},
        {QStringLiteral("ADRES"), 94},
        {QStringLiteral("KOD_POCZTOWY"), 83},
        {QStringLiteral("ULICA"), 97},
        {QStringLiteral("ZAKŁAD"), 30},
    };
}

SalesReport::SalesReport(Dialogs& dialogs, DbComponents& db, const Regional& regional,
                         const WorkerRoster& roster, const SalesReportControls& controls,
                         QDateTime& dateFrom, QDateTime& dateTo)
    : dialogs(dialogs)
    , db(db)
    , regional(regional)
    , roster(roster)
    , controls(controls)
    , dateFrom(dateFrom)
    , dateTo(dateTo)
    , reportExport(dialogs) {
    controls.cxAllSellsGridDBTableView1.setColumns(allSellsColumns());
}

void SalesReport::AllSellsRadioButtonClick() {
    emptyGrid();
    setPickersEnabled(false);
    controls.GenerateReportButton.setEnabled(false);
    StoredProc& orders = db.ibcspGetWorkersOrders;
    openUnderWaitCursor(orders);
    loadProductTable();
    if (!buildRows(orders, std::nullopt))
        dialogs.showMessage(
            QStringLiteral("Nie udało załadować się koszyków wszystkich pracowników"));
    controls.GenerateReportButton.setEnabled(controls.cxAllSellsGridDBTableView1.rowCount() > 0);
}

// The identifier is sent as typed: the procedure finds what it finds. Every row is credited
// to the buyer of the first one.
void SalesReport::WorkerIDRadioButtonClick() {
    emptyGrid();
    setPickersEnabled(false);
    controls.GenerateReportButton.setEnabled(false);
    const QString id = dialogs.inputBox(QStringLiteral("Podaj ID pracownika do wyszukania"),
                                        QStringLiteral("ID pracownika"));
    if (id.isEmpty()) {
        dialogs.showMessage(QStringLiteral("Proszę podać ID pracownika"));
        return;
    }
    StoredProc& orders = db.ibcspGetWorkerOrders;
    QString buyer;
    // An ID longer than the procedure takes was never stored with a purchase.
    if (orders.fits(QStringLiteral("I_USER_ID"), id)) {
        orders.setParam(QStringLiteral("I_USER_ID"), id);
        openUnderWaitCursor(orders);
        loadProductTable();
        buyer = orders.eof() ? QString() : orders.asString(QStringLiteral("USER_ID_TO_RETURN"));
    }
    if (buyer.isEmpty()) {
        dialogs.showMessage(
            QStringLiteral("Brak podanego ID pracownika w bazie zakupionych rzeczy"));
        return;
    }
    if (buildRows(orders, buyer))
        controls.GenerateReportButton.setEnabled(true);
    else
        dialogs.showMessage(QStringLiteral("Nie udało załadować się koszyka pracownika"));
}

void SalesReport::DateRangeRadioButtonClick() {
    emptyGrid();
    setPickersEnabled(true);
    controls.GenerateReportButton.setEnabled(false);
}

void SalesReport::DateFromTimePickerChange() {
    emptyGrid();
    dateFrom = QDateTime(controls.DateFromTimePicker.date(), QTime(0, 0));
    fillForDateRange();
}

void SalesReport::DateToTimePickerChange() {
    emptyGrid();
    dateTo = QDateTime(controls.DateToTimePicker.date(), QTime(0, 0));
    fillForDateRange();
}

// Only one kind can be selected, so at most one report is made.
void SalesReport::GenerateReportButtonClick() {
    if (!reportExport.confirmed())
        return;
    const GridView& grid = controls.cxAllSellsGridDBTableView1;
    if (controls.AllSellsRadioButton.isChecked())
        reportExport.generate(grid, dxcpPrintGridReportForSellsLink1());
    if (controls.WorkerIDRadioButton.isChecked())
        reportExport.generate(grid, dxcpPrintGridReportForSellsLink2());
    if (controls.DateRangeRadioButton.isChecked())
        reportExport.generate(grid, dxcpPrintGridReportForSellsLink3(dateFrom, dateTo, regional));
}

void SalesReport::emptyGrid() {
    GridUpdate update(controls.cxAllSellsGridDBTableView1.gridModel());
    controls.cxAllSellsGridDBTableView1.clear();
}

void SalesReport::setPickersEnabled(bool enabled) {
    controls.DateFromTimePicker.setEnabled(enabled);
    controls.DateToTimePicker.setEnabled(enabled);
}

void SalesReport::loadProductTable() {
    if (!downloadProductTable(db.ibcspGetAllProductsInfo, arrayWithDataOfAllProducts))
        dialogs.showMessage(QStringLiteral("Nie udało załadować się danych wszystkich produktów"));
}

// The range always comes from the stored bounds, whatever the pickers show.
void SalesReport::fillForDateRange() {
    controls.GenerateReportButton.setEnabled(false);
    StoredProc& orders = db.ibcspGetOrdersByDateRange;
    orders.setParam(QStringLiteral("I_DATE_FROM"), dateFrom.date());
    orders.setParam(QStringLiteral("I_DATE_TO"), dateTo.date());
    openUnderWaitCursor(orders);
    loadProductTable();
    if (!buildRows(orders, std::nullopt))
        dialogs.showMessage(QStringLiteral(
            "Nie udało załadować się koszyków pracowników według określonego zakresu dat"));
    controls.GenerateReportButton.setEnabled(controls.cxAllSellsGridDBTableView1.rowCount() > 0);
}

// Appends a row for every order of the open result, in one update of the grid; false when
// reading stopped at a failure.
bool SalesReport::buildRows(StoredProc& orders, const std::optional<QString>& buyerOfEveryOrder) {
    const int announced = orders.eof() ? 0 : static_cast<int>(orders.asInteger(orderCount));
    if (announced > 0)
        reportMissingData();
    GridView& grid = controls.cxAllSellsGridDBTableView1;
    const std::unique_ptr<Progress> progress =
        dialogs.progress(QStringLiteral("Wczytywanie raportu sprzedaży"), announced);
    const WaitCursor busy;
    GridUpdate update(grid.gridModel());
    int done = 0;
    bool whole = true;
    try {
        // The database fetches the rows on a thread of its own while they are joined and stored
        // here, from the start: the grid's rows are made meanwhile. "Przerwij" ends the fill
        // after the row under way; the rows built so far stay, those fetched ahead are dropped.
        ListPrefetch fetched(orders, orderCount);
        // The announced rows are made at once rather than grown one by one; those left unread
        // (a count that was too high, a stop, a failure) go again below.
        grid.setRowCount(announced);
        OrderRows rows(grid, orders, roster, arrayWithDataOfAllProducts);
        const QString buyer = buyerOfEveryOrder.value_or(QString());
        while (const std::optional<ResultRow> order = fetched.next()) {
            rows.write(*order, done, buyer);
            if (!progress->advance(++done))
                break;
        }
    } catch (const std::exception& e) {
        logListFailure(orders, done, e);
        whole = false;
    }
    grid.setRowCount(done);
    return whole;
}

// Shown once per fill, before its first row: the rows then lack the buyer's or the product's
// columns.
void SalesReport::reportMissingData() {
    if (roster.empty())
        dialogs.showMessage(QStringLiteral("Program nie posiada pobranych danych pracowników"));
    if (arrayWithDataOfAllProducts.empty())
        dialogs.showMessage(QStringLiteral("Program nie posiada pobranych danych produktów"));
}
