/*
 * Interns a column's texts. Each distinct UTF-8 text is appended once to a byte pool and found
 * again through an open-addressing table of text numbers, and each row stores only its number. set
 * encodes to UTF-8 and reuses the last number when the bytes repeat; compare ranks the distinct
 * texts with the collator on demand and compares ranks.
 */
#include "grid/TextColumn.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Must be a power of two: a probe masks the hash with size minus one, and doubling keeps that
// true.
constexpr std::size_t initialBuckets = 64;

} // namespace

void TextColumn::resize(int rows) {
    cells.resize(static_cast<std::size_t>(rows));
    // Emptying swaps every vector with an empty one to give its memory back, and resets lastId
    // because the numbers it referred to are gone.
    if (rows == 0) {
        lastId = 0;
        std::vector<char>().swap(pool);
        std::vector<std::uint32_t>().swap(ends);
        std::vector<std::size_t>().swap(hashes);
        std::vector<std::uint32_t>().swap(buckets);
        std::vector<std::uint32_t>().swap(ranks);
        std::vector<std::uint32_t>().swap(cells);
    }
}

void TextColumn::erase(int row) {
    // Later rows move up one; the erased row's text stays in the pool.
    cells.erase(cells.begin() + row);
}

void TextColumn::set(int row, QStringView text) {
    if (text.isEmpty()) {
        setInterned(row, 0);
        return;
    }
    scratch.resize(encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(scratch.data(), text);
    const QByteArrayView utf8(scratch.constData(), end - scratch.constData());
    if (lastId == 0 || value(lastId) != utf8)
        lastId = intern(utf8);
    setInterned(row, lastId);
}

QByteArrayView TextColumn::value(std::uint32_t id) const {
    if (id == 0)
        return {};
    return QByteArrayView(pool.data() + ends[id - 1], ends[id] - ends[id - 1]);
}

QByteArrayView TextColumn::utf8(int row) const {
    return value(cells[static_cast<std::size_t>(row)]);
}

std::uint32_t TextColumn::find(QByteArrayView utf8, std::size_t hash) const {
    // Linear probing returns a bucket index, either the one holding this text or the first free
    // one, and ends because the table is kept at most half full.
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::uint32_t id = buckets[s];
        if (id == 0 || (hashes[id] == hash && value(id) == utf8))
            return static_cast<std::uint32_t>(s);
    }
}

std::uint32_t TextColumn::intern(QByteArrayView utf8) {
    if (utf8.isEmpty())
        return 0;
    if (ends.empty()) {
        ends.push_back(0);
        hashes.push_back(0);
        buckets.assign(initialBuckets, 0);
    }
    const std::size_t hash = qHash(utf8, 0);
    std::uint32_t& slot = buckets[find(utf8, hash)];
    if (slot != 0)
        return slot;
    // Pool offsets are 32-bit. The check comes before any change, so a throw leaves the column as
    // it was.
    if (pool.size() + static_cast<std::size_t>(utf8.size()) > UINT32_MAX)
        throw std::length_error("Za dużo tekstu w jednej kolumnie siatki");
    pool.insert(pool.end(), utf8.begin(), utf8.end());
    const auto id = static_cast<std::uint32_t>(ends.size());
    ends.push_back(static_cast<std::uint32_t>(pool.size()));
    hashes.push_back(hash);
    slot = id;
    // Kept at most half full, so a probe stays short.
    if (2 * ends.size() > buckets.size())
        growBuckets();
    return id;
}

void TextColumn::growBuckets() {
    // Rehashes from the stored hashes alone, reinserting every number by linear probing into a
    // table twice the size.
    buckets.assign(buckets.size() * 2, 0);
    const std::size_t mask = buckets.size() - 1;
    for (std::uint32_t id = 1; id < ends.size(); ++id) {
        std::size_t s = hashes[id] & mask;
        while (buckets[s] != 0)
            s = (s + 1) & mask;
        buckets[s] = id;
    }
}

int TextColumn::compare(int a, int b, const QCollator& collator) const {
    const std::uint32_t x = cells[static_cast<std::size_t>(a)],
                        y = cells[static_cast<std::size_t>(b)];
    if (x == y)
        return 0;
    // Ranking is redone once texts added since the last ranking exceed an eighth of it: with 800
    // entries ranked, it is redone when the entries reach 901.
    if (ends.size() - ranks.size() > ranks.size() / 8)
        rankTexts(collator);
    if (x < ranks.size() && y < ranks.size())
        return (ranks[y] < ranks[x]) - (ranks[x] < ranks[y]);
    return collator.compare(QString::fromUtf8(value(x)), QString::fromUtf8(value(y)));
}

void TextColumn::rankTexts(const QCollator& collator) const {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(ends.size());
    for (std::uint32_t id = 0; id < ends.size(); ++id)
        keys.push_back(collator.sortKey(QString::fromUtf8(value(id))));
    std::vector<std::uint32_t> byKey(ends.size());
    for (std::uint32_t id = 0; id < byKey.size(); ++id)
        byKey[id] = id;
    std::sort(byKey.begin(), byKey.end(),
              [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    // Equal sort keys share a rank, so texts the collator holds equal compare as 0: keys sorted k,
    // m, m, p get ranks 0, 1, 1, 2.
    ranks.assign(ends.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 1; i < byKey.size(); ++i) {
        if (keys[byKey[i - 1]].compare(keys[byKey[i]]) < 0)
            ++rank;
        ranks[byKey[i]] = rank;
    }
}
