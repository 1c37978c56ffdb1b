#pragma once

#include <QString>

#include <vector>

class StoredProc;

// One product of the report views' product table.
struct Product {
    QString odwoId; // the product number, as text: what an order's label code is compared with
    QString name;
    QString fabricName;
};

// Every product, in the order GET_ALL_PRODUCTS_INFO lists them.
using ProductTable = std::vector<Product>;

// Downloads the product table afresh into `table` (emptied first). Opening the procedure may
// throw; a failure while the rows are read is not thrown but answered with false, and the
// products read before it stay.
bool downloadProductTable(StoredProc& ibcspGetAllProductsInfo, ProductTable& table);
