// Tarvik: the till of the employee furniture sale.

#include "app/TfMainPanel.h"
#include "app/TillStart.h"
#include "db/ConnectionSettings.h"
#include "platform/QtDialogs.h"
#include "platform/Regional.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    TerminationSignals::blockInEveryThread(); // before Qt or Firebird start any thread
    QApplication app(argc, argv);
    QtDialogs dialogs;
    const std::unique_ptr<TfMainPanel> fMainPanel =
        startTill(dialogs, Regional::polish(), [] { return ConnectionSettings::load(); });
    if (!fMainPanel)
        return 1;
    dialogs.setParentWidget(fMainPanel.get());
    // The till ends only through its shutdown step; the message loop ends with it.
    QObject::connect(fMainPanel.get(), &TfMainPanel::tillEnded, &app,
                     [] { QCoreApplication::exit(0); });
    // The end of the cashier's session closes the till in order, without a question.
    const TerminationSignals sessionEnd([&] { fMainPanel->shutdown(); });
    fMainPanel->show();
    return app.exec();
}
