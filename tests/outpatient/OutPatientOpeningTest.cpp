/*
 * Tests that opening a visit fills the out-patient screen from its stored rows and that the client
 * name, settings and user rights switch its controls. Each test builds an OutPatientFixture, which
 * signs a user in and registers the screen; open() types the visit number into the finder and
 * returns the screen that the billing-screen registry now holds, while openWith() hands the
 * numbers to a new screen directly. Opening again replaces the earlier instance, so a test can
 * change a visit's stored row with an update statement and reopen the same fixture. Globals in
 * core::g() are set before each open, since the checks expect them to be in effect once loading is
 * done.
 */
#include "OutPatientFixture.h"

#include "core/Rights.h"
#include "support/SmallScreen.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::boxText;
using testing_support::OutPatientFixture;
using testing_support::shownOn;

namespace {

// Reads the caption of one lblDischarge label; the tests use index 2, which reads "Discharge
// (Close Bill)" for an open visit and "Recall" for a billed one.
QString option(frmOutPatient *s, int i) { return s->control<QLabel>(QStringLiteral("lblDischarge(%1)").arg(i))->text(); }

// isEnabled also follows the parent chain, so a frame reads as off if it or any ancestor is
// disabled; the tests expect only the current tab's frame to be on.
bool frameOn(frmOutPatient *s, int i) { return s->findChild<QWidget *>(QStringLiteral("FraOptions(%1)").arg(i))->isEnabled(); }

} // namespace

TEST(OutPatientOpening, FinderOpensTheVisitAndShowsIt)
{
    OutPatientFixture f;
    // open() gives null when the finder leaves no screen registered, so the pointer is checked
    // before any use.
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(core::g().OutPatientOpen);
    // The screen lives inside a sub-window of the main window's MDI workspace, not in a window of
    // its own.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(s->parentWidget())) << "a child window of the main window";
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Out Patient Billing Procedures"));
    EXPECT_TRUE(f.prompter.messages.isEmpty());

    // Header.
    EXPECT_EQ(boxText(s, "txtIDNum"), QStringLiteral("260450B"));
    EXPECT_EQ(boxText(s, "txtHospNum"), QStringLiteral("100201"));
    EXPECT_EQ(boxText(s, "txtPatientName(0)"), QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(boxText(s, "txtPatientName(1)"), QStringLiteral("JOSE"));
    EXPECT_EQ(boxText(s, "txtPatientName(2)"), QStringLiteral("SANTOS"));
    EXPECT_EQ(s->PatientFullName, QStringLiteral("DELA CRUZ, JOSE SANTOS"));
    EXPECT_EQ(boxText(s, "txtAdmDate"), QStringLiteral("03/16/2026"));
    EXPECT_EQ(s->AdmissionTime, QStringLiteral("07:05 AM"));
    EXPECT_EQ(boxText(s, "txtDcrDate"), QString());
    EXPECT_EQ(s->DischargeTime, QString());
    EXPECT_EQ(boxText(s, "txtBillingDate"), QString());
    // The box joins account number and company name with " - ", while the Tag property keeps the
    // number alone for code that needs the key.
    EXPECT_EQ(boxText(s, "txtAccount"), QStringLiteral("H0001 - MAXICARE HEALTHCARE CORPORATION")) << "account number first";
    EXPECT_EQ(s->box(QStringLiteral("txtAccount"))->property("Tag").toString(), QStringLiteral("H0001"));
    // Slot 3 of the two company arrays holds the same number as the Tag together with its name, so
    // the arrays and the box agree.
    EXPECT_EQ(s->CompanyAccounts[3], QStringLiteral("H0001"));
    EXPECT_EQ(s->CompanyNames[3], QStringLiteral("MAXICARE HEALTHCARE CORPORATION"));
    EXPECT_EQ(boxText(s, "txtRoom"), QString());
    EXPECT_EQ(boxText(s, "txtAttendingDr"), QStringLiteral("REYES, ANTONIO CRUZ"));
    EXPECT_EQ(s->AttendingDoctor, boxText(s, "txtAttendingDr"));
    EXPECT_FALSE(s->SecondDoctor.isEmpty());
    EXPECT_EQ(s->ThirdDoctor, QString()) << "no third doctor";
    EXPECT_EQ(s->ServiceDescription, QStringLiteral("INTERNAL MEDICINE"));
    // A single space, not an empty string, is what the loaded visit yields here, and the test pins
    // that exact value.
    EXPECT_EQ(s->PatientClassification, QStringLiteral(" "));
    EXPECT_EQ(s->statusText(), QStringLiteral("Press F1 FUNCTION Key to VIEW Patient Master File Information."));
    EXPECT_EQ(option(s, 2), QStringLiteral("Discharge (Close Bill)"));

    // Statement tab: current, its frame alone enabled; visit fields.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(frameOn(s, 0));
    EXPECT_FALSE(frameOn(s, 1));
    EXPECT_FALSE(frameOn(s, 2));
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("1,234.50"));
    EXPECT_EQ(s->RateClass, QStringLiteral("C")) << "an HMO account";
    EXPECT_FALSE(shownOn(s, QStringLiteral("lblOPDNum")));
    EXPECT_FALSE(shownOn(s, QStringLiteral("txtOPDNum")));
    EXPECT_FALSE(s->DirectPrintSOA);
    // Changing tabs moves the enabled frame with it: frame 1 turns on and frame 0 turns off.
    s->ShowTab(1);
    EXPECT_EQ(s->tabs()->currentIndex(), 1);
    EXPECT_TRUE(frameOn(s, 1));
    EXPECT_FALSE(frameOn(s, 0));

    // The next opening unloads this one: a billed visit consolidated into an admission.
    s = f.open(QStringLiteral("260414B"));
    ASSERT_NE(s, nullptr);
    // The replaced screen is removed by deferred deletion, so posted delete events are flushed
    // first; otherwise findChildren would still count the old instance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.main.findChildren<frmOutPatient *>().size(), 1) << "one instance";
    EXPECT_EQ(option(s, 2), QStringLiteral("Recall"));
    EXPECT_EQ(boxText(s, "txtBillingDate"), QStringLiteral("03/13/2026"));
    EXPECT_EQ(s->BillingTime, QStringLiteral("09:00 AM"));
    // A personal account has neither number nor name, yet the separator is still written, which
    // leaves " - ".
    EXPECT_EQ(boxText(s, "txtAccount"), QStringLiteral(" - ")) << "a personal account";
    EXPECT_EQ(s->RateClass, QStringLiteral("A"));
    // A Null credit limit on a visit that loads shows as 0.00; compare the empty box left when the
    // visit is not found at all.
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("0.00")) << "a Null credit line";
    EXPECT_TRUE(shownOn(s, QStringLiteral("lblOPDNum")));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblOPDNum"))->text(), QStringLiteral("Consolidated with Adm Number"));
    EXPECT_EQ(boxText(s, "txtOPDNum"), QStringLiteral("260314"));
}

