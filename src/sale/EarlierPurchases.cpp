#include "sale/EarlierPurchases.h"

#include "core/Convert.h"
#include "core/TillLog.h"
#include "db/DbComponents.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The database picks the article's orders through its index; the whole order list never
// travels. The component is left without a filter, as its other users expect it.
std::vector<EarlierPurchase> ordersOf(StoredProc& proc, const QString& code,
                                      const QString& articleName) {
    proc.close();
    proc.setParam("I_ODWO_ID", strToInt(code));
    proc.setParam("I_NAME", articleName);
    proc.open();
    const int id = proc.column("ORDER_ID_TO_RETURN");
    const int buyer = proc.column("USER_ID_TO_RETURN");
    const int date = proc.column("DATE_TO_RETURN");
    std::vector<EarlierPurchase> orders;
    readListRows(proc, "COUNT_WORKER_ORDERS_TO_RETURN", [&](StoredProc& p) {
        orders.push_back({p.asInteger(id), p.asString(buyer), p.asDateTime(date)});
    });
    proc.close();
    proc.clearParams();
    return orders;
}

bool isStillThere(StoredProc& proc, qint64 orderId, const QString& code,
                  const QString& articleName) {
    const std::vector<EarlierPurchase> orders = ordersOf(proc, code, articleName);
    return std::any_of(orders.begin(), orders.end(),
                       [&](const EarlierPurchase& o) { return o.orderId == orderId; });
}

} // namespace

std::vector<EarlierPurchase> latestPurchases(StoredProc& ibcspGetWorkersOrdersID,
                                             const QString& code, const QString& articleName) {
    const std::vector<EarlierPurchase> orders =
        ordersOf(ibcspGetWorkersOrdersID, code, articleName);
    QDateTime latest;
    for (const EarlierPurchase& o : orders)
        if (!latest.isValid() || o.bought > latest)
            latest = o.bought;
    std::vector<EarlierPurchase> found;
    for (const EarlierPurchase& o : orders)
        if (o.bought == latest)
            found.push_back(o);
    return found;
}

bool rollBackPurchases(DbComponents& db, const std::vector<EarlierPurchase>& purchases,
                       const QString& code, const QString& articleName) {
    StoredProc& undo = db.ibcspRollbackWorkerPurchase;
    for (const EarlierPurchase& purchase : purchases) {
        const qint64 orderId = purchase.orderId;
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
