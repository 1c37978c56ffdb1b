#pragma once

#include <QByteArrayView>
#include <QCollator>
#include <QString>
#include <QStringEncoder>

#include <cstdint>
#include <vector>

// The texts of one grid column, kept compactly: every distinct text is stored once as UTF-8 in
// one byte pool, and a row holds only the 32-bit number of its text. A report of a million
// orders repeats the same names, products and addresses over and over, so this costs a few
// bytes a row instead of a heap string per cell; a QString is made only when a cell is read.
//
// A text a cell no longer shows stays in the pool until the column is emptied; grids are
// filled far more often than they are edited, so the waste stays small.
class TextColumn {
public:
    int size() const { return static_cast<int>(cells.size()); }
    // New rows are empty; surplus rows go from the end. Emptying the column frees its texts.
    void resize(int rows);
    void erase(int row);

    void set(int row, QStringView text);
    // The row takes the text of row `from`, without looking it up again.
    void copy(int from, int row) { setInterned(row, cells[static_cast<std::size_t>(from)]); }

    bool isEmpty(int row) const { return cells[static_cast<std::size_t>(row)] == 0; }
    QByteArrayView utf8(int row) const;
    QString text(int row) const { return QString::fromUtf8(utf8(row)); }

    // How row a's text compares with row b's in the collator's order (negative, zero or
    // positive). The distinct texts are ranked with the collator all at once, so sorting a
    // million rows compares two numbers, not two texts, and a column repeating a few thousand
    // names collates only those. A text that came after the ranking is collated directly as
    // long as such texts are few, so a sorted grid written cell by cell does not rank its
    // column anew for every new text; when they are many, the column is ranked again.
    int compare(int a, int b, const QCollator& collator) const;

private:
    // The number a text is kept under; 0 is the empty text.
    std::uint32_t intern(QByteArrayView utf8);
    void setInterned(int row, std::uint32_t id) { cells[static_cast<std::size_t>(row)] = id; }
    std::uint32_t find(QByteArrayView utf8, std::size_t hash) const;
    void growBuckets();
    QByteArrayView value(std::uint32_t id) const;
    void rankTexts(const QCollator& collator) const;

    std::vector<std::uint32_t> cells;   // the text number of every row
    std::vector<char> pool;             // every distinct text, one after the other
    std::vector<std::uint32_t> ends;    // where text n ends in the pool; ends[0] = 0 is ""
    std::vector<std::size_t> hashes;    // of text n, so the buckets grow without rehashing texts
    std::vector<std::uint32_t> buckets; // open addressing by hash; 0 is a free bucket
    mutable std::vector<std::uint32_t> ranks; // of text n, for the texts there at the ranking
    QByteArray scratch;                       // set()'s UTF-8, kept to spare an allocation a cell
    // The number of set()'s last text: rows written in turn often repeat it, and comparing the
    // bytes with it spares the look-up. Nothing of the caller's is kept, so a caller may pass a
    // view of a buffer it reuses for every row.
    std::uint32_t lastId = 0;
    QStringEncoder encoder =
        QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
};
