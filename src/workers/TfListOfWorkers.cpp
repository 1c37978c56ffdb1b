#include "workers/TfListOfWorkers.h"

#include "grid/GridPanel.h"
#include "grid/GridUpdate.h"
#include "grid/GridView.h"
#include "ui/Dialogs.h"
#include "ui/KeyboardReturn.h"
#include "ui/ScannerGuard.h"
#include "ui/SlotGuard.h"
#include "workers/TfEditWorkerData.h"
#include "workers/TillState.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list's columns: column c shows roster slot c + 1, from the first name to the second
// reference number.
enum ListColumn {
    FirstNameColumn,
    SurnameColumn,
    AddressColumn,
    PostCodeColumn,
    StreetColumn,
    PlantColumn,
    SecondReferenceNumberColumn,
    ListColumnCount
};

bool hasSurname(const Worker& worker, const QString& surname) {
    return worker[Worker::Surname] == surname;
}

void appendWorker(GridView& grid, const Worker& worker) {
    const int row = grid.appendRow();
    for (int column = FirstNameColumn; column < ListColumnCount; ++column)
        grid.setCell(row, column, worker.values[static_cast<size_t>(column) + Worker::FirstName]);
}

} // namespace

TfListOfWorkers::TfListOfWorkers(TillState& till, Dialogs& dialogs, const Regional& regional,
                                 QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , till(till)
    , dialogs(dialogs) {
    setObjectName(QStringLiteral("fListOfWorkers"));
    setWindowTitle(QStringLiteral("Tarvik - lista pracowników"));
    setFont(tahoma(11));
    resize(1106, 602);
    // It stays open beside the sale tab: a scan that lands here must not press its buttons.
    ScannerGuard::watch(this);

    auto* gp = new GridPanel(QStringLiteral("gpListOfWorkersPanel"), 10, 10, regional, this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(gp);

    QStackedWidget* grid =
        gp->addGrid(QStringLiteral("cxListOfWorkersGrid"), arial(13), {0, 0, 9, 10});
    cxListOfWorkersGridDBTableView1 =
        gp->addGridLevel(grid, QStringLiteral("cxListOfWorkersGridDBTableView1"),
                         {{QStringLiteral("IMIE"), 178},
                          {QStringLiteral("NAZWISKO"), 187},
                          {QStringLiteral("ADRES"), 176},
                          {QStringLiteral("KOD_POCZTOWY"), 171},
                          {QStringLiteral("ULICA"), 200},
                          {QStringLiteral("ZAKŁAD"), 78},
                          {QStringLiteral("NR_EWIDENCYJNY"), 184}});

    gp->setButtonIconSize(48);
    const QFont buttons = tahoma(11);
    CloseButton = gp->addButton(QStringLiteral("CloseButton"), QStringLiteral("Zamknij"), buttons,
                                QStyle::SP_DialogCloseButton, {9, 0, 1, 2});
    assignKey(CloseButton, Qt::Key_Escape);
    EditDataOfChoosenWorkerButton = gp->addButton(QStringLiteral("EditDataOfChoosenWorkerButton"),
                                                  QStringLiteral("Edytuj dane pracownika"), buttons,
                                                  QStyle::SP_FileDialogDetailedView, {9, 5, 1, 3});
    ChooseWorkerButton =
        gp->addButton(QStringLiteral("ChooseWorkerButton"), QStringLiteral("Kontynuuj zakupy"),
                      buttons, QStyle::SP_DialogApplyButton, {9, 8, 1, 2});

    connectGuarded(CloseButton, &QPushButton::clicked, this, dialogs,
                   &TfListOfWorkers::CloseButtonClick);
    connectGuarded(EditDataOfChoosenWorkerButton, &QPushButton::clicked, this, dialogs,
                   &TfListOfWorkers::EditDataOfChoosenWorkerButtonClick);
    connectGuarded(ChooseWorkerButton, &QPushButton::clicked, this, dialogs,
                   &TfListOfWorkers::ChooseWorkerButtonClick);
}

void TfListOfWorkers::setSaleTab(QLineEdit* WorkerIDEdit, TfEditWorkerData* fEditWorkerData) {
    this->WorkerIDEdit = WorkerIDEdit;
    this->fEditWorkerData = fEditWorkerData;
}

// A list left open from an earlier search would otherwise keep showing that surname. A surname
// nobody has is said at once rather than shown as an empty list; a cancelled search shows nothing.
void TfListOfWorkers::showForSurname() {
    const QString& surname = till.surnameOfWorkerToShow;
    if (surname.isEmpty() ||
        std::none_of(till.arrayWithDataOfWorkers.begin(), till.arrayWithDataOfWorkers.end(),
                     [&surname](const Worker& worker) { return hasSurname(worker, surname); })) {
        hide();
        if (!surname.isEmpty())
            dialogs.showMessage(QStringLiteral("Brak pracowników o nazwisku %1").arg(surname));
        return;
    }
    if (isVisible())
        FormShow();
    show();
    raise();
    KeyboardReturn::giveKeyboardTo(this);
    // The cashier goes on from the keyboard: the arrows choose the worker, Enter takes them.
    cxListOfWorkersGridDBTableView1->setFocus();
}

void TfListOfWorkers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back from the task bar is no new showing.
    if (!event->spontaneous())
        guarded(dialogs, [this] { FormShow(); })();
}

// The first worker is chosen at once, so a single match is taken with one press.
void TfListOfWorkers::FormShow() {
    GridView& grid = *cxListOfWorkersGridDBTableView1;
    {
        GridUpdate update(grid.gridModel());
        grid.clear();
        for (const Worker& worker : till.arrayWithDataOfWorkers)
            if (hasSurname(worker, till.surnameOfWorkerToShow))
                appendWorker(grid, worker);
    }
    if (grid.rowCount() > 0)
        grid.setFocusedRow(0);
    IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers = false;
}

// The number goes into the sale tab's worker ID field followed by an Enter, so the field takes
// it as the buyer's ID exactly as if the cashier had typed it there. In check mode that field is
// off: the cashier is told so and nothing is handed over.
void TfListOfWorkers::ChooseWorkerButtonClick() {
    if (!dialogs.confirmed(QStringLiteral("Czy na pewno wybrać tego pracownika?")))
        return;
    const int row = cxListOfWorkersGridDBTableView1->focusedRow();
    if (row < 0)
        return;
    if (!WorkerIDEdit->isEnabled()) {
        dialogs.showError(QStringLiteral(
            "Pole ID pracownika jest wyłączone w trybie „Sprawdź produkt”, więc nie można do "
            "niego przekazać wybranego pracownika. Wybierz tryb „Sprzedaż” i spróbuj ponownie."));
        return;
    }
    WorkerIDEdit->setText(
        cxListOfWorkersGridDBTableView1->cellText(row, SecondReferenceNumberColumn));
    WorkerIDEdit->activateWindow();
    WorkerIDEdit->setFocus();
    // The event queue owns the posted event.
    QCoreApplication::postEvent(WorkerIDEdit,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    hide();
}

void TfListOfWorkers::EditDataOfChoosenWorkerButtonClick() {
    if (!dialogs.confirmed(
            QStringLiteral("Czy na pewno przejść do edycji danych tego pracownika?")))
        return;
    IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers = true;
    const GridView& grid = *cxListOfWorkersGridDBTableView1;
    const int row = grid.focusedRow();
    if (row < 0)
        return;
    referenceNumber = grid.cellText(row, SecondReferenceNumberColumn);
    indexOfChoosenWorkerFromGridToEdit = row;
    Address = grid.cellText(row, AddressColumn);
    PostCode = grid.cellText(row, PostCodeColumn);
    Street = grid.cellText(row, StreetColumn);
    // A worker of no known plant leaves the plant of the worker edited before.
    const QString plant = grid.cellText(row, PlantColumn);
    if (plant == QLatin1String("OL,RE") || plant == QLatin1String("DB"))
        Institution = plant;
    fEditWorkerData->showListWorker();
}

// The title-bar close hides the list too: it is kept for the next search.
void TfListOfWorkers::CloseButtonClick() {
    hide();
}

// Enter on the list takes the focused worker, as "Kontynuuj zakupy" does.
void TfListOfWorkers::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == cxListOfWorkersGridDBTableView1) {
        ChooseWorkerButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The keyboard goes back to the sale tab, where the next scan belongs; without a window manager
// nobody else would give it back.
void TfListOfWorkers::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous() && parentWidget())
        parentWidget()->window()->activateWindow();
}
