// Every save asks, as it saves, whether its clerk may still make it: the right that opened its window
// taken away, or his login user disabled or deleted at another station after the window opened,
// refuses the save and nothing is written.

#include "ScenarioSupport.h"
#include "accounts/Consolidation.h"
#include "accounts/frmAllocationPayment.h"
#include "accounts/frmLOAInfo.h"
#include "accounts/frmLoyaltyCardRedeem.h"
#include "accounts/frmMasterFileRegistration.h"
#include "accounts/frmPromisory.h"
#include "accounts/frmRefundVoucher.h"
#include "accounts/frmShowAllocation.h"
#include "accounts/frmTransferAccount.h"
#include "accounts/frmUpDateAccountNum.h"
#include "computations/discount/frmDiscountComputation.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "lookup/clsHELP.h"
#include "lookup/frmChargeSearcher.h"
#include "lookup/frmSearch.h"
#include "notices/frmSpecialProcedures.h"
#include "platform/companions/UserRights.h"
#include "stay/StayScreen.h"
#include "support/OtherStation.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <cctype>
#include <functional>
#include <string>
#include <utility>

namespace save_rights {

using namespace scenarios;
using companions::Opening;

namespace {

// Default stay for every Day and every Way that names no admission of its own. The HBPS ways'
// update statements hard-code the same number in their where clause, so those statements only
// reach the opened stay while this value and theirs agree.
const QString kAdmission = QStringLiteral("260312");

// A DemoDay carrying the stay under test, its open screen, and the one-shot hook through which the
// other station's change is made. The parameterised test builds a fresh Day for each change, so no
// change outlives its own run.
struct Day : DemoDay {
    using DemoDay::DemoDay;
    // Bound as the single placeholder of every read() statement and typed into the finder by
    // open(). The test copies the Way's admission here before calling open(), so an override must
    // be in place before the screen opens.
    QString admission = kAdmission;
    // Null until open() succeeds. Set for in-patient and out-patient screens alike, because both
    // windows are reached through the StayScreen base.
    stay::StayScreen *screen = nullptr;
    // Ways that read EntryMode through it only run on the in-patient kind; on an out-patient
    // screen it stays null.
    inpatient::frmInPatient *s = nullptr;  // the screen, when it is the in-patient one

    // The stay found in the finder and its screen opened in front.
    void open(core::ScreenKind kind)
    {
        // The finder has to bring the stay up first: openBillingScreen only hands back a screen of
        // that kind that is already open, and null when none is.
        find(admission);
        core::BillingScreen *open = core::openBillingScreen(kind);
        // A screen that does not open usually leaves a message behind, so the prompter's last text
        // is streamed into the failure to show why.
        ASSERT_TRUE(open) << prompter.lastText().toStdString();
        // Simulated clicks and keys reach the window only once it is active, so every later step
        // depends on this.
        ASSERT_TRUE(testing_support::activate(open->window()));
        // dynamic_cast is used because StayScreen is a plain C++ base, not a Qt meta-object type.
        // A window that does not derive from it leaves screen null and the next assertion stops
        // the run.
        screen = dynamic_cast<stay::StayScreen *>(open->window());
        ASSERT_TRUE(screen);
        // Not asserted here, so open() serves out-patient ways too. openAdmission() is the variant
        // that insists on the in-patient screen.
        s = qobject_cast<inpatient::frmInPatient *>(open->window());
    }
    // For tests that need s, such as those reaching optionButton or the discount button through
    // the in-patient screen.
    void openAdmission()
    {
        // ASSERT_NO_FATAL_FAILURE lifts a fatal assertion inside open() into this function, so it
        // returns early instead of going on with a null screen.
        ASSERT_NO_FATAL_FAILURE(open(core::ScreenKind::InPatient));
        // Fails when the opened screen is not an in-patient one, for example when the admission
        // names an out-patient visit.
        ASSERT_TRUE(s);
    }
    // What one statement of the stay answers, as text.
    QString read(const char *sql)
    {
        // Every statement passed to read() must contain exactly one placeholder, because the
        // admission is always bound to it. Statements about whole tables therefore use "? <> ''":
        // the placeholder is consumed, and for an admission such as 260312 the condition holds on
        // every row.
        const db::Recordset rs = db().execute(db::Statement(QString::fromLatin1(sql)).arg(admission));
        // A statement that returns no row reads "(none)". This keeps a missing row apart from a
        // row whose value is empty text, so a row appearing or vanishing changes the compared
        // state.
        return rs.eof() ? QStringLiteral("(none)") : rs.value(0).toString();
    }
    // The button is looked up by object name on the current screen, so screen must already be set
    // by open().
    QPushButton *button(const char *name) { return screen->control<QPushButton>(QString::fromLatin1(name)); }
    // Each call is one answer in the entry box. The Update Bill way makes four in a row ("RB", an
    // empty one, "1500", "1"), and the order of the calls is the order the box receives them.
    void type(const QString &text) { typeEntry(screen->box(QStringLiteral("txtRevenueEntry")), text); }
    // The other station's change, made once, when the window the save is in has opened.
    std::function<void(Day &)> meanwhile;
    // std::exchange clears meanwhile before the change runs. The change is therefore made at most
    // once even when several dialogs reach this call, and an empty meanwhile afterwards proves it
    // was made.
    void changeMeanwhile()
    {
        if (meanwhile) {
            // A fatal assertion inside the change, such as a failed statement, is lifted here so
            // the caller can stop.
            ASSERT_NO_FATAL_FAILURE(std::exchange(meanwhile, nullptr)(*this));
        }
    }
    // Runs one SQL statement as another workstation on this day's database folder. A non-zero exit
    // fails the run and shows what the station printed.
    void run(const QString &statement)
    {
        // Filled by otherStation and streamed into the assertion message only when the exit code
        // is not 0.
        QString output;
        ASSERT_EQ(testing_support::otherStation(session.folder(), statement, &output), 0) << output.toStdString();
    }
    // The database tool's command at the other station, on this day's folder (after the command's
    // name), its password on standard input.
    void tool(const QString &command, const QStringList &arguments, const QString &password)
    {
        // Collects the tool's printed output so a failure can show it.
        QString output;
        // The argument list is the command, then this day's folder, then the given arguments. The
        // password gets a newline appended so the tool reads it as one typed line. For example,
        // tool("user", {"mario", ...}, pw) runs "user <folder> mario ...".
        ASSERT_EQ(testing_support::otherStationTool(QStringList{command, session.folder()} + arguments, password + QLatin1Char('\n'), &output), 0)
            << output.toStdString();
    }
};

// What the saves write, read back whole: the stay's billing date and ledger, and the number series.
QString written(Day &day)
{
    // Each read becomes one text field, and the fields are joined with '|', so a change in any one
    // table changes the whole string. A ledger of 3 rows summing 4500, for instance, reads
    // "3/4500". Statements with "IDNum = ?" look at this stay only. Those with "? <> ''" take in
    // every row, so writes that land on another stay or in a number series are caught as well.
    return QStringList{day.read("select BillingDate from Patient_Data..tbPatient where IDNum = ?"),
                       day.read("select count(*) || '/' || ifnull(sum(Amount), 0) from Billing..tbBillDailyBill where IDNum = ?"),
                       day.read("select max(LastChargeSlipNumber) from Billing..tbBillChargeSlip where ? <> ''"),
                       day.read("select max(ControlNum) from Billing..tbParsLastNumber where ? <> ''"),
                       day.read("select ifnull(max(CertNum), 0) from Billing..tbParsLastCertNum where ? <> ''"),
                       day.read("select ifnull((select RecordStatus || '/' || ifnull(HBPSStatus, '') from Station..tbNurseDischargeNotice where IDNum = ?), '')"),
                       day.read("select count(*) from Billing..tbBillRoomTransferHistory where IDNum = ?"),
                       day.read("select count(*) from Billing..tbPackage_Transaction where IDNum = ?"),
                       day.read("select count(*) || '/' || ifnull(sum(Points), 0) from Billing..CardTransaction where ? <> ''"),
                       day.read("select ifnull(CutOffClearanceTime, '') from Patient_Data..tbHospitalInfo where ? <> ''"),
                       day.read("select count(*) from Billing..tbBillClearanceLog where ? <> ''"),
                       day.read("select ifnull((select ifnull(Footer1, '') from Billing..tbBillFooter where IDNum = ?), '-')"),
                       day.read("select count(*) || '/' || ifnull(sum(Amount), 0) from Billing..tbBillDailyBill where ? <> ''"),
                       day.read("select count(*) || '/' || ifnull(sum(Amount), 0) from Billing..tbBillDepositAllocation where ? <> ''"),
                       day.read("select ifnull((select Balance || '/' || ifnull(UserID, '') from Billing..tbBillReceivable where IDNum = ?), '')"),
                       day.read("select count(*) from Billing..tbParsPromisory where IDNum = ?"),
                       day.read("select ifnull(max(LastRVNum), 0) from Billing..tbBillRefundVoucherNumber where ? <> ''"),
                       day.read("select count(*) || '/' || ifnull(sum(Benefit), 0) from Medicare..tbMedPHICEstimate where IDNum = ?"),
                       day.read("select count(*) from Patient_Data..tbOutPatient where AdmNum = ?")}
        .join(QLatin1Char('|'));
}

// One way to a save, as the clerk goes: the stay and its screen, the way to the point of saving, the
// save by the clerk's click, and what opened the window the save is made in. The right taken away is
// read from the table that opens that window (companions::openingRight), never from the save's: a
// save that does not ask the right its window opened with writes, and fails its row.
struct Way {
    // The test only drives ways whose save equals its parameter. changesFor also reads this save's
    // own right, beside the opening's.
    companions::Save save;
    // changesFor takes the columns and letters to remove from openingRight(opening), so the
    // removed right is the one that let the window open.
    Opening opening;
    // Used in the scoped trace of each run. saveName turns the first way's text for a save into
    // that test's name.
    const char *what;
    // Runs before the state is first read. Anything it writes, such as the HBPS and revocation
    // set-up statements, is therefore part of the "before" state and is not counted against the
    // save.
    std::function<void(Day &)> ready;   // the screen brought to the point of saving
    // Runs after the prompter's messages are cleared, so only messages raised from here on are
    // searched for the refusal. When inWindow is set, it must itself reach Day::changeMeanwhile,
    // or the test reports that the change was not made.
    std::function<void(Day &)> saving;  // the save, by the clerk's click
    // Overridden for saves that need a stay in a particular condition, for example 260310 for the
    // loyalty, room upgrade and RUV ways.
    QString admission = kAdmission;
    // When false, the test makes the change straight after reading the "before" state, ahead of
    // the whole save path.
    bool inWindow = false;  // the change waits for the window the save is in (Day::changeMeanwhile there)
    // The screen kind Day::open waits for. Out-patient ways set it together with an out-patient
    // admission ending in "B".
    core::ScreenKind screen = core::ScreenKind::InPatient;
    // Passed as the second argument when the Day is built. Ways that depend on a client's screen
    // or menu set it; all others leave it empty.
    const char *client = "";
    // Read with the admission bound and appended after a '|' to written(). A null pointer
    // contributes an empty field, so the comparison covers written() alone.
    const char *stored = nullptr;  // what the save writes beyond written(), read back (? the admission)
};

// The ready step for ways whose screen, just as it opens, already offers the save.
void nothing(Day &) {}
// One button both closes an open account and recalls a closed one. The recall way therefore
// presses it once in ready and again as its save.
void closeOrRecall(Day &day) { testing_support::clickOn(day.screen->optionButton(3)); }
// Option 0 switches the screen into Update Bill entry; the in-patient ways confirm this by reading
// EntryMode.
void enterUpdateBill(Day &day) { testing_support::clickOn(day.screen->optionButton(0)); }

// A window that re-prices the stay's charges, opened by its button and saved.
void repriceInWindow(Day &day, const char *button)
{
    // Registered before the click because the window comes up as a dialog through the prompter,
    // and this handler runs inside the click at the end of the function. References to day and
    // button stay valid because the click happens while this function is still running.
    day.prompter.onDialog([&](QDialog &d) {
        // The dialog is shown and activated here so the handler's simulated clicks reach its
        // controls.
        d.show();
        EXPECT_TRUE(testing_support::activate(&d));
        // The other station's change lands once the window is open and before its save. The
        // refusal must then come from the save's own check, not from the opening of the window.
        day.changeMeanwhile();
        // Set before the save button is clicked, so the confirmation question that the click
        // raises receives Yes.
        day.prompter.answer(ui::Answer::Yes);  // update the charges
        testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
        // The handler's return value is the dialog's result as its caller sees it. Rejected is
        // returned whatever the save did.
        return int(QDialog::Rejected);
    });
    // Clicking opens the re-pricing window, and the handler above runs inside this call.
    testing_support::clickOn(day.button(button));
    // The confirmation question must appear among the messages. This proves the run reached the
    // window's save, so a refusal cannot have come from an earlier step.
    EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(), [](const auto &m) {
        return m.text == QStringLiteral("Are you sure you want to update the patient's charges?");
    })) << "the window's save was reached";
}

