#pragma once

#include <QString>
#include <QWidget>

class Dialogs;
class GridView;
class QLineEdit;
class QPushButton;
class Regional;
class TfEditWorkerData;
struct TillState;

// The worker list dialog: the roster's workers of one surname, from which the cashier takes the
// buyer or opens a worker's address data in the worker data editor. Created hidden with the
// main window and shown on top of it without blocking it.
class TfListOfWorkers : public QWidget {
    Q_OBJECT

public:
    TfListOfWorkers(TillState& till, Dialogs& dialogs, const Regional& regional, QWidget* parent);

    // The sale tab's worker ID field, into which a chosen worker goes, and the worker data
    // editor. Set by the main window once all three windows exist.
    void setSaleTab(QLineEdit* WorkerIDEdit, TfEditWorkerData* fEditWorkerData);

    // Shows the workers of the surname asked last; a list already open is filled anew.
    void showForSurname();

    // The list, where the worker data editor shows a correction at once.
    GridView& workersGrid() { return *cxListOfWorkersGridDBTableView1; }

    // The worker chosen for the worker data editor, as the list shows it.
    QString Address;
    QString PostCode;
    QString Street;
    QString Institution;
    // The second reference number as the list shows it, which is what the editor matches: it
    // need not be a number (P-1001) and may carry leading zeros (007).
    QString referenceNumber;
    int indexOfChoosenWorkerFromGridToEdit = 0;
    bool IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers = false;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void ChooseWorkerButtonClick();
    void EditDataOfChoosenWorkerButtonClick();
    void CloseButtonClick();

    TillState& till;
    Dialogs& dialogs;
    QLineEdit* WorkerIDEdit = nullptr;
    TfEditWorkerData* fEditWorkerData = nullptr;

    GridView* cxListOfWorkersGridDBTableView1;
    QPushButton* CloseButton;
    QPushButton* EditDataOfChoosenWorkerButton;
    QPushButton* ChooseWorkerButton;
};
