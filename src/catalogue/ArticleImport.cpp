#include "catalogue/ArticleImport.h"

#include "catalogue/ArticleCsvReader.h"
#include "core/Convert.h"
#include "core/Regional.h"
#include "core/TillLog.h"
#include "db/DbComponents.h"
#include "grid/GridUpdate.h"
#include "grid/GridView.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Positions of the fields in a line of the article file.
enum ArticleField {
    OdwoId,
    Ab,
    Nazwa,
    NazwaTka1,
    NazwaTka2,
    NazwaKorpusu,
    Ilosc,
    ArtykulRodzicId,
    Klasyfikacja, // never read
    Qbm,
    Cena
};

// The eight fields both procedures take, converted as far as the existence check needs them.
struct ArticleLine {
    int odwoId;
    QString ab, name, nameOfFabric, nameOfFabric2, nameOfCorpus;
    int amount;
    int parentOfArticleId;
};

ArticleLine articleLine(const ArticleCsvReader& reader, int record) {
    const auto text = [&](ArticleField f) { return reader.field(record, f); };
    return {strToInt(text(OdwoId)),
            text(Ab),
            text(Nazwa),
            text(NazwaTka1),
            text(NazwaTka2),
            text(NazwaKorpusu),
            strToInt(text(Ilosc)),
            strToInt(text(ArtykulRodzicId))};
}

void setLineInputs(StoredProc& proc, const ArticleLine& line) {
    proc.setParam("I_ODWO_ID", line.odwoId);
    proc.setParam("I_AB", line.ab);
    proc.setParam("I_NAME", line.name);
    proc.setParam("I_NAME_OF_FABRIC", line.nameOfFabric);
    proc.setParam("I_NAME_OF_FABRIC2", line.nameOfFabric2);
    proc.setParam("I_NAME_OF_CORPUS", line.nameOfCorpus);
    proc.setParam("I_AMOUNT", line.amount);
    proc.setParam("I_PARENT_OF_ARTICLE_ID", line.parentOfArticleId);
}

bool articleExists(StoredProc& check, const ArticleLine& line) {
    setLineInputs(check, line);
    check.open();
    const bool exists = !check.eof() && check.asInteger("COUNT_ARTICLE_TO_RETURN") > 0;
    check.close();
    return exists;
}

// A number written with an exponent or beyond a double's range is not taken: "1e400" would
// arrive as an infinity that no column can hold.
double decimalField(const ArticleCsvReader& reader, int record, ArticleField f,
                    const Regional& regional) {
    const QString text = reader.field(record, f);
    const auto value = regional.parseDecimal(text);
    if (!value)
        throw std::invalid_argument(
            QStringLiteral("'%1' nie jest poprawną liczbą").arg(text).toStdString());
    return *value;
}