// A line of the statement's footer typed in its window and saved; `open` opens the window.
void saveFooter(Day &day, const std::function<void()> &open)
{
    // Only the way the window is opened differs between the two footer ways, so the opening is
    // passed in as open and the typing and saving are shared here.
    day.prompter.onDialog([&day](QDialog &d) {
        d.show();
        EXPECT_TRUE(testing_support::activate(&d));
        day.changeMeanwhile();
        // Object names carrying an index in parentheses address one element of a control array,
        // here the first footer line.
        testing_support::clickOn(d.findChild<QLineEdit *>(QStringLiteral("txtFooter(0)")));
        testing_support::typeKeys(QStringLiteral("PAY AT THE CASHIER"));
        testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
        return int(QDialog::Rejected);
    });
    // Opening the window runs the handler registered above, which fills in the footer and clicks
    // save.
    open();
}

// A specification typed for the visit's special procedure in the window the entry tab's button
// opens beside the screen.
void specifyProcedure(Day &day)
{
    // The special-procedure window opens beside the screen rather than as a prompter dialog, so it
    // is found by name through openWindow instead of with a handler.
    testing_support::clickOn(day.button("cmdSpecialProcedure"));
    // qobject_cast yields null when no window of that name is open or it is of another type, and
    // the next assertion reports the prompter's last text.
    auto *w = qobject_cast<notices::frmSpecialProcedures *>(core::openWindow(QStringLiteral("frmSpecialProcedures")));
    // The prompter's last text explains a window that never opened.
    ASSERT_TRUE(w) << day.prompter.lastText().toStdString();
    // Clicks and keys reach the window only once it is active.
    ASSERT_TRUE(testing_support::activate(w));
    // The grid whose rows list the visit's procedures, one per row below the header.
    ui::FlexGrid *rows = w->mshList();
    // Row 0 is the grid's header, so the search starts at row 1. Each row whose second column
    // holds the procedure code gets a click in its first cell; with several matches, the last one
    // clicked stays selected.
    for (int r = 1; r < rows->Rows(); ++r)
        if (rows->TextMatrix(r, 1) == QLatin1String("C0903BI"))
            testing_support::clickCell(rows, r, 0);
    // The change is made after the row is chosen and before the specification is typed, while the
    // window is open.
    day.changeMeanwhile();
    // Picking the row is expected to move the focus to the specification box; the typing below
    // relies on that.
    EXPECT_TRUE(w->txtSpecification()->hasFocus());
    // Ctrl+A selects any text already in the box, so the typed specification replaces it instead
    // of being appended.
    testing_support::press(Qt::Key_A, Qt::ControlModifier);
    testing_support::typeKeys(QStringLiteral("MRI OF THE CERVICAL SPINE"));
    // The save click; the gate is expected to refuse it.
    testing_support::clickOn(w->cmdSave());
    // The success message must not be the last one shown after the refused save.
    EXPECT_NE(day.prompter.lastText(), QStringLiteral("Specification is successfully saved."));
    // Closes the window whether or not the save was refused.
    testing_support::clickOn(w->cmdExit());
}

// The LOA amount typed in the LOA window its button opens, and saved.
void saveLoa(Day &day)
{
    // The LOA window comes up as a dialog, so this handler fills it in. The cast fails loudly if
    // another dialog arrives first.
    day.prompter.onDialog([&day](QDialog &d) {
        // A dialog of another type throws std::bad_cast here instead of being driven by mistake.
        auto &w = dynamic_cast<accounts::frmLOAInfo &>(d);
        // Shown so that activate() and the clicks below take effect.
        w.show();
        // Clicks and keys reach the window only once it is active.
        EXPECT_TRUE(testing_support::activate(&w));
        // The amount box is a public member of the window, clicked so that the typing lands in it.
        testing_support::clickOn(w.txtLOAAmount);
        // The amount is typed before the change so the window already holds something to save when
        // the right or the user goes.
        testing_support::typeKeys(QStringLiteral("5000"));
        // The change is made after the amount is typed and just before the save, so only the
        // save's own check can refuse it.
        day.changeMeanwhile();
        // The save click, which the gate is expected to refuse.
        testing_support::clickOn(w.cmdSave);
        // The window's success message must not follow the refused save.
        EXPECT_NE(day.prompter.lastText(), QStringLiteral("LOA Details successfully saved."));
        // Rejected is the dialog's result whatever the save did.
        return int(QDialog::Rejected);
    });
    // The button opens the LOA window; the handler above runs inside this click.
    testing_support::clickOn(day.button("cmdLOAInfo"));
}

// The first charge ticked on the confirmation tab the auditor's password opens.
void confirmFirstCharge(Day &day, int tab)
{
    // Clicking the tab raises the auditor's password prompt, and this handler answers it. Its
    // result is whatever the typed line left on the dialog.
    day.prompter.onDialog([](QDialog &d) {
        // Shown so that activate() and the focus check below take effect.
        d.show();
        // Keys reach the prompt only once it is active.
        EXPECT_TRUE(testing_support::activate(&d));
        // The prompt gives its box the focus: the password is typed once it holds it.
        EXPECT_TRUE(testing_support::focusIn(d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))));
        // typeLine ends with Enter, so this both types the password and submits the prompt.
        testing_support::typeLine(QStringLiteral("AUDIT2026"));
        return d.result();
    });
    // The tab index differs by screen kind: the in-patient way passes 6, the out-patient way
    // passes 4.
    testing_support::clickTab(day.screen->tabs(), tab);
    // The tab counts as open only when it is current once the password prompt has been answered.
    ASSERT_EQ(day.screen->tabs()->currentIndex(), tab);
    // The list of charges shown on the confirmation tab, one top-level item per charge.
    auto *list = day.screen->findChild<QTreeWidget *>(QStringLiteral("lvwPxCharges"));
    // At least one charge must be listed for a row to be ticked.
    ASSERT_GT(list->topLevelItemCount(), 0);
    // The change comes after the tab is open with its charges shown and before the tick, so only
    // the tick's own save is tested.
    day.changeMeanwhile();
    // The department's cell, whose box the space bar ticks.
    testing_support::clickCell(list, 0, 0);
    // The click must have made the first row current, or the space bar would tick another row.
    ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
    // The check state is taken before the space bar tick, so the assertion below can compare
    // against it.
    const Qt::CheckState before = list->topLevelItem(0)->checkState(0);
    // Space ticks the current row's box, which is the save under test.
    testing_support::press(Qt::Key_Space);
    // A refused tick must leave the box as it was, because the list shows what is stored.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), before) << "the row shows what is stored";
}

