#include "catalogue/PriceCorrection.h"

#include "core/NumberTest.h"
#include "core/Regional.h"
#include "core/TillLog.h"
#include "db/DbComponents.h"
#include "grid/GridUpdate.h"
#include "grid/GridView.h"
#include "sale/GrossPrice.h"
#include "ui/Dialogs.h"
#include "ui/WaitCursor.h"

#include <array>

namespace {

// The list's columns filled with the text of a result column, in the list's order; the gross
// price follows them.
const std::array<const char*, 10> textColumns = {"ODWO_ID_TO_RETURN",
                                                 "AB_TO_RETURN",
                                                 "NAME_TO_RETURN",
                                                 "NAME_OF_FABRIC_TO_RETURN",
                                                 "NAME_OF_FABRIC2_TO_RETURN",
                                                 "NAME_OF_CORPUS_TO_RETURN",
                                                 "AMOUNT_TO_RETURN",
                                                 "PARENT_OF_ARTICLE_TO_RETURN",
                                                 "QBM_TO_RETURN",
                                                 "PRICE_TO_RETURN"};

enum PriceListColumn {
    OdwoIdColumn = 0,
    AbColumn = 1,
    NameColumn = 2,
    PriceColumn = 9,
    PriceWithTaxColumn = 10
};

// The database keeps prices to the cent: a price with more decimals would be stored rounded
// while the list showed it, and computed its gross price, unrounded.
// (A second point makes no price at all; the database refuses that one.)
bool hasMoreThanTwoDecimals(const QString& price) {
    qsizetype decimals = 0;
    for (qsizetype i = price.indexOf(QLatin1Char('.')) + 1; i > 0 && i < price.size(); ++i) {
        if (!price[i].isDigit())
            break;
        ++decimals;
    }
    return decimals > 2;
}

} // namespace

QList<GridColumn> modifyPricesColumns() {
    return {{QStringLiteral("ODWO_ID"), 78},
            {QStringLiteral("AB"), 115},
            {QStringLiteral("NAZWA"), 167},
            {QStringLiteral("TKANINA_NAZWA"), 141},
            {QStringLiteral("TKANINA_NAZWA2"), 70},
            {QStringLiteral("NAZWA_KORPUSU"), 85},
            {QStringLiteral("ILOŚĆ"), 54},
            {QStringLiteral("ARTYKUŁ_RODZIC_ID"), 78},
            {QStringLiteral("QBM"), 38},
            {QStringLiteral("CENA"), 46},
            {QStringLiteral("CENA_Z_VAT"), 55, GridColumn::Type::Float}};
}

PriceCorrection::PriceCorrection(Dialogs& dialogs, DbComponents& db, const Regional& regional,
                                 GridView& cxModifyPricesGrid)
    : dialogs(dialogs)
    , db(db)
    , regional(regional)
    , cxModifyPricesGrid(cxModifyPricesGrid) {}

void PriceCorrection::RefreshDataButtonClick() {
    if (!fillPriceList())
        dialogs.showMessage(
            QStringLiteral("Nie udało załadować się danych o wszystkich produktach"));
}

// One update for the whole fill, ended before any message so the rows read are shown behind it.
bool PriceCorrection::fillPriceList() {
    const WaitCursor busy;
    GridUpdate update(cxModifyPricesGrid.gridModel());
    cxModifyPricesGrid.clear();
    StoredProc& products = db.ibcspGetAllProductsInfo;
    products.open();
    std::array<int, textColumns.size()> source{};
    for (size_t i = 0; i < textColumns.size(); ++i)
        source[i] = products.column(QLatin1String(textColumns[i]));

    bool complete = true;
    try {
        readListRows(products, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
            const int row = cxModifyPricesGrid.appendRow();
            for (size_t i = 0; i < source.size(); ++i)
                cxModifyPricesGrid.setCell(row, static_cast<int>(i), p.asString(source[i]));
            cxModifyPricesGrid.setCell(row, PriceWithTaxColumn,
                                       grossPrice(p.asString(source[PriceColumn]), regional));
        });
    } catch (const std::exception& e) {
        logListFailure(products, cxModifyPricesGrid.rowCount(), e);
        complete = false;
    }
    products.close();
    return complete;
}

void PriceCorrection::ModifyPriceButtonClick() {
    const int row = cxModifyPricesGrid.focusedRow();
    if (row < 0)
        return;
    const QString newPrice =
        dialogs.inputBox(QStringLiteral("Proszę podać nową cenę"), QStringLiteral("Nowa cena: "));
    // A price longer than the procedure takes is no price either.
    StoredProc& modify = db.ibcspModifyArticlePrice;
    if (!isNumber(newPrice) || !modify.fits("I_PRICE", newPrice)) {
        dialogs.showMessage(QStringLiteral(
            "Podana cena nie jest liczbą lub jest mniejsza od zera, spróbuj ponownie"));
        return;
    }
    if (newPrice.isEmpty()) {
        dialogs.showMessage(QStringLiteral("Wprowadź cenę w celu jej zmodyfikowania"));
        return;
    }
    if (hasMoreThanTwoDecimals(newPrice)) {
        dialogs.showMessage(
            QStringLiteral("Cena może mieć najwyżej dwie cyfry po kropce, spróbuj ponownie"));
        return;
    }

    // The price goes to the database as typed; the database reads the point itself.
    modify.setParam("I_ODWO_ID", cxModifyPricesGrid.cellText(row, OdwoIdColumn));
    modify.setParam("I_AB", cxModifyPricesGrid.cellText(row, AbColumn));
    modify.setParam("I_NAME", cxModifyPricesGrid.cellText(row, NameColumn));
    modify.setParam("I_PRICE", newPrice);
    modify.execute();
    tillLog::write(QStringLiteral("PRICE"),
                   QStringLiteral("ODWO_ID %1, AB %2, artykuł \"%3\": cena %4 zmieniona na %5")
                       .arg(cxModifyPricesGrid.cellText(row, OdwoIdColumn),
                            cxModifyPricesGrid.cellText(row, AbColumn),
                            cxModifyPricesGrid.cellText(row, NameColumn),
                            cxModifyPricesGrid.cellText(row, PriceColumn), newPrice));

    cxModifyPricesGrid.setCell(row, PriceColumn, newPrice);
    // The typed price has a point; the gross price reads the workstation's own separator.
    QString regionalPrice = newPrice;
    regionalPrice.replace(QLatin1Char('.'), regional.decimalSeparator());
    cxModifyPricesGrid.setCell(row, PriceWithTaxColumn, grossPrice(regionalPrice, regional));
}
