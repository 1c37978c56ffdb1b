#include "reports/OrderJoin.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

// The joins written as plain scans of every row, the last match standing: what the hashed
// join must always agree with.
const Worker* scannedBuyer(const WorkerRoster& roster, const QString& identifier) {
    const Worker* found = nullptr;
    for (const Worker& w : roster)
        if (w[Worker::ReferenceNumber] == identifier ||
            w[Worker::SecondReferenceNumber] == identifier)
            found = &w;
    return found;
}

const Product* scannedProduct(const ProductTable& products, const QString& code,
                              const QString& name) {
    const Product* found = nullptr;
    for (const Product& p : products)
        if (p.odwoId == code && p.name == name)
            found = &p;
    return found;
}

// Keys drawn from a small pool, so that duplicates, matches on either reference number, keys
// differing only in letter case or a blank, the empty text, and keys too long to be kept in a
// table entry all occur often.
class KeyPool {
public:
    explicit KeyPool(unsigned seed)
        : random(seed) {}

    QString key() {
        static const QStringList shapes = {"%1",  "P-%1", "p-%1",         "%1 ",
                                           "0%1", "",     "Pracownik %1", "Pracownik %1 "};
        const QString shape = shapes[pick(shapes.size())];
        return shape.isEmpty() ? shape : shape.arg(pick(12));
    }

    int pick(qsizetype n) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(random);
    }

private:
    std::mt19937 random;
};

TEST(OrderJoinTest, AgreesWithThePlainScansOnGeneratedData) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        KeyPool keys(seed);
        WorkerRoster roster(static_cast<size_t>(keys.pick(40)));
        for (Worker& w : roster) {
            w[Worker::ReferenceNumber] = keys.key();
            w[Worker::SecondReferenceNumber] = keys.key();
        }
        ProductTable products(static_cast<size_t>(keys.pick(40)));
        // A few names, so that one number carries several articles and repeats some.
        for (Product& p : products) {
            p.odwoId = keys.key();
            p.name = QString::number(keys.pick(3));
        }

        const OrderJoin join(roster, products);
        for (int order = 0; order < 200; ++order) {
            const QString buyer = keys.key();
            const QString code = keys.key();
            const QString name = QString::number(keys.pick(4)); // "3" names no product
            ASSERT_EQ(join.buyer(buyer), scannedBuyer(roster, buyer))
                << "seed " << seed << ", buyer '" << buyer.toStdString() << "'";
            ASSERT_EQ(join.product(code, name), scannedProduct(products, code, name))
                << "seed " << seed << ", code '" << code.toStdString() << "', name "
                << name.toStdString();
        }
    }
}

} // namespace
