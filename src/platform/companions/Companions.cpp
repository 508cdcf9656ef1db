#include "Companions.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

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

} // namespace companions
