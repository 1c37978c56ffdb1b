#pragma once

#include <QString>

#include <vector>

struct DbComponents;
class StoredProc;

// The latest earlier purchases of a sold-out article: among the orders of the article named
// `articleName` under the product number `code` (never those of another article behind the same
// label), every one bought at the latest moment as the database stamped it (to the millisecond,
// so the orders of one sale do not tie). Their order ids, none when the article was never bought.
std::vector<qint64> latestPurchases(StoredProc& ibcspGetWorkersOrdersID, const QString& code,
                                    const QString& articleName);

// Undoes those purchases of the article, one call and one commit each, so that it can be sold
// again. Returns false, and undoes nothing further, when a purchase is no longer there because
// another till undid it first; any other refusal of the database is thrown.
bool rollBackPurchases(DbComponents& db, const std::vector<qint64>& orderIds, const QString& code,
                       const QString& articleName);
