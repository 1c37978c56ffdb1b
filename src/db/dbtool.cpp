// Creates or upgrades a Tarvik database file with the embedded engine.
//
//   tarvik-dbtool create <file> [--demo] [--buffered]
//   tarvik-dbtool migrate <file>
//
// To make a database for a Firebird server, run it as the server's user (firebird) so that
// the server owns the file.

#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "platform/Regional.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: tarvik-dbtool create <file> [--demo] [--buffered]\n"
                         "       tarvik-dbtool migrate <file>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString& command = args[0];
    const QString& path = args[1];
    const QStringList options = args.mid(2);
    try {
        if (command == QLatin1String("create")) {
            for (const QString& o : options)
                if (o != QLatin1String("--demo") && o != QLatin1String("--buffered"))
                    return usage();
            databaseFile::create(path,
                                 options.contains(QLatin1String("--demo"))
                                     ? databaseFile::Contents::WithDemoData
                                     : databaseFile::Contents::SchemaOnly,
                                 options.contains(QLatin1String("--buffered"))
                                     ? databaseFile::Durability::Buffered
                                     : databaseFile::Durability::ForcedWrites,
                                 Regional::polish());
        } else if (command == QLatin1String("migrate") && options.isEmpty()) {
            const int version = databaseFile::migrate(path, Regional::polish());
            std::printf("schema version %d\n", version);
        } else {
            return usage();
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
