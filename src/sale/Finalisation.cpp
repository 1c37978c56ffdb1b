#include "sale/Finalisation.h"

#include "core/TillLog.h"
#include "db/DbComponents.h"
#include "db/InputTooLong.h"
#include "grid/GridView.h"
#include "sale/LabelCode.h"

#include <iberror.h>

#include <algorithm>
#include <optional>

namespace {

bool isFilledIn(const QString& value) {
    return !value.isEmpty() && value != QLatin1String("-") && value != QLatin1String("----------");
}

struct ArticleStock {
    QString odwoId;
    qint64 stock = 0;
};

// Several articles may stand behind one label; the row is for the ones of its name. Their stock is
// the one of this moment: another till may have sold some since the scan.
ArticleStock currentStock(StoredProc& ibcspGetProductInfo, const QString& code,
                          const QString& productName) {
    ibcspGetProductInfo.close();
    ibcspGetProductInfo.setParam("I_LABEL", code);
    ibcspGetProductInfo.open();
    const int name = ibcspGetProductInfo.column("NAME_TO_RETURN");
    const int odwoId = ibcspGetProductInfo.column("ODWO_ID_TO_RETURN");
    const int amount = ibcspGetProductInfo.column("AMOUNT_TO_RETURN");
    ArticleStock found{code};
    readListRows(ibcspGetProductInfo, "COUNT_AMOUNT_OF_ARTICLES", [&](StoredProc& p) {
        if (p.asString(name) != productName)
            return;
        found.odwoId = p.asString(odwoId);
        found.stock += std::max<qint64>(p.asInteger(amount), 0);
    });
    ibcspGetProductInfo.close();
    return found;
}

// A refusal is the database saying no to this one purchase (its own exception: not enough stock,
// the article busy at another till) or a value it could not take; the text says why.
std::optional<QString> refusalOf(const DbError& e) {
    if (e.hasCode(isc_except) || dynamic_cast<const InputTooLong*>(&e))
        return e.message();
    return std::nullopt;
}

QString rowText(const BasketRow& row) {
    return QStringLiteral("%1 (%2), ilość %3")
        .arg(row.productName, row.productLabel, row.amountToBuy);
}

QString writingReport(const QStringList& sold, const QStringList& unsold) {
    const QString none = QStringLiteral("- brak");
    return QStringLiteral("Nie wszystkie pozycje koszyka zostały sprzedane.\n\nSprzedane:\n%1\n\n"
                          "Niesprzedane, zostały w koszyku:\n%2")
        .arg(sold.isEmpty() ? none : sold.join(QLatin1Char('\n')), unsold.join(QLatin1Char('\n')));
}

// The row being written when the connection went may or may not have reached the database; its
// purchase key settles that on the next attempt.
QString writtenSoFar(int written, const Basket& left, const BasketRow& current) {
    return QStringLiteral("Zapisano pozycji koszyka: %1. Czekają w koszyku: %2, a zapis pozycji "
                          "„%3” mógł nie zostać potwierdzony. Sprzedaj je ponownie, gdy połączenie "
                          "wróci; żadna pozycja nie zostanie zapisana dwa razy.")
        .arg(written)
        .arg(left.size())
        .arg(current.productName);
}

} // namespace

bool hasCompleteAddressData(const Worker& buyer) {
    for (Worker::Slot slot :
         {Worker::Address, Worker::Postcode, Worker::StreetLine, Worker::PlantCode})
        if (!isFilledIn(buyer[slot]))
            return false;
    return true;
}

QString stockShortfall(StoredProc& ibcspGetProductInfo, const Basket& basket) {
    struct Asked {
        QString name;
        ArticleStock now;
        qint64 amount = 0;
    };
    std::vector<Asked> articles; // in the order of the basket
    for (const BasketRow& row : basket) {
        const ArticleStock now =
            currentStock(ibcspGetProductInfo, labelCode(row.productLabel), row.productName);
        auto article = std::find_if(articles.begin(), articles.end(), [&](const Asked& a) {
            return a.name == row.productName && a.now.odwoId == now.odwoId;
        });
        if (article == articles.end())
            article = articles.insert(articles.end(), {row.productName, now, 0});
        article->amount += row.amountToBuy.toLongLong();
    }
    for (const Asked& a : articles)
        if (a.amount > a.now.stock)
            return QStringLiteral(
                       "Koszyk zawiera więcej sztuk artykułu „%1” (ODWO_ID %2), niż jest "
                       "na stanie: na stanie %3, do sprzedania %4. Zmień ilość do "
                       "sprzedania lub usuń pozycję; nic nie zostało zapisane.")
                .arg(a.name, a.now.odwoId)
                .arg(a.now.stock)
                .arg(a.amount);
    return {};
}

bool writePurchase(DbComponents& db, const BasketRow& row, const QString& workerId,
                   const Worker& buyer) {
    const QString code = labelCode(row.productLabel);
    const bool inStock = currentStock(db.ibcspGetProductInfo, code, row.productName).stock > 0;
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
    // A sold-out article is still sent: the last piece may have gone to this very row, on an
    // attempt whose answer was lost with the connection, and only the database knows its key.
    // Otherwise the database refuses the sold-out article and nothing is written.
    try {
        purchase.execute();
    } catch (const DbError& e) {
        if (!inStock && e.hasCode(isc_except))
            return false;
        throw;
    }
    tillLog::write(QStringLiteral("SALE"),
                   QStringLiteral("pracownik %1, etykieta %2, artykuł \"%3\", ilość %4")
                       .arg(workerId, row.productLabel, row.productName, row.amountToBuy));
    return true;
}

QString writePurchases(DbComponents& db, Basket& basket, GridView& basketView,
                       const QString& workerId, const Worker& buyer) {
    QStringList sold;
    QStringList unsold;
    size_t r = 0;
    while (r < basket.size()) {
        const BasketRow& row = basket[r];
        std::optional<QString> refusal;
        try {
            if (!writePurchase(db, row, workerId, buyer))
                refusal = QStringLiteral("artykułu nie ma już na stanie");
        } catch (DbError& e) {
            if (e.connectionLost() && e.progress().isEmpty())
                e.setProgress(writtenSoFar(static_cast<int>(sold.size()), basket, row));
            refusal = refusalOf(e);
            if (!refusal)
                throw;
        }
        if (refusal) {
            unsold << QStringLiteral("- %1: %2").arg(rowText(row), *refusal);
            ++r;
            continue;
        }
        sold << QStringLiteral("- ") + rowText(row);
        basket.erase(basket.begin() + static_cast<std::ptrdiff_t>(r));
        basketView.deleteRow(static_cast<int>(r));
    }
    return unsold.isEmpty() ? QString() : writingReport(sold, unsold);
}
