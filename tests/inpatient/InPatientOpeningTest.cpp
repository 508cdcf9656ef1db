/*
 * Checks what the in-patient screen shows when the fixture's finder opens an admission: header
 * boxes, title, registry entry, log remarks, the VIP marker, client-dependent controls, rights,
 * the receivable split, the toolbar marker, the approval-slip grid, the statement source and the
 * layout on a small screen. Most tests call f.open with an admission number, and the next opening
 * closes the screen before it, so one ScreenFixture walks through several admissions. Client cases
 * set ClientName and the HMO and loyalty flags on core::g() before opening, because the screen
 * reads them while it loads. Rows are changed with f.run or f.db().execute before an open, or
 * before a cmdRefresh_Click that reloads them.
 */
#include "ScreenFixture.h"

#include "core/BillingScreens.h"
#include "grid/ctlGrid.h"
#include "statements/StatementCommands.h"
#include "platform/ui/DatePicker.h"
#include "support/SmallScreen.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

using testing_support::boxText;
using testing_support::ScreenFixture;
using testing_support::shownOn;
using inpatient::frmInPatient;

TEST(InPatientOpening, FinderOpensTheAdmissionAndTheNextOpeningClosesIt)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(core::g().InPatientOpen);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(s->parentWidget())) << "a child window of the main window";
    EXPECT_EQ(s->windowTitle(), QStringLiteral("PERSONAL (Package: NORMAL SPONTANEOUS DELIVERY PACKAGE)"));
    EXPECT_EQ(boxText(s, "txtIDNum"), QStringLiteral("260306"));
    EXPECT_EQ(boxText(s, "txtHospNum"), QStringLiteral("100236"));
    // Other windows read the open admission and its room through the finder's registry.
    core::BillingScreen *registered = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->admissionNumberText(), QStringLiteral("260306"));
    EXPECT_EQ(registered->roomText(), boxText(s, "txtRoom"));
    EXPECT_FALSE(registered->roomText().isEmpty());
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_EQ(s->statusText(), QStringLiteral("Press F1 FUNCTION Key to VIEW Patient Master File Information."));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(), QStringLiteral("Discharge (Close Bill)"));
    // remarks() is the running log, and each opening appends "Open Patient Info <admission>;".
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Open Patient Info 260306;")));
    EXPECT_FALSE(f.vipShown());
    EXPECT_TRUE(f.prompter.messages.isEmpty());

    // A VIP admission: the old screen writes its closing first; the main window shows "VIP".
    s = f.open(QStringLiteral("260309"));
    // The old screen's close remark sits between the two openings, so the close is written before
    // the new admission loads.
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Open Patient Info 260306;Close Patient Info 260306;Open Patient Info 260309;")));
    EXPECT_TRUE(f.vipShown());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("PERSONAL"));

    // The next opening hides it again; a billed admission offers "Recall".
    s = f.open(QStringLiteral("260315"));
    EXPECT_FALSE(f.vipShown());
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(), QStringLiteral("Recall"));
    // Flushing deferred deletes removes the replaced screens, leaving a single frmInPatient under
    // the main window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.main.findChildren<frmInPatient *>().size(), 1) << "one instance";
}

TEST(InPatientOpening, AnAdmissionThatDoesNotOpenLoadsSilently)
{
    ScreenFixture f(QStringLiteral("viewer"));
    core::BillingScreen *screen = core::newBillingScreen(core::ScreenKind::InPatient);
    screen->setAdmissionNumber(QStringLiteral("260306"));
    // Because this hospital number does not match admission 260306, the load fails quietly: there
    // is no message, the boxes stay empty, the default title stays and no open remark is written.
    screen->setHospNum(QStringLiteral("999999"));  // not this admission's patient
    screen->selectFirstTab();
    screen->showModeless();
    auto *s = qobject_cast<frmInPatient *>(screen->window());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(s->tabs()->currentIndex(), 0) << "switching the tab off selects no other";
    EXPECT_EQ(boxText(s, "txtIDNum"), QString());
    EXPECT_EQ(boxText(s, "txtRoom"), QString());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("In-Patient Billing Procedures"));
    EXPECT_FALSE(f.remarks().contains(QStringLiteral("Open Patient Info")));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(), QStringLiteral("Discharge (Close Bill)"));
    EXPECT_EQ(s->statusText(), QStringLiteral("Press F1 FUNCTION Key to VIEW Patient Master File Information."));
    // The rights still apply: a user without a rights row has every guarded control off.
    EXPECT_FALSE(s->optionButton(0)->isEnabled());
    EXPECT_FALSE(s->tabs()->isTabEnabled(0));
    // Option 6 stays enabled even without rights, while option 0 and tab 0 are off.
    EXPECT_TRUE(s->optionButton(6)->isEnabled());
}

