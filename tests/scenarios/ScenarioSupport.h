#pragma once

// What the scenarios share: the demo hospital on a login, the main window as start-up leaves it with
// every area's windows registered, and a report viewer printed to PDF whose text is read back.

#include "accounts/frmShowAllocation.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/StayAmounts.h"
#include "finder/frmLookUp.h"
#include "grid/FlexGrid.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Money.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/ui/FlatButton.h"
#include "reports/ReportRoutines.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

#include <gtest/gtest.h>

namespace db {
// Amounts in failure messages as the statement shows them.
inline void PrintTo(const Money &m, std::ostream *os) { *os << m.toPlainString().toStdString(); }
} // namespace db

namespace scenarios {

inline db::Money money(const char *text) { return db::Money::parse(QString::fromLatin1(text)).value(); }
// An amount as a box or a statement shows it ("1,234.50"); -1 when it is no amount.
inline db::Money amountOf(QString text)
{
    return db::Money::parse(text.remove(QLatin1Char(',')).trimmed()).value_or(db::Money::fromInt(-1));
}
// The ledger's balance as the statement rounds it.
inline db::Money rounded(db::Money m) { return db::Money::parse(m.toString(2)).value(); }

// The amounts of the statement's line that begins with the caption (bracketed amounts negative).
inline QList<db::Money> statementLine(const QString &text, const QString &caption)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(caption))
            continue;
        QList<db::Money> amounts;
        for (QString word : trimmed.mid(caption.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool negative = word.startsWith(QLatin1Char('('));
            word.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            const db::Money m = amountOf(word);
            amounts << (negative ? -m : m);
        }
        return amounts;
    }
    return {};
}

// The statement tab of a billing screen, as last loaded, shows the stay's amounts from its ledger:
// the hospital bill, the professional fee (in-patient) or the amount due (out-patient), and the
// primary account's share of the split.
inline void expectStatementTabIsTheLedgers(QWidget *screen, db::Connection &c, const QString &id)
{
    const core::StayAmounts a = core::stayAmounts(c, id);
    auto box = [screen](const char *name) { return screen->findChild<QLineEdit *>(QString::fromLatin1(name)); };
    ASSERT_TRUE(box("txtTotalHospBill"));
    EXPECT_EQ(amountOf(box("txtTotalHospBill")->text()), rounded(a.hospital.due));
    if (QLineEdit *fee = box("txtProfFee")) {
        EXPECT_EQ(amountOf(fee->text()), rounded(a.professional.due));
        EXPECT_EQ(amountOf(box("txtTransferAmount(3)")->text()), rounded(a.accounts[3].amount));
    }
    if (QLineEdit *due = box("txtTotalDue")) {
        EXPECT_EQ(amountOf(due->text()), rounded(a.due()));
    }
}

struct DemoDay {
    testing_support::DemoSession session;
    testing_support::ScriptedPrompter prompter;
    companions::clsPatientSearch search;
    companions::clsBilling billing;
    QTemporaryDir tmp;
    std::unique_ptr<shell::frmMain> main;

