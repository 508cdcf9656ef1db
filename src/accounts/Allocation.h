#pragma once

#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QString>

#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace accounts {

// One allocation line as the allocation procedure takes it.
struct AllocationLine {
    QString patientType;      // "I" admission, "O" out-patient visit
    QString admissionNumber;  // the stay's line only
    QString hospNum;
    QString kind;             // "PY" the stay's line, "AI" the deposit's line
    QString amount;
    QString employeeCode;
    QString revenueCode;
    QString companyId;        // the deposit's line only
    QString orNumber;
    QString receivableBalance;
    QString account;
};

// What an allocation sends: mode "P" allocates, mode "A" corrects (the amount negated, the revenue
// codes swapped).
struct AllocationInput {
    QString formType;
    QString admissionNumber;
    QString hospNum;
    QString amountText;  // as the amount box shows it after its check ("5.00")
    QString employeeCode;
    QString companyId;
    QString orNumber;
    db::Money receivableBalance;
    QString account;
};

// The amount as sent: "P" the amount in "0.00" form, "A" its negation as a plain number (2.50 -> -2.5).
QString allocationAmountText(const QString &formType, const QString &amountText);
std::array<AllocationLine, 2> allocationLines(const AllocationInput &input);
db::Statement allocationLineStatement(const AllocationLine &line);
db::Statement receivableUpdateStatement(const QString &admissionNumber, const QString &employeeCode);

// What is left of the deposit or remittance under an O.R. number; nothing when none is on file.
std::optional<db::Money> remainingDeposit(db::Connection &c, const QString &orNumber);

} // namespace accounts
