#pragma once

#include "sale/Basket.h"
#include "sale/EarlierPurchases.h"
#include "workers/WorkerRoster.h"

#include <QString>

#include <vector>

class Regional;

// What the sale tab tells the cashier to check before a sale is written or undone, in words: the
// buyer a number names, what the basket comes to, what a sold-out question would undo.

// An amount of grosze in złoty as a cashier reads it: "4 297,77 zł".
QString zloty(qint64 cents, const Regional& regional);

// "3 szt. za 4 297,77 zł"
QString piecesAndValue(const BasketTotals& totals, const Regional& regional);

// The worker a number names, by the name, surname and number: "Jan KOWALSKI (1001)"; for a number
// the roster lacks, the number alone: "pracownik nr 1001".
QString workerName(const WorkerRoster& roster, const QString& workerId);

// The buyer beside the worker ID field once the number is confirmed: name and surname, then the
// number and the plant. A number the roster lacks is said so at once, as a `warning`; an empty
// number shows nothing.
struct BuyerShown {
    QString text;
    bool warning = false;
};
BuyerShown buyerShown(const WorkerRoster& roster, const QString& workerId);

// What a sold-out question would undo: the article, and who bought it when.
QString undoDetails(const QString& articleName, const std::vector<EarlierPurchase>& purchases,
                    const WorkerRoster& roster, const Regional& regional);
