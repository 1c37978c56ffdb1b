#pragma once

#include "workers/WorkerRoster.h"

#include <QString>

// The part of the main window's state that the worker list dialog and the worker data editor
// read and write. The main window is a TillState; the dialogs hold a reference to it, so they
// reach the roster and the hand-over flags without knowing the window itself.
struct TillState {
    // Downloaded once at start-up, when the cashier agrees; empty otherwise.
    WorkerRoster arrayWithDataOfWorkers;
    // The surname (upper-cased) whose workers the worker list shows.
    QString surnameOfWorkerToShow;
    // The buyer's address data handed to the worker data editor by sale finalisation.
    QString Address;
    QString PostCode;
    QString Street;
    QString Institution;
    // The worker data editor was opened by sale finalisation.
    bool IfFinalizeSellButtonClickInFMainPanel = false;
    // The worker data check is done or waived; sale finalisation may go on.
    bool delayInFinalizeSellButtonClickInFMainPanel = false;
};
