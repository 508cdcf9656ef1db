#include "ChargePosting.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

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

// The database's reversal cap (database/guards/ledger.sql) refuses a reversal that takes a charge
// below nothing; the clerk sees it in the screen's words.
const QString kReversalCap = QStringLiteral("Sorry you are not allowed to cancel more than you have posted!");

template <typename Post> void postWithinCap(Post post)
{
    try {
        post();
    } catch (const db::DbError &e) {
        if (e.description().contains(kReversalCap))
            throw core::Refusal(kReversalCap);
        throw;
    }
}

// What is left of a posted charge in amount.
db::Money chargeLeft(db::Connection &c, const ChargeSlip &slip, const QString &revenueID, const QString &itemID, const QString &refNum)
{
    const db::Recordset rs = c.execute(chargeLines("SUM(Amount) AS LeftAmount", slip, revenueID, itemID, refNum));
    return rs.eof() || rs.isNull(QStringLiteral("LeftAmount")) ? db::Money() : rs.money(QStringLiteral("LeftAmount"));
}

// What is left of a doctor's VAT that a reversal on a document may take back: the VAT posted under
// that document, and the VAT posted without one (as fees' VAT lines once were).
db::Money doctorVatLeft(db::Connection &c, const ChargeSlip &slip, const QString &doctorCode, const QString &refNum)
{
    db::Money left = std::max(chargeLeft(c, slip, QStringLiteral("VT"), doctorCode, QString()), db::Money());
    if (!refNum.isEmpty())
        left += std::max(chargeLeft(c, slip, QStringLiteral("VT"), doctorCode, refNum), db::Money());
    return left;
}

// A doctor's fee's VAT line (or its reversal), under the doctor as item and the document of the fee
// line it goes with. A reversal takes the VAT back from that document first, the rest from the VAT
// posted without one.
void postDoctorVatLine(db::Connection &c, const ChargeSlip &slip, const QString &doctorCode, db::Money vat, const QString &refNum)
{
    const auto post = [&](const QString &document, db::Money amount) {
        c.execute(db::Statement("BILLING..sp_PARS_SaveDoctor_Vat  ?, ? ,  ?, ?, 'VT' ,  ?, '1', ?,  ?, '',  'P', '', ''")
                      .arg(slip.patientType)
                      .arg(slip.idNum)
                      .arg(slip.hospNum)
                      .arg(document)
                      .arg(doctorCode)
                      .arg(core::plainNumber(amount))
                      .arg(slip.employeeCode));
    };
    if (!vat.isNegative() || refNum.isEmpty()) {
        post(refNum, vat);
        return;
    }
    const db::Money onDocument = std::max(chargeLeft(c, slip, QStringLiteral("VT"), doctorCode, refNum), db::Money());
    const db::Money fromDocument = std::max(vat, -onDocument);
    if (!fromDocument.isZero())
        post(refNum, fromDocument);
    if (const db::Money rest = vat - fromDocument; !rest.isZero())
        post(QString(), rest);
}

} // namespace

