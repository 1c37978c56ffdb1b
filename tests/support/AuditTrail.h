#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <iberror.h>

#include <gtest/gtest.h>

// What the tills' user must never be let do to the audit trail: read it, change or delete its
// rows, add one by hand or call its writer directly (which would let a till forge a trace).
inline const char* const auditTrailTamperings[] = {
    "SELECT COUNT(*) FROM AUDIT_LOG",
    "DELETE FROM AUDIT_LOG",
    "UPDATE AUDIT_LOG SET DB_USER = 'X'",
    "INSERT INTO AUDIT_LOG (ID, EVENT_TIME, EVENT) VALUES (-1, CURRENT_TIMESTAMP, 'FAKE')",
    "EXECUTE PROCEDURE WRITE_AUDIT_LOG ('FAKE', NULL, NULL, NULL, NULL, NULL, NULL)",
};

// Tries every tampering on a connection of the tills' user: each must be refused for want of a
// privilege. Any other failure would hide a grant given by mistake (a SELECT run without a
// cursor fails even where it is allowed).
inline void expectEveryAuditTamperingRefused(Connection& till) {
    Transaction t(till, Transaction::Access::ReadWrite);
    for (const char* sql : auditTrailTamperings) {
        try {
            till.executeSql(t.handle(), QString::fromLatin1(sql));
            ADD_FAILURE() << "the till's user may: " << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.hasCode(isc_no_priv)) << sql << ": " << e.details().toStdString();
        }
        t.rollback();
    }
}
