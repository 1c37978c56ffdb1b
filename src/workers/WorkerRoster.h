#pragma once

#include <QString>

#include <array>
#include <vector>

class StoredProc;

// One worker of the roster: the eight slots, in the order every screen counts them.
struct Worker {
    enum Slot {
        ReferenceNumber,
        FirstName,
        Surname,
        Address,
        Postcode,
        StreetLine,
        PlantCode,
        SecondReferenceNumber,
        SlotCount
    };
    std::array<QString, SlotCount> values;

    const QString& operator[](Slot s) const { return values[s]; }
    QString& operator[](Slot s) { return values[s]; }

    // The identity rule: a worker is named by either reference number, as the whole text,
    // letter case included.
    bool matches(const QString& identifier) const {
        return identifier == values[ReferenceNumber] || identifier == values[SecondReferenceNumber];
    }
};

// The in-memory copy of every worker who may buy, in the order the database lists them.
using WorkerRoster = std::vector<Worker>;

// The street line of the roster: street, one blank, home number and flat number run together
// (a flat number carries its own '/').
QString streetLine(const QString& street, const QString& homeNumber, const QString& flatNumber);

// The plant code of an institution name, compared whole and case-sensitively.
QString plantCode(const QString& institution);

// Downloads the roster with GET_WORKERS_DATA into `roster` (emptied first) and returns the
// number of workers the procedure announced. Opening the procedure and reading its count may
// throw; a failure while the rows are read is not thrown but reported through `complete`, and
// the rows read before it stay (the one being read keeps the slots filled so far).
int downloadWorkerRoster(StoredProc& ibcspGetWorkersData, WorkerRoster& roster, bool& complete);

// The first worker the identifier names, or nullptr.
const Worker* findWorker(const WorkerRoster& roster, const QString& identifier);
