#include "app/TfMainPanel.h"

#include "app/LostConnection.h"
#include "catalogue/ArticleImport.h"
#include "catalogue/PriceCorrection.h"
#include "core/TillLog.h"
#include "db/Backup.h"
#include "db/ConnectionSettings.h"
#include "grid/GridPanel.h"
#include "grid/GridView.h"
#include "reports/SalesReport.h"
#include "sale/Basket.h"
#include "sale/ProductDetails.h"
#include "sale/StatementButton.h"
#include "sale/StatementPrinter.h"
#include "ui/Dialogs.h"
#include "ui/ScreenFit.h"
#include "ui/SlotGuard.h"
#include "ui/WaitCursor.h"
#include "workers/TfEditWorkerData.h"
#include "workers/TfListOfWorkers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

const QString closeQuestion = QStringLiteral("Czy na pewno zamknąć aplikację?");

// A tab of the page control, filled by its grid panel.
GridPanel* addTabSheet(QTabWidget* pages, QWidget*& sheet, const QString& name,
                       const QString& caption, const QString& panelName, const Regional& regional) {
    sheet = new QWidget(pages);
    sheet->setObjectName(name);
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* panel = new GridPanel(panelName, 10, 10, regional, sheet);
    fill->addWidget(panel);
    pages->addTab(sheet, caption);
    return panel;
}

// A line the cashier checks at a glance: large dark text on a light panel, wrapped within its
// cells, which it never widens. What must not be missed is shown in the highlight roles: white
// on dark red.
QLabel* addCheckLine(GridPanel* gp, const QString& name, int pixels, Cell cell) {
    QFont bold = tahoma(pixels);
    bold.setBold(true);
    QLabel* line = gp->addLabel(name, QString(), bold, cell);
    line->setWordWrap(true);
    line->setMargin(4);
    line->setSizePolicy(QSizePolicy::Ignored, line->sizePolicy().verticalPolicy());
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 224));
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(160, 0, 0));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    line->setPalette(colours);
    line->setAutoFillBackground(true);
    return line;
}

} // namespace

TfMainPanel::TfMainPanel(Dialogs& dialogs, const Regional& regional,
                         const ConnectionSettings& settings)
    : dialogs(dialogs)
    , regional(regional)
    , db(regional)
    , settings(settings)
    , statementPrinter(statementPrinterSetting(
          ConnectionSettings::defaultIniFile(QProcessEnvironment::systemEnvironment()))) {
    db.ibcdbTRALEX.open(settings);
    // A lost connection does not end the till: the cashier is told, and the basket, the buyer
    // and the tabs stay as they are while the till connects again.
    dialogs.setFailureTeller([this](const std::exception& failure) {
        return tellLostConnection(this->dialogs, db.ibcdbTRALEX, failure);
    });

    setWindowTitle(QStringLiteral("Tarvik - okno główne"));
    setFont(tahoma(11));
    resize(1507, 630);

    // One teal cell filling the window, holding the page control.
    auto* frame = new GridPanel(QStringLiteral("gpMainPanel"), 1, 1, regional, this);
    setCentralWidget(frame);
    cxMainPageControl = new QTabWidget(frame);
    frame->addControl(cxMainPageControl, QStringLiteral("cxMainPageControl"), font(), {0, 0});
    cxMainPageControl->tabBar()->setFont(tahoma(33));

    buildSellTab();
    buildReportForSellsTab();
    buildImportCSVFileToDBTab();
    buildModifyPricesTab();
    buildCloseAppTab();
    cxMainPageControl->setCurrentWidget(cxSellTabSheet);
    connectGuarded(cxMainPageControl, &QTabWidget::currentChanged, this, dialogs,
                   &TfMainPanel::cxMainPageControlChange);
    connectReportAndCatalogueHandlers();

    fListOfWorkers = new TfListOfWorkers(*this, dialogs, regional, this);
    fEditWorkerData = new TfEditWorkerData(*this, dialogs, regional, this);
    connectSaleHandlers();
    connectFinalizeHandlers();
}

