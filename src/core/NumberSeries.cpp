#include "NumberSeries.h"

#include "Globals.h"
#include "Transaction.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"

namespace core {

std::int64_t TakeChargeSlipCounter(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        // The embedded engine's transaction holds the write lock from its start; on the server the
        // counter is read under an update lock, so that two stations never read the same value.
        const bool embedded = dynamic_cast<db::EmbeddedBackend *>(&connection.backend()) != nullptr;
        db::Recordset rs = connection.execute(db::Statement(embedded ? "select * from BILLING..tbBillChargeSlip"
                                                                     : "select * from BILLING..tbBillChargeSlip WITH (UPDLOCK, HOLDLOCK)"));
        const bool hasRow = !rs.eof();
        const std::int64_t n = hasRow && !rs.isNull(QStringLiteral("lastchargeslipnumber"))
            ? rs.value(QStringLiteral("lastchargeslipnumber")).toLongLong() + 1
            : 1;
        if (hasRow)
            connection.execute(db::Statement("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = ? ").num(n));
        else
            connection.execute(db::Statement("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( ? )").num(n));
        return n;
    });
}

QString ChargeSlipNumberText(std::int64_t n, bool isPackage, const QString &clientName)
{
    const QString digits = QString::number(n);
    if (clientName == QLatin1String("JOR") || clientName == QLatin1String("ZANTIR"))
        return (isPackage ? QStringLiteral("PK") : QStringLiteral("B")) + digits;
    return QStringLiteral("C") + digits + QStringLiteral("BI");
}

QString GetNextChargeSlipNumber(bool isPackage)
{
    return ChargeSlipNumberText(TakeChargeSlipCounter(userConnection()), isPackage, g().ClientName);
}

double TakeControlNumber(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        connection.execute(db::Statement("Billing..sp_BILLING_GetNewControlNum"));
        db::Recordset rs = connection.execute(db::Statement("Select ControlNum from Billing..tbParsLastNumber"));
        // A missing or empty counter would hand every caller the same number: refuse instead.
        if (rs.eof() || rs.isNull(QStringLiteral("ControlNum")))
            throw db::DbError(QStringLiteral("The control number counter (Billing..tbParsLastNumber) is empty; no number was taken."));
        return rs.value(QStringLiteral("ControlNum")).toDouble();
    });
}

double GetNewControlNumber() { return TakeControlNumber(userConnection()); }

std::int64_t TakeRoomUpgradeNumber(db::Connection &connection)
{
    return inTransaction(connection, [&] {
        connection.execute(db::Statement("Billing..sp_BILLING_GetNewRUControlNum"));
        db::Recordset rs = connection.execute(db::Statement("Select ControlNum from Billing..tbBillRoomUpgrade"));
        if (rs.eof() || rs.isNull(QStringLiteral("ControlNum")))
            throw db::DbError(QStringLiteral("The room-upgrade counter (Billing..tbBillRoomUpgrade) is empty; no number was taken."));
        return std::int64_t(rs.value(QStringLiteral("ControlNum")).toLongLong());
    });
}

} // namespace core
