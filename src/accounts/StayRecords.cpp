/*
 * Holds helpers the account windows share. Two database checks word why money may not move on a
 * stay, or whose money an excess is; both return empty text when there is nothing to say, so
 * callers test isEmpty. The file also reads an out-patient visit, reaches the global admission and
 * patient-master objects, and formats the date text the windows show.
 */
#include "StayRecords.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace accounts {

QString StaleDiscountRefusal(db::Connection &connection, const QString &idNum, const QString &before)
{
    // Passes through to core::staleDiscountRefusal unchanged.
    return core::staleDiscountRefusal(connection, idNum, before);
}

QString RemittedExcessNotice(db::Connection &connection, const QString &idNum)
{
    const db::Recordset balance =
        connection.execute(db::Statement("select isnull(sum(Balance), 0) as Balance from Billing..vwBillBalance where IDNum = ?").arg(idNum));
    // The view's balance is negated, so a summed balance of -1200.00 is an excess of 1200.00. Zero
    // or a positive balance returns empty before the allocation query runs.
    const db::Money excess = balance.eof() ? db::Money() : -balance.money(QStringLiteral("Balance"));
    if (excess <= db::Money())
        return QString();
    QStringList remitted;
    // Only accounts whose allocation lines sum below zero are listed, each with that sum negated.
    // Lines without an account are grouped under ''.
    for (db::Recordset rs = connection.execute(
             db::Statement("select isnull(AccountNum, '') as AccountNum, -sum(Due) as Remitted from Billing..vwBillLineKinds "
                           "where IDNum = ? and Kind = 'Allocation' group by isnull(AccountNum, '') having sum(Due) < 0 "
                           "order by isnull(AccountNum, '')")
                 .arg(idNum));
         !rs.eof(); rs.moveNext()) {
        const QString account = rs.text(QStringLiteral("AccountNum")).trimmed();
        remitted << QStringLiteral("%1 %2").arg(account.isEmpty() ? QStringLiteral("(no account)") : account,
                                                core::regionalAmount(rs.money(QStringLiteral("Remitted"))));
    }
    // An excess with no allocated remittance behind it gives no notice.
    if (remitted.isEmpty())
        return QString();
    return QStringLiteral("The excess of this bill (%1) includes remittances allocated to it: %2. What a remittance paid in is "
                          "the remitting company's money, not the patient's.")
        .arg(core::regionalAmount(excess), remitted.join(QStringLiteral(", ")));
}

bool OpenOutPatient(const QString &idNum, OutPatientVisit &visit)
{
    try {
        // The LEFT JOIN keeps visits whose account has no company row; Company is '' for them.
        db::Recordset rs = core::userConnection().execute(db::Statement(
            "SELECT o.AccountNum, IsNull(c.Company, '') AS Company, o.AdmDate, o.DcrDate, o.BillingDate "
            "FROM Patient_Data..tbOutPatient o LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = o.AccountNum "
            "WHERE o.IDNum = ?").arg(idNum));
        if (rs.eof())
            return false;
        visit.Account.AccountNumber = rs.text(QStringLiteral("AccountNum"));
        visit.Account.Company = rs.text(QStringLiteral("Company"));
        // Null dates convert to an invalid QDateTime.
        visit.AdmissionDate = rs.value(QStringLiteral("AdmDate")).toDateTime();
        visit.DischargeDate = rs.value(QStringLiteral("DcrDate")).toDateTime();
        visit.BillingDate = rs.value(QStringLiteral("BillingDate")).toDateTime();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

companions::clsAdmission *admissionObject()
{
    core::Globals &g = core::g();
    // The global admission object wins over the patient-search component's. The function returns
    // null when neither exists.
    if (g.Admission)
        return g.Admission;
    return g.PatientSearch ? &g.PatientSearch->Admission() : nullptr;
}

companions::clsPatientMaster *patientMaster()
{
    // Null when there is no patient-search component.
    return core::g().PatientSearch ? &core::g().PatientSearch->Patientmaster() : nullptr;
}

QString dateText(const QDateTime &value) { return core::formatDate(value, QStringLiteral("MM/dd/yyyy")); }

} // namespace accounts
