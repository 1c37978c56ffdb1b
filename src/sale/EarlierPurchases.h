#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

struct DbComponents;
class StoredProc;

// An earlier purchase of an article: the order, the worker it was sold to (the number as it was
// confirmed at the till) and when.
struct EarlierPurchase {
    qint64 orderId;
    QString buyerId;
    QDateTime bought;
};

// The latest earlier purchases of a sold-out article: among the orders of the article named
// `articleName` under the product number `code` (never those of another article behind the same
// label), every one bought at the latest moment as the database stamped it (to the millisecond,
// so the orders of one sale do not tie). None when the article was never bought.
std::vector<EarlierPurchase> latestPurchases(StoredProc& ibcspGetWorkersOrdersID,
                                             const QString& code, const QString& articleName);

// Undoes those purchases of the article, one call and one commit each, so that it can be sold
// again. Returns false, and undoes nothing further, when a purchase is no longer there because
// another till undid it first; any other refusal of the database is thrown.
bool rollBackPurchases(DbComponents& db, const std::vector<EarlierPurchase>& purchases,
                       const QString& code, const QString& articleName);
