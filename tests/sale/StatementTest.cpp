/*
 * Tests the worker's statement of a furniture purchase, from layout to files: the JPEG encoder,
 * the placing of texts on A4 pages, the page files and their names, and the button that starts it
 * all. Statement lays texts out by page, line and inch, drawPage renders a page, and JpegWriter
 * encodes it. writeStatementFiles and GenerateStatementJpeg write the pages into the current
 * folder. The fixtures run in a temporary folder, use a database whose server time is fixed, and
 * record dialogs through ScriptedDialogs instead of showing them.
 */
#include "sale/Statement.h"
#include "core/Regional.h"
#include "db/DbComponents.h"
#include "sale/JpegWriter.h"
#include "sale/StatementButton.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

// Lets googletest print a PlacedText in failure messages; the names are indexed by the
// justification's value, so their order must follow the enum's order.
void PrintTo(const PlacedText& t, std::ostream* os) {
    static const char* justifications[] = {"left", "right", "centre"};
    *os << '"' << t.text.toStdString() << "\" page " << t.page << " line " << t.line << " at "
        << t.x << " in " << justifications[static_cast<int>(t.justification)]
        << (t.bold ? " bold" : "");
}

namespace {

using J = PlacedText::Justification;

// Pixels per inch of the statement pages, so a 0.2 in line is 0.2 × 540 = 108 pixels.
constexpr int dpi = 540;
constexpr int linePixels = 108; // 0.2 in

// What a decoder reads from the headers of a JPEG file.
struct JpegHeaders {
    // Zero or -1 mean that the segment holding the value was not met before the scan data.
    int width = 0, height = 0, components = 0;
    int densityUnit = -1, xDensity = 0, yDensity = 0;
    std::vector<int> luminanceTable; // quantisation table 0, in the order the file stores it
};

// Walks the marker segments that follow the two-byte start-of-image marker. Each length word
// counts itself but not the marker, so the next segment starts at pos + 2 + length. APP0 with the
// JFIF identifier gives the density, DQT the tables and SOF0 the size and components. SOS ends the
// walk, because entropy-coded data follows it.
JpegHeaders readHeaders(const QByteArray& jpeg) {
    const auto byte = [&](int i) { return static_cast<unsigned char>(jpeg.at(i)); };
    const auto word = [&](int i) { return byte(i) << 8 | byte(i + 1); };
    JpegHeaders h;
    for (int pos = 2; pos + 4 <= jpeg.size() && byte(pos) == 0xFF;) {
        const int marker = byte(pos + 1), end = pos + 2 + word(pos + 2), data = pos + 4;
        if (marker == 0xE0 && jpeg.mid(data, 5) == QByteArray("JFIF", 5)) {
            // After the five identifier bytes come two version bytes, then the unit byte and the
            // two density words.
            h.densityUnit = byte(data + 7);
            h.xDensity = word(data + 8);
            h.yDensity = word(data + 10);
        } else if (marker == 0xDB) {
            // The low nibble of a table's first byte is its id, and only the table with id 0 is
            // kept.
            for (int t = data; t < end; t += 65) // 8-bit tables: id byte, 64 entries
                if ((byte(t) & 0x0F) == 0)
                    for (int k = 1; k <= 64; ++k)
                        h.luminanceTable.push_back(byte(t + k));
        } else if (marker == 0xC0) {
            // SOF0 holds one precision byte before the height and width words, followed by the
            // component count.
            h.height = word(data + 1);
            h.width = word(data + 3);
            h.components = byte(data + 5);
        } else if (marker == 0xDA) {
            break;
        }
        pos = end;
    }
    return h;
}

// The luminance table libjpeg uses at quality 90: the example table of the JPEG standard
// (in the order a file stores it) scaled to 20 %.
std::vector<int> quality90LuminanceTable() {
    static const int annexK[64] = {16,  11, 12, 14,  12,  10,  16,  14,  13, 14,  18,  17,  16,
                                   19,  24, 40, 26,  24,  22,  22,  24,  49, 35,  37,  29,  40,
                                   58,  51, 61, 60,  57,  51,  56,  55,  64, 72,  92,  78,  64,
                                   68,  87, 69, 55,  56,  80,  109, 81,  87, 95,  98,  103, 104,
                                   103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
    std::vector<int> table;
    for (int v : annexK)
        table.push_back(std::max(1, (v * 20 + 50) / 100));
    return table;
}

// A decoded image, in grey (one byte a pixel) or RGB (three).
struct Decoded {
    int width = 0, height = 0, channels = 1;
    std::vector<unsigned char> pixels;

    // Decodes the whole image into the pixel format asked for. channels comes from tjPixelSize, so
    // TJPF_GRAY gives 1 and TJPF_RGB gives 3, and a pitch of 0 lets TurboJPEG use width ×
    // channels.
    Decoded(const QByteArray& jpeg, TJPF pixelFormat)
        : channels(tjPixelSize[pixelFormat]) {
        tjhandle d = tjInitDecompress();
        auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
        int subsampling = 0, colourspace = 0;
        EXPECT_EQ(
            tjDecompressHeader3(d, data, jpeg.size(), &width, &height, &subsampling, &colourspace),
            0);
        pixels.resize(static_cast<size_t>(width) * height * channels);
        EXPECT_EQ(
            tjDecompress2(d, data, jpeg.size(), pixels.data(), width, 0, height, pixelFormat, 0),
            0);
        tjDestroy(d);
    }

    // The buffer is row-major with no padding, so pixel (x, y) starts at (y × width + x) ×
    // channels.
    const unsigned char* at(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * channels];
    }

    // In grey: the first and last column with ink in the rows [top, bottom), or {-1, -1}.
    std::pair<int, int> inkColumns(int top, int bottom) const {
        // Ink means a value below 128 in the first channel; rows outside the image are clipped
        // away, so a band past the bottom finds nothing.
        std::pair<int, int> found{-1, -1};
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            for (int x = 0; x < width; ++x)
                if (*at(x, y) < 128) {
                    if (found.first < 0 || x < found.first)
                        found.first = x;
                    found.second = std::max(found.second, x);
                }
        return found;
    }
    // Ink of line l: its 0.2 in band ends where the line is counted.
    std::pair<int, int> inkOfLine(int l) const {
        return inkColumns((l - 1) * linePixels, l * linePixels);
    }
};

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    // A missing or unreadable file gives empty bytes, which the comparisons that follow then
    // report.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a test in a folder of its own, as the till runs in its working folder.
class InTemporaryFolder {
public:
    InTemporaryFolder() { QDir::setCurrent(dir.path()); }
    ~InTemporaryFolder() { QDir::setCurrent(previous); }
    QStringList files() const {
        // Lists the entries other than . and .., sorted by name, which the tests' expected lists
        // rely on.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

private:
    // Declared before dir, so the previous folder is taken before the temporary one exists; the
    // destructor body returns there before dir is removed.
    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

// Row i asks for i % 3 + 1 items from a stock of 5, under a unique name, Komoda i, and the label
// K/(700 + i)/1.
Basket basketOf(int rows) {
    Basket basket;
    for (int i = 0; i < rows; ++i)
        basket.push_back({"5", QString::number(i % 3 + 1), QStringLiteral("Komoda %1").arg(i),
                          QStringLiteral("K/%1/1").arg(700 + i)});
    return basket;
}

// Returns the first placed text equal to the given one, or nullptr.
const PlacedText* find(const Statement& s, const QString& text) {
    const auto& t = s.texts();
    const auto it =
        std::find_if(t.begin(), t.end(), [&](const PlacedText& p) { return p.text == text; });
    return it == t.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------------------------------------

TEST(JpegWriterTest, EncodesAtQuality90With540DpiInColourOrGrey) {
    struct Case {
        QImage::Format format;
        int components;
    };
    // The left half is painted red and the right half stays white; decoding both encodings as RGB
    // lets one set of checks serve colour and grey.
    for (const Case& k : {Case{QImage::Format_RGB32, 3}, Case{QImage::Format_Grayscale8, 1}}) {
        QImage image(64, 48, k.format);
        image.fill(Qt::white);
        QPainter(&image).fillRect(0, 0, 32, 48, Qt::red);

        const QByteArray jpeg = JpegWriter(90, dpi).encode(image);
        const JpegHeaders h = readHeaders(jpeg);
        EXPECT_EQ(h.width, 64);
        EXPECT_EQ(h.height, 48);
        EXPECT_EQ(h.components, k.components);
        EXPECT_EQ(h.densityUnit, 1); // dots per inch
        EXPECT_EQ(h.xDensity, dpi);
        EXPECT_EQ(h.yDensity, dpi);
        EXPECT_EQ(h.luminanceTable, quality90LuminanceTable());

        const Decoded decoded(jpeg, TJPF_RGB);
        const unsigned char *left = decoded.at(8, 24), *right = decoded.at(56, 24);
        if (k.components == 3) { // red stays red: the channels are in the right order
            EXPECT_GT(left[0], 230);
            EXPECT_LT(left[2], 25);
        } else { // the grey of red
            EXPECT_GT(left[0], 50);
            EXPECT_LT(left[0], 120);
        }
        // White must stay white in all three channels, whatever the source format.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_GT(right[channel], 245);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(StatementTest, ThePageOfOneBasketRowLineByLine) {
    const Statement s(QDate(2026, 12, 5), QStringLiteral("Jan Kowalski"),
                      {{"4", "2", "Sofa Luna", "S/1234/7"}});
    // Each entry gives the text, page, line, x in inches, justification and boldness, in the order
    // PrintTo prints them. x is where the text starts, ends or is centred, according to its
    // justification.
    const std::vector<PlacedText> expected = {
        {"Sosnowa Wola, dnia 05 grudnia 2026 r.", 1, 3, 7.5, J::Right, false},
        {"Do Pracodawcy:", 1, 6, 5.0, J::Left, false},
        {"TRALEX Sp. z o.o.", 1, 7, 5.0, J::Left, true},
        {"ul. Kwiatowa 5", 1, 8, 5.0, J::Left, false},
        {"99-301 Sosnowa Wola", 1, 9, 5.0, J::Left, false},
        {"OŚWIADCZENIE", 1, 13, 4.0, J::Centre, true},
        {"W związku z zakupem od Pracodawcy następujących mebli:", 1, 16, 0.5, J::Left, false},
        {"NAZWA", 1, 18, 0.5, J::Left, true},
        {"ETYKIETA", 1, 18, 4.0, J::Left, true},
        {"ILOSC", 1, 18, 7.5, J::Right, true},
        {"Sofa Luna", 1, 19, 0.5, J::Left, false},
        {"S/1234/7", 1, 19, 4.0, J::Left, false},
        {"2", 1, 19, 7.5, J::Right, false},
        {"oświadczam, iż:", 1, 26, 0.5, J::Left, false},
        {"- wiem, że zakupione meble nie są fabrycznie nowe i posiadają wady lub uszkodzenia,", 1,
         27, 0.5, J::Left, false},
        {"- wiem, że zakupione meble są meblami poreklamacyjnymi i nie są objęte gwarancją,", 1, 28,
         0.5, J::Left, false},
        {"- meble kupuję na potrzeby własne,", 1, 29, 0.5, J::Left, false},
        {"- zobowiązuję się do nieodsprzedania mebli osobie trzeciej, w szczególności na "
         "internetowych",
         1, 30, 0.5, J::Left, false},
        {"   serwisach lub portalach aukcyjnych.", 1, 31, 0.5, J::Left, false},
        {"Jan Kowalski", 1, 34, 0.5, J::Left, false},
        // 106 full stops, cut to the 3.25 in of their column as every text is.
        {QString(70, '.'), 1, 36, 4.3, J::Left, false},
        {"(czytelny podpis)", 1, 37, 5.3, J::Left, false},
    };
    // The whole list is compared in order, so any added, moved or reordered text fails here.
    EXPECT_EQ(s.texts(), expected);
    EXPECT_EQ(s.pageCount(), 1);
}

TEST(StatementTest, TheMonthIsNamedAsInALetter) {
    struct Case {
        QDate date;
        const char* line;
    };
    // Month names are in the genitive, and days are padded to two digits, as 09 and 01 show.
    for (const Case& k : {Case{QDate(2027, 1, 31), "Sosnowa Wola, dnia 31 stycznia 2027 r."},
                          Case{QDate(2026, 2, 9), "Sosnowa Wola, dnia 09 lutego 2026 r."},
                          Case{QDate(2026, 7, 1), "Sosnowa Wola, dnia 01 lipca 2026 r."},
                          Case{QDate(2026, 9, 15), "Sosnowa Wola, dnia 15 września 2026 r."}})
        EXPECT_EQ(Statement(k.date, "A B", basketOf(1)).texts().front().text,
                  QString::fromUtf8(k.line));
}

TEST(StatementTest, TextsAreCutAtTheEndOfTheirColumn) {
    // A name and a label of 300 characters are far wider than their columns, which forces a cut.
    const QString name(300, QLatin1Char('W')), label = QStringLiteral("L/") + QString(300, '9');
    const Statement s(QDate(2026, 12, 5), QStringLiteral("Jan Kowalski"),
                      {{"9", "12", name, label}});
    // The test measures with Liberation Sans at 90 pixels against a column of 3.5 in, which is 3.5
    // × 540 = 1890 pixels.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(90);
    const QFontMetricsF metrics(font);
    const double column = 3.5 * dpi;
    for (const PlacedText& t : s.texts()) {
        if (t.line != 19)
            continue;
        if (t.x == 7.5) {
            EXPECT_EQ(t.text, QStringLiteral("12"));
            continue;
        }
        const QString& whole = t.x == 0.5 ? name : label;
        // The kept text is the longest prefix that fits: it fits, and one more character would
        // not.
        EXPECT_TRUE(whole.startsWith(t.text)) << t.text.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(t.text), column);
        EXPECT_GT(metrics.horizontalAdvance(whole.left(t.text.size() + 1)), column);
    }
}

TEST(StatementTest, ALongBasketGoesOnOverThePageAndTheSignatureStaysWhole) {
    struct Place {
        int page, line;
    };
    struct Case {
        int rows, pages;
        Place lastRow, declarations, signature;
    };
    const Case cases[] = {
        {3, 1, {1, 21}, {1, 28}, {1, 39}},
        {22, 1, {1, 40}, {1, 47}, {1, 58}}, // the most one page holds with its signature
        {23, 2, {1, 41}, {2, 6}, {2, 17}},
        {40, 2, {1, 58}, {2, 6}, {2, 17}},
        {41, 2, {2, 4}, {2, 11}, {2, 22}}, // the first row that would fall off starts page 2
        {100, 3, {3, 8}, {3, 15}, {3, 26}},
    };
    for (const Case& k : cases) {
        const Basket basket = basketOf(k.rows);
        const Statement s(QDate(2026, 12, 5), QStringLiteral("Jan Kowalski"), basket);
        EXPECT_EQ(s.pageCount(), k.pages) << k.rows;
        const PlacedText* last = find(s, basket.back().productName);
        const PlacedText* declarations = find(s, QStringLiteral("oświadczam, iż:"));
        const PlacedText* signature = find(s, QStringLiteral("(czytelny podpis)"));
        ASSERT_TRUE(last && declarations && signature);
        for (const auto& [p, want] :
             {std::pair{last, k.lastRow}, std::pair{declarations, k.declarations},
              std::pair{signature, k.signature}}) {
            EXPECT_EQ(p->page, want.page) << k.rows << ' ' << p->text.toStdString();
            EXPECT_EQ(p->line, want.line) << k.rows << ' ' << p->text.toStdString();
        }
        for (const PlacedText& t : s.texts())
            EXPECT_LE(t.line, 58) << k.rows; // 58 × 0.2 in is the last line above 11.69 in
        // Every basket row is printed once, in basket order.
        std::vector<QString> names;
        for (const PlacedText& t : s.texts())
            if (t.x == 0.5 && t.text.startsWith(QStringLiteral("Komoda")))
                names.push_back(t.text);
        ASSERT_EQ(names.size(), basket.size());
        for (size_t i = 0; i < basket.size(); ++i)
            EXPECT_EQ(names[i], basket[i].productName);
    }

    // A continued table starts under its own header.
    const Statement s(QDate(2026, 12, 5), QStringLiteral("Jan Kowalski"), basketOf(41));
    const std::vector<PlacedText> header = {{"NAZWA", 2, 3, 0.5, J::Left, true},
                                            {"ETYKIETA", 2, 3, 4.0, J::Left, true},
                                            {"ILOSC", 2, 3, 7.5, J::Right, true}};
    // std::search needs the three header texts to be adjacent and in this order in texts().
    const auto at = std::search(s.texts().begin(), s.texts().end(), header.begin(), header.end());
    EXPECT_NE(at, s.texts().end());
}

TEST(StatementTest, FileNameOfAPage) {
    struct Case {
        const char *firstName, *surname;
        int page;
        const char* file;
    };
    const Case cases[] = {
        {"Jan", "Kowalski", 1, "TRALEX_tarvik_oświadczenie_Jan_Kowalski1.jpg"},
        {"Żaneta", "Łęcka-Wójcik", 2, "TRALEX_tarvik_oświadczenie_Żaneta_Łęcka-Wójcik2.jpg"},
        {"J.", "Kowalski", 1, "TRALEX_tarvik_oświadczenie_J1.jpg"},
        {"Jan", "Kowalski Jr.", 1, "TRALEX_tarvik_oświadczenie_Jan_Kowalski Jr1.jpg"},
        {"Jan", "Nowak/../../etc", 1, "TRALEX_tarvik_oświadczenie_Jan_Nowak_1.jpg"},
        {"Jan", "Nowak/Kowalska", 1, "TRALEX_tarvik_oświadczenie_Jan_Nowak_Kowalska1.jpg"},
        {"A\\B", "c:d*e?f\"g<h>i|j\tk", 1, "TRALEX_tarvik_oświadczenie_A_B_c_d_e_f_g_h_i_j_k1.jpg"},
        {"", "", 1, "TRALEX_tarvik_oświadczenie__1.jpg"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(
            statementFileName(QString::fromUtf8(k.firstName), QString::fromUtf8(k.surname), k.page),
            QString::fromUtf8(k.file));
    // With a sale time, _time_ goes between the name and the page number.
    EXPECT_EQ(statementFileName("J.", "Kowalski", 2, "2026-12-05_23-59-30"),
              QStringLiteral("TRALEX_tarvik_oświadczenie_J_2026-12-05_23-59-30_2.jpg"));
}

// Every worker can get a statement: a name too long for the file system is cut short, the page
// number and the extension stay, and the file is written into the current folder.
TEST(StatementFilesTest, AVeryLongNameStillGivesAFile) {
    InTemporaryFolder folder;
    // Ż takes two bytes in UTF-8, so 150 of them alone make 300 bytes, more than the limit checked
    // below.
    const QString firstName(150, QChar(u'Ż')),
        surname = QStringLiteral("Nowak/") + QString(150, 'k');
    for (int page : {1, 12}) {
        const QString name = statementFileName(firstName, surname, page);
        EXPECT_LE(QFile::encodeName(name).size(), 255 - 7);
        EXPECT_TRUE(name.startsWith(QStringLiteral("TRALEX_tarvik_oświadczenie_ŻŻŻ")));
        // The cut falls inside the first name, yet the page number and the .jpg extension are
        // kept.
        EXPECT_TRUE(name.endsWith(QStringLiteral("Ż%1.jpg").arg(page))) << name.toStdString();
    }
    const Statement statement(QDate(2026, 12, 5), firstName + QLatin1Char(' ') + surname,
                              basketOf(1));
    const QDateTime sold(QDate(2026, 12, 5), QTime(23, 59, 30));
    // The first write takes the plain names; the second finds them taken and gets names marked
    // with the sale time, and only its own file is returned.
    writeStatementFiles(statement, firstName, surname, sold);
    const QStringList later = writeStatementFiles(statement, firstName, surname, sold);
    ASSERT_EQ(later.size(), 1);
    EXPECT_TRUE(later[0].endsWith(QStringLiteral("Ż_2026-12-05_23-59-30_1.jpg")));
    QStringList both{statementFileName(firstName, surname, 1), later[0]};
    both.sort(); // the name of the later is cut shorter
    EXPECT_EQ(folder.files(), both);
}

// ---------------------------------------------------------------------------------------------

// A database whose server says it is 5 December 2026, late in the evening.
class StatementFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaces the server-date procedure so that every read of the server time gives 23:59:30
        // on 5 December 2026, the time that the expected file names carry.
        db.exec(QStringLiteral(
            "SET TERM ^;\n"
            "ALTER PROCEDURE CURRENT_SERVER_DATE RETURNS (CURRENT_DATE_TO_RETURN TIMESTAMP) AS\n"
            "BEGIN CURRENT_DATE_TO_RETURN = TIMESTAMP '2026-12-05 23:59:30'; SUSPEND; END^\n"
            "SET TERM ;^\n"));
        c.ibcdbTRALEX.open(db.settings());
    }

    // Every page's file with the folder it is in.
    QString folderMessage(const QStringList& files) const {
        QStringList paths;
        for (const QString& file : files)
            paths << QDir::current().filePath(file);
        // A single file gets the singular sentence and several files the plural one; the paths are
        // absolute within the current folder and joined with CR LF.
        return (files.size() == 1
                    ? QStringLiteral("Plik z rozszerzeniem JPEG został zapisany w lokalizacji:\r\n")
                    : QStringLiteral(
                          "Pliki z rozszerzeniem JPEG zostały zapisane w lokalizacji:\r\n")) +
               paths.join(QStringLiteral("\r\n"));
    }

    InTemporaryFolder folder;
    TestDatabase db;
    DbComponents c{Regional::polish()};
    ScriptedDialogs dialogs;
};

TEST_F(StatementFileTest, TheTimeIsTheServers) {
    EXPECT_EQ(currentServerTime(c.ibcspCurrentServerDate),
              QDateTime(QDate(2026, 12, 5), QTime(23, 59, 30)));
}

TEST_F(StatementFileTest, ThePageIsAnA4JpegAt540DpiWithTheTextsInPlace) {
    // The slash in the surname must not reach the file name; it becomes an underscore there.
    GenerateStatementJpeg(dialogs, c, {{"4", "2", "Sofa Luna", "S/1234/7"}}, QStringLiteral("Jan"),
                          QStringLiteral("Nowak/Kowalska"));
    const QString name = QStringLiteral("TRALEX_tarvik_oświadczenie_Jan_Nowak_Kowalska1.jpg");
    EXPECT_EQ(dialogs.shown(), QStringList{folderMessage({name})});
    EXPECT_EQ(folder.files(), QStringList{name});

    const QByteArray jpeg = fileBytes(name);
    const JpegHeaders h = readHeaders(jpeg);
    // A4 at 540 dpi: 210 mm is 8.27 in, and 8.27 × 540 ≈ 4465 pixels wide; 297 mm is 11.69 in, ≈
    // 6314 pixels high.
    EXPECT_EQ(h.width, 4465);
    EXPECT_EQ(h.height, 6314);
    EXPECT_EQ(h.densityUnit, 1);
    EXPECT_EQ(h.xDensity, dpi);
    EXPECT_EQ(h.yDensity, dpi);
    EXPECT_EQ(h.luminanceTable, quality90LuminanceTable());

    // Decoded to grey, so that ink is any byte below 128.
    const Decoded page(jpeg, TJPF_GRAY);
    const auto date = page.inkOfLine(3); // right-justified: ends at 7.5 in
    EXPECT_LE(date.second, 7.5 * dpi);
    // Right-justified ink ends at most 20 pixels short of 7.5 × 540 = 4050.
    EXPECT_GT(date.second, 7.5 * dpi - 20);
    const auto title = page.inkOfLine(13); // centred on 4.0 in
    EXPECT_NEAR((title.first + title.second) / 2.0, 4.0 * dpi, 10);
    const auto signature = page.inkOfLine(37); // starts at 5.3 in
    EXPECT_GE(signature.first, 5.3 * dpi);
    EXPECT_LT(signature.first, 5.3 * dpi + 20);
    EXPECT_EQ(page.inkColumns(0, 2 * linePixels).first, -1);            // blank above the date
    EXPECT_EQ(page.inkColumns(37 * linePixels, page.height).first, -1); // blank below
}

TEST_F(StatementFileTest, APrinterThatIsNotThereIsToldAndTheJpegIsStillWritten) {
    // The printer name passed here is not one the system has.
    GenerateStatementJpeg(dialogs, c, basketOf(1), "Anna", "Nowak",
                          QStringLiteral("Drukarka-Której-Nie-Ma"));
    EXPECT_EQ(folder.files(),
              QStringList{QStringLiteral("TRALEX_tarvik_oświadczenie_Anna_Nowak1.jpg")});
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().value(0),
              folderMessage({QStringLiteral("TRALEX_tarvik_oświadczenie_Anna_Nowak1.jpg")}));
    ASSERT_EQ(dialogs.errors().size(), 1);
    // The error names the printer and the setting it comes from, and points to the folder that
    // holds the JPEG.
    EXPECT_EQ(dialogs.errors().constFirst(),
              QStringLiteral("Nie udało się wydrukować oświadczenia: w systemie nie ma drukarki "
                             "„Drukarka-Której-Nie-Ma” (ustawienie printer w [statement] pliku "
                             "tarvik.conf).\nPlik JPEG jest zapisany i można go wydrukować z "
                             "folderu %1.")
                  .arg(QDir::currentPath()));
}

// Two sales to Anna Nowak (or to two workers of that name) leave two statements: the later one
// is told apart by the time of its sale and lists after the first; a third within the same
// second takes a count. The first statement's pages stay as they were.
TEST_F(StatementFileTest, AStatementNeverReplacesAnEarlierOneOfTheSameName) {
    // sale is empty for the first statement's plain names, or else the marker with the sale time.
    const auto name = [](const QString& sale, int page) {
        return QStringLiteral("TRALEX_tarvik_oświadczenie_Anna_Nowak%1%2.jpg").arg(sale).arg(page);
    };
    const QString later = QStringLiteral("_2026-12-05_23-59-30_");
    // 41 rows give a two-page first statement, so both of its pages are kept for comparison.
    GenerateStatementJpeg(dialogs, c, basketOf(41), "Anna", "Nowak");
    const QByteArray firstPages[] = {fileBytes(name({}, 1)), fileBytes(name({}, 2))};

    GenerateStatementJpeg(dialogs, c, basketOf(1), "Anna", "Nowak");
    GenerateStatementJpeg(dialogs, c, basketOf(2), "Anna", "Nowak");
    // The third sale falls in the same second as the second one, so its name adds 2_ after the
    // time.
    const QStringList all{name({}, 1), name({}, 2), name(later, 1), name(later + "2_", 1)};
    EXPECT_EQ(folder.files(), all); // sorted by name: the order of the sales
    EXPECT_EQ(fileBytes(name({}, 1)), firstPages[0]);
    EXPECT_EQ(fileBytes(name({}, 2)), firstPages[1]);
    // The later file holds a full page of 4465 pixels in width.
    EXPECT_EQ(readHeaders(fileBytes(name(later, 1))).width, 4465);
    EXPECT_EQ(dialogs.shown(), (QStringList{folderMessage({all[0], all[1]}),
                                            folderMessage({all[2]}), folderMessage({all[3]})}));
}

// The disk fills up while the second page of a new statement is written: no page of it is left
// (nor a temporary file), the earlier statement of the same name stays whole, and the reason is
// given.
TEST(StatementFilesTest, AFullDiskLeavesTheEarlierStatementWhole) {
    InTemporaryFolder folder;
    const auto name = [](int page) {
        return QStringLiteral("TRALEX_tarvik_oświadczenie_Anna_Nowak%1.jpg").arg(page);
    };
    // Old pages with known bytes, so that any change to them shows.
    const QByteArray oldPages[] = {"stara strona 1", "stara strona 2"};
    for (int page : {1, 2}) {
        QFile f(name(page));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oldPages[page - 1]);
    }
    // Dense names on page 2 only, so that page 2 makes the larger file.
    Basket basket = basketOf(60);
    const Statement plain(QDate(2026, 12, 5), QStringLiteral("Anna Nowak"), basket);
    // Rows that land on page 2 of the plain layout get names of 60 W each. Names are cut to their
    // column, and the page count is asserted again after the change.
    for (BasketRow& row : basket)
        if (find(plain, row.productName)->page == 2)
            row.productName = QString(60, QLatin1Char('W'));
    const Statement statement(QDate(2026, 12, 5), QStringLiteral("Anna Nowak"), basket);
    ASSERT_EQ(statement.pageCount(), 2);
    // Encodes both pages with the statement's own quality and density, to learn their sizes before
    // the limit is set.
    const JpegWriter writer(Statement::jpegQuality, Statement::dotsPerInch);
    const qsizetype first = writer.encode(statement.drawPage(1)).size();
    const qsizetype second = writer.encode(statement.drawPage(2)).size();
    ASSERT_LT(first, second);
    // Page 1 fits under the limit, page 2 does not.
    const QString failure = failureUnderFileSizeLimit(static_cast<long>((first + second) / 2), [&] {
        writeStatementFiles(statement, QStringLiteral("Anna"), QStringLiteral("Nowak"),
                            QDateTime(QDate(2026, 12, 5), QTime(23, 59, 30)));
    });
    // The plain names are taken by the old pages, so the new statement uses the time-marked names,
    // and the failure names page 2 of those.
    const QString newPage2 =
        QStringLiteral("TRALEX_tarvik_oświadczenie_Anna_Nowak_2026-12-05_23-59-30_2.jpg");
    EXPECT_TRUE(
        failure.startsWith(QStringLiteral("Nie udało się zapisać pliku „%1”: File too large")
                               .arg(QDir::current().absoluteFilePath(newPage2))))
        << failure.toStdString();
    // Only the two old files remain: the new page 1, written before the failure, is gone as well.
    EXPECT_EQ(folder.files(), (QStringList{name(1), name(2)}));
    for (int page : {1, 2})
        EXPECT_EQ(fileBytes(name(page)), oldPages[page - 1]);
}

// ---------------------------------------------------------------------------------------------

Worker worker(const char* id, const char* firstName, const char* surname, const char* secondId) {
    Worker w;
    // The last value is the second ID; Anna's second ID of 1001 matches Jan's own ID, which the
    // button tests rely on.
    w.values = {id, firstName, surname, "Leśna 1", "99-300", "Leśna 1", "DB", secondId};
    return w;
}

class StatementButtonTest : public StatementFileTest {
protected:
    // The basket's sofa is in stock, so the statement may list it.
    void SetUp() override {
        StatementFileTest::SetUp();
        // Stock 4 under product number 1234, the code inside the basket's label S/1234/7.
        db.exec(QStringLiteral("INSERT INTO ARTICLES (ID, ODWO_ID, AB, NAME, AMOUNT) "
                               "VALUES (1, 1234, 'AB-1', 'Sofa Luna', 4);"));
    }

