#include "workers/TfEditWorkerData.h"

#include "grid/GridPanel.h"
#include "grid/GridView.h"
#include "ui/KeyboardReturn.h"
#include "ui/ScannerGuard.h"
#include "ui/SlotGuard.h"
#include "workers/TfListOfWorkers.h"
#include "workers/TillState.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString olRePlant = QStringLiteral("OL,RE");
const QString dbPlant = QStringLiteral("DB");
const QString editorTitle = QStringLiteral("Tarvik - edycja danych pracownika");
const QString saveQuestion = QStringLiteral("Czy na pewno zapisać wprowadzone zmiany?");
const QString dropQuestion = QStringLiteral(
    "Czy porzucić niezapisane zmiany danych poprzedniego pracownika i edytować wybranego?");
const QString nobodyToSave =
    QStringLiteral("Nie wybrano pracownika, którego dane można zapisać. Wybierz go na liście "
                   "pracowników przyciskiem „Edytuj dane pracownika”.");

// The list's column of the second reference number, which names the worker of a list row.
constexpr int listSecondReferenceNumberColumn = 6;

} // namespace

TfEditWorkerData::TfEditWorkerData(TillState& till, Dialogs& dialogs, const Regional& regional,
                                   QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , till(till)
    , dialogs(dialogs) {
    setObjectName(QStringLiteral("fEditWorkerData"));
    setWindowTitle(editorTitle);
    setFont(tahoma(11));
    resize(461, 528);
    // It stays open beside the sale tab: a scan that lands here must not press its buttons.
    ScannerGuard::watch(this);

    auto* gp = new GridPanel(QStringLiteral("gpEditWorkerDataPanel"), 10, 10, regional, this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(gp);

    const QFont labels = arial(16);
    const QFont fields = arial(20);
    const Qt::Alignment centred = Qt::AlignCenter;
    gp->addLabel(QStringLiteral("AddressCxLabel"), QStringLiteral("Adres"), labels, {0, 0, 1, 3},
                 centred);
    AddressEdit = gp->addEdit(QStringLiteral("AddressEdit"), fields, {0, 3, 1, 7});
    gp->addLabel(QStringLiteral("PostCodeCxLabel"), QStringLiteral("KOD_POCZTOWY"), labels,
                 {2, 0, 1, 3}, centred);
    PostCodeEdit = gp->addEdit(QStringLiteral("PostCodeEdit"), fields, {2, 3, 1, 7});
    gp->addLabel(QStringLiteral("StreetCxLabel"), QStringLiteral("Ulica"), labels, {4, 0, 1, 3},
                 centred);
    StreetEdit = gp->addEdit(QStringLiteral("StreetEdit"), fields, {4, 3, 1, 7});
    gp->addLabel(QStringLiteral("InstitutionCxLabel"), QStringLiteral("ZAKŁAD"), labels,
                 {6, 0, 1, 3}, centred);
    OlReInstitutionRadioButton = gp->addRadioButton(QStringLiteral("OlReInstitutionRadioButton"),
                                                    QStringLiteral("OL,RE"), fields, {6, 3, 1, 3});
    DbInstitutionRadioButton = gp->addRadioButton(QStringLiteral("DbInstitutionRadioButton"),
                                                  QStringLiteral("DB"), fields, {6, 6, 1, 3});
    // A till without a window manager shows no title bar: whose data these are is said here too.
    QFont named = arial(20);
    named.setBold(true);
    WorkerNameCxLabel =
        gp->addLabel(QStringLiteral("WorkerNameCxLabel"), QString(), named, {7, 0, 2, 10}, centred);
    WorkerNameCxLabel->setWordWrap(true);
    CancelButton = gp->addButton(QStringLiteral("CancelButton"), QStringLiteral("ANULUJ"),
                                 tahoma(11), QStyle::SP_DialogCancelButton, {9, 0, 1, 3});
    assignKey(CancelButton, Qt::Key_Escape);
    SaveChangesButton =
        gp->addButton(QStringLiteral("SaveChangesButton"), QStringLiteral("Zapisz zmiany"),
                      tahoma(11), QStyle::SP_DialogSaveButton, {9, 7, 1, 3});

    connectGuarded(SaveChangesButton, &QPushButton::clicked, this, dialogs,
                   &TfEditWorkerData::SaveChangesButtonClick);
    connectGuarded(CancelButton, &QPushButton::clicked, this, dialogs,
                   &TfEditWorkerData::CancelButtonClick);
}

void TfEditWorkerData::setListOfWorkers(TfListOfWorkers* listOfWorkers) {
    list = listOfWorkers;
}

void TfEditWorkerData::setFinalizeSellButtonPress(std::function<void()> press) {
    pressFinalizeSellButton = std::move(press);
}

void TfEditWorkerData::showOnTop() {
    show();
    raise();
    KeyboardReturn::giveKeyboardTo(this);
}

void TfEditWorkerData::showListWorker() {
    openedFrom = list;
    showFilledBy(editing != Editing::ListWorker || referenceNumber != list->referenceNumber ||
                     listRow != list->indexOfChoosenWorkerFromGridToEdit,
                 &TfEditWorkerData::fillInListWorker);
}

void TfEditWorkerData::showBuyer(const QString& workerId) {
    buyerId = workerId;
    openedFrom = nullptr; // finalisation, on the main window
    showFilledBy(editing != Editing::Buyer || referenceNumberFromFMainPanel != workerId,
                 &TfEditWorkerData::fillInBuyer);
}

void TfEditWorkerData::showFilledBy(bool otherWorker, void (TfEditWorkerData::*fillIn)()) {
    if (isVisible() && otherWorker && (entries() == filledIn || dialogs.confirmed(dropQuestion)))
        (this->*fillIn)();
    showOnTop();
}

// Only a showing that puts the editor on the screen fills it; one that merely restores it keeps
// what was typed.
void TfEditWorkerData::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    AddressEdit->setFocus();
}

void TfEditWorkerData::closeEvent(QCloseEvent* event) {
    event->ignore();
    waiveWorkerDataCheck();
    handBackToFinalisation();
}

// A window manager gives the keyboard to a window still open once the editor is gone; a till
// without one leaves it with no window at all, so the list's keys and the main window's
// shortcuts would do nothing until the cashier clicked somewhere.
void TfEditWorkerData::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        windowToReturnTo()->activateWindow();
}

