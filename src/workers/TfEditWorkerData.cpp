#include "workers/TfEditWorkerData.h"

#include "workers/GridPanel.h"
#include "workers/TillState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfEditWorkerData::TfEditWorkerData(TillState& till, Dialogs& dialogs, const Regional& regional,
                                   QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , till(till)
    , dialogs(dialogs) {
    setObjectName(QStringLiteral("fEditWorkerData"));
    setWindowTitle(QStringLiteral("Tarvik - edycja danych pracownika"));
    setFont(tahoma(11));
    resize(461, 528);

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
    CancelButton = gp->addButton(QStringLiteral("CancelButton"), QStringLiteral("ANULUJ"),
                                 tahoma(11), QStyle::SP_DialogCancelButton, {9, 0, 1, 3});
    SaveChangesButton =
        gp->addButton(QStringLiteral("SaveChangesButton"), QStringLiteral("Zapisz zmiany"),
                      tahoma(11), QStyle::SP_DialogSaveButton, {9, 7, 1, 3});
}
