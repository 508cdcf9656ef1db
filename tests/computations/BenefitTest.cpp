/*
 * Drives the benefit computation window end to end against the test database. Each test seeds
 * ledger, rate or estimate rows, then opens the window through core::openDialog with a dialog hook
 * that runs its checks while the window is shown. It then reads the category grid, the doctor
 * grid, the prompter's messages, the statement log or the stored estimate rows. The Benefit
 * fixture holds the seeding and grid helpers, and typeInto commits a cell through the grid's entry
 * box the way a clerk does. Tests that save install their own hook instead of using open, so they
 * can press Save rather than take the Yes-to-exit path.
 */
#include "ComputationsFixture.h"
#include "FakeBenefitComponents.h"

#include "computations/benefit/GridEntry.h"
#include "computations/benefit/frmMedComputation.h"
#include "breakdowns/ShareBreakdown.h"
#include "grid/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QMenu>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

using computations::GridEntry;
using computations::frmMedComputation;
using computations_test::ComputationsFixture;

namespace {

// Fixture whose helpers write straight into the test database through run. Seeding must therefore
// come before open, because the window reads charges, rates and saved estimates when it loads.
struct Benefit : ComputationsFixture {
    // A hospital charge line of a stay (RB room, PH drugs, LB laboratory, OR operating room).
    void charge(const QString &idNum, const QString &revenue, const QString &amount)
    {
        // The patient type is taken from the stay number: an IDNum ending in 'B' is stored as 'O',
        // any other as 'I', so "990105B" becomes an out-patient stay. Each line is a debit ('D')
        // in group 'H' at one fixed time, and the amount is spliced in unquoted, so it must be a
        // numeric literal.
        run(QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                           "VALUES ('%1', '%2', 'H1', '%3', %4, 'D', 'H', '2026-03-10 10:00:00')")
                .arg(idNum.endsWith(u'B') ? "O" : "I", idNum, revenue, amount));
    }
    // The doctor code goes into ItemID with DrCr 'P' and group 'F', always for an in-patient. A
    // negative amount nets against the doctor's earlier lines: 1001's 3500.5 and -500 show as
    // 3000.5 in the doctor grid.
    void doctorFee(const QString &idNum, const QString &doctor, const QString &revenue, const QString &amount)
    {
        run(QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                           "VALUES ('I', '%1', 'H1', '%2', '%3', %4, 'P', 'F', '2026-03-10 10:00:00')")
                .arg(idNum, revenue, doctor, amount));
    }
    // Case-A rates of member type 1 as in the worked example.
    void exampleRates()
    {
        // With these rates and the example charges, each share is the charge capped at its rate
        // (the room at days times its rate). Room min(250, 1 x 300) = 250, drugs min(400, 300) =
        // 300, others min(150, 200) = 150, OR 0. That gives a total of 700 and leaves the patient
        // 100 on drugs.
        run("UPDATE Medicare..tbMedRates SET RoomAndBoard = 300, Drugs = 300, Others = 200, ORCeiling = 400 "
            "WHERE Category = 'A' AND Type = '1'");
    }
    // Seeds room 250, drugs 400 and others 150 with no OR line, so the actual total is 800.
    void exampleCharges(const QString &idNum)
    {
        charge(idNum, "RB", "250");
        charge(idNum, "PH", "400");
        charge(idNum, "LB", "150");
    }

    // Opens the window for a stay and hands it to `check` while it is shown; then closes it
    // (answering Yes to the exit question).
    void open(const QString &idNum, const std::function<void(frmMedComputation &)> &check)
    {
        // Proves the hook fired. If openDialog never builds the window, check never runs and the
        // test fails on ran.
        bool ran = false;
        // The hook receives the dialog openDialog creates, so every check runs inside the
        // openDialog call below, before it returns.
        prompter.onDialog([&](QDialog &d) {
            // A dynamic_cast to a reference throws if a different dialog arrives, so checks never
            // run against the wrong window.
            auto &w = dynamic_cast<frmMedComputation &>(d);
            w.show();
            check(w);
            ran = true;
            // If check already closed the window (Save, or Escape answered Yes), nothing more is
            // done. Otherwise Yes is queued first, because closing asks the exit question and a No
            // would keep the window open.
            if (w.isVisible()) {
                prompter.answer(ui::Answer::Yes);
                w.close();
            }
            return w.result();
        });
        // HospNum "H1" matches the HospNum that charge and doctorFee store, so the window finds
        // the seeded lines.
        const auto result = core::openDialog("frmMedComputation", {{"IDNum", idNum}, {"HospNum", "H1"}});
        EXPECT_TRUE(result.opened);
        EXPECT_TRUE(ran);
    }

    // Looked up by object name on every call, so the pointer always refers to the shown window's
    // grid.
    static GridEntry *categories(QWidget &w) { return child<GridEntry>(&w, "geCompute"); }
    static GridEntry *doctors(QWidget &w) { return child<GridEntry>(&w, "geDoctor"); }
    // Columns 1 to 3 of the rows from 1 to the last.
    static QStringList column(GridEntry *g, int col)
    {
        QStringList out;
        // Row 0 is the header (it holds captions such as "Medicare "), so reading starts at 1. The
        // TOTAL row is last and included: a six-row in-patient grid yields five strings.
        for (int r = 1; r < g->Rows(); ++r)
            out << g->GetText(r, col);
        return out;
    }
    // setText emits textChanged, and the window recomputes the shares from it at once; the tests
    // check the new figures on the very next line.
    static void setDays(QWidget &w, const QString &text) { child<QLineEdit>(&w, "txtDays")->setText(text); }
    // A real mouse click, so the option's own click handling runs exactly as for a clerk.
    static void chooseCase(QWidget &w, const char *option) { QTest::mouseClick(child<QRadioButton>(&w, option), Qt::LeftButton); }
    static void chooseType(QWidget &w, int index)
    {
        auto *box = child<QComboBox>(&w, "cmbType");
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only on user choice. Emitting it
        // by hand reaches the window's member-type handler.
        emit box->activated(index);
    }
};

} // namespace

namespace {
// Types into a cell through the grid's entry box and presses Enter.
void typeInto(GridEntry *g, int row, int col, const QString &text);
} // namespace

