#pragma once

#include "grid/GridColumn.h"

#include <QList>

class GridView;
class Regional;
class StoredProc;

// The product details view of a check-mode scan: the article's values as the database gives
// them, then its gross price as a number.
QList<GridColumn> productDetailsColumns();

// Appends the current row of GET_PRODUCT_INFO to the details view.
void appendProductDetails(GridView& view, const StoredProc& productInfo, const Regional& regional);
