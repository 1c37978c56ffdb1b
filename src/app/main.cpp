// Tarvik: the till of the employee furniture sale.

#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "db/DbComponents.h"
#include "platform/Regional.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>

namespace {

int refuseToStart(const QString& message) {
    std::fprintf(stderr, "Tarvik: %s\n", message.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Tarvik"), message);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const Regional& regional = Regional::polish();

    ConnectionSettings settings;
    DbComponents db(regional);
    try {
        settings = ConnectionSettings::load();
        databaseFile::prepareEmbedded(settings, regional);
        db.ibcdbTRALEX.open(settings);
    } catch (const SettingsError& e) {
        return refuseToStart(QString::fromStdString(e.what()));
    } catch (const DbError& e) {
        return refuseToStart(QStringLiteral("Nie można połączyć się z bazą danych %1:\n%2")
                                 .arg(settings.describe(), e.message()));
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvik - okno główne"));
    window.setCentralWidget(new QLabel(
        QStringLiteral("Połączono z bazą danych %1").arg(settings.describe()), &window));
    window.resize(1507, 630);
    window.show();
    const int rc = app.exec();
    db.closeAll();
    return rc;
}
