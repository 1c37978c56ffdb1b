/*
 * Tests drive ArticleImport through its CSV-load click: each test writes a file into a temporary
 * folder, scripts the file dialog to answer with its path, clicks, then checks the messages shown,
 * the rows of the error grid, whether the report button is enabled, and what a separate connection
 * reads back from the database. The fixture owns the test database, the importer's connection, the
 * scripted dialogs, the grid and the button, and hands them all to the importer by reference, so
 * the checks read the same objects it wrote. Messages accumulate across imports in one test, so
 * later checks compare whole lists. ExampleFilesTest reruns the fixture on the demo database for
 * two sample files.
 */
#include "catalogue/ArticleImport.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "grid/GridView.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "ui/SlotGuard.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One Regional shared by the importer and every reader; with it committed prices read back with a
// decimal comma, e.g. "1499,5".
const Regional& pl = Regional::polish();

// Success and partial-success texts are compared whole; the failure text only as the start of a
// longer message (see the failing-line test).
const QString succeeded = QStringLiteral("Import danych powiódł się");
const QString succeededWithErrors = QStringLiteral(
    "Import danych powiódł się pomimo pewnych błędów. Błędne rekordy nie zostały zaimportowane.");
const QString failed = QStringLiteral("Import danych nie powiódł się");

const QByteArray header = "ODWO_ID;AB;NAZWA;NAZWA_TKA1;NAZWA_TKA2;NAZWA_KORPUSU;ILOSC;"
                          "ARTYKUL_RODZIC_ID;KLASYFIKACJA;QBM;CENA\r\n";

class ArticleImportTest : public ::testing::Test {
protected:
    // Empty by default; ExampleFilesTest passes Demo so its sample files meet an existing article.
    explicit ArticleImportTest(TestDatabase::Template t = TestDatabase::Template::Empty)
        : db(t) {}

    void SetUp() override {
        // gridRows reads columns 0 to 3, so the report columns must be in place before any import.
        grid.setColumns(importReportColumns());
        // Only the importer's connection is opened here; the no-database test closes it again to
        // prove key-field checks need no look-up.
        c.ibcdbTRALEX.open(db.settings());
    }

    QString writeFile(const QByteArray& content) {
        // The counter gives every file in a test its own name, e.g. artykuły1.csv then
        // artykuły2.csv, so a second import never overwrites the first file; the name also carries
        // a non-ASCII letter.
        const QString path = dir.filePath(QStringLiteral("artykuły%1.csv").arg(++files));
        QFile f(path);
        // A failed write is a non-fatal failure; the path is still returned and the import then
        // runs on whatever was written.
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    // answerFile queues what the next file dialog returns; an empty path is what the cancel test
    // feeds here.
    void importFile(const QString& path) {
        dialogs.answerFile(path);
        import.LoadCSVFileButtonClick();
    }
    void importText(const QByteArray& lines) { importFile(writeFile(header + lines)); }

    // The error grid as the cashier sees it, one row a line.
    QStringList gridRows() const {
        // Each row becomes "reason|ODWO_ID|AB|NAZWA", e.g. "Pusty rekord|2||Sofa", in file order.
        QStringList rows;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < 4; ++col)
                cells << grid.cellText(r, col);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Every article committed to the database, read on a connection of its own.
    QStringList committedArticles() const {
        // A connection of its own, so only rows the importer has committed are seen.
        DbComponents other(pl);
        other.ibcdbTRALEX.open(db.settings());
        StoredProc& all = other.ibcspGetAllProductsInfo;
        all.open();
        QStringList rows;
        readListRows(all, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
            QStringList cells;
            // The CSV columns in file order minus KLASYFIKACJA, which is not read back:
            // "…;A;2,15;1499,5" comes back as "…|2,15|1499,5".
            for (const char* col :
                 {"ODWO_ID_TO_RETURN", "AB_TO_RETURN", "NAME_TO_RETURN", "NAME_OF_FABRIC_TO_RETURN",
                  "NAME_OF_FABRIC2_TO_RETURN", "NAME_OF_CORPUS_TO_RETURN", "AMOUNT_TO_RETURN",
                  "PARENT_OF_ARTICLE_TO_RETURN", "QBM_TO_RETURN", "PRICE_TO_RETURN"})
                cells << p.asString(QLatin1String(col));
            rows << cells.join(QLatin1Char('|'));
        });
        return rows;
    }

