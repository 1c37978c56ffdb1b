/*
 * Tests how ConnectionSettings::load combines an INI file and a process environment into
 * connection settings. With nothing set, it falls back to an embedded database under
 * XDG_DATA_HOME. Environment variables win over file keys, and a port outside 1..65535 is refused
 * from either source with the same message. A password in a file that group or others can read is
 * refused. Each test builds its environment with env() and writes INI files into the fixture's
 * temporary folder with chosen permissions.
 */
#include "db/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts from an empty environment, so none of the real user's variables reach load. XDG_DATA_HOME
// is pinned to "/dane", which makes the embedded default exactly "/dane/tarvik/tarvik.fdb". A
// later pair with the same name replaces it, because insert overwrites.
QProcessEnvironment env(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment e;
    e.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/dane"));
    for (const auto& [k, v] : vars)
        e.insert(QLatin1String(k), QString::fromUtf8(v));
    return e;
}

class ConnectionSettingsTest : public ::testing::Test {
protected:
    // Permissions are applied only after writing, so even a read-only mode such as
    // ReadOwner|ReadGroup still gets its text. Truncate means reusing a name replaces the old
    // content. The returned full path is what load receives.
    QString writeIni(const QByteArray& text, QFile::Permissions perms,
                     const QString& name = QStringLiteral("tarvik.conf")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        f.setPermissions(perms);
        return path;
    }
    QTemporaryDir dir;
    // This file is never created, so load sees no settings file and must rely on the environment
    // and defaults alone.
    QString noFile() const { return dir.filePath(QStringLiteral("brak.conf")); }
};

TEST_F(ConnectionSettingsTest, NothingSetMeansTheEmbeddedDefault) {
    const ConnectionSettings s = ConnectionSettings::load(env({}), noFile());
    EXPECT_TRUE(s.embedded());
    EXPECT_EQ(s.attachString(), QStringLiteral("/dane/tarvik/tarvik.fdb"));
    EXPECT_EQ(s.user, QStringLiteral("TARVIK"));
    EXPECT_TRUE(s.password.isEmpty());
}

TEST_F(ConnectionSettingsTest, TheSettingsFileIsInTheUsersConfigFolder) {
    EXPECT_EQ(ConnectionSettings::defaultIniFile(env({{"XDG_CONFIG_HOME", "/ustawienia"}})),
              QStringLiteral("/ustawienia/tarvik/tarvik.conf"));
    // env() sets no HOME, so the fallback ~/.config path is expected under the process's own home
    // folder.
    EXPECT_EQ(ConnectionSettings::defaultIniFile(env({})),
              QDir::homePath() + QStringLiteral("/.config/tarvik/tarvik.conf"));
}

