#pragma once

#include "db/DbComponents.h"
#include "sale/Basket.h"
#include "workers/TillState.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>

#include <memory>

class Dialogs;
class GridView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class Regional;
class TfEditWorkerData;
class TfListOfWorkers;
class ArticleImport;
class PriceCorrection;
class SalesReport;
class StatementButton;
class GridReportExport;
struct ConnectionSettings;

// The till's main window. Its five tabs hold every control of the till (sale, sales report, CSV
// import, price correction, close); it owns the database components and the working state, and
// the worker list dialog and the worker data editor live on top of it for the whole run.
class TfMainPanel : public QMainWindow, public TillState {
    Q_OBJECT

public:
    // Opens the database connection while the window is built; a DbError leaves the constructor
    // and there is no window.
    TfMainPanel(Dialogs& dialogs, const Regional& regional, const ConnectionSettings& settings);
    ~TfMainPanel() override;

    const DbComponents& dbComponents() const { return db; }
    // The sale under way: its basket and its buyer's ID, for a look from outside.
    const Basket& shoppingBasket() const { return arrayForShoppingProcess; }
    const QString& buyerId() const { return workerId; }

    // The window, the worker list and the editor fit into the screen area (see
    // fitIntoScreenArea); called before the window is shown. True when the main window is to
    // fill the screen.
    bool fitInto(const QRect& area);

    // Start-up: runs once, as soon as the window is first on the screen.
    void FormShow();

    // The shutdown step: after "TAK" to either closing question, and at the end of the
    // cashier's session, which asks nothing.
    void shutdown();

    // After the shutdown step, a till on its own database file keeps a backup of the day in
    // this folder (none when it is empty, as in tests).
    void keepDailyBackups(const QString& folder) { dailyBackupFolder = folder; }

signals:
    // The shutdown step has run: the database is closed and the application is to end.
    void tillEnded();

protected:
    void showEvent(QShowEvent* event) override;
    // The basket's own keys: Delete removes the chosen row, Enter or a digit changes its amount.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The title-bar close (and Alt+F4): asks before the till ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSellTab();
    void buildReportForSellsTab();
    void buildImportCSVFileToDBTab();
    void buildModifyPricesTab();
    void buildCloseAppTab();

    // A tab has become the visible one: its show handler runs.
    void cxMainPageControlChange(int index);
    void cxSellTabSheetShow();
    void cxReportForSellsTabSheetShow();
    void cxCloseAppTabSheetShow();

    // Sales report, CSV import and price correction tabs.
    void connectReportAndCatalogueHandlers();
    void AllSellsRadioButtonClick();
    void WorkerIDRadioButtonClick();
    void DateRangeRadioButtonClick();
    void DateFromTimePickerChange();
    void DateToTimePickerChange();
    void GenerateReportButtonClick();
    void LoadCSVFileButtonClick();
    void GenerateReportImportCSVButtonClick();
    void RefreshDataButtonClick();
    void ModifyPriceButtonClick();
    void GenerateReportInModifyPriceModeButtonClick();

    // Sale tab: scanning, the basket and its editing, the buyer.
    void connectSaleHandlers();
    void ProductIDEditKeyPress();
    void CheckProductRadioButtonClick();
    void SellRadioButtonClick();
    void RefreshSummaryGrid();
    void WorkerIDEditKeyPress();
    void SearchWorkerButtonClick();
    void ChangeAmountOfChoosenProductToSellButtonClick();
    void DeleteCurrentSummaryPositionButtonClick();
    void CancelCurrentSellingButtonClick();
    void sellArticle(const StoredProc& article, const QString& productLabel,
                     const QString& productID);
    void soldOutDialogue(const QString& productID, const QString& productName);
    void setBasketButtonsEnabled(bool enabled);
    // Beside the worker ID field: the buyer `workerId` names, as the roster has them.
    void showBuyer();
    // Under the basket: its pieces and gross value.
    void showTotals();
    // The label field takes the keyboard, where the next scan belongs (on the sale tab).
    void giveLabelTheKeyboard();
    int focusedBasketRow() const;
    // The sale tab as for a new customer: no mode, no buyer, no basket, empty views.
    void resetSaleTab();

    // The end of a sale: finalisation, the purchase statement, the worker data check.
    void connectFinalizeHandlers();
    void FinalizeSellButtonClick();
    void GenerateReportForSellButtonClick();
    void checkWorkerData();

    void downloadWorkers();
    void writeDailyBackup();

    Dialogs& dialogs;
    const Regional& regional;
    DbComponents db;
    const ConnectionSettings settings;
    const QString statementPrinter; // from tarvik.conf; empty: statements are not printed
    QString dailyBackupFolder;

    int delayForClosingApp = 0;
    QDateTime dateFrom;
    QDateTime dateTo;
    Basket arrayForShoppingProcess;
    int workersDataCounter = 0;
    QString workerId;

    bool formShown = false;
    bool ended = false;

    QTabWidget* cxMainPageControl;
    QWidget* cxSellTabSheet;
    QWidget* cxReportForSellsTabSheet;
    QWidget* cxImportCSVFileToDBTabSheet;
    QWidget* cxModifyPricesTabSheet;
    QWidget* cxCloseAppTabSheet;

    QRadioButton* CheckProductRadioButton;
    QRadioButton* SellRadioButton;
    QLineEdit* WorkerIDEdit;
    QLineEdit* ProductIDEdit;
    QPushButton* SearchWorkerButton;
    QStackedWidget* cxSummaryGrid;
    GridView* cxSummaryGridDBTableView1;
    GridView* cxSummaryGridDBTableView2;
    QPushButton* CancelCurrentSellingButton;
    QPushButton* DeleteCurrentSummaryPositionButton;
    QPushButton* GenerateReportForSellButton;
    QPushButton* ChangeAmountOfChoosenProductToSellButton;
    QPushButton* FinalizeSellButton;
    QLabel* cxBuyerLabel;
    QLabel* cxSaleTotalsLabel;

    QRadioButton* AllSellsRadioButton;
    QRadioButton* WorkerIDRadioButton;
    QRadioButton* DateRangeRadioButton;
    QDateEdit* DateFromTimePicker;
    QDateEdit* DateToTimePicker;
    GridView* cxAllSellsGridDBTableView1;
    QPushButton* GenerateReportButton;

    GridView* cxImportCSVReportGridDBTableView1;
    QPushButton* GenerateReportImportCSVButton;
    QPushButton* LoadCSVFileButton;

    GridView* cxModifyPricesGridDBTableView1;
    QPushButton* GenerateReportInModifyPriceModeButton;
    QPushButton* RefreshDataButton;
    QPushButton* ModifyPriceButton;

    std::unique_ptr<SalesReport> salesReport;
    std::unique_ptr<ArticleImport> articleImport;
    std::unique_ptr<PriceCorrection> priceCorrection;
    std::unique_ptr<GridReportExport> gridReportExport;
    std::unique_ptr<StatementButton> statementButton;

    TfListOfWorkers* fListOfWorkers;
    TfEditWorkerData* fEditWorkerData;
};
