#include "ChargePosting.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

namespace stay {

QStringList inPatientDoctorFeeCodes()
{
    return {QStringLiteral("MD"), QStringLiteral("AN"), QStringLiteral("EE"), QStringLiteral("EF"),
            QStringLiteral("OB"), QStringLiteral("PD"), QStringLiteral("RF"), QStringLiteral("SU")};
}

QString doctorFeeVat(const QString &amountText) { return core::plainNumber(core::vatOf(core::ToCurrency(amountText))); }

namespace {

QString amountMessage(const QString &itemID) { return QStringLiteral("Enter the AMOUNT for the exam ") + itemID + QStringLiteral("."); }

// The lines of one posted charge: one item on one document of the stay.
db::Statement chargeLines(const char *columns, const ChargeSlip &slip, const QString &revenueID, const QString &itemID, const QString &refNum)
{
    return db::Statement(QStringLiteral("SELECT %1 FROM Billing..tbBillDailyBill WHERE PatientType = ? AND IDNum = ? AND RevenueID = ? "
                                        "AND ItemID = ? AND RefNum = ?")
                             .arg(QLatin1String(columns)))
        .arg(slip.patientType)
        .arg(slip.idNum)
        .arg(revenueID)
        .arg(itemID)
        .arg(refNum);
}

// What is left of a posted charge after its adjustments: never below nothing in amount, nor in units
// while every reversal of it took whole units at the charge's price. A reversal of part of the amount
// (5.00 of a fee of 10.00) is counted by what it took, so the rest can be reversed too.
void refuseOverReversal(db::Connection &c, const ChargeSlip &slip, const QString &revenueID, const QString &itemID, const QString &refNum)
{
    struct Line {
        db::Money amount;
        qint64 quantity;
    };
    QList<Line> lines;
    for (db::Recordset rs = c.execute(chargeLines("Amount, Quantity", slip, revenueID, itemID, refNum)); !rs.eof(); rs.moveNext())
        lines.append({rs.money(QStringLiteral("Amount")), rs.value(QStringLiteral("Quantity")).toLongLong()});
    db::Money left, charged;
    qint64 leftQuantity = 0, chargedQuantity = 0;
    for (const Line &l : lines) {
        left += l.amount;
        leftQuantity += l.amount.isNegative() ? -std::abs(l.quantity) : l.quantity;
        if (!l.amount.isNegative()) {
            charged += l.amount;
            chargedQuantity += l.quantity;
        }
    }
    // A reversal by units takes its units at the charge's price, within half a centavo a unit.
    bool byUnits = chargedQuantity > 0;
    for (const Line &l : lines) {
        if (!byUnits || !l.amount.isNegative())
            continue;
        const __int128 taken = __int128(-l.amount.units()) * chargedQuantity;
        const __int128 priced = __int128(std::abs(l.quantity)) * charged.units();
        const __int128 gap = taken > priced ? taken - priced : priced - taken;
        byUnits = gap <= __int128(50) * chargedQuantity;
    }
    if (left.isNegative() || (byUnits && leftQuantity < 0))
        throw core::Refusal(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
}

// What is left of a posted charge in amount.
db::Money chargeLeft(db::Connection &c, const ChargeSlip &slip, const QString &revenueID, const QString &itemID, const QString &refNum)
{
    const db::Recordset rs = c.execute(chargeLines("SUM(Amount) AS LeftAmount", slip, revenueID, itemID, refNum));
    return rs.eof() || rs.isNull(QStringLiteral("LeftAmount")) ? db::Money() : rs.money(QStringLiteral("LeftAmount"));
}

} // namespace

bool postChargeSlip(db::Connection &c, const ui::FlexGrid &grid, const QString &mode, const ChargeSlip &slip)
{
    const QString upper = mode.toUpper();
    const bool update = upper == QLatin1String("UPDATE BILL");
    if (!update && upper != QLatin1String("ADJUST BILL"))
        return false;
    core::inTransaction(c, [&] {
        // The bill may have been closed at another station since the screen read it.
        core::refuseBilledStay(c, slip.idNum);
        QString slipNumber;
        const int last = grid.Rows() - 1;
        for (int row = 1; row <= last; ++row) {
            const QString revenueID = grid.TextMatrix(row, 1);
            if (revenueID.trimmed().isEmpty())
                continue;
            const QString itemID = grid.TextMatrix(row, 2);
            QString refNum = grid.TextMatrix(row, 3).trimmed();
            const QString quantity = grid.TextMatrix(row, 6);
            const QString drCr = grid.TextMatrix(row, 12);
            const QString requestDoc = grid.TextMatrix(row, 15);
            const std::optional<db::Money> amount = core::typedAmount(grid.TextMatrix(row, 7));
            if (!amount)
                throw core::Refusal(amountMessage(itemID));
            // A doctor's line may leave the quantity empty (posted as 0).
            if (!quantity.trimmed().isEmpty() && !core::typedQuantity(quantity))
                throw core::Refusal(QStringLiteral("Input quantity."), QString(), ui::Icon::Exclamation);
            const QString amountText = core::formatNumber(update ? *amount : -*amount, QStringLiteral("0.00"));
            // A reversal stays on the document of the charge it reverses, an empty one too: that is
            // what ties it to the charge.
            if (refNum.isEmpty() && update) {
                if (slipNumber.isEmpty())
                    slipNumber = core::ChargeSlipNumberText(core::TakeChargeSlipCounter(c), false, core::g().ClientName);
                refNum = slipNumber;
            }
            // A doctor's fee keeps the VAT of what is left of it: each line moves the VAT by the
            // change it makes, so a fee reversed in pieces gives back its VAT to the centavo.
            const bool withVat = slip.vatCodes.contains(revenueID);
            const db::Money feeBefore = withVat ? chargeLeft(c, slip, revenueID, itemID, refNum) : db::Money();
            c.execute(db::Statement("BILLING..sp_PARS_SaveCharges  ?, ? ,  ?, ?, ? ,  ?, ?, ?,  ?, ?,  ?, '',?")
                          .arg(slip.patientType)
                          .arg(slip.idNum)
                          .arg(slip.hospNum)
                          .arg(refNum)
                          .arg(revenueID)
                          .arg(itemID)
                          .arg(quantity)
                          .arg(amountText)
                          .arg(slip.employeeCode)
                          .arg(slip.room)
                          .arg(drCr)
                          .arg(requestDoc));
            if (!update)
                refuseOverReversal(c, slip, revenueID, itemID, refNum);
            // A doctor's fee carries its VAT line; its reversal reverses the VAT with it.
            if (withVat)
                c.execute(db::Statement("BILLING..sp_PARS_SaveDoctor_Vat  ?, ? ,  ?, '', 'VT' ,  ?, '1', ?,  ?, '',  'P', '', ''")
                              .arg(slip.patientType)
                              .arg(slip.idNum)
                              .arg(slip.hospNum)
                              .arg(itemID)
                              .arg(core::plainNumber(core::vatOf(feeBefore + core::ToCurrency(amountText)) - core::vatOf(feeBefore)))
                              .arg(slip.employeeCode));
        }
    });
    return true;
}

bool saveChargeSlip(db::Connection &c, const ui::FlexGrid &grid, const QString &mode, const ChargeSlip &slip)
{
    ui::Hourglass busy;
    try {
        return postChargeSlip(c, grid, mode, slip);
    } catch (const core::Refusal &refusal) {
        busy.restore();
        refusal.show();
    } catch (const db::DbError &e) {
        busy.restore();
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
    } catch (const std::exception &e) {
        busy.restore();
        ui::msgBox(QString::fromStdString(e.what()), ui::Icon::Critical, QStringLiteral("Error"));
    }
    return false;
}

void postDoctorFeeLine(db::Connection &c, const ChargeSlip &slip, const QString &doctorCode, const QString &amount)
{
    c.execute(db::Statement("BILLING..sp_PARS_SaveCharges  ?, ? ,  ?, '', 'MD' ,  ?, '1', ?,  ?, ?,  'P', ''")
                  .arg(slip.patientType)
                  .arg(slip.idNum)
                  .arg(slip.hospNum)
                  .arg(doctorCode)
                  .arg(amount)
                  .arg(slip.employeeCode)
                  .arg(slip.room));
}

} // namespace stay
