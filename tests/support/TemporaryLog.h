#pragma once

#include "core/TillLog.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// The till's log, written into a folder of its own while the object lives.
struct TemporaryLog {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarvik.log"));

    TemporaryLog() { tillLog::open(path); }
    ~TemporaryLog() { tillLog::close(); }
    TemporaryLog(const TemporaryLog&) = delete;
    TemporaryLog& operator=(const TemporaryLog&) = delete;

    // Whether the first line logs the failure of the list `procedure` after `rows` rows, with
    // `reason` among what the database said.
    bool firstLogsListFailure(const QString& procedure, int rows, const QString& reason) const {
        const QString first = events().value(0);
        return first.startsWith(QStringLiteral("ERROR odczyt listy %1 przerwany po %2 wierszach: ")
                                    .arg(procedure)
                                    .arg(rows)) &&
               first.contains(reason);
    }

    // Each line's event and detail, without its date and time.
    QStringList events() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList events;
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            events << line.section(QLatin1Char(' '), 2);
        return events;
    }
};
