#include "sale/EarlierPurchases.h"

#include "db/DbComponents.h"
#include "platform/Convert.h"
#include "platform/Regional.h"
#include "sale/LabelCode.h"

#include <stdexcept>
#include <vector>

namespace {

struct Order {
    QString orderId, userId, label, date;
};

std::vector<Order> allOrders(StoredProc& proc) {
    proc.close();
    proc.open();
    std::vector<Order> orders;
    readListRows(proc, "COUNT_WORKER_ORDERS_TO_RETURN", [&](StoredProc& p) {
        orders.push_back({p.asString("ORDER_ID_TO_RETURN"), p.asString("USER_ID_TO_RETURN"),
                          p.asString("LABEL_TO_RETURN"), p.asString("DATE_TO_RETURN")});
    });
    return orders;
}

QDateTime toDateTime(const QString& text, const Regional& regional) {
    const QDateTime dt = regional.parseDateTime(text);
    if (!dt.isValid())
        throw std::invalid_argument(
            QStringLiteral("'%1' nie jest poprawną datą").arg(text).toStdString());
    return dt;
}

} // namespace

int rollBackLatestPurchases(DbComponents& db, const QString& code, const QString& articleName,
                            const Regional& regional, QDateTime& latest) {
    std::vector<Order> matching;
    for (Order& o : allOrders(db.ibcspGetWorkersOrdersID))
        if (labelCode(o.label) == code)
            matching.push_back(std::move(o));

    for (const Order& o : matching) {
        const QDateTime bought = toDateTime(o.date, regional);
        if (!latest.isValid() || bought > latest)
            latest = bought;
    }

    int rolledBack = 0;
    StoredProc& undo = db.ibcspRollbackWorkerPurchase;
    for (const Order& o : matching) {
        if (toDateTime(o.date, regional) != latest)
            continue;
        undo.setParam("I_NAME", articleName);
        undo.setParam("I_ORDER_ID", strToInt(o.orderId));
        undo.setParam("I_ODWO_ID", strToInt(code));
        undo.execute();
        ++rolledBack;
    }
    return rolledBack;
}