TEST(InPatientOpening, ClientCodesAndSettingsSwitchTheControls)
{
    struct Case {
        const char *client;
        bool loyalty, itemized, tabular;
        // shown and hidden are control names checked with shownOn; dropDowns and plain are
        // statement-button indexes expected with and without the arrow style.
        std::vector<const char *> shown;
        std::vector<const char *> hidden;
        std::vector<int> dropDowns;  // statement buttons with their arrow
        std::vector<int> plain;
    };
    // Each row opens billed admission 260315 under one client code and flag set. The first SRMC
    // row is the baseline. Later SRMC rows change one flag each: itemized shows button 8 with an
    // arrow and mnuItemized, tabular shows button 8 plain without mnuItemized, and loyalty shows
    // the redeem buttons.
    const std::vector<Case> cases = {
        {"SRMC", false, false, false, {"cmdSpecialProcedure", "cmdRefresh"},
         {"cmdTransfer", "cmdRedeem", "cmdRedeemDL", "cmdStatementOfAccounts(8)", "mnuItemized", "mnuOriginalbyDept",
          "mnuSOASummary3", "mnuPHICPackage", "chkPF", "optPaymentOption(0)", "fraNotices", "cmdDeleteDoctor",
          "mnuRequestRefund", "lblMedicareType(2)", "lblControlNum", "chkLOADate", "dtpLOADate"},
         {2, 4, 5}, {1, 3, 8}},
        {"VELK", false, false, false, {"lblMedicareType(2)", "lblControlNum", "lblMedicareType(0)", "lblMedicareType(1)"}, {"cmdTransfer"}, {}, {}},
        {"RUF", false, false, false, {"cmdTransfer", "chkLOADate", "dtpLOADate"}, {}, {}, {}},
        {"KEPO", false, false, false, {"cmdStatementOfAccounts(8)"}, {"mnuItemized"}, {}, {8}},
        {"SRMC", false, true, false, {"cmdStatementOfAccounts(8)", "mnuItemized"}, {}, {8}, {}},
        {"SRMC", false, false, true, {"cmdStatementOfAccounts(8)"}, {"mnuItemized"}, {}, {8}},
        {"TNV", false, false, false, {"mnuOriginalbyDept", "mnuSOASummary3", "mnuPHICPackage"}, {}, {1, 3}, {}},
        {"XAMP", false, false, false, {"chkPF"}, {}, {}, {}},
        {"QAV", false, false, false, {"optPaymentOption(0)", "optPaymentOption(1)", "optPaymentOption(2)"}, {"fraNotices"}, {}, {}},
        {"NEKLI", false, false, false, {"fraNotices"}, {"optPaymentOption(0)"}, {}, {}},
        {"SRMC", true, false, false, {"cmdRedeem", "cmdRedeemDL"}, {"cmdDeleteDoctor"}, {}, {}},
        {"FROTEN", true, false, false, {"cmdDeleteDoctor"}, {"cmdRedeem", "cmdRedeemDL", "cmdSpecialProcedure"}, {}, {}},
        {"QZB", false, false, false, {"mnuRequestRefund"}, {}, {}, {}},
        // A code in another case or with blanks is any other client.
        {"velk", false, false, false, {}, {"lblMedicareType(2)", "lblControlNum"}, {}, {1, 3}},
        {"TNV ", false, false, false, {}, {"mnuOriginalbyDept"}, {}, {1, 3}},
        {" XAMP", false, false, false, {}, {"chkPF"}, {}, {}},
    };
    ScreenFixture f;
    auto &g = core::g();
    // All four globals are set on every pass, because they keep their values from the previous
    // case while the same fixture reopens the screen.
    for (const Case &c : cases) {
        const QString client = QString::fromLatin1(c.client);
        g.ClientName = client;
        g.isLoyaltyCard = c.loyalty;
        g.isHMOItemized = c.itemized;
        g.isHMOTabular = c.tabular;
        frmInPatient *s = f.open(QStringLiteral("260315"));
        ASSERT_NE(s, nullptr) << c.client;
        for (const char *name : c.shown)
            EXPECT_TRUE(shownOn(s, QString::fromLatin1(name))) << c.client << " " << name;
        for (const char *name : c.hidden)
            EXPECT_FALSE(shownOn(s, QString::fromLatin1(name))) << c.client << " " << name;
        for (int i : c.dropDowns)
            EXPECT_TRUE(s->statementButton(i)->dropDownStyle()) << c.client << " button " << i;
        for (int i : c.plain)
            EXPECT_FALSE(s->statementButton(i)->dropDownStyle()) << c.client << " button " << i;
        // Tab 6 is visible only for the exact code VELK; the lower-case "velk" row leaves it
        // hidden.
        EXPECT_EQ(s->tabs()->isTabVisible(6), client == QLatin1String("VELK")) << c.client;
        // The billed admission reads "Recall", but one client always reads "Close Bill".
        EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(),
                  client == QLatin1String("XAMP") ? QStringLiteral("Close Bill") : QStringLiteral("Recall"))
            << c.client;
        if (client == QLatin1String("VELK")) {
            EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QStringLiteral("M"));
            // For VELK the medicare type reads M and the control number IPD202603000001.
            EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblControlNum"))->text(), QStringLiteral("IPD202603000001"));
        }
        if (client == QLatin1String("QZB")) {
            EXPECT_TRUE(s->box(QStringLiteral("txtCreditLimit"))->isEnabled()) << "admin's letters hold S";
            EXPECT_EQ(boxText(s, "txtRoom"), QStringLiteral("105 - WARD"));
        }
    }
}