QWidget* TfEditWorkerData::windowToReturnTo() const {
    return openedFrom && openedFrom->isVisible() ? openedFrom : parentWidget()->window();
}

// A question finalisation asks gives the keyboard back to the window under it, the main window,
// even while the list the editor was opened from still covers it: once finalisation is done the
// keyboard goes back to the list for good.
void TfEditWorkerData::handBackToFinalisation() {
    pressFinalizeSellButton();
    if (!isVisible())
        KeyboardReturn::giveKeyboardTo(windowToReturnTo());
}

// With both flags set the sale path has the last word: the editor shows the buyer.
void TfEditWorkerData::FormShow() {
    editing = Editing::Nobody;
    if (list->IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers)
        fillInListWorker();
    if (till.IfFinalizeSellButtonClickInFMainPanel)
        fillInBuyer();
}

void TfEditWorkerData::fillInListWorker() {
    showWorker(list->Address, list->PostCode, list->Street, list->Institution);
    referenceNumber = list->referenceNumber;
    listRow = list->indexOfChoosenWorkerFromGridToEdit;
    editing = Editing::ListWorker;
    filledIn = entries();
    nameWorker(referenceNumber);
}

// The list's worker, if the editor held one, is dropped for the buyer.
void TfEditWorkerData::fillInBuyer() {
    showWorker(till.Address, till.PostCode, till.Street, till.Institution);
    referenceNumberFromFMainPanel = buyerId;
    list->IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers = false;
    editing = Editing::Buyer;
    filledIn = entries();
    nameWorker(referenceNumberFromFMainPanel);
}

