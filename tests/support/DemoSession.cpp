/*
 * Opens the demo hospital's databases in demo mode in the temporary folder, hands the connection
 * to the login component and logs the user in, then fills the module-wide globals from that user
 * and connection. The destructor empties those globals again.
 */
#include "DemoSession.h"

#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Startup.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

namespace testing_support {

DemoSession::DemoSession(const QString &userId, const QString &password)
{
    db::EmbeddedBackend::Options options;
    options.demo = true;
    user.adoptConnection(std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder(), options)));
    user.setPasswordDeptCode(QStringLiteral("2"));
    // An empty password means the user's demo password. A refused login throws before any global
    // is set, so a failed session leaves the module-wide state as it was.
    if (!user.login(userId, password.isEmpty() ? demoPassword(userId) : password))
        throw std::runtime_error("the demo user could not log in");
    auto &g = core::g();
    g.CurrentUser = &user;
    g.EmployeeCode = user.employeecode();
    core::LoadHospitalInfo(connection());
    g.DbConnectionString = connection().connectionString();
    m_patients = std::make_unique<core::clsPatients>(connection());
    // This global points into m_patients, so it is valid only while the session lives.
    g.Patients = m_patients.get();
}

// Empties the module-wide state that the constructor filled.
DemoSession::~DemoSession() { core::resetGlobals(); }

QString DemoSession::loginRemarks()
{
    db::Recordset rs = connection().execute(db::Statement("select Remarks from Billing..tbBilling_UserLogin where EmployeeID = ? and LogOutDate is null")
                                                .arg(core::g().EmployeeCode));
    // With no open login row (one whose log-out date is null), the result is an empty text.
    return rs.eof() ? QString() : rs.text(QStringLiteral("Remarks"));
}

} // namespace testing_support