    // client: the hospital's client code, for the menus only some hospitals see.
    explicit DemoDay(const QString &user = QStringLiteral("admin"), const QString &client = QString())
        : session(user)
    {
        auto &g = core::g();
        if (!client.isEmpty())
            g.ClientName = client;
        search.InitConnection(g.DbConnectionString, QString());
        g.PatientSearch = &search;
        g.Admission = &search.Admission();
        billing.InitConnection(g.DbConnectionString);
        g.BillingClass = &billing;
        g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
        core::OpenLoginLog(db(), g.EmployeeCode, QStringLiteral("Login;"), QStringLiteral("03/16/2026 08:00 AM"));
        shell::registerAreaWindows();
        main = std::make_unique<shell::frmMain>();
        main->MDIForm_Load();
        main->show();
        EXPECT_TRUE(testing_support::activate(main.get()));
    }
    ~DemoDay()
    {
        for (auto kind : {core::ScreenKind::OutPatient, core::ScreenKind::InPatient}) {
            if (core::BillingScreen *open = core::openBillingScreen(kind))
                open->unload();
            core::forgetBillingScreen(kind);
        }
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    db::Connection &db() { return session.connection(); }

    // A line typed into the charge grid's entry box as the clerk types it: the keys go to the
    // focus, which is the box, over the text the box holds selected; then Enter.
    static void typeEntry(QLineEdit *entry, const QString &text)
    {
        EXPECT_EQ(testing_support::focused(), entry) << "the keys went to " << testing_support::focusName();
        testing_support::typeLine(text);
    }
    // The finder's search: the text typed over what its box holds, then Enter.
    void find(const QString &text)
    {
        testing_support::clickOn(main->lookUp()->searchBox());
        testing_support::press(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeLine(text);
    }
    // In the allocation list, the remittance found by its O.R. number (on leaving the box) and the
    // patient by hospital number; the search list is set to "Hospital #" first, or must read it
    // already.
    static void findRemittanceAndPatient(accounts::frmShowAllocation &list, const QString &orNumber, const QString &hospNum,
                                         const QString &admission, bool chooseHospitalNumber)
    {
        testing_support::clickOn(list.txtORNum);
        testing_support::press(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeKeys(orNumber);
        testing_support::press(Qt::Key_Tab);
        (void)QTest::qWaitFor([&] { return list.lvwLookUp->topLevelItemCount() == 1; }, 20000);
        EXPECT_EQ(list.lvwLookUp->topLevelItemCount(), 1);
        if (chooseHospitalNumber)
            testing_support::chooseInList(list.cboSearch, QStringLiteral("Hospital #"));
        else
            EXPECT_EQ(list.cboSearch->currentText(), QStringLiteral("Hospital #"));
        testing_support::clickOn(list.txtLastName);
        testing_support::typeLine(hospNum);
        (void)QTest::qWaitFor([&] { return list.lvwPatients->TextMatrix(1, 6) == admission; }, 20000);
        EXPECT_EQ(list.lvwPatients->TextMatrix(1, 6), admission);
    }
    // A menu of the main window's bar opened with a click, then one of its entries.
    void chooseInMenuBar(const QString &menu, const QString &entry)
    {
        QMenuBar *bar = main->menuBar();
        QAction *title = testing_support::actionCaptioned(bar, menu);
        ASSERT_TRUE(title) << menu.toStdString() << " is not in the menu bar";
        testing_support::clickForMenu(bar, bar->actionGeometry(title).center());
        testing_support::chooseInMenu(entry);
    }
    // A click on a button of the main window's toolbar.
    void clickToolbar(const char *key)
    {
        testing_support::clickToolbar(main->findChild<QToolBar *>(QStringLiteral("Toolbar1")), main->toolbarButton(QString::fromLatin1(key)));
    }
    // On a billing screen's statement tab (the first), a statement button pressed, or an entry of
    // its drop-down list chosen.
    static void pressStatement(QTabWidget *tabs, ui::FlatButton *button, const QString &entry = QString())
    {
        testing_support::clickTab(tabs, 0);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
        if (entry.isEmpty())
            testing_support::clickOn(button);
        else
            testing_support::chooseInDropDown(button, button->arrowRect(), entry);
    }
    qint64 counter(const char *sql) { return db().execute(db::Statement(QString::fromLatin1(sql))).value(0).toLongLong(); }

    // The next report viewer: its report is printed to a PDF file and the file's text kept.
    void printNextViewer(QString &text, QString *caption = nullptr)
    {
        prompter.onDialog([this, &text, caption](QDialog &viewer) {
            if (caption)
                *caption = viewer.windowTitle();
            if (!core::g().CurrentReport)
                return int(QDialog::Rejected);
            text = printedReport();
            return int(QDialog::Accepted);
        });
    }
    // The open report (a modeless viewer's) printed to a PDF file: the file's text.
    QString printedReport()
    {
        if (!core::g().CurrentReport)
            return QString();
        const QString pdf = tmp.filePath(QStringLiteral("printed%1.pdf").arg(++m_printed));
        reportengine::Layout layout(reports::fillReport(*core::g().CurrentReport));
        reportengine::exportPdf(layout, pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    int m_printed = 0;
};

} // namespace scenarios
