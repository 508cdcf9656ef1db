#pragma once

#include "QtPrinters.h"

#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <memory>

namespace core {
class clsPatients;
}

namespace testing_support {

// The demo hospital's databases with a demo user logged in, as start-up leaves the module-wide
// state: the login component and its connection, the employee code, the hospital settings and the
// login-log appender. The state is emptied again when the session goes.
class DemoSession {
public:
    explicit DemoSession(const QString &userId = QStringLiteral("admin"), const QString &password = QString());
    ~DemoSession();

    db::Connection &connection() { return user.SQLConnection(); }
    QString folder() const { return m_dir.filePath(QStringLiteral("db")); }
    // Demo users' passwords are their user id followed by 2026.
    static QString demoPassword(const QString &userId) { return userId + QStringLiteral("2026"); }
    // The remarks of the user's open login-log row.
    QString loginRemarks();

    companions::clsCurrentUser user;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<core::clsPatients> m_patients;
};

} // namespace testing_support
