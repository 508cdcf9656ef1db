#pragma once

#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Rights.h"
#include "finder/frmLookUp.h"
#include "inpatient/frmInPatient.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/ui/FlatButton.h"
#include "shell/frmMain.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QPushButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace testing_support {

// The demo hospital with a user signed in, the main window with its workspace, the patient finder,
// and the in-patient screen registered as the program registers it.
struct ScreenFixture {
    DemoSession session;
    ScriptedPrompter prompter;
    companions::clsPatientSearch search;
    companions::clsBilling billing;
    shell::frmMain main;
    finder::frmLookUp finder;

    explicit ScreenFixture(const QString &user = QStringLiteral("admin")) : session(user)
    {
        auto &g = core::g();
        search.InitConnection(g.DbConnectionString, QString());
        g.PatientSearch = &search;
        g.Admission = &search.Admission();
        billing.InitConnection(g.DbConnectionString);
        g.BillingClass = &billing;
        core::OpenLoginLog(session.connection(), g.EmployeeCode, QStringLiteral("Login;"), QStringLiteral("03/16/2026 08:00 AM"));
        inpatient::registerInPatientScreen();
        main.show();
        finder.show();
        // The window manager's activation of the finder lands now, not later over the screen the
        // test types into.
        EXPECT_TRUE(testing_support::activate(&finder));
    }
    ~ScreenFixture()
    {
        if (core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient))
            open->unload();
        core::forgetBillingScreen(core::ScreenKind::InPatient);
        core::registerBillingScreen(core::ScreenKind::InPatient, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    db::Connection &db() { return session.connection(); }
    // A change of the fixture's, made outside the screens' saves (another station's, a window's
    // stand-in).
    void run(const QString &statement)
    {
        const core::UngatedWrite setUp(db(), core::Ungated::SetUp);
        db().execute(db::Statement(statement));
    }

    // Opens an admission the way the clerk does: its number in the finder, one row found.
    // The screen's window is then the active one, as the clerk works in it.
    inpatient::frmInPatient *open(const QString &admissionNumber)
    {
        finder.searchBox()->setText(admissionNumber);
        finder.cmdFind_Click();
        inpatient::frmInPatient *s = screen();
        if (s) {
            EXPECT_TRUE(activate(s));
        }
        return s;
    }
    inpatient::frmInPatient *screen()
    {
        core::BillingScreen *s = core::openBillingScreen(core::ScreenKind::InPatient);
        return s ? qobject_cast<inpatient::frmInPatient *>(s->window()) : nullptr;
    }
    // The remarks of the user's open login-log row.
    QString remarks() { return session.loginRemarks(); }
    bool vipShown() { return !main.findChild<QLabel *>(QStringLiteral("lblVIP"))->isHidden(); }
};

inline QString boxText(inpatient::frmInPatient *s, const char *name) { return s->box(QString::fromLatin1(name))->text(); }

// Shown unless a switch or the design hid it (the window itself may be off screen).
inline bool shownOn(inpatient::frmInPatient *s, const QString &name)
{
    if (QAction *a = s->menuItem(name))
        return a->isVisible();
    QWidget *w = s->findChild<QWidget *>(name);
    return w && !w->isHidden();
}

// Clicks a button of the screen by its name.
inline void click(inpatient::frmInPatient *s, const char *button) { s->control<QPushButton>(QString::fromLatin1(button))->click(); }

} // namespace testing_support
