#include "sale/Finalisation.h"

#include "db/DbComponents.h"
#include "platform/GridView.h"
#include "sale/LabelCode.h"

namespace {

bool isFilledIn(const QString& value) {
    return !value.isEmpty() && value != QLatin1String("-") && value != QLatin1String("----------");
}

// Several articles may stand behind one label; the row is for the one of its name. Its stock is
// the one of this moment: another till may have sold it since the scan.
bool inStock(StoredProc& ibcspGetProductInfo, const QString& code, const QString& productName) {
    ibcspGetProductInfo.close();
    ibcspGetProductInfo.setParam("I_LABEL", code);
    ibcspGetProductInfo.open();
    bool found = false;
    readListRows(ibcspGetProductInfo, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
        if (p.asString("NAME_TO_RETURN") == productName && p.asInteger("AMOUNT_TO_RETURN") > 0)
            found = true;
    });
    ibcspGetProductInfo.close();
    return found;
}

} // namespace

bool hasCompleteAddressData(const Worker& buyer) {
    for (Worker::Slot slot :
         {Worker::Address, Worker::Postcode, Worker::StreetLine, Worker::PlantCode})
        if (!isFilledIn(buyer[slot]))
            return false;
    return true;
}

bool writePurchase(DbComponents& db, const BasketRow& row, const QString& workerId,
                   const Worker& buyer) {
    const QString code = labelCode(row.productLabel);
    if (!inStock(db.ibcspGetProductInfo, code, row.productName))
        return false;
    StoredProc& purchase = db.ibcspWorkersPurchase;
    purchase.setParam("I_USER_ID", workerId);
    purchase.setParam("I_NAME", row.productName);
    purchase.setParam("I_LABEL", row.productLabel);
    purchase.setParam("I_AMOUNT", row.amountToBuy);
    purchase.setParam("I_ODWO_ID", code);
    purchase.setParam("I_ADDRESS", buyer[Worker::Address]);
    purchase.setParam("I_POST_CODE", buyer[Worker::Postcode]);
    purchase.setParam("I_STREET", buyer[Worker::StreetLine]);
    purchase.setParam("I_INSTITUTION", buyer[Worker::PlantCode]);
    purchase.setParam("I_PURCHASE_KEY", row.purchaseKey);
    purchase.execute();
    return true;
}

void writePurchases(DbComponents& db, Basket& basket, GridView& basketView, const QString& workerId,
                    const Worker& buyer) {
    while (!basket.empty()) {
        writePurchase(db, basket.front(), workerId, buyer);
        basket.erase(basket.begin());
        basketView.deleteRow(0);
    }
}
