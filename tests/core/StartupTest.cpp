/*
 * Runs the program's startup against throwaway embedded databases. DemoWorkstation creates a demo
 * database folder plus a settings file, and names that file through the BILLING_STATION_SETTINGS
 * environment variable. typeLogin scripts the login dialog that ScriptedPrompter answers. The
 * tests drive core::Main and clsCurrentUser through accepted, refused and abandoned logins, and
 * check the order of startup statements, the globals filled and the login-log rows written. Other
 * tests check that the stored password hash is never read, how hospital settings load,
 * clsPatientSearch's connection text, and the message for a station with no users.
 */
#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/companions/frmLogin.h"
#include "platform/companions/PasswordHash.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;
using testing_support::TestDatabase;

namespace {

// A demo folder named by a settings file, as the program finds its databases.
struct DemoWorkstation {
    // The temporary directory holds both the database folder and the settings file, and is removed
    // with them when the workstation is destroyed.
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("db")); }
    DemoWorkstation()
    {
        db::EmbeddedBackend::Options options;
        options.demo = true;
        // Opening with the demo option creates the folder with its demo data; the returned backend
        // is not kept, only the files on disk.
        db::EmbeddedBackend::open(folder(), options);
        const QString ini = dir.filePath(QStringLiteral("billing-station.ini"));
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/Backend"), QStringLiteral("embedded"));
        s.setValue(QStringLiteral("Database/Folder"), folder());
        // sync writes the file out now, before the settings path is published and startup reads
        // it.
        s.sync();
        // The variable is process-wide, so it points at the most recently made workstation until
        // one of them is destroyed.
        qputenv("BILLING_STATION_SETTINGS", ini.toUtf8());
    }
    ~DemoWorkstation() { qunsetenv("BILLING_STATION_SETTINGS"); }
    int loginRows()
    {
        // Each count goes through its own connection opened on the existing folder, independent of
        // any session the test started.
        db::Connection c(db::EmbeddedBackend::open(folder(), db::EmbeddedBackend::OpenMode::MustExist));
        return c.execute(db::Statement("select count(*) from Billing..tbBilling_UserLogin")).value(0).toInt();
    }
};

auto typeLogin(const QString &user, const QString &password)
{
    // Returns a dialog handler that types the pair and tries up to three times, stopping as soon
    // as the dialog is accepted, and hands back the dialog's final result.
    return [user, password](QDialog &d) {
        // The cast takes the dialog to be frmLogin, the only dialog these tests queue it for.
        auto &login = static_cast<companions::frmLogin &>(d);
        for (int attempt = 0; attempt < 3 && login.result() != QDialog::Accepted; ++attempt) {
            login.userId()->setText(user);
            login.password()->setText(password);
            login.tryLogin();
            if (login.result() == QDialog::Rejected && !login.isVisible() && attempt == 2)
                break;
        }
        return login.result();
    };
}

} // namespace

