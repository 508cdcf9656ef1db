/*
 * Builds the parameterized calls to the bill-partition stored procedures; each function only
 * returns a statement and runs nothing. SavePartition lays the six slots out group by group. The
 * other functions read the stored split, its fee items and its adjustments, or place a fee amount
 * under an account.
 */
#include "PartitionStore.h"

#include "core/Numbers.h"

namespace accounts::PartitionStore {

db::Statement SavePartition(const QString &idNum, const PartitionSlots &parts, const QString &employeeCode)
{
    QStringList marks;
    // 26 placeholders: the bill number, six accounts, six totals, the employee code, six hospital
    // parts and six fee parts (1 + 6 + 6 + 1 puts the employee code fourteenth). The binding order
    // below must follow this layout.
    for (int i = 0; i < 26; ++i)
        marks << QStringLiteral("?");
    db::Statement s(QStringLiteral("Billing..sp_PARS_MultipleCompany ") + marks.join(QStringLiteral(", ")));
    s.arg(idNum);
    // Each group runs from slot 0 to slot 5, so the primary comes first within every group.
    for (const PartitionSlot &slot : parts)
        s.arg(slot.Account);
    for (const PartitionSlot &slot : parts)
        s.num(slot.Total);
    s.arg(employeeCode);
    for (const PartitionSlot &slot : parts)
        s.num(slot.HospBill);
    for (const PartitionSlot &slot : parts)
        s.num(slot.ProfFee);
    return s;
}

db::Statement LoadPartition(const QString &idNum)
{
    return db::Statement("Billing..sp_PARS_LoadMultipleCompanies ?").arg(idNum);
}

db::Statement LoadProfessionalFees(const QString &idNum, const QString &account)
{
    return db::Statement("Billing..sp_PARS_LoadProfessionalFees ?, ?").arg(idNum).arg(account);
}

db::Statement UpdateAccountProfessionalFees(const QString &idNum, const QString &itemCode, const QString &account,
                                            const QString &primaryAccount, db::Money amount, const QString &employeeCode)
{
    return db::Statement("Billing..sp_PARS_UpdateAccountProfessionalFees ?, ?, ?, ?, ?, ?")
        .arg(idNum).arg(itemCode).arg(account).arg(primaryAccount).num(amount).arg(employeeCode);
}

db::Statement UpdateAccountProfessionalFeesNEK(const QString &idNum, const QString &itemCode, const QString &account,
                                               const QString &primaryAccount, db::Money amount, const QString &employeeCode,
                                               const QString &revenueCode)
{
    return db::Statement("Billing..sp_PARS_UpdateAccountProfessionalFees_NEK ?, ?, ?, ?, ?, ?, ?")
        .arg(idNum).arg(itemCode).arg(account).arg(primaryAccount).num(amount).arg(employeeCode)
        .arg(revenueCode + QLatin1Char(' '));
}

db::Statement RevenueOfItem(const QString &itemCode, const QString &idNum)
{
    return db::Statement("Select RevenueID from billing..tbbilldailybill where itemID = ? and idnum = ?").arg(itemCode).arg(idNum);
}

db::Statement Recompute(const QString &idNum)
{
    // A bill number that core::IsNumeric accepts goes to the in-patient recompute; anything else
    // goes to the out-patient one.
    if (core::IsNumeric(idNum))
        return db::Statement("Billing..sp_Pars_RecomputeInpatient ?").arg(idNum);
    return db::Statement("Billing..sp_Pars_RecomputeOutpatient ?").arg(idNum);
}

db::Statement LoadMultipleAdjustment(const QString &idNum)
{
    return db::Statement("Billing..sp_Pars_LoadMultipleAdjustment ?").arg(idNum);
}

} // namespace accounts::PartitionStore