bool postChargeSlip(db::Connection &c, const ui::FlexGrid &grid, const QString &mode, const ChargeSlip &slip)
{
    const QString upper = mode.toUpper();
    const bool update = upper == QLatin1String("UPDATE BILL");
    if (!update && upper != QLatin1String("ADJUST BILL"))
        return false;
    core::inTransaction(c, [&] {
        core::RequireRight(c, update ? core::Save::UpdateBill : core::Save::AdjustBill);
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
            const QString drCr = grid.TextMatrix(row, 12);
            // A doctor's fee row passes over Quantity: the fee is posted as one, as the single fee
            // line and its VAT line are.
            const QString typedQuantity = grid.TextMatrix(row, 6);
            const QString quantity = typedQuantity.trimmed().isEmpty() && drCr == QLatin1String("P") ? QStringLiteral("1") : typedQuantity;
            const QString requestDoc = grid.TextMatrix(row, 15);
            const std::optional<db::Money> amount = core::typedAmount(grid.TextMatrix(row, 7));
            if (!amount)
                throw core::Refusal(amountMessage(itemID));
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
            postWithinCap([&] {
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
            });
            // A doctor's fee carries its VAT line; its reversal reverses the VAT with it.
            // A fee posted without its VAT line gives back no VAT it never charged.
            if (withVat) {
                db::Money vat = core::vatOf(feeBefore + core::ToCurrency(amountText)) - core::vatOf(feeBefore);
                if (vat.isNegative())
                    vat = std::max(vat, -doctorVatLeft(c, slip, itemID, refNum));
                postWithinCap([&] { postDoctorVatLine(c, slip, itemID, vat, refNum); });
            }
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

void postDoctorFeeLine(db::Connection &c, const ChargeSlip &slip, const QString &doctorCode, const QString &amount, const QString &refNum)
{
    c.execute(db::Statement("BILLING..sp_PARS_SaveCharges  ?, ? ,  ?, ?, 'MD' ,  ?, '1', ?,  ?, ?,  'P', ''")
                  .arg(slip.patientType)
                  .arg(slip.idNum)
                  .arg(slip.hospNum)
                  .arg(refNum)
                  .arg(doctorCode)
                  .arg(amount)
                  .arg(slip.employeeCode)
                  .arg(slip.room));
}

db::Money postDoctorFeeChange(db::Connection &c, const ChargeSlip &slip, const QString &doctorCode, db::Money fee)
{
    db::Money now;
    core::inTransaction(c, [&] {
        core::refuseBilledStay(c, slip.idNum);
        if (fee.isNegative())
            throw core::Refusal(kReversalCap);
        // The fee as it stands now: another station may have changed it since the grid was read.
        const db::Recordset gross = c.execute(
            db::Statement("SELECT Gross FROM Billing..vwBillStayAmounts WHERE IDNum = ? AND Part = 'F' AND DoctorID = ?").arg(slip.idNum).arg(doctorCode));
        const db::Money standing = gross.eof() ? db::Money() : gross.money(QStringLiteral("Gross"));
        now = standing;
        if (fee == standing)
            return;
        // Raising a fee posts as Update Bill does, lowering it as Adjust Bill.
        core::RequireRight(c, fee > standing ? core::Save::UpdateBill : core::Save::AdjustBill);
        const bool withVat = !c.execute(db::Statement("SELECT TOP 1 TransID FROM Billing..tbBillDailyBill WHERE IDNum = ? AND RevenueID = 'VT' "
                                                      "AND ItemID = ? AND DrCr = 'P'")
                                            .arg(slip.idNum)
                                            .arg(doctorCode))
                                  .eof();
        const auto vatOf = [withVat](db::Money fee) { return withVat ? core::vatOf(fee) : db::Money(); };
        // The grid's own fee line (no document) takes the change. A fee lowered below what that line
        // holds comes off the documents the fee was charged under, the latest first, each down to
        // nothing at most, as Adjust Bill would reverse it there.
        QStringList documents{QString()};
        if (fee < standing)
            for (db::Recordset rs = c.execute(db::Statement("SELECT RefNum FROM Billing..tbBillDailyBill WHERE IDNum = ? AND RevenueID = 'MD' "
                                                            "AND ItemID = ? AND DrCr = 'P' AND RefNum <> '' GROUP BY RefNum "
                                                            "HAVING SUM(Amount) > 0 ORDER BY MAX(TransID) DESC")
                                                  .arg(slip.idNum)
                                                  .arg(doctorCode));
                 !rs.eof(); rs.moveNext())
                documents << rs.text(QStringLiteral("RefNum"));
        db::Money change = fee - standing;
        for (const QString &document : std::as_const(documents)) {
            // When the fee carries a VAT line, the document's fee line with its VAT comes to what the
            // change leaves of it.
            const db::Money line = chargeLeft(c, slip, QStringLiteral("MD"), doctorCode, document);
            const db::Money target = line + vatOf(line) + change;
            if (target.isNegative() && line <= db::Money())
                continue;  // nothing of the fee on this document to lower
            // The fee line whose VAT brings it to the target, or nearest below it (a centavo's VAT step).
            db::Money next = std::max(target, db::Money());
            if (withVat && next > db::Money()) {
                const std::int64_t cent = 100;
                next = db::Money::fromUnits(db::roundRatio(__int128(next.units()) * 112, __int128(124) * cent, db::Rounding::HalfEven) * cent);
                for (db::Money m = next + db::Money::fromUnits(3 * cent); m >= next - db::Money::fromUnits(3 * cent); m = m - db::Money::fromUnits(cent)) {
                    if (!m.isNegative() && m + vatOf(m) <= target) {
                        next = m;
                        break;
                    }
                }
                if (next.isNegative())
                    next = db::Money();
            }
            const db::Money vat = vatOf(next) - vatOf(line);
            if (next != line)
                postWithinCap([&] { postDoctorFeeLine(c, slip, doctorCode, core::plainNumber(next - line), document); });
            if (!vat.isZero())
                postWithinCap([&] { postDoctorVatLine(c, slip, doctorCode, vat, document); });
            now += (next - line) + vat;
            change -= (next - line) + vat;
            if (!target.isNegative())
                break;
        }
        // More taken off than the fee's own lines and their VAT hold (another fee code of the doctor,
        // a VAT line of another figure): nothing of it is posted.
        if (change.isNegative())
            throw core::Refusal(kReversalCap);
    });
    return now;
}

} // namespace stay
