#include "reports/OrderJoin.h"

#include <algorithm>

namespace {

std::size_t tableSize(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected)
        size *= 2;
    return size;
}

// FNV-1a over the UTF-16 units: keys are short (a worker number, a product number), where a
// plain inlined loop beats a general-purpose string hash; the high half is folded in because
// the table uses the low bits.
std::size_t hashOf(QStringView key) {
    std::uint64_t h = 14695981039346656037ull;
    for (const QChar c : key) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
}

} // namespace

template <typename Row>
OrderJoin::Index<Row>::Index(std::size_t expected)
    : entries(tableSize(expected)) {}

template <typename Row>
const typename OrderJoin::Index<Row>::Entry& OrderJoin::Index<Row>::probe(QStringView key,
                                                                          std::size_t hash) const {
    const std::size_t mask = entries.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Entry& e = entries[i];
        if (!e.row || (e.hash == hash && e.keyView() == key))
            return e;
    }
}

template <typename Row> void OrderJoin::Index<Row>::insert(const QString& key, const Row* row) {
    const std::size_t hash = hashOf(key);
    Entry& e = const_cast<Entry&>(probe(key, hash));
    e.hash = hash;
    e.row = row;
    e.key = key.constData();
    e.size = key.size();
    if (e.size <= Entry::inlineSize)
        std::copy(key.utf16(), key.utf16() + e.size, e.shortKey);
}

template <typename Row> const Row* OrderJoin::Index<Row>::find(QStringView key) const {
    return probe(key, hashOf(key)).row;
}

// Inserting in list order lets a later row overwrite an earlier one under the same key, which
// is what leaves the last match standing.
OrderJoin::OrderJoin(const WorkerRoster& roster, const ProductTable& productTable)
    : workers(2 * roster.size())
    , products(productTable.size())
    , firstProduct(productTable.data())
    , earlierUnderNumber(productTable.size()) {
    for (const Worker& worker : roster) {
        workers.insert(worker[Worker::ReferenceNumber], &worker);
        workers.insert(worker[Worker::SecondReferenceNumber], &worker);
    }
    for (const Product& product : productTable) {
        earlierUnderNumber[static_cast<std::size_t>(&product - firstProduct)] =
            products.find(product.odwoId);
        products.insert(product.odwoId, &product);
    }
}

const Worker* OrderJoin::buyer(QStringView identifier) const {
    return workers.find(identifier);
}

// From the last product under the number back to the first: the first whose name matches is
// the last match of the table.
const Product* OrderJoin::product(QStringView labelCode, QStringView name) const {
    const Product* p = products.find(labelCode);
    while (p && p->name != name)
        p = earlierUnderNumber[static_cast<std::size_t>(p - firstProduct)];
    return p;
}
