#include "ComputationsFixture.h"

#include "computations/benefit/GridEntry.h"
#include "computations/benefit/frmMedComputation.h"
#include "grid/FlexGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

using computations::GridEntry;
using computations::frmMedComputation;
using computations_test::ComputationsFixture;

namespace {

struct Benefit : ComputationsFixture {
    // A hospital charge line of a stay (RB room, PH drugs, LB laboratory, OR operating room).
    void charge(const QString &idNum, const QString &revenue, const QString &amount)
    {
        run(QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                           "VALUES ('%1', '%2', 'H1', '%3', %4, 'D', 'H', '2026-03-10 10:00:00')")
                .arg(idNum.endsWith(u'B') ? "O" : "I", idNum, revenue, amount));
    }
    void doctorFee(const QString &idNum, const QString &doctor, const QString &revenue, const QString &amount)
    {
        run(QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                           "VALUES ('I', '%1', 'H1', '%2', '%3', %4, 'P', 'F', '2026-03-10 10:00:00')")
                .arg(idNum, revenue, doctor, amount));
    }
    // Case-A rates of member type 1 as in the worked example.
    void exampleRates()
    {
        run("UPDATE Medicare..tbMedRates SET RoomAndBoard = 300, Drugs = 300, Others = 200, ORCeiling = 400 "
            "WHERE Category = 'A' AND Type = '1'");
    }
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
        bool ran = false;
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<frmMedComputation &>(d);
            w.show();
            check(w);
            ran = true;
            if (w.isVisible()) {
                prompter.answer(ui::Answer::Yes);
                w.close();
            }
            return w.result();
        });
        const auto result = core::openDialog("frmMedComputation", {{"IDNum", idNum}, {"HospNum", "H1"}});
        EXPECT_TRUE(result.opened);
        EXPECT_TRUE(ran);
    }

    static GridEntry *categories(QWidget &w) { return child<GridEntry>(&w, "geCompute"); }
    static GridEntry *doctors(QWidget &w) { return child<GridEntry>(&w, "geDoctor"); }
    // Columns 1 to 3 of the rows from 1 to the last.
    static QStringList column(GridEntry *g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->GetText(r, col);
        return out;
    }
    static void setDays(QWidget &w, const QString &text) { child<QLineEdit>(&w, "txtDays")->setText(text); }
    static void chooseCase(QWidget &w, const char *option) { QTest::mouseClick(child<QRadioButton>(&w, option), Qt::LeftButton); }
    static void chooseType(QWidget &w, int index)
    {
        auto *box = child<QComboBox>(&w, "cmbType");
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

} // namespace

TEST_F(Benefit, WorkedExampleSharesEachCategoryAndTheDaysRedoTheRoomOnly)
{
    exampleRates();
    exampleCharges("990101");
    open("990101", [&](frmMedComputation &w) {
        EXPECT_EQ(w.windowTitle(), "Automatic Computation ");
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
        EXPECT_EQ(g->GetText(4, 2), "0.00");
    });
    EXPECT_TRUE(sent("Medicare..Medic_SaveActual").isEmpty());
    EXPECT_EQ(query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate WHERE IDNum = '990101'").value("n").toInt(), 0);
}

TEST_F(Benefit, SavedEstimateWinsOverMemberTypeCaseAndDays)
{
    open("260315", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        const QStringList medicare{"3600.00", "3000.00", "1200.00", "0.00"};
        const QStringList patient{"3600.00", "0.00", "0.00", "0.00"};
        auto check = [&](const char *step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(column(g, 2).mid(0, 4), medicare);
            EXPECT_EQ(column(g, 3).mid(0, 4), patient);
            EXPECT_EQ(g->GetText(5, 2), "7800.00");
            EXPECT_EQ(g->GetText(5, 3), "3600.00");
        };
        check("opened");
        chooseType(w, 2);
        check("member type");
        chooseCase(w, "optD");
        check("case D");
        setDays(w, "9");
        check("days");
    });
}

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
        EXPECT_EQ(column(g, 2), QStringList({"250.00", "99.00", "150.00", "0.00", "499.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "301.00", "0.00", "0.00", "301.00"}));
    });
    // A stay without charges: the cap copies the empty Actual cell.
    open("990103", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        EXPECT_EQ(column(g, 1), QStringList({"", "", "", "", "0.00"}));
        EXPECT_EQ(column(g, 2), QStringList({"", "", "", "", "0.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00"}));
    });
}

TEST_F(Benefit, CaseDReadsTheFirstMemberTypesRatesAndKeepsThemWithoutARow)
{
    run("UPDATE Medicare..tbMedRates SET RoomAndBoard = 100, Drugs = 50, Others = 60, ORCeiling = 70 WHERE Category = 'D' AND Type = '1'");
    run("UPDATE Medicare..tbMedRates SET ORCeiling = 80 WHERE Category = 'D' AND Type = '2'");
    for (const char *revenue : {"RB", "PH", "LB", "OR"})
        charge("990104", revenue, "1000");
    open("990104", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        chooseType(w, 1);
        setDays(w, "2");
        chooseCase(w, "optD");
        // Room, drugs and others from ('D', '1') whatever the type; the O.R. ceiling is the type's own.
        EXPECT_EQ(column(g, 2), QStringList({"200.00", "50.00", "60.00", "80.00", "390.00"}));
        EXPECT_EQ(frmMedComputation::caseDDrugs().toPlainString(), "50");
        run("DELETE FROM Medicare..tbMedRates WHERE Category = 'D' AND Type = '1'");
        setDays(w, "3");
        EXPECT_EQ(g->GetText(1, 2), "300.00");
    });
    // Out-patient: drugs and others only.
    for (const char *revenue : {"PH", "LB"})
        charge("990105B", revenue, "1000");
    run("INSERT INTO Medicare..tbMedRates (Category, Type, RoomAndBoard, Drugs, Others, ORCeiling) VALUES ('D', '1', 900, 40, 30, 10)");
    open("990105B", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        chooseCase(w, "optD");
        EXPECT_EQ(column(g, 0), QStringList({"Drugs", "Xray/Lab/Others", "O.R.", "TOTAL:"}));
        EXPECT_EQ(column(g, 2), QStringList({"40.00", "30.00", "0.00", "70.00"}));
        EXPECT_EQ(column(g, 3), QStringList({"960.00", "970.00", "0.00", "1930.00"}));
    });
}