TEST(InPatientOpening, CreditLimitBoxFollowsTheLetterSInAnyCase)
{
    struct Case {
        const char *rights;
        bool enabled;
    };
    // S is matched in either case: "Cs" enables the box, "C" does not, and "ACEKST" does.
    const Case cases[] = {{"Cs", true}, {"C", false}, {"ACEKST", true}};
    ScreenFixture f(QStringLiteral("clerk"));
    core::g().ClientName = QStringLiteral("QZB");
    for (const Case &c : cases) {
        // The rights are written and the clerk logs in again, so the session holds the new rights
        // before the screen opens.
        f.db().execute(db::Statement("update Billing..tbSecUser set UserRights = ? where UserID = 'clerk'").arg(QString::fromLatin1(c.rights)));
        ASSERT_TRUE(f.session.user.login(QStringLiteral("clerk"), QStringLiteral("clerk2026")));
        frmInPatient *s = f.open(QStringLiteral("260301"));
        EXPECT_EQ(s->box(QStringLiteral("txtCreditLimit"))->isEnabled(), c.enabled) << c.rights;
    }
}

TEST(InPatientOpening, AdmissionDisplayFillsHeaderAndState)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    // Dates are shown as MM/dd/yyyy and times as hh:mm with AM or PM.
    EXPECT_EQ(boxText(s, "txtAdmDate"), QStringLiteral("03/10/2026"));
    EXPECT_EQ(boxText(s, "txtAdmTime"), QStringLiteral("04:00 AM"));
    EXPECT_EQ(s->AdmissionTime, QStringLiteral("04:00 AM"));
    for (const char *empty : {"txtDcrDate", "txtDcrTime", "txtBillingDate", "txtBillingTime"})
        EXPECT_EQ(boxText(s, empty), QString()) << empty;
    EXPECT_EQ(s->DischargeTime, QString());
    // With no account the box shows only the separator " - "; admission 260302 below shows the
    // "code - name" form.
    EXPECT_EQ(boxText(s, "txtAccount"), QStringLiteral(" - "));
    EXPECT_EQ(boxText(s, "txtRoom"), QStringLiteral("206"));
    EXPECT_EQ(boxText(s, "txtOriginalRoom"), QStringLiteral("206"));
    EXPECT_EQ(boxText(s, "txtRoomRate"), QStringLiteral("2200"));
    EXPECT_EQ(s->RoomClass, QStringLiteral("B"));
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("0.00"));
    EXPECT_EQ(s->BaseCreditLimit, QStringLiteral("0.00"));
    EXPECT_EQ(s->PatientClassification, QStringLiteral("HC"));
    EXPECT_EQ(boxText(s, "txtPatientName(0)"), QStringLiteral("SANTOS"));
    EXPECT_EQ(s->PatientFullName, QStringLiteral("SANTOS, NORMA MANALO"));
    EXPECT_TRUE(s->PatientAddress.startsWith(QStringLiteral("ROMULO BLVD. SAN ISIDRO "))) << s->PatientAddress.toStdString();
    EXPECT_EQ(s->PatientSex, QStringLiteral("F"));
    // The screen copies the patient's age to core::g().CurrentPatientAge, where other windows can
    // read it.
    EXPECT_EQ(core::g().CurrentPatientAge, s->PatientAge);
    EXPECT_FALSE(s->PatientAge.isEmpty());
    EXPECT_EQ(s->SurgicalFee, db::Money::fromInt(20000));
    EXPECT_EQ(s->AnesthesiologyFee, db::Money::fromInt(10000));
    // Without a cash-basis row every cost-centre setting is off and the guarantees are empty.
    EXPECT_EQ(s->AccountSettingFlags.size(), 37);
    EXPECT_FALSE(s->accountSetting(QStringLiteral("okeyDR")));
    EXPECT_TRUE(s->accountSetting(QStringLiteral("Okeyph")));
    EXPECT_EQ(boxText(s, "txtCheck"), QString());
    EXPECT_FALSE(shownOn(s, QStringLiteral("txtOPDNum")));

    // The display alone (as after a recall) writes the name first-name first.
    s->DisplayAdmission();
    EXPECT_EQ(s->PatientFullName, QStringLiteral("NORMA MANALO SANTOS"));

    // A credit line, a service patient, a company account.
    s = f.open(QStringLiteral("260302"));
    // A credit line shows with two decimals, 50000.00, and the account code also goes to the box's
    // Tag property and to receivable row 3.
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("50000.00"));
    EXPECT_EQ(s->PatientClassification, QStringLiteral("SP"));
    EXPECT_EQ(boxText(s, "txtAccount"), QStringLiteral("H0002 - INTELLICARE (ASALUS CORPORATION)"));
    EXPECT_EQ(s->box(QStringLiteral("txtAccount"))->property("Tag").toString(), QStringLiteral("H0002"));
    EXPECT_EQ(boxText(s, "txtAccountTransfer(3)"), QStringLiteral("H0002"));
    EXPECT_EQ(boxText(s, "txtCompany(3)"), QStringLiteral("INTELLICARE (ASALUS CORPORATION)"));

    // A billed stay: its date and time.
    s = f.open(QStringLiteral("260315"));
    // A closed bill fills the billing date and time and the billing clerk.
    EXPECT_EQ(boxText(s, "txtBillingDate"), QStringLiteral("03/15/2026"));
    EXPECT_EQ(boxText(s, "txtBillingTime"), QStringLiteral("08:00 AM"));
    EXPECT_EQ(boxText(s, "txtBillingClerk").isEmpty(), false);
}

