#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace companions {

// What a station without login users says: how the administrator adds one, with the real folder.
QString noLoginUserMessage(const QString &connectionString);

// The suite's login component: shows the login dialog, checks the user against the login users'
// salted password hashes, opens the one database connection named by the settings and tells who
// the user is. Reports use the open connection, so no server password is ever handed out.
class clsCurrentUser {
public:
    clsCurrentUser();
    ~clsCurrentUser();

    void setPasswordDeptCode(const QString &code) { m_deptCode = code; }
    QString PasswordDeptCode() const { return m_deptCode; }

    // Shows the login dialog; returns when the user logged in or gave up.
    void ShowMain();
    bool Connected() const { return m_connected; }
    // The last ShowMain ended on a failure (no connection, no login user, three wrong tries), not
    // because the user gave up.
    bool StartFailed() const { return m_startFailed; }

    QString employeecode() const { return m_employeeCode; }
    QString employeename() const { return m_employeeName; }
    QString position() const { return m_position; }
    QString UserRights() const { return m_userRights; }
    bool CheckUserSettings() const { return m_checkUserSettings; }

    db::Connection &SQLConnection();
    bool hasConnection() const { return m_connection != nullptr; }

    // Opens the connection without showing the dialog (the login dialog and tests use it).
    void openConnection(const db::DatabaseSettings &settings);
    // source: what the connection was opened on, for messages (DatabaseSettings::describe()).
    void adoptConnection(std::unique_ptr<db::Connection> connection, const QString &source = QString());
    // Checks a user id and password against the user store of the open connection; on success the
    // user's values are taken and Connected() becomes true.
    bool login(const QString &userId, const QString &password);

private:
    // A line in the login log for a refused login: the user's employee code where the ID is known.
    void logRefusal(const QString &employeeCode, const QString &remark);

    QString m_deptCode;
    bool m_connected = false;
    bool m_startFailed = false;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_position;
    QString m_userRights;
    bool m_checkUserSettings = false;
    std::unique_ptr<db::Connection> m_connection;
    QString m_source;
};

} // namespace companions