TEST(Startup, ADemoUserStartsTheProgramAndOpensTheLoginLog)
{
    DemoWorkstation ws;
    const int before = ws.loginRows();
    ScriptedPrompter prompter;
    prompter.onDialog(typeLogin(QStringLiteral("clerk"), QStringLiteral("clerk2026")));
    core::Session session;
    int shown = 0;
    QStringList statementsWhenShown;
    // Logging is switched on before Main so that the user connection created during startup
    // records its statements.
    db::Connection::setStatementLogForNewConnections(true);
    ASSERT_TRUE(core::Main(session, [&] {
        ++shown;
        // The log is captured at the moment the main window would be shown, so it holds exactly
        // what ran before it.
        statementsWhenShown = core::g().CurrentUser->SQLConnection().statementLog();
    }));
    // Switched back off so that connections made by later tests do not log.
    db::Connection::setStatementLogForNewConnections(false);
    EXPECT_EQ(shown, 1);
    // The user store, the login, the hospital settings, then the login-log row, and only then the main window.
    QStringList steps;
    // Each statement is classified by its text and anything unmatched is ignored, so only the
    // relative order of these four steps is checked.
    for (const QString &t : statementsWhenShown) {
        if (t.contains(QStringLiteral("COUNT(*) AS Users")))
            steps << QStringLiteral("users");
        else if (t.contains(QStringLiteral("tbSecUser")))
            steps << QStringLiteral("login");
        else if (t.startsWith(QStringLiteral("Select Company, ")) && t.endsWith(QStringLiteral("From Patient_Data..tbHospitalInfo")))
            steps << QStringLiteral("settings");
        else if (t.startsWith(QStringLiteral("Billing..SP_Billing_UserLogin '")))
            steps << QStringLiteral("log");
    }
    EXPECT_EQ(steps, (QStringList{"users", "login", "settings", "log"})) << statementsWhenShown.join(QLatin1Char('\n')).toStdString();

    auto &g = core::g();
    EXPECT_EQ(g.EmployeeCode, QStringLiteral("E1002"));
    EXPECT_EQ(g.Company, QStringLiteral("ST. RAPHAEL MEDICAL CENTER"));
    EXPECT_EQ(g.ClientName, QStringLiteral("SRMC"));
    // The printer name reads as the text "False" while no printer has been saved.
    EXPECT_EQ(g.PrinterName, QStringLiteral("False"));  // nothing saved yet
    EXPECT_EQ(g.CurrentUser->SQLConnection().commandTimeout(), 120);
    EXPECT_EQ(g.CurrentUser->SQLConnection().defaultDatabase(), QStringLiteral("BILLING"));
    EXPECT_NE(g.Admission, nullptr);
    EXPECT_FALSE(g.ServerDate.isEmpty());
    EXPECT_TRUE(g.ReportsPath.endsWith(QStringLiteral("REPORTS")));
    // Exactly one login-log row is added for one successful start.
    EXPECT_EQ(ws.loginRows(), before + 1);
    auto row = g.CurrentUser->SQLConnection().execute(db::Statement(
        "select EmployeeID, Remarks, LogOutDate from Billing..tbBilling_UserLogin order by logsequence desc"));
    EXPECT_EQ(row.text("EmployeeID"), QStringLiteral("E1002"));
    EXPECT_EQ(row.text("Remarks"), QStringLiteral("LogIn (BILLING):"));
    // The row stays open with no logout date while the session is running.
    EXPECT_TRUE(row.isNull("LogOutDate"));
}

TEST(Startup, ARefusedLoginIsLoggedClosedAndAnAbandonedOneWritesNothing)
{
    DemoWorkstation ws;
    const int before = ws.loginRows();
    {
        ScriptedPrompter prompter;
        prompter.onDialog(typeLogin(QStringLiteral("clerk"), QStringLiteral("wrong")));
        core::Session session;
        bool shown = false;
        EXPECT_FALSE(core::Main(session, [&] { shown = true; }));
        EXPECT_FALSE(shown);
        // Three refusals, each saying only that the pair was wrong.
        ASSERT_EQ(prompter.messages.size(), 3);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Invalid user ID or password."));
        // The refusal text never echoes the password that was typed.
        EXPECT_FALSE(prompter.lastText().contains(QStringLiteral("wrong")));
    }
    // Each refusal is a line of the login log for the supervisor, closed as it is written, so that
    // no session's remarks go to it.
    EXPECT_EQ(ws.loginRows(), before + 3);
    {
        // A fresh user object with its own connection reads the log after the failed session has
        // ended.
        companions::clsCurrentUser reader;
        reader.openConnection(db::DatabaseSettings::embedded(ws.folder()));
        db::Recordset rs = reader.SQLConnection().execute(db::Statement(
            "select EmployeeID, Remarks, LogOutDate from Billing..tbBilling_UserLogin order by logsequence desc"));
        for (int i = 0; i < 3; ++i, rs.moveNext()) {
            EXPECT_EQ(rs.text("EmployeeID"), QStringLiteral("E1002"));
            EXPECT_EQ(rs.text("Remarks"), QStringLiteral("Login refused: wrong password;"));
            // Each refusal row already carries a logout date, so it is closed as soon as it is
            // written.
            EXPECT_FALSE(rs.isNull("LogOutDate"));
        }
        // A password typed in the user field is an unknown user; its row keeps no employee code
        // and none of the typed text.
        EXPECT_FALSE(reader.login(QStringLiteral("viewer2026"), QStringLiteral("x")));  // a password typed as the user
        reader.SQLConnection().execute(db::Statement("update Billing..tbSecUser set Active = 0 where UserID = 'viewer'"));
        // A disabled user is refused and logged under its own employee code, E1006.
        EXPECT_FALSE(reader.login(QStringLiteral("viewer"), QStringLiteral("viewer2026")));
        EXPECT_EQ(reader.SQLConnection()
                      .execute(db::Statement("select Remarks from Billing..tbBilling_UserLogin where EmployeeID = 'E1006' order by logsequence desc"))
                      .text("Remarks"),
                  QStringLiteral("Login refused: user disabled;"));
        rs = reader.SQLConnection().execute(db::Statement(
            "select EmployeeID, Remarks from Billing..tbBilling_UserLogin where Remarks like 'Login refused: unknown%'"));
        EXPECT_EQ(rs.text("EmployeeID"), QString());
        EXPECT_EQ(rs.text("Remarks"), QStringLiteral("Login refused: unknown user ID;")) << "what was typed is not kept";
        EXPECT_EQ(reader.SQLConnection()
                      .execute(db::Statement("select count(*) from Billing..tbBilling_UserLogin where Remarks like '%viewer2026%'"))
                      .value(0)
                      .toInt(),
                  0);
    }
    const int refused = ws.loginRows();
    {
        // With no dialog handler queued the login is cancelled, and neither a message nor a log
        // row is produced.
        ScriptedPrompter prompter;  // the dialog is closed: nothing queued means Cancel
        core::Session session;
        EXPECT_FALSE(core::Main(session, [] {}));
        EXPECT_TRUE(prompter.messages.isEmpty());
    }
    EXPECT_EQ(ws.loginRows(), refused);
}

