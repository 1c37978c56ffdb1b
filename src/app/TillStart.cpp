#include "app/TillStart.h"

#include "app/TfMainPanel.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "platform/Dialogs.h"

#include <cstdio>

namespace {

void refuseToStart(Dialogs& dialogs, const QString& reason) {
    // Also on the terminal, for a till started where no window can be shown.
    std::fprintf(stderr, "Tarvik: %s\n", reason.toLocal8Bit().constData());
    dialogs.showError(reason);
}

} // namespace

std::unique_ptr<TfMainPanel> startTill(Dialogs& dialogs, const Regional& regional,
                                       const std::function<ConnectionSettings()>& loadSettings) {
    ConnectionSettings settings;
    try {
        settings = loadSettings();
        databaseFile::prepareEmbedded(settings, regional);
        return std::make_unique<TfMainPanel>(dialogs, regional, settings);
    } catch (const SettingsError& e) {
        refuseToStart(dialogs, QString::fromUtf8(e.what()));
    } catch (const DbError& e) {
        refuseToStart(dialogs, QStringLiteral("Nie można połączyć się z bazą danych %1:\n%2")
                                   .arg(settings.describe(), e.message()));
    }
    return nullptr;
}