// Worked example traced through days and case. With days empty, the room rate times nothing gives
// a room share of 0, so the patient pays the room's 250 and the totals become 450 and 350. With
// days 2 the room is min(250, 600) = 250 again, and the typed drugs share 120 stays, leaving the
// patient 400 - 120 = 280.
TEST_F(Benefit, WorkedExampleSharesEachCategoryAndTheDaysRedoTheRoomOnly)
{
    exampleRates();
    exampleCharges("990101");
    open("990101", [&](frmMedComputation &w) {
        EXPECT_EQ(w.windowTitle(), "Automatic Computation");
        GridEntry *g = categories(w);
        ASSERT_EQ(g->Rows(), 6);
        EXPECT_EQ(column(g, 0), QStringList({"Room and Board", "Drugs", "Xray/Lab/Others", "O.R.", "TOTAL:"}));
        EXPECT_EQ(column(g, 1), QStringList({"250.00", "400.00", "150.00", "0.00", "800.00"}));
        EXPECT_EQ(column(g, 2), QStringList({"250.00", "300.00", "150.00", "0.00", "700.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "100.00", "0.00", "0.00", "100.00"}));
        EXPECT_EQ(child<QComboBox>(&w, "cmbType")->currentText(), "EMPLOYED - PRIVATE");
        EXPECT_TRUE(child<QRadioButton>(&w, "optOrdinary")->isChecked());
        EXPECT_EQ(text(&w, "txtDays"), "1");

        setDays(w, "");
        EXPECT_EQ(column(g, 2), QStringList({"0.00", "300.00", "150.00", "0.00", "450.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"250.00", "100.00", "0.00", "0.00", "350.00"}));

        // A drugs share typed by the clerk survives a change of days, not a change of case.
        g->SetText(2, 2, "120.00");
        setDays(w, "2");
        EXPECT_EQ(column(g, 2), QStringList({"250.00", "120.00", "150.00", "0.00", "520.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "280.00", "0.00", "0.00", "280.00"}));
        chooseCase(w, "optIntensive");
        EXPECT_EQ(g->GetText(2, 2), "400.00");  // case B's drugs ceiling 5880, capped at the actual text
        // No OR charge exists, so the OR share stays 0.00 whatever the case's ceiling.
        EXPECT_EQ(g->GetText(4, 2), "0.00");
    });
    // The window closed without saving, so no save statement appears in the log and no estimate
    // row exists.
    EXPECT_TRUE(sent("Medicare..Medic_SaveActual").isEmpty());
    EXPECT_EQ(query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate WHERE IDNum = '990101'").value("n").toInt(), 0);
}

// Uses the demo stay 260315, which already carries a saved estimate.
TEST_F(Benefit, SavedEstimateWinsOverMemberTypeCaseAndDays)
{
    // The saved x-ray, laboratory and others benefit (1,200.00) reads within the 750.00 the ledger
    // now holds of it; the patient pays what each benefit leaves of the charges as they stand (drugs
    // 5,495.00 less 3,000.00).
    open("260315", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        const QStringList medicare{"3600.00", "3000.00", "750.00", "0.00"};
        const QStringList patient{"3600.00", "2495.00", "0.00", "0.00"};
        // SCOPED_TRACE labels any failure with the step. Only the four category rows are compared,
        // then both totals, so each of the following changes is shown to leave every figure as
        // saved.
        auto check = [&](const char *step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(column(g, 2).mid(0, 4), medicare);
            EXPECT_EQ(column(g, 3).mid(0, 4), patient);
            EXPECT_EQ(g->GetText(5, 2), "7350.00");
            EXPECT_EQ(g->GetText(5, 3), "6095.00");
        };
        check("opened");
        // The days box shows the days the saved room benefit is for (3,600.00 at case A's 600.00 a day).
        EXPECT_EQ(text(&w, "txtDays"), "6");
        // Index 2 is the last of the three member types, a different type from the one shown on
        // opening.
        chooseType(w, 2);
        check("member type");
        chooseCase(w, "optD");
        check("case D");
        setDays(w, "9");
        check("days");
    });
}

// Deleting the member types after the window has opened makes only the reselection fail; the rows
// on screen are not reloaded.
TEST_F(Benefit, UnknownMemberTypeKeepsTheSharesAndEmptyActualsCap)
{
    exampleRates();
    exampleCharges("990102");
    open("990102", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        g->SetText(2, 2, "99.00");
        // Without member types the selection fails: the shares stay, the patient's are worked out anew.
        run("DELETE FROM Medicare..tbMedMemberType");
        setDays(w, "3");
        // The typed 99 stays as the drugs share, so the total is 250 + 99 + 150 = 499 and the
        // patient pays 400 - 99 = 301.
        EXPECT_EQ(column(g, 2), QStringList({"250.00", "99.00", "150.00", "0.00", "499.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "301.00", "0.00", "0.00", "301.00"}));
    });
    // A stay without charges: the cap copies the empty Actual cell.
    open("990103", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        // With no charge lines the Actual cells stay empty, while the TOTAL row still shows 0.00.
        EXPECT_EQ(column(g, 1), QStringList({"", "", "", "", "0.00"}));
        EXPECT_EQ(column(g, 2), QStringList({"", "", "", "", "0.00"}));
        // Each patient cell is worked out as empty minus empty, which comes to 0.00.
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00"}));
    });
}

// Tests that case D reads its rates once and keeps them.
TEST_F(Benefit, CaseDReadsTheFirstMemberTypesRatesAndKeepsThemWithoutARow)
{
    // Only the ('D', '1') row carries room, drugs and others rates; the ('D', '2') row differs
    // only in its OR ceiling of 80.
    run("UPDATE Medicare..tbMedRates SET RoomAndBoard = 100, Drugs = 50, Others = 60, ORCeiling = 70 WHERE Category = 'D' AND Type = '1'");
    run("UPDATE Medicare..tbMedRates SET ORCeiling = 80 WHERE Category = 'D' AND Type = '2'");
    for (const char *revenue : {"RB", "PH", "LB", "OR"})
        charge("990104", revenue, "1000");
    open("990104", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        // Index 1 stands for type '2' here, since the OR ceiling expected below is that row's 80.
        chooseType(w, 1);
        setDays(w, "2");
        chooseCase(w, "optD");
        // Room, drugs and others from ('D', '1') whatever the type; the O.R. ceiling is the type's own.
        EXPECT_EQ(column(g, 2), QStringList({"200.00", "50.00", "60.00", "80.00", "390.00"}));
        // caseDDrugs is static, so the case D drugs rate read here stays visible to the whole
        // class.
        EXPECT_EQ(frmMedComputation::caseDDrugs().toPlainString(), "50");
        run("DELETE FROM Medicare..tbMedRates WHERE Category = 'D' AND Type = '1'");
        setDays(w, "3");
        // The rate row is gone, but 3 x 100 = 300 shows the room rate read earlier is still in
        // use.
        EXPECT_EQ(g->GetText(1, 2), "300.00");
    });
    // Out-patient: drugs and others only.
    for (const char *revenue : {"PH", "LB"})
        charge("990105B", revenue, "1000");
    // The reinserted ('D', '1') row gives drugs 40 and others 30. Its room rate of 900 has no row
    // to land in for an out-patient.
    run("INSERT INTO Medicare..tbMedRates (Category, Type, RoomAndBoard, Drugs, Others, ORCeiling) VALUES ('D', '1', 900, 40, 30, 10)");
    open("990105B", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        chooseCase(w, "optD");
        EXPECT_EQ(column(g, 0), QStringList({"Drugs", "Xray/Lab/Others", "O.R.", "TOTAL:"}));
        EXPECT_EQ(column(g, 2), QStringList({"40.00", "30.00", "0.00", "70.00"}));
        // Each share is under its 1000 charge, so the patient pays 1000 - 40 = 960 and 1000 - 30 =
        // 970, with OR 0.00 because there is no OR line.
        EXPECT_EQ(column(g, 3), QStringList({"960.00", "970.00", "0.00", "1930.00"}));
    });
}

TEST_F(Benefit, AnEmptyORCeilingListLeavesTheORShareAndAFailingComponentIsShown)
{
    using namespace computations_test;
    for (const char *revenue : {"RB", "PH", "LB", "OR"})
        charge("990113", revenue, "1000");
    // The fake supplies the member types and rates in place of the database lookups. Its ceilings
    // list starts empty.
    FakeMedType types;
    Installed<companions::MedType> installed(core::g().MedicareType, &types);
    open("990113", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        EXPECT_EQ(child<QComboBox>(&w, "cmbType")->currentText(), "FAKE TYPE");
        // With no ceilings the OR cell is left empty rather than computed. The total 100 + 50 + 40
        // = 190 treats the empty cell as zero.
        EXPECT_EQ(column(g, 2), QStringList({"100.00", "50.00", "40.00", "", "190.00"}));
        g->SetText(4, 2, "12.00");
        // Catastrophic then yields 3.00, the third of these four entries, replacing the typed
        // 12.00.
        types.ceilings = {db::Money::fromInt(1), db::Money::fromInt(2), db::Money::fromInt(3), db::Money::fromInt(4)};
        chooseCase(w, "optCatastrophic");
        EXPECT_EQ(g->GetText(4, 2), "3.00");
        types.ceilings.clear();
        g->SetText(4, 2, "12.00");
        chooseCase(w, "optIntensive");
        // With the ceilings cleared the typed 12.00 survives the case change, and the patient pays
        // 1000 - 12 = 988.
        EXPECT_EQ(g->GetText(4, 2), "12.00");
        EXPECT_EQ(g->GetText(4, 3), "988.00");
    });
    // A Medicare component whose calls fail. The window must report the failure and still load
    // charges and doctors.
    FailingMedicare failing;
    Installed<companions::clsMedicare> broken(core::g().MedicareClass, &failing);
    failing.SetConnection(core::g().DbConnectionString);
    // Messages are counted before opening, so the checks read only the ones this window raised.
    const auto shown = prompter.messages.size();
    open("990113", [&](frmMedComputation &w) {
        EXPECT_TRUE(w.isVisible());
        ASSERT_GT(prompter.messages.size(), shown);
        EXPECT_EQ(prompter.messages[shown].text, "The estimate store is unavailable.");
        EXPECT_EQ(column(categories(w), 1).first(), "1000.00");
        EXPECT_EQ(doctors(w)->Rows(), 2);
    });
}

// Null component pointers must not break the window: it builds its own and leaves them in
// core::g(), as checked after it closes.
TEST_F(Benefit, EmptyComponentReferencesAreCreatedAnew)
{
    using computations_test::Installed;
    exampleRates();
    exampleCharges("990114");
    Installed<companions::clsMedicare> medicare(core::g().MedicareClass, nullptr);
    Installed<companions::MedType> types(core::g().MedicareType, nullptr);
    Installed<companions::Doctor> doctor(core::g().DoctorClass, nullptr);
    open("990114", [&](frmMedComputation &w) {
        EXPECT_EQ(column(categories(w), 2), QStringList({"250.00", "300.00", "150.00", "0.00", "700.00"}));
        // A doctor code looked up through a Doctor component the window created itself.
        typeInto(doctors(w), 1, 0, "1001");
        EXPECT_EQ(doctors(w)->GetText(1, 1), "REYES, ANTONIO");
    });
    EXPECT_NE(core::g().MedicareClass, nullptr);
    EXPECT_NE(core::g().DoctorClass, nullptr);
}

TEST_F(Benefit, LayoutsOfInPatientAndOutPatient)
{
    // An out-patient stay with a room charge, which the out-patient layout has no row for.
    charge("990106B", "PH", "500");
    charge("990106B", "RB", "700");
    open("990106B", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        EXPECT_EQ(g->Rows(), 5);
        EXPECT_EQ(g->GetText(4, 0), "TOTAL:");
        EXPECT_EQ(g->GetText(1, 1), "500.00");
        // Only the 500 drugs charge makes the total; the 700 room line is left out of every row.
        EXPECT_EQ(g->GetText(4, 1), "500.00");  // room and board is never shown
        EXPECT_FALSE(child<QLineEdit>(&w, "txtDays")->isEnabled());
        EXPECT_FALSE(child<QToolButton>(&w, "UpDownUp")->isEnabled());
        // Header captions carry a trailing space, so the comparison includes it.
        EXPECT_EQ(g->grid()->TextMatrix(0, 2), "Medicare ");
    });
    open("990107", [&](frmMedComputation &w) {
        EXPECT_EQ(categories(w)->Rows(), 6);
        EXPECT_EQ(categories(w)->GetText(5, 0), "TOTAL:");
        EXPECT_TRUE(child<QLineEdit>(&w, "txtDays")->isEnabled());
        // The doctor grid has five columns: code, name, fee, Medicare share and type letter.
        EXPECT_EQ(doctors(w)->Cols(), 5);
        // Which cells a click opens for typing.
        struct Cell {
            GridEntry *grid;
            int row, col;
            bool opens;
        };
        // Cells that open for typing: the doctor code, the doctor's Medicare share and a
        // category's Medicare share. The name, the Actual column, the Patient column and the TOTAL
        // row stay closed.
        for (const Cell &c : {Cell{doctors(w), 1, 0, true}, Cell{doctors(w), 1, 1, false}, Cell{doctors(w), 1, 3, true},
                              Cell{categories(w), 1, 1, false}, Cell{categories(w), 2, 2, true},
                              Cell{categories(w), 4, 3, false}, Cell{categories(w), 5, 2, false}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2,%3").arg(c.grid->objectName()).arg(c.row).arg(c.col).toStdString());
            QTest::mouseClick(c.grid->grid()->viewport(), Qt::LeftButton, {}, c.grid->grid()->cellRect(c.row, c.col).center());
            EXPECT_EQ(c.grid->entryBox()->isVisible(), c.opens);
            // Clicking the days box moves focus away and closes any open entry box, so every cell
            // starts from the same state.
            QTest::mouseClick(child<QLineEdit>(&w, "txtDays"), Qt::LeftButton);
        }
    });
}

// The claim form's case letter wins over a saved estimate's case. An unknown letter such as 'X'
// falls back to ordinary even when a case C estimate is saved. The saved case is used only when
// there is no claim form, and ordinary is chosen when neither exists.
TEST_F(Benefit, CaseTypeFromTheClaimFormOrTheSavedEstimate)
{
    struct Case {
        const char *memberCase;  // nullptr: no claim form letter
        const char *savedCase;   // nullptr: no saved estimate
        const char *selected;
    };
    const Case cases[] = {
        {"O", "D", "optOrdinary"}, {"I", nullptr, "optIntensive"}, {"C", nullptr, "optCatastrophic"},
        {"D", nullptr, "optD"},    {"X", "C", "optOrdinary"},      {nullptr, "D", "optD"},
        {nullptr, nullptr, "optOrdinary"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Pre-increment gives 990201 for the first case, one fresh stay per case.
        const QString idNum = QString::number(990200 + ++n);
        SCOPED_TRACE(idNum.toStdString());
        if (c.memberCase)
            run(QStringLiteral("INSERT INTO Medicare..tbMedForm1 (IDNum, MemberCaseType) VALUES ('%1', '%2')").arg(idNum, c.memberCase));
        if (c.savedCase)
            run(QStringLiteral("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, CaseCategory, TransDate) "
                               "VALUES ('%1', 'PF', '%2', '2026-03-01 08:00:00')").arg(idNum, c.savedCase));
        open(idNum, [&](frmMedComputation &w) {
            EXPECT_TRUE(child<QRadioButton>(&w, c.selected)->isChecked());
            EXPECT_EQ(w.GetCase(), QString(c.selected) == "optOrdinary" ? "O" : QString(c.selected) == "optIntensive" ? "I"
                                   : QString(c.selected) == "optCatastrophic" ? "C" : "D");
        });
    }
    // The demo's claim form of 260325 records an intensive case.
    open("260325", [&](frmMedComputation &w) { EXPECT_TRUE(child<QRadioButton>(&w, "optIntensive")->isChecked()); });
}

TEST_F(Benefit, DaysTakeDigitsOnlyAndTheButtonsStopAtOne)
{
    open("990108", [&](frmMedComputation &w) {
        auto *days = child<QLineEdit>(&w, "txtDays");
        days->setFocus();
        days->selectAll();
        // Only digits are taken, so "1a.2" typed over the selected text leaves "12".
        QTest::keyClicks(days, "1a.2");
        EXPECT_EQ(days->text(), "12");
        QTest::keyClick(days, Qt::Key_Backspace);
        EXPECT_EQ(days->text(), "1");
        // The down button does nothing at 1; the up and down buttons step by one from 9 to 10 and
        // back.
        click(&w, "UpDownDown");
        EXPECT_EQ(days->text(), "1");
        days->setText("9");
        click(&w, "UpDownUp");
        EXPECT_EQ(days->text(), "10");
        click(&w, "UpDownDown");
        EXPECT_EQ(days->text(), "9");
        // The member type is chosen with the mouse only.
        auto *type = child<QComboBox>(&w, "cmbType");
        type->setFocus();
        // Neither arrow keys nor typed text move the selection away from index 0.
        QTest::keyClick(type, Qt::Key_Down);
        QTest::keyClicks(type, "EMP");
        EXPECT_EQ(type->currentIndex(), 0);
        EXPECT_EQ(type->currentText(), "EMPLOYED - PRIVATE");
        EXPECT_EQ(type->count(), 3);
    });
}

TEST_F(Benefit, DoctorsAsReturnedOrOneEmptyRow)
{
    open("990109", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        // A stay without fees still shows one empty doctor row, so the grid has a header plus one
        // row.
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(column(g, 0), QStringList({""}));
        EXPECT_EQ(g->grid()->TextMatrix(0, 1), "Doctor's Name ");
    });
    doctorFee("990110", "1003", "SU", "12000");
    doctorFee("990110", "1001", "MD", "3500.5");
    doctorFee("990110", "1001", "MD", "-500");
    doctorFee("990110", "1002", "AN", "5000");
    // The VT line is left out of the doctor's fee: 1002 shows 5000, not 5600.
    doctorFee("990110", "1002", "VT", "600");
    // A saved PF benefit for 1002, which appears as that doctor's Medicare share.
    run("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, TransDate) "
        "VALUES ('990110', 'PF', '1002', 5000, 1500, '2026-03-01 08:00:00')");
    open("990110", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        ASSERT_EQ(g->Rows(), 4);
        // Fees are shown unformatted ("12000", "3000.5"). SU, MD and AN lines give the type
        // letters S, P and A. Doctors without a saved benefit show 0.
        const QStringList rows[] = {{"1003", "DELA CRUZ, JOSE MIGUEL", "12000", "0", "S"},
                                    {"1001", "REYES, ANTONIO", "3000.5", "0", "P"},
                                    {"1002", "SANTOS, MARIA LOURDES", "5000", "1500", "A"}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(g->GetText(r, c), rows[r - 1][c]) << r << "," << c;
    });
}

// A senior citizen's doctors share PhilHealth's pools on the fees the discount leaves: the surgeon's
// 18,000.00 less his 20 % (3,600.00) is 14,400.00, the anesthesiologist's 5,000.00 less 1,000.00 is
// 4,000.00; each fee's VAT line is exempted by a VT credit. The grants: min(14,400, 16,000, 16,000)
// and min(4,000, 4,800, 5,000), not 16,000.00 and 4,800.00 on the fees before the discount.
TEST_F(Benefit, TheDoctorsPoolsAreSharedOnTheFeesTheDiscountLeaves)
{
    doctorFee("990111", "1003", "SU", "18000");
    doctorFee("990111", "1003", "VT", "1928.57");
    doctorFee("990111", "1002", "AN", "5000");
    doctorFee("990111", "1002", "VT", "535.71");
    // Discount lines for each doctor: an FD line of the 20 % (3600 and 1000) in group 'S', and a
    // VT credit ('C') matching each fee's VAT line, which cancels it.
    run("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) VALUES "
        "('I', '990111', 'H1', 'D77', 'FD', '1003', 3600, 'P', 'S', '2026-03-10 11:00:00'), "
        "('I', '990111', 'H1', 'D77', 'VT', '1003', 1928.57, 'C', 'D', '2026-03-10 11:00:00'), "
        "('I', '990111', 'H1', 'D77', 'FD', '1002', 1000, 'P', 'S', '2026-03-10 11:00:00'), "
        "('I', '990111', 'H1', 'D77', 'VT', '1002', 535.71, 'C', 'D', '2026-03-10 11:00:00')");
    open("990111", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        ASSERT_EQ(g->Rows(), 3);
        // The fee column already shows 18000 - 3600 = 14400 and 5000 - 1000 = 4000 on opening.
        EXPECT_EQ(QStringList({g->GetText(1, 0), g->GetText(1, 2), g->GetText(1, 4)}), QStringList({"1003", "14400", "S"}));
        EXPECT_EQ(QStringList({g->GetText(2, 0), g->GetText(2, 2), g->GetText(2, 4)}), QStringList({"1002", "4000", "A"}));
        // The sharing runs when the doctors' menu closes.
        g->setRow(1);
        g->setCol(1);
        // Right-clicking a named doctor's row opens the doctors' menu, and hiding it triggers the
        // sharing.
        QTest::mouseClick(g->grid()->viewport(), Qt::RightButton, {}, g->grid()->cellRect(1, 1).center());
        auto *menu = w.findChild<QMenu *>("mnuDoctors");
        ASSERT_TRUE(menu && menu->isVisible());
        menu->hide();
        // qWaitFor polls up to 30 seconds because the sharing runs after the menu closes, not
        // within hide().
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->GetText(2, 3) == QStringLiteral("4000"); }, 30000)) << g->GetText(2, 3).toStdString();
        EXPECT_EQ(g->GetText(1, 3), "14400");
    });
}

TEST_F(Benefit, ClosingAsksUnlessConfirmedAndWritesNothing)
{
    // Charges are seeded without rates, so the shares come from whatever rates the database
    // already holds.
    exampleCharges("990111");
    const int before = query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate").value("n").toInt();
    open("990111", [&](frmMedComputation &w) {
        categories(w)->SetText(2, 2, "10.00");
        // Each answer is queued before the action that asks, because the prompter replies to the
        // next question.
        prompter.answer(ui::Answer::No);
        click(&w, "cmdCancel");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompter.lastText(), "Are you sure to exit this window?");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Question);
        EXPECT_EQ(prompter.messages.last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(categories(w)->GetText(2, 2), "10.00");
        prompter.answer(ui::Answer::No);
        // Escape and close() ask the same question as Cancel, and with No the window stays open
        // each time.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        prompter.answer(ui::Answer::No);
        w.close();
        EXPECT_TRUE(w.isVisible());
        const auto asked = prompter.messages.size();
        prompter.answer(ui::Answer::Yes);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        // Exactly one more question is asked before the Yes closes the window.
        EXPECT_EQ(prompter.messages.size(), asked + 1);
    });
    // No path through closing writes an estimate row, even with the edited drugs share.
    EXPECT_EQ(query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate").value("n").toInt(), before);
}

TEST_F(Benefit, AFailingStatementIsShownAndTheWindowStaysUsable)
{
    exampleRates();
    exampleCharges("990112");
    // runNative drops the member-type table in the database's own dialect, so loading the window
    // hits a failing statement.
    runNative("DROP TABLE Medicare.tbMedMemberType");
    open("990112", [&](frmMedComputation &w) {
        EXPECT_TRUE(w.isVisible());
        ASSERT_FALSE(prompter.messages.isEmpty());
        // The first message names the missing table, and the window still loads charges and
        // doctors.
        EXPECT_TRUE(prompter.messages.first().text.contains("tbMedMemberType")) << prompter.messages.first().text.toStdString();
        GridEntry *g = categories(w);
        EXPECT_EQ(g->Rows(), 6);
        EXPECT_EQ(column(g, 1).first(), "250.00");
        EXPECT_EQ(doctors(w)->Rows(), 2);
    });
}

// Sums read each cell's leading amount as money: 0.10 + 0.20 + 1234.5 ("1234.5abc" read up to the
// letters) gives exactly 1234.80.
TEST_F(Benefit, GridEntryTotalsInMoneyAndWritesTypedAmountsPlain)
{
    GridEntry g;
    g.setCols(3);
    g.setRows(5);
    g.SetText(1, 1, "0.10");
    g.SetText(2, 1, "0.20");
    g.SetText(3, 1, "1234.5abc");
    // ColumnTotal(1, 4, 2) sums column 1 down to row 4 and writes the total into row 4, column 2,
    // as the check reads it.
    g.ColumnTotal(1, 4, 2);
    EXPECT_EQ(g.GetText(4, 2), "1234.80");
    struct Case {
        const char *text;
        const char *amount;
    };
    // leadingAmount skips leading spaces, reads a sign and digits, and stops at the first other
    // character. " -12.5x" gives -12.5, "1,500.00" stops at the comma and gives 1, "3." gives 3,
    // and empty or letters give 0.
    for (const Case &c : {Case{"", "0"}, Case{"abc", "0"}, Case{" -12.5x", "-12.5"}, Case{"1,500.00", "1"}, Case{"3.", "3"}})
        EXPECT_EQ(computations::leadingAmount(c.text).toPlainString(), c.amount) << c.text;
}

// --- Doctors' professional fees and saving the estimate ---

namespace {

// Text of one doctor row in grid column order: code, name, fee, Medicare share, type letter.
struct DoctorRow {
    const char *code, *name, *actual, *medicare, *type;
};

void fillDoctors(GridEntry *g, std::initializer_list<DoctorRow> rows)
{
    // One more row than entries keeps header row 0, and resizing drops rows a previous case left
    // behind.
    g->setRows(int(rows.size()) + 1);
    int r = 1;
    for (const DoctorRow &row : rows) {
        int c = 0;
        for (const char *text : {row.code, row.name, row.actual, row.medicare, row.type})
            g->SetText(r, c++, QString::fromUtf8(text));
        ++r;
    }
}

// Declared above so earlier tests can call it.
void typeInto(GridEntry *g, int row, int col, const QString &text)
{
    g->setRow(row);
    g->setCol(col);
    g->ShowEntry();
    QLineEdit *entry = g->entryBox();
    // Selecting everything first makes the typed text replace the cell's old text.
    entry->selectAll();
    // Empty text is typed as Delete on the selection, so the cell is committed empty.
    if (text.isEmpty())
        QTest::keyClick(entry, Qt::Key_Delete);
    else
        QTest::keyClicks(entry, text);
    // Return commits the entry, which is where the window runs its look-up, its checks and its
    // sharing.
    QTest::keyClick(entry, Qt::Key_Return);
}

} // namespace

TEST_F(Benefit, SharingThePoolsAmongSurgeonsAndAnesthesiologists)
{
    // Each case gives a doctor benefit limit, the rows typed into the grid, and the Medicare
    // column expected after sharing.
    struct Case {
        const char *title;
        qint64 limit;
        std::initializer_list<DoctorRow> rows;
        QStringList medicare;
    };
    const Case cases[] = {
        {"limit 0",
         0,
         {{"1", "S1", "12000", "500", "S"},
          {"2", "S2", "0", "999", "S"},
          {"3", "S3", "100", "20000", "S"},
          {"4", "A1", "3000", "10", "A"},
          {"5", "P1", "3000", "77", "P"},
          {"6", "", "3000", "55", "S"}},
         // Nothing to share: a Medicare above the pool is no longer kept.
         {"0.00", "0.00", "0.00", "0.00", "77", "55"}},
        {"limit 10,000",
         10000,
         {{"1", "S1", "12000.00", "0", "S"},
          {"2", "S2", "5000.00", "0", "S"},
          {"3", "S3", "4000.00", "2000", "S"},
          {"4", "A1", "4500.00", "0", "A"},
          {"5", "A2", "900.00", "600", "A"},
          {"6", "A3", "0", "0", "A"},
          {"7", "S4", "0", "0", "S"},
          {"8", "X1", "800", "33", "X"}},
         // Surgeons' pool 16,000: 10,000 + 5,000 + the 1,000 left (not the recorded 2,000) + 0 for
         // the last; anesthesiologists' limit 3,000 (0.3 x 10,000) and pool 5,000: 3,000 + 900 +
         // the 1,100 left. Neither pool is overrun (before: 17,000 and 5,100).
         {"10000.00", "5000.00", "1000.00", "3000.00", "900.00", "1100.00", "0.00", "33"}},
        {"default limit 16,000",
         16000,
         {{"1", "S1", "20000", "0", "S"}, {"2", "S2", "20000", "0", "S"}, {"3", "A1", "10000", "0", "A"}},
         // The first surgeon takes the whole pool; the anesthesiologist 0.3 x 16,000 = 4,800 of 5,000.
         {"16000.00", "0.00", "4800.00"}},
    };
    open("990301", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.title);
            fillDoctors(g, c.rows);
            // Called directly with the limit, so no menu or Enter is involved; each case refills
            // the grid first.
            w.AllocateDoctorBenefit(db::Money::fromInt(c.limit));
            EXPECT_EQ(column(g, 3), c.medicare);
        }
    });
}