TEST(Startup, AnUnknownUserCostsOneHashAsAWrongPasswordDoes)
{
    DemoWorkstation ws;
    companions::clsCurrentUser user;
    user.openConnection(db::DatabaseSettings::embedded(ws.folder()));
    struct Attempt {
        const char *user;
        const char *password;
        bool accepted;
    };
    // Covers an unknown user, a wrong password, the right password and an empty pair.
    const Attempt attempts[] = {{"nosuchuser", "clerk2026", false}, {"clerk", "Qz7#guess", false}, {"clerk", "clerk2026", true}, {"", "", false}};
    user.SQLConnection().setStatementLog(true);
    for (const Attempt &a : attempts) {
        const int before = companions::PasswordHashCount();
        user.SQLConnection().clearStatementLog();
        EXPECT_EQ(user.login(QString::fromLatin1(a.user), QString::fromLatin1(a.password)), a.accepted) << a.user;
        // Every attempt costs exactly one hash, so an unknown user and a wrong password do the
        // same work.
        EXPECT_EQ(companions::PasswordHashCount() - before, 1) << a.user;
        // The stored hash is never read: the server gives the salt and answers whether the key matches.
        for (const QString &text : user.SQLConnection().statementLog()) {
            EXPECT_FALSE(text.contains(QStringLiteral("PasswordHash"), Qt::CaseInsensitive)) << text.toStdString();
            // An empty password is skipped, since every text contains the empty string.
            EXPECT_FALSE(!QByteArray(a.password).isEmpty() && text.contains(QString::fromLatin1(a.password))) << text.toStdString();
        }
    }
    // What the two procedures answer for a matching and a wrong key.
    auto &c = user.SQLConnection();
    const db::Recordset salt = c.execute(db::Statement("Billing..sp_Billing_PasswordSalt ?").arg(QStringLiteral("clerk")));
    ASSERT_FALSE(salt.eof());
    // The salt procedure answers with two columns, the salt and the iteration count, and the key
    // is then derived on the client.
    EXPECT_EQ(salt.fieldCount(), 2);
    const QString key = companions::PasswordHash(QStringLiteral("clerk2026"), salt.text(QStringLiteral("PasswordSalt")),
                                                 int(salt.value(QStringLiteral("HashIterations")).toLongLong()));
    auto matches = [&](const QString &id, const QString &k) {
        const db::Recordset rs = c.execute(db::Statement("Billing..sp_Billing_PasswordMatches ?, ?").arg(id).arg(k));
        EXPECT_EQ(rs.fieldCount(), 1);
        return rs.value(QStringLiteral("Matches")).toBool();
    };
    EXPECT_TRUE(matches(QStringLiteral("clerk"), key));
    // The comparison ignores case; changing the last of the key's 64 characters, sending an empty
    // key, using another user's row or naming an unknown user all fail.
    EXPECT_TRUE(matches(QStringLiteral("clerk"), key.toUpper()));
    EXPECT_FALSE(matches(QStringLiteral("clerk"), key.left(63) + QLatin1Char(key.endsWith(u'0') ? '1' : '0')));
    EXPECT_FALSE(matches(QStringLiteral("clerk"), QString()));
    EXPECT_FALSE(matches(QStringLiteral("viewer"), key));
    EXPECT_FALSE(matches(QStringLiteral("nosuchuser"), key));
}

