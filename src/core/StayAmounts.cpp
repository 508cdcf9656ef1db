#include "StayAmounts.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

namespace core {
namespace {

PartAmounts partOf(const db::Recordset &rs)
{
    return {rs.money(QStringLiteral("Gross")), rs.money(QStringLiteral("Discount")), rs.money(QStringLiteral("PHIC")),
            rs.money(QStringLiteral("HMO")), rs.money(QStringLiteral("Payment")), rs.money(QStringLiteral("Due"))};
}

void add(PartAmounts &to, const PartAmounts &a)
{
    to.gross += a.gross;
    to.discount += a.discount;
    to.phic += a.phic;
    to.hmo += a.hmo;
    to.payment += a.payment;
    to.due += a.due;
}

} // namespace

StayAmounts stayAmounts(db::Connection &connection, const QString &idNum)
{
    StayAmounts stay;
    db::Recordset parts = connection.execute(
        db::Statement("SELECT Part, DoctorID, Gross, Discount, PHIC, HMO, Payment, Due FROM Billing..vwBillStayAmounts "
                      "WHERE IDNum = ? ORDER BY Part, DoctorID")
            .arg(idNum));
    for (; !parts.eof(); parts.moveNext()) {
        const PartAmounts amounts = partOf(parts);
        if (parts.text(QStringLiteral("Part")) == QLatin1String("F")) {
            add(stay.professional, amounts);
            stay.doctors.append({parts.text(QStringLiteral("DoctorID")), amounts});
        } else {
            add(stay.hospital, amounts);
        }
    }
    db::Recordset accounts = connection.execute(db::Statement("Billing..sp_BILLING_LoadStayAccounts ?").arg(idNum));
    for (; !accounts.eof(); accounts.moveNext()) {
        const int slot = accounts.value(QStringLiteral("Slot")).toInt();
        if (slot < 0 || slot >= int(stay.accounts.size()))
            continue;
        stay.accounts[slot] = {accounts.text(QStringLiteral("Account")), accounts.text(QStringLiteral("Company")),
                               accounts.money(QStringLiteral("HospitalBill")), accounts.money(QStringLiteral("ProfFee")),
                               accounts.money(QStringLiteral("Amount"))};
    }
    return stay;
}

} // namespace core