// The connection carries text in Windows-1250: a character outside it would be stored as '?'
// without a word. The reason names the first such character of the line's texts.
QString characterOutsideCodePage(const ArticleCsvReader& reader, int record,
                                 const Regional& regional) {
    for (const ArticleField f : {Ab, Nazwa, NazwaTka1, NazwaTka2, NazwaKorpusu}) {
        const QString text = reader.field(record, f);
        const qsizetype at = regional.firstNotInCodePage(text);
        if (at < 0)
            continue;
        const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : char32_t{text[at].unicode()};
        return QStringLiteral("znak spoza strony kodowej Windows-1250: „%1” (U+%2)")
            .arg(QString::fromUcs4(&code, 1),
                 QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return {};
}

} // namespace

QList<GridColumn> importReportColumns() {
    return {{QStringLiteral("POWÓD BLEDU"), 174},
            {QStringLiteral("ODWO_ID"), 144},
            {QStringLiteral("AB"), 238},
            {QStringLiteral("NAZWA"), 416}};
}

ArticleImport::ArticleImport(Dialogs& dialogs, DbComponents& db, const Regional& regional,
                             GridView& cxImportCSVReportGrid,
                             QAbstractButton& GenerateReportImportCSVButton)
    : dialogs(dialogs)
    , db(db)
    , regional(regional)
    , cxImportCSVReportGrid(cxImportCSVReportGrid)
    , GenerateReportImportCSVButton(GenerateReportImportCSVButton) {}

void ArticleImport::LoadCSVFileButtonClick() {
    const QString path = dialogs.openFileName(QString(), QStringLiteral("csv files (*.csv)"));
    GenerateReportImportCSVButton.setEnabled(false);
    cxImportCSVReportGrid.clear();
    if (path.isEmpty()) {
        dialogs.showMessage(QStringLiteral("Wybierz plik CSV"));
        return;
    }
    ArticleCsvReader reader(regional);
    reader.load(path);
    int processed = 0;
    QString failure;
    const Outcome outcome = importRecords(reader, processed, failure);
    tillLog::write(QStringLiteral("IMPORT"),
                   QStringLiteral("plik %1: przetworzono %2 z %3 wierszy, odrzuconych %4%5")
                       .arg(path)
                       .arg(processed)
                       .arg(reader.recordCount())
                       .arg(cxImportCSVReportGrid.rowCount())
                       .arg(outcome == Outcome::Failed    ? QStringLiteral(", przerwany błędem")
                            : outcome == Outcome::Stopped ? QStringLiteral(", przerwany")
                                                          : QString()));
    if (outcome == Outcome::Failed) {
        dialogs.showMessage(QStringLiteral("Import danych nie powiódł się\n\nBłąd w wierszu %1 "
                                           "pliku: %2\nArtykuły z wierszy przed nim zostały "
                                           "zapisane w bazie.")
                                .arg(reader.lineOf(processed))
                                .arg(failure));
        return;
    }
    if (outcome == Outcome::Stopped) {
        dialogs.showMessage(QStringLiteral("Import przerwano przed wierszem %3 pliku. Przetworzono "
                                           "%1 z %2 wierszy danych; artykuły z wierszy przed nim "
                                           "zostały zapisane w bazie.")
                                .arg(processed)
                                .arg(reader.recordCount())
                                .arg(reader.lineOf(processed)));
        return;
    }
    dialogs.showMessage(cxImportCSVReportGrid.rowCount() > 0
                            ? QStringLiteral("Import danych powiódł się pomimo pewnych błędów. "
                                             "Błędne rekordy nie zostały zaimportowane.")
                            : QStringLiteral("Import danych powiódł się"));
    GenerateReportImportCSVButton.setEnabled(true);
}

ArticleImport::Outcome ArticleImport::importRecords(const ArticleCsvReader& reader, int& processed,
                                                    QString& failure) {
    // The grid shows its rows once, when the update ends (also after a failure or a stop); the
    // window shows how far the import got and takes the cashier's "Przerwij" meanwhile.
    GridUpdate update(cxImportCSVReportGrid.gridModel());
    const std::unique_ptr<Progress> progress =
        dialogs.progress(QStringLiteral("Import artykułów"), reader.recordCount());
    try {
        for (processed = 0; processed < reader.recordCount();) {
            importRecord(reader, processed);
            if (!progress->advance(++processed) && processed < reader.recordCount())
                return Outcome::Stopped;
        }
    } catch (const std::exception& e) {
        tillLog::write(QStringLiteral("ERROR"), QString::fromUtf8(e.what()));
        tillLog::errorDetails(e);
        // A lost connection is no fault of the file: the cashier imports it again later.
        const auto* lost = dynamic_cast<const DbError*>(&e);
        if (!lost || !lost->connectionLost()) {
            failure = QString::fromUtf8(e.what());
            return Outcome::Failed;
        }
        DbError told = *lost;
        told.setProgress(
            QStringLiteral("Import zatrzymał się na wierszu %3 pliku (przetworzono %1 z %2 wierszy "
                           "danych): artykuły z wierszy przed nim zostały zapisane w bazie, a "
                           "zapis tego wiersza mógł nie zostać potwierdzony. Zaimportuj plik "
                           "ponownie, gdy połączenie wróci: artykuły już zapisane zostaną "
                           "pominięte jako istniejące.")
                .arg(processed)
                .arg(reader.recordCount())
                .arg(reader.lineOf(processed)));
        throw told;
    }
    return Outcome::Complete;
}

namespace {

// A spreadsheet saves an empty-looking cell as "   ": after unquoting, blanks alone are as
// empty as the unquoted field the reader trims.
bool isBlank(const QString& field) {
    return std::all_of(field.begin(), field.end(),
                       [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

} // namespace

// Nothing of a line is converted before it is needed: a line without its key fields converts
// nothing, the existence check converts the integers, only a new article's write the decimals.
// A line the database cannot store as written (a character outside its code page, a value it
// refuses) is listed with the reason, and the import goes on.
void ArticleImport::importRecord(const ArticleCsvReader& reader, int record) {
    const QString odwoId = reader.field(record, OdwoId);
    const QString ab = reader.field(record, Ab);
    const QString name = reader.field(record, Nazwa);
    if (isBlank(odwoId) || isBlank(ab) || isBlank(name))
        return appendRejected(QStringLiteral("Pusty rekord"), odwoId, ab, name);
    if (const QString reason = characterOutsideCodePage(reader, record, regional);
        !reason.isEmpty())
        return appendRejected(reason, odwoId, ab, name);

    const ArticleLine line = articleLine(reader, record);
    try {
        if (articleExists(db.ibcspCheckDataBeforeImport, line))
            return appendRejected(QStringLiteral("Istniejący rekord"), odwoId, ab, name);

        StoredProc& write = db.ibcspImportCSV;
        setLineInputs(write, line);
        write.setParam("I_QBM", decimalField(reader, record, Qbm, regional));
        write.setParam("I_PRICE", decimalField(reader, record, Cena, regional));
        write.execute();
    } catch (const DbError& e) {
        if (!e.refusedValues())
            throw;
        appendRejected(e.message(), odwoId, ab, name);
    }
}

void ArticleImport::appendRejected(const QString& reason, const QString& odwoId, const QString& ab,
                                   const QString& name) {
    const int row = cxImportCSVReportGrid.appendRow();
    cxImportCSVReportGrid.setCell(row, 0, reason);
    cxImportCSVReportGrid.setCell(row, 1, odwoId);
    cxImportCSVReportGrid.setCell(row, 2, ab);
    cxImportCSVReportGrid.setCell(row, 3, name);
}