    // Members are built in declaration order, so db exists before c opens on it and import is
    // declared after every object it takes by reference.
    TestDatabase db;
    DbComponents c{pl};
    ScriptedDialogs dialogs;
    GridView grid;
    QPushButton GenerateReportImportCSVButton;
    ArticleImport import{dialogs, c, pl, grid, GenerateReportImportCSVButton};
    QTemporaryDir dir;
    int files = 0;
};

// A header-only file still counts as success, leaves the report button on and commits nothing; the
// dialog's file filter is checked here too.
TEST_F(ArticleImportTest, AHeaderAloneImportsNothingAndSucceeds) {
    importText("");
    EXPECT_EQ(dialogs.messages(), QStringList{succeeded});
    EXPECT_EQ(dialogs.dialogs().front().filter, QStringLiteral("csv files (*.csv)"));
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(GenerateReportImportCSVButton.isEnabled());
    EXPECT_TRUE(committedArticles().isEmpty());
}

// The line has no trailing newline and is the only one; the quoted "Boucle; ecru" stays one field
// and is stored without its quotes.
TEST_F(ArticleImportTest, EveryLineIsWrittenTheLastOneIncluded) {
    // A single line is also the last one: it must not be left over.
    importText("32001;AB/1;Sofa Łabędź;Welur;\"Boucle; ecru\";Dąb;3;801;A;\"2,15\";1499,5");
    EXPECT_EQ(dialogs.messages(), QStringList{succeeded});
    EXPECT_EQ(committedArticles(),
              QStringList{"32001|AB/1|Sofa Łabędź|Welur|Boucle; ecru|Dąb|3|801|2,15|1499,5"});

    // Two more lines make three articles, counting the one above.
    importText("32002;AB/2;Komoda;;;;1;802;A;0,5;10\n32003;AB/3;Puf;;;;1;803;A;0,1;20\n");
    EXPECT_EQ(committedArticles().size(), 3);
    EXPECT_TRUE(GenerateReportImportCSVButton.isEnabled());
}

TEST_F(ArticleImportTest, RejectedLinesAreListedAndTheRestWritten) {
    // Committing 40 first makes the later line for 40 an existing record, whose price "?" and QBM
    // "1.0" are never parsed.
    importText("40;AB/40;Fotel;;;;1;1;A;1;1\n");
    // Blank key fields convert nothing, so malformed numbers on those lines do not matter; an
    // existing article is not written, so its malformed price is never read either.
    importText("  ;AB/1;Sofa;;;;x;y;A;zły;zła\n"
               "2;\t;Sofa;;;;x;y;A;zły;zła\n"
               "3;AB/3;;;;;x;y;A;zły;zła\n"
               ";;\n"
               "   \n"
               "40;AB/40;Fotel;;;;1;1;A;1.0;?\n"
               "41;AB/41;Stół;;;;2;1;A;0,25;99,99\n");
    // Blanks count as empty (the "  " ID, the tab AB), as do the short ";;" line and the line of
    // spaces; each is listed with the cells it had.
    EXPECT_EQ(gridRows(), (QStringList{"Pusty rekord||AB/1|Sofa", "Pusty rekord|2||Sofa",
                                       "Pusty rekord|3|AB/3|", "Pusty rekord|||", "Pusty rekord|||",
                                       "Istniejący rekord|40|AB/40|Fotel"}));
    // The first import adds the plain success message, the second the one with errors.
    EXPECT_EQ(dialogs.messages(), (QStringList{succeeded, succeededWithErrors}));
    EXPECT_TRUE(GenerateReportImportCSVButton.isEnabled());
    // Article 40 keeps the values of its first import; only 41 is new.
    EXPECT_EQ(committedArticles(),
              (QStringList{"40|AB/40|Fotel||||1|1|1|1", "41|AB/41|Stół||||2|1|0,25|99,99"}));
}