// The ways to every save the gate knows; a save may have several, through windows of different
// openings.
const std::vector<Way> &ways()
{
    using S = companions::Save;
    // Built once, on the first call, and shared by the test and by saveName. A way's position in
    // the list decides which way names its save. The designated initializers must follow the
    // member order of Way, and members left out keep their defaults, such as the kAdmission
    // admission and the in-patient screen.
    static const std::vector<Way> all = {
        {.save = S::Close, .opening = Opening::CloseOption, .what = "close", .ready = nothing, .saving = closeOrRecall},
        {.save = S::Close,
         .opening = Opening::CloseOption,
         .what = "recall",
         .ready =
             [](Day &day) {
                 // The first press closes the account. The saving step then presses the same
                 // button again, which makes the recall the save being tested.
                 closeOrRecall(day);
                 // The closing message confirms that the account is closed before the recall is
                 // tried.
                 ASSERT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
             },
         .saving = closeOrRecall},
        {.save = S::UpdateBill,
         .opening = Opening::UpdateBill,
         .what = "Update Bill",
         .ready =
             [](Day &day) {
                 // Enters Update Bill mode through option 0.
                 enterUpdateBill(day);
                 // The entry mode text confirms that option 0 switched the screen before any entry
                 // is typed.
                 ASSERT_EQ(day.s->EntryMode, QStringLiteral("UPDATE BILL"));
                 // First of four entries in the entry box, in the order the box takes them;
                 // together they give Update Bill a line to save.
                 day.type(QStringLiteral("RB"));
                 // The empty entry between the first and third answers.
                 day.type(QString());
                 // Third of the four entries.
                 day.type(QStringLiteral("1500"));
                 // Last of the four entries; Update Bill then has a line to save.
                 day.type(QStringLiteral("1"));
             },
         .saving = [](Day &day) { testing_support::clickOn(day.button("cmdUpdateBill")); }},
        // The doctor's posted fee and its VAT deleted from the entry grid.
        {.save = S::UpdateBill,
         .opening = Opening::UpdateBill,
         .what = "doctor's fee deletion",
         .ready =
             [](Day &day) {
                 // Enters Update Bill mode through option 0.
                 enterUpdateBill(day);
                 // First of two entries that put the doctor's posted fee in the entry grid.
                 day.type(QStringLiteral("MD"));
                 // With these two entries the doctor's posted fee is in the entry grid, and the
                 // delete button is expected to become enabled.
                 day.type(QStringLiteral("1012"));
                 // The way cannot pass without actually reaching the deletion.
                 ASSERT_TRUE(day.button("cmdDeleteDoctor")->isEnabled());
             },
         .saving =
             [](Day &day) {
                 // Answers Yes in advance to the question that the delete click raises.
                 day.prompter.answer(ui::Answer::Yes);
                 // The deletion click, which the gate is expected to refuse.
                 testing_support::clickOn(day.button("cmdDeleteDoctor"));
             }},
        // 100 of the card's points redeemed on the stay of its holder.
        {.save = S::UpdateBill,
         .opening = Opening::UpdateBill,
         .what = "loyalty points",
         .ready =
             [](Day &day) {
                 // The redemption button is expected to be enabled once the screen is in Update
                 // Bill mode.
                 enterUpdateBill(day);
                 // Asserts the button is enabled, so the saving step's click opens the redemption
                 // window.
                 ASSERT_TRUE(day.button("cmdRedeem")->isEnabled());
             },
         .saving =
             [](Day &day) {
                 // Handles the redemption window that the button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     w.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&w));
                     // The change is made as soon as the window is open, before any field is
                     // filled.
                     day.changeMeanwhile();
                     // Fields are set directly rather than by keys; ticking this box is what takes
                     // the card number below.
                     w.chkWithCard->setChecked(true);
                     // setText does not emit the editing signals that typing would, so the card's
                     // validation is not run by this line.
                     w.txtCardNo->setText(QStringLiteral("100264"));
                     // The card's validation is called directly and must succeed before the amount
                     // is entered.
                     EXPECT_TRUE(w.txtCardNo_Validate());
                     // The amount of points to redeem, set directly like the card number.
                     w.txtAmount->setText(QStringLiteral("100"));
                     // The accept click is the save.
                     testing_support::clickOn(w.cmdAccept);
                     // The dialog's result is returned as it stands after the click.
                     return w.result();
                 });
                 // The button opens the redemption window; the handler above runs inside this
                 // click.
                 testing_support::clickOn(day.button("cmdRedeem"));
             },
         .admission = QStringLiteral("260310"),
         .inWindow = true},
        // A package deal chosen in the package window of the Update Bill entry and saved.
        {.save = S::UpdateBill,
         .opening = Opening::UpdateBill,
         .what = "package",
         .ready =
             [](Day &day) {
                 // Enters Update Bill mode through option 0.
                 enterUpdateBill(day);
                 // The package window opens beside the screen, not as a prompter dialog.
                 testing_support::clickOn(day.button("cmdPackage"));
                 // Looked up by name because the window is not a prompter dialog.
                 QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry"));
                 // The prompter's last text explains a window that never opened.
                 ASSERT_TRUE(package) << day.prompter.lastText().toStdString();
                 // Keys reach the window only once it is active.
                 ASSERT_TRUE(testing_support::activate(package));
                 // The package code box takes the typing below.
                 testing_support::clickOn(package->findChild<QLineEdit *>(QStringLiteral("txtPackageCode")));
                 // The package code is typed into the package window.
                 testing_support::typeKeys(QStringLiteral("PKG003"));
                 // Return enters the typed package code, so the window holds a package before the
                 // save.
                 testing_support::press(Qt::Key_Return);
             },
         .saving =
             [](Day &day) {
                 // Looked up again by name, because the pointer found in ready was local to that
                 // step.
                 QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry"));
                 // The package window must still be open at the point of saving.
                 ASSERT_TRUE(package);
                 // The button named Command2 is the window's save.
                 testing_support::clickOn(package->findChild<QPushButton *>(QStringLiteral("Command2")));
                 // The window's success message must not be the last one after the refused save.
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
                 package->close();
             }},
        {.save = S::AdjustBill,
         .opening = Opening::AdjustBill,
         .what = "Adjust Bill",
         .ready =
             [](Day &day) {
                 // Option 1 switches the screen to Adjust Bill entry.
                 testing_support::clickOn(day.screen->optionButton(1));
                 // The entry mode text confirms option 1 switched the screen.
                 ASSERT_EQ(day.s->EntryMode, QStringLiteral("ADJUST BILL"));
                 // Set only inside the handler, so the assertion below proves that the
                 // posted-charge picker came up.
                 bool picked = false;
                 // The clerk picks the first posted supply line and takes back part of it.
                 day.prompter.onDialog([&](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     posted.show();
                     // Clicks reach the picker only once it is active.
                     EXPECT_TRUE(testing_support::activate(&posted));
                     // Row 1 is the first data row below the header, the first posted supply line.
                     testing_support::clickCell(posted.list(), 1, 0);
                     // Return picks the current row.
                     testing_support::press(Qt::Key_Return);
                     // Records that the picker was reached and answered.
                     picked = true;
                     // The picker's result is returned as it stands after Return.
                     return posted.result();
                 });
                 // Typing this entry brings up the picker, whose handler above chooses the line to
                 // adjust.
                 day.type(QStringLiteral("CS"));
                 // Fails if the picker never came up.
                 ASSERT_TRUE(picked);
                 // The part of the picked line to take back, so Adjust Bill has an adjustment to
                 // save.
                 day.type(QStringLiteral("10"));
             },
         .saving = [](Day &day) { testing_support::clickOn(day.button("cmdUpdateBill")); }},
        // The special procedure's specification, from the Update Bill entry and from the Adjust Bill one.
        {.save = S::UpdateBill,
         .opening = Opening::UpdateBill,
         .what = "special procedure (Update Bill)",
         .ready = enterUpdateBill,
         .saving = specifyProcedure,
         .admission = QStringLiteral("260403B"),
         .inWindow = true,
         .screen = core::ScreenKind::OutPatient,
         .client = "RUF",
         .stored = "select count(*) || '/' || ifnull(max(Specification), '') from Billing..tbBillSpecialProcedure where IDNum = ?"},
        {.save = S::AdjustBill,
         .opening = Opening::AdjustBill,
         .what = "special procedure (Adjust Bill)",
         .ready = [](Day &day) { testing_support::clickOn(day.screen->optionButton(1)); },
         .saving = specifyProcedure,
         .admission = QStringLiteral("260403B"),
         .inWindow = true,
         .screen = core::ScreenKind::OutPatient,
         .client = "RUF",
         .stored = "select count(*) || '/' || ifnull(max(Specification), '') from Billing..tbBillSpecialProcedure where IDNum = ?"},
        // 1,500.00 of SAN MIGUEL's remittance allocated to its employee's stay from the main menu: the
        // menu opens for everyone, the save posts to the bill and asks the right to post.
        {.save = S::UpdateBill,
         .opening = Opening::Free,
         .what = "deposit allocation",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The outer handler drives the allocation list. It registers a second handler for
                 // the allocation window that the list's select button opens, then closes the list
                 // with cancel.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &list = dynamic_cast<accounts::frmShowAllocation &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     list.show();
                     // Clicks reach the list only once it is active.
                     EXPECT_TRUE(testing_support::activate(&list));
                     // Finds the remittance and patient by the codes given, bound to this day's
                     // admission.
                     DemoDay::findRemittanceAndPatient(list, QStringLiteral("0045301"), QStringLiteral("100229"), day.admission, true);
                     // Registered before cmdSelect is clicked, because the allocation window opens
                     // inside that click.
                     day.prompter.onDialog([&day](QDialog &a) {
                         // A dialog of another type throws here instead of being driven by
                         // mistake.
                         auto &allocation = dynamic_cast<accounts::frmAllocationPayment &>(a);
                         // Shown so that activate() and the checks below take effect.
                         allocation.show();
                         // Keys reach the window only once it is active.
                         EXPECT_TRUE(testing_support::activate(&allocation));
                         // The change comes once the allocation window is open, before the amount
                         // is typed.
                         day.changeMeanwhile();
                         // The amount box is expected to hold the focus on opening, since the
                         // typing below goes wherever the focus is.
                         EXPECT_EQ(testing_support::focused(), allocation.txtAmount) << testing_support::focusName();
                         // The amount to allocate to the stay, typed where the focus is.
                         testing_support::typeKeys(QStringLiteral("1500"));
                         // The first option button is the allocation's save.
                         testing_support::clickOn(allocation.cmdOptions[0]);
                         // The allocation's success message must not be the last one after the
                         // refused save.
                         EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
                         // The allocation window's result is returned as it stands after the
                         // click.
                         return allocation.result();
                     });
                     // Select opens the allocation window, whose handler above runs inside this
                     // click.
                     testing_support::clickOn(list.cmdSelect);
                     // Cancel then closes the list.
                     testing_support::clickOn(list.cmdCancel);
                     // The list's result is returned after it is closed.
                     return list.result();
                 });
                 // The menu entry opens the allocation list; the outer handler above runs inside
                 // this call.
                 day.chooseInMenuBar(QStringLiteral("Deposit Allocation"), QStringLiteral("Allocation of Deposit"));
             },
         .admission = QStringLiteral("260305"),
         .inWindow = true},
        {.save = S::AccountSettings,
         .opening = Opening::AccountTab,
         .what = "account settings",
         .ready =
             [](Day &day) {
                 // Tab index 4 holds the account settings on the in-patient screen.
                 testing_support::clickTab(day.screen->tabs(), 4);
                 // Toggling the oxygen box gives the save a change to store.
                 testing_support::clickOn(day.screen->control<QCheckBox>(QStringLiteral("chkOxygen")));
             },
         .saving = [](Day &day) { testing_support::clickOn(day.button("cmdSave")); }},
        // "Exclude PHIC" of the Close/Open Account tab, stored as it is clicked.
        {.save = S::AccountSettings,
         .opening = Opening::AccountTab,
         .what = "in-patient Exclude PHIC",
         .ready = [](Day &day) { testing_support::clickTab(day.screen->tabs(), 4); },
         .saving =
             [](Day &day) {
                 // On this tab the box stores its value as soon as it is clicked, so the click
                 // itself is the save.
                 auto *phic = day.screen->control<QCheckBox>(QStringLiteral("chkPHICOptional"));
                 // The state is taken before the click so the assertion can compare against it.
                 const bool before = phic->isChecked();
                 // The click that both toggles the box and saves it.
                 testing_support::clickOn(phic);
                 // A refused click must leave the box as it was, because it shows what is stored.
                 EXPECT_EQ(phic->isChecked(), before) << "the box shows what is stored";
             },
         .client = "RUF",
         .stored = "select ifnull(isPHIC, '') from Patient_Data..tbPatient where IDNum = ?"},
        {.save = S::AccountSettings,
         .opening = Opening::AccountTab,
         .what = "in-patient LOA",
         .ready = [](Day &day) { testing_support::clickTab(day.screen->tabs(), 4); },
         .saving = saveLoa,
         .inWindow = true,
         .stored = "select count(*) || '/' || ifnull(sum(LOAAmount), 0) from Billing..tbBillLOA where IDNum = ?"},
        {.save = S::ClearanceSlip,
         .opening = Opening::ClearanceTab,
         .what = "clearance slip",
         .ready = [](Day &day) { testing_support::clickTab(day.screen->tabs(), 1); },
         .saving = [](Day &day) { testing_support::clickOn(day.button("cmdClearanceSlip")); }},
        // The senior citizen's discount computed in the window of Compute Discount and saved.
        {.save = S::Discount,
         .opening = Opening::DiscountWindow,
         .what = "discount",
         .ready = enterUpdateBill,
         .saving =
             [](Day &day) {
                 // Handles the discount computation window that the discount button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     w.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&w));
                     // The discount type is chosen first; Go and Compute then fill in the
                     // computation that the save would store.
                     testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("CF"));
                     // Go applies the chosen discount type.
                     testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
                     // Compute fills in the computation that the save would store.
                     testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
                     // The change is made after the discount is computed and before it is saved.
                     day.changeMeanwhile();
                     // The save click, which the gate is expected to refuse.
                     testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The button opens the discount window; the handler above runs inside this click.
                 testing_support::clickOn(day.button("cmdDiscount"));
             },
         .inWindow = true},
        // The VAT-exempt line of GOSPA's Update Bill, computed and saved in its window.
        {.save = S::VatExemption,
         .opening = Opening::UpdateBill,
         .what = "VAT exemption",
         .ready =
             [](Day &day) {
                 // Enters Update Bill mode through option 0.
                 enterUpdateBill(day);
                 // For this way's client, the transfer button carries the VAT-exempt caption and
                 // opens the exemption window instead.
                 ASSERT_EQ(day.button("cmdTransfer")->text(), QStringLiteral("Vat-Exempt"));
             },
         .saving =
             [](Day &day) {
                 // Handles the exemption window that the button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // The change is made as soon as the window is open.
                     day.changeMeanwhile();
                     // The revoke button is this window's save.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdRevoke")));
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Vat-Exempt has been successfully saved!"));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The click opens the exemption window; the handler above runs inside it.
                 testing_support::clickOn(day.button("cmdTransfer"));
             },
         .admission = QStringLiteral("260305"),
         .inWindow = true,
         .client = "GOSPA"},
        // The PhilHealth estimate of "With Estimated PHIC", saved in its window.
        {.save = S::PhilHealthEstimate,
         .opening = Opening::StatementTab,
         .what = "PhilHealth estimate",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the estimate window that the statement button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // The change is made as soon as the window is open.
                     day.changeMeanwhile();
                     // The save click, which the gate is expected to refuse.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // Statement button 4 is pressed with the option label given, which opens the
                 // estimate window that the handler above saves.
                 DemoDay::pressStatement(day.screen->tabs(), day.screen->statementButton(4), QStringLiteral("With Estimated PHIC"));
             },
         .inWindow = true},
        // NEKLI's summary statement asks for the footer first.
        {.save = S::Shares,
         .opening = Opening::StatementTab,
         .what = "statement footer (summary)",
         .ready = nothing,
         .saving =
             [](Day &day) { saveFooter(day, [&day] { DemoDay::pressStatement(day.screen->tabs(), day.screen->statementButton(4)); }); },
         .inWindow = true,
         .client = "NEKLI"},
        {.save = S::StatementFooter,
         .opening = Opening::ReportsList,
         .what = "statement footer (Reports list)",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The footer window opens from the Reports list, so the opening step passed to
                 // saveFooter picks it from that list.
                 saveFooter(day, [&day] {
                     // The drop-down is opened at its arrow's rectangle, so the list of reports
                     // shows and the footer entry can be chosen.
                     testing_support::chooseInDropDown(day.screen->optionButton(5), day.screen->optionButton(5)->arrowRect(),
                                                       QStringLiteral("SOA Footer"));
                 });
             },
         .inWindow = true},
        {.save = S::Hbps,
         .opening = Opening::HbpsTab,
         .what = "HBPS",
         .ready =
             [](Day &day) {
                 // The nurse's notice waits for its sheet.
                 day.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260312'"));
                 // The statement just before runs during ready, before the state is read, so the
                 // nurse's record status it sets is part of "before". Its hard-coded IDNum equals
                 // kAdmission.
                 testing_support::clickTab(day.screen->tabs(), 3);
                 // The print button is expected to be enabled once the notice waits for its sheet,
                 // and the print is the save.
                 ASSERT_TRUE(day.button("cmdPrint")->isEnabled());
             },
         .saving = [](Day &day) { testing_support::clickOn(day.button("cmdPrint")); }},
        // The sheet withdrawn, the change made while its question is open.
        {.save = S::RevokeHbps,
         .opening = Opening::RevokeHbpsButton,
         .what = "HBPS revocation",
         .ready =
             [](Day &day) {
                 // The same set-up as the HBPS way, so the sheet can be revoked. It is made during
                 // ready, so it belongs to the "before" state.
                 day.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260312'"));
                 // Tab index 3 is the HBPS tab.
                 testing_support::clickTab(day.screen->tabs(), 3);
                 // Asserts that the revoke button is enabled before the saving step clicks it.
                 ASSERT_TRUE(day.button("cmdRevoke")->isEnabled());
             },
         .saving =
             [](Day &day) {
                 // whileShown runs the change while this question is on screen. The change
                 // therefore lands after the button's click has begun and before the question is
                 // answered.
                 day.prompter.whileShown(QStringLiteral("Are you sure you want to revoke the patient's hospital bill processing sheet ?"),
                                         [&day] { day.changeMeanwhile(); });
                 // The Yes given to the question once the change has been made.
                 day.prompter.answer(ui::Answer::Yes);
                 // The click raises the question; the change and the Yes answer follow within it.
                 testing_support::clickOn(day.button("cmdRevoke"));
             },
         .inWindow = true},
        // The Bill Up To of the HBPS tab, typed in its window.
        {.save = S::BillUpTo,
         .opening = Opening::HbpsTab,
         .what = "Bill Up To",
         .ready = [](Day &day) { testing_support::clickTab(day.screen->tabs(), 3); },
         .saving =
             [](Day &day) {
                 // Handles the Bill Up To window that the button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // The change is made as soon as the window is open.
                     day.changeMeanwhile();
                     // The rate box takes the typing below.
                     testing_support::clickOn(d.findChild<QLineEdit *>(QStringLiteral("txtRate")));
                     // A rate is typed so the window has a value to save.
                     testing_support::typeKeys(QStringLiteral("150"));
                     // The save click, which the gate is expected to refuse.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The click opens the Bill Up To window; the handler above runs inside it.
                 testing_support::clickOn(day.button("cmdUpdateBilled"));
             },
         .inWindow = true,
         .client = "RUF",
         .stored = "select ifnull((select ifnull(BillUpTo, '') || '/' || ifnull(HourlyRate, '') || '/' || ifnull(UpdBillUpToClerk, '')"
                   " from Station..tbNurseDischargeNotice where IDNum = ?), '-')"},
        // The stay moved from 204 to 310: its charges re-priced at the new room's rates.
        {.save = S::RoomUpgrade,
         .opening = Opening::RoomUpgradeButton,
         .what = "room upgrade",
         .ready = enterUpdateBill,
         .saving = [](Day &day) { repriceInWindow(day, "cmdTransfer"); },
         .admission = QStringLiteral("260310"),
         .inWindow = true},
        {.save = S::Ruv,
         .opening = Opening::RuvButton,
         .what = "RUV",
         .ready =
             [](Day &day) {
                 // Points for the item, set in ready so that the RUV computation has values to
                 // price. These rows sit outside written() and are set before the "before" state
                 // is read.
                 day.run(QStringLiteral("update Build_File..tbCoOtherRevenue set RUVPoints = 100 where RevenueID = 'OR' and ItemID = 'OR001'"));
                 // The per-point rates are set in the same way, before the state is read.
                 day.run(QStringLiteral("update Build_File..tbCoRUVValue set ORFeePerPoint = 0.03, SurgeonFeePerPoint = 0.025"));
                 // Enters Update Bill mode after the rates are in place.
                 enterUpdateBill(day);
             },
         .saving = [](Day &day) { repriceInWindow(day, "cmdRUVCompute"); },
         .admission = QStringLiteral("260310"),
         .inWindow = true},
        // The main window's cut-off time, its window open when the other station's change comes.
        {.save = S::BuildFile,
         .opening = Opening::BuildFileMenu,
         .what = "clearance cut-off",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the cut-off window that the menu entry opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // The change is made as soon as the window is open.
                     day.changeMeanwhile();
                     // The save click, which the gate is expected to refuse.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The menu entry opens the cut-off window; the handler above runs inside this
                 // call.
                 day.chooseInMenuBar(QStringLiteral("Build File"), QStringLiteral("Clearance Cut-Off Time"));
             },
         .inWindow = true},
        // A rate of the discount-rate table typed and saved (the entry a client's menu shows).
        {.save = S::DiscountRates,
         .opening = Opening::BuildFileMenu,
         .what = "discount rates",
         .ready = [](Day &day) { day.main->findChild<QAction *>(QStringLiteral("mnuEditDiscountRates"))->setVisible(true); },
         .saving =
             [](Day &day) {
                 // Handles the discount-rates window that the menu entry opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // The discount type is chosen first, then the revenue code and the rate are
                     // filled in.
                     testing_support::chooseInList(d.findChild<QComboBox *>(QStringLiteral("cboDiscountType")), QStringLiteral("EM"));
                     // The revenue code box takes the typing below.
                     testing_support::clickOn(d.findChild<QLineEdit *>(QStringLiteral("txtRevenueID")));
                     // The revenue code for the rate.
                     testing_support::typeKeys(QStringLiteral("PH"));
                     // The rate box takes the typing below.
                     testing_support::clickOn(d.findChild<QLineEdit *>(QStringLiteral("txtRate")));
                     // The rate box may already hold a value; Ctrl+A selects it so the typed rate
                     // replaces it.
                     testing_support::press(Qt::Key_A, Qt::ControlModifier);
                     // The new rate for the chosen type and revenue code.
                     testing_support::typeKeys(QStringLiteral("12.5"));
                     // The change is made after the fields are filled and before the update.
                     day.changeMeanwhile();
                     // The update click is this window's save.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdUpdate")));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The menu entry opens the discount-rates window; the handler above runs inside
                 // this call.
                 day.chooseInMenuBar(QStringLiteral("Build File"), QStringLiteral("Discount Rates"));
             },
         .inWindow = true,
         .stored = "select count(*) || '/' || ifnull(sum(Rate), 0) from Build_File..tbCoDiscountRates where ? <> ''"},
        // Every department cleared by hand in the clearance window of the notice status list.
        {.save = S::ClearanceOverride,
         .opening = Opening::NoticeStatusButton,
         .what = "clearance override",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The toolbar button opens the notice status list beside the screen, found by
                 // name below.
                 day.clickToolbar("DischargeStatus");
                 // Looked up by name because the status list is not a prompter dialog.
                 QWidget *status = core::openWindow(QStringLiteral("frmDischargeNoticeStatus"));
                 // The prompter's last text explains a window that never opened.
                 ASSERT_TRUE(status) << day.prompter.lastText().toStdString();
                 // Clicks reach the window only once it is active.
                 ASSERT_TRUE(testing_support::activate(status));
                 // The list whose rows show the notices, one per stay.
                 auto *list = status->findChild<QTreeWidget *>(QStringLiteral("lvwData"));
                 // The list may fill after the window opens. This waits up to 10 seconds for a row
                 // whose first column shows the admission; rowShowing's result counts as found
                 // only when it is 0 or more.
                 ASSERT_TRUE(QTest::qWaitFor([&] { return testing_support::rowShowing(*list, 0, day.admission) >= 0; }, 10000));
                 // The stay's row is clicked, so the clearance window that opens next belongs to
                 // this stay.
                 testing_support::clickCell(list, testing_support::rowShowing(*list, 0, day.admission), 0);
                 // Handles the clearance window that the status list's button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // Ticking check-all clears every department at once before the save.
                     testing_support::clickOn(d.findChild<QCheckBox *>(QStringLiteral("chkCheckAll")));
                     // The change is made after every department is ticked and before the save.
                     day.changeMeanwhile();
                     // The window's first option button is its save.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdOptions(0)")));
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The status list's button of the same name opens the clearance window; the
                 // handler above runs inside this click.
                 testing_support::clickOn(status->findChild<QPushButton *>(QStringLiteral("cmdOptions(0)")));
                 // The status list is closed once the clearance window is done.
                 status->close();
             },
         .inWindow = true,
         .stored = "select ifnull(XRClearDate, '') || '/' || ifnull(LBClearDate, '') || '/' || ifnull(NUClearDate, '')"
                   " from Station..tbNurseDischargeNotice where IDNum = ?"},
        // A promissory note from the screen's Reports list, saved as the window proposes it.
        {.save = S::Voucher,
         .opening = Opening::ReportsList,
         .what = "promissory note",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the promissory-note window that the Reports list opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &note = dynamic_cast<accounts::frmPromisory &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     note.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&note));
                     // The change is made as soon as the window is open, with the note as it
                     // proposes it.
                     day.changeMeanwhile();
                     // The first option button saves the note as the window proposes it.
                     testing_support::clickOn(note.cmdOptions(0));
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data successfully saved"));
                     // The window may close by itself after the save. Only when it is still
                     // visible does the second option close it.
                     if (note.isVisible())
                         testing_support::clickOn(note.cmdOptions(1));
                     // The note's result is returned as it stands after closing.
                     return note.result();
                 });
                 // The Reports list opens the promissory-note window; the handler above runs
                 // inside this call.
                 testing_support::chooseInDropDown(day.screen->optionButton(5), day.screen->optionButton(5)->arrowRect(),
                                                   QStringLiteral("Promissory Note"));
             },
         .admission = QStringLiteral("260305"),
         .inWindow = true},
        // A new refund voucher of 250.00 typed in its window, then issued.
        {.save = S::Voucher,
         .opening = Opening::ReportsList,
         .what = "refund voucher",
         .ready =
             [](Day &day) {
                 // The Reports list opens the refund voucher window beside the screen.
                 testing_support::chooseInDropDown(day.screen->optionButton(5), day.screen->optionButton(5)->arrowRect(),
                                                   QStringLiteral("Refund Voucher"));
                 // qobject_cast yields null when the window is not open or is of another type.
                 auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
                 // The voucher window must have opened from the Reports list.
                 ASSERT_TRUE(w);
                 // Clicks reach the window only once it is active.
                 ASSERT_TRUE(testing_support::activate(w));
                 // New starts a voucher and leaves the focus where the amount is typed next.
                 testing_support::clickOn(w->cmdNew());
                 // The voucher's amount, typed where New left the focus.
                 testing_support::typeKeys(QStringLiteral("250"));
                 // The first refund type is chosen, which is expected to enable the issue button.
                 testing_support::clickOn(w->optRefundType(0));
                 // Issue must be enabled before saving is tried, or the refusal would prove
                 // nothing.
                 ASSERT_TRUE(w->cmdIssue()->isEnabled());
             },
         .saving =
             [](Day &day) {
                 // Looked up again by name, because the pointer from ready was local to that step.
                 auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
                 // The voucher window must still be open at the point of saving.
                 ASSERT_TRUE(w);
                 // Issuing is the save.
                 testing_support::clickOn(w->cmdIssue());
                 // The window's success message must not be the last one after the refused issue.
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data was successfully saved."));
                 // The window is closed only if it is still open after the issue.
                 if (core::openWindow(QStringLiteral("frmRefundVoucher")))
                     testing_support::clickOn(w->cmdExit());
             },
         .admission = QStringLiteral("260305")},
        // The stay put under DEPED by the Update Acct. # option.
        {.save = S::AccountNumber,
         .opening = Opening::AccountNumberOption,
         .what = "account number",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the account-number window that option 4 opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &w = dynamic_cast<accounts::frmUpDateAccountNum &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     w.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&w));
                     // The first account box takes the typing below.
                     testing_support::clickOn(w.txtAccount[0]);
                     // The account code the stay is put under.
                     testing_support::typeKeys(QStringLiteral("C0003"));
                     // Tab leaves the account box, so the typed code is taken in before the save.
                     testing_support::press(Qt::Key_Tab);
                     // The change is made after the account is entered and before the save.
                     day.changeMeanwhile();
                     // The first option is this window's save.
                     testing_support::clickOn(w.optOptions[0]);
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
                     // The window's result is returned as it stands after the click.
                     return w.result();
                 });
                 // Option 4 opens the account-number window; the handler above runs inside this
                 // click.
                 testing_support::clickOn(day.screen->optionButton(4));
             },
         .admission = QStringLiteral("260305"),
         .inWindow = true,
         .stored = "select AccountNum from Patient_Data..tbPatient where IDNum = ?"},
        // 2,000.00 of the hospital bill given to DEPED in the partition window of the toolbar.
        {.save = S::PartitionAccount,
         .opening = Opening::PartitionButton,
         .what = "partition",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the partition window that the toolbar button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // A dialog of another type throws here instead of being driven by mistake.
                     auto &w = dynamic_cast<accounts::frmTransferAccount &>(d);
                     // Shown so that activate() and the clicks below take effect.
                     w.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&w));
                     // The second account box names the account that receives part of the bill.
                     testing_support::clickOn(w.txtAccount[1]);
                     // The receiving account's code.
                     testing_support::typeKeys(QStringLiteral("C0003"));
                     // Tab leaves the account box, so the code is taken in.
                     testing_support::press(Qt::Key_Tab);
                     // The matching hospital amount box takes the amount below.
                     testing_support::clickOn(w.txtHospital[1]);
                     // Ctrl+A selects any amount already there so the typed one replaces it.
                     testing_support::press(Qt::Key_A, Qt::ControlModifier);
                     // The part of the hospital bill moved to the other account.
                     testing_support::typeKeys(QStringLiteral("2000"));
                     // Tab leaves the amount box, so the amount is taken in before the OK click
                     // saves.
                     testing_support::press(Qt::Key_Tab);
                     // The change is made after the account and amount are entered and before the
                     // save.
                     day.changeMeanwhile();
                     // The OK click is the partition's save.
                     testing_support::clickOn(w.cmdAccountOK);
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Account successfully transferred... "));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The toolbar button opens the partition window; the handler above runs inside
                 // this click.
                 day.clickToolbar("AcctTransfer");
             },
         .admission = QStringLiteral("260305"),
         .inWindow = true,
         .stored = "select count(*) from Billing..tbParsMultipleCompanyMaster where IDNum = ?"},
        // The admission's two visits released from the toolbar, the change made while its question
        // is open.
        {.save = S::Consolidation,
         .opening = Opening::ConsolidationButtons,
         .what = "unconsolidation",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The change is made while the question is on screen, after the toolbar click has
                 // begun the save.
                 day.prompter.whileShown(QStringLiteral("Are you sure you want to unconsolidate OPD with In patient bill?"),
                                         [&day] { day.changeMeanwhile(); });
                 // The toolbar click raises the question, within which the change is made.
                 day.clickToolbar("Unconsolidate");
             },
         .admission = QStringLiteral("260314"),
         .inWindow = true},
        // A letter of the Request for Payment tab verified.
        {.save = S::PaymentRequest,
         .opening = Opening::PaymentRequestTab,
         .what = "payment request",
         .ready = [](Day &day) { testing_support::clickTab(day.screen->tabs(), 5); },
         .saving = [](Day &day) { testing_support::clickOn(day.button("cmdVerify")); },
         .stored = "select count(*) from Billing..tbBillPaymentRequestNotice where IDNum = ?"},
        // The admission clearance of a stay paid in full revoked, the change made while its question is open.
        {.save = S::RevokeClearance,
         .opening = Opening::RevokeClearanceOption,
         .what = "admission-clearance revocation",
         .ready =
             [](Day &day) {
                 // A credit of the stay's whole balance is posted so the stay reads as paid in
                 // full. It is inserted during ready, before the state is read, so this row is
                 // part of "before" for both ledger counts in written().
                 day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                                        " select 'I', IDNum, 'PY', Balance, 'C', 'S', '2026-03-16 12:00:00' from Billing..vwBillBalance"
                                        " where IDNum = '260304'"));
             },
         .saving =
             [](Day &day) {
                 // The change is made while the revocation question is on screen.
                 day.prompter.whileShown(QStringLiteral("Are you sure you want to revoke the patient's \nadmission clearance ?"),
                                         [&day] { day.changeMeanwhile(); });
                 // Option 2 raises the revocation question.
                 testing_support::clickOn(day.screen->optionButton(2));
                 // The revocation's success message must not be the last one after the refused
                 // save.
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Admission clearance was revoked."));
             },
         .admission = QStringLiteral("260304"),
         .inWindow = true,
         .client = "RUF",
         .stored = "select ifnull(Remarks, '') from Patient_Data..tbPatient where IDNum = ?"},
        // A charge ticked confirmed on the in-patient's tab the auditor's password opens.
        {.save = S::Confirmation,
         .opening = Opening::ConfirmationTab,
         .what = "confirmation",
         .ready = nothing,
         .saving = [](Day &day) { confirmFirstCharge(day, 6); },
         .admission = QStringLiteral("260302"),
         .inWindow = true,
         .client = "VELK",
         .stored = "select sum(ifnull(Confirmed, 0)) || '/' || count(ConfirmedBy) from Billing..tbBillDailyBill where IDNum = ?"},
        // The same on the out-patient's tab, which no right opens.
        {.save = S::OutPatientConfirmation,
         .opening = Opening::Free,
         .what = "out-patient confirmation",
         .ready = nothing,
         .saving = [](Day &day) { confirmFirstCharge(day, 4); },
         .admission = QStringLiteral("260410B"),
         .inWindow = true,
         .screen = core::ScreenKind::OutPatient,
         .client = "VELK",
         .stored = "select sum(ifnull(Confirmed, 0)) || '/' || count(ConfirmedBy) from Billing..tbBillDailyBill where IDNum = ?"},
        // The out-patient's statement tab: its credit limit and "Exclude PHIC".
        {.save = S::OutPatientCredit,
         .opening = Opening::StatementTab,
         .what = "credit limit",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The credit limit box on the out-patient statement tab.
                 auto *credit = day.screen->findChild<QLineEdit *>(QStringLiteral("txtCreditLimit"));
                 // The box is clicked so the typing below lands in it.
                 testing_support::clickOn(credit);
                 // The change is made once the box has the focus and before the value is entered.
                 day.changeMeanwhile();
                 // selectAll makes the typed value replace the old limit.
                 credit->selectAll();
                 // typeLine ends with Enter, which is the save of this box.
                 testing_support::typeLine(QStringLiteral("99999"));
             },
         .admission = QStringLiteral("260450B"),
         .inWindow = true,
         .screen = core::ScreenKind::OutPatient,
         .client = "RUF",
         .stored = "select ifnull(CreditLine, 0) from Patient_Data..tbOutPatient where IDNum = ?"},
        {.save = S::ExcludePhic,
         .opening = Opening::StatementTab,
         .what = "out-patient Exclude PHIC",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // On this tab the box stores its value as soon as it is clicked, so the click
                 // itself is the save.
                 auto *phic = day.screen->findChild<QCheckBox *>(QStringLiteral("chkPHICOptional"));
                 // The state is taken before the click so the assertion can compare against it.
                 const bool before = phic->isChecked();
                 // The click that both toggles the box and saves it.
                 testing_support::clickOn(phic);
                 // A refused click must leave the box as it was, because it shows what is stored.
                 EXPECT_EQ(phic->isChecked(), before) << "the box shows what is stored";
             },
         .admission = QStringLiteral("260450B"),
         .screen = core::ScreenKind::OutPatient,
         .client = "RUF",  // shows "Exclude PHIC"
         .stored = "select ifnull(isPHIC, '') from Patient_Data..tbOutPatient where IDNum = ?"},
        // The out-patient's LOA button stands in the header, outside the tabs.
        {.save = S::Loa,
         .opening = Opening::Free,
         .what = "out-patient LOA",
         .ready = nothing,
         .saving = saveLoa,
         .admission = QStringLiteral("260450B"),
         .inWindow = true,
         .screen = core::ScreenKind::OutPatient,
         .client = "RUF",
         .stored = "select count(*) || '/' || ifnull(sum(LOAAmount), 0) from Billing..tbBillLOA where IDNum = ?"},
        {.save = S::CashBasis,
         .opening = Opening::Free,
         .what = "cash basis",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the cash-basis window that the toolbar button opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the waiting below take effect.
                     d.show();
                     // The window must be active before its list is used.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // The list of patients, one top-level item per patient.
                     auto *list = d.findChild<QTreeWidget *>(QStringLiteral("lvwPatients"));
                     // The patient list may fill after the window opens, so this waits up to 10
                     // seconds for a first row.
                     EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() > 0; }, 10000));
                     // The change is made once the list has filled and before any row is toggled.
                     day.changeMeanwhile();
                     // Guarded because the wait above may have failed without stopping the
                     // handler.
                     if (list->topLevelItemCount() > 0) {
                         // The first patient in the list is the one toggled.
                         QTreeWidgetItem *first = list->topLevelItem(0);
                         // The check state is flipped directly on the item, whichever way it
                         // stood, and that flip is the save.
                         first->setCheckState(0, first->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                     }
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The toolbar button opens the cash-basis window; the handler above runs inside
                 // this click.
                 day.clickToolbar("NoCredit");
             },
         .inWindow = true,
         .client = "RUF",
         .stored = "select count(*) from Patient_Data..tbPatient where cashbasis = 1 and ? <> ''"},
        // The claim-slip notice, its window opened by the header's box.
        {.save = S::ClaimSlip,
         .opening = Opening::Free,
         .what = "claim slip",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The header box opens the claim-slip window beside the screen.
                 testing_support::clickOn(day.screen->findChild<QCheckBox *>(QStringLiteral("chkClaimBillSlip")));
                 // Looked up by name because the window is not a prompter dialog.
                 QWidget *slip = core::openWindow(QStringLiteral("frmBillClaimSlip"));
                 // The prompter's last text explains a window that never opened.
                 ASSERT_TRUE(slip) << day.prompter.lastText().toStdString();
                 // Clicks reach the window only once it is active.
                 ASSERT_TRUE(testing_support::activate(slip));
                 // The change is made as soon as the window is open.
                 day.changeMeanwhile();
                 // The window box takes the typing below.
                 testing_support::clickOn(slip->findChild<QLineEdit *>(QStringLiteral("txtWindow")));
                 // The value typed so the slip has something to save.
                 testing_support::typeKeys(QStringLiteral("4"));
                 // The save click, which the gate is expected to refuse.
                 testing_support::clickOn(slip->findChild<QPushButton *>(QStringLiteral("cmdSave")));
                 // The window's success message must not be the last one after the refused save.
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Bill Claim Slip has been successfully saved!"));
                 // The window is closed only if it is still open after the save.
                 if (core::openWindow(QStringLiteral("frmBillClaimSlip")))
                     testing_support::clickOn(slip->findChild<QPushButton *>(QStringLiteral("cmdClose")));
             },
         .inWindow = true,
         .client = "RUF",
         .stored = "select count(*) || '/' || ifnull(max(Window), '') from Billing..tbBillClaimSlip where IDNum = ?"},
        // The patient's street changed in the master file F1 opens over the visit.
        {.save = S::MasterFile,
         .opening = Opening::Free,
         .what = "master file",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // F1 over the out-patient visit opens the master-file window.
                 testing_support::press(Qt::Key_F1);
                 // qobject_cast yields null when the window is not open or is of another type.
                 auto *w = qobject_cast<accounts::frmMasterFileRegistration *>(core::openWindow(QStringLiteral("frmMasterFileRegistration")));
                 // The prompter's last text explains a window that never opened.
                 ASSERT_TRUE(w) << day.prompter.lastText().toStdString();
                 // Clicks reach the window only once it is active.
                 ASSERT_TRUE(testing_support::activate(w));
                 // The change is made as soon as the window is open.
                 day.changeMeanwhile();
                 // The street box takes the typing below.
                 testing_support::clickOn(w->txtStreet);
                 // Ctrl+A selects the current street so the typed one replaces it.
                 testing_support::press(Qt::Key_A, Qt::ControlModifier);
                 // The new street, read back through the stored query.
                 testing_support::typeKeys(QStringLiteral("NEW STREET"));
                 // The save click, which the gate is expected to refuse.
                 testing_support::clickOn(w->cmdSave);
                 // The window's success message must not be the last one after the refused save.
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Record was updated."));
                 // The window is cancelled only if it is still open after the save.
                 if (core::openWindow(QStringLiteral("frmMasterFileRegistration")))
                     testing_support::clickOn(w->cmdCancel);
             },
         .admission = QStringLiteral("260450B"),
         .inWindow = true,
         .screen = core::ScreenKind::OutPatient,
         .client = "RUF",
         .stored = "select HouseStreet from Patient_Data..tbMaster where HospNum = (select HospNum from Patient_Data..tbOutPatient where IDNum = ?)"},
        // A PCSO procedure certificate typed and saved from the Reports menu.
        {.save = S::Certificate,
         .opening = Opening::ReportsMenu,
         .what = "certificate",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // Handles the certificate window that the submenu entry opens.
                 day.prompter.onDialog([&day](QDialog &d) {
                     // Shown so that activate() and the clicks below take effect.
                     d.show();
                     // Clicks reach the window only once it is active.
                     EXPECT_TRUE(testing_support::activate(&d));
                     // Each pair names a box and the text typed into it. The boxes are filled in
                     // the order listed.
                     for (const auto &[box, text] : {std::pair{"txtLname", "DELA CRUZ"}, std::pair{"txtFname", "JUAN"},
                                                     std::pair{"txtPackageName", "ANGIOGRAM"}, std::pair{"txtAmount", "1500"},
                                                     std::pair{"txtCompany", "PCSO TARLAC"}}) {
                         // The box named by the pair is clicked so its text lands in it.
                         testing_support::clickOn(d.findChild<QLineEdit *>(QString::fromLatin1(box)));
                         // The pair's text, typed into its box.
                         testing_support::typeKeys(QString::fromLatin1(text));
                     }
                     // The change is made after every field is filled and before the save.
                     day.changeMeanwhile();
                     // The save click, which the gate is expected to refuse.
                     testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                     // The window's success message must not be the last one after the refused
                     // save.
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Entry Successfully Saved!"));
                     // Rejected is the dialog's result whatever the save did.
                     return int(QDialog::Rejected);
                 });
                 // The Reports menu entry opens a submenu; the next line picks the procedure
                 // certificate from it.
                 day.chooseInMenuBar(QStringLiteral("Reports"), QStringLiteral("PCSO Certificates"));
                 // Picking the entry opens the certificate window; the handler above runs inside
                 // this call.
                 testing_support::chooseInMenu(QStringLiteral("Procedure / Package"));
             },
         .inWindow = true,
         .client = "RUF",  // shows the PCSO certificates
         .stored = "select count(*) || '/' || ifnull(max(RecordCount), 0) from Billing..tbBillProcCert where ? <> ''"},
        // The clerk's Verification right ticked in the rights editor and saved: the editor's own
        // right is the login user's, which the saving procedure reads.
        {.save = S::UserRights,
         .opening = Opening::Free,
         .what = "rights editor",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // The File menu opens the rights editor beside the screen.
                 day.chooseInMenuBar(QStringLiteral("File"), QStringLiteral("User Settings"));
                 // Looked up by name because the editor is not a prompter dialog.
                 QWidget *editor = core::openWindow(QStringLiteral("frmUserSettings"));
                 // The prompter's last text explains a window that never opened.
                 ASSERT_TRUE(editor) << day.prompter.lastText().toStdString();
                 // Clicks reach the editor only once it is active.
                 ASSERT_TRUE(testing_support::activate(editor));
                 // The first file-value box takes the employee code.
                 testing_support::clickOn(editor->findChild<QLineEdit *>(QStringLiteral("txtFileValue(0)")));
                 // Entering the employee code loads that user into the editor.
                 testing_support::typeLine(QStringLiteral("E1002"));
                 // The name box must show the loaded user, so the tick below applies to that user
                 // and not to an empty form.
                 ASSERT_EQ(editor->findChild<QLineEdit *>(QStringLiteral("txtFileValue(1)"))->text(), QStringLiteral("JOANNA P. MANALO"));
                 // The change is made after the user is loaded and before the right is ticked.
                 day.changeMeanwhile();
                 // Ticks the right that is being saved for the loaded user.
                 testing_support::clickOn(editor->findChild<QCheckBox *>(QStringLiteral("chkCashier(10)")));
                 // The first option is the editor's save.
                 testing_support::clickOn(editor->findChild<QWidget *>(QStringLiteral("optOptions(0)")));
                 // The editor's success message must not be the last one after the refused save.
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Billing Settings has been successfully saved."));
                 // The editor is closed only if it is still open after the save.
                 if (core::openWindow(QStringLiteral("frmUserSettings")))
                     testing_support::clickOn(editor->findChild<QWidget *>(QStringLiteral("optOptions(1)")));
             },
         .inWindow = true,
         .client = "RUF",
         .stored = "select Verify from Billing..tbFinancialUserSettings where UserID = 'E1002' and FormType = '2' and ? <> ''"},
        // No window calls the help component's fee update: it is called as the program would.
        {.save = S::ProfessionalFee,
         .opening = Opening::Free,
         .what = "professional fees",
         .ready = nothing,
         .saving =
             [](Day &day) {
                 // No window is involved, so the component is built on its own and its update is
                 // called directly.
                 lookup::clsHELP help;
                 // The change is made before the call, because there is no window to open first.
                 day.changeMeanwhile();
                 // The update is expected to return false when refused. The stored fee compared
                 // afterwards shows whether anything was written.
                 EXPECT_FALSE(help.Update_ProfFee(QStringLiteral("XR"), QStringLiteral("XR001"), db::Money::fromInt(150), db::Money(),
                                                  db::Money(), db::Money(), db::Money()));
             },
         .inWindow = true,
         .stored = "select ProfFeeA from Build_File..tbCoExam where RevenueID = 'XR' and ExamID = 'XR001' and ? <> ''"},
    };
    // The same list is returned to every caller, so the test and saveName see the ways in the same
    // order.
    return all;
}

