#pragma once

// A stay's amounts from its ledger: the one routine that every screen, statement and total of an
// admission or visit reads. The rule lives in the database (vwBillStayLines and vwBillStayAmounts,
// and sp_BILLING_LoadStayAccounts for the split); this reads it.

#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace core {

// One part of a bill: charges less discounts, PhilHealth, HMO/company credits and payments.
struct PartAmounts {
    db::Money gross;
    db::Money discount;
    db::Money phic;
    db::Money hmo;
    db::Money payment;
    db::Money due;
};

struct DoctorAmounts {
    QString doctorID;
    PartAmounts amounts;
};

// What one account of the split owes, with its hospital-bill and professional-fee parts.
struct AccountAmounts {
    QString account;
    QString name;
    db::Money hospitalBill;
    db::Money professionalFee;
    db::Money amount;
};

struct StayAmounts {
    PartAmounts hospital;
    PartAmounts professional;     // every doctor together
    QList<DoctorAmounts> doctors; // one per doctor with a line on the stay
    // By slot: 0, 1, 2, 4, 5 companies 1 to 5; 3 the primary account (the rest of the bill).
    std::array<AccountAmounts, 6> accounts;

    db::Money due() const { return hospital.due + professional.due; }
};

// The amounts by part and doctor (vwBillStayAmounts) and the split.
StayAmounts stayAmounts(db::Connection &connection, const QString &idNum);

// One row of the charges summary: a department (revenue code) of the hospital part with its
// PhilHealth share, or one of the hospital part's other credits by its code.
struct ChargeRow {
    QString description;
    db::Money amount;
    db::Money phic;
    db::Money excess;
};

// One payment on the hospital part: its receipt number and date.
struct PaymentRow {
    QString refNum;
    db::Money amount;
    QVariant date;
    QString dateText;
};

// The statement tab's reading of a stay: its ledger lines read once
// (sp_BILLING_LoadChargesAndPayments), with the parts' amounts, the charges summary's rows
// (the departments by description, then the other credits by description, those with no excess
// among them) and the payments, oldest first. The accounts of the split are left empty.
struct StayLines {
    StayAmounts amounts;
    QList<ChargeRow> charges;
    QList<PaymentRow> payments;
};
StayLines stayLines(db::Connection &connection, const QString &idNum);

// The split's accounts of a stay whose parts are in stay (sp_BILLING_LoadStayAccounts).
void readAccounts(db::Connection &connection, const QString &idNum, StayAmounts &stay);

// The account an admission or visit is billed to as the database holds it now: its number and its
// company (both empty for a personal account). No value when there is no such stay.
struct StayAccount {
    QString number;
    QString company;
};
std::optional<StayAccount> stayAccount(db::Connection &connection, const QString &idNum);

} // namespace core
