#include "workers/TfListOfWorkers.h"

#include "platform/GridView.h"
#include "workers/GridPanel.h"
#include "workers/TillState.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfListOfWorkers::TfListOfWorkers(TillState& till, Dialogs& dialogs, const Regional& regional,
                                 QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , till(till)
    , dialogs(dialogs) {
    setObjectName(QStringLiteral("fListOfWorkers"));
    setWindowTitle(QStringLiteral("Tarvik - lista pracowników"));
    setFont(tahoma(11));
    resize(1106, 602);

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
    EditDataOfChoosenWorkerButton = gp->addButton(QStringLiteral("EditDataOfChoosenWorkerButton"),
                                                  QStringLiteral("Edytuj dane pracownika"), buttons,
                                                  QStyle::SP_FileDialogDetailedView, {9, 5, 1, 3});
    ChooseWorkerButton =
        gp->addButton(QStringLiteral("ChooseWorkerButton"), QStringLiteral("Kontynuuj zakupy"),
                      buttons, QStyle::SP_DialogApplyButton, {9, 8, 1, 2});
}