// What another station changes while the window is open: each right of the opening (its flag and
// its letters, and the save's own where it asks more than its window), the user disabled, the user
// deleted, the user deleted and his employee code given to a new user.
struct Change {
    // Joined to the way's text in the scoped trace of each run.
    std::string what;
    // Handed to Day::meanwhile, so it runs once, either inside the window or before saving.
    std::function<void(Day &)> make;
    // The message the refused save must show for this change.
    QString refusal;
};
// Wraps one SQL statement as a change run at the other station.
std::function<void(Day &)> statement(const QString &text)
{
    // The text is captured by value, because the closure outlives this call inside Change and Day.
    return [text](Day &day) { day.run(text); };
}
// Builds the changes for one way: one per right column, one for all of the letters together, then
// the three user changes.
std::vector<Change> changesFor(const Way &way)
{
    // Filled in order: column changes first, then the letters, then the three user changes.
    std::vector<Change> changes;
    // Right columns gathered from both rights, without duplicates.
    QStringList columns;
    // Right letters gathered from both rights, without duplicates.
    QString letters;
    // The opening's right and the save's own right are both taken, so a save that asks more than
    // its window opened with is also checked.
    for (const companions::Right &right : {companions::openingRight(way.opening), companions::saveRight(way.save)}) {
        // A right with an empty column has no flag to clear. A column both rights share yields one
        // change, not two.
        if (!right.column.isEmpty() && !columns.contains(right.column))
            columns << right.column;
        // The letters of both rights are merged without repeats. For example, "C" from the opening
        // and "CE" from the save give "CE".
        for (const QChar c : right.letters)
            if (!letters.contains(c))
                letters += c;
    }
    // Each column gives one change, which clears that flag on the rights row of employee E1001 for
    // form type 2.
    for (const QString &column : columns)
        changes.push_back({"the right " + column.toStdString() + " taken away",
                           statement(QStringLiteral("update Billing..tbFinancialUserSettings set %1 = 0 where UserID = 'E1001' and FormType = '2'").arg(column)),
                           companions::notAllowedText()});
    // A right without letters gives no letters change.
    if (!letters.isEmpty()) {
        // The letters of the removed user are rebuilt from this full set, less those being taken
        // away.
        QString left = QStringLiteral("ACEKST");
        // With letters "CE", the user is left with "AKST".
        for (const QChar c : letters)
            left.remove(c);
        // One change removes all of the gathered letters at once.
        changes.push_back({"the letters " + letters.toStdString() + " taken away",
                           statement(QStringLiteral("update Billing..tbSecUser set UserRights = '%1' where UserID = 'admin'").arg(left)),
                           companions::notAllowedText()});
    }
    // Disabling the user must show the inactive-user text, not the right's refusal.
    changes.push_back({"user disabled", statement(QStringLiteral("update Billing..tbSecUser set Active = 0 where UserID = 'admin'")),
                       companions::inactiveUserText()});
    // Deleting the user must also show the inactive-user text.
    changes.push_back({"user deleted", statement(QStringLiteral("delete from Billing..tbSecUser where UserID = 'admin'")), companions::inactiveUserText()});
    // A new clerk given the removed user's code, as the README adds one: he holds that code's
    // rights rows and letters, but he is not the login signed in.
    changes.push_back({"user deleted and his code given to a new user",
                       [](Day &day) {
                           // The same deletion as the previous change, made first.
                           day.run(QStringLiteral("delete from Billing..tbSecUser where UserID = 'admin'"));
                           // The tool then adds a new login under employee code E1001 with the
                           // full letter set, inheriting that code's rights. The save must still
                           // refuse, because the signed-in login is not that new user.
                           ASSERT_NO_FATAL_FAILURE(day.tool(QStringLiteral("user"),
                                                            {QStringLiteral("mario"), QStringLiteral("--employee"), QStringLiteral("E1001"),
                                                             QStringLiteral("--name"), QStringLiteral("MARIO B. SANTOS"), QStringLiteral("--rights"),
                                                             QStringLiteral("ACEKST"), QStringLiteral("--inherit-rights")},
                                                            QStringLiteral("mario2026")));
                       },
                       companions::inactiveUserText()});
    // Returned by value; each change is then run with a fresh Day.
    return changes;
}