// One fixture serves every case: each open replaces the previous screen, and the stored row is
// changed before it.
TEST(OutPatientOpening, RateClassAndConsolidationFollowTheStoredValues)
{
    OutPatientFixture f;
    // Rate class "C" only for an HMO company's visit.
    struct RateCase {
        const char *account;
        const char *rate;
    } rates[] = {{"H0002", "C"}, {"C0001", "A"}, {"", "A"}, {"ZZ999", "A"}};
    for (const RateCase &c : rates) {
        // The account travels as a bound parameter, so the empty case stores an empty string
        // rather than Null.
        f.db().execute(db::Statement("update Patient_Data..tbOutPatient set AccountNum = ? where IDNum = '260451B'").arg(QString::fromLatin1(c.account)));
        frmOutPatient *s = f.open(QStringLiteral("260451B"));
        EXPECT_EQ(s->RateClass, QString::fromLatin1(c.rate)) << c.account;
    }
    // The consolidation number: an admission number, empty, Null.
    struct ConsolidationCase {
        const char *set;
        bool shown;
    } cases[] = {{"'260314'", true}, {"''", false}, {"NULL", false}};
    for (const ConsolidationCase &c : cases) {
        f.run(QStringLiteral("update Patient_Data..tbOutPatient set AdmNum = %1 where IDNum = '260451B'").arg(QLatin1String(c.set)));
        frmOutPatient *s = f.open(QStringLiteral("260451B"));
        EXPECT_EQ(shownOn(s, QStringLiteral("lblOPDNum")), c.shown) << c.set;
        EXPECT_EQ(shownOn(s, QStringLiteral("txtOPDNum")), c.shown) << c.set;
        EXPECT_EQ(boxText(s, "txtOPDNum"), c.shown ? QStringLiteral("260314") : QString()) << c.set;
    }
    // The package name is the visit's own, read from the visit row.
    struct PackageCase {
        const char *set;
        const char *name;
    } packages[] = {{"'PKG002'", "CAESAREAN SECTION PACKAGE"}, {"'NOSUCH'", ""}, {"NULL", ""}};
    for (const PackageCase &c : packages) {
        f.run(QStringLiteral("update Patient_Data..tbOutPatient set PackageID = %1 where IDNum = '260451B'").arg(QLatin1String(c.set)));
        EXPECT_EQ(f.open(QStringLiteral("260451B"))->PackageName, QString::fromLatin1(c.name)) << c.set;
    }
}

