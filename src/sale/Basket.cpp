/*
 * Keeps the basket of a sale as a vector of rows and mirrors it in a grid view, basket row r as
 * view record r, with its cells in BasketColumn order. Values are counted in whole grosze, so row
 * values and totals add up as integers. refusalOfNewAmount checks an amount typed for a row before
 * it is stored.
 */
#include "sale/Basket.h"

#include "core/Convert.h"
#include "core/NumberTest.h"
#include "grid/GridView.h"

#include <cmath>

bool hasRow(const Basket& basket, const QString& productName, const QString& productLabel) {
    // A linear scan: a row matches only when both its name and its label are equal.
    for (const BasketRow& row : basket)
        if (row.productName == productName && row.productLabel == productLabel)
            return true;
    return false;
}

QList<GridColumn> basketViewColumns() {
    // The order must follow BasketColumn, since showBasketRow writes cells by those indices.
    return {{QStringLiteral("NAZWA"), 435},
            {QStringLiteral("ETYKIETA"), 340},
            {QStringLiteral("ILOŚĆ_Z_BAZY"), 153},
            {QStringLiteral("ILOŚĆ_DO_SPRZEDANIA"), 226},
            {QStringLiteral("CENA_Z_VAT"), 143, GridColumn::Type::Float},
            {QStringLiteral("WARTOŚĆ_Z_VAT"), 160, GridColumn::Type::Float}};
}

void showBasket(GridView& view, const Basket& basket) {
    view.beginUpdate();
    // The row count is set first so that every index r written below is a record of the view.
    view.setRowCount(static_cast<int>(basket.size()));
    for (int r = 0; r < static_cast<int>(basket.size()); ++r)
        showBasketRow(view, r, basket[static_cast<size_t>(r)]);
    view.endUpdate();
}

void showBasketRow(GridView& view, int r, const BasketRow& row) {
    view.setCell(r, BasketName, row.productName);
    view.setCell(r, BasketLabel, row.productLabel);
    view.setCell(r, BasketAmountFromDatabase, row.amountFromDatabase);
    view.setCell(r, BasketAmountToBuy, row.amountToBuy);
    view.setCell(r, BasketUnitGrossPrice, row.unitGrossPrice);
    view.setCell(r, BasketGrossValue, double(grossValueCents(row)) / 100);
}

// The gross price is already rounded to the grosz, so the value is exact in whole grosze.
qint64 grossValueCents(const BasketRow& row) {
    // The price is rounded to grosze before multiplying: 12.34 becomes 1234, and an amount of "3"
    // gives 3702, shown as 37.02.
    return std::llround(row.unitGrossPrice * 100) * strToInt(row.amountToBuy);
}

BasketTotals basketTotals(const Basket& basket) {
    BasketTotals totals;
    for (const BasketRow& row : basket) {
        totals.pieces += strToInt(row.amountToBuy);
        totals.grossCents += grossValueCents(row);
    }
    return totals;
}

QString refusalOfNewAmount(const QString& typed, const QString& amountFromDatabase) {
    // The checks run in this order. The empty-text check is reached only for a text isNumber
    // accepted, and strToInt runs only after both checks.
    if (!isNumber(typed))
        return QStringLiteral(
            "Podana ilość nie jest liczbą lub jest mniejsza od zera, spróbuj ponownie");
    if (typed.isEmpty())
        return QStringLiteral("Wprowadź ilość w celu jej zmodyfikowania");
    const int amount = strToInt(typed);
    if (amount == 0)
        return QStringLiteral("Nowa ilość nie może być zerem. Spróbuj ponownie");
    if (amount > strToInt(amountFromDatabase))
        return QStringLiteral("Nowa ilość nie może być większa od ilości z bazy. Spróbuj ponownie");
    return {};
}
