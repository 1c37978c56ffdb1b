// The handlers of the sale tab: scanning labels in check or sale mode, the basket and its
// editing, and naming the buyer. The work itself is done by the sale logic (label code, basket,
// product details, earlier purchases); the handlers keep the cashier's order of things.

#include "app/TfMainPanel.h"

#include "grid/GridView.h"
#include "sale/Basket.h"
#include "sale/EarlierPurchases.h"
#include "sale/GrossPrice.h"
#include "sale/LabelCode.h"
#include "sale/ProductDetails.h"
#include "sale/SaleSummary.h"
#include "ui/Dialogs.h"
#include "ui/SlotGuard.h"
#include "workers/TfListOfWorkers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

namespace {

const QString notFound = QStringLiteral("Brak podanego produktu w bazie");
const QString noMode = QStringLiteral("Proszę wybrać jedną z dwóch opcji widocznych w tym oknie "
                                      "przed zeskanowaniem produktu.");
const QString soldOut = QStringLiteral(
    "Ten produkt został już wyprzedany, więc nie można dodać go do koszyka. Czy cofnąć zakup dla "
    "poprzedniej osoby, która ten produkt już kupiła?");
const QString soldOutAgain = QStringLiteral(
    "Czy na pewno cofnąć zakup dla poprzedniej osoby, która ten produkt już kupiła?");
const QString alreadyUndone = QStringLiteral(
    "Zakup tego produktu został już cofnięty na innym stanowisku. Nic nie zostało zmienione.");

// Auto-exclusive radio buttons refuse to be unchecked one by one; the pair is let go for the
// moment it takes. Unchecking is no click, so no mode handler runs.
void uncheck(QRadioButton* button) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

void TfMainPanel::connectSaleHandlers() {
    // Enter ends a scan: a scanner types the label and Enter in one burst, which is one scan.
    connectGuarded(ProductIDEdit, &QLineEdit::returnPressed, this, dialogs,
                   &TfMainPanel::ProductIDEditKeyPress);
    connectGuarded(WorkerIDEdit, &QLineEdit::returnPressed, this, dialogs,
                   &TfMainPanel::WorkerIDEditKeyPress);
    connectGuarded(CheckProductRadioButton, &QRadioButton::clicked, this, dialogs,
                   &TfMainPanel::CheckProductRadioButtonClick);
    connectGuarded(SellRadioButton, &QRadioButton::clicked, this, dialogs,
                   &TfMainPanel::SellRadioButtonClick);

    const std::pair<QPushButton*, void (TfMainPanel::*)()> buttons[] = {
        {SearchWorkerButton, &TfMainPanel::SearchWorkerButtonClick},
        {ChangeAmountOfChoosenProductToSellButton,
         &TfMainPanel::ChangeAmountOfChoosenProductToSellButtonClick},
        {DeleteCurrentSummaryPositionButton, &TfMainPanel::DeleteCurrentSummaryPositionButtonClick},
        {CancelCurrentSellingButton, &TfMainPanel::CancelCurrentSellingButtonClick},
    };
    for (const auto& [button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
    // Whatever a step of the sale asked or showed, and however it ended, the next scan belongs
    // in the label field: these run after the handlers above.
    for (QPushButton* button : {ChangeAmountOfChoosenProductToSellButton,
                                DeleteCurrentSummaryPositionButton, CancelCurrentSellingButton})
        connect(button, &QPushButton::clicked, this, &TfMainPanel::giveLabelTheKeyboard);
    connect(WorkerIDEdit, &QLineEdit::returnPressed, this, &TfMainPanel::giveLabelTheKeyboard);

    // A worker chosen from the list goes into the worker ID field, as if typed there.
    fListOfWorkers->setSaleTab(WorkerIDEdit, fEditWorkerData);

    cxSummaryGridDBTableView1->installEventFilter(this);
}

// The keys press the buttons, so they ask what the buttons ask and do nothing in check mode or
// with no mode chosen, where the buttons are off.
bool TfMainPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != cxSummaryGridDBTableView1 || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool digit = key->text().size() == 1 && key->text().front().isDigit();
    if (key->key() == Qt::Key_Delete)
        DeleteCurrentSummaryPositionButton->click();
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || digit)
        ChangeAmountOfChoosenProductToSellButton->click();
    else
        return false;
    return true;
}

void TfMainPanel::ProductIDEditKeyPress() {
    const QString productLabel = ProductIDEdit->text();
    if (productLabel.isEmpty())
        return;
    showTotals(); // the last sale's line has been read
    const QString productID = labelCode(productLabel);

    StoredProc& article = db.ibcspGetProductInfo;
    // A label longer than an order can hold is no label of this shop.
    const bool isLabel = db.ibcspWorkersPurchase.fits(QStringLiteral("I_LABEL"), productLabel) &&
                         article.fits(QStringLiteral("I_LABEL"), productID);
    if (isLabel) {
        article.close();
        article.setParam(QStringLiteral("I_LABEL"), productID);
        article.open();
    }
    if (!isLabel || article.eof() || article.asInteger(QStringLiteral("ODWO_ID_TO_RETURN")) == 0) {
        dialogs.showMessage(notFound);
        ProductIDEdit->clear();
        return;
    }
    cxSummaryGridDBTableView2->clear();
    if (article.asInteger(QStringLiteral("COUNT_AMOUNT_OF_ARTICLES")) <= 0)
        return;
    ProductIDEdit->clear();

    if (CheckProductRadioButton->isChecked()) {
        cxSummaryGrid->setCurrentWidget(cxSummaryGridDBTableView2);
        readListRows(article, QStringLiteral("COUNT_AMOUNT_OF_ARTICLES"), [this](StoredProc& a) {
            appendProductDetails(*cxSummaryGridDBTableView2, a, regional);
        });
    } else if (SellRadioButton->isChecked()) {
        cxSummaryGrid->setCurrentWidget(cxSummaryGridDBTableView1);
        readListRows(article, QStringLiteral("COUNT_AMOUNT_OF_ARTICLES"),
                     [&](StoredProc& a) { sellArticle(a, productLabel, productID); });
    } else {
        dialogs.showMessage(noMode);
    }
}

// An article in stock joins the basket once per name and label; a sold-out one may free the
// latest earlier purchase of it; a negative stock is left alone.
void TfMainPanel::sellArticle(const StoredProc& article, const QString& productLabel,
                              const QString& productID) {
    const qint64 amount = article.asInteger(QStringLiteral("AMOUNT_TO_RETURN"));
    const QString productName = article.asString(QStringLiteral("NAME_TO_RETURN"));
    if (amount > 0 && !hasRow(arrayForShoppingProcess, productName, productLabel))
        arrayForShoppingProcess.push_back(
            {article.asString(QStringLiteral("AMOUNT_TO_RETURN")), QStringLiteral("1"), productName,
             productLabel,
             grossPrice(article.asString(QStringLiteral("PRICE_TO_RETURN")), regional)});
    else if (amount == 0)
        soldOutDialogue(productID, productName);
    RefreshSummaryGrid();
}

// The purchases to undo are those of the moment the article is seen sold out. When another till
// undoes them while the cashier answers, this till says so and undoes nothing, rather than the
// purchase before them.
void TfMainPanel::soldOutDialogue(const QString& productID, const QString& productName) {
    const std::vector<EarlierPurchase> latest =
        latestPurchases(db.ibcspGetWorkersOrdersID, productID, productName);
    // Undoing another worker's purchase is the one question of the day that Enter must not
    // answer "TAK": the cashier reads whose purchase it is first.
    const QString undone = undoDetails(productName, latest, arrayWithDataOfWorkers, regional);
    if (!dialogs.confirmedDeliberately(soldOut, undone) ||
        !dialogs.confirmedDeliberately(soldOutAgain, undone))
        return;
    if (!rollBackPurchases(db, latest, productID, productName))
        dialogs.showMessage(alreadyUndone);
}

// In either mode the label field takes the keyboard, so the next scan lands there.
void TfMainPanel::CheckProductRadioButtonClick() {
    WorkerIDEdit->setEnabled(false);
    setBasketButtonsEnabled(false);
    cxSummaryGrid->setCurrentWidget(cxSummaryGridDBTableView2);
    ProductIDEdit->setFocus();
}

// A basket built before a look in check mode comes back as it was.
void TfMainPanel::SellRadioButtonClick() {
    WorkerIDEdit->setEnabled(true);
    setBasketButtonsEnabled(true);
    cxSummaryGrid->setCurrentWidget(cxSummaryGridDBTableView1);
    RefreshSummaryGrid();
    ProductIDEdit->setFocus();
}

void TfMainPanel::giveLabelTheKeyboard() {
    if (cxMainPageControl->currentWidget() == cxSellTabSheet)
        ProductIDEdit->setFocus();
}

void TfMainPanel::setBasketButtonsEnabled(bool enabled) {
    for (QPushButton* button :
         {CancelCurrentSellingButton, DeleteCurrentSummaryPositionButton, FinalizeSellButton,
          GenerateReportForSellButton, ChangeAmountOfChoosenProductToSellButton})
        button->setEnabled(enabled);
}

// The view is rebuilt from the basket, so record r shows basket row r. The cashier's place in
// it stays where it was, or on the last row when the basket got shorter; a basket that has rows
// always has one chosen, so the basket buttons act without a click into the grid first.
void TfMainPanel::RefreshSummaryGrid() {
    GridView& view = *cxSummaryGridDBTableView1;
    const int focused = view.focusedRow();
    showBasket(view, arrayForShoppingProcess);
    if (view.rowCount() > 0)
        view.setFocusedRow(std::clamp(focused, 0, view.rowCount() - 1));
    showTotals();
}

void TfMainPanel::showTotals() {
    cxSaleTotalsLabel->setText(QStringLiteral("Razem: ") +
                               piecesAndValue(basketTotals(arrayForShoppingProcess), regional));
}

// The cashier sees at once whom the number names, before anything is sold to them.
void TfMainPanel::WorkerIDEditKeyPress() {
    workerId = WorkerIDEdit->text();
    showBuyer();
}

void TfMainPanel::showBuyer() {
    const BuyerShown buyer = buyerShown(arrayWithDataOfWorkers, workerId);
    cxBuyerLabel->setText(buyer.text);
    cxBuyerLabel->setBackgroundRole(buyer.warning ? QPalette::Highlight : QPalette::Window);
    cxBuyerLabel->setForegroundRole(buyer.warning ? QPalette::HighlightedText
                                                  : QPalette::WindowText);
    cxBuyerLabel->setVisible(!buyer.text.isEmpty());
}

void TfMainPanel::SearchWorkerButtonClick() {
    if (arrayWithDataOfWorkers.empty()) {
        dialogs.showMessage(QStringLiteral("Program nie posiada pobranych danych pracowników"));
        return;
    }
    const QString surname = dialogs.inputBox(QStringLiteral("Proszę podać nazwisko pracownika"),
                                             QStringLiteral("Nazwisko pracownika: "));
    surnameOfWorkerToShow = regional.toUpper(surname);
    fListOfWorkers->showForSurname();
}

// The basket row behind the focused record of the basket view, or -1 when there is none.
int TfMainPanel::focusedBasketRow() const {
    const int row = cxSummaryGridDBTableView1->focusedRow();
    return row < static_cast<int>(arrayForShoppingProcess.size()) ? row : -1;
}

void TfMainPanel::ChangeAmountOfChoosenProductToSellButtonClick() {
    if (!dialogs.confirmed(
            QStringLiteral("Czy na pewno zmienić ilość do kupna zaznaczonego artykułu?")))
        return;
    const int row = focusedBasketRow();
    if (row < 0)
        return;
    const QString typed =
        dialogs.inputBox(QStringLiteral("Proszę podać nową ilość"), QStringLiteral("Nowa ilość: "));
    BasketRow& chosen = arrayForShoppingProcess[static_cast<size_t>(row)];
    const QString refusal = refusalOfNewAmount(typed, chosen.amountFromDatabase);
    if (!refusal.isEmpty()) {
        dialogs.showMessage(refusal);
        return;
    }
    chosen.amountToBuy = typed;
    showBasketRow(*cxSummaryGridDBTableView1, row, chosen);
    showTotals();
}

void TfMainPanel::DeleteCurrentSummaryPositionButtonClick() {
    if (!dialogs.confirmed(QStringLiteral("Czy na pewno usunąć zaznaczoną pozycję?")))
        return;
    const int row = focusedBasketRow();
    if (row < 0)
        return;
    arrayForShoppingProcess.erase(arrayForShoppingProcess.begin() + row);
    RefreshSummaryGrid();
}

// Nothing of the sale is in the database yet, so giving it up is a matter of the tab alone.
void TfMainPanel::CancelCurrentSellingButtonClick() {
    if (!dialogs.confirmed(QStringLiteral("Czy na pewno anulować obecne zakupy?")))
        return;
    resetSaleTab();
}

// The worker ID field keeps its enabled state and the grid its visible level.
void TfMainPanel::resetSaleTab() {
    uncheck(CheckProductRadioButton);
    uncheck(SellRadioButton);
    setBasketButtonsEnabled(false);
    workerId.clear();
    WorkerIDEdit->clear();
    ProductIDEdit->clear();
    cxSummaryGridDBTableView1->clear();
    cxSummaryGridDBTableView2->clear();
    arrayForShoppingProcess.clear();
    showBuyer();
    showTotals();
}
