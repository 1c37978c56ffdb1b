#pragma once

#include <QWidget>

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Regional;
struct TillState;

// The worker data editor: corrects one worker's address, postcode, street line and plant code in
// the roster. Created hidden with the main window and shown on top of it without blocking it.
class TfEditWorkerData : public QWidget {
    Q_OBJECT

public:
    TfEditWorkerData(TillState& till, Dialogs& dialogs, const Regional& regional, QWidget* parent);

private:
    TillState& till;
    Dialogs& dialogs;

    QLineEdit* AddressEdit;
    QLineEdit* PostCodeEdit;
    QLineEdit* StreetEdit;
    QRadioButton* OlReInstitutionRadioButton;
    QRadioButton* DbInstitutionRadioButton;
    QPushButton* CancelButton;
    QPushButton* SaveChangesButton;
};
