// Creates, upgrades, backs up and restores Tarvik databases; see the commands below.
//
// To make a database for a Firebird server, run it as the server's user (firebird) so that
// the server owns the file.

#include "Version.h"
#include "core/CoreDumps.h"
#include "core/Regional.h"
#include "db/Backup.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/EngineLock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char* const commands =
    "Polecenia:\n"
    "  create PLIK [--demo] [--buffered]  nowa baza danych\n"
    "  migrate PLIK                       uaktualnienie bazy danych\n"
    "  backup KOPIA.fbk                   kopia bazy danych kasy\n"
    "  restore KOPIA.fbk BAZA             odtworzenie kopii do nowej bazy\n"
    "\n"
    "backup i restore dotyczą bazy z ustawień kasy (zmienne TARVIK_DB_*,\n"
    "plik tarvik.conf). Z serwerem robi je SYSDBA (TARVIK_DB_USER=SYSDBA),\n"
    "a pliki KOPIA i BAZA leżą na serwerze. Bazę, którą ma otwartą kasa\n"
    "na własnym pliku, kopiuje się po zamknięciu kasy.\n";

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

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Bazy danych kasy Tarvik."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("create: z danymi pokazowymi."));
    const QCommandLineOption buffered(
        QStringLiteral("buffered"),
        QStringLiteral("create: bez wymuszonego zapisu (tylko kopie testowe)."));
    parser.addOptions({demo, buffered});
    parser.addPositionalArgument(QStringLiteral("polecenie"),
                                 QStringLiteral("create, migrate, backup, restore"));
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
    const bool createOptions = parser.isSet(demo) || parser.isSet(buffered);
    try {
        engineLock::useOwnFolder();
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
