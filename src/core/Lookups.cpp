/*
 * Answers small billing questions, each with one statement on the user's connection, through
 * helpers that read only the first row of the result. Most routines let a database error reach the
 * caller. RefreshServerDate and GetClerkName catch errors and fall back to a default.
 * UnconsolidateBill turns every error except a Refusal into false with a reason. The
 * unconsolidation reads the selected admission, hospital number and current user from the shared
 * globals, and runs its right check and stored procedure in one transaction.
 */
#include "Lookups.h"

#include "Globals.h"
#include "Numbers.h"
#include "Rights.h"
#include "Transaction.h"
#include "BillState.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDate>

namespace core {

namespace {

// Every look-up here goes through the user's connection; callers read only the current, first row
// of what comes back.
db::Recordset open(const db::Statement &statement) { return userConnection().execute(statement); }

// A flag of the first row; false without a row. A null flag is no.
bool firstFlag(const db::Statement &statement, const QString &column)
{
    db::Recordset rs = open(statement);
    return !rs.eof() && rs.value(column).toBool();
}

// The column's text in the first row, or an empty string when the statement returns no row.
QString firstText(const db::Statement &statement, const QString &column)
{
    db::Recordset rs = open(statement);
    return rs.eof() ? QString() : rs.text(column);
}

} // namespace

void RefreshServerDate()
{
    // Built before the query, so the same fallback serves both an empty result and the exception
    // path; a midnight time makes generalDate print the date alone in m/d/yyyy form.
    const QString workstationDate = generalDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
    try {
        // tbHospitalInfo only supplies a row for GetDate(); when it has no row, eof holds and the
        // workstation date is kept.
        db::Recordset rs = open(db::Statement("Select GetDate() As CurDate from patient_Data..tbHospitalInfo"));
        g().ServerDate = rs.eof() ? workstationDate : generalDate(rs.value(QStringLiteral("CurDate")).toDateTime());
    } catch (const std::exception &) {
        g().ServerDate = workstationDate;
    }
}

bool CheckConsolidations(const QString &visitNumber)
{
    // Any returned row counts as consolidated; the row's columns are never read.
    return !open(db::Statement("Billing..sp_BILLING_CheckConsolidations ?").arg(visitNumber)).eof();
}

bool UnconsolidateBill(QString *reason)
{
    try {
        // Read before the transaction; with no current user the procedure is given an empty
        // employee code.
        const QString employee = g().CurrentUser ? g().CurrentUser->employeecode() : QString();
        db::Connection &c = userConnection();
        // The right check runs inside the same transaction as the procedure, before it, so a clerk
        // without the right never reaches the update.
        inTransaction(c, [&] {
            RequireRight(c, Save::Consolidation);
            c.execute(db::Statement("Billing..sp_BILLING_UnConsolidate ?, ?, ?")
                          .arg(g().SelectedAdmissionNumber)
                          .arg(g().SelectedHospNum)
                          .arg(employee));
        });
        return true;
    } catch (const Refusal &) {
        throw;
    } catch (const db::DbError &e) {
        if (reason)
            *reason = e.description();
        return false;
    } catch (const std::exception &e) {
        if (reason)
            *reason = QString::fromStdString(e.what());
        return false;
    }
}

// A missing row or a null flag reads as false through firstFlag.
bool IsSeniorCitizen(const QString &number)
{
    return firstFlag(db::Statement("Select billing.dbo.fn_CheckIfSeniorCitizen(?) as SeniorCitizen").arg(number),
                     QStringLiteral("SeniorCitizen"));
}

bool IsEmployeeAccount(const QString &number, const QString &discountKind)
{
    return firstFlag(db::Statement("Billing..spBilling_GetPatientAccountClass ?,?").arg(number).arg(discountKind),
                     QStringLiteral("EmployeeAccount"));
}

QString GetClerkName(const QString &employeeCode)
{
    try {
        return firstText(db::Statement("Patient_Data..sp_Adm_GetClerkName ?").arg(employeeCode), QStringLiteral("employeename"));
    } catch (const std::exception &) {
        return QString();
    }
}

bool HasPendingRequests(const QString &admissionNumber)
{
    // True for one or more rows returned by the procedure.
    return open(db::Statement("Billing..sp_BILLING_RepListOfPendingRequest ?").arg(admissionNumber)).recordCount() > 0;
}

QString GetSeniorCitizenID(const QString &hospNum)
{
    // IsNull in the query makes a stored null come back as empty text, the same as an unknown
    // hospital number.
    return firstText(db::Statement("Select IsNull( SeniorCitizenID, '' ) as SeniorCitizenID From Patient_Data..tbMaster Where HospNum = ?")
                         .arg(hospNum),
                     QStringLiteral("SeniorCitizenID"));
}

bool IsAccountActive(const QString &accountNumber)
{
    db::Recordset rs = open(db::Statement("Billing..sp_Pars_GetAccountName ?").arg(accountNumber));
    // Exact: "a" is not active, and neither is a null status.
    return !rs.eof() && !rs.isNull(QStringLiteral("Status")) && rs.text(QStringLiteral("Status")) == QLatin1String("A");
}

QString GetZipCodeDesc(const QString &zipCode)
{
    return firstText(db::Statement("Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress "
                                   "Where ZipCode = ?")
                         .arg(zipCode),
                     QStringLiteral("ZipCodeDesc"));
}

db::Money GetDoctorPF(const QString &admissionNumber, const QString &doctorCode, qint32 mode)
{
    // Only mode 1 picks Medic_GetPF; every other value, zero and negatives included, picks
    // Medic_GetMedicarePF.
    const db::Statement statement = mode == 1
        ? db::Statement("Medicare..Medic_GetPF ?,?").arg(admissionNumber).arg(doctorCode)
        : db::Statement("Medicare..Medic_GetMedicarePF ?,?").arg(admissionNumber).arg(doctorCode);
    db::Recordset rs = open(statement);
    // A null amount counts as nothing recorded.
    return rs.recordCount() > 0 ? rs.money(QStringLiteral("Amount")) : db::Money();
}

} // namespace core