TfMainPanel::~TfMainPanel() {
    dialogs.setFailureTeller(nullptr);
    // The tabs go away with the window; their leaving is no tab being shown.
    disconnect(cxMainPageControl, nullptr, this, nullptr);
}

// Cells are {row, column, rows, columns}; controls are added in tab order.
void TfMainPanel::buildSellTab() {
    GridPanel* gp =
        addTabSheet(cxMainPageControl, cxSellTabSheet, QStringLiteral("cxSellTabSheet"),
                    QStringLiteral("Sprzedaż"), QStringLiteral("gpSellPanel"), regional);
    CheckProductRadioButton =
        gp->addRadioButton(QStringLiteral("CheckProductRadioButton"),
                           QStringLiteral("Sprawdź produkt"), tahoma(33), {0, 0, 1, 3});
    SellRadioButton = gp->addRadioButton(QStringLiteral("SellRadioButton"),
                                         QStringLiteral("Sprzedaż"), tahoma(33), {1, 0, 1, 3});
    // The two labels reach into the empty cell beside them, as their captions are wider than
    // one cell.
    gp->addLabel(QStringLiteral("cxWorkerDataLabel"), QStringLiteral("Dane pracownika"), tahoma(33),
                 {0, 3, 1, 2});
    WorkerIDEdit = gp->addEdit(QStringLiteral("WorkerIDEdit"), tahoma(47), {0, 5, 2, 5});
    // Its letters are taller than one row once the rows under the basket take their share: it
    // reaches into the empty cell below, where it stands as before.
    gp->addLabel(QStringLiteral("cxProductLabel"), QStringLiteral("Etykieta"), tahoma(47),
                 {2, 3, 2, 2}, Qt::AlignLeft | Qt::AlignTop);
    ProductIDEdit = gp->addEdit(QStringLiteral("ProductIDEdit"), tahoma(47), {2, 5, 2, 5});
    // Beside the worker's number, below the modes: whom the number names.
    cxBuyerLabel = addCheckLine(gp, QStringLiteral("cxBuyerLabel"), 29, {2, 0, 2, 3});
    cxBuyerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    cxBuyerLabel->hide();
    for (QLineEdit* edit : {WorkerIDEdit, ProductIDEdit}) {
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::HighlightedText));
        edit->setPalette(colours);
    }

    CancelCurrentSellingButton =
        gp->addButton(QStringLiteral("CancelCurrentSellingButton"), QStringLiteral("Anuluj zakupy"),
                      tahoma(19), QStyle::SP_DialogCancelButton, {10, 0});
    DeleteCurrentSummaryPositionButton =
        gp->addButton(QStringLiteral("DeleteCurrentSummaryPositionButton"),
                      QStringLiteral("Usuń pozycję"), tahoma(19), QStyle::SP_TrashIcon, {10, 1});
    GenerateReportForSellButton = gp->addButton(QStringLiteral("GenerateReportForSellButton"),
                                                QStringLiteral("Wygeneruj oświadczenie"),
                                                tahoma(19), QStyle::SP_FileIcon, {10, 2, 1, 2});
    FinalizeSellButton = gp->addButton(QStringLiteral("FinalizeSellButton"),
                                       QStringLiteral("Sprzedaj wybrane artykuły"), tahoma(19),
                                       QStyle::SP_DialogApplyButton, {10, 7, 1, 3});

    cxSummaryGrid = gp->addGrid(QStringLiteral("cxSummaryGrid"), tahoma(19), {4, 0, 6, 10});
    cxSummaryGridDBTableView1 = gp->addGridLevel(
        cxSummaryGrid, QStringLiteral("cxSummaryGridDBTableView1"), basketViewColumns());
    cxSummaryGridDBTableView2 = gp->addGridLevel(
        cxSummaryGrid, QStringLiteral("cxSummaryGridDBTableView2"), productDetailsColumns());

    // Under the basket and its buttons: what the basket comes to, or what was just sold.
    cxSaleTotalsLabel = addCheckLine(gp, QStringLiteral("cxSaleTotalsLabel"), 33, {11, 0, 1, 10});
    showTotals();

    SearchWorkerButton =
        gp->addButton(QStringLiteral("SearchWorkerButton"), QStringLiteral("Szukaj pracownika"),
                      tahoma(29), QStyle::SP_FileDialogContentsView, {1, 3, 1, 2});
    ChangeAmountOfChoosenProductToSellButton = gp->addButton(
        QStringLiteral("ChangeAmountOfChoosenProductToSellButton"),
        QStringLiteral("Zmień ilość do sprzedania"), tahoma(19), QStyle::SP_ArrowUp, {10, 4, 1, 2});

    // The keys of the day's work, as other tills have them, told on the screen under the rest.
    assignKey(CheckProductRadioButton, Qt::Key_F2);
    assignKey(SellRadioButton, Qt::Key_F3);
    assignKey(SearchWorkerButton, Qt::Key_F4);
    assignKey(FinalizeSellButton, Qt::Key_F9);
    QLabel* keys = gp->addLabel(
        QStringLiteral("cxKeyLegendLabel"),
        keyLegend(
            {CheckProductRadioButton, SellRadioButton, SearchWorkerButton, FinalizeSellButton}) +
            QStringLiteral("   Esc – zamknij listę pracowników lub edycję danych\nW koszyku: "
                           "Delete – usuń pozycję, Enter lub cyfra – zmień ilość"),
        tahoma(19), {12, 0, 1, 10});
    // Two lines as written, no more: a wrapping label asks its row for the height of a narrow
    // column, which left empty bands on the tab and took it from the label field's caption.
    keys->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // From the label field the keyboard goes on to the basket, where its rows are corrected.
    setTabOrder(ProductIDEdit, cxSummaryGridDBTableView1);
    setTabOrder(cxSummaryGridDBTableView1, cxSummaryGridDBTableView2);
}