TEST(InPatientOpening, PatientClassTexts)
{
    struct Case {
        const char *client;
        const char *patientClass;
        const char *text;
    };
    // For SRMC the class letter maps to a two-letter code, and an unknown or lower-case letter
    // gives an empty text. JOR and ZANTIR spell the class out, and an empty class gives an empty
    // text.
    const Case cases[] = {
        {"SRMC", "H", "HC"}, {"SRMC", "P", "PC"}, {"SRMC", "S", "SP"}, {"SRMC", "X", ""}, {"SRMC", "h", ""},
        {"JOR", "H", "HOUSE CASE"}, {"ZANTIR", "P", "PRIVATE CASE"}, {"JOR", "S", "SERVICE PATIENT"}, {"JOR", "", ""},
    };
    ScreenFixture f;
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromLatin1(c.client);
        // The class is written before each open, because the screen reads it while loading.
        f.db().execute(db::Statement("update Patient_Data..tbPatient set PatientClass = ? where IDNum = '260301'").arg(QString::fromLatin1(c.patientClass)));
        frmInPatient *s = f.open(QStringLiteral("260301"));
        EXPECT_EQ(s->PatientClassification, QString::fromLatin1(c.text)) << c.client << " " << c.patientClass;
    }
}

TEST(InPatientOpening, CashBasisLoaAndConsolidatedVisit)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260313"));
    EXPECT_TRUE(s->accountSetting(QStringLiteral("WithPromisoryNote")));
    EXPECT_FALSE(s->accountSetting(QStringLiteral("okeyDR")));
    EXPECT_TRUE(s->accountSetting(QStringLiteral("OkeyICU")));
    EXPECT_TRUE(s->accountSetting(QStringLiteral("OptionalMedicareComputation")));
    EXPECT_TRUE(s->accountSetting(QStringLiteral("cashbasis")));
    EXPECT_FALSE(s->accountSetting(QStringLiteral("Okeyph")));
    // The flags keep their order, with OptionalMedicareComputation as the last entry.
    EXPECT_EQ(s->AccountSettingFlags.last().first, QStringLiteral("OptionalMedicareComputation"));
    EXPECT_EQ(boxText(s, "txtCheck"), QStringLiteral("1500"));
    EXPECT_EQ(boxText(s, "txtCard"), QStringLiteral("0"));
    EXPECT_EQ(boxText(s, "txtLOA"), QStringLiteral("2000"));

    // One client shows the LOA date; 1 January 1900 or none means no date: unticked, today.
    core::g().ClientName = QStringLiteral("RUF");
    s = f.open(QStringLiteral("260313"));
    EXPECT_TRUE(s->control<QCheckBox>(QStringLiteral("chkLOADate"))->isChecked());
    EXPECT_EQ(s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->date(), QDate(2026, 3, 15));
    // A LOA date of 1 January 1900 counts as no date, the same as having no cash-basis row: the
    // box is unticked and the picker shows today.
    f.run(QStringLiteral("update Billing..tbBillCashBasis set LOADate = '1900-01-01 00:00:00' where IDNum = '260313'"));
    s = f.open(QStringLiteral("260313"));
    EXPECT_FALSE(s->control<QCheckBox>(QStringLiteral("chkLOADate"))->isChecked());
    EXPECT_EQ(s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->date(), QDate::currentDate());
    s = f.open(QStringLiteral("260306"));  // no cash-basis row at all
    EXPECT_FALSE(s->control<QCheckBox>(QStringLiteral("chkLOADate"))->isChecked());

    // A consolidated visit shows its number; the next admission without one hides it.
    s = f.open(QStringLiteral("260314"));
    EXPECT_TRUE(shownOn(s, QStringLiteral("lblOPDNum")));
    EXPECT_EQ(boxText(s, "txtOPDNum"), QStringLiteral("260428B"));
    s = f.open(QStringLiteral("260301"));
    EXPECT_FALSE(shownOn(s, QStringLiteral("lblOPDNum")));
    EXPECT_EQ(boxText(s, "txtOPDNum"), QString());
}