// Parameterised by the gated save. One test instance per save drives every way listed for it.
class EverySave : public ::testing::TestWithParam<companions::Save> {};

} // namespace
} // namespace save_rights

namespace companions {
// A save as the test's name shows it.
inline void PrintTo(Save save, std::ostream *os) { *os << "save " << int(save); }
} // namespace companions

namespace save_rights {
namespace {

} // namespace

// Each save the gate knows, by every way the clerk reaches it: the right its window opened with
// taken away, his user disabled or deleted, at another station once the window is open, and the
// save refuses with nothing written.
TEST_P(EverySave, RefusesOnceTheRightThatOpenedItsWindowOrItsUserIsGone)
{
    // Counts the ways driven for this save. A gated save that has no way fails at the end instead
    // of passing empty.
    int driven = 0;
    // Every way in ways() is visited; those for other saves are skipped.
    for (const Way &way : ways()) {
        // Only the ways for this test's save are driven.
        if (way.save != GetParam())
            continue;
        // Counted before the changes run, so a way counts even if one of its changes fails.
        ++driven;
        // Every change runs against its own fresh Day, so a user deleted by one change cannot
        // affect the next.
        for (const Change &change : changesFor(way)) {
            // Names the way and the change in any failure inside this iteration.
            SCOPED_TRACE(std::string(way.what) + ", " + change.what);
            // Signed in as admin, with the way's client passed on as the Day's second argument.
            Day day{QStringLiteral("admin"), QString::fromLatin1(way.client)};
            // Must be set before open(), which finds this admission.
            day.admission = way.admission;
            // A screen that does not open stops this change instead of driving a null screen.
            ASSERT_NO_FATAL_FAILURE(day.open(way.screen));
            // Ready runs before the state is read, so its own writes belong to "before".
            ASSERT_NO_FATAL_FAILURE(way.ready(day));
            // Reads the state again on each call; the "before" value is fixed by the next line.
            auto state = [&] { return written(day) + QLatin1Char('|') + (way.stored ? day.read(way.stored) : QString()); };
            // Taken after ready and before any change, so only writes by the saving step can make
            // the comparison differ.
            const QString before = state();
            // Handed over for changeMeanwhile, which runs it once.
            day.meanwhile = change.make;
            // For ways whose change does not wait for a window, it is made now, right after the
            // state is read.
            if (!way.inWindow) {
                // A failed change stops this iteration.
                ASSERT_NO_FATAL_FAILURE(day.changeMeanwhile());
            }
            // Cleared so that only messages raised by the saving step are searched for the
            // refusal.
            day.prompter.messages.clear();
            // The whole save path, including the change when inWindow is set.
            ASSERT_NO_FATAL_FAILURE(way.saving(day));
            // changeMeanwhile empties meanwhile, so a hook still set means the saving step never
            // reached the point where the change belongs.
            EXPECT_FALSE(day.meanwhile) << "the other station's change was made";
            // A confirmation's message names its row before the refusal.
            EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(), [&](const auto &m) {
                // Either the refusal exactly, or text ending in ":\n" followed by the refusal, as
                // a confirmation's message reads when it names its row first.
                return m.text == change.refusal || m.text.endsWith(QStringLiteral(":\n") + change.refusal);
            })) << "last message: " << day.prompter.lastText().toStdString();
            // Nothing in written() or in the way's stored query may differ from before the save.
            EXPECT_EQ(state(), before);
        }
    }
    // Fails when no way in ways() is listed for this save.
    EXPECT_GT(driven, 0) << "no way to this save is driven here";
}

