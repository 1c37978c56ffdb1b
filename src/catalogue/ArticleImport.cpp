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

double decimalField(const ArticleCsvReader& reader, int record, ArticleField f,
                    const Regional& regional) {
    const QString text = reader.field(record, f);
    const auto value = regional.parseFloat(text);
    if (!value)
        throw std::invalid_argument(
            QStringLiteral("'%1' nie jest poprawną liczbą").arg(text).toStdString());
    return *value;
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
    const Outcome outcome = importRecords(reader, processed);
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
        dialogs.showMessage(QStringLiteral("Import danych nie powiódł się"));
        return;
    }
    if (outcome == Outcome::Stopped) {
        dialogs.showMessage(QStringLiteral("Import przerwano. Przetworzono %1 z %2 wierszy pliku; "
                                           "artykuły z tych wierszy zostały w bazie.")
                                .arg(processed)
                                .arg(reader.recordCount()));
        return;
    }
    dialogs.showMessage(cxImportCSVReportGrid.rowCount() > 0
                            ? QStringLiteral("Import danych powiódł się pomimo pewnych błędów. "
                                             "Błędne rekordy nie zostały zaimportowane.")
                            : QStringLiteral("Import danych powiódł się"));
    GenerateReportImportCSVButton.setEnabled(true);
}

ArticleImport::Outcome ArticleImport::importRecords(const ArticleCsvReader& reader,
                                                    int& processed) {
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
        if (!lost || !lost->connectionLost())
            return Outcome::Failed;
        DbError told = *lost;
        told.setProgress(
            QStringLiteral("Przetworzono wierszy pliku: %1 z %2; zapis wiersza %3 mógł nie zostać "
                           "potwierdzony. Zaimportuj plik ponownie, gdy połączenie wróci: "
                           "artykuły już zapisane zostaną pominięte jako istniejące.")
                .arg(processed)
                .arg(reader.recordCount())
                .arg(processed + 1));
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
void ArticleImport::importRecord(const ArticleCsvReader& reader, int record) {
    const QString odwoId = reader.field(record, OdwoId);
    const QString ab = reader.field(record, Ab);
    const QString name = reader.field(record, Nazwa);
    if (isBlank(odwoId) || isBlank(ab) || isBlank(name))
        return appendRejected(QStringLiteral("Pusty rekord"), odwoId, ab, name);

    const ArticleLine line = articleLine(reader, record);
    if (articleExists(db.ibcspCheckDataBeforeImport, line))
        return appendRejected(QStringLiteral("Istniejący rekord"), odwoId, ab, name);

    StoredProc& write = db.ibcspImportCSV;
    setLineInputs(write, line);
    write.setParam("I_QBM", decimalField(reader, record, Qbm, regional));
    write.setParam("I_PRICE", decimalField(reader, record, Cena, regional));
    write.execute();
}

void ArticleImport::appendRejected(const QString& reason, const QString& odwoId, const QString& ab,
                                   const QString& name) {
    const int row = cxImportCSVReportGrid.appendRow();
    cxImportCSVReportGrid.setCell(row, 0, reason);
    cxImportCSVReportGrid.setCell(row, 1, odwoId);
    cxImportCSVReportGrid.setCell(row, 2, ab);
    cxImportCSVReportGrid.setCell(row, 3, name);
}
