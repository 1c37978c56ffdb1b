/*
 * Tests SafeFileWriter, which gathers bytes written through write() or through its device() and
 * replaces the target only at commit(). If there is no commit, or a write, flush or replacement
 * fails, the old file stays byte for byte and no temporary file is left in the folder. A failure's
 * message names the file and the system's reason. A committed file has mode 0600 whatever file it
 * replaced.
 */
#include "core/SafeFileWriter.h"

#include "support/FileModes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // These ASSERTs return only from this helper; the calling test goes on after a failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    // Hidden entries are listed too, so a leftover dot-named temporary file would show up.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    QString failureText(const QString& reason) const {
        return QStringLiteral("Nie udało się zapisać pliku „%1”: %2\n"
                              "Poprzednia wersja pliku pozostała bez zmian.")
            .arg(QDir::toNativeSeparators(path), reason);
    }

    QTemporaryDir folder;
    // Initialised after folder, since members are built in declaration order.
    QString path = folder.filePath(QStringLiteral("raport.csv"));
    QByteArray old = "stary raport, który nie może zginąć";
};

TEST_F(SafeFileWriterTest, ChunksReplaceTheOldFileOnlyAtCommit) {
    writeFile(path, old);
    const QByteArray small(100, 'a'), large(200'000, 'b');
    {
        SafeFileWriter file(path);
        file.write(small);
        file.write(large);
        file.device().write("przez urządzenie");
        file.write(small);
        // Nothing reaches the target before commit, even after more than 200 000 bytes have been
        // written.
        EXPECT_EQ(contents(path), old);
        file.commit();
    }
    EXPECT_EQ(contents(path), small + large + "przez urządzenie" + small);
    // Only the target remains, so no temporary file is left after the replacement.
    EXPECT_EQ(files(), QStringList{QStringLiteral("raport.csv")});
}

TEST_F(SafeFileWriterTest, TheFileIsTheUsersOnlyAlsoWhereItReplacesAnOpenOne) {
    const PermissiveUmask umask;
    for (bool replacing : {false, true}) {
        if (replacing) {
            // On the second pass the file left by the first pass is loosened to 0644, so the
            // writer must not take over the replaced file's mode.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        }
        SafeFileWriter writer(path);
        writer.write("Kowalski;Jan");
        writer.commit();
        EXPECT_EQ(fileMode(path), 0600u) << (replacing ? "replacing" : "new");
    }
}

TEST_F(SafeFileWriterTest, AWriterLeftWithoutCommitLeavesTheOldFileAndNoTemporaryFile) {
    writeFile(path, old);
    {
        SafeFileWriter file(path);
        file.write(QByteArray(200'000, 'x'));
    }
    // Destroying an uncommitted writer discards its bytes.
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(files(), QStringList{QStringLiteral("raport.csv")});
}

// The disk fills up while the new file is written: at a write, at the last flush before the
// file is replaced (the whole file fits the writer's buffer), or inside a writer that never
// looks at its writes. Each time the old file stays, no temporary file is left and the
// cashier is told the system's reason.
TEST_F(SafeFileWriterTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(SafeFileWriter&)> write;
    };
    const Case cases[] = {
        {"a large write", [](SafeFileWriter& f) { f.write(QByteArray(300'000, 'x')); }},
        {"the last flush", [](SafeFileWriter& f) { f.write(QByteArray(10'000, 'x')); }},
        {"many small writes",
         [](SafeFileWriter& f) {
             // 10 000 lines of 22 bytes make 220 000 bytes, far beyond the 4096-byte limit.
             for (int i = 0; i < 10'000; ++i)
                 f.write("wiersz raportu;1;2;3\r\n");
         }},
        {"a writer deaf to errors",
         [](SafeFileWriter& f) {
             // 10 000 writes of 11 bytes go through device() and are never checked, 110 000 bytes
             // in all; the failure must still come out of the writer.
             for (int i = 0; i < 10'000; ++i)
                 f.device().write("obiekt PDF\n");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from the same old file, so one case cannot hide a file lost by an
        // earlier one.
        writeFile(path, old);
        const QString failure = failureUnderFileSizeLimit(4096, [&] {
            SafeFileWriter file(path);
            k.write(file);
            file.commit();
        });
        // The message must give the system text for EFBIG as its reason.
        EXPECT_EQ(failure, failureText(QString::fromLocal8Bit(std::strerror(EFBIG))));
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(files(), QStringList{QStringLiteral("raport.csv")});
    }
}

TEST_F(SafeFileWriterTest, AFolderThatCannotHoldTheFileIsAnErrorNamingIt) {
    const QString missing = folder.filePath(QStringLiteral("brak/strona1.jpg"));
    try {
        SafeFileWriter file(missing);
        FAIL() << "writing into a missing folder must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Nie udało się zapisać pliku „%1”: ")
                .arg(QDir::toNativeSeparators(missing))))
            << e.what();
    }
    // The writer does not create the missing folder, and it leaves nothing behind.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