TEST_F(Benefit, DoctorLookUpByCodeOrPickListAndClearing)
{
    doctorFee("990302", "1003", "SU", "12000");
    run("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, TransDate) "
        "VALUES ('990302', 'PF', '1002', 5000, 1500, '2026-03-01 08:00:00')");
    open("990302", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        ASSERT_EQ(g->Rows(), 2);
        // A second row, typed as a surgeon without a fee: the sharing gives it 0.00.
        g->setRows(3);
        for (int c = 0; c < 5; ++c)
            g->SetText(2, c, QStringList({"1004", "BAUTISTA, ROSARIO", "0", "123", "S"})[c]);
        // Row 1 is typed as an anesthesiologist, and a look-up by code keeps that letter.
        g->SetText(1, 4, "A");

        // Enter in the code column: the look-up only, no sharing.
        typeInto(g, 1, 0, "1002");
        // Her saved benefit (1,500.00) reads within her fee on this stay: none.
        EXPECT_EQ(QStringList({g->GetText(1, 0), g->GetText(1, 1), g->GetText(1, 2), g->GetText(1, 3), g->GetText(1, 4)}),
                  QStringList({"1002", "SANTOS, MARIA LOURDES", "0.00", "0.00", "A"}));
        EXPECT_EQ(g->GetText(2, 3), "123");

        // A text that is no code goes to the pick list; cancelled, the row stays.
        QString caption;
        // The pick list is dismissed with Escape; its caption is read first to prove the list
        // opened.
        prompter.onDialog([&](QDialog &d) {
            d.show();
            caption = child<QLabel>(&d, "lblCaption")->text();
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        typeInto(g, 1, 0, "ZZ");
        EXPECT_EQ(caption, "List Of Doctors");
        EXPECT_EQ(g->GetText(1, 1), "SANTOS, MARIA LOURDES");
        EXPECT_EQ(g->GetText(1, 3), "0.00");

        // Picked from the list by name.
        prompter.onDialog([&](QDialog &d) {
            d.show();
            child<QLineEdit>(&d, "txtSearch")->setText("DELA CRUZ");
            click(&d, "cmdSelect");
            return d.result();
        });
        typeInto(g, 1, 0, "DEL");
        EXPECT_EQ(g->GetText(1, 0), "1003");
        EXPECT_EQ(g->GetText(1, 1), "DELA CRUZ, JOSE MIGUEL");
        // The picked doctor's fee comes from the ledger (the 12000 SU line), formatted as money.
        EXPECT_EQ(g->GetText(1, 2), "12000.00");
        EXPECT_EQ(g->GetText(1, 3), "0.00");
        EXPECT_EQ(g->GetText(2, 3), "123");

        // Enter with an empty code: the row is cleared, the name becomes current, no sharing.
        typeInto(g, 1, 0, "");
        EXPECT_EQ(QStringList({g->GetText(1, 1), g->GetText(1, 2), g->GetText(1, 3), g->GetText(1, 4)}),
                  QStringList({"", "", "", ""}));
        EXPECT_EQ(g->GetText(2, 3), "123");

        // An entry completed empty on a coded row clears it, then shares.
        typeInto(g, 2, 3, "");
        EXPECT_EQ(g->GetText(2, 0), "1004");
        EXPECT_EQ(QStringList({g->GetText(2, 1), g->GetText(2, 2), g->GetText(2, 3), g->GetText(2, 4)}),
                  QStringList({"", "", "", ""}));
    });
}

TEST_F(Benefit, RightButtonTypesANamedDoctorAndShares)
{
    open("990303", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        // Row 2 is empty, to test that a right-click there does nothing.
        fillDoctors(g, {{"1001", "REYES, ANTONIO", "0", "50", "P"}, {"", "", "", "", ""}, {"1003", "DELA CRUZ", "0", "70", "S"}});
        auto *menu = w.findChild<QMenu *>("mnuDoctors");
        ASSERT_NE(menu, nullptr);
        auto rightClick = [&](int row) {
            g->setRow(row);
            g->setCol(1);
            QTest::mouseClick(g->grid()->viewport(), Qt::RightButton, {}, g->grid()->cellRect(row, 1).center());
        };
        rightClick(2);
        // A row without a code opens no menu, and the 70 on row 3 shows no sharing ran.
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(g->GetText(3, 3), "70");

        rightClick(1);
        ASSERT_TRUE(menu->isVisible());
        const QList<QAction *> entries = menu->actions();
        EXPECT_EQ(entries[0]->text(), "Physician");
        // The menu's first entry is checked for the row's current type letter P.
        EXPECT_TRUE(entries[0]->isChecked());
        EXPECT_FALSE(entries[1]->isChecked());
        menu->hide();  // dismissed: the sharing runs all the same
        QCoreApplication::processEvents();
        // A surgeon without a recorded fee gets the hospital's doctor benefit limit (the surgeons'
        // pool until the hospital sets its own).
        EXPECT_EQ(g->GetText(3, 3), "16000.00");
        EXPECT_EQ(g->GetText(1, 4), "P");

        g->SetText(3, 3, "70");
        rightClick(1);
        ASSERT_TRUE(menu->isVisible());
        // Choosing the third entry makes the row an anesthesiologist and shares again.
        menu->setActiveAction(entries[2]);
        QTest::keyClick(menu, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g->GetText(1, 4), "A");
        // The anesthesiologist's grant is 0.3 x 16000 = 4800.
        EXPECT_EQ(g->GetText(1, 3), "4800.00") << "0.3 times the limit";
        EXPECT_EQ(g->GetText(3, 3), "16000.00");

        // The limit is read from the settings table on each sharing, so the next menu close uses
        // 10000: 0.3 x 10000 = 3000 for row 1 and 10000 for the surgeon.
        run("UPDATE Build_File..tbCoBenefitSetting SET DoctorBenefitLimit = 10000");
        rightClick(1);
        menu->hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(g->GetText(1, 3), "3000.00");
        EXPECT_EQ(g->GetText(3, 3), "10000.00");
    });
}