TEST(Startup, HospitalSettingsConvertNullsAndRefuseAMissingRow)
{
    DemoSession s(QStringLiteral("clerk"));
    auto &c = s.connection();
    // Each nullable setting is set to NULL, and ClientName gets surrounding spaces to show whether
    // it is trimmed.
    c.execute(db::Statement("UPDATE Patient_Data..tbHospitalInfo SET tinno = NULL, ContactNo = NULL, FinanceOfficer = NULL,"
                            " HeadBilling = NULL, Administrator = NULL, isLoyaltyCard = NULL, isSOAColumnar = NULL,"
                            " IsAllowSendSMS = NULL, ClientName = ' TNV '"));
    core::LoadHospitalInfo(c);
    auto &g = core::g();
    EXPECT_EQ(g.TIN, QString());
    EXPECT_EQ(g.ContactNo, QString());
    EXPECT_EQ(g.FinanceOfficer, QString());
    EXPECT_FALSE(g.isLoyaltyCard);
    EXPECT_FALSE(g.isSOAColumnar);
    EXPECT_FALSE(g.IsAllowSendSMS);
    // The client name is copied as stored, without trimming.
    EXPECT_EQ(g.ClientName, QStringLiteral(" TNV "));  // copied as stored

    c.execute(db::Statement("DELETE FROM Patient_Data..tbHospitalInfo"));
    try {
        core::LoadHospitalInfo(c);
        FAIL() << "a missing settings row was accepted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("hospital settings are missing")));
    }
    // The exception is thrown before any global is changed, so the values from the last good load
    // remain.
    EXPECT_EQ(g.ClientName, QStringLiteral(" TNV "));  // the state is left as it was
}

TEST(Startup, TheConnectionTextReachesTheProgramsConnectionOnly)
{
    DemoSession s(QStringLiteral("clerk"));
    companions::clsPatientSearch search;
    // A connection text that names a missing folder fails to initialise.
    EXPECT_FALSE(search.InitConnection(QStringLiteral("embedded:/nowhere"), QString()));
    ASSERT_TRUE(search.InitConnection(s.connection().connectionString(), QString()));
    // The room is trimmed before the check, and the trimmed form is kept as Room.
    EXPECT_TRUE(search.validateroom(QStringLiteral(" 101 ")));
    EXPECT_EQ(search.Room(), QStringLiteral("101"));
    EXPECT_FALSE(search.validateroom(QStringLiteral("999")));
}

TEST(Startup, AStationWithoutLoginUsersSaysHowToSetOneUp)
{
    // Schema only, with no login users.
    TestDatabase db;  // the schema, no users
    // The settings file sits one level above the database folder.
    const QString ini = db.folder() + QStringLiteral("/../billing-station.ini");
    {
        // The scope makes QSettings write the file on destruction, before startup reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/Folder"), db.folder());
    }
    qputenv("BILLING_STATION_SETTINGS", ini.toUtf8());
    ScriptedPrompter prompter;
    core::Session session;
    EXPECT_FALSE(core::Main(session, [] {}));
    qunsetenv("BILLING_STATION_SETTINGS");
    // Exactly one message is shown, and per the last check no login dialog is ever opened.
    ASSERT_EQ(prompter.messages.size(), 1);
    const QString text = prompter.lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("No login user has been set up for this station yet.")));
    // The commands that add a user or make the demo hospital, each with the whole folder.
    const QString folder = QDir::toNativeSeparators(db.folder());
    // The folder appears in native separators, so the command can be pasted as it is.
    EXPECT_TRUE(text.contains(QStringLiteral("billing-db user '%1' USERID").arg(folder))) << text.toStdString();
    // The demo goes to a folder of its own: the station's folder is never to be removed.
    EXPECT_TRUE(text.contains(QStringLiteral("billing-db create '%1-demo' --demo").arg(folder))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("remove"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}
