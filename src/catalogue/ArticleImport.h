#pragma once

#include "grid/GridColumn.h"

#include <QList>
#include <QString>

class ArticleCsvReader;
class Dialogs;
class GridView;
class QAbstractButton;
class Regional;
struct DbComponents;

// The error grid of the import: the reason, then ODWO_ID, AB and NAZWA of the rejected line.
QList<GridColumn> importReportColumns();

// Brings the articles of a CSV file into the database, line by line, each line its own check,
// write and commit. A line without ODWO_ID, AB or NAZWA, or whose article is already there, is
// not written but listed in the error grid; the report button is enabled again only when the
// whole file went through.
class ArticleImport {
public:
    ArticleImport(Dialogs& dialogs, DbComponents& db, const Regional& regional,
                  GridView& cxImportCSVReportGrid, QAbstractButton& GenerateReportImportCSVButton);

    // Asks for the file and imports it. A file that cannot be loaded (see ArticleCsvReader)
    // throws CsvError before anything is looked up or written.
    void LoadCSVFileButtonClick();

private:
    enum class Outcome { Complete, Stopped, Failed };
    // Failed when a line failed (a field that does not convert, a database error other than a
    // refusal of the line's values), with the reason in `failure`; Stopped when the cashier
    // stopped it: the lines before stay written and listed either way. `processed` counts the
    // lines done.
    Outcome importRecords(const ArticleCsvReader& reader, int& processed, QString& failure);
    void importRecord(const ArticleCsvReader& reader, int record);
    void appendRejected(const QString& reason, const QString& odwoId, const QString& ab,
                        const QString& name);

    Dialogs& dialogs;
    DbComponents& db;
    const Regional& regional;
    GridView& cxImportCSVReportGrid;
    QAbstractButton& GenerateReportImportCSVButton;
};
