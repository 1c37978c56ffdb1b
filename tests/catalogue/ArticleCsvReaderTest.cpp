/*
 * Tests an article CSV reader against a table of byte-level cases and against files on disk. Each
 * table case feeds raw bytes to loadData and either compares every record's fields with the
 * expected list or expects a CsvError carrying a line and a fragment of its message, after which
 * the reader holds no records. Helpers build the inputs: a shared header line, Windows-1250 text,
 * repeated pieces for the size limits, and UTF-16 bytes. The remaining tests load by path: a
 * missing file, a real file whose missing fields read as empty, and a FIFO or folder that is
 * refused.
 */
#include "catalogue/ArticleCsvReader.h"
#include "catalogue/CsvError.h"
#include "core/Regional.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace {

using Records = std::vector<QStringList>;

// A row of the case table: the file's bytes plus either the records they yield or the line and
// part of the text of the error they raise; errorLine -1 chooses the loading branch of the test.
struct ReaderCase {
    const char* name;
    QByteArray file;
    Records records;    // expected when the file loads
    int errorLine = -1; // expected line of the loading error, -1 when it loads
    QString errorText = {};
};

const QByteArray header = "ODWO_ID;AB;NAZWA\n";

// Encodes through the Polish regional settings' toAnsi, giving the Windows-1250 bytes the case
// read without a byte-order mark needs.
QByteArray cp1250(const QString& text) {
    return Regional::polish().toAnsi(text);
}

// Builds the size-limit inputs: repeated("x;", 119) + "x" makes 120 fields, and one more "x;"
// makes 121.
QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The text in UTF-16, little endian, as Windows programs save "Unicode text".
QByteArray utf16(const char* text) {
    // Copies the string's 16-bit units as raw bytes, two per unit, with no byte-order mark; the
    // cases that need a mark put it in front themselves.
    const QString t = QString::fromUtf8(text);
    return QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
}

// Uses fieldCount per record, so a short line compares as a shorter list rather than one padded
// with empty fields.
Records recordsOf(const ArticleCsvReader& reader) {
    Records all;
    for (int r = 0; r < reader.recordCount(); ++r) {
        QStringList fields;
        for (int f = 0; f < reader.fieldCount(r); ++f)
            fields << reader.field(r, f);
        all.push_back(fields);
    }
    return all;
}

const std::vector<ReaderCase>& readerCases() {
    static const std::vector<ReaderCase> cases = {
        {"quoted fields lose their quotes, a doubled quote is one",
         header + "\"1\";\"Szafa 20\"\" \"\"biała\"\"\";\" Fotel \"\n",
         {{"1", "Szafa 20\" \"biała\"", " Fotel "}}},
        {"a ';' inside quotes does not separate", header + "1;\"a;b\";c\n", {{"1", "a;b", "c"}}},
        {"text after the closing quote is kept, blanks around go",
         header + " \"ab\"cd \t;x\n",
         {{"abcd", "x"}}},
        {"unquoted fields are trimmed of spaces and tabs only",
         header + " \t1 \t; a b ;\"\"\n",
         {{"1", "a b", ""}}},
        {"a quote inside an unquoted field is just a character",
         header + "1;Szafa 20\" biała;c\n",
         {{"1", "Szafa 20\" biała", "c"}}},
        {"lines end at CR, LF and CR LF; the last needs no break",
         header + "1;a\r2;b\n3;c\r\n4;d",
         {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}}},
        {"a line break between quotes belongs to the field",
         header + "1;\"a\r\nb\nc\";d\n2;e\n",
         {{"1", "a\r\nb\nc", "d"}, {"2", "e"}}},
        {"empty lines are skipped, blanks or separators alone make a record",
         "\n\r\n" + header + "\n\n1;a\r\n\r\n   \n;;\n\n",
         {{"1", "a"}, {""}, {"", "", ""}}},
        {"a header alone gives no records", header, {}},
        {"a short line has fewer fields (the rest read as empty)", header + "1\n", {{"1"}}},
        {"120 fields are allowed",
         header + repeated("x;", 119) + "x\n",
         {QStringList(120, QStringLiteral("x"))}},
        {"121 fields stop the loading",
         header + "1;a\n" + repeated("x;", 120) + "x\n",
         {},
         3,
         "więcej niż 120 pól"},
        {"16,382 characters are allowed, counted as characters, not bytes",
         header + "1;" + repeated("ż", 16380) + "\n",
         {{"1", QString(16380, QChar(u'ż'))}}},
        {"16,383 characters stop the loading",
         header + "1;" + repeated("ż", 16381) + "\n",
         {},
         2,
         "więcej niż 16382 znaków"},
        {"UTF-8 with the byte-order mark",
         "\xEF\xBB\xBF" + header + "1;Łóżko;Gęśla\n",
         {{"1", "Łóżko", "Gęśla"}}},
        {"Windows-1250 without a mark",
         cp1250("ODWO_ID;AB;NAZWA\n1;Łóżko;Gęśla\n"),
         {{"1", "Łóżko", "Gęśla"}}},
        {"UTF-8 without a mark", header + "1;Łóżko;Gęśla\n", {{"1", "Łóżko", "Gęśla"}}},
        {"header names in any case, cut at ':', blanks around them ignored",
         "odwo_id; Ab:$150 ;\"NAZWA:$100\";nazwa_tka1;NAZWA_TKA2;NAZWA_KORPUSU;Ilosc;"
         "ARTYKUL_RODZIC_ID;KLASYFIKACJA;QBM:&;cena:&\n1\n",
         {{"1"}}},
        {"a header name outside the eleven stops the loading",
         "\n\nODWO_ID;KOLOR;NAZWA\n1;a;b\n",
         {},
         3,
         "\"KOLOR\""},
        {"an empty header name stops the loading",
         "ODWO_ID;;NAZWA\n",
         {},
         1,
         "pusta nazwa kolumny"},
        {"a header name of only a width is empty",
         "ODWO_ID; :$150\n",
         {},
         1,
         "pusta nazwa kolumny"},
        {"a quote never closed stops the loading",
         header + "1;a\n2;\"b;c\n3;d\n",
         {},
         3,
         "brak cudzysłowu"},
        {"an empty file has no header", "\r\n\r\n", {}, 0, "brak wiersza nagłówka"},
        {"UTF-16 with its mark is named as not read",
         "\xFF\xFE" + utf16("ODWO_ID;AB;NAZWA\n1;Łóżko;b\n"),
         {},
         0,
         "w kodowaniu UTF-16, którego import nie obsługuje"},
        {"UTF-16 big endian", QByteArray("\xFE\xFF\0O", 4), {}, 0, "w kodowaniu UTF-16,"},
        {"UTF-32", QByteArray("\xFF\xFE\0\0O\0\0\0", 8), {}, 0, "w kodowaniu UTF-32,"},
        {"UTF-16 without a mark has zero bytes",
         utf16("ODWO_ID;AB;NAZWA\n"),
         {},
         0,
         "UTF-16 bez znacznika BOM"},
    };
    return cases;
}

