/*
 * Fills one row of the check-mode details view from the current row of the product info procedure.
 * The eight text values are read by column name, then the gross price is derived from the price
 * text.
 */
#include "sale/ProductDetails.h"

#include "db/StoredProc.h"
#include "grid/GridView.h"
#include "sale/GrossPrice.h"

namespace {

// Cells are written by position, so this order must match the first eight columns of
// productDetailsColumns; the ninth column takes the gross price.
const char* const textColumns[] = {
    "ODWO_ID_TO_RETURN",        "AB_TO_RETURN",     "NAME_TO_RETURN", "NAME_OF_FABRIC_TO_RETURN",
    "NAME_OF_CORPUS_TO_RETURN", "AMOUNT_TO_RETURN", "QBM_TO_RETURN",  "PRICE_TO_RETURN"};

} // namespace

QList<GridColumn> productDetailsColumns() {
    return {{QStringLiteral("ODWO_ID"), 195},
            {QStringLiteral("AB"), 202},
            {QStringLiteral("NAZWA"), 319},
            {QStringLiteral("NAZWA_TKANINY"), 318},
            {QStringLiteral("NAZWA_KORPUSU"), 258},
            {QStringLiteral("ILOŚĆ"), 166},
            {QStringLiteral("QBM"), 0},
            {QStringLiteral("CENA"), 113},
            {QStringLiteral("CENA_Z_VAT"), 143, GridColumn::Type::Float}};
}

void appendProductDetails(GridView& view, const StoredProc& productInfo, const Regional& regional) {
    const int row = view.appendRow();
    int col = 0;
    for (const char* name : textColumns)
        view.setCell(row, col++, productInfo.asString(QLatin1String(name)));
    // grossPrice throws std::invalid_argument for a price text that is no number, after the row
    // was already appended and its text cells written.
    view.setCell(row, col, grossPrice(productInfo.asString("PRICE_TO_RETURN"), regional));
}