TEST_F(ArticleImportTest, LinesWithoutKeyFieldsNeedNoDatabase) {
    // With the connection closed, every line here must be rejected before any database call, or
    // the import would fail instead.
    c.ibcdbTRALEX.close(); // any look-up would fail now
    // A spreadsheet saves every text cell quoted, an empty-looking one as blanks in quotes.
    importText(";AB;Sofa;;;;x\n1;;Sofa\n"
               "\"  \";\"AB\";\"Sofa\"\n\"2\";\"\t \";\"Sofa\"\n\"3\";\"AB\";\"   \"\n");
    // Quoted blanks are still blank but are listed exactly as written, e.g. "  " and "\t ", and
    // lines with only three or seven fields are judged on their key fields alone.
    EXPECT_EQ(gridRows(), (QStringList{"Pusty rekord||AB|Sofa", "Pusty rekord|1||Sofa",
                                       "Pusty rekord|  |AB|Sofa", "Pusty rekord|2|\t |Sofa",
                                       "Pusty rekord|3|AB|   "}));
    EXPECT_EQ(dialogs.messages(), QStringList{succeededWithErrors});
}

TEST_F(ArticleImportTest, AFailingLineStopsTheImportAfterTheLinesBeforeWereCommitted) {
    // Each case is a line that makes the whole import fail rather than a listed rejection.
    struct FailingLine {
        const char* what;
        QByteArray line;
    };
    const FailingLine cases[] = {
        {"QBM is no number", "12;AB/12;Szafa;;;;1;1;A;1.5;10"},
        {"CENA is no number", "12;AB/12;Szafa;;;;1;1;A;1,5;"},
        {"ODWO_ID is no integer", "12a;AB/12;Szafa;;;;1;1;A;1;1"},
        {"ILOSC is no integer", "12;AB/12;Szafa;;;;1,5;1;A;1;1"},
        {"ARTYKUL_RODZIC_ID is empty", "12;AB/12;Szafa;;;;1;;A;1;1"},
        {"CENA with an exponent", "12;AB/12;Szafa;;;;1;1;A;1;1e2"},
        {"CENA beyond a double", "12;AB/12;Szafa;;;;1;1;A;1;1e400"},
        {"CENA of 400 digits", "12;AB/12;Szafa;;;;1;1;A;1;1" + QByteArray(400, '0')},
        {"CENA as an infinity", "12;AB/12;Szafa;;;;1;1;A;1;inf"},
    };
    // Every case gets a fresh database, connection and dialogs so commits do not carry over; grid
    // and button are the fixture's and are expected to be reset by each run.
    for (const FailingLine& f : cases) {
        SCOPED_TRACE(f.what);
        TestDatabase fresh;
        DbComponents components(pl);
        components.ibcdbTRALEX.open(fresh.settings());
        ScriptedDialogs shown;
        ArticleImport importer(shown, components, pl, grid, GenerateReportImportCSVButton);
        shown.answerFile(writeFile(header + "10;AB/10;Łóżko;;;;1;1;A;1;1\n;;\n" + f.line +
                                   "\n13;AB/13;Regał;;;;1;1;A;1;1\n"));
        importer.LoadCSVFileButtonClick();

        // The line of the file (after the header and two lines) and what is wrong with it.
        ASSERT_EQ(shown.messages().size(), 1);
        const QString message = shown.messages().constFirst();
        // Between the fixed start and end the message quotes the offending text, which differs per
        // case.
        EXPECT_TRUE(message.startsWith(failed + "\n\nBłąd w wierszu 4 pliku: '") &&
                    message.endsWith("\nArtykuły z wierszy przed nim zostały zapisane w bazie."))
            << message.toStdString();
        EXPECT_EQ(gridRows(), QStringList{"Pusty rekord|||"});
        // After a failure the report button is off even though the grid has a row.
        EXPECT_FALSE(GenerateReportImportCSVButton.isEnabled());
        DbComponents reader(pl);
        reader.ibcdbTRALEX.open(fresh.settings());
        reader.ibcspGetAllProductsInfo.open();
        QStringList written;
        readListRows(reader.ibcspGetAllProductsInfo, "COUNT_AMOUNT_OF_ARTICLES",
                     [&](StoredProc& p) { written << p.asString("NAME_TO_RETURN"); });
        EXPECT_EQ(written, QStringList{"Łóżko"});
    }
}

