// Creates, upgrades, backs up and restores Tarvik databases; see the commands below.
//
// A server's database is set up with setup-server, through the running server, which then makes
// and owns the file; create and migrate work on a local file with the embedded engine.

#include "Version.h"
#include "core/CoreDumps.h"
#include "core/PolishLanguage.h"
#include "core/Regional.h"
#include "db/Backup.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/EngineLock.h"
#include "db/Schema.h"
#include "db/ServerSetup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

#include <termios.h>

#include <cstdio>

namespace {

// Printed after the parser's own help text, both by --help and by usage() on a wrong command line.
const char* const commands =
    "Polecenia:\n"
    "  create PLIK [--demo] [--buffered]  nowa baza danych\n"
    "  migrate PLIK                       uaktualnienie bazy danych\n"
    "  backup KOPIA.fbk                   kopia bazy danych kasy\n"
    "  restore KOPIA.fbk BAZA             odtworzenie kopii do nowej bazy\n"
    "  setup-server PLIK [--demo]         baza kas na tym serwerze Firebird\n"
    "                                     i użytkownik kas (TARVIK_DB_USER)\n"
    "\n"
    "backup i restore dotyczą bazy z ustawień kasy (zmienne TARVIK_DB_*,\n"
    "plik tarvik.conf). Z serwerem robi je SYSDBA (TARVIK_DB_USER=SYSDBA),\n"
    "a pliki KOPIA i BAZA leżą na serwerze. Bazę, którą ma otwartą kasa\n"
    "na własnym pliku, kopiuje się po zamknięciu kasy.\n";

// Asks on the terminal, twice and without echo, for the password of a user being created.
QString askNewPassword(const QString& user) {
    // The terminal is opened directly so the prompt and the answer work even when stdin or stdout
    // are redirected; without one, the password has to come from the environment.
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw SettingsError(
            "Brak terminala do podania hasła: podaj je w zmiennej TARVIK_DB_PASSWORD.");
    termios saved{};
    tcgetattr(fileno(tty), &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Echo is switched off for both prompts; TCSAFLUSH also drops anything typed before the prompt
    // appeared.
    tcsetattr(fileno(tty), TCSAFLUSH, &silent);
    const auto ask = [tty](const QString& prompt) {
        std::fputs(prompt.toLocal8Bit().constData(), tty);
        std::fflush(tty);
        char line[1024] = {};
        const bool read = std::fgets(line, sizeof line, tty) != nullptr;
        // With echo off, the user's Enter is not shown, so a newline is written to keep the next
        // output on its own line.
        std::fputs("\n", tty);
        // Only a trailing newline is chopped; end of input gives an empty string instead of
        // failing.
        return read ? QString::fromLocal8Bit(line).chopped(QByteArray(line).endsWith('\n') ? 1 : 0)
                    : QString();
    };
    const QString password = ask(QStringLiteral("Hasło nowego użytkownika %1: ").arg(user));
    const QString again = ask(QStringLiteral("Powtórz hasło: "));
    // The saved terminal settings are restored before the answers are compared, so a mismatch does
    // not leave echo off.
    tcsetattr(fileno(tty), TCSAFLUSH, &saved);
    std::fclose(tty);
    if (password != again)
        throw SettingsError("Hasła się różnią; nic nie zostało utworzone.");
    return password;
}

// Sets up the database of the tills on this machine's Firebird server, at the port of the
// settings, as the server's administrator.
void setupServer(const QString& path, bool demo) {
    // Only the port and the till user come from the till settings; the server is always reached on
    // localhost as the schema's administrator.
    const ConnectionSettings settings = ConnectionSettings::load();
    ConnectionSettings admin;
    admin.host = QStringLiteral("localhost");
    admin.port = settings.port;
    admin.databasePath = path;
    admin.user = schema::adminUser;
    admin.password = serverSetup::administratorPassword(QProcessEnvironment::systemEnvironment());
    // A missing administrator password stops the command before any connection is tried.
    if (admin.password.isEmpty())
        throw SettingsError("Brak hasła administratora SYSDBA: uruchom polecenie jako root (hasło "
                            "jest w /etc/firebird/3.0/SYSDBA.password) albo podaj je w zmiennej "
                            "ISC_PASSWORD.");
    const serverSetup::Outcome done = serverSetup::run(
        admin, settings.user, demo,
        [&] {
            // This is passed as a function, so the terminal is asked only if serverSetup::run
            // calls it and only when the settings hold no password. The user name is shown in
            // upper case, as the server stores it.
            return settings.password.isEmpty() ? askNewPassword(settings.user.toUpper())
                                               : settings.password;
        },
        Regional::polish());
    // The outcome separates a new database from an existing one already at the current schema
    // version; each case has its own message.
    std::printf("%s\n",
                (done.databaseCreated ? QStringLiteral("Utworzono bazę danych %1 (wersja %2).")
                                      : QStringLiteral("Baza danych %1 jest aktualna (wersja %2)."))
                    .arg(path)
                    .arg(done.schemaVersion)
                    .toLocal8Bit()
                    .constData());
    // An existing till user keeps its password; the message says so, because a password just typed
    // was then not used.
    std::printf("%s\n",
                (done.userCreated ? QStringLiteral("Utworzono użytkownika kas %1 z rolą %2.")
                                  : QStringLiteral("Użytkownik kas %1 już był; jego hasło się nie "
                                                   "zmieniło. Ma rolę %2."))
                    .arg(settings.user.toUpper(), schema::tillRole)
                    .toLocal8Bit()
                    .constData());
}

// Exit code 2 marks a wrong command line, apart from 1 for a failed command.
int usage(const QCommandLineParser& parser) {
    std::fprintf(stderr, "%s\n%s", parser.helpText().toLocal8Bit().constData(), commands);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything reads the settings, which may hold the database password.
    try {
        coreDumps::disable();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik-dbtool: %s\n", e.what());
        return 1;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik-dbtool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));

    QTranslator qtTranslation;
    polishLanguage::speak(qtTranslation); // Qt's parts of the help and its errors

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Bazy danych kasy Tarvik."));
    const QCommandLineOption help = polishLanguage::helpOption();
    const QCommandLineOption version = polishLanguage::versionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("create, setup-server: z danymi pokazowymi."));
    const QCommandLineOption buffered(
        QStringLiteral("buffered"),
        QStringLiteral("create: bez wymuszonego zapisu (tylko kopie testowe)."));
    parser.addOptions({help, version, demo, buffered});
    parser.addPositionalArgument(QStringLiteral("polecenie"),
                                 QStringLiteral("create, migrate, backup, restore, setup-server"));
    // A parse error prints the parser's message, then the full usage, and exits with 2.
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "tarvik-dbtool: %s\n", parser.errorText().toLocal8Bit().constData());
        return usage(parser);
    }
    if (parser.isSet(help)) {
        std::printf("%s\n%s", parser.helpText().toLocal8Bit().constData(), commands);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("tarvik-dbtool %s\n", TARVIK_VERSION);
        return 0;
    }

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    // --demo and --buffered belong to create (and --demo also to setup-server). Any other command
    // given either option falls through to usage; for example, "migrate f.fdb --demo" exits with
    // 2.
    const bool createOptions = parser.isSet(demo) || parser.isSet(buffered);
    try {
        engineLock::useOwnFolder();
        // The argument count includes the command itself, so create takes one path and restore
        // takes two (the backup and the new database).
        if (command == QLatin1String("create") && args.size() == 2) {
            databaseFile::create(args[1],
                                 parser.isSet(demo) ? databaseFile::Contents::WithDemoData
                                                    : databaseFile::Contents::SchemaOnly,
                                 parser.isSet(buffered) ? databaseFile::Durability::Buffered
                                                        : databaseFile::Durability::ForcedWrites,
                                 Regional::polish());
        } else if (command == QLatin1String("migrate") && args.size() == 2 && !createOptions) {
            const int schemaVersion = databaseFile::migrate(args[1], Regional::polish());
            std::printf("schema version %d\n", schemaVersion);
        } else if (command == QLatin1String("backup") && args.size() == 2 && !createOptions) {
            backup::backup(ConnectionSettings::load(), args[1], Regional::polish());
        } else if (command == QLatin1String("restore") && args.size() == 3 && !createOptions) {
            backup::restore(ConnectionSettings::load(), args[1], args[2], Regional::polish());
        } else if (command == QLatin1String("setup-server") && args.size() == 2 &&
                   !parser.isSet(buffered)) {
            setupServer(args[1], parser.isSet(demo));
        } else {
            return usage(parser);
        }
    } catch (const SettingsError& e) {
        std::fprintf(stderr, "%s\n", QString::fromUtf8(e.what()).toLocal8Bit().constData());
        return 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