TEST(InPatientOpening, RoomWithoutRowsShowsNothingAndGivesNoFee)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("QZB");
    // Room X99 has no rows, so the box shows "X99 - ", the room class is empty and the surgical
    // fee is zero.
    f.run(QStringLiteral("update Patient_Data..tbPatient set RoomID = 'X99' where IDNum = '260301'"));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(boxText(s, "txtRoom"), QStringLiteral("X99 - "));
    EXPECT_EQ(s->RoomClass, QString());
    EXPECT_EQ(s->SurgicalFee, db::Money());
    // A room on file with no accommodation row.
    f.run(QStringLiteral("update Build_File..tbCoRoom set AccomodationID = 'NONE' where RoomID = '101'"));
    f.run(QStringLiteral("update Patient_Data..tbPatient set RoomID = '101' where IDNum = '260301'"));
    s = f.open(QStringLiteral("260301"));
    EXPECT_EQ(boxText(s, "txtRoom"), QStringLiteral("101 - "));
}

TEST(InPatientOpening, AccountDescriptionInTheCaption)
{
    struct Case {
        const char *admission;
        const char *account;
        const char *caption;
    };
    // An account code not on file, such as ZZZ01, gives PERSONAL, the same as having no account.
    const Case cases[] = {
        {"260302", "H0002", "HEALTH MAINTENANCE ORGANIZATION"},  // the business class's description
        {"260305", "C0001", "SAN MIGUEL CORPORATION"},           // a class without description: the company
        {"260301", "", "PERSONAL"},                               // no company
        {"260301", "ZZZ01", "PERSONAL"},
    };
    ScreenFixture f;
    for (const Case &c : cases) {
        f.db().execute(db::Statement("update Patient_Data..tbPatient set AccountNum = ? where IDNum = ?")
                           .arg(QString::fromLatin1(c.account)).arg(QString::fromLatin1(c.admission)));
        EXPECT_EQ(f.open(QString::fromLatin1(c.admission))->windowTitle(), QString::fromLatin1(c.caption)) << c.admission << " " << c.account;
    }
}

