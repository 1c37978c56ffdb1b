#pragma once

#include "db/DbComponents.h"

#include <QString>

#include <ostream>

#include <vector>

// What the database holds after a sale, read through the till's own procedures on a connection
// of the test's own, as another till would see it.
struct SoldOrder {
    QString label, amount, address, postCode, street, institution;

    bool operator==(const SoldOrder& o) const {
        return label == o.label && amount == o.amount && address == o.address &&
               postCode == o.postCode && street == o.street && institution == o.institution;
    }
};

// The orders stored under exactly this worker ID, oldest first (the procedure also lists those
// under the worker's other number).
inline std::vector<SoldOrder> ordersOf(DbComponents& db, const QString& workerId) {
    StoredProc& orders = db.ibcspGetWorkerOrders;
    orders.close();
    orders.setParam("I_USER_ID", workerId);
    orders.open();
    std::vector<SoldOrder> found;
    readListRows(orders, "COUNT_WORKER_ORDERS_TO_RETURN", [&](StoredProc& p) {
        if (p.asString("USER_ID_TO_RETURN") == workerId)
            found.push_back({p.asString("LABEL_TO_RETURN"), p.asString("AMOUNT_TO_RETURN"),
                             p.asString("ADDRESS_TO_RETURN"), p.asString("POST_CODE_TO_RETURN"),
                             p.asString("STREET_TO_RETURN"), p.asString("INSTITUTION_TO_RETURN")});
    });
    orders.close();
    return found;
}

// The stock of the article of that name behind a label code; -1 when there is none.
inline qint64 stockOf(DbComponents& db, const QString& code, const QString& name) {
    StoredProc& info = db.ibcspGetProductInfo;
    info.close();
    info.setParam("I_LABEL", code);
    info.open();
    qint64 stock = -1;
    readListRows(info, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
        if (p.asString("NAME_TO_RETURN") == name)
            stock = p.asInteger("AMOUNT_TO_RETURN");
    });
    info.close();
    return stock;
}

inline void PrintTo(const SoldOrder& o, std::ostream* os) {
    *os << '{' << o.label.toStdString() << " x" << o.amount.toStdString() << ", "
        << o.address.toStdString() << ", " << o.postCode.toStdString() << ", "
        << o.street.toStdString() << ", " << o.institution.toStdString() << '}';
}
