/*
 * Builds the connection, a read-only and a read-write transaction, and one stored procedure
 * component per procedure the till calls. Each component gets the connection and one of the two
 * transactions, chosen by its kind: Query procedures run in the read-only transaction and Write
 * procedures in the read-write one. Each one also gets the procedure's name, the list of its I_
 * names and its kind. closeAll() closes the connection and then every procedure component.
 */
#include "db/DbComponents.h"

namespace {

// Short aliases keep the long initializer list below readable.
constexpr auto Query = StoredProc::Kind::Query;
constexpr auto Write = StoredProc::Kind::Write;

} // namespace

// Members are built in their declaration order, and the header declares the connection and both
// transactions before the procedures. Reordering the header would hand the procedures references
// to objects not yet constructed.
DbComponents::DbComponents(const Regional& regional)
    : ibcdbTRALEX(regional)
    , ibctOnlyLoad(ibcdbTRALEX, Transaction::Access::ReadOnly)
    , ibctOnlySave(ibcdbTRALEX, Transaction::Access::ReadWrite)
    , ibcspGetWorkersData(ibcdbTRALEX, ibctOnlyLoad, "GET_WORKERS_DATA", {}, Query)
    , ibcspGetProductInfo(ibcdbTRALEX, ibctOnlyLoad, "GET_PRODUCT_INFO", {"I_LABEL"}, Query)
    , ibcspGetAllProductsInfo(ibcdbTRALEX, ibctOnlyLoad, "GET_ALL_PRODUCTS_INFO", {}, Query)
    , ibcspGetWorkersOrders(ibcdbTRALEX, ibctOnlyLoad, "GET_WORKERS_ORDERS", {}, Query)
    , ibcspGetWorkerOrders(ibcdbTRALEX, ibctOnlyLoad, "GET_WORKER_ORDERS", {"I_USER_ID"}, Query)
    , ibcspGetOrdersByDateRange(ibcdbTRALEX, ibctOnlyLoad, "GET_ORDERS_BY_DATE_RANGE",
                                {"I_DATE_FROM", "I_DATE_TO"}, Query)
    , ibcspGetWorkersOrdersID(ibcdbTRALEX, ibctOnlyLoad, "GET_WORKERS_ORDERS_ID",
                              {"I_ODWO_ID", "I_NAME"}, Query)
    , ibcspCheckDataBeforeImport(ibcdbTRALEX, ibctOnlyLoad, "CHECK_DATA_BEFORE_IMPORT",
                                 {"I_ODWO_ID", "I_AB", "I_NAME", "I_NAME_OF_FABRIC",
                                  "I_NAME_OF_FABRIC2", "I_NAME_OF_CORPUS", "I_AMOUNT",
                                  "I_PARENT_OF_ARTICLE_ID"},
                                 Query)
    , ibcspCurrentServerDate(ibcdbTRALEX, ibctOnlyLoad, "CURRENT_SERVER_DATE", {}, Query)
    , ibcspWorkersPurchase(ibcdbTRALEX, ibctOnlySave, "WORKERS_PURCHASE",
                           {"I_USER_ID", "I_ODWO_ID", "I_LABEL", "I_NAME", "I_AMOUNT", "I_ADDRESS",
                            "I_POST_CODE", "I_STREET", "I_INSTITUTION", "I_PURCHASE_KEY"},
                           Write)
    , ibcspRollbackWorkerPurchase(ibcdbTRALEX, ibctOnlySave, "ROLLBACK_WORKER_PURCHASE",
                                  {"I_ORDER_ID", "I_ODWO_ID", "I_NAME"}, Write)
    , ibcspImportCSV(ibcdbTRALEX, ibctOnlySave, "IMPORT_DATA_FROM_CSV",
                     {"I_ODWO_ID", "I_AB", "I_NAME", "I_NAME_OF_FABRIC", "I_NAME_OF_FABRIC2",
                      "I_NAME_OF_CORPUS", "I_AMOUNT", "I_PARENT_OF_ARTICLE_ID", "I_QBM", "I_PRICE"},
                     Write)
    , ibcspModifyArticlePrice(ibcdbTRALEX, ibctOnlySave, "MODIFY_ARTICLE_PRICE",
                              {"I_ODWO_ID", "I_AB", "I_NAME", "I_PRICE"}, Write) {}

void DbComponents::closeAll() {
    // The transactions are not closed here; only the connection and the procedure components are.
    ibcdbTRALEX.close();
    // The list names all thirteen procedure members by hand. A procedure member added to the
    // struct must be added here too, or closeAll() leaves its component open.
    for (StoredProc* p : {&ibcspGetWorkersData, &ibcspGetProductInfo, &ibcspGetAllProductsInfo,
                          &ibcspGetWorkersOrders, &ibcspGetWorkerOrders, &ibcspGetOrdersByDateRange,
                          &ibcspGetWorkersOrdersID, &ibcspCheckDataBeforeImport,
                          &ibcspCurrentServerDate, &ibcspWorkersPurchase,
                          &ibcspRollbackWorkerPurchase, &ibcspImportCSV, &ibcspModifyArticlePrice})
        p->close();
}