TEST(InPatientOpening, ReceivableSplitFillsTheRowsAndTheCompanyItems)
{
    ScreenFixture f;
    // Reads receivable amount boxes 0, 1, 2, 4 and 5; slot 3 is the primary account row and is
    // checked separately.
    auto amounts = [](frmInPatient *s) {
        QStringList out;
        for (int slot : {0, 1, 2, 4, 5})
            out << boxText(s, QStringLiteral("txtTransferAmount(%1)").arg(slot).toLatin1().constData());
        return out;
    };
    // Enabled state of the five company menu items, mnuCompany1 to mnuCompany5.
    auto enabled = [](frmInPatient *s) {
        QList<bool> out;
        for (int n = 1; n <= 5; ++n)
            out << s->menuItem(QStringLiteral("mnuCompany%1").arg(n))->isEnabled();
        return out;
    };

    // Not split: the company rows blank and their items off; the primary row keeps the account.
    frmInPatient *s = f.open(QStringLiteral("260302"));
    // An adjustment row with no company split still leaves every company row blank and every item
    // off.
    f.run(QStringLiteral("insert into Billing..tbParsMultipleAdjustment (IDNum, Amount1) values ('260302', 500)"));
    s->cmdRefresh_Click();
    EXPECT_EQ(amounts(s), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(enabled(s), QList<bool>({false, false, false, false, false}));
    EXPECT_EQ(boxText(s, "txtAccountTransfer(3)"), QStringLiteral("H0002"));

    // The demo split with its adjustment (1,500 added to company 1), twice the same.
    s = f.open(QStringLiteral("260315"));
    // Two refreshes give the same 6,500.00, which already includes the 1,500 adjustment, so a
    // reload does not add the adjustment again.
    for (int run = 0; run < 2; ++run) {
        s->cmdRefresh_Click();
        EXPECT_EQ(boxText(s, "txtAccountTransfer(0)"), QStringLiteral("C0002"));
        EXPECT_EQ(boxText(s, "txtCompany(0)"), QStringLiteral("TARLAC ELECTRIC COOPERATIVE"));
        EXPECT_EQ(amounts(s), QStringList({"6,500.00", "0.00", "0.00", "0.00", "0.00"}));
        EXPECT_EQ(enabled(s), QList<bool>({true, false, false, false, false}));
    }

    // Two companies, one a few blanks, a Null amount with an adjustment (written while recalled: a
    // closed bill's split is kept).
    f.run(QStringLiteral("update Patient_Data..tbPatient set BillingDate = NULL where IDNum = '260315'"));
    // Row 2 then reads 250.50, the Null amount taken as zero plus the 250.5 adjustment. Account3
    // holds only blanks, so it counts as no company and item 3 stays off.
    f.run(QStringLiteral("update Billing..tbParsMultipleCompanyMaster set Account2 = 'H0001', Account2Amount = NULL, Account3 = '   ' where IDNum = '260315'"));
    f.run(QStringLiteral("update Billing..tbParsMultipleAdjustment set Amount2 = 250.5 where IDNum = '260315'"));
    f.run(QStringLiteral("update Patient_Data..tbPatient set BillingDate = '2026-03-15 08:00:00' where IDNum = '260315'"));
    s->cmdRefresh_Click();
    EXPECT_EQ(amounts(s), QStringList({"6,500.00", "250.50", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(enabled(s), QList<bool>({true, true, false, false, false}));
    EXPECT_EQ(boxText(s, "txtCompany(1)"), QStringLiteral("MAXICARE HEALTHCARE CORPORATION"));
    // A refresh leaves the screen on tab 0.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

TEST(InPatientOpening, FormOneMarkerStandsOnceOnTheToolbar)
{
    ScreenFixture f;
    // Counts the toolbar actions whose text is "Form 1 Submitted".
    auto markers = [](frmInPatient *s) {
        int n = 0;
        for (QAction *a : s->toolbar()->actions())
            n += a->text() == QLatin1String("Form 1 Submitted");
        return n;
    };
    frmInPatient *s = f.open(QStringLiteral("260324"));
    EXPECT_EQ(markers(s), 1);
    // Showing the admission again does not add a second marker, and the toolbar holds just that
    // one action.
    s->DisplayAdmission();
    EXPECT_EQ(markers(s), 1);
    EXPECT_EQ(s->toolbar()->actions().size(), 1);
    EXPECT_EQ(markers(f.open(QStringLiteral("260301"))), 0);

    // One client reads its own table: a filled user marks, an empty one does not.
    core::g().ClientName = QStringLiteral("RUF");
    // Under RUF, admission 260325, with an empty user in that client's table, gets no marker,
    // while 260328, with a filled user, gets one.
    EXPECT_EQ(markers(f.open(QStringLiteral("260325"))), 0);
    s = f.open(QStringLiteral("260328"));
    EXPECT_EQ(markers(s), 1);
    s->DisplayAdmission();
    EXPECT_EQ(markers(s), 1);
    EXPECT_EQ(s->toolbar()->actions().size(), 1);
}

TEST(InPatientOpening, ApprovalSlipTabListsTheScheduledOperations)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260302"));
    auto *grid = s->findChild<grid::ctlGrid *>(QStringLiteral("grdAppSlip"));
    // The tab is shown twice to check that the grid is rebuilt rather than appended to: it still
    // has 4 rows, the heading plus three slips, and each showing logs the tab click.
    for (int pass = 0; pass < 2; ++pass) {
        s->ShowTab(7);
        EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click OR Approval Slip Tab;")));
        ASSERT_EQ(grid->Rows(), 4);
        EXPECT_EQ(grid->GetText(0, 1), QStringLiteral("Ref. #"));
        EXPECT_EQ(grid->GetText(0, 8), QStringLiteral("Requested By"));
        EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("OR000101"));
        EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("3/15/2026 8:00:00 AM"));
        EXPECT_EQ(grid->GetText(1, 4), QStringLiteral("APPENDECTOMY"));
        EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("OR000103"));
        EXPECT_EQ(grid->GetText(3, 6), QString()) << "no anesthesiologist";
        EXPECT_EQ(grid->GetText(3, 8), QStringLiteral("DR. SANTOS"));
        // The description column, column 4, is set to a width of 9000.
        EXPECT_EQ(grid->GetColWidth(4), 9000);
        s->ShowTab(0);
    }
    // No slips: one empty row under the headers.
    s = f.open(QStringLiteral("260301"));
    s->ShowTab(7);
    // The same grid object is reused for the next admission. With no slips it has 2 rows, and the
    // second row is blank and current.
    EXPECT_EQ(grid = s->findChild<grid::ctlGrid *>(QStringLiteral("grdAppSlip")), grid);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->GetText(1, 1), QString());
}