    // 1001 names Jan Kowalski by his own number and Anna Nowak by her second one.
    WorkerRoster roster = {worker("1001", "Jan", "Kowalski", "77"),
                           worker("1002", "Anna", "Nowak", "1001")};
    Basket basket = {{"4", "2", "Sofa Luna", "S/1234/7"}};
    QString workerId = QStringLiteral("1001");
    QLineEdit WorkerIDEdit{QStringLiteral("1001")};
    // The button is built over the fixture's roster, basket, confirmed ID and ID field, which the
    // tests change between presses.
    StatementButton button{dialogs, c, roster, basket, workerId, WorkerIDEdit};
};

TEST_F(StatementButtonTest, AnEmptyWorkerIdFieldOnlyAsksForTheId) {
    // Each answer, the empty one included, is stored both as the confirmed ID and in the field,
    // and the press ends there without writing a statement.
    for (const char* answer : {"1002", ""}) {
        WorkerIDEdit.clear();
        workerId = QStringLiteral("stale");
        dialogs.answerInput(QString::fromUtf8(answer));
        button.GenerateReportForSellButtonClick();
        EXPECT_EQ(workerId, QString::fromUtf8(answer));
        EXPECT_EQ(WorkerIDEdit.text(), QString::fromUtf8(answer));
    }
    // One input dialog is shown per press.
    ASSERT_EQ(dialogs.dialogs().size(), 2);
    EXPECT_EQ(dialogs.dialogs()[0].caption, QStringLiteral("Proszę podać ID pracownika"));
    EXPECT_EQ(dialogs.dialogs()[0].text, QStringLiteral("ID Pracownika: "));
    EXPECT_TRUE(folder.files().isEmpty());
}

TEST_F(StatementButtonTest, RefusalsEndThePressWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"no roster", [&] { roster.clear(); },
         QStringLiteral("Program nie posiada pobranych danych pracowników")},
        {"unknown ID",
         [&] {
             workerId = QStringLiteral("1003");
             WorkerIDEdit.setText(workerId);
         },
         QStringLiteral("Brak pracownika o podanym ID w pobranej bazie")},
        // The field holds a known ID that was never confirmed: the confirmed one counts.
        {"ID typed, not confirmed", [&] { workerId.clear(); },
         QStringLiteral("Brak pracownika o podanym ID w pobranej bazie")},
        {"empty basket", [&] { basket.clear(); },
         QStringLiteral("Proszę dodać co najmniej jeden produkt do koszyka przed wygenerowaniem "
                        "oświadczenia")},
    };
    for (const Case& k : cases) {
        // Each case changes the shared state after its button is built, so the press must see the
        // state as it is at that moment; the state is restored afterwards for the next case.
        const WorkerRoster savedRoster = roster;
        const Basket savedBasket = basket;
        ScriptedDialogs seen;
        // A fresh ScriptedDialogs for each case keeps the messages of each case apart.
        StatementButton pressed(seen, c, roster, basket, workerId, WorkerIDEdit);
        k.arrange();
        pressed.GenerateReportForSellButtonClick();
        EXPECT_EQ(seen.shown(), QStringList{k.message}) << k.what;
        roster = savedRoster;
        basket = savedBasket;
        workerId = QStringLiteral("1001");
        WorkerIDEdit.setText(workerId);
    }
    EXPECT_TRUE(folder.files().isEmpty());
}

TEST_F(StatementButtonTest, OnlyYesWritesTheStatementOfTheLastWorkerTheIdNames) {
    const QString question =
        QStringLiteral("Czy na pewno wygenerować oświadczenie dla obecnych zakupów?");
    // No leaves the folder empty; Yes then writes the file for Anna Nowak, the later of the two
    // workers that ID 1001 matches.
    dialogs.answerConfirm(ModalResult::No);
    button.GenerateReportForSellButtonClick();
    EXPECT_TRUE(folder.files().isEmpty());
    dialogs.answerConfirm(ModalResult::Yes);
    button.GenerateReportForSellButtonClick();

    const QString file = QStringLiteral("TRALEX_tarvik_oświadczenie_Anna_Nowak1.jpg");
    EXPECT_EQ(dialogs.shown(), (QStringList{question, question, folderMessage({file})}));
    EXPECT_EQ(dialogs.dialogs()[0].buttons, (QStringList{"TAK", "NIE"}));
    EXPECT_EQ(folder.files(), QStringList{file});
    EXPECT_EQ(basket.size(), 1u); // the basket is left as it was
    EXPECT_EQ(workerId, QStringLiteral("1001"));
}

} // namespace
