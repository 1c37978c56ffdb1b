/*
 * Fills the product table from the procedure's rows, one Product per row holding its number, name
 * and fabric.
 */
#include "reports/ProductTable.h"

#include "db/StoredProc.h"

#include <exception>

bool downloadProductTable(StoredProc& proc, ProductTable& table) {
    table.clear();
    proc.open();
    try {
        // The column look-ups are inside the try, so an exception from a look-up is logged and
        // answered with false, just like one from a row.
        const int odwoId = proc.column(QStringLiteral("ODWO_ID_TO_RETURN"));
        const int name = proc.column(QStringLiteral("NAME_TO_RETURN"));
        const int fabricName = proc.column(QStringLiteral("NAME_OF_FABRIC_TO_RETURN"));
        readListRows(proc, QStringLiteral("COUNT_AMOUNT_OF_ARTICLES"), [&](const StoredProc& p) {
            table.push_back({p.asString(odwoId), p.asString(name), p.asString(fabricName)});
        });
    } catch (const std::exception& e) {
        logListFailure(proc, static_cast<int>(table.size()), e);
        return false;
    }
    return true;
}
