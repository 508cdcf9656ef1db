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

// What is left of a posted charge (one item on one document) after its adjustments.
void refuseOverReversal(db::Connection &c, const ChargeSlip &slip, const QString &revenueID, const QString &itemID, const QString &refNum)
{
    const db::Recordset left = c.execute(
        db::Statement("SELECT SUM(Amount) AS LeftAmount, SUM(CASE WHEN Amount < 0 THEN -ABS(Quantity) ELSE Quantity END) AS LeftQuantity"
                      " FROM Billing..tbBillDailyBill WHERE PatientType = ? AND IDNum = ? AND RevenueID = ? AND ItemID = ? AND RefNum = ?")
            .arg(slip.patientType)
            .arg(slip.idNum)
            .arg(revenueID)
            .arg(itemID)
            .arg(refNum));
    const db::Money amount = left.eof() ? db::Money() : db::Money::fromVariant(left.value(QStringLiteral("LeftAmount")));
    const qint64 quantity = left.eof() ? 0 : left.value(QStringLiteral("LeftQuantity")).toLongLong();
    if (amount.isNegative() || quantity < 0)
        throw core::Refusal(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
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
            if (slip.vatCodes.contains(revenueID))
                c.execute(db::Statement("BILLING..sp_PARS_SaveDoctor_Vat  ?, ? ,  ?, '', 'VT' ,  ?, '1', ?,  ?, '',  'P', '', ''")
                              .arg(slip.patientType)
                              .arg(slip.idNum)
                              .arg(slip.hospNum)
                              .arg(itemID)
                              .arg(doctorFeeVat(amountText))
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
