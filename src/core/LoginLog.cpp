/*
 * Keeps the clerk's login-log row: opening it with the next sequence number, appending remarks to
 * the latest open row, and closing it. Each write runs under an UngatedWrite of the login-log
 * kind. Opening retries its whole transaction on a database error, and closing appends the exit
 * remark before the close procedure runs.
 */
#include "LoginLog.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "Numbers.h"
#include "Rights.h"
#include "Transaction.h"

namespace core {

QVariant GetNextLogSequence(db::Connection &connection)
{
    // On an empty table Max yields NULL, which comes back as a null value; OpenLoginLog then
    // passes an empty number.
    db::Recordset rs = connection.execute(db::Statement("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin"));
    if (rs.eof())
        return QVariant();
    return rs.value(QStringLiteral("LogSequence"));
}

void OpenLoginLog(db::Connection &connection, const QString &employeeCode, const QString &loginRemark, const QString &loginTime)
{
    // Up to five tries, each reading the sequence afresh in a new transaction; the fifth failure
    // is rethrown to the caller.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            const UngatedWrite log(connection, Ungated::LoginLog);
            inTransaction(connection, [&] {
                const QVariant sequence = GetNextLogSequence(connection);
                const QString number = sequence.isNull() ? QString() : QString::number(sequence.toLongLong());
                connection.execute(db::Statement("Billing..SP_Billing_UserLogin ?,?, ?, ?, ''")
                                       .arg(number).arg(employeeCode).arg(loginRemark).value(dateValue(loginTime)));
            });
            return;
        } catch (const db::DbError &) {
            // Two stations starting together: the second insert meets the first one's number.
            if (attempt == attempts)
                throw;
        }
    }
}

void clsPatients::Update_LogFile(const QString &strEmployeeCode, const QString &strRemarks)
{
    // Read and write in one transaction, so that a remark written meanwhile is not lost.
    const UngatedWrite log(m_connection, Ungated::LoginLog);
    inTransaction(m_connection, [&] {
        db::Recordset rs = m_connection.execute(
            db::Statement("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = ? and LogOutDate is null Order By logsequence desc;")
                .arg(strEmployeeCode));
        QString text;
        // The remark is appended to the remarks of the latest open row; with no open row the text
        // stays empty and is still written.
        if (!rs.eof())
            text = rs.text(QStringLiteral("Remarks")) + strRemarks;
        m_connection.execute(db::Statement("Billing..sp_Billing_UpdateLogRemarks ?, ?").arg(strEmployeeCode).arg(text));
    });
}

void CloseLoginLog(db::Connection &connection, const QString &employeeCode)
{
    // The exit remark is written in its own transaction first; the close procedure then runs
    // outside any transaction opened here.
    clsPatients(connection).Update_LogFile(employeeCode, QStringLiteral("Exit program;"));
    const UngatedWrite log(connection, Ungated::LoginLog);
    connection.execute(db::Statement("Billing..SP_Billing_UserLogin_Update ?").arg(employeeCode));
}

} // namespace core
