#pragma once

#include "reports/ProductTable.h"
#include "workers/WorkerRoster.h"

#include <QHash>
#include <QString>

// Joins the orders of a sales report with the roster and the product table. Each order takes
// the names of the LAST roster row its buyer's identifier names (by either reference number)
// and the name and fabric of the LAST product whose number is its label code, exactly as a
// scan of every row would leave them; the look-ups are hashed once per fill, so a report costs
// orders + workers + products instead of their product. The roster and the table must outlive
// the join and stay unchanged while it is used.
class OrderJoin {
public:
    OrderJoin(const WorkerRoster& roster, const ProductTable& products);

    // nullptr when no roster row has the identifier.
    const Worker* buyer(const QString& identifier) const;
    // nullptr when no product has the code as its number.
    const Product* product(const QString& labelCode) const;

private:
    QHash<QString, const Worker*> workers;
    QHash<QString, const Product*> products;
};