TEST_F(Benefit, EditingACategoryShareRetotalsMedicareAndPatientOnly)
{
    exampleRates();
    exampleCharges("990304");
    open("990304", [&](frmMedComputation &w) {
        w.activateWindow();
        // The entry box takes keys only once the window is active, so the test waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        GridEntry *g = categories(w);
        // The drugs' Medicare share edited, taken at the first Enter: its Patient cell follows, then
        // both totals.
        typeInto(g, 2, 2, "250");
        EXPECT_EQ(g->GetText(2, 2), "250.00");
        // The drugs share 250 leaves the patient 400 - 250 = 150. The Medicare total becomes 250 +
        // 250 + 150 = 650, and the Actual total stays 800.
        EXPECT_EQ(g->GetText(2, 3), "150.00");
        EXPECT_EQ(g->GetText(5, 1), "800.00");
        EXPECT_EQ(g->GetText(5, 2), "650.00");
        EXPECT_EQ(g->GetText(5, 3), "150.00");
    });
}

// A benefit is never more than what its line holds: typed above the category's actual charges, or
// above the doctor's fee, or below nothing, it is refused with a message where it is typed, the entry
// staying open on it; the line keeps what it had until the clerk types an amount within it.
TEST_F(Benefit, ABenefitAboveItsLineIsRefusedWhereItIsTyped)
{
    exampleRates();
    exampleCharges("990310");
    doctorFee("990310", "1001", "MD", "1000");
    open("990310", [&](frmMedComputation &w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        struct Case {
            GridEntry *grid;
            int row, col;
            const char *typed, *message;
        };
        // Cases covering a share over the actual, 0.01 over the actual, a negative share, and a
        // doctor's share over his fee of 1000.
        const Case cases[] = {
            {categories(w), 2, 2, "1500", "The PhilHealth share cannot be more than the actual charges of the line (400.00)."},
            {categories(w), 2, 2, "400.01", "The PhilHealth share cannot be more than the actual charges of the line (400.00)."},
            {categories(w), 1, 2, "-1", "The PhilHealth share cannot be less than 0.00."},
            {doctors(w), 1, 3, "1200", "The PhilHealth share cannot be more than the doctor's fee (1,000.00)."},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            // The cell and both totals are captured first, so the checks prove a refused amount
            // changes nothing.
            const QString before = c.grid->GetText(c.row, c.col);
            const QString totals = categories(w)->GetText(5, 2) + "|" + categories(w)->GetText(5, 3);
            typeInto(c.grid, c.row, c.col, QString::fromLatin1(c.typed));
            EXPECT_EQ(prompter.lastText(), QString::fromLatin1(c.message));
            EXPECT_TRUE(c.grid->entryBox()->isVisible()) << "the entry stays open on the amount";
            EXPECT_EQ(c.grid->GetText(c.row, c.col), before);
            EXPECT_EQ(categories(w)->GetText(5, 2) + "|" + categories(w)->GetText(5, 3), totals);
            // The entry is hidden by hand so that the next typeInto opens it afresh.
            c.grid->entryBox()->hide();
        }
        // Within the line, it is taken.
        typeInto(categories(w), 2, 2, "400");
        // 400 equals the drugs charge, so it is taken and leaves the patient 0.00.
        EXPECT_EQ(categories(w)->GetText(2, 3), "0.00");
        typeInto(doctors(w), 1, 3, "1000");
        EXPECT_EQ(doctors(w)->GetText(1, 3), "1000.00");
        // An amount typed in the Medicare column does not trigger the code look-up.
        EXPECT_EQ(doctors(w)->GetText(1, 1), "REYES, ANTONIO") << "an amount is no doctor to look up";
    });
}

