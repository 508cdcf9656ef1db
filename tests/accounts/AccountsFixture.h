/*
 * Shared fixture for the accounts tests. Members are built in declaration order before the
 * constructor body runs, so the session already exists when the body connects both companion
 * components to its connection string. The body then points core::g() at those components and
 * opens a login-log row for E1001. The helpers run SQL on that connection, read the first column
 * of a first row as text, or send a statement from another station on the same folder. The
 * scripted prompter answers the next pick list by typing into its search box, or by rejecting it.
 */
#pragma once

#include "core/Globals.h"
#include "core/LoginLog.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Recordset.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/OtherStation.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace accounts_tests {

using testing_support::otherStation;

// The demo hospital with the billing supervisor (E1001) signed in, the companion components
// connected and the login log open.
class AccountsTest : public ::testing::Test {
protected:
    AccountsTest()
    {
        billing.InitConnection(c().connectionString());
        patients.InitConnection(c().connectionString(), QString());
        core::g().BillingClass = &billing;
        core::g().PatientSearch = &patients;
        // Opens a row with the "LogIn (BILLING):" remark at a fixed time; remarks() later reads it
        // back by its null LogOutDate.
        core::OpenLoginLog(c(), "E1001", "LogIn (BILLING):", "03/20/2026 08:00");
    }

    db::Connection &c() { return session.connection(); }
    int otherStation(const QString &statement, QString *output = nullptr)
    {
        // Sends the statement through the session's folder, so it sees the same files as this
        // connection; the tests treat a nonzero result as a refusal and zero as success.
        return accounts_tests::otherStation(session.folder(), statement, output);
    }
    db::Recordset query(const QString &sql) { return c().execute(db::Statement(sql)); }
    QString value(const QString &sql)
    {
        db::Recordset rs = query(sql);
        return rs.eof() ? QStringLiteral("<none>") : rs.text(rs.fieldName(0));
    }
    // Skips Statement building and goes straight to the embedded backend. The tests use it for DDL
    // such as a trigger; the cast assumes the backend is the embedded one.
    void runRaw(const QString &sql) { static_cast<db::EmbeddedBackend &>(c().backend()).run(sql, {}); }
    void withoutRight(const char *column)
    {
        // The column name is spliced into the SQL as given; setting it to 0 takes that right from
        // E1001.
        query(QStringLiteral("UPDATE Billing..tbFinancialUserSettings SET %1 = 0 WHERE UserID = 'E1001'").arg(QLatin1String(column)));
    }
    QString remarks() { return value("SELECT Remarks FROM Billing..tbBilling_UserLogin WHERE EmployeeID = 'E1001' AND LogOutDate IS NULL"); }

    // The next pick list: narrowed by the typed text, its first row taken with Enter; or cancelled.
    void pickTyping(const QString &typed)
    {
        // Runs when the next dialog opens: it shows the dialog, clears its search box, types the
        // text key by key so the list narrows, and presses Enter; the dialog's result becomes the
        // prompter's answer.
        prompter.onDialog([typed](QDialog &d) {
            auto &dialog = dynamic_cast<lookup::frmSearch &>(d);
            dialog.show();
            dialog.searchBox()->clear();
            QTest::keyClicks(dialog.searchBox(), typed);
            QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
            return dialog.result();
        });
    }
    void cancelPick()
    {
        prompter.onDialog([](QDialog &) { return int(QDialog::Rejected); });
    }

    testing_support::DemoSession session;
    companions::clsBilling billing;
    companions::clsPatientSearch patients;
    testing_support::ScriptedPrompter prompter;
};

// Moves the focus from one control of a shown window to another, as the clerk does.
inline void moveFocus(QWidget *from, QWidget *to)
{
    // The window is activated first so the focus moves fire the boxes' focus-out checks. The
    // ASSERT returns from this void helper early if activation fails.
    ASSERT_TRUE(testing_support::activate(from));
    from->setFocus(Qt::OtherFocusReason);
    to->setFocus(Qt::TabFocusReason);
}

} // namespace accounts_tests
