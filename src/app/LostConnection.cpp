#include "app/LostConnection.h"

#include "core/TillLog.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "ui/Dialogs.h"

namespace {

const QString retry = QStringLiteral("Spróbuj ponownie");

QString details(const DbError& e) {
    return QStringLiteral("\n\nPowód podany przez bazę danych: ") + e.reason();
}

} // namespace

bool tellLostConnection(Dialogs& dialogs, Connection& connection, const std::exception& failure) {
    const auto* lost = dynamic_cast<const DbError*>(&failure);
    if (!lost || !lost->connectionLost())
        return false;
    const QString done =
        lost->progress().isEmpty()
            ? QStringLiteral("Ostatnia czynność nie została dokończona; to, co baza danych "
                             "potwierdziła wcześniej, jest zapisane.")
            : lost->progress();
    const QString text =
        QStringLiteral("Utracono połączenie z bazą danych.\n%1\nKasa połączy się ponownie przy "
                       "następnej czynności albo od razu po wybraniu „%2”.")
            .arg(done, retry) +
        details(*lost);
    // What was written and what waits is what the shop needs afterwards, so the log keeps it as
    // the cashier read it (a question box, unlike an error box, logs nothing of itself).
    tillLog::write(QStringLiteral("ERROR"), text);
    if (dialogs.myMessageDialog(text, {retry, QStringLiteral("OK")}) != ModalResult::Yes)
        return true;
    try {
        connection.reconnectIfLost();
        dialogs.showMessage(QStringLiteral(
            "Połączenie z bazą danych zostało przywrócone. Powtórz ostatnią czynność."));
    } catch (const DbError& again) {
        dialogs.showError(QStringLiteral("Nadal brak połączenia z bazą danych. Kasa spróbuje "
                                         "ponownie przy następnej czynności.") +
                          details(again));
    }
    return true;
}