TEST(OutPatientOpening, PhicBoxShowsTheStoredFlagAndKeepsIt)
{
    OutPatientFixture f;
    // The PHIC checkbox is shown only for this client name (see the client table below), so it is
    // set before any visit opens.
    core::g().ClientName = QStringLiteral("RUF");
    struct Case {
        const char *visit;
        const char *set;  // nullptr: as stored
        bool checked;
    } cases[] = {{"260450B", nullptr, true}, {"260451B", nullptr, false}, {"260450B", "0", false}};
    for (const Case &c : cases) {
        if (c.set)
            f.run(QStringLiteral("update Patient_Data..tbOutPatient set isPHIC = %1 where IDNum = '%2'").arg(QLatin1String(c.set), QLatin1String(c.visit)));
        // Reading the flag before opening lets the check below prove that loading does not write
        // isPHIC back.
        const int before = f.stored("isPHIC", QString::fromLatin1(c.visit)).toInt();
        frmOutPatient *s = f.open(QString::fromLatin1(c.visit));
        auto *box = s->control<QCheckBox>(QStringLiteral("chkPHICOptional"));
        EXPECT_TRUE(shownOn(s, QStringLiteral("chkPHICOptional")));
        EXPECT_EQ(box->isChecked(), c.checked) << c.visit;
        EXPECT_EQ(f.stored("isPHIC", QString::fromLatin1(c.visit)).toInt(), before) << "loading keeps the stored flag";
    }
    // A visit that is not on file: the box is cleared.
    frmOutPatient *s = f.openWith(QStringLiteral("999999B"), QStringLiteral("100201"));
    EXPECT_FALSE(s->control<QCheckBox>(QStringLiteral("chkPHICOptional"))->isChecked());
}

TEST(OutPatientOpening, AVisitThatDoesNotOpenOrAnEmptyHospitalNumberLoadsTheRest)
{
    OutPatientFixture f;
    // No such visit: nothing of the visit, no message, the rest of loading runs.
    frmOutPatient *s = f.openWith(QStringLiteral("999999B"), QStringLiteral("100201"));
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(boxText(s, "txtIDNum"), QStringLiteral("999999B"));
    EXPECT_EQ(boxText(s, "txtAccount"), QString());
    // A missing visit leaves the credit limit empty, unlike the 0.00 shown for a Null limit on a
    // visit that exists.
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QString());
    EXPECT_EQ(boxText(s, "txtPatientName(0)"), QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(option(s, 2), QStringLiteral("Discharge (Close Bill)"));
    EXPECT_EQ(s->statusText(), QStringLiteral("Press F1 FUNCTION Key to VIEW Patient Master File Information."));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);

    // An empty hospital number: the names stay empty; the address comes from the master object.
    s = f.openWith(QStringLiteral("260450B"), QString());
    EXPECT_EQ(boxText(s, "txtHospNum"), QString());
    for (const char *name : {"txtPatientName(0)", "txtPatientName(1)", "txtPatientName(2)"})
        EXPECT_EQ(boxText(s, name), QString()) << name;
    EXPECT_EQ(s->PatientFullName, QString());
    EXPECT_EQ(s->PatientAddress, QString()) << "no address, no commas on paper";
    EXPECT_EQ(boxText(s, "txtAccount"), QStringLiteral("H0001 - MAXICARE HEALTHCARE CORPORATION")) << "the visit still loads";
}

