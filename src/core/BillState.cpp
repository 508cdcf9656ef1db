/*
 * Looks a stay's billing date up fresh on each call, and a non-null date is what makes a stay
 * billed. The stale-discount checks leave the decision to a database function and return its text
 * as it stands. refuseBilledStay throws the Refusal for the writer to catch and show, while
 * tellBilledOnOpen shows it itself and checks on the user's connection.
 */
#include "BillState.h"

#include "Globals.h"
#include "Numbers.h"
#include "platform/db/Connection.h"

namespace core {

void Refusal::show() const { ui::msgBox(m_text, ui::Buttons::OK, m_icon, m_title); }

QString billedMessage()
{
    return QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
}

Refusal billedRefusal() { return Refusal(billedMessage(), QStringLiteral("Notification")); }

std::optional<QDateTime> billedAt(db::Connection &c, const QString &idNum)
{
    // Trimmed first, so spaces around the number change neither the table chosen nor the match.
    const QString id = idNum.trimmed();
    // Numbers IsNumeric accepts are read from tbPatient, all others from tbOutPatient.
    const db::Recordset rs = c.execute(db::Statement(IsNumeric(id) ? "SELECT BillingDate FROM Patient_Data..tbPatient WHERE IDNum = ?"
                                                                   : "SELECT BillingDate FROM Patient_Data..tbOutPatient WHERE IDNum = ?")
                                           .arg(id));
    // A missing row and a NULL date both count as an open bill.
    if (rs.eof() || rs.value(QStringLiteral("BillingDate")).isNull())
        return std::nullopt;
    return rs.value(QStringLiteral("BillingDate")).toDateTime();
}

bool isBilled(db::Connection &c, const QString &idNum) { return billedAt(c, idNum).has_value(); }

QString staleDiscountRefusal(db::Connection &c, const QString &idNum, const QString &before)
{
    const db::Recordset rs = c.execute(db::Statement("Select Billing.dbo.fn_StaleDiscountRefusal(?, ?) as Refusal").arg(idNum).arg(before));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Refusal"));
}

QString patientStaleDiscountRefusal(db::Connection &c, const QString &hospNum, const QString &before)
{
    // Asks about every admission and visit carrying the hospital number and keeps one non-null
    // refusal; there is no ORDER BY, so which one is not fixed.
    const db::Recordset rs = c.execute(
        db::Statement("Select top 1 S.Refusal from (Select Billing.dbo.fn_StaleDiscountRefusal(P.IDNum, ?) as Refusal "
                      "from (Select IDNum from Patient_Data..tbPatient where HospNum = ? "
                      "union all Select IDNum from Patient_Data..tbOutPatient where HospNum = ?) P) S "
                      "where S.Refusal is not null")
            .arg(before)
            .arg(hospNum)
            .arg(hospNum));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Refusal"));
}

void refuseBilledStay(db::Connection &c, const QString &idNum)
{
    if (isBilled(c, idNum))
        throw billedRefusal();
}

bool tellBilledOnOpen(const QString &idNum)
{
    // A blank number returns false without querying.
    if (idNum.trimmed().isEmpty() || !isBilled(userConnection(), idNum))
        return false;
    billedRefusal().show();
    return true;
}

} // namespace core
