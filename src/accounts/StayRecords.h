#pragma once

#include "platform/companions/clsPatientSearch.h"

#include <QDateTime>
#include <QString>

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

// A stay's date as the account windows show it (MM/dd/yyyy); blank when none.
QString dateText(const QDateTime &value);

} // namespace accounts
