/*
 * Resolves a typed revenue code through one of three stored procedures, each called with a mode
 * and the code. validate asks for the exact record, falls back to a candidate count and the shared
 * frmSearch pick list, then re-reads the picked code; take copies the found row into the
 * properties only after success. ValidatePostedTransactions instead fills its own properties from
 * the shared frmChargeSearcher's chosen line.
 */
#include "clsRevenueCode.h"

#include "LookupSupport.h"
#include "frmChargeSearcher.h"
#include "frmSearch.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

namespace lookup {

// What the three public validations differ in: the procedure, the column read into ARCode, and
// whether ARAdjustCode is read.
struct clsRevenueCode::Kind {
    const char *procedure;  // answers '1' exact, '2' RecCount, '0' the pick list
    const char *arColumn;
    bool readsAdjustCode;
};

namespace {

const char kPARS[] = "BILLING..sp_PARS_SearchRevenue ?,?";
const char kAll[] = "BILLING..sp_PARS_SearchAllRevenues ?,?";
const char kBilling[] = "BILLING..sp_BILLING_SearchRevenue ?,?";

// Binds the mode first and the code second, in the order of the procedures' two placeholders.
db::Recordset search(const char *procedure, const char *mode, const QString &code)
{
    return sharedConnection().execute(db::Statement(procedure).arg(mode).arg(code));
}

} // namespace

clsRevenueCode::clsRevenueCode() = default;

bool clsRevenueCode::ValidatePARSRevenue(const QString &RevenueID)
{
    return validate({kPARS, "ACode", true}, RevenueID);
}

bool clsRevenueCode::ValidateRevenue(const QString &RevenueID)
{
    return validate({kAll, "ACode", true}, RevenueID);
}

bool clsRevenueCode::ValidateBillingRevenue(const QString &RevenueID)
{
    return validate({kBilling, "ARCode", false}, RevenueID);
}

bool clsRevenueCode::validate(const Kind &kind, const QString &code)
{
    db::Recordset found = search(kind.procedure, "1", code);
    // Zero rows and more than one row both fall through, so an ambiguous exact answer is settled
    // by the pick list.
    if (found.recordCount() != 1) {
        const db::Recordset count = search(kind.procedure, "2", code);
        // An empty count answer counts as no candidates.
        const int candidates = count.eof() ? 0 : count.value(QStringLiteral("RecCount")).toInt();
        if (candidates <= 0) {
            // Switching the message off only silences it; the code is still refused.
            if (m_showsRefusal)
                ui::msgBox(QStringLiteral("You are not allowed to enter this code."), ui::Buttons::OK, ui::Icon::Exclamation);
            return false;
        }
        frmSearch &dialog = frmSearch::instance();
        dialog.setSearchCaption(QStringLiteral("Revenue Codes"));
        dialog.setCriteria(code);
        // The list statement gets mode 0 and "##", not the code; the typed code reaches the dialog
        // through setCriteria.
        dialog.setQuery(db::Statement(kind.procedure).arg("0").arg("##"));
        if (!dialog.showModal())
            return false;
        // Re-reading by the picked code in mode 1 fills the properties from the same columns as a
        // direct hit.
        found = search(kind.procedure, "1", dialog.ResultCode());
        // A picked code that is no longer there changes nothing.
        if (found.eof())
            return false;
    }
    take(kind, found);
    return true;
}

bool clsRevenueCode::ValidateVatExemptReversal(const QString &RevenueID, const QString &admissionNumber)
{
    if (RevenueID.trimmed().compare(QLatin1String("VE"), Qt::CaseInsensitive) != 0)
        return false;
    const db::Recordset standing =
        sharedConnection().execute(db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(admissionNumber));
    // An empty answer or an amount of zero or less means no exemption stands, so the code is
    // refused.
    if (standing.eof() || standing.money(QStringLiteral("VatExempt")) <= db::Money())
        return false;
    const Kind kind{kAll, "ACode", true};
    // Read by the literal "VE" rather than the typed text, so the stored form is taken even when
    // the clerk typed " ve ".
    const db::Recordset found = search(kind.procedure, "1", QStringLiteral("VE"));
    if (found.eof())
        return false;
    take(kind, found);
    return true;
}

void clsRevenueCode::take(const Kind &kind, const db::Recordset &found)
{
    m_revenueID = found.text(QStringLiteral("RevenueID"));
    m_revenue = found.text(QStringLiteral("Revenue"));
    m_withItems = found.text(QStringLiteral("WithItems"));
    m_searchInventory = found.value(QStringLiteral("SearchInventory")).toBool();
    m_locationID = found.text(QStringLiteral("LocationID"));
    m_drCr = found.text(QStringLiteral("DrCr"));
    m_lgrp = found.text(QStringLiteral("LGRP"));
    m_arCode = found.text(QString::fromLatin1(kind.arColumn));
    // The billing kind skips ARAdjustCode, which then keeps whatever an earlier validation left.
    if (kind.readsAdjustCode)
        m_arAdjustCode = found.text(QStringLiteral("ARAdjustCode"));
}

bool clsRevenueCode::ValidatePostedTransactions(const QString &strPatientType, const QString &strRevenueID,
                                                const QString &strAdmissionNumber)
{
    frmChargeSearcher &dialog = frmChargeSearcher::instance();
    dialog.setSearchCaption(QStringLiteral("Posted Charges"));
    dialog.setCriteria(strRevenueID);
    // All three values are bound before showModal, whose load runs this statement.
    dialog.setQuery(db::Statement("BILLING..sp_PARS_LoadPostedCharges ?, ?, ?")
                        .arg(strPatientType)
                        .arg(strRevenueID)
                        .arg(strAdmissionNumber));
    if (!dialog.showModal())
        return false;
    m_itemID = dialog.ItemID();
    m_itemName = dialog.ItemName();
    m_quantity = dialog.Quantity();
    m_amount = dialog.Amount();
    m_refnum = dialog.Refnum();
    m_roomID = dialog.RoomID();
    m_requestDocID = dialog.RequestDocID();
    m_accountNum = dialog.AccountNum();
    return true;
}

clsRevenueCode &BillingRevenueCode(companions::clsBilling &billing)
{
    // Later calls return the same object, so properties from an earlier call are still readable.
    if (!billing.clsRevenueCode)
        billing.clsRevenueCode = std::make_shared<clsRevenueCode>();
    return *billing.clsRevenueCode;
}

} // namespace lookup
