#pragma once

#include "platform/companions/clsPatientSearch.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace accounts {

// An out-patient visit as the account windows read it.
struct OutPatientVisit {
    companions::AccountInfo Account;
    QDateTime AdmissionDate, DischargeDate, BillingDate;  // invalid: none
};

// Opens a visit; false when it is not on file or cannot be read.
bool OpenOutPatient(const QString &idNum, OutPatientVisit &visit);

// The module-wide admission object (the patient-search component's when start-up left none).
companions::clsAdmission *admissionObject();
companions::clsPatientMaster *patientMaster();

// Why an amount due may not be stated, nor money paid out, promised, split or allocated on a stay
// now, empty when it may: a discount standing on it is stale, by its charges or by its account. The
// database's own answer, the one its guards give a writer; `before` names what waits for the
// discount ("issuing a refund voucher").
QString StaleDiscountRefusal(db::Connection &connection, const QString &idNum, const QString &before);

// Whose money a stay's excess is, when a company's remittance allocated to it makes part of it: the
// excess and each remitting account with what it remitted to the bill; empty when the stay owes
// nothing back or no remittance was allocated to it.
QString RemittedExcessNotice(db::Connection &connection, const QString &idNum);

// A stay's date as the account windows show it (MM/dd/yyyy); blank when none.
QString dateText(const QDateTime &value);

} // namespace accounts