TEST_F(Benefit, SaveSendsTheCategoryRowsAndClosesWithoutAsking)
{
    exampleRates();
    exampleCharges("990305");
    bool savedFlag = false;
    // The hook presses Save itself, since a saved window closes without the exit question.
    prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<frmMedComputation &>(d);
        w.show();
        click(&w, "cmdSave");
        savedFlag = w.SavedEntry();
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    const auto messagesBefore = prompter.messages.size();
    const auto result = core::openDialog("frmMedComputation", {{"IDNum", "990305"}, {"HospNum", "H1"}});
    EXPECT_TRUE(savedFlag);
    // openDialog returns the window's SavedEntry property, so the caller can tell that a save
    // happened.
    EXPECT_TRUE(result.properties.value("SavedEntry").toBool());
    EXPECT_EQ(prompter.messages.size(), messagesBefore);
    // Sent in order: stay and hospital, the four actuals, the four Medicare shares, the four
    // patient shares (0, 100, 0, 0), then the user E1001 and the remaining values.
    EXPECT_EQ(sent("Billing..Medic_SaveActualComputation_Estimated").value(0),
              "Billing..Medic_SaveActualComputation_Estimated '990305', 'H1', '250', '400', '150', '0', '250', '300', "
              "'150', '0', '0', '100', '0', '0', 'E1001', '1', '1', 0, ''");
    db::Recordset rows = query("SELECT BenefitGroup, ActualCharges, Benefit, PatientShare, UserID FROM Medicare..tbMedPHICEstimate "
                               "WHERE IDNum = '990305' ORDER BY BenefitGroup");
    QStringList stored;
    for (; !rows.eof(); rows.moveNext())
        stored << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(rows.text("BenefitGroup"), rows.money("ActualCharges").toPlainString(),
                           rows.money("Benefit").toPlainString(), rows.money("PatientShare").toPlainString(), rows.text("UserID"));
    // One row per category group, sorted DM, OR, RB, XL, each stamped with the user.
    EXPECT_EQ(stored, QStringList({"DM 400 300 100 E1001", "OR 0 0 0 E1001", "RB 250 250 0 E1001", "XL 150 150 0 E1001"}));
}

