#include "Companions.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

namespace companions {

bool ConnectedComponent::connectTo(const QString &connectionText)
{
    m_connection = db::Connection::byConnectionString(connectionText);
    return m_connection != nullptr;
}

db::Connection &ConnectedComponent::requireConnection() const
{
    if (!m_connection)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return *m_connection;
}

// --- Bill totals of the share breakdowns ---
namespace {

db::Money ledgerTotal(db::Connection &c, const QString &idNum, const char *lineGroup)
{
    db::Recordset rs = c.execute(db::Statement(
        "SELECT isnull(sum(Amount), 0) AS Total FROM Billing..tbBillDailyBill WHERE IDNum = ? AND Lgrp = ?")
                                     .arg(idNum)
                                     .arg(lineGroup));
    return rs.eof() ? db::Money() : db::Money::fromVariant(rs.value(QStringLiteral("Total")));
}

} // namespace

db::Money clsBilling::HospitalBill(const QString &idNum) const { return ledgerTotal(requireConnection(), idNum, "H"); }

db::Money clsBilling::MedicalFee(const QString &idNum) const { return ledgerTotal(requireConnection(), idNum, "F"); }
// --- end of the bill totals ---

// --- Billing screens: payments, the bill still owed, closing and recall ---
namespace {

// The stay's own table: an out-patient visit number is not numeric.
QString stayTable(const QString &idNum)
{
    bool numeric = false;
    idNum.trimmed().toLongLong(&numeric);
    return numeric ? QStringLiteral("Patient_Data..tbPatient") : QStringLiteral("Patient_Data..tbOutPatient");
}

db::Money summarized(db::Connection &c, const char *procedure, const char *column, const QString &idNum)
{
    db::Recordset rs = c.execute(db::Statement(QStringLiteral("Billing..%1 ?").arg(QLatin1String(procedure))).arg(idNum));
    return rs.eof() ? db::Money() : rs.money(QString::fromLatin1(column));
}

// One statement that changes the stay's row only from the expected state, in a transaction of its
// own; true when it changed the row.
bool changeBillState(db::Connection &c, const db::Statement &statement)
{
    c.beginTrans();
    try {
        const qint64 changed = c.execute(statement).recordsAffected();
        c.commitTrans();
        return changed == 1;
    } catch (...) {
        try {
            c.rollbackTrans();
        } catch (const db::DbError &) {
        }
        throw;
    }
}

} // namespace

db::Money clsBilling::TotalPayment(const QString &idNum) const
{
    db::Recordset rs = requireConnection().execute(db::Statement(
        "SELECT isnull(sum(Amount), 0) AS Total FROM Billing..tbBillDailyBill WHERE IDNum = ? AND Lgrp = 'S'").arg(idNum));
    return rs.eof() ? db::Money() : rs.money(QStringLiteral("Total"));
}

db::Money clsAccountsReceivable::HospitalBill(const QString &idNum) const
{
    db::Connection *c = m_billing.connection();
    if (!c)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return summarized(*c, "sp_PARS_ComputeHospitalBillSummarized", "HospitalBillSummarized", idNum);
}

db::Money clsAccountsReceivable::MedicalFee(const QString &idNum) const
{
    db::Connection *c = m_billing.connection();
    if (!c)
        throw db::DbError(QStringLiteral("The component is not connected."));
    return summarized(*c, "sp_PARS_ComputeMedicalFeeSummarized", "MedicalFeeSummarized", idNum);
}

db::Money clsBilling::TotalBill(const QString &idNum) const
{
    db::Connection &c = requireConnection();
    return summarized(c, "sp_PARS_ComputeMedicalFeeSummarized", "MedicalFeeSummarized", idNum)
           + summarized(c, "sp_PARS_ComputeHospitalBillSummarized", "HospitalBillSummarized", idNum);
}

bool clsBilling::CloseBill(const QString &idNum, const QString &, const QString &, const QString &, const QString &employeeCode)
{
    const bool closed = changeBillState(requireConnection(),
        db::Statement(QStringLiteral("UPDATE %1 SET BillingDate = GetDate(), BillingClerk = ? WHERE IDNum = ? AND BillingDate IS NULL")
                          .arg(stayTable(idNum)))
            .arg(employeeCode)
            .arg(idNum));
    if (!closed)
        ui::msgBox(QStringLiteral("The account of %1 cannot be closed: it was already closed (billed), perhaps at another station.")
                       .arg(idNum),
                   ui::Icon::Exclamation, QStringLiteral("Notification"));
    return closed;
}

bool clsBilling::RecallBill(const QString &idNum, const QString &, const QString &, const QString &, const QString &)
{
    const bool recalled = changeBillState(requireConnection(),
        db::Statement(QStringLiteral("UPDATE %1 SET BillingDate = NULL, BillingClerk = '' WHERE IDNum = ? AND BillingDate IS NOT NULL")
                          .arg(stayTable(idNum)))
            .arg(idNum));
    if (!recalled)
        ui::msgBox(QStringLiteral("The account of %1 cannot be recalled: it is already open, perhaps recalled at another station.")
                       .arg(idNum),
                   ui::Icon::Exclamation, QStringLiteral("Notification"));
    return recalled;
}
// --- end of the billing screens' members ---

} // namespace companions
