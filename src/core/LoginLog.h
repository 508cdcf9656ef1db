#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace core {

// The login log: one row per run in Billing..tbBilling_UserLogin, opened at start-up, remarks
// appended for every logged action, closed at exit.

// The next sequence number, or null when the table is empty.
QVariant GetNextLogSequence(db::Connection &connection);

// Opens the user's row. The sequence number is taken and written in one transaction, and taken
// again when another station wrote the same number first.
void OpenLoginLog(db::Connection &connection, const QString &employeeCode, const QString &loginRemark, const QString &loginTime);

// Appends "Exit program;" and closes the user's open row.
void CloseLoginLog(db::Connection &connection, const QString &employeeCode);

// Appends remarks to the employee's open row (the newest, when a crash left an older one open).
class clsPatients {
public:
    explicit clsPatients(db::Connection &connection) : m_connection(connection) {}
    void Update_LogFile(const QString &strEmployeeCode, const QString &strRemarks);

private:
    db::Connection &m_connection;
};

} // namespace core
