#include "sale/EarlierPurchases.h"

#include "core/Convert.h"
#include "core/TillLog.h"
#include "db/DbComponents.h"

#include <QDateTime>

#include <algorithm>

namespace {

struct Order {
    qint64 id;
    QDateTime bought;
};

// The database picks the article's orders through its index; the whole order list never
// travels. The component is left without a filter, as its other users expect it.
std::vector<Order> ordersOf(StoredProc& proc, const QString& code, const QString& articleName) {
    proc.close();
    proc.setParam("I_ODWO_ID", strToInt(code));
    proc.setParam("I_NAME", articleName);
    proc.open();
    const int id = proc.column("ORDER_ID_TO_RETURN");
    const int date = proc.column("DATE_TO_RETURN");
    std::vector<Order> orders;
    readListRows(proc, "COUNT_WORKER_ORDERS_TO_RETURN", [&](StoredProc& p) {
        orders.push_back({p.asInteger(id), p.asDateTime(date)});
    });
    proc.close();
    proc.clearParams();
    return orders;
}

bool isStillThere(StoredProc& proc, qint64 orderId, const QString& code,
                  const QString& articleName) {
    const std::vector<Order> orders = ordersOf(proc, code, articleName);
    return std::any_of(orders.begin(), orders.end(),
                       [&](const Order& o) { return o.id == orderId; });
}

} // namespace

std::vector<qint64> latestPurchases(StoredProc& ibcspGetWorkersOrdersID, const QString& code,
                                    const QString& articleName) {
    const std::vector<Order> orders = ordersOf(ibcspGetWorkersOrdersID, code, articleName);
    QDateTime latest;
    for (const Order& o : orders)
        if (!latest.isValid() || o.bought > latest)
            latest = o.bought;
    std::vector<qint64> ids;
    for (const Order& o : orders)
        if (o.bought == latest)
            ids.push_back(o.id);
    return ids;
}

bool rollBackPurchases(DbComponents& db, const std::vector<qint64>& orderIds, const QString& code,
                       const QString& articleName) {
    StoredProc& undo = db.ibcspRollbackWorkerPurchase;
    for (const qint64 orderId : orderIds) {
        undo.setParam("I_NAME", articleName);
        undo.setParam("I_ORDER_ID", orderId);
        undo.setParam("I_ODWO_ID", strToInt(code));
        try {
            undo.execute();
            tillLog::write(QStringLiteral("UNDO"),
                           QStringLiteral("zamówienie nr %1 cofnięte, kod %2, artykuł \"%3\"")
                               .arg(orderId)
                               .arg(code, articleName));
        } catch (const DbError&) {
            // Two tills may undo the same purchase at once. The one that comes second finds it
            // gone (or in conflict with the first one's delete) and undoes nothing.
            if (!isStillThere(db.ibcspGetWorkersOrdersID, orderId, code, articleName))
                return false;
            throw;
        }
    }
    return true;
}
