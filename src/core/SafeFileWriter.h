#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>

class QIODevice;

// Writes a file so that a failed save never destroys the file it was to replace. The bytes go
// into a temporary file beside the target; commit() replaces the target only once every byte
// has been written, flushed and synced. On any failure the target stays as it was, the temporary
// file is removed and std::runtime_error says in Polish which file could not be saved and why
// (the system's reason, such as a full disk).
//
// The file is readable by the user only (0600), whatever the umask or the mode of the file it
// replaces: statements and exports name the buying workers.
//
// Streaming: open by constructing, write() as many chunks as wanted, then commit(). A writer
// destroyed without a successful commit() leaves the target untouched and no temporary file.
class SafeFileWriter {
public:
    // Throws when the temporary file cannot be created (missing or read-only folder).
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Throws on the first failure; after it the writer only discards.
    void write(QByteArrayView bytes);

    // For writers that do not look at the result of their writes (QPdfWriter): whatever they
    // write goes to write(), and the first failure is kept and thrown by commit().
    QIODevice& device();

    // Writes what is still buffered, syncs it to the disk and replaces the target. Throws when
    // any of that failed, or a write through device() had failed before.
    void commit();

private:
    class Device;

    void writeOut(const char* data, qsizetype size);
    void flushBuffer();
    [[noreturn]] void fail(const QString& reason);

    QString path;
    QSaveFile file;
    QByteArray buffer;
    QString failure;
    std::unique_ptr<Device> adapter;
};
