#pragma once

#include "grid/GridColumn.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <vector>

class GridView;

// One row of the basket of the current sale.
struct BasketRow {
    QString amountFromDatabase; // the stock when the row was added, never refreshed
    QString amountToBuy;        // as typed by the cashier; "1" when added
    QString productName;
    QString productLabel; // the whole scanned label
    // The gross price of one piece when the row was added, for the cashier to check the sale.
    double unitGrossPrice = 0;
    // Made once, when the row joins the basket, and sent with every attempt to write the row:
    // the database stores a purchase key only once, so an attempt whose answer was lost with
    // the connection can be repeated without selling the row twice.
    QString purchaseKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

// The basket, in the order the rows were added. Row r is shown as record r of the basket view.
using Basket = std::vector<BasketRow>;

// An article joins the basket once per name and label: a second scan of the same label
// changes nothing.
bool hasRow(const Basket& basket, const QString& productName, const QString& productLabel);

// The basket view's columns, in the order their cells are written: the row's four values, then
// its gross price for one piece and for the amount to sell.
enum BasketColumn {
    BasketName,
    BasketLabel,
    BasketAmountFromDatabase,
    BasketAmountToBuy,
    BasketUnitGrossPrice,
    BasketGrossValue
};
QList<GridColumn> basketViewColumns();

// Rebuilds the basket view from the basket, in one update.
void showBasket(GridView& view, const Basket& basket);
// Writes basket row r into record r of the view.
void showBasketRow(GridView& view, int r, const BasketRow& row);

// The gross value of a row in whole grosze: its amount to sell times its gross price.
qint64 grossValueCents(const BasketRow& row);

// What the basket comes to: the pieces to sell and their gross value in grosze.
struct BasketTotals {
    qint64 pieces = 0;
    qint64 grossCents = 0;
};
BasketTotals basketTotals(const Basket& basket);

// The refusal for a new amount typed for a basket row, or an empty text when it may be stored
// as typed. Throws std::invalid_argument for a text that looks numeric but is no whole number.
QString refusalOfNewAmount(const QString& typed, const QString& amountFromDatabase);
