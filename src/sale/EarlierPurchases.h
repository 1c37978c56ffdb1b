#pragma once

#include <QDateTime>
#include <QString>

struct DbComponents;
class Regional;

// Undoes the latest earlier purchase of a sold-out article, so that it can be sold again: among
// all orders, those whose label has the article's label code; of these, every one bought at the
// latest moment (`latest`, a running maximum the caller keeps for the whole scan) is rolled back,
// one call and one commit each. Returns how many were rolled back.
int rollBackLatestPurchases(DbComponents& db, const QString& code, const QString& articleName,
                            const Regional& regional, QDateTime& latest);