TEST(OutPatientOpening, ClientCodesAndSettingsSwitchTheControls)
{
    OutPatientFixture f;
    struct Case {
        const char *client;
        bool itemized, tabular;
        bool button6, dropDown6, plain13, velk;
    } cases[] = {
        {"SRMC", false, false, false, false, true, false},   {"KEPO", false, false, true, false, true, false},
        {"kepo", false, false, false, false, true, false},   {"TNV", false, false, false, false, false, false},
        {"RUF", false, true, true, false, true, false},      {"VELK", true, false, true, true, true, true},
        {"FROTEN", true, true, true, true, true, false},     {"QZB", false, false, false, false, true, false},
    };
    for (const Case &c : cases) {
        auto &g = core::g();
        g.ClientName = QString::fromLatin1(c.client);
        g.isHMOItemized = c.itemized;
        g.isHMOTabular = c.tabular;
        frmOutPatient *s = f.open(QStringLiteral("260452B"));
        const QString client = QString::fromLatin1(c.client);
        EXPECT_EQ(shownOn(s, QStringLiteral("cmdStatementOfAccounts(6)")), c.button6) << c.client;
        EXPECT_EQ(s->statementButton(6)->dropDownStyle(), c.dropDown6) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("mnuItemized")), c.itemized) << c.client;
        // plain13 is false only for TNV, so TNV alone gets drop-down buttons 1 and 3 and the two
        // extra statement menus.
        EXPECT_EQ(s->statementButton(1)->dropDownStyle(), !c.plain13) << c.client;
        EXPECT_EQ(s->statementButton(3)->dropDownStyle(), !c.plain13) << c.client;
        EXPECT_TRUE(s->statementButton(2)->dropDownStyle()) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("mnuOriginalbyDept")), !c.plain13) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("mnuSOASummary3")), !c.plain13) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("chkPHICOptional")), client == QLatin1String("RUF")) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("mnuRequestRefund")), client == QLatin1String("QZB")) << c.client;
        // FROTEN is the only client in the table that hides these three buttons.
        for (const char *name : {"cmdSpecialProcedure", "cmdRedeem", "cmdRedeemDL"})
            EXPECT_EQ(shownOn(s, QString::fromLatin1(name)), client != QLatin1String("FROTEN")) << c.client << name;
        EXPECT_FALSE(s->tabs()->isTabVisible(3)) << c.client;
        // Tab 4, the control number label and the medicare label show only for VELK; tab 3 is
        // hidden for every client in the table.
        EXPECT_EQ(s->tabs()->isTabVisible(4), c.velk) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("lblControlNum")), c.velk) << c.client;
        EXPECT_EQ(shownOn(s, QStringLiteral("lblMedicareType(2)")), c.velk) << c.client;
        // The control number text is filled only when the VELK controls are shown and is otherwise
        // empty.
        EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblControlNum"))->text(), c.velk ? QStringLiteral("OPD202603000030") : QString()) << c.client;
        EXPECT_FALSE(s->DirectPrintSOA);
    }
    // Tab 3 is hidden again each time the window becomes active.
    frmOutPatient *s = f.screen();
    auto *workspace = f.main.findChild<QMdiArea *>();
    auto *screenWindow = qobject_cast<QMdiSubWindow *>(s->parentWidget());
    // A second sub-window takes activation away so that switching back runs the screen's
    // activation handling again.
    QMdiSubWindow *other = workspace->addSubWindow(new QWidget);
    other->show();
    workspace->setActiveSubWindow(other);
    // Tab 3 is forced visible while the screen is inactive, so the check below can only pass if
    // reactivation hides it.
    s->tabs()->setTabVisible(3, true);
    workspace->setActiveSubWindow(screenWindow);
    EXPECT_FALSE(s->tabs()->isTabVisible(3));
}

