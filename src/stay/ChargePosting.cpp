#include "ChargePosting.h"

#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"

namespace inpatient {

QStringList inPatientDoctorFeeCodes()
{
    return {QStringLiteral("MD"), QStringLiteral("AN"), QStringLiteral("EE"), QStringLiteral("EF"),
            QStringLiteral("OB"), QStringLiteral("PD"), QStringLiteral("RF"), QStringLiteral("SU")};
}

QString doctorFeeVat(const QString &amountText) { return core::plainNumber(core::vatOf(core::ToCurrency(amountText))); }

bool postChargeSlip(db::Connection &c, const ui::FlexGrid &grid, const QString &mode, const ChargeSlip &slip)
{
    const QString upper = mode.toUpper();
    const bool update = upper == QLatin1String("UPDATE BILL");
    if (!update && upper != QLatin1String("ADJUST BILL"))
        return false;
    core::inTransaction(c, [&] {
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
            const db::Money amount = core::ToCurrency(grid.TextMatrix(row, 7));
            const QString amountText = core::formatNumber(update ? amount : -amount, QStringLiteral("0.00"));
            if (refNum.isEmpty()) {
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
            if (update && slip.vatCodes.contains(revenueID))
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

} // namespace inpatient
