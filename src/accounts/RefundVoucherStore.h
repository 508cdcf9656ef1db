#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace accounts {

// A refund voucher as it is saved and found: the return of an excess payment on one admission or
// visit.
struct RefundVoucher {
    QString VoucherNum;
    QString IDNum;
    QString HospNum;
    db::Money RefundAmount;
    QString RefundType;  // the letter
    QString DoctorCode;
    QString AccountNum;
    db::Money WithHoldingTax;
    QString Recipient;
    QString Relationship;
    QString DoctorName;  // found only: "DR. Last, First"
};

// The refund types, one per option of the voucher window (0 to 6).
struct RefundType {
    QString caption;
    QString letter;         // C is stored as D when a withholding tax is deducted
    QString specification;  // the default specification text
    bool doctor;            // the type asks for a doctor and computes a withholding tax
};
constexpr int RefundTypeCount = 7;
const RefundType &refundType(int option);
// The option of a stored letter (D selects the professional-fee option like C); -1 for another.
int refundTypeOption(const QString &letter);
// The one outside firm paid through option 4: the setting Refunds/OutsideFirm of the settings file.
QString outsideFirmName();

// Why a new voucher of the stay for that amount and type may not be issued, empty when it may: the
// database's rule, the one its guard gives every writer (the discount is stale; the amount is not
// above zero, or above what the bill owes the patient).
QString RefundVoucherRefusal(db::Connection &connection, const QString &idNum, db::Money amount, const QString &letter);
// What waits for a stale discount, as the refusal names it.
inline const char *const IssuingRefundVoucher = "issuing a refund voucher";

// Whether the voucher number counter has its row.
bool CheckRefundVoucherCounter(db::Connection &connection);

// Stores the voucher under its number (a stored one takes the new values). Throws DbError.
void SaveRefundVoucher(db::Connection &connection, const RefundVoucher &voucher, const QString &employeeCode);

// The voucher of a number as typed; nothing when none is stored under it.
std::optional<RefundVoucher> LoadRefundVoucher(db::Connection &connection, const QString &voucherNum);

// Posts the ledger lines of a new voucher, in the caller's transaction (one of its own without one):
// the refund line and, for the types with an offsetting code, the negated offsetting line and its
// specification in capitals; the codes are the type's in Billing..tbBillRefundVoucherType. Throws
// DbError; nothing stays posted then.
void PostRefundCharges(db::Connection &connection, const QString &voucherNum, const QString &idNum, const QString &hospNum,
                       const QString &accountNum, const QString &letter, db::Money amount, const QString &specification,
                       const QString &employeeCode);

// Issues a new voucher whole, in one transaction: takes the next number, saves the voucher under
// it and posts its lines, under the account the stay is billed to then. Returns the number. Any failure rolls all of it back, the counter
// included, and throws DbError.
QString IssueRefundVoucher(db::Connection &connection, RefundVoucher voucher, const QString &specification,
                           const QString &employeeCode);

} // namespace accounts