TEST(OutPatientOpening, RightsSwitchTheScreenAndClosingRestoresTheMainWindow)
{
    struct Case {
        const char *user;
        bool discharge, update, reports, account, revoke, hbps, statements;
    } cases[] = {
        {"admin", true, true, true, true, true, true, true},
        {"clerk", true, true, true, true, false, true, true},
        {"viewer", false, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        // The signed-in user is fixed when the fixture is built, so each user needs a fixture of
        // its own.
        OutPatientFixture f(QString::fromLatin1(c.user));
        frmOutPatient *s = f.open(QStringLiteral("260450B"));
        ASSERT_NE(s, nullptr) << c.user;
        EXPECT_EQ(s->optionButton(2)->isEnabled(), c.discharge) << c.user;
        EXPECT_EQ(s->optionButton(0)->isEnabled(), c.update) << c.user;
        EXPECT_EQ(s->optionButton(1)->isEnabled(), c.update) << c.user;
        EXPECT_EQ(s->optionButton(5)->isEnabled(), c.reports) << c.user;
        EXPECT_EQ(s->optionButton(6)->isEnabled(), c.account) << c.user;
        // Buttons 3 and 4 close the screen (Next Patient and exit in these tests), and they stay
        // enabled whatever the rights.
        EXPECT_TRUE(s->optionButton(3)->isEnabled()) << c.user;
        EXPECT_TRUE(s->optionButton(4)->isEnabled()) << c.user;
        // WA_ForceDisabled marks a widget disabled in its own right, so this tests the revoke
        // right apart from any disabled parent.
        EXPECT_EQ(!s->findChild<QWidget *>(QStringLiteral("cmdRevoke"))->testAttribute(Qt::WA_ForceDisabled), c.revoke) << c.user;
        EXPECT_EQ(s->tabs()->isTabEnabled(1), c.hbps) << c.user;
        // The screen's own menus in the main window's menu bar open by the statement tab's right.
        EXPECT_EQ(s->tabs()->isTabEnabled(0), c.statements) << c.user;
        for (const char *menu : {"mnuSOAPackage_menu", "mnuHMO_menu"}) {
            const QList<QAction *> bar = f.main.menuBar()->actions();
            QAction *shown = s->findChild<QMenu *>(QString::fromLatin1(menu))->menuAction();
            EXPECT_TRUE(bar.contains(shown)) << c.user << " " << menu;
            EXPECT_EQ(shown->isEnabled(), c.statements) << c.user << " " << menu;
        }
        // The global flag mirrors the update right, which also drives option buttons 0 and 1
        // above.
        EXPECT_EQ(core::g().CanUpdateBill, c.update) << c.user;
        EXPECT_EQ(s->tabs()->currentIndex(), 0) << c.user;

        // Exit: the keys are emptied, the screen is no longer open, and the main window's commands
        // are back to what the rights allow.
        f.main.FormDeActivate();
        s->optionButton(4)->click();
        EXPECT_FALSE(core::g().OutPatientOpen) << c.user;
        // The object can still be read after exit, but its keys are empty and it is no longer
        // registered as open.
        EXPECT_EQ(s->IDNum(), QString()) << c.user;
        EXPECT_EQ(s->hospNum(), QString()) << c.user;
        EXPECT_EQ(core::openBillingScreen(core::ScreenKind::OutPatient), nullptr) << c.user;
        EXPECT_EQ(f.main.menuEntry(QStringLiteral("mnuReports"))->isEnabled(), c.reports) << c.user;
    }
}

TEST(OutPatientOpening, EscapeAndNextPatientCloseTheScreen)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    // Escape is sent to a text box inside the screen, not to the window, and it still closes the
    // screen.
    QTest::keyClick(s->box(QStringLiteral("txtAccount")), Qt::Key_Escape);
    EXPECT_FALSE(core::g().OutPatientOpen);
    EXPECT_EQ(f.screen(), nullptr);
    s = f.open(QStringLiteral("260450B"));
    s->optionButton(3)->click();
    EXPECT_FALSE(core::g().OutPatientOpen);
    EXPECT_EQ(f.screen(), nullptr);
    // The close box unloads the same way.
    s = f.open(QStringLiteral("260450B"));
    s->parentWidget()->close();
    EXPECT_FALSE(core::g().OutPatientOpen);
    EXPECT_EQ(f.screen(), nullptr);
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

// On a small screen (1024x600) the screen fills the workspace and its controls scroll: every one
// is reached whole, the professional fees under the statement bar included, and the status bar
// stays in sight.
TEST(OutPatientOpening, OnASmallScreenEveryControlScrollsIntoSight)
{
    OutPatientFixture f;
    // The remaining checks mean nothing at full size, so the test stops if the main window cannot
    // be shrunk.
    ASSERT_TRUE(testing_support::sizeAsSmallScreen(f.main));
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_TRUE(s);
    // The statement tab must be current, because grdPF and the fee boxes sit on its page.
    s->tabs()->setCurrentIndex(0);
    auto *workspace = f.main.findChild<QMdiArea *>();
    auto *scroll = s->findChild<QScrollArea *>(QStringLiteral("scrScreen"));
    ASSERT_TRUE(workspace && scroll);
    EXPECT_TRUE(workspace->viewport()->rect().contains(s->parentWidget()->geometry())) << "the screen's window fits the workspace";
    // The names run from the header (txtHospNum) down to the option buttons, and each must scroll
    // fully into the workspace viewport.
    for (const char *name : {"cmdRefresh", "cmdStatementOfAccounts(4)", "txtTotalDue", "txtCreditLimit", "grdPF", "txtAmountPF", "txtExcessPF",
                             "cmdOption(0)", "txtHospNum"})
        EXPECT_TRUE(testing_support::reachable(*workspace, *scroll, s->findChild<QWidget *>(QString::fromLatin1(name)))) << name;
    auto *status = s->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    // The status bar's origin is mapped into viewport coordinates so its rectangle can be compared
    // with the viewport's own.
    const QRect statusSeen(status->mapTo(workspace->viewport(), QPoint(0, 0)), status->size());
    EXPECT_TRUE(status->isVisible() && workspace->viewport()->rect().contains(statusSeen)) << "the status bar under the scrolled controls";
}