// "Przerwij" in the progress window stops after the line under way: what was committed stays,
// the cashier is told how far it got, and the report button stays off (the list is partial).
TEST_F(ArticleImportTest, AStoppedImportKeepsItsLinesAndSaysHowManyWereProcessed) {
    dialogs.stopProgressAt(2);
    importText("51;AB/51;Sofa;;;;1;1;A;1;1\n;;\n53;AB/53;Fotel;;;;1;1;A;1;1\n");
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral(
                                      "Import przerwano przed wierszem 4 pliku. Przetworzono 2 z "
                                      "3 wierszy danych; artykuły z wierszy przed nim zostały "
                                      "zapisane w bazie.")});
    EXPECT_EQ(committedArticles(), QStringList{"51|AB/51|Sofa||||1|1|1|1"});
    EXPECT_EQ(gridRows(), QStringList{"Pusty rekord|||"});
    EXPECT_FALSE(GenerateReportImportCSVButton.isEnabled());

    // Stopping after the third and last line changes nothing: the run ends with the usual
    // partial-success message.
    dialogs.stopProgressAt(3); // after the last line there is nothing left to stop
    importText("61;AB/61;Stół;;;;1;1;A;1;1\n;;\n63;AB/63;Puf;;;;1;1;A;1;1\n");
    EXPECT_EQ(dialogs.messages().constLast(), succeededWithErrors);
}

// A line the database cannot store as written is listed with its reason and the rest of the file
// is imported: a character the connection's code page lacks would be stored as '?', a negative
// stock or price and a price beyond the column are refused by the database itself.
TEST_F(ArticleImportTest, ALineTheDatabaseCannotStoreAsWrittenIsRejectedWithItsReason) {
    // An empty reason marks a line expected to be committed.
    struct BadLine {
        const char* line;
        const char* reason;
    };
    const BadLine bad[] = {
        {"1;AB/1;Sofa 😀;;;;1;1;A;1;1", "znak spoza strony kodowej Windows-1250: „😀” (U+1F600)"},
        {"2;AB/2;Szafa;;;;1;1;A;1;1", ""},
        {"3;AB/3;Fotel;שלום;;;1;1;A;1;1", "znak spoza strony kodowej Windows-1250: „ש” (U+05E9)"},
        {"4;AB/4;Stół;;;Dąb i Kre\u0301de;1;1;A;1;1",
         "znak spoza strony kodowej Windows-1250: „\u0301” (U+0301)"},
        {"5;AB/5ñ;Puf;;;;1;1;A;1;1", "znak spoza strony kodowej Windows-1250: „ñ” (U+00F1)"},
        {"6;AB/6;Regał;;;;-5;1;A;1;10", "Stan artykułu nie może być ujemny (podano: -5)"},
        {"7;AB/7;Regał;;;;5;1;A;1;-10,00", "Cena artykułu musi być liczbą od 0 do"},
        {"8;AB/8;Regał;;;;5;1;A;1;100000000000000000000", "Cena artykułu musi być liczbą od 0 do"},
        {"9;AB/9;Regał;;;;5;1;A;1;10000000000000",
         "Cena artykułu musi być liczbą od 0 do 9999999999999,99"},
        {"10;AB/10;Łóżko „Bałtyk”;Żółta – €;;;0;1;A;0;9999999999999,99", ""},
    };
    // CRLF line ends, unlike the LF files elsewhere.
    QByteArray file;
    for (const BadLine& b : bad)
        file += QByteArray(b.line) + "\r\n";
    // An AB of 151 characters, one past the 150 the check procedure accepts.
    file += "11;" + QByteArray(151, 'B') + ";Szafa;;;;1;1;A;1;1\r\n";
    importText(file);

    QStringList reasons;
    for (int r = 0; r < grid.rowCount(); ++r)
        reasons << grid.cellText(r, 1) + ": " + grid.cellText(r, 0);
    QStringList expected;
    for (const BadLine& b : bad)
        if (*b.reason)
            expected << QString::fromUtf8(b.line).section(';', 0, 0) + ": " +
                            QString::fromUtf8(b.reason);
    expected << "11: Wartość parametru I_AB procedury CHECK_DATA_BEFORE_IMPORT może mieć najwyżej "
                "150 znaków";
    ASSERT_EQ(reasons.size(), expected.size()) << reasons.join('\n').toStdString();
    for (int r = 0; r < reasons.size(); ++r)
        EXPECT_TRUE(reasons[r].startsWith(expected[r])) << reasons[r].toStdString();
    EXPECT_EQ(dialogs.messages(), QStringList{succeededWithErrors});
    EXPECT_TRUE(GenerateReportImportCSVButton.isEnabled());
    EXPECT_EQ(committedArticles(),
              (QStringList{"2|AB/2|Szafa||||1|1|1|1",
                           "10|AB/10|Łóżko „Bałtyk”|Żółta – €|||0|1|0|9999999999999,99"}));
}