void TfMainPanel::buildReportForSellsTab() {
    GridPanel* gp = addTabSheet(
        cxMainPageControl, cxReportForSellsTabSheet, QStringLiteral("cxReportForSellsTabSheet"),
        QStringLiteral("Raport sprzedaży"), QStringLiteral("gpReportForSellsPanel"), regional);
    AllSellsRadioButton = gp->addRadioButton(QStringLiteral("AllSellsRadioButton"),
                                             QStringLiteral("Wszyscy"), tahoma(21), {0, 1});
    WorkerIDRadioButton =
        gp->addRadioButton(QStringLiteral("WorkerIDRadioButton"), QStringLiteral("ID Pracownika"),
                           tahoma(21), {0, 3, 1, 2});
    DateRangeRadioButton =
        gp->addRadioButton(QStringLiteral("DateRangeRadioButton"),
                           QStringLiteral("Zakres dat (od - do)"), tahoma(21), {0, 5, 1, 2});
    // The pickers start on a fixed day until the cashier picks one.
    const QDate firstShown(2019, 11, 21);
    DateFromTimePicker =
        gp->addDatePicker(QStringLiteral("DateFromTimePicker"), firstShown, tahoma(13), {0, 7});
    DateToTimePicker =
        gp->addDatePicker(QStringLiteral("DateToTimePicker"), firstShown, tahoma(13), {0, 8});
    QStackedWidget* grid = gp->addGrid(QStringLiteral("cxAllSellsGrid"), arial(11), {1, 1, 8, 8});
    cxAllSellsGridDBTableView1 =
        gp->addGridLevel(grid, QStringLiteral("cxAllSellsGridDBTableView1"), allSellsColumns());
    GenerateReportButton =
        gp->addButton(QStringLiteral("GenerateReportButton"), QStringLiteral("Wygeneruj raport"),
                      tahoma(27), QStyle::SP_DialogSaveButton, {9, 7, 1, 2});
}