TEST_F(Benefit, SaveReadsEachCellsLeadingNumberAndOutPatientsSendNoRoom)
{
    struct Case {
        const char *idNum;
        QStringList medicare;  // rows 1 to 4 (in-patient) or 1 to 3
        const char *expected;
    };
    // "1.50" is sent as 1.5, empty and "abc" as 0, and "2x" as 2. The out-patient stay sends 0 for
    // the room and its three rows as drugs, others and OR.
    const Case cases[] = {
        {"990306", {"1.50", "", "abc", "2x"},
         "'990306', 'H1', '0', '0', '0', '0', '1.5', '0', '0', '2', '0', '0', '0', '0', 'E1001', '1', '1', 0, ''"},
        {"990307B", {"10.25", "20", "30"},
         "'990307B', 'H1', '0', '0', '0', '0', '0', '10.25', '20', '30', '0', '0', '0', '0', 'E1001', '1', '2', 0, ''"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        // The log is cleared per case, so value(0) is this case's save statement.
        db().clearStatementLog();
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<frmMedComputation &>(d);
            w.show();
            GridEntry *g = categories(w);
            for (int r = 1; r <= c.medicare.size(); ++r) {
                g->SetText(r, 2, c.medicare[r - 1]);
                // The Patient cells are emptied so that only the Medicare column carries values;
                // they are sent as 0.
                g->SetText(r, 3, "");
            }
            g->SetText(g->Rows() - 1, 2, "999");  // the TOTAL row is never sent
            click(&w, "cmdSave");
            return w.result();
        });
        core::openDialog("frmMedComputation", {{"IDNum", c.idNum}, {"HospNum", "H1"}});
        EXPECT_EQ(sent("Billing..Medic_SaveActualComputation_Estimated").value(0),
                  QStringLiteral("Billing..Medic_SaveActualComputation_Estimated %1").arg(c.expected));
    }
}

