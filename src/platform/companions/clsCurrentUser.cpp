#include "clsCurrentUser.h"

#include "platform/db/DatabaseSettings.h"

#include "PasswordHash.h"
#include "UserRights.h"
#include "frmLogin.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>
#include <QDir>

namespace companions {

QString noLoginUserMessage(const QString &connectionString)
{
    QString text = QStringLiteral("No login user has been set up for this station yet.\n");
    const QString embedded = QStringLiteral("embedded:");
    if (!connectionString.startsWith(embedded))
        return text + QStringLiteral("The administrator adds one to the suite's login users on the server.");
    // The command on lines of its own, the folder quoted, as it is typed.
    QString folder = QDir::toNativeSeparators(connectionString.mid(embedded.size()));
    folder.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return text
        + QStringLiteral("The administrator adds one with:\n\nbilling-db user '%1' USERID \\\n    --employee CODE --name NAME --admin\n\n"
                         "(a first administrator, who holds every right and gives the others theirs under User Settings;\n"
                         "a hospital of its own also needs its settings: billing-db hospital '%1' --name NAME --address ADDRESS).\n\n"
                         "For a trial with the demo hospital and its users instead, make it in a new folder with:\n\n"
                         "billing-db create '%1-demo' --demo\n\n"
                         "and name that folder as Folder= in the [Database] section of the settings file, %2.")
              .arg(folder, QDir::toNativeSeparators(db::DatabaseSettings::settingsFilePath()));
}

clsCurrentUser::clsCurrentUser() = default;
clsCurrentUser::~clsCurrentUser() = default;

db::Connection &clsCurrentUser::SQLConnection()
{
    if (!m_connection)
        throw db::DbError(QStringLiteral("The connection is closed."));
    return *m_connection;
}

void clsCurrentUser::openConnection(const db::DatabaseSettings &settings)
{
    m_connection = db::Connection::open(settings);
    m_source = settings.describe();
}

void clsCurrentUser::adoptConnection(std::unique_ptr<db::Connection> connection, const QString &source)
{
    m_connection = std::move(connection);
    m_source = source;
}

void clsCurrentUser::logRefusal(const QString &employeeCode, const QString &remark)
{
    // The refusal stands whether or not its line can be written.
    try {
        const UngatedWrite log(SQLConnection(), Ungated::LoginLog);
        SQLConnection().execute(db::Statement("Billing..sp_Billing_LoginRefused ?, ?").arg(employeeCode).arg(remark));
    } catch (const db::DbError &) {
    }
}

bool clsCurrentUser::login(const QString &userId, const QString &password)
{
    m_connected = false;
    // Until this login succeeds nobody is signed in: the gate refuses every save.
    SQLConnection().setSignedLogin({});
    const QString id = userId.trimmed();
    db::Recordset rs = SQLConnection().execute(
        db::Statement("SELECT UserID, EmployeeCode, EmployeeName, Position, DepartmentCode, UserRights, CheckUserSettings,"
                      " Active FROM Billing..tbSecUser WHERE UserID = ?")
            .arg(id));
    if (rs.eof()) {
        // An unknown user ID costs one hash, as a wrong password does, so the time taken does not
        // tell which of the two was wrong.
        PasswordHash(password, QStringLiteral("00000000000000000000000000000000"), HashIterations);
        // What was typed is not kept: a password typed into the user box would land in the log.
        logRefusal(QString(), QStringLiteral("Login refused: unknown user ID;"));
        return false;
    }
    const QString employee = rs.text(QStringLiteral("EmployeeCode"));
    // The stored hash stays on the server: it gives the salt and the count, the key is derived here,
    // and the server answers only whether the key is the hash.
    db::Recordset salt = SQLConnection().execute(db::Statement("Billing..sp_Billing_PasswordSalt ?").arg(id));
    const int iterations = salt.eof() ? 0 : int(salt.value(QStringLiteral("HashIterations")).toLongLong());
    const QString key = PasswordHash(password, salt.eof() ? QString() : salt.text(QStringLiteral("PasswordSalt")),
                                     iterations > 0 ? iterations : HashIterations);
    const bool ok = iterations > 0
                    && SQLConnection().execute(db::Statement("Billing..sp_Billing_PasswordMatches ?, ?").arg(id).arg(key))
                           .value(QStringLiteral("Matches")).toBool();
    if (!ok) {
        logRefusal(employee, QStringLiteral("Login refused: wrong password;"));
        return false;
    }
    if (!rs.value(QStringLiteral("Active")).toBool()) {
        logRefusal(employee, QStringLiteral("Login refused: user disabled;"));
        return false;
    }
    if (!m_deptCode.isEmpty() && rs.text(QStringLiteral("DepartmentCode")) != m_deptCode) {
        logRefusal(employee, QStringLiteral("Login refused: not a user of this department;"));
        return false;
    }
    m_employeeCode = rs.text(QStringLiteral("EmployeeCode"));
    m_employeeName = rs.text(QStringLiteral("EmployeeName"));
    m_position = rs.text(QStringLiteral("Position"));
    m_userRights = rs.text(QStringLiteral("UserRights"));
    m_checkUserSettings = rs.value(QStringLiteral("CheckUserSettings")).toBool();
    m_connected = true;
    // Signed in: every write of his passes the save gate or is of a kind it does not need, and the
    // gate reads this login user's row, by its ID and its code as they are now.
    SQLConnection().setSignedLogin({rs.text(QStringLiteral("UserID")), m_employeeCode});
    SQLConnection().requireGate(&ungatedWriteText);
    return true;
}

void clsCurrentUser::ShowMain()
{
    m_connected = false;
    m_startFailed = true;
    try {
        if (!m_connection) {
            const db::DatabaseSettings settings = db::DatabaseSettings::load();
            if (!settings.warning.isEmpty())
                ui::msgBox(settings.warning, ui::Icon::Exclamation, QStringLiteral("Login"));
            openConnection(settings);
        }
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Login"));
        return;
    }
    // A station with no login user yet cannot be entered at all: say how to set one up.
    try {
        if (SQLConnection().execute(db::Statement("SELECT COUNT(*) AS Users FROM Billing..tbSecUser WHERE Active = 1")).value(0).toLongLong() == 0) {
            ui::msgBox(noLoginUserMessage(SQLConnection().connectionString()), ui::Icon::Exclamation, QStringLiteral("Login"));
            return;
        }
    } catch (const db::DbError &e) {
        const QString source = m_source.isEmpty() && m_connection ? db::maskedConnectionString(m_connection->connectionString()) : m_source;
        ui::msgBox(QStringLiteral("The program could not read its login users (Billing..tbSecUser) from %1:\n%2\nThe program cannot start.")
                       .arg(source, e.description()),
                   ui::Icon::Critical, QStringLiteral("Login"));
        return;
    }
    frmLogin dialog;
    dialog.setCheck([this](const QString &user, const QString &password) {
        try {
            return login(user, password);
        } catch (const db::DbError &e) {
            ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Login"));
            return false;
        }
    });
    ui::execModal(dialog);
    m_startFailed = !m_connected && dialog.refused();
}

} // namespace companions
