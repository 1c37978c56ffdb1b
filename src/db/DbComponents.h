#pragma once

#include "db/Connection.h"
#include "db/StoredProc.h"
#include "db/Transaction.h"

class Regional;

// The database components of the main window: the connection, the read and the write
// transaction, and one component per stored procedure the till calls.
struct DbComponents {
    explicit DbComponents(const Regional& regional);

    // Closes the connection and every procedure component (the shutdown of the till).
    void closeAll();

    Connection ibcdbTRALEX;
    Transaction ibctOnlyLoad;
    Transaction ibctOnlySave;

    StoredProc ibcspGetWorkersData;
    StoredProc ibcspGetProductInfo;
    StoredProc ibcspGetAllProductsInfo;
    StoredProc ibcspGetWorkersOrders;
    StoredProc ibcspGetWorkerOrders;
    StoredProc ibcspGetOrdersByDateRange;
    StoredProc ibcspGetWorkersOrdersID;
    StoredProc ibcspCheckDataBeforeImport;
    StoredProc ibcspCurrentServerDate;
    StoredProc ibcspWorkersPurchase;
    StoredProc ibcspRollbackWorkerPurchase;
    StoredProc ibcspImportCSV;
    StoredProc ibcspModifyArticlePrice;
};
