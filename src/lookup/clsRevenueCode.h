#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace companions {
class clsBilling;
}
namespace db {
class Recordset;
}

namespace lookup {

// Turns a revenue code typed by the clerk into the code's record (with a pick list when the code
// is not found exactly), or lets the clerk pick one posted charge of an admission. A call that is
// refused or cancelled leaves every property as it was.
class clsRevenueCode {
public:
    clsRevenueCode();

    bool ValidatePARSRevenue(const QString &RevenueID);
    bool ValidateRevenue(const QString &RevenueID);
    bool ValidateBillingRevenue(const QString &RevenueID);
    // The VAT exemption's code ("VE"), admitted only to take back an exemption that stands on the
    // stay (Billing_CheckVatExemptCharge); false, with no message and nothing changed, otherwise.
    bool ValidateVatExemptReversal(const QString &RevenueID, const QString &admissionNumber);

    QString RevenueID() const { return m_revenueID; }
    QString Revenue() const { return m_revenue; }
    QString WithItems() const { return m_withItems; }
    bool SearchInventory() const { return m_searchInventory; }
    QString LocationID() const { return m_locationID; }
    QString DrCr() const { return m_drCr; }
    QString LGRP() const { return m_lgrp; }
    QString ARCode() const { return m_arCode; }

    bool ValidatePostedTransactions(const QString &strPatientType, const QString &strRevenueID,
                                    const QString &strAdmissionNumber);

    QString ItemID() const { return m_itemID; }
    QString ItemName() const { return m_itemName; }
    int Quantity() const { return m_quantity; }
    db::Money Amount() const { return m_amount; }
    QString Refnum() const { return m_refnum; }
    QString ARAdjustCode() const { return m_arAdjustCode; }

    // Whether a code with no candidate is refused with the component's own message (the default).
    // A caller that says the refusal in its own words switches it off for its call.
    void setShowsRefusal(bool shows) { m_showsRefusal = shows; }
    QString RoomID() const { return m_roomID; }
    QString RequestDocID() const { return m_requestDocID; }
    QString AccountNum() const { return m_accountNum; }

private:
    struct Kind;
    bool validate(const Kind &kind, const QString &code);
    void take(const Kind &kind, const db::Recordset &found);

    QString m_revenueID;
    QString m_revenue;
    QString m_withItems;
    bool m_searchInventory = false;
    QString m_locationID;
    QString m_drCr;
    QString m_lgrp;
    QString m_arCode;
    QString m_arAdjustCode;
    bool m_showsRefusal = true;
    QString m_itemID;
    QString m_itemName;
    int m_quantity = 0;
    db::Money m_amount;
    QString m_refnum;
    QString m_roomID;
    QString m_requestDocID;
    QString m_accountNum;
};

// The billing component's revenue-code object, created on first use and kept with the component.
clsRevenueCode &BillingRevenueCode(companions::clsBilling &billing);

} // namespace lookup