void TfMainPanel::buildImportCSVFileToDBTab() {
    GridPanel* gp =
        addTabSheet(cxMainPageControl, cxImportCSVFileToDBTabSheet,
                    QStringLiteral("cxImportCSVFileToDBTabSheet"), QStringLiteral("Import CSV"),
                    QStringLiteral("gpImportCSVPanel"), regional);
    QStackedWidget* grid =
        gp->addGrid(QStringLiteral("cxImportCSVReportGrid"), arial(11), {1, 2, 8, 6});
    cxImportCSVReportGridDBTableView1 = gp->addGridLevel(
        grid, QStringLiteral("cxImportCSVReportGridDBTableView1"), importReportColumns());
    GenerateReportImportCSVButton = gp->addButton(QStringLiteral("GenerateReportImportCSVButton"),
                                                  QStringLiteral("Wygeneruj raport"), tahoma(21),
                                                  QStyle::SP_DialogSaveButton, {9, 2, 1, 2});
    LoadCSVFileButton =
        gp->addButton(QStringLiteral("LoadCSVFileButton"), QStringLiteral("Załaduj plik CSV"),
                      tahoma(21), QStyle::SP_DialogOpenButton, {9, 6, 1, 2});
}

void TfMainPanel::buildModifyPricesTab() {
    GridPanel* gp = addTabSheet(
        cxMainPageControl, cxModifyPricesTabSheet, QStringLiteral("cxModifyPricesTabSheet"),
        QStringLiteral("Popraw Ceny"), QStringLiteral("gpModifyPricesPanel"), regional);
    RefreshDataButton =
        gp->addButton(QStringLiteral("RefreshDataButton"), QStringLiteral("Odśwież dane"),
                      tahoma(33), QStyle::SP_BrowserReload, {9, 4, 1, 2});
    ModifyPriceButton =
        gp->addButton(QStringLiteral("ModifyPriceButton"), QStringLiteral("Popraw cenę"), font(),
                      QStyle::SP_ArrowUp, {9, 8, 1, 2});
    GenerateReportInModifyPriceModeButton = gp->addButton(
        QStringLiteral("GenerateReportInModifyPriceModeButton"), QStringLiteral("Wygeneruj raport"),
        tahoma(27), QStyle::SP_DialogSaveButton, {9, 0, 1, 2});
    QStackedWidget* grid =
        gp->addGrid(QStringLiteral("cxModifyPricesGrid"), arial(11), {1, 0, 8, 10});
    cxModifyPricesGridDBTableView1 = gp->addGridLevel(
        grid, QStringLiteral("cxModifyPricesGridDBTableView1"), modifyPricesColumns());
}

void TfMainPanel::buildCloseAppTab() {
    addTabSheet(cxMainPageControl, cxCloseAppTabSheet, QStringLiteral("cxCloseAppTabSheet"),
                QStringLiteral("Zamknij aplikacje"), QStringLiteral("gpCloseAppPanel"), regional);
}

bool TfMainPanel::fitInto(const QRect& area) {
    fitIntoScreenArea(*fListOfWorkers, area);
    fitIntoScreenArea(*fEditWorkerData, area);
    return fitIntoScreenArea(*this, area);
}

void TfMainPanel::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (formShown || event->spontaneous())
        return;
    formShown = true;
    // The tab on top becomes visible with the window.
    guarded(dialogs, [this] { cxMainPageControlChange(cxMainPageControl->currentIndex()); })();
    // Start-up asks its questions once the window is on the screen behind them.
    QMetaObject::invokeMethod(
        this, [this] { guarded(dialogs, [this] { FormShow(); })(); }, Qt::QueuedConnection);
}

void TfMainPanel::FormShow() {
    cxMainPageControl->setCurrentWidget(cxSellTabSheet);
    if (dialogs.confirmed(QStringLiteral("Brak danych pracowników w programie. Czy pobrać dane "
                                         "pracowników?")))
        downloadWorkers();
    if (dialogs.confirmed(QStringLiteral("Czy zaimportować plik CSV z artykułami?"))) {
        cxMainPageControl->setCurrentWidget(cxImportCSVFileToDBTabSheet);
        LoadCSVFileButton->click();
    }
    delayForClosingApp = 1;
    IfFinalizeSellButtonClickInFMainPanel = false;
    delayInFinalizeSellButtonClickInFMainPanel = false;
}