// Each save is named by its first way.
std::string saveName(const ::testing::TestParamInfo<companions::Save> &info)
{
    // The first way listed for a save gives its name, so reordering ways() renames tests.
    for (const Way &way : ways()) {
        // Only ways for this save can name it.
        if (way.save != info.param)
            continue;
        // Collects the letters and digits of the way's text in CamelCase.
        std::string name;
        // The first letter is capitalised, and so is each one after a non-alphanumeric character.
        bool capital = true;
        // Walks the way's text one character at a time.
        for (const char *c = way.what; *c; ++c) {
            // Only letters and digits are kept, so the name stays a valid test-name part. Other
            // characters are dropped and mark the next character for a capital.
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += capital ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            // Capitalised letters already in the text are kept. "doctor's fee deletion" gives
            // "DoctorSFeeDeletion", and "Update Bill" gives "UpdateBill".
            capital = !std::isalnum(static_cast<unsigned char>(*c));
        }
        // The CamelCase name taken from the first way found.
        return name;
    }
    // A save with no way is named by its number and then fails the driven check.
    return "Save" + std::to_string(int(info.param));
}

// One instance per save that gatedSaves() reports, named by saveName.
INSTANTIATE_TEST_SUITE_P(SaveRights, EverySave, ::testing::ValuesIn(companions::gatedSaves()), saveName);