TEST_F(Benefit, SavedEstimateComesBackExactlyAndASecondSaveReplaces)
{
    exampleRates();
    exampleCharges("990308");
    run("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, TransDate) "
        "VALUES ('990308', 'PF', '1001', 5000, 1500, '2026-03-01 08:00:00')");
    auto save = [&](const std::function<void(GridEntry *)> &edit) {
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<frmMedComputation &>(d);
            w.show();
            edit(categories(w));
            click(&w, "cmdSave");
            return w.result();
        });
        core::openDialog("frmMedComputation", {{"IDNum", "990308"}, {"HospNum", "H1"}});
    };
    // The first save stores a drugs share of 266.7 typed through the entry box.
    save([&](GridEntry *g) { typeInto(g, 2, 2, "266.7"); });
    open("990308", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        chooseCase(w, "optCatastrophic");
        // The saved share wins over the catastrophic case: 266.70, and the patient pays 400 -
        // 266.70 = 133.30.
        EXPECT_EQ(column(g, 2), QStringList({"250.00", "266.70", "150.00", "0.00", "666.70"}));
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "133.30", "0.00", "0.00", "133.30"}));
    });
    // The second save edits only the room share, to 10.00.
    save([&](GridEntry *g) { g->SetText(1, 2, "10.00"); });
    const db::Recordset rows = query("SELECT count(*) AS n, sum(Benefit) AS b FROM Medicare..tbMedPHICEstimate "
                                     "WHERE IDNum = '990308' AND DoctorID = ''");
    // Still four category rows (DoctorID empty), so a save replaces the earlier rows. Their sum is
    // 10 + 266.7 + 150 + 0 = 426.7.
    EXPECT_EQ(rows.value("n").toInt(), 4);
    EXPECT_EQ(rows.money("b").toPlainString(), "426.7");
    // The doctor's PF row is left as it was.
    EXPECT_EQ(query("SELECT Benefit FROM Medicare..tbMedPHICEstimate WHERE IDNum = '990308' AND BenefitGroup = 'PF'")
                  .money("Benefit").toPlainString(),
              "1500");
}

