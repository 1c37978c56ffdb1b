#pragma once

#include "sale/Basket.h"
#include "workers/WorkerRoster.h"

#include <QString>

struct DbComponents;
class GridView;
class StoredProc;

// A buyer's address data are complete when the address, postcode, street line and plant code are
// all filled in: none of them empty, a lone "-" or the ten hyphens of a blank form field.
bool hasCompleteAddressData(const Worker& buyer);

// Why the basket cannot be sold as it stands, or an empty text when it can: the first article for
// which the basket asks more than the database's stock. An article's amounts are summed over all
// its rows, whatever labels they were scanned under, and its stock over all its articles of that
// name behind the label code, as the database holds them now.
QString stockShortfall(StoredProc& ibcspGetProductInfo, const Basket& basket);

// Writes one basket row as a purchase of the buyer named by `workerId`, with the address data of
// `buyer`, when the article is still in stock: the database is asked afresh for the articles
// behind the row's label code, and the row is written once if the article of the row's name has
// stock above zero. The row's purchase key goes with it: when an earlier attempt already stored
// it (its answer lost with the connection) the database writes nothing again and the row counts
// as written, even when that attempt sold the last piece. Returns whether the row is written;
// a refusal of the database for an article in stock is thrown.
bool writePurchase(DbComponents& db, const BasketRow& row, const QString& workerId,
                   const Worker& buyer);

// Writes the basket row by row, in order. A row leaves the basket and its view as soon as it is
// written and committed, so pressing again never writes a row twice. A row the database refuses
// (another till sold the article meanwhile) stays in the basket and the rows after it are still
// written. Returns what the cashier is to be told when a row stayed: which rows were sold and
// which not, and why; an empty text when every row was sold. A failure that is no refusal (a lost
// connection) ends the writing and is thrown.
QString writePurchases(DbComponents& db, Basket& basket, GridView& basketView,
                       const QString& workerId, const Worker& buyer);