// A visit consolidated into its admission: the right and the user are read as the save runs, not
// before its question, so a change made while "Are you sure" is open stops it.
TEST(SaveRights, ConsolidationIsRefusedByAChangeMadeWhileItsQuestionIsOpen)
{
    // Local to this test; it hides the namespace's Change inside it.
    struct Change {
        const char *statement;
        QString refusal;
    } const changes[] = {
        {"update Billing..tbFinancialUserSettings set Consolidate = 0 where UserID = 'E1001' and FormType = '2'", companions::notAllowedText()},
        {"update Billing..tbSecUser set Active = 0 where UserID = 'admin'", companions::inactiveUserText()},
        {"delete from Billing..tbSecUser where UserID = 'admin'", companions::inactiveUserText()},
    };
    // Each change runs with its own fresh Day.
    for (const Change &change : changes) {
        // Names the statement in any failure inside this iteration.
        SCOPED_TRACE(change.statement);
        // Built with no arguments, so it does not use the user and client the parameterised test
        // passes.
        Day day;
        // Must be set before openAdmission(), which finds this admission.
        day.admission = QStringLiteral("260304");
        // The consolidation needs the in-patient screen.
        ASSERT_NO_FATAL_FAILURE(day.openAdmission());
        // The toolbar button opens the consolidation window under the main window.
        day.clickToolbar("Consolidate");
        // Found as a child of the main window rather than through openWindow.
        auto *w = day.main->findChild<accounts::frmConsolidation *>();
        // The prompter's last text explains a window that never opened.
        ASSERT_TRUE(w) << day.prompter.lastText().toStdString();
        // Clicks reach the window only once it is active.
        ASSERT_TRUE(testing_support::activate(w));
        // Registered before cmdSearch, because the search list opens inside that click.
        day.prompter.onDialog([&](QDialog &d) {
            // A dialog of another type throws here instead of being driven by mistake.
            auto &search = dynamic_cast<lookup::frmSearch &>(d);
            // Shown so that activate() and the clicks below take effect.
            search.show();
            // Clicks reach the list only once it is active.
            EXPECT_TRUE(testing_support::activate(&search));
            // The grid whose rows list the visits that can be consolidated.
            ui::FlexGrid *rows = search.list();
            // Row 0 is the header. Every cell of every other row is searched, and the first match
            // is picked with Return.
            for (int r = 1; r < rows->Rows(); ++r)
                for (int c = 0; c < rows->Cols(); ++c)
                    if (rows->TextMatrix(r, c) == QLatin1String("260412B")) {
                        // The first cell showing the visit is clicked, making its row current.
                        testing_support::clickCell(rows, r, c);
                        // Return picks the visit.
                        testing_support::press(Qt::Key_Return);
                        // Returning at once stops the search after the first match.
                        return search.result();
                    }
            // No cell matched the visit.
            ADD_FAILURE() << "the visit is not in the list";
            // Rejected is returned when the visit is not listed.
            return int(QDialog::Rejected);
        });
        // The search button opens the list that the handler above answers.
        testing_support::clickOn(w->cmdSearch);
        // The picked visit must appear in the window before the save.
        ASSERT_EQ(w->txtOPDID->text(), QStringLiteral("260412B"));
        // Taken after the visit is picked and before the question, so only the consolidation's
        // writes can change it.
        const QString before = written(day);
        // Handed over for changeMeanwhile, which runs it once.
        day.meanwhile = statement(QString::fromLatin1(change.statement));
        // Cleared so that only the save's messages are checked.
        day.prompter.messages.clear();
        // The change runs while the confirmation question is on screen, before it is answered.
        day.prompter.whileShown(QStringLiteral("Are you sure you want to consolidate these records?"), [&day] { day.changeMeanwhile(); });
        // The first option button is the consolidation's save; it raises the question.
        testing_support::clickOn(w->cmdOptions[0]);
        // An unchanged hook means the question was never shown.
        EXPECT_FALSE(day.meanwhile) << "the question was asked and the change made";
        // The refusal must be the last message shown.
        EXPECT_EQ(day.prompter.lastText(), change.refusal);
        // Nothing in written() may differ after the refused consolidation.
        EXPECT_EQ(written(day), before);
        // The visit must still carry no admission number. A missing visit row would read "(none)"
        // and fail as well.
        EXPECT_EQ(day.read("select ifnull(AdmNum, '') from Patient_Data..tbOutPatient where IDNum = '260412B' and ? <> ''"), QString());
    }
}