TEST_F(ConnectionSettingsTest, EnvironmentOverridesTheFile) {
    const QString ini =
        writeIni("[database]\nhost=serwer\nport=3051\npath=/baza/a.fdb\nuser=KASA\n",
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ConnectionSettings s = ConnectionSettings::load(env({}), ini);
    EXPECT_EQ(s.attachString(), QStringLiteral("serwer/3051:/baza/a.fdb"));
    EXPECT_EQ(s.user, QStringLiteral("KASA"));

    // Host, port, password and user come from the environment, while the path still comes from the
    // file.
    s = ConnectionSettings::load(env({{"TARVIK_DB_HOST", "10.0.0.5"},
                                      {"TARVIK_DB_PORT", "3050"},
                                      {"TARVIK_DB_PASSWORD", "tajne"},
                                      {"TARVIK_DB_USER", "TARVIK"}}),
                                 ini);
    EXPECT_EQ(s.attachString(), QStringLiteral("10.0.0.5/3050:/baza/a.fdb"));
    EXPECT_EQ(s.password, QStringLiteral("tajne"));
    // The summary from describe must never carry the password.
    EXPECT_FALSE(s.describe().contains(QStringLiteral("tajne")));

    s = ConnectionSettings::load(env({{"TARVIK_DB_HOST", "serwer"}}), noFile());
    // Naming a host without a path selects "/baza/tarvik.fdb", not the embedded default under
    // XDG_DATA_HOME.
    EXPECT_EQ(s.databasePath, QStringLiteral("/baza/tarvik.fdb"));
}

// The file and the environment refuse the same ports with the same message.
TEST_F(ConnectionSettingsTest, APortOutside1To65535IsRefusedFromEitherSource) {
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // A file of its own for each port: QSettings keeps what it read of a file and may not see
    // a rewrite of the same size within the same second.
    const auto iniFor = [&](const QByteArray& port) {
        // Hex of the port bytes gives each case a distinct, file-name-safe name. For example, "30
        // 50" becomes "tarvik-3330203530.conf" and "" becomes "tarvik-.conf".
        return dir.filePath(QStringLiteral("tarvik-%1.conf").arg(QString::fromUtf8(port.toHex())));
    };
    const auto fromFile = [&](const QByteArray& port) {
        return ConnectionSettings::load(env({}),
                                        writeIni("[database]\nhost=serwer\nport=" + port + "\n",
                                                 ownerOnly, QFileInfo(iniFor(port)).fileName()));
    };
    const auto fromEnvironment = [&](const QByteArray& port) {
        return ConnectionSettings::load(
            env({{"TARVIK_DB_HOST", "serwer"}, {"TARVIK_DB_PORT", port.constData()}}), noFile());
    };
    // The cases cover non-numeric text, zero, a negative number, values above 65535, empty text
    // and an embedded space.
    for (const QByteArray port : {"abc", "0", "-1", "65536", "99999", "", "30 50"}) {
        SCOPED_TRACE(port.toStdString());
        const auto message = [&](const QString& where) {
            return QStringLiteral("Numer portu bazy danych (%1) musi być liczbą od 1 do 65535, a "
                                  "jest: „%2”")
                .arg(where, QString::fromUtf8(port));
        };
        try {
            fromFile(port);
            ADD_FAILURE() << "the file's port was taken";
        } catch (const SettingsError& e) {
            // For the file source, the message names the INI path; for the environment, it names
            // the variable.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      message(QStringLiteral("port w pliku ") + iniFor(port)));
        }
        try {
            fromEnvironment(port);
            ADD_FAILURE() << "the environment's port was taken";
        } catch (const SettingsError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), message(QStringLiteral("TARVIK_DB_PORT")));
        }
    }
    // Both range ends are accepted, and surrounding spaces are trimmed, so " 3051 " loads as 3051.
    for (const QByteArray port : {"1", "65535", " 3051 "}) {
        SCOPED_TRACE(port.toStdString());
        EXPECT_EQ(fromFile(port).port, port.trimmed().toInt());
        EXPECT_EQ(fromEnvironment(port).port, port.trimmed().toInt());
    }
}

TEST_F(ConnectionSettingsTest, APasswordInAFileOthersCanReadIsRefused) {
    const QByteArray text = "[database]\nhost=serwer\npassword=tajne\n";
    EXPECT_THROW(
        ConnectionSettings::load(
            env({}), writeIni(text, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther)),
        SettingsError);
    // Group read alone is enough for refusal, even though the owner cannot write this file.
    EXPECT_THROW(
        ConnectionSettings::load(env({}), writeIni(text, QFile::ReadOwner | QFile::ReadGroup)),
        SettingsError);
    try {
        ConnectionSettings::load(env({}), writeIni(text, QFile::ReadOwner | QFile::ReadGroup));
    } catch (const SettingsError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).contains(QStringLiteral("tajne")), false);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("chmod 600")));
    }
    // Owner-only read and write is the one mode under which the password is taken.
    const ConnectionSettings s =
        ConnectionSettings::load(env({}), writeIni(text, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(s.password, QStringLiteral("tajne"));
}

} // namespace