TEST_F(Benefit, LayoutsOfInPatientAndOutPatient)
{
    charge("990106B", "PH", "500");
    charge("990106B", "RB", "700");
    open("990106B", [&](frmMedComputation &w) {
        GridEntry *g = categories(w);
        EXPECT_EQ(g->Rows(), 5);
        EXPECT_EQ(g->GetText(4, 0), "TOTAL:");
        EXPECT_EQ(g->GetText(1, 1), "500.00");
        EXPECT_EQ(g->GetText(4, 1), "500.00");  // room and board is never shown
        EXPECT_FALSE(child<QLineEdit>(&w, "txtDays")->isEnabled());
        EXPECT_FALSE(child<QToolButton>(&w, "UpDownUp")->isEnabled());
        EXPECT_EQ(g->grid()->TextMatrix(0, 2), "Medicare ");
    });
    open("990107", [&](frmMedComputation &w) {
        EXPECT_EQ(categories(w)->Rows(), 6);
        EXPECT_EQ(categories(w)->GetText(5, 0), "TOTAL:");
        EXPECT_TRUE(child<QLineEdit>(&w, "txtDays")->isEnabled());
        EXPECT_EQ(doctors(w)->Cols(), 5);
    });
}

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
        QTest::keyClicks(days, "1a.2");
        EXPECT_EQ(days->text(), "12");
        QTest::keyClick(days, Qt::Key_Backspace);
        EXPECT_EQ(days->text(), "1");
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
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(column(g, 0), QStringList({""}));
        EXPECT_EQ(g->grid()->TextMatrix(0, 1), "Doctor's Name ");
    });
    doctorFee("990110", "1003", "SU", "12000");
    doctorFee("990110", "1001", "MD", "3500.5");
    doctorFee("990110", "1001", "MD", "-500");
    doctorFee("990110", "1002", "AN", "5000");
    doctorFee("990110", "1002", "VT", "600");
    run("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, TransDate) "
        "VALUES ('990110', 'PF', '1002', 5000, 1500, '2026-03-01 08:00:00')");
    open("990110", [&](frmMedComputation &w) {
        GridEntry *g = doctors(w);
        ASSERT_EQ(g->Rows(), 4);
        const QStringList rows[] = {{"1003", "DELA CRUZ, JOSE MIGUEL", "12000", "0", "S"},
                                    {"1001", "REYES, ANTONIO", "3000.5", "0", "P"},
                                    {"1002", "SANTOS, MARIA LOURDES", "5000", "1500", "A"}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(g->GetText(r, c), rows[r - 1][c]) << r << "," << c;
    });
}

TEST_F(Benefit, ClosingAsksUnlessConfirmedAndWritesNothing)
{
    exampleCharges("990111");
    const int before = query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate").value("n").toInt();
    open("990111", [&](frmMedComputation &w) {
        categories(w)->SetText(2, 2, "10.00");
        prompter.answer(ui::Answer::No);
        click(&w, "cmdCancel");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompter.lastText(), "Are you sure to exit this window?");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Question);
        EXPECT_EQ(prompter.messages.last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(categories(w)->GetText(2, 2), "10.00");
        prompter.answer(ui::Answer::No);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        prompter.answer(ui::Answer::No);
        w.close();
        EXPECT_TRUE(w.isVisible());
        const auto asked = prompter.messages.size();
        prompter.answer(ui::Answer::Yes);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(prompter.messages.size(), asked + 1);
    });
    EXPECT_EQ(query("SELECT count(*) AS n FROM Medicare..tbMedPHICEstimate").value("n").toInt(), before);
}

TEST_F(Benefit, AFailingStatementIsShownAndTheWindowStaysUsable)
{
    exampleRates();
    exampleCharges("990112");
    runNative("DROP TABLE Medicare.tbMedMemberType");
    open("990112", [&](frmMedComputation &w) {
        EXPECT_TRUE(w.isVisible());
        ASSERT_FALSE(prompter.messages.isEmpty());
        EXPECT_TRUE(prompter.messages.first().text.contains("tbMedMemberType")) << prompter.messages.first().text.toStdString();
        GridEntry *g = categories(w);
        EXPECT_EQ(g->Rows(), 6);
        EXPECT_EQ(column(g, 1).first(), "250.00");
        EXPECT_EQ(doctors(w)->Rows(), 2);
    });
}

TEST_F(Benefit, GridEntryTotalsInMoneyAndWritesTypedAmountsPlain)
{
    GridEntry g;
    g.setCols(3);
    g.setRows(5);
    g.SetText(1, 1, "0.10");
    g.SetText(2, 1, "0.20");
    g.SetText(3, 1, "1234.5abc");
    g.ColumnTotal(1, 4, 2);
    EXPECT_EQ(g.GetText(4, 2), "1234.80");
    struct Case {
        const char *text;
        const char *amount;
    };
    for (const Case &c : {Case{"", "0"}, Case{"abc", "0"}, Case{" -12.5x", "-12.5"}, Case{"1,500.00", "1"}, Case{"3.", "3"}})
        EXPECT_EQ(computations::leadingAmount(c.text).toPlainString(), c.amount) << c.text;
}