// Only now and only here: the roster is not offered again during the run.
void TfMainPanel::downloadWorkers() {
    bool complete = false;
    workersDataCounter =
        downloadWorkerRoster(db.ibcspGetWorkersData, arrayWithDataOfWorkers, complete);
    if (!complete)
        dialogs.showMessage(
            QStringLiteral("Nie udało załadować się danych wszystkich pracowników"));
}

void TfMainPanel::cxMainPageControlChange(int index) {
    QWidget* shown = cxMainPageControl->widget(index);
    if (shown == cxSellTabSheet)
        cxSellTabSheetShow();
    else if (shown == cxReportForSellsTabSheet)
        cxReportForSellsTabSheetShow();
    else if (shown == cxCloseAppTabSheet)
        cxCloseAppTabSheetShow();
}

// Until a mode is chosen there is nothing for the basket buttons to act on.
void TfMainPanel::cxSellTabSheetShow() {
    giveLabelTheKeyboard();
    if (CheckProductRadioButton->isChecked() || SellRadioButton->isChecked())
        return;
    setBasketButtonsEnabled(false);
}

// Until a kind of report is chosen there is no range to pick and no report to print.
void TfMainPanel::cxReportForSellsTabSheetShow() {
    if (AllSellsRadioButton->isChecked() || WorkerIDRadioButton->isChecked() ||
        DateRangeRadioButton->isChecked())
        return;
    DateFromTimePicker->setEnabled(false);
    DateToTimePicker->setEnabled(false);
    GenerateReportButton->setEnabled(false);
    dateFrom = QDateTime::currentDateTime();
    dateTo = dateFrom;
    // The pickers show the range a query would read. Setting them is no change by the cashier,
    // so it queries nothing.
    const QSignalBlocker quietFrom(DateFromTimePicker), quietTo(DateToTimePicker);
    DateFromTimePicker->setDate(dateFrom.date());
    DateToTimePicker->setDate(dateTo.date());
}

// The counter keeps the question away until start-up has finished, and asks it only once for
// each time the cashier comes to this tab: after "NIE" the tab stays, and choosing it again
// without leaving shows nothing new.
void TfMainPanel::cxCloseAppTabSheetShow() {
    ++delayForClosingApp;
    if (delayForClosingApp <= 1)
        return;
    if (dialogs.confirmed(closeQuestion))
        shutdown();
    delayForClosingApp = 1;
}

void TfMainPanel::closeEvent(QCloseEvent* event) {
    if (!ended)
        guarded(dialogs, [this] {
            if (dialogs.confirmed(closeQuestion))
                shutdown();
        })();
    event->setAccepted(ended);
}

// Every write has been committed by its own call, so there is nothing to commit here. A database
// that refuses to close in order (a server gone away, say) must not keep the cashier from ending
// the till: the refusal is shown and the till ends all the same.
void TfMainPanel::shutdown() {
    try {
        db.closeAll();
    } catch (const std::exception& e) {
        tillLog::errorDetails(e);
        dialogs.showError(QString::fromUtf8(e.what()));
    }
    writeDailyBackup();
    tillLog::write(QStringLiteral("STOP"), QStringLiteral("koniec pracy programu"));
    ended = true;
    close();
    emit tillEnded();
}

// A server's database is backed up on the server. A failed backup is told and the till still ends:
// the database itself is whole, and the cashier must not be kept at the till by it.
void TfMainPanel::writeDailyBackup() {
    if (dailyBackupFolder.isEmpty() || !settings.embedded())
        return;
    // Years of sales take seconds to back up: the answered question must not stay on the screen
    // meanwhile, and the cursor says the till is still at work.
    const WaitCursor busy;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        backup::daily(settings, dailyBackupFolder, QDate::currentDate(), regional);
    } catch (const DbError& e) {
        const QString reason =
            QStringLiteral("Nie udało się zapisać dziennej kopii bazy danych w folderze %1:\n%2")
                .arg(QDir::toNativeSeparators(dailyBackupFolder), e.message());
        std::fprintf(stderr, "Tarvik: %s\n", reason.toLocal8Bit().constData());
        dialogs.showError(reason);
    }
}
