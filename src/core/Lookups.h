#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace core {

// Small look-ups on the login component's connection, one question each. Unless a routine says it
// traps errors, a refused statement throws db::DbError to the caller.

// ServerDate := the server's date and time (general date); the workstation's date alone when the
// server does not answer. Traps every error.
void RefreshServerDate();

// The visit's bill was consolidated into an admission.
bool CheckConsolidations(const QString &visitNumber);

// Undoes the consolidation of SelectedAdmissionNumber / SelectedHospNum. False when the statement
// failed (the caller reports it, with the database's reason given in `reason`); a clerk who may
// not (the save's gate, in its transaction) is refused by a Refusal thrown.
bool UnconsolidateBill(QString *reason = nullptr);

bool IsSeniorCitizen(const QString &number);
// The admission's or visit's account is an employee account for the discount kind.
bool IsEmployeeAccount(const QString &number, const QString &discountKind);
// The clerk's name; empty when unknown or when the look-up fails.
QString GetClerkName(const QString &employeeCode);
bool HasPendingRequests(const QString &admissionNumber);
QString GetSeniorCitizenID(const QString &hospNum);
// Status "A" exactly.
bool IsAccountActive(const QString &accountNumber);
// "Town, Province"; the ", " stays when either part is missing; empty for an unknown zip code.
QString GetZipCodeDesc(const QString &zipCode);
// Mode 1: the doctor's professional fee for the admission; any other mode: PhilHealth's share of it.
// Zero when nothing is recorded.
db::Money GetDoctorPF(const QString &admissionNumber, const QString &doctorCode, qint32 mode);

} // namespace core