// The discount window, open with its computation shown, saves nothing once the right is gone.
TEST(SaveRights, TheDiscountWindowRefusesItsSaveOnceTheRightIsGone)
{
    // Built with no arguments, using the default admission.
    Day day;
    // The discount button lives on the in-patient screen.
    ASSERT_NO_FATAL_FAILURE(day.openAdmission());
    // Option 0 enters the bill entry that the discount button belongs to.
    testing_support::clickOn(day.s->optionButton(0));
    // Taken before the discount window opens.
    const QString before = written(day);
    // Handles the discount window that the button opens.
    day.prompter.onDialog([&](QDialog &d) {
        // A dialog of another type throws here instead of being driven by mistake.
        auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
        // Shown so that activate() and the clicks below take effect.
        w.show();
        // Clicks reach the window only once it is active.
        EXPECT_TRUE(testing_support::activate(&w));
        // The discount type is chosen first; Go and Compute then fill in the computation.
        testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("CF"));
        // Go applies the chosen discount type.
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
        // With the computation shown, the window has a result to save.
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
        // Run directly rather than through meanwhile. It has no form-type filter, so it clears the
        // flag on every rights row of E1001.
        day.run(QStringLiteral("update Billing..tbFinancialUserSettings set ComputeDiscount = 0 where UserID = 'E1001'"));
        // The save click, made after the right is gone.
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
        // Rejected is the dialog's result whatever the save did.
        return int(QDialog::Rejected);
    });
    // The button opens the discount window; the handler above runs inside this click.
    testing_support::clickOn(day.button("cmdDiscount"));
    // The refusal may come anywhere among the messages, not only last.
    EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(),
                            [](const auto &m) { return m.text == companions::notAllowedText(); }))
        << day.prompter.lastText().toStdString();
    // Nothing in written() may differ after the refused save.
    EXPECT_EQ(written(day), before);
}

// Each demo role finds an out-patient visit and its screen opens in front, whatever rights the
// role holds on the screen's options.
TEST(SaveRights, EachDemoRoleOpensAnOutPatientVisitFromTheFinder)
{
    // Each demo role is signed in on its own DemoDay, whatever rights it holds.
    for (const char *user : {"admin", "clerk", "cashier", "phic", "auditor", "viewer"}) {
        // Names the role in any failure inside this iteration.
        SCOPED_TRACE(user);
        // Signed in as the role, with no client given.
        DemoDay day{QString::fromLatin1(user)};
        // The finder opens this out-patient visit.
        day.find(QStringLiteral("260450B"));
        // Returns the out-patient screen only if the finder actually opened it.
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::OutPatient);
        // The prompter's last text explains a screen that never opened.
        ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
        // The screen sits in a multiple-document sub-window, so its parent widget must be a
        // QMdiSubWindow.
        auto *frame = qobject_cast<QMdiSubWindow *>(open->window()->parentWidget());
        // A null frame means the screen is not in the main window's document area.
        ASSERT_TRUE(frame);
        // Waits up to 30 seconds for the screen's frame to become the active sub-window; the
        // finder must not keep the front.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() == frame; }, 30000)) << "the finder stayed in front";
        // The frame must be shown, not only active.
        EXPECT_TRUE(frame->isVisible());
        // The screen must show the visit that was searched for.
        EXPECT_EQ(open->admissionNumberText(), QStringLiteral("260450B"));
    }
}

} // namespace save_rights
