/*
 * Starts the billing station. Main builds the session's companion objects and points the globals
 * at them. It then opens the databases from the saved settings, runs the login, makes BILLING the
 * default database and loads the hospital settings into the globals. After that it wires each
 * companion to the connection string, opens the login log, installs a rollback for failed handlers
 * and shows the main window. A failed step shows a message where it has one, sets m_failed and
 * returns false. The Session destructor undoes the globals only while they still point into its
 * own parts.
 */
#include "Startup.h"

#include "Globals.h"
#include "LoginLog.h"
#include "Numbers.h"
#include "Registry.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerBackend.h"
#include "platform/db/DbError.h"
#include "platform/reportengine/ReportsFolder.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

namespace core {

// The globals hold raw pointers into these members. The parts must therefore outlive every use of
// those pointers, and the destructor resets the globals before the parts go.
struct Session::Parts {
    companions::clsCurrentUser currentUser;
    companions::clsCodeSearch codeSearch;
    companions::clsPatientSearch patientSearch;
    companions::clsBilling billing;
    companions::clsMedicare medicare;
    companions::MedType medType;
    companions::Doctor doctor;
    std::unique_ptr<clsPatients> patients;
};

Session::Session() = default;

// Acts only when the globals still point at this session's user, so a session that never ran Main
// leaves them alone. The failure cleanup is removed first because it holds a reference to the
// connection owned by these parts.
Session::~Session()
{
    auto &gl = g();
    if (m_parts && gl.CurrentUser == &m_parts->currentUser) {
        ui::setFailureCleanup(nullptr);
        resetGlobals();
    }
}

QString DefaultReportsPath()
{
    return reportengine::reportsFolder();
}

// A server backend is opened from the connection string and login timeout. Otherwise the embedded
// folder is opened, and it is created only when createIfMissing is set. Any DbError is rethrown
// with the settings' description in front of the original text.
std::unique_ptr<db::Connection> OpenDatabases(const db::DatabaseSettings &settings)
{
    try {
        if (settings.backend == db::DatabaseSettings::Backend::Server)
            return std::make_unique<db::Connection>(std::make_unique<db::ServerBackend>(settings.connectionString, settings.loginTimeout));
        const auto mode = settings.createIfMissing ? db::EmbeddedBackend::OpenMode::CreateIfMissing
                                                   : db::EmbeddedBackend::OpenMode::MustExist;
        return std::make_unique<db::Connection>(db::EmbeddedBackend::open(settings.folder, mode));
    } catch (const db::DbError &e) {
        throw db::DbError(QStringLiteral("The program could not open its databases: %1.\n%2\nThe program cannot start.")
                              .arg(settings.describe(), e.description()));
    }
}

void LoadHospitalInfo(db::Connection &connection)
{
    // The lambda limits the rewording of the error to the query itself. The empty-row and
    // empty-column errors below keep their own wording.
    db::Recordset rs = [&] {
        try {
            // Every column but the approval passwords, which only the database compares.
            return connection.execute(db::Statement(
                "Select Company, Address1, tinno, ContactNo, MTSServerName, FinanceOfficer, HeadBilling, ClientName, Administrator, "
                "isChargeUnusedPackageItems, isHMOItemized, isHMOTabular, isLoyaltyCard, isSOAColumnar, IsAllowSendSMS, "
                "ActivatePHICPNF, GetDate() as CurDate From Patient_Data..tbHospitalInfo"));
        } catch (const db::DbError &e) {
            throw db::DbError(QStringLiteral("The program could not read the hospital's settings (Patient_Data..tbHospitalInfo):\n%1\n"
                                             "The program cannot start.").arg(e.description()));
        }
    }();
    if (rs.eof())
        throw db::DbError(QStringLiteral("The hospital settings are missing (Patient_Data..tbHospitalInfo has no row). On the "
                                         "embedded databases the administrator writes them with billing-db hospital (billing-db "
                                         "--help says how). The program cannot start."));
    // Throws on a null value and names the column in the message. The remaining columns are read
    // through text and flag without that check.
    auto required = [&](const char *column) {
        const QVariant v = rs.value(QString::fromLatin1(column));
        if (v.isNull())
            throw db::DbError(QStringLiteral("The hospital setting %1 is empty (Patient_Data..tbHospitalInfo). "
                                             "The program cannot start.").arg(QString::fromLatin1(column)));
        return v;
    };
    auto text = [&](const char *column) { return rs.text(QString::fromLatin1(column)); };
    auto flag = [&](const char *column) { return rs.value(QString::fromLatin1(column)).toBool(); };
    // Checked before anything is copied, so that a refused start leaves the state as it was.
    for (const char *c : {"Company", "Address1", "MTSServerName", "isChargeUnusedPackageItems", "isHMOItemized", "isHMOTabular", "ActivatePHICPNF"})
        required(c);
    auto &gl = g();
    gl.Company = required("Company").toString();
    gl.Address1 = required("Address1").toString();
    gl.TIN = text("tinno");
    gl.ContactNo = text("ContactNo");
    gl.ServerDate = generalDate(rs.value(QStringLiteral("CurDate")).toDateTime());
    gl.MTSServerName = required("MTSServerName").toString();
    gl.FinanceOfficer = text("FinanceOfficer");
    gl.HeadBilling = text("HeadBilling");
    gl.ClientName = text("ClientName");
    gl.Administrator = text("Administrator");
    gl.isChargeUnusedPackageItems = required("isChargeUnusedPackageItems").toBool();
    gl.isHMOItemized = required("isHMOItemized").toBool();
    gl.isHMOTabular = required("isHMOTabular").toBool();
    gl.isLoyaltyCard = flag("isLoyaltyCard");
    gl.isSOAColumnar = flag("isSOAColumnar");
    gl.IsAllowSendSMS = flag("IsAllowSendSMS");
    // The setting is read as an integer and narrowed to 16 bits.
    gl.ActivatePHICPNF = qint16(required("ActivatePHICPNF").toInt());
}

bool Main(Session &session, const std::function<void()> &showMainWindow)
{
    auto &gl = g();
    gl.LoginTime = generalDate(QDateTime::currentDateTime());
    gl.LoginRemark = QStringLiteral("LogIn (BILLING):");

    // From here on the globals point into the parts, even if a later step fails. Only the Session
    // destructor resets them.
    session.m_parts = std::make_unique<Session::Parts>();
    Session::Parts &p = *session.m_parts;
    gl.CurrentUser = &p.currentUser;
    gl.CodeSearch = &p.codeSearch;
    gl.PatientSearch = &p.patientSearch;
    gl.BillingClass = &p.billing;
    gl.MedicareClass = &p.medicare;
    gl.MedicareType = &p.medType;
    gl.DoctorClass = &p.doctor;

    try {
        const db::DatabaseSettings settings = db::DatabaseSettings::load();
        if (!settings.warning.isEmpty())
            ui::msgBox(settings.warning, ui::Icon::Exclamation, QStringLiteral("Login"));
        // The current user takes ownership of the opened connection. Every later step uses it
        // through SQLConnection.
        p.currentUser.adoptConnection(OpenDatabases(settings), settings.describe());
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Login"));
        session.m_failed = true;
        return false;
    }

    p.currentUser.setPasswordDeptCode(QStringLiteral("2"));
    p.currentUser.ShowMain();
    // A start that ends without a connection records whatever StartFailed reports, so not every
    // unconnected return is marked as failed.
    if (!p.currentUser.Connected()) {
        session.m_failed = p.currentUser.StartFailed();
        return false;
    }

    gl.EmployeeCode = p.currentUser.employeecode();
    QCoreApplication::processEvents();

    db::Connection &connection = p.currentUser.SQLConnection();
    // Gives the text "False" when the section or key is missing.
    gl.PrinterName = GetSetting(ui::programTitle(), QStringLiteral("Settings"), QStringLiteral("PrinterName"), QStringLiteral("False"));

    try {
        // On the server these reach it (the lock time-out, USE): a refusal ends the start.
        connection.setCommandTimeout(120);
        connection.setDefaultDatabase(QStringLiteral("BILLING"));
        LoadHospitalInfo(connection);
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical);
        session.m_failed = true;
        return false;
    }