TEST(InPatientOpening, StatementPrintingReadsTheOpenAdmission)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260315"));
    s->cmdRefresh_Click();
    // The statement source reads the open screen. RecordingReports keeps each report's parameter
    // values instead of printing them.
    statements::StatementSource &source = s->statementSource();
    statements::RecordingReports reports;
    statements::StatementCommands commands(source, reports);
    commands.PrintLedgerByDate(QStringLiteral("N"));
    const QVariantList values = reports.last().values;
    ASSERT_FALSE(values.isEmpty());
    // The ledger's values include the admission number, the full name, the billing date and the
    // class code, and its first subreport gets only the admission number.
    EXPECT_TRUE(values.contains(QStringLiteral("260315")));
    EXPECT_TRUE(values.contains(QStringLiteral("PEREZ, ANTONIO CRUZ")));
    EXPECT_TRUE(values.contains(QStringLiteral("03/15/2026")));
    EXPECT_TRUE(values.contains(QStringLiteral("HC")));
    EXPECT_EQ(reports.last().subreports.value(0).values, QVariantList{QStringLiteral("260315")});
    // The rows of the split as the screen shows them; the flag is the screen's.
    EXPECT_EQ(source.Receivables()[0].account, QStringLiteral("C0002"));
    EXPECT_EQ(boxText(s, "txtTransferAmount(0)"), QStringLiteral("6,500.00"));
    // Receivable row 0 of the source matches the shown box: "6,500.00" on screen and Money 6500 in
    // the source.
    EXPECT_EQ(source.Receivables()[0].amount, db::Money::fromInt(6500));
    // Setting direct print through the source sets the screen's own DirectPrintSOA flag.
    source.setDirectPrint(true);
    EXPECT_TRUE(s->DirectPrintSOA);
}

