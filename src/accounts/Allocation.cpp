#include "Allocation.h"

#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Recordset.h"
#include "platform/db/Routines.h"

namespace accounts {

QString allocationAmountText(const QString &formType, const QString &amountText)
{
    if (formType == QLatin1String("A"))
        return core::plainNumber(-core::leadingNumber(amountText));
    return core::formatNumber(core::ToCurrency(amountText), QStringLiteral("0.00"));
}

std::array<AllocationLine, 2> allocationLines(const AllocationInput &in)
{
    const bool correction = in.formType == QLatin1String("A");
    AllocationLine stay;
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

    AllocationLine deposit = stay;
    deposit.admissionNumber.clear();
    deposit.kind = QStringLiteral("AI");
    deposit.revenueCode = correction ? QStringLiteral("HM801") : QStringLiteral("HA801");
    deposit.companyId = in.companyId;
    return {stay, deposit};
}

db::Statement allocationLineStatement(const AllocationLine &l)
{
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

namespace {

const char *const kRemainingSql =
    "SELECT d.DepositID, d.Amount - ifnull((SELECT sum(a.Amount) FROM Billing.tbBillDepositAllocation a "
    "WHERE a.DepositID = d.DepositID), 0) AS Remaining FROM Billing.tbBillDeposit d WHERE d.RefNum = ?";

const QString kOverRemittance = QStringLiteral("Total amount entered is greater than remaining remittance.");

// One line of an allocation. The stay's line ("PY") is the settlement line in the stay's ledger under
// the O.R. number; the deposit's line ("AI") draws the amount from the deposit, for the stay whose
// line was written last under that O.R. number. A positive amount may not exceed what is left.
db::Recordset saveAllocatedCharges(db::EmbeddedBackend &b, const QVector<db::SqlValue> &a)
{
    auto refuse = [](const QString &why) { throw db::DbError(QStringLiteral("The allocation was not saved: ") + why); };
    const QString patientType = a[0].textValue();
    const QString idNum = a[1].textValue();
    const QString kind = a[3].textValue();
    const db::Money amount = a[4].amountValue();
    const QString orNumber = a[12].textValue();
    db::Recordset deposit = b.run(QString::fromLatin1(kRemainingSql), {a[12]});
    if (deposit.eof())
        refuse(QStringLiteral("O.R. # %1 is no deposit on file.").arg(orNumber));
    const db::Money remaining = db::Money::fromVariant(deposit.value(QStringLiteral("Remaining")));

    if (kind == QLatin1String("PY")) {
        const bool inPatient = patientType == QLatin1String("I");
        const QString stays = inPatient ? QStringLiteral("Patient_Data.tbPatient") : QStringLiteral("Patient_Data.tbOutPatient");
        if (idNum.isEmpty() || b.run(QStringLiteral("SELECT 1 FROM %1 WHERE IDNum = ?").arg(stays), {a[1]}).eof())
            refuse(QStringLiteral("%1 %2 is not on file.").arg(inPatient ? QStringLiteral("Admission") : QStringLiteral("Visit"), idNum));
        if (amount > remaining)
            refuse(kOverRemittance);
        b.run(QStringLiteral(
                  "INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, "
                  "Amount, DrCr, Lgrp, UserID, TransDate, AccountNum) "
                  "VALUES (?1, ?2, ?3, ?13, ?8, ifnull((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = ?8), ?8) "
                  "|| ' - O.R. ' || ?13, 1, ?5, ?7, 'S', ?6, tsql_getdate(), ?15)"),
              a);
    } else if (kind == QLatin1String("AI")) {
        db::Recordset line = b.run(QStringLiteral("SELECT IDNum FROM Billing.tbBillDailyBill WHERE RefNum = ? AND HospNum = ? "
                                                  "AND Lgrp = 'S' ORDER BY TransID DESC LIMIT 1"),
                                   {a[12], a[2]});
        if (line.eof())
            refuse(QStringLiteral("no line of patient %1 stands under O.R. # %2.").arg(a[2].textValue(), orNumber));
        if (amount > remaining)
            refuse(kOverRemittance);
        b.run(QStringLiteral("INSERT INTO Billing.tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate) "
                             "VALUES (?, ?, ?, ?, tsql_getdate())"),
              {db::SqlValue::integer(deposit.value(QStringLiteral("DepositID")).toLongLong()),
               db::SqlValue::text(line.text(QStringLiteral("IDNum"))), a[4], a[5]});
    } else {
        refuse(QStringLiteral("'%1' is no allocation line.").arg(kind));
    }
    return db::Recordset();
}

} // namespace

std::optional<db::Money> remainingDeposit(db::Connection &c, const QString &orNumber)
{
    const QString sql = QString::fromLatin1(kRemainingSql).replace(QLatin1String("Billing.tb"), QLatin1String("Billing..tb"));
    db::Recordset rs = c.execute(db::Statement(sql).arg(orNumber));
    if (rs.eof())
        return std::nullopt;
    return db::Money::fromVariant(rs.value(QStringLiteral("Remaining")));
}

void registerAllocationProcedures()
{
    static const bool done = [] {
        db::registerNativeProcedure(QStringLiteral("Billing"), QStringLiteral("sp_PARS_SaveAllocatedCharges"),
                                    QStringLiteral("-- @PatientType VARCHAR(1)\n-- @IDNum VARCHAR(15)\n-- @HospNum VARCHAR(15)\n"
                                                   "-- @TransType VARCHAR(2)\n-- @Amount MONEY\n-- @UserID VARCHAR(20)\n"
                                                   "-- @DrCr VARCHAR(1)\n-- @RevenueID VARCHAR(5)\n-- @Group VARCHAR(1)\n"
                                                   "-- @Status VARCHAR(1)\n-- @Module VARCHAR(2)\n-- @CompanyID VARCHAR(15)\n"
                                                   "-- @ORNum VARCHAR(20)\n-- @Balance MONEY\n-- @AccountNum VARCHAR(15)\n"),
                                    saveAllocatedCharges);
        return true;
    }();
    (void)done;
}

} // namespace accounts
