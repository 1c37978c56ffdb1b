#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

class Regional;

// Reads an article file: a header line naming the columns, then one article per non-empty line,
// fields separated by ';'. The whole file is decoded once and scanned once; the fields of every
// line are kept in one buffer, ready to be taken by position.
//
// Encoding: a file starting with the UTF-8 byte-order mark is UTF-8 (the mark is dropped); a file
// without it is UTF-8 too when its bytes are valid UTF-8 (spreadsheets save it so), otherwise it
// is in the workstation's ANSI code page.
//
// Lines end at CR, LF or CR LF; empty lines are skipped. A field may be enclosed in double quotes:
// the quotes go, a doubled quote inside stands for one, and a ';' or a line break inside belongs
// to the field. A field without quotes is taken as written, less surrounding spaces and tabs.
// Every name of the header, cut at a ':' and trimmed, must be one of the article columns.
//
// Loading errors throw CsvError: an unknown or empty column name, a line of more than maxFields
// fields or maxLineLength characters, a quote never closed, a file that cannot be read.
class ArticleCsvReader {
public:
    static constexpr int maxFields = 120;
    static constexpr int maxLineLength = 16382;

    explicit ArticleCsvReader(const Regional& regional);

    // Replaces the records with those of the file. On error nothing loaded before is kept.
    void load(const QString& path);
    void loadData(QByteArrayView bytes);

    int recordCount() const { return static_cast<int>(recordStart.size()) - 1; }
    int fieldCount(int record) const;
    // Field `index` of data record `record` (both from 0); a field the line lacks is empty.
    QString field(int record, int index) const;
    // The line of the file (from 1, empty lines included) on which record `record` starts.
    int lineOf(int record) const { return recordLine.at(static_cast<size_t>(record)); }

private:
    struct Span {
        qsizetype offset;
        qsizetype length;
    };

    void clear();

    const Regional& regional;
    QString text;                       // every field's text, one after the other
    std::vector<Span> fields;           // of all records, record after record
    std::vector<size_t> recordStart{0}; // first field of each record, then the end
    std::vector<int> recordLine;        // the file's line of each record
};
