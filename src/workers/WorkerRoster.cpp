/*
 * Turns the rows of the worker procedure into the in-memory roster and finds workers in it.
 * downloadWorkerRoster runs the procedure afresh and reads the announced count. It then appends
 * one Worker per row, building the street line and plant code on the way. findWorker searches the
 * filled roster by either reference number. A failure while rows are read leaves a partial roster
 * and a false completion flag rather than an exception.
 */
#include "workers/WorkerRoster.h"

#include "db/StoredProc.h"

#include <exception>

// No separator goes between home and flat number: "Piotrkowska", "12", "/3" give "Piotrkowska
// 12/3".
QString streetLine(const QString& street, const QString& homeNumber, const QString& flatNumber) {
    return street + QLatin1Char(' ') + homeNumber + flatNumber;
}

// Only exact whole-string matches count; any other name, an empty one included, gives "-".
QString plantCode(const QString& institution) {
    if (institution == QLatin1String("TRALEX sp. z o.o. (Sosnowa Wola)"))
        return QStringLiteral("DB");
    if (institution == QLatin1String("TRALEX (OL,RE)"))
        return QStringLiteral("OL,RE");
    return QStringLiteral("-");
}

int downloadWorkerRoster(StoredProc& proc, WorkerRoster& roster, bool& complete) {
    // Closing before opening makes the procedure run again even if it was left open.
    proc.close();
    proc.open();
    roster.clear();
    // The count is read from the current row of the fresh result; an empty result gives 0.
    const int announced =
        proc.eof() ? 0 : static_cast<int>(proc.asInteger("COUNT_WORKERS_DATA_TO_RETURN"));

    complete = true;
    try {
        // Column positions are looked up once and inside the try, so a missing column also ends
        // with complete set to false and an empty roster.
        const int reference = proc.column("REFERENCE_NUMBER_TO_RETURN");
        const int name = proc.column("NAME_TO_RETURN");
        const int surname = proc.column("SURNAME_TO_RETURN");
        const int address = proc.column("ADDRESS_TO_RETURN");
        const int postcode = proc.column("POSTCODE_TO_RETURN");
        const int street = proc.column("STREET_TO_RETURN");
        const int home = proc.column("HOME_NUMBER_TO_RETURN");
        const int flat = proc.column("FLAT_NUMBER_TO_RETURN");
        const int institution = proc.column("INSTITUTION_TO_RETURN");
        const int secondReference = proc.column("SEC_REF_NUM_TO_RETURN");
        readListRows(proc, "COUNT_WORKERS_DATA_TO_RETURN", [&](StoredProc& p) {
            Worker& w = roster.emplace_back();
            w[Worker::ReferenceNumber] = p.asString(reference);
            w[Worker::FirstName] = p.asString(name);
            w[Worker::Surname] = p.asString(surname);
            w[Worker::Address] = p.asString(address);
            w[Worker::Postcode] = p.asString(postcode);
            w[Worker::StreetLine] =
                streetLine(p.asString(street), p.asString(home), p.asString(flat));
            w[Worker::PlantCode] = plantCode(p.asString(institution));
            w[Worker::SecondReferenceNumber] = p.asString(secondReference);
        });
    } catch (const std::exception& e) {
        logListFailure(proc, static_cast<int>(roster.size()), e);
        complete = false;
    }
    // Returned even when fewer rows were read, so the caller can compare it with roster.size().
    return announced;
}

// Linear search in roster order, so of two workers sharing a number the earlier one wins.
const Worker* findWorker(const WorkerRoster& roster, const QString& identifier) {
    for (const Worker& w : roster)
        if (w.matches(identifier))
            return &w;
    return nullptr;
}