// A long name in a header box (the billing clerk of a closed bill, the account) shows from its
// start, not its end.
TEST(InPatientOpening, HeaderBoxesShowTheStartOfTheirText)
{
    ScreenFixture f;
    inpatient::frmInPatient *s = f.open(QStringLiteral("260315"));
    ASSERT_TRUE(s);
    ASSERT_FALSE(boxText(s, "txtBillingClerk").isEmpty());
    int checked = 0;
    // Every non-empty header box without focus must have its cursor at position 0, which makes a
    // QLineEdit show the start of its text. A focused box is skipped because its cursor follows
    // editing.
    for (QLineEdit *b : s->findChild<QWidget *>(QStringLiteral("fraHeader"))->findChildren<QLineEdit *>()) {
        if (b->text().isEmpty() || b->hasFocus())
            continue;
        EXPECT_EQ(b->cursorPosition(), 0) << b->objectName().toStdString() << ": " << b->text().toStdString();
        ++checked;
    }
    // At least one box must have been checked, so the loop cannot pass with nothing tested.
    EXPECT_GT(checked, 0);
}

// On a small screen (1024x600) the screen fills the workspace and its controls scroll: every one
// is reached whole, the statement bar, the professional fees and the last receivable rows included,
// and the status bar stays in sight.
TEST(InPatientOpening, OnASmallScreenEveryControlScrollsIntoSight)
{
    ScreenFixture f;
    ASSERT_TRUE(testing_support::sizeAsSmallScreen(f.main));
    core::g().ClientName = QStringLiteral("XAMP");  // shows the professional fees
    frmInPatient *s = f.open(QStringLiteral("260315"));
    ASSERT_TRUE(s);
    // Ticking chkPF shows the professional fee frame and its boxes, which are then among the
    // controls that must be reachable.
    s->control<QCheckBox>(QStringLiteral("chkPF"))->setChecked(true);
    auto *workspace = f.main.findChild<QMdiArea *>();
    auto *scroll = s->findChild<QScrollArea *>(QStringLiteral("scrScreen"));
    ASSERT_TRUE(workspace && scroll);
    const QRect frame = s->parentWidget()->geometry();
    // The screen's sub-window frame must lie wholly inside the workspace viewport.
    EXPECT_TRUE(workspace->viewport()->rect().contains(frame)) << "the screen's window fits the workspace";
    // reachable checks that each named control can be scrolled into the workspace in full,
    // including the receivable rows 4 and 5, the last option button and the professional fee
    // boxes.
    for (const char *name : {"cmdRefresh", "cmdStatementOfAccounts(4)", "txtProfFee", "fraProf", "txtAmountPF", "txtExcessPF",
                             "txtCompany(4)", "txtTransferAmount(4)", "txtCompany(5)", "txtTransferAmount(5)", "cmdOption(7)", "txtHospNum"})
        EXPECT_TRUE(testing_support::reachable(*workspace, *scroll, s->findChild<QWidget *>(QString::fromLatin1(name)))) << name;
    auto *status = s->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    // Maps the status bar's origin into the workspace viewport, so that its whole rectangle can be
    // tested as lying inside it.
    const QRect statusSeen(status->mapTo(workspace->viewport(), QPoint(0, 0)), status->size());
    EXPECT_TRUE(status->isVisible() && workspace->viewport()->rect().contains(statusSeen)) << "the status bar under the scrolled controls";
}
