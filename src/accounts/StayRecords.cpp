#include "StayRecords.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Recordset.h"
#include "platform/db/Routines.h"

namespace accounts {

bool OpenOutPatient(const QString &idNum, OutPatientVisit &visit)
{
    try {
        db::Recordset rs = core::userConnection().execute(db::Statement(
            "SELECT o.AccountNum, ifnull(c.Company, '') AS Company, o.AdmDate, o.DcrDate, o.BillingDate "
            "FROM Patient_Data..tbOutPatient o LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = o.AccountNum "
            "WHERE o.IDNum = ?").arg(idNum));
        if (rs.eof())
            return false;
        visit.Account.AccountNumber = rs.text(QStringLiteral("AccountNum"));
        visit.Account.Company = rs.text(QStringLiteral("Company"));
        visit.AdmissionDate = rs.value(QStringLiteral("AdmDate")).toDateTime();
        visit.DischargeDate = rs.value(QStringLiteral("DcrDate")).toDateTime();
        visit.BillingDate = rs.value(QStringLiteral("BillingDate")).toDateTime();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

companions::clsAdmission *admissionObject()
{
    core::Globals &g = core::g();
    if (g.Admission)
        return g.Admission;
    return g.PatientSearch ? &g.PatientSearch->Admission() : nullptr;
}

companions::clsPatientMaster *patientMaster()
{
    return core::g().PatientSearch ? &core::g().PatientSearch->Patientmaster() : nullptr;
}

namespace {

db::Recordset consolidate(db::EmbeddedBackend &backend, const QVector<db::SqlValue> &args)
{
    const QString admission = args.value(0).textValue();
    const QString visit = args.value(1).textValue();
    const QString hospNum = args.value(2).textValue();
    auto refuse = [](const QString &why) { throw db::DbError(QStringLiteral("The visit cannot be consolidated: ") + why); };
    if (!core::IsNumeric(admission))
        refuse(QStringLiteral("'%1' is not an admission number.").arg(admission));
    db::Recordset stay = backend.run(QStringLiteral("SELECT HospNum FROM Patient_Data.tbPatient WHERE IDNum = ?"), {args[0]});
    if (stay.eof())
        refuse(QStringLiteral("admission %1 is not on file.").arg(admission));
    db::Recordset out = backend.run(QStringLiteral("SELECT HospNum, ifnull(AdmNum, '') AS AdmNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
                                    {args[1]});
    if (out.eof())
        refuse(QStringLiteral("visit %1 is not on file.").arg(visit));
    if (out.text(QStringLiteral("HospNum")) != hospNum || stay.text(QStringLiteral("HospNum")) != hospNum)
        refuse(QStringLiteral("visit %1 and admission %2 are not both of patient %3.").arg(visit, admission, hospNum));
    if (!out.text(QStringLiteral("AdmNum")).isEmpty())
        refuse(QStringLiteral("visit %1 was already consolidated.").arg(visit));
    if (!backend.run(QStringLiteral("SELECT 1 FROM Patient_Data.tbOutPatient WHERE AdmNum = ?"), {args[0]}).eof())
        refuse(QStringLiteral("admission %1 has already been consolidated.").arg(admission));
    backend.run(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET AdmNum = ? WHERE IDNum = ?"), {args[0], args[1]});
    backend.run(QStringLiteral("INSERT OR REPLACE INTO Billing.tbBillConsolidation (OPDNum, AdmNum, HospNum, Amount, UserID, TransDate) "
                               "VALUES (?, ?, ?, ?, ?, tsql_getdate())"),
                {args[1], args[0], args[2], args[3], args[4]});
    return db::Recordset();
}

} // namespace

void registerEmbeddedProcedures()
{
    static const bool done = [] {
        db::registerNativeProcedure(QStringLiteral("Billing"), QStringLiteral("sp_BILLING_Consolidate"),
                                    QStringLiteral("-- @AdmNum VARCHAR(15)\n-- @OPDNum VARCHAR(15)\n-- @HospNum VARCHAR(15)\n"
                                                   "-- @Amount MONEY\n-- @UserID VARCHAR(20)\n"),
                                    consolidate);
        return true;
    }();
    (void)done;
}

} // namespace accounts
