#pragma once

#include "reports/ProductTable.h"
#include "workers/WorkerRoster.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Joins the orders of a sales report with the roster and the product table. Each order takes
// the names of the LAST roster row its buyer's identifier names (by either reference number)
// and the fabric of the LAST product whose number is its label code and whose name is the
// article name stored with the order, exactly as a scan of every row would leave them. A label
// code stands for a few articles at most, so the look-up hashes the code and walks only the
// products under it. Everything is hashed once per fill, so a report costs orders + workers +
// products instead of their product. The roster and the table must outlive the join and stay
// unchanged while it is used.
class OrderJoin {
public:
    OrderJoin(const WorkerRoster& roster, const ProductTable& products);

    // nullptr when no roster row has the identifier.
    const Worker* buyer(QStringView identifier) const;
    // nullptr when no product has the code as its number and `name` as its name.
    const Product* product(QStringView labelCode, QStringView name) const;

private:
    // Texts to rows in one flat open-addressed table: a probe hashes its key once and compares
    // texts only where the stored hash matches, so a miss rarely touches a string at all.
    template <typename Row> class Index {
    public:
        explicit Index(std::size_t expected);
        // A later row under the same key replaces the earlier one.
        void insert(const QString& key, const Row* row);
        const Row* find(QStringView key) const;

    private:
        // A short key (an identifier, a product number) is copied into the entry, so that a
        // probe compares it without a second trip to memory: during a fill the database's
        // fetch leaves little of the table's texts in the cache. A longer key is read where the
        // roster or the table keeps it.
        struct Entry {
            static constexpr qsizetype inlineSize = 8;

            std::size_t hash = 0;
            const Row* row = nullptr; // nullptr: a free entry
            const QChar* key = nullptr;
            qsizetype size = 0;
            char16_t shortKey[inlineSize] = {};

            QStringView keyView() const {
                return size <= inlineSize ? QStringView(shortKey, size) : QStringView(key, size);
            }
        };
        const Entry& probe(QStringView key, std::size_t hash) const;

        std::vector<Entry> entries; // a power of two, at most half full
    };

    Index<Worker> workers;
    Index<Product> products; // the last product under each number
    const Product* firstProduct;
    // For each product, the product before it under the same number (nullptr for the first).
    std::vector<const Product*> earlierUnderNumber;
};