    // The connection string is read back after the default database is set, and the same string is
    // handed to each companion below.
    gl.DbConnectionString = connection.connectionString();
    p.codeSearch.MTS_Server = gl.MTSServerName;
    p.billing.InitConnection(gl.DbConnectionString);
    p.medicare.SetConnection(gl.DbConnectionString);
    p.medType.SetConnection(gl.DbConnectionString);
    p.doctor.SetConnection(gl.DbConnectionString);
    p.codeSearch.SearchMode = true;
    p.codeSearch.Initialize_Classes();
    p.codeSearch.Connection = &connection;
    p.codeSearch.CompanyName = gl.Company;
    // A failure here returns without a message of its own.
    if (!p.patientSearch.InitConnection(gl.DbConnectionString, gl.MTSServerName)) {
        session.m_failed = true;
        return false;
    }
    gl.Admission = &p.patientSearch.Admission();
    gl.ReportsPath = DefaultReportsPath();
    gl.InPatientOpen = false;
    gl.OutPatientOpen = false;

    p.patients = std::make_unique<clsPatients>(connection);
    gl.Patients = p.patients.get();
    OpenLoginLog(connection, gl.EmployeeCode, gl.LoginRemark, gl.LoginTime);

    // A failed handler rolls back whatever transaction it left open on the connection.
    ui::setFailureCleanup([&connection] {
        while (connection.transactionDepth() > 0)
            connection.rollbackTrans();
    });
    // The main window is shown only after every step above has succeeded.
    showMainWindow();
    return true;
}

} // namespace core