TEST(ArticleCsvReaderTest, ReadsEveryCaseOfTheTable) {
    for (const ReaderCase& c : readerCases()) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each case, so records from one case cannot carry into the next.
        ArticleCsvReader reader(Regional::polish());
        if (c.errorLine < 0) {
            ASSERT_NO_THROW(reader.loadData(c.file));
            EXPECT_EQ(recordsOf(reader), c.records);
            continue;
        }
        try {
            reader.loadData(c.file);
            ADD_FAILURE() << "the file loaded";
        } catch (const CsvError& e) {
            EXPECT_EQ(e.line(), c.errorLine);
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(c.errorText)) << e.what();
            if (c.errorLine > 0) {
                EXPECT_TRUE(message.contains(QStringLiteral("wierszu %1").arg(c.errorLine)))
                    << e.what();
            }
        }
        // A failed load leaves no records, even when earlier lines such as "1;a" had already
        // parsed.
        EXPECT_EQ(reader.recordCount(), 0);
    }
}

TEST(ArticleCsvReaderTest, MissingFieldsReadAsEmptyAndAFileThatCannotBeOpenedIsAnError) {
    QTemporaryDir dir;
    // A file name with Polish letters, whose full path must appear in the error for the missing
    // file.
    const QString path = dir.filePath(QStringLiteral("artykuły.csv"));
    ArticleCsvReader reader(Regional::polish());
    try {
        reader.load(path);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.line(), 0);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header + "1;a\n");
    file.close();
    reader.load(path);
    ASSERT_EQ(reader.recordCount(), 1);
    EXPECT_EQ(reader.field(0, 1), QStringLiteral("a"));
    // Fields past the line's end read as empty instead of failing, up to index 10, the eleventh of
    // the allowed columns.
    EXPECT_EQ(reader.field(0, 2), QString());
    EXPECT_EQ(reader.field(0, 10), QString());
}

// Only a regular file is read: a FIFO chosen by mistake would otherwise block the till in
// opening it until something wrote into it.
TEST(ArticleCsvReaderTest, AFifoOrAFolderIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("potok.csv"));
    // mkfifo creates a named pipe readable and writable by the owner only; the loop then expects
    // the same "not a regular file" message for it and for the directory, and reaching the check
    // at all shows that opening did not block.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, dir.path()}) {
        ArticleCsvReader reader(Regional::polish());
        try {
            reader.load(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const CsvError& e) {
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QStringLiteral("Nie można otworzyć pliku %1: to nie jest zwykły plik").arg(path));
        }
    }
}

} // namespace
