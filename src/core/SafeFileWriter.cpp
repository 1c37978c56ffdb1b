#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Small writes are gathered so that a writer of many short pieces (a PDF, a CSV row by row)
// does not cost a system call each.
constexpr qsizetype bufferSize = 64 * 1024;

} // namespace

// Hands the writes of a writer that ignores write errors to the SafeFileWriter, which keeps the
// first failure for commit().
class SafeFileWriter::Device : public QIODevice {
public:
    explicit Device(SafeFileWriter& owner)
        : owner(owner) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        try {
            owner.write(QByteArrayView(data, static_cast<qsizetype>(size)));
        } catch (const std::runtime_error&) {
            return -1;
        }
        return size;
    }

private:
    SafeFileWriter& owner;
};

SafeFileWriter::SafeFileWriter(const QString& path)
    : path(path)
    , file(path) {
    // Unbuffered: every write reaches the system at once, so a short write is seen (and its
    // reason known) here rather than lost in a flush at commit time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    // The temporary file becomes the target, mode and all.
    if (::fchmod(file.handle(), 0600) != 0)
        fail(qt_error_string(errno));
    buffer.reserve(bufferSize);
}

SafeFileWriter::~SafeFileWriter() = default; // an uncommitted QSaveFile removes its temporary file

void SafeFileWriter::write(QByteArrayView bytes) {
    if (!failure.isEmpty())
        fail(failure);
    if (buffer.size() + bytes.size() > bufferSize)
        flushBuffer();
    if (bytes.size() >= bufferSize)
        writeOut(bytes.data(), bytes.size());
    else
        buffer.append(bytes);
}

QIODevice& SafeFileWriter::device() {
    if (!adapter)
        adapter = std::make_unique<Device>(*this);
    return *adapter;
}

void SafeFileWriter::commit() {
    if (!failure.isEmpty())
        fail(failure);
    flushBuffer();
    if (::fsync(file.handle()) != 0)
        fail(qt_error_string(errno));
    if (!file.commit())
        fail(file.errorString());
}

void SafeFileWriter::flushBuffer() {
    writeOut(buffer.constData(), buffer.size());
    buffer.clear();
}

// A write may stop short (the disk filled up on the way) without an error; writing the rest
// then fails with the system's reason.
void SafeFileWriter::writeOut(const char* data, qsizetype size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            fail(file.errorString());
        data += written;
        size -= static_cast<qsizetype>(written);
    }
}

void SafeFileWriter::fail(const QString& reason) {
    if (failure.isEmpty())
        failure = reason;
    if (file.isOpen()) {
        file.cancelWriting();
        file.commit(); // after cancelWriting() this only removes the temporary file
    }
    QString text = QStringLiteral("Nie udało się zapisać pliku „%1”: %2")
                       .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
    if (QFileInfo(path).isFile())
        text += QStringLiteral("\nPoprzednia wersja pliku pozostała bez zmian.");
    throw std::runtime_error(text.toStdString());
}
