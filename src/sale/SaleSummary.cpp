/*
 * Turns sale data into the texts the cashier reads: amounts of grosze as złoty, the buyer a worker
 * number names, and what an undo would remove. Worker lookups go through findWorker on the roster.
 */
#include "sale/SaleSummary.h"

#include "core/Regional.h"

namespace {

// A no-break space keeps the groups of digits and the currency on one line.
constexpr QChar noBreak(0x00A0);

} // namespace

QString zloty(qint64 cents, const Regional& regional) {
    QString whole = QString::number(cents / 100);
    // Spaces go in from the right every three digits and never before the first digit: "4297" gets
    // one at index 1, giving "4 297".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, noBreak);
    // The grosze are padded to two digits, so 429705 ends in ",05 zł".
    return whole + regional.decimalSeparator() +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')) + noBreak +
           QStringLiteral("zł");
}

QString piecesAndValue(const BasketTotals& totals, const Regional& regional) {
    return QStringLiteral("%1 szt. za %2")
        .arg(totals.pieces)
        .arg(zloty(totals.grossCents, regional));
}

QString workerName(const WorkerRoster& roster, const QString& workerId) {
    const Worker* worker = findWorker(roster, workerId);
    // A number missing from the roster still yields a text, not a failure.
    if (!worker)
        return QStringLiteral("pracownik nr %1").arg(workerId);
    return QStringLiteral("%1 %2 (%3)")
        .arg((*worker)[Worker::FirstName], (*worker)[Worker::Surname], workerId);
}

BuyerShown buyerShown(const WorkerRoster& roster, const QString& workerId) {
    // With no number yet, the result is an empty text with no warning.
    if (workerId.isEmpty())
        return {};
    if (roster.empty())
        return {QStringLiteral("Program nie posiada pobranych danych pracowników"), true};
    const Worker* worker = findWorker(roster, workerId);
    if (!worker)
        return {QStringLiteral("Brak pracownika o numerze %1 w pobranej liście").arg(workerId),
                true};
    return {QStringLiteral("%1 %2\nnr %3, zakład %4")
                .arg((*worker)[Worker::FirstName], (*worker)[Worker::Surname], workerId,
                     (*worker)[Worker::PlantCode]),
            false};
}

QString undoDetails(const QString& articleName, const std::vector<EarlierPurchase>& purchases,
                    const WorkerRoster& roster, const Regional& regional) {
    QString details = QStringLiteral("Artykuł: %1").arg(articleName);
    // With no purchases found, the details say that nothing will be undone instead of listing
    // nothing.
    if (purchases.empty())
        return details + QStringLiteral("\nNie znaleziono wcześniejszego zakupu: nic nie zostanie "
                                        "cofnięte.");
    for (const EarlierPurchase& p : purchases)
        details += QStringLiteral("\nCofnięty zostanie zakup: %1, %2")
                       .arg(workerName(roster, p.buyerId), regional.formatDateTime(p.bought));
    return details;
}