// Reopened after the ledger changed, the window works every column from the ledger as it stands: the
// actual charges, the saved benefit within them and the patient's part the rest; Save stores that. A
// doctor's saved benefit reads within his fee: nothing once the fee is reversed.
TEST_F(Benefit, ReopenedAfterTheChargesChangeItShowsAndStoresTheBillAsItStands)
{
    exampleRates();
    exampleCharges("990312");
    doctorFee("990312", "1001", "MD", "1000");
    run("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, TransDate) "
        "VALUES ('990312', 'PF', '1001', 1000, 600, '2026-03-01 08:00:00')");
    prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<frmMedComputation &>(d);
        w.show();
        click(&w, "cmdSave");
        return w.result();
    });
    // The first save stores room 250, drugs 300 and others 150 from the example rates.
    core::openDialog("frmMedComputation", {{"IDNum", "990312"}, {"HospNum", "H1"}});
    // Room and board 500.00 and drugs 100.00 more; the doctor's fee reversed.
    charge("990312", "RB", "500");
    charge("990312", "PH", "100");
    // The reversal brings the doctor's fee to 1000 - 1000 = 0.
    doctorFee("990312", "1001", "MD", "-1000");
    prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<frmMedComputation &>(d);
        w.show();
        GridEntry *g = categories(w);
        // The actuals are now room 250 + 500 = 750 and drugs 400 + 100 = 500.
        EXPECT_EQ(column(g, 1), QStringList({"750.00", "500.00", "150.00", "0.00", "1400.00"}));
        EXPECT_EQ(column(g, 2), QStringList({"250.00", "300.00", "150.00", "0.00", "700.00"}));
        // The saved shares fit within the new actuals, so the patient pays 750 - 250 = 500 and 500
        // - 300 = 200.
        EXPECT_EQ(column(g, 3), QStringList({"500.00", "200.00", "0.00", "0.00", "700.00"}));
        EXPECT_EQ(doctors(w)->GetText(1, 0), "1001");
        // A fee of zero reads as the default Money, and so does the capped Medicare share.
        EXPECT_EQ(computations::leadingAmount(doctors(w)->GetText(1, 2)), db::Money());
        EXPECT_EQ(computations::leadingAmount(doctors(w)->GetText(1, 3)), db::Money()) << "not the 600.00 saved";
        click(&w, "cmdSave");
        return w.result();
    });
    core::openDialog("frmMedComputation", {{"IDNum", "990312"}, {"HospNum", "H1"}});
    QStringList stored;
    for (db::Recordset rs = query("SELECT BenefitGroup, ActualCharges, Benefit, PatientShare FROM Medicare..tbMedPHICEstimate "
                                  "WHERE IDNum = '990312' AND DoctorID = '' ORDER BY BenefitGroup");
         !rs.eof(); rs.moveNext())
        stored << rs.text("BenefitGroup") + " " + rs.money("ActualCharges").toPlainString() + " " + rs.money("Benefit").toPlainString()
                      + " " + rs.money("PatientShare").toPlainString();
    // The second save stores the bill as shown on reopening.
    EXPECT_EQ(stored, QStringList({"DM 500 300 200", "OR 0 0 0", "RB 750 250 500", "XL 150 150 0"}));
}

TEST_F(Benefit, TheStoredBenefitNeverExceedsTheCharges)
{
    // Drugs: PhilHealth 500 sent against actual charges of 400; room and board within its charges.
    run("Billing..Medic_SaveActualComputation_Estimated '990311', 'H1', 1000, 400, 0, 0, 300, 500, 0, 0, 700, -100, 0, 0, 'E1001'");
    QStringList rows;
    for (db::Recordset rs = query("SELECT BenefitGroup, ActualCharges, Benefit, PatientShare FROM Medicare..tbMedPHICEstimate "
                                  "WHERE IDNum = '990311' ORDER BY BenefitGroup");
         !rs.eof(); rs.moveNext())
        rows << rs.text("BenefitGroup") + " " + rs.money("ActualCharges").toPlainString() + " " + rs.money("Benefit").toPlainString() + " "
                    + rs.money("PatientShare").toPlainString();
    // Drugs is stored capped at its 400 charge with a patient share of 0. The room's 300 leaves
    // 1000 - 300 = 700.
    EXPECT_EQ(rows, QStringList({"DM 400 400 0", "OR 0 0 0", "RB 1000 300 700", "XL 0 0 0"}));
}

TEST_F(Benefit, AFailingSaveIsShownAndKeepsTheWindowAndItsEdits)
{
    exampleCharges("990309");
    // The trigger aborts every insert into the estimate table, so the save fails inside the
    // database.
    runNative("CREATE TRIGGER Medicare.refuseEstimate BEFORE INSERT ON tbMedPHICEstimate "
              "BEGIN SELECT RAISE(ABORT, 'estimate refused'); END;");
    open("990309", [&](frmMedComputation &w) {
        categories(w)->SetText(2, 2, "77.00");
        click(&w, "cmdSave");
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.SavedEntry());
        ASSERT_FALSE(prompter.messages.isEmpty());
        // The database's own error text reaches the clerk.
        EXPECT_TRUE(prompter.lastText().contains("estimate refused")) << prompter.lastText().toStdString();
        EXPECT_EQ(categories(w)->GetText(2, 2), "77.00");
    });
    // With the save refused, the open helper's close still asks the exit question.
    EXPECT_EQ(prompter.lastText(), "Are you sure to exit this window?");
    EXPECT_EQ(query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate WHERE IDNum = '990309'").value("n").toInt(), 0);
}

// A closed bill's estimate opens for reading; the clerk is told it is closed before typing.
TEST_F(Benefit, AClosedBillIsToldWhenItsEstimateOpens)
{
    open("260315", [&](frmMedComputation &w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The closed-bill notice may come after the window shows, so the test waits up to 30
        // seconds for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages.isEmpty(); }, 30000));
        EXPECT_EQ(prompter.messages[0].text, "The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
        EXPECT_EQ(prompter.messages[0].title, "Notification");
        EXPECT_TRUE(w.isVisible());
    });
}

TEST_F(Benefit, TheHmoComputationWindowOpensItAndReloadsTheSavedEstimate)
{
    // Recalled: a closed bill's estimate is kept as it was.
    query("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260315'");
    breakdowns::frmSOABreakDown breakdown;
    breakdown.setAdmissionNumber("260315");
    breakdown.setHospNumber("H1");
    breakdown.setAccountNum("C100");
    breakdown.setAccountName("ACME CORP");
    breakdown.show();
    // Checking the estimate box on the breakdown enables computing with the saved estimate.
    breakdown.chkMedEstimated->click();
    QString shownDrugs;
    prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<frmMedComputation &>(d);
        w.show();
        EXPECT_EQ(w.IDNum(), "260315");
        // The drugs share shown on opening is read before editing; it must be the saved 3000.00.
        shownDrugs = categories(w)->GetText(2, 2);
        typeInto(categories(w), 2, 2, "2500");
        click(&w, "cmdSave");
        return w.result();
    });
    db().clearStatementLog();
    breakdown.cmdComputePHIC->click();
    EXPECT_EQ(shownDrugs, "3000.00");
    const QStringList log = db().statementLog();
    const auto saved = log.indexOf(QRegularExpression("^Billing..Medic_SaveActualComputation_Estimated '260315', 'H1', .*"));
    // The reload must come after the save in the statement log, so the breakdown shows the new
    // estimate.
    const auto reloaded = log.indexOf(QRegularExpression(".*sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC '260315'.*"));
    EXPECT_GE(saved, 0);
    EXPECT_GT(reloaded, saved);
    // The drugs share typed in the window was stored as 2500.
    EXPECT_EQ(query("SELECT Benefit FROM Medicare..tbMedPHICEstimate WHERE IDNum = '260315' AND BenefitGroup = 'DM'")
                  .money("Benefit").toPlainString(),
              "2500");
}
