#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class Dialogs;
class GridView;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Regional;
class TfListOfWorkers;
struct TillState;
struct Worker;

// The worker data editor: corrects one worker's address, postcode, street line and plant code in
// the roster. Created hidden with the main window and shown on top of it without blocking it,
// either from the worker list (list path) or by sale finalisation when the buyer's data are
// incomplete (sale path). Nothing is written to the database here: the corrected data travel
// with the worker's purchases.
class TfEditWorkerData : public QWidget {
    Q_OBJECT

public:
    TfEditWorkerData(TillState& till, Dialogs& dialogs, const Regional& regional, QWidget* parent);

    // The list path reads the chosen worker from the worker list and shows the correction there.
    void setListOfWorkers(TfListOfWorkers* list);
    // Pressing the main window's "Sprzedaj wybrane artykuły": runs sale finalisation at once,
    // even while the button is disabled.
    void setFinalizeSellButtonPress(std::function<void()> press);

    // Shows the worker the list has chosen for editing (list path), or the buyer `workerId`
    // whose data sale finalisation found incomplete (sale path). An editor already open on
    // another worker is filled anew, after the cashier agrees to drop what was typed for the one
    // before; otherwise it keeps that worker. Either way a save corrects the worker it shows.
    void showListWorker();
    void showBuyer(const QString& workerId);

protected:
    void showEvent(QShowEvent* event) override;
    // The title-bar close hands back to sale finalisation like "ANULUJ", but the editor stays
    // on the screen: finalisation hides it once it gets past the buyer's lookup.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Shows the editor without blocking the other windows. When it is already on the screen it
    // only comes to the front, keeping what the cashier has typed.
    void showOnTop();
    void FormShow();
    void SaveChangesButtonClick();
    void CancelButtonClick();

    void fillInListWorker();
    void fillInBuyer();
    // Fills the fields anew when the editor is not on the screen, or shows another worker whose
    // typing the cashier agrees to drop; then shows it on top.
    void showFilledBy(bool otherWorker, void (TfEditWorkerData::*fillIn)());
    void nameWorker(const QString& id);
    void showWorker(const QString& address, const QString& postCode, const QString& street,
                    const QString& institution);
    // "OL,RE" or "DB" as chosen with the radio buttons; empty when neither is chosen.
    QString chosenInstitution() const;
    // The address, postcode, street line and chosen plant as they stand.
    QStringList entries() const;
    void correct(Worker& worker) const;
    void showInList(GridView& grid, int row) const;
    void saveOnListPath();
    void saveOnSalePath();
    // Sale finalisation goes on without the worker data check.
    void waiveWorkerDataCheck();
    // Leaving without a save: sale finalisation goes on, then the keyboard goes back.
    void handBackToFinalisation();
    QWidget* windowToReturnTo() const;

    TillState& till;
    Dialogs& dialogs;
    TfListOfWorkers* list = nullptr;
    std::function<void()> pressFinalizeSellButton;
    // Where the keyboard goes when the editor is left: the list it was opened from, while that
    // is on the screen; otherwise the main window.
    QWidget* openedFrom = nullptr;

    // Whose data the fields hold, and so whose roster rows a save corrects: flags of the list and
    // of finalisation can change while the editor is open, the worker it shows does not.
    enum class Editing { Nobody, ListWorker, Buyer };
    Editing editing = Editing::Nobody;

    // List path: the worker's second reference number, as the worker list shows it, and the
    // worker's row of the list.
    QString referenceNumber;
    int listRow = -1;
    // What FormShow put into the fields, to tell whether the cashier has typed anything since.
    QStringList filledIn;
    // Sale path: the buyer finalisation looked up, and the one the fields show.
    QString buyerId;
    QString referenceNumberFromFMainPanel;

    QLabel* WorkerNameCxLabel;
    QLineEdit* AddressEdit;
    QLineEdit* PostCodeEdit;
    QLineEdit* StreetEdit;
    QRadioButton* OlReInstitutionRadioButton;
    QRadioButton* DbInstitutionRadioButton;
    QPushButton* CancelButton;
    QPushButton* SaveChangesButton;
};
