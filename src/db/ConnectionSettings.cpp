/*
 * Builds the connection settings from three layers in turn: the struct's defaults, the [database]
 * group of the INI file when that file exists, and then any TARVIK_DB_* environment variable,
 * which replaces one field each. The port travels as text together with a note of where it came
 * from, so it is checked only once, after all layers, and the error names its true source. The
 * database path default is chosen last because it depends on the final host. attachString() and
 * describe() only format the loaded values.
 */
#include "db/ConnectionSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The database path used with a server host when neither the file nor the environment names one.
const QString serverDefaultPath = QStringLiteral("/baza/tarvik.fdb");

void refuseReadableSecret(const QString& iniFile) {
    const QFileDevice::Permissions p = QFileInfo(iniFile).permissions();
    // Only the group and other read bits count; the owner's bits are not checked.
    if (p & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw SettingsError(
            QStringLiteral("Plik ustawień %1 zawiera hasło, a mogą go czytać inni użytkownicy. "
                           "Ogranicz dostęp poleceniem: chmod 600 %1")
                .arg(iniFile)
                .toStdString());
}

// The same rule for the file and the environment: a whole number from 1 to 65535.
int portNumber(const QString& text, const QString& where) {
    bool ok = false;
    // Surrounding spaces are dropped, so " 3050 " gives 3050; "3050x" leaves ok false, and "70000"
    // converts but fails the range test.
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw SettingsError(
            QStringLiteral(
                "Numer portu bazy danych (%1) musi być liczbą od 1 do 65535, a jest: „%2”")
                .arg(where, text)
                .toStdString());
    return port;
}

} // namespace

QString ConnectionSettings::attachString() const {
    if (embedded())
        return databasePath;
    // For example host "srv", port 3050 and path "/baza/tarvik.fdb" give
    // "srv/3050:/baza/tarvik.fdb".
    return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(databasePath);
}

QString ConnectionSettings::describe() const {
    // Built from attachString() and the user alone, so the password never reaches a message.
    return QStringLiteral("%1 (użytkownik %2)").arg(attachString(), user);
}

QString ConnectionSettings::defaultIniFile(const QProcessEnvironment& env) {
    // An unset variable and one set to an empty string both fall back to ~/.config.
    QString configHome = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/tarvik/tarvik.conf");
}

QString ConnectionSettings::defaultEmbeddedPath(const QProcessEnvironment& env) {
    QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/tarvik/tarvik.fdb");
}

ConnectionSettings ConnectionSettings::load() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    return load(env, defaultIniFile(env));
}

ConnectionSettings ConnectionSettings::load(const QProcessEnvironment& env,
                                            const QString& iniFile) {
    ConnectionSettings s;
    QString portText, portSource;
    // A missing INI file is not an error: the defaults and the environment alone decide.
    if (QFileInfo::exists(iniFile)) {
        QSettings ini(iniFile, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError)
            throw SettingsError(
                QStringLiteral("Nie można odczytać pliku ustawień %1").arg(iniFile).toStdString());
        ini.beginGroup(QStringLiteral("database"));
        if (ini.contains(QStringLiteral("password"))) {
            // The permission check runs only when the file holds a password key, and before the
            // password is read.
            refuseReadableSecret(iniFile);
            s.password = ini.value(QStringLiteral("password")).toString();
        }
        // An absent host key leaves host empty, which means the embedded engine.
        s.host = ini.value(QStringLiteral("host")).toString();
        if (ini.contains(QStringLiteral("port"))) {
            portText = ini.value(QStringLiteral("port")).toString();
            // A non-empty portSource marks that a port was given; without one the struct's 3050
            // stays.
            portSource = QStringLiteral("port w pliku %1").arg(iniFile);
        }
        s.databasePath = ini.value(QStringLiteral("path")).toString();
        // The struct's default user is passed as the fallback, so an absent key keeps it.
        s.user = ini.value(QStringLiteral("user"), s.user).toString();
    }

    // contains() rather than a non-empty value decides, so TARVIK_DB_HOST set to "" clears a host
    // from the file and switches to the embedded engine.
    auto override = [&env](const char* name, QString& field) {
        if (env.contains(QLatin1String(name)))
            field = env.value(QLatin1String(name));
    };
    override("TARVIK_DB_HOST", s.host);
    override("TARVIK_DB_PATH", s.databasePath);
    override("TARVIK_DB_USER", s.user);
    override("TARVIK_DB_PASSWORD", s.password);
    override("TARVIK_DB_PORT", portText);
    if (env.contains(QStringLiteral("TARVIK_DB_PORT")))
        portSource = QStringLiteral("TARVIK_DB_PORT");
    // An empty TARVIK_DB_PORT still counts as given and fails the check.
    if (!portSource.isEmpty())
        s.port = portNumber(portText, portSource);

    if (s.databasePath.isEmpty())
        s.databasePath = s.embedded() ? defaultEmbeddedPath(env) : serverDefaultPath;
    return s;
}
