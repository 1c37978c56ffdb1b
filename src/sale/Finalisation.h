#pragma once

#include "sale/Basket.h"
#include "workers/WorkerRoster.h"

#include <QString>

struct DbComponents;
class GridView;

// A buyer's address data are complete when the address, postcode, street line and plant code are
// all filled in: none of them empty, a lone "-" or the ten hyphens of a blank form field.
bool hasCompleteAddressData(const Worker& buyer);

// Writes one basket row as a purchase of the buyer named by `workerId`, with the address data of
// `buyer`, when the article is still in stock: the database is asked afresh for the articles
// behind the row's label code, and the row is written once if the article of the row's name has
// stock above zero. The row's purchase key goes with it: when an earlier attempt already stored
// it (its answer lost with the connection) the database writes nothing again. Returns whether
// the row was sent; a refusal of the database is thrown.
bool writePurchase(DbComponents& db, const BasketRow& row, const QString& workerId,
                   const Worker& buyer);

// Writes the basket row by row, in order. Each row leaves the basket and its view as soon as it
// is dealt with (written and committed, or found sold out), so when the database refuses a row,
// that row and the ones after it are all that is left, and pressing again never writes a row
// twice.
void writePurchases(DbComponents& db, Basket& basket, GridView& basketView, const QString& workerId,
                    const Worker& buyer);
