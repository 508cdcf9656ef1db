/*
 * Builds the two lines a payment allocation posts, one against the stay and one against its
 * deposit, and turns each into a call of the billing allocation procedure. allocationLines derives
 * both lines from one AllocationInput. allocationLineStatement turns one line into a procedure
 * call. receivableUpdateStatement and remainingDeposit are separate calls that share no state with
 * them.
 */
#include "Allocation.h"

#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace accounts {

QString allocationAmountText(const QString &formType, const QString &amountText)
{
    // Only "A" takes the negated branch, and any other form type, "P" included, gets the "0.00"
    // form.
    if (formType == QLatin1String("A"))
        return core::plainNumber(-core::ToCurrency(amountText));
    return core::formatNumber(core::ToCurrency(amountText), QStringLiteral("0.00"));
}

std::array<AllocationLine, 2> allocationLines(const AllocationInput &in)
{
    const bool correction = in.formType == QLatin1String("A");
    AllocationLine stay;
    // A numeric admission number marks an in-patient stay, and anything else, such as an
    // out-patient visit number, gets "O".
    stay.patientType = core::IsNumeric(in.admissionNumber) ? QStringLiteral("I") : QStringLiteral("O");
    stay.admissionNumber = in.admissionNumber;
    stay.hospNum = in.hospNum;
    stay.kind = QStringLiteral("PY");
    stay.amount = allocationAmountText(in.formType, in.amountText);
    stay.employeeCode = in.employeeCode;
    stay.revenueCode = correction ? QStringLiteral("HA801") : QStringLiteral("HM801");
    stay.orNumber = in.orNumber;
    stay.receivableBalance = core::plainNumber(in.receivableBalance);
    stay.account = in.account;

    // The deposit's line starts as a copy of the stay's line, so both carry the same amount, O.R.
    // number and balance. It then loses the admission number, gains the company, and takes the
    // other revenue code of the pair.
    AllocationLine deposit = stay;
    deposit.admissionNumber.clear();
    deposit.kind = QStringLiteral("AI");
    deposit.revenueCode = correction ? QStringLiteral("HM801") : QStringLiteral("HA801");
    deposit.companyId = in.companyId;
    return {stay, deposit};
}

db::Statement allocationLineStatement(const AllocationLine &l)
{
    // The fifteen placeholders are filled strictly in call order, so the arguments must keep the
    // procedure's parameter order. The 7th, 9th, 10th and 11th arguments are fixed codes.
    return db::Statement("Billing..sp_PARS_SaveAllocatedCharges  ?, ? ,  ?, ? ,  ?,?,  ?, ?, ?,  ?, ?, ?,  ?, ?, ?")
        .arg(l.patientType)
        .arg(l.admissionNumber)
        .arg(l.hospNum)
        .arg(l.kind)
        .arg(l.amount)
        .arg(l.employeeCode)
        .arg("C")
        .arg(l.revenueCode)
        .arg("H")
        .arg("P")
        .arg("AR")
        .arg(l.companyId)
        .arg(l.orNumber)
        .arg(l.receivableBalance)
        .arg(l.account);
}

db::Statement receivableUpdateStatement(const QString &admissionNumber, const QString &employeeCode)
{
    return db::Statement("Billing..spPars_UpdateReceivableInfo ?, NULL ,?").arg(admissionNumber).arg(employeeCode);
}

std::optional<db::Money> remainingDeposit(db::Connection &c, const QString &orNumber)
{
    // isnull turns a deposit with no allocations into its full amount. For example, a 500.00
    // deposit with allocations of 200.00 and 100.00 leaves 200.00.
    db::Recordset rs = c.execute(db::Statement("SELECT d.Amount - isnull((SELECT sum(a.Amount) FROM Billing..tbBillDepositAllocation a "
                                                "WHERE a.DepositID = d.DepositID), 0) AS Remaining "
                                                "FROM Billing..tbBillDeposit d WHERE d.RefNum = ?")
                                      .arg(orNumber));
    // Only the first row is read when several deposits share the number.
    if (rs.eof())
        return std::nullopt;
    return db::Money::fromVariant(rs.value(QStringLiteral("Remaining")));
}

} // namespace accounts
