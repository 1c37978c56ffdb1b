#pragma once

#include <QWidget>

class Dialogs;
class GridView;
class QPushButton;
class Regional;
struct TillState;

// The worker list dialog: the roster's workers of one surname, from which the cashier takes the
// buyer or opens a worker's address data in the worker data editor. Created hidden with the
// main window and shown on top of it without blocking it.
class TfListOfWorkers : public QWidget {
    Q_OBJECT

public:
    TfListOfWorkers(TillState& till, Dialogs& dialogs, const Regional& regional, QWidget* parent);

private:
    TillState& till;
    Dialogs& dialogs;

    GridView* cxListOfWorkersGridDBTableView1;
    QPushButton* CloseButton;
    QPushButton* EditDataOfChoosenWorkerButton;
    QPushButton* ChooseWorkerButton;
};
