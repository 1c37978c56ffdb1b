#include "reports/OrderJoin.h"

// Inserting in list order lets a later row overwrite an earlier one under the same key, which
// is what leaves the last match standing.
OrderJoin::OrderJoin(const WorkerRoster& roster, const ProductTable& productTable) {
    workers.reserve(static_cast<qsizetype>(roster.size()) * 2);
    for (const Worker& worker : roster) {
        workers.insert(worker[Worker::ReferenceNumber], &worker);
        workers.insert(worker[Worker::SecondReferenceNumber], &worker);
    }
    products.reserve(static_cast<qsizetype>(productTable.size()));
    for (const Product& product : productTable)
        products.insert(product.odwoId, &product);
}

const Worker* OrderJoin::buyer(const QString& identifier) const {
    return workers.value(identifier, nullptr);
}

const Product* OrderJoin::product(const QString& labelCode) const {
    return products.value(labelCode, nullptr);
}