// Two workers may share a surname, or an address: the title and the editor itself say whose data
// are corrected.
void TfEditWorkerData::nameWorker(const QString& id) {
    const Worker* worker = findWorker(till.arrayWithDataOfWorkers, id);
    const QString name =
        worker ? QStringLiteral("%1 %2 (%3)")
                     .arg((*worker)[Worker::FirstName], (*worker)[Worker::Surname], id)
               : QString();
    setWindowTitle(name.isEmpty() ? editorTitle : QStringLiteral("%1: %2").arg(editorTitle, name));
    WorkerNameCxLabel->setText(name);
}

// A plant code other than the two of the radio buttons (such as "-") leaves the radio buttons
// as they were, so it is kept when the cashier chooses none.
void TfEditWorkerData::showWorker(const QString& address, const QString& postCode,
                                  const QString& street, const QString& institution) {
    AddressEdit->setText(address);
    PostCodeEdit->setText(postCode);
    StreetEdit->setText(street);
    if (institution == olRePlant)
        OlReInstitutionRadioButton->setChecked(true);
    if (institution == dbPlant)
        DbInstitutionRadioButton->setChecked(true);
}

QString TfEditWorkerData::chosenInstitution() const {
    if (OlReInstitutionRadioButton->isChecked())
        return olRePlant;
    if (DbInstitutionRadioButton->isChecked())
        return dbPlant;
    return {};
}

QStringList TfEditWorkerData::entries() const {
    return {AddressEdit->text(), PostCodeEdit->text(), StreetEdit->text(), chosenInstitution()};
}

void TfEditWorkerData::correct(Worker& worker) const {
    worker[Worker::Address] = AddressEdit->text();
    worker[Worker::Postcode] = PostCodeEdit->text();
    worker[Worker::StreetLine] = StreetEdit->text();
    const QString institution = chosenInstitution();
    if (!institution.isEmpty())
        worker[Worker::PlantCode] = institution;
}

// The list's columns of the corrected values: address, postcode, street line, plant code.
void TfEditWorkerData::showInList(GridView& grid, int row) const {
    grid.setCell(row, 2, AddressEdit->text());
    grid.setCell(row, 3, PostCodeEdit->text());
    grid.setCell(row, 4, StreetEdit->text());
    const QString institution = chosenInstitution();
    if (!institution.isEmpty())
        grid.setCell(row, 5, institution);
}

// The save is for the worker the fields show, whatever happened to the flags meanwhile.
void TfEditWorkerData::SaveChangesButtonClick() {
    if (editing == Editing::Nobody)
        return dialogs.showMessage(nobodyToSave);
    if (!dialogs.confirmed(saveQuestion))
        return;
    if (editing == Editing::ListWorker)
        saveOnListPath();
    else
        saveOnSalePath();
}

// The worker is found by the second reference number exactly as the list shows it, so a number
// written with leading zeros, or with letters, is found too. Every roster row of that number is
// corrected, and so is the worker's row of the list, unless a new search has filled the list
// with other workers since.
void TfEditWorkerData::saveOnListPath() {
    for (Worker& worker : till.arrayWithDataOfWorkers)
        if (worker[Worker::SecondReferenceNumber] == referenceNumber)
            correct(worker);
    GridView& grid = list->workersGrid();
    if (listRow >= 0 && listRow < grid.rowCount() &&
        grid.cellText(listRow, listSecondReferenceNumberColumn) == referenceNumber)
        showInList(grid, listRow);
    list->IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers = false;
    editing = Editing::Nobody;
    hide();
}

// The rows of the buyer finalisation looked up, by either number.
void TfEditWorkerData::saveOnSalePath() {
    for (Worker& worker : till.arrayWithDataOfWorkers)
        if (worker.matches(referenceNumberFromFMainPanel))
            correct(worker);
    editing = Editing::Nobody;
    till.IfFinalizeSellButtonClickInFMainPanel = false;
    till.delayInFinalizeSellButtonClickInFMainPanel = true;
    hide();
    pressFinalizeSellButton();
}

void TfEditWorkerData::CancelButtonClick() {
    waiveWorkerDataCheck();
    hide();
    handBackToFinalisation();
}

void TfEditWorkerData::waiveWorkerDataCheck() {
    list->IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers = false;
    till.IfFinalizeSellButtonClickInFMainPanel = false;
    till.delayInFinalizeSellButtonClickInFMainPanel = true;
}
