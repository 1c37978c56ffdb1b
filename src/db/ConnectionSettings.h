#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "SettingsError.h"

// Where the till's database lives. With nothing configured it is a local file opened by the
// embedded engine; with a host it is a shared database on a Firebird server for several tills.
struct ConnectionSettings {
    QString host; // empty: embedded engine, no server
    int port = 3050;
    QString databasePath; // file on this machine (embedded) or on the server
    QString user = QStringLiteral("TARVIK");
    QString password; // never built in, logged or shown

    bool embedded() const { return host.isEmpty(); }
    // The client's own settings for every connection to a server: an encrypted wire or no
    // connection at all, and SRP logins only (the password never travels, and the login gives
    // the wire its key). A misconfigured or impostor server gets neither password nor data.
    static constexpr const char* serverClientConfig =
        "WireCrypt = Required\nAuthClient = Srp256, Srp";
    // The string the client library attaches to: a plain path or host/port:path.
    QString attachString() const;
    // What a message may name: the location without the password.
    QString describe() const;

    // Environment variables TARVIK_DB_HOST, _PORT, _PATH, _USER, _PASSWORD override the INI file.
    // Refuses an INI file that holds a password while others may read it.
    static ConnectionSettings load(const QProcessEnvironment& env, const QString& iniFile);
    static ConnectionSettings load();

    // $XDG_CONFIG_HOME/tarvik/tarvik.conf (default ~/.config/tarvik/tarvik.conf).
    static QString defaultIniFile(const QProcessEnvironment& env);
    static QString defaultEmbeddedPath(const QProcessEnvironment& env);
};