TEST_F(ArticleImportTest, TheSameFileTwiceListsEveryLineAsExisting) {
    const QString path =
        writeFile(header + "1;AB/1;Sofa;;;;1;1;A;1;1\n2;AB/2;Fotel;;;;1;1;A;1;1\n");
    // The second run of the same file commits nothing and lists both lines as existing.
    importFile(path);
    importFile(path);
    EXPECT_EQ(dialogs.messages(), (QStringList{succeeded, succeededWithErrors}));
    EXPECT_EQ(gridRows(),
              (QStringList{"Istniejący rekord|1|AB/1|Sofa", "Istniejący rekord|2|AB/2|Fotel"}));
    EXPECT_EQ(committedArticles().size(), 2);
}

TEST_F(ArticleImportTest, CancellingEmptiesTheGridAndDisablesTheReport) {
    // One grid row left behind, so the cancel can be seen to clear it.
    importText(";;\n");
    ASSERT_EQ(grid.rowCount(), 1);
    importFile(QString());
    // An empty path shows a prompt to choose a CSV file instead of importing.
    EXPECT_EQ(dialogs.messages(), (QStringList{succeededWithErrors, "Wybierz plik CSV"}));
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(GenerateReportImportCSVButton.isEnabled());
}

TEST_F(ArticleImportTest, ALoadingErrorReachesTheErrorBoxBeforeAnythingIsWritten) {
    importText(";;\n");
    // A header naming an unknown column, KOLOR.
    dialogs.answerFile(writeFile("ODWO_ID;KOLOR\n1;czerwony\n"));
    // guarded runs the click so the error it raises lands in the dialogs' error list, which is
    // then expected to name the column.
    guarded(dialogs, [&] { import.LoadCSVFileButtonClick(); })();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().contains(QStringLiteral("\"KOLOR\"")))
        << dialogs.errors().front().toStdString();
    // The grid row of the previous import is gone and nothing was committed.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(GenerateReportImportCSVButton.isEnabled());
    EXPECT_TRUE(committedArticles().isEmpty());
}

class ExampleFilesTest : public ArticleImportTest,
                         public ::testing::WithParamInterface<const char*> {
protected:
    // The demo database already holds article 31001, so one sample line is an existing record.
    ExampleFilesTest()
        : ArticleImportTest(TestDatabase::Template::Demo) {}
};

// The sample files a new user tries first: both encodings give the same articles with their
// Polish letters, the demo's own sofa is found, the line without AB is refused.
TEST_P(ExampleFilesTest, ImportsItsArticles) {
    // New articles are compared after the rows counted here, so the demo's own articles do not
    // enter the expectation.
    const QStringList before = committedArticles();
    importFile(QStringLiteral(TARVIK_EXAMPLES "/") + QLatin1String(GetParam()));
    EXPECT_EQ(dialogs.messages(), QStringList{succeededWithErrors});
    EXPECT_EQ(gridRows(), (QStringList{"Istniejący rekord|31001|AB/2026/0001|Sofa narożna Łódź",
                                       "Pusty rekord|32004||Stolik kawowy Źdźbło"}));
    EXPECT_EQ(committedArticles().mid(before.size()),
              (QStringList{
                  "32001|AB/2026/0101|Sofa rozkładana Łabędź|Welur Riviera 38||Dąb sonoma|1|801|"
                  "2,15|1499",
                  "32002|AB/2026/0102|Narożnik \"Bałtyk\"; lewy|Mikrofaza Enjoy 16|Boucle Śnieżka "
                  "01|Jesion śnieżny|2|802|3,1|2349,99",
                  "32003|AB/2026/0103|Komoda Wiśnia 3S|||Orzech włoski|1|803|0,62|389,5",
                  "32005|AB/2026/0105|Łóżko kontynentalne Gąbka 160|Welur Magic Velvet 2216||"
                  "Sosna bielona|1|805|1,75|2199"}));
}

// The same expectations hold for the UTF-8 and the Windows-1250 copy of the sample file.
INSTANTIATE_TEST_SUITE_P(BothEncodings, ExampleFilesTest,
                         ::testing::Values("artykuly-utf8.csv", "artykuly-cp1250.csv"));

} // namespace
