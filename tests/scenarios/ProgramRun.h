#pragma once

// One run of the program from its start-up to the closing of its main window, on the databases the
// settings file named by BILLING_STATION_SETTINGS gives: the login dialog answered by keys.

#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Startup.h"
#include "finder/frmLookUp.h"
#include "inpatient/frmInPatient.h"
#include "platform/companions/frmLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"
#include "support/Clerk.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace scenarios {

// A station's settings file naming an embedded database folder, given to the program
// (BILLING_STATION_SETTINGS) for as long as this stands.
struct StationSettings {
    StationSettings(const QString &file, const QString &folder)
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/Backend"), QStringLiteral("embedded"));
        s.setValue(QStringLiteral("Database/Folder"), folder);
        s.sync();
        qputenv("BILLING_STATION_SETTINGS", file.toUtf8());
    }
    ~StationSettings() { qunsetenv("BILLING_STATION_SETTINGS"); }
    StationSettings(const StationSettings &) = delete;
    StationSettings &operator=(const StationSettings &) = delete;
};

// The database tool as a person runs it at a terminal, the password on its standard input: its exit
// code (-1 when it did not end by itself), and what it printed in `output`.
inline int runBillingDb(const QStringList &arguments, const QString &password, QString *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(BILLING_DB_TOOL), arguments);
    p.write((password + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One value read with a connection of its own, as another workstation would see it.
inline QVariant otherStationValue(const QString &folder, const QString &sql, const QStringList &values = {})
{
    db::Connection c(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    db::Statement st(sql);
    for (const QString &v : values)
        st.arg(v);
    const db::Recordset rs = c.execute(st);
    return rs.eof() ? QVariant() : rs.value(0);
}

struct ProgramRun {
    testing_support::ScriptedPrompter prompter;
    core::Session session;
    std::unique_ptr<shell::frmMain> main;
    bool started = false;

    ProgramRun(const QString &userId, const QString &password)
    {
        shell::registerAreaWindows();
        prompter.onDialog([=](QDialog &d) {
            auto &login = dynamic_cast<companions::frmLogin &>(d);
            EXPECT_TRUE(testing_support::activate(&login));
            testing_support::clickOn(login.userId());
            testing_support::typeKeys(userId);
            testing_support::press(Qt::Key_Tab);
            EXPECT_EQ(testing_support::focused(), login.password()) << testing_support::focusName();
            testing_support::typeLine(password);
            return login.result();
        });
        started = core::Main(session, [this] {
            main = std::make_unique<shell::frmMain>();
            main->setUnloadAction([] {
                auto &g = core::g();
                core::CloseLoginLog(g.CurrentUser->SQLConnection(), g.EmployeeCode);
            });
            main->show();
            main->MDIForm_Load();
        });
    }
    ~ProgramRun()
    {
        if (core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient))
            open->unload();
        core::forgetBillingScreen(core::ScreenKind::InPatient);
        if (main)
            main->close();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The in-patient screen of a stay, opened from the finder as the clerk does: the admission
    // number typed over the search box's text, then Enter.
    inpatient::frmInPatient *openScreen(const QString &admission)
    {
        finder::frmLookUp *finder = main->lookUp();
        EXPECT_TRUE(testing_support::activate(main.get()));
        testing_support::clickOn(finder->searchBox());
        testing_support::press(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeLine(admission);
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
        return open ? qobject_cast<inpatient::frmInPatient *>(open->window()) : nullptr;
    }

    // What the user can use: the main window's menu entry or toolbar button is enabled.
    bool on(const QString &name) const
    {
        if (QAction *a = main->menuEntry(name))
            return a->isEnabled();
        if (name.startsWith(QLatin1String("Toolbar1_")))
            if (QAction *a = main->toolbarButton(name.mid(9)))
                return a->isEnabled();
        ADD_FAILURE() << "no command " << name.toStdString();
        return false;
    }
};

} // namespace scenarios
