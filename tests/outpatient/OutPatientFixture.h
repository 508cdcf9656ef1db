#pragma once

#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "finder/frmLookUp.h"
#include "outpatient/frmOutPatient.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/ui/FlatButton.h"
#include "shell/frmMain.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace testing_support {

// The demo hospital with a user signed in, the main window with its workspace, the patient finder,
// and the out-patient screen registered as the program registers it.
struct OutPatientFixture {
    DemoSession session;
    ScriptedPrompter prompter;
    companions::clsPatientSearch search;
    companions::clsBilling billing;
    shell::frmMain main;
    finder::frmLookUp finder;

    explicit OutPatientFixture(const QString &user = QStringLiteral("admin")) : session(user)
    {
        auto &g = core::g();
        search.InitConnection(g.DbConnectionString, QString());
        g.PatientSearch = &search;
        g.Admission = &search.Admission();
        billing.InitConnection(g.DbConnectionString);
        g.BillingClass = &billing;
        core::OpenLoginLog(session.connection(), g.EmployeeCode, QStringLiteral("Login;"), QStringLiteral("03/16/2026 08:00 AM"));
        outpatient::registerOutPatientScreen();
        main.show();
        finder.show();
        // The window manager's activation of the finder lands now, not later over the screen the
        // test types into.
        EXPECT_TRUE(activate(&finder));
    }
    ~OutPatientFixture()
    {
        if (core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::OutPatient))
            open->unload();
        core::forgetBillingScreen(core::ScreenKind::OutPatient);
        core::registerBillingScreen(core::ScreenKind::OutPatient, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    db::Connection &db() { return session.connection(); }
    void run(const QString &statement) { db().execute(db::Statement(statement)); }
    // The remarks of the user's open login-log row.
    QString remarks() { return session.loginRemarks(); }

    // Opens a visit the way the clerk does: its number in the finder, one row found.
    // The screen's window is then the active one, as the clerk works in it.
    outpatient::frmOutPatient *open(const QString &visitNumber)
    {
        finder.searchBox()->setText(visitNumber);
        finder.cmdFind_Click();
        outpatient::frmOutPatient *s = screen();
        if (s) {
            EXPECT_TRUE(activate(s));
        }
        return s;
    }
    // Opens the screen by the finder's protocol with the numbers given as they stand.
    outpatient::frmOutPatient *openWith(const QString &visitNumber, const QString &hospNum)
    {
        core::BillingScreen *s = core::newBillingScreen(core::ScreenKind::OutPatient);
        s->setAdmissionNumber(visitNumber);
        s->setHospNum(hospNum);
        s->selectFirstTab();
        core::g().OutPatientOpen = true;
        s->showModeless();
        if (outpatient::frmOutPatient *shown = screen()) {
            EXPECT_TRUE(activate(shown));
            return shown;
        }
        return nullptr;
    }
    outpatient::frmOutPatient *screen()
    {
        core::BillingScreen *s = core::openBillingScreen(core::ScreenKind::OutPatient);
        return s ? qobject_cast<outpatient::frmOutPatient *>(s->window()) : nullptr;
    }
    QVariant stored(const char *column, const QString &visit)
    {
        db::Recordset rs = db().execute(
            db::Statement(QStringLiteral("select %1 from Patient_Data..tbOutPatient where IDNum = ?").arg(QLatin1String(column))).arg(visit));
        return rs.eof() ? QVariant() : rs.value(QString::fromLatin1(column));
    }
};

inline QString boxText(outpatient::frmOutPatient *s, const char *name) { return s->box(QString::fromLatin1(name))->text(); }

// Shown unless a switch or the design hid it (the window itself may be off screen).
inline bool shownOn(outpatient::frmOutPatient *s, const QString &name)
{
    if (QAction *a = s->menuItem(name))
        return a->isVisible();
    QWidget *w = s->findChild<QWidget *>(name);
    return w && !w->isHidden();
}

} // namespace testing_support
