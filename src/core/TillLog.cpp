#include "core/TillLog.h"

#include "core/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

struct OpenLog {
    QFile file;
    qint64 limit;
};

std::unique_ptr<OpenLog>& current() {
    static std::unique_ptr<OpenLog> log;
    return log;
}

// The log names workers and what they bought: the user's only, also when an earlier version
// left it open to others.
void openPrivately(QFile& file) {
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The full log becomes the old one, replacing the one before.
void rotate(OpenLog& log) {
    const QString path = log.file.fileName();
    log.file.close();
    const QString old = path + QStringLiteral(".1");
    QFile::remove(old);
    QFile::rename(path, old);
    openPrivately(log.file);
}

} // namespace

namespace tillLog {

QString defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tarvik/tarvik.log");
}

void open(const QString& path, qint64 limitBytes) {
    auto log = std::make_unique<OpenLog>();
    log->limit = limitBytes;
    log->file.setFileName(path);
    try {
        privateFiles::makeFolder(QFileInfo(path).absolutePath());
    } catch (const std::runtime_error&) {
        // The till works without its log; opening the file below fails all the same.
    }
    openPrivately(log->file);
    current() = std::move(log);
}

void close() {
    current().reset();
}

void write(const QString& event, const QString& detail) {
    OpenLog* log = current().get();
    if (!log || !log->file.isOpen())
        return;
    QString oneLine = detail;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    oneLine.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    oneLine.replace(QLatin1Char('\r'), QStringLiteral(" | "));
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
         QLatin1Char(' ') + event + QLatin1Char(' ') + oneLine + QLatin1Char('\n'))
            .toUtf8();
    if (log->file.size() + line.size() > log->limit && log->file.size() > 0)
        rotate(*log);
    // Flushed at once: the line is there even if the till goes down right after.
    log->file.write(line);
    log->file.flush();
}

void errorDetails(const std::exception& error) {
    const auto* detailed = dynamic_cast<const DetailedError*>(&error);
    if (!detailed)
        return;
    const QString details = detailed->details();
    if (details != QString::fromUtf8(error.what()))
        write(QStringLiteral("ERROR-DETAIL"), details);
}

} // namespace tillLog
