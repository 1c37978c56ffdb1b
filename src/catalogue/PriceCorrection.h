#pragma once

#include "grid/GridColumn.h"

#include <QList>

class Dialogs;
class GridView;
class Regional;
struct DbComponents;

// The price list: every article as the database gives it, then its gross price as a number.
QList<GridColumn> modifyPricesColumns();

// The price list of the catalogue: loaded on demand, and the net price of one article at a time
// set by hand, in the database first and then in the list.
class PriceCorrection {
public:
    PriceCorrection(Dialogs& dialogs, DbComponents& db, const Regional& regional,
                    GridView& cxModifyPricesGrid);

    // Reloads the whole list. When reading its rows fails part-way, the rows read so far stay
    // and the cashier is told; a failure of the query itself leaves the handler.
    void RefreshDataButtonClick();
    // Asks for a new net price of the focused article, stores it and shows it with its gross
    // price. Nothing happens without a focused article.
    void ModifyPriceButtonClick();

private:
    bool fillPriceList();

    Dialogs& dialogs;
    DbComponents& db;
    const Regional& regional;
    GridView& cxModifyPricesGrid;
};
