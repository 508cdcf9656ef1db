/*
 * Look-up and update helpers for exam items and their professional fees, run on the login user's
 * connection. Help_FindItem runs the exact statement kept in the object and falls back to the
 * program-wide frmHelpSearch dialog with the stored caption and list statement. The amount comes
 * from RateF for an exact hit and from GetAmount, which reads RateE, after a pick. Update_ProfFee
 * saves fees through a stored procedure inside a gated transaction, and SectionExists and
 * GetAmount each call a search procedure.
 */
#include "clsHELP.h"

#include "LookupSupport.h"
#include "core/BillState.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "frmHelpSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace lookup {

namespace {
// Amounts are shown with two decimals: 1234.5 becomes "1234.50".
const QString kAmountFormat = QStringLiteral("######0.00");
}

clsHELP::clsHELP() = default;

bool clsHELP::Help_FindItem(const QString &strItem, const QString &strRevenueID)
{
    // Outputs are cleared first, so a cancelled search leaves them empty.
    m_itemCode.clear();
    m_itemDescription.clear();
    m_itemAmount.clear();
    const db::Recordset exact = sharedConnection().execute(m_exactStatement);
    if (!exact.eof()) {
        m_itemCode = exact.text(QStringLiteral("Code"));
        m_itemDescription = exact.text(QStringLiteral("Description"));
        // The amount is filled only when a revenue ID is given; otherwise it stays empty.
        if (!strRevenueID.isEmpty())
            m_itemAmount = core::formatNumber(exact.money(QStringLiteral("RateF")), kAmountFormat);
        return true;
    }
    frmHelpSearch &dialog = frmHelpSearch::instance();
    dialog.setGetCaption(m_helpCaption);
    dialog.setSQL_Command(m_listStatement);
    dialog.setSearchString(strItem);
    if (!dialog.showModal())
        return false;
    m_itemCode = dialog.Code();
    m_itemDescription = dialog.Description();
    if (!strRevenueID.isEmpty())
        m_itemAmount = GetAmount(strRevenueID, m_itemCode);
    return true;
}

bool clsHELP::Update_ProfFee(const QString &strRevenueID, const QString &strExamID, db::Money fltProfFeeA,
                             db::Money fltProfFeeB, db::Money fltProfFeeC, db::Money fltProfFeeD, db::Money fltProfFeeE)
{
    try {
        db::Statement statement("Build_file..sp_Update_ProfFee ?,  ?,  ?,  ?,  ?,  ?,  ? ");
        statement.arg(strRevenueID).arg(strExamID);
        // The five fees follow the revenue and exam IDs, filling the seven placeholders in order,
        // each as plain text.
        for (const db::Money fee : {fltProfFeeA, fltProfFeeB, fltProfFeeC, fltProfFeeD, fltProfFeeE})
            statement.arg(fee.toPlainString());
        db::Connection &c = sharedConnection();
        // A core::Refusal shows its own message; database and other errors appear in an ERROR box,
        // and every failure returns false.
        core::inGatedTransaction(c, core::Save::ProfessionalFee, [&] { c.execute(statement); });
        return true;
    } catch (const core::Refusal &refusal) {
        refusal.show();
    } catch (const db::DbError &e) {
        ui::msgBox(QStringLiteral("ERROR") + e.description(), ui::Buttons::OK);
    } catch (const std::exception &e) {
        ui::msgBox(QStringLiteral("ERROR") + QString::fromUtf8(e.what()), ui::Buttons::OK);
    }
    return false;
}

bool clsHELP::SectionExists(const QString &strGRevenueID, const QString &strGSectionID)
{
    const db::Recordset found = sharedConnection().execute(
        db::Statement("Build_file.dbo.Help_SearchSection ?, ?, ? ").arg("1").arg(strGSectionID).arg(strGRevenueID));
    // The section exists when the procedure returns any row; the section ID is passed before the
    // revenue ID.
    return !found.eof();
}

QString clsHELP::GetAmount(const QString &strRevID, const QString &strCode)
{
    const db::Recordset found = sharedConnection().execute(
        db::Statement("Build_file.dbo.Help_SearchExams ?, ?, ?").arg("1").arg(strRevID).arg(strCode));
    // No matching exam gives "0.00" rather than an empty string.
    if (found.eof())
        return QStringLiteral("0.00");
    return core::formatNumber(found.money(QStringLiteral("RateE")), kAmountFormat);
}

} // namespace lookup
