/*
 * Exercises the discount tab of the out-patient screen against the demo database: the kinds it
 * lists, how Compute fills the department grid, the rate arrows and box, editing a DISCOUNT cell,
 * and how Save, Print and Cancel change the ledger, the detail rows and the screen.
 * DiscountTabFixture opens a visit with the statement log on, makes tab 3 visible and current, and
 * wraps lookup of widgets by object name, filtering of the log and direct queries. Most tests pick
 * a kind and press Go (choose), press Compute, then check grid cells, the statements sent and the
 * Billing rows left behind. Grid row 0 is the header, one row follows per department in code
 * order, and one empty row ends the grid.
 */
#include "OutPatientFixture.h"

#include "grid/FlexGrid.h"
#include "outpatient/DiscountTab.h"
#include "platform/db/EmbeddedBackend.h"
#include "reports/ReportRoutines.h"
#include "support/OtherStation.h"
#include "platform/reportengine/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using outpatient::DiscountTab;
using outpatient::frmOutPatient;
using testing_support::OutPatientFixture;

namespace {

// The out-patient screen on a visit with its discount tab switched on and entered.
struct DiscountTabFixture : OutPatientFixture {
    // The screen opened for the visit; tab is its discount tab, read again by each enter.
    frmOutPatient *s = nullptr;
    DiscountTab *tab = nullptr;

    // Logging is turned on before the visit opens, so every statement of the test is kept.
    explicit DiscountTabFixture(const QString &visit)
    {
        db().setStatementLog(true);
        s = open(visit);
        enter();
    }
    // Reused after a save or print, which return the screen to tab 0, to switch the tab back on
    // and enter it again.
    void enter()
    {
        tab = s->discountTab();
        s->tabs()->setTabVisible(3, true);
        s->tabs()->setCurrentIndex(3);
    }

    template <typename T>
    T *w(const char *name) const
    {
        T *found = s->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox *list() const { return w<QComboBox>("cmbDiscount"); }
    ui::FlexGrid *grid() const { return w<ui::FlexGrid>("grdSeniorDiscount"); }
    QLineEdit *entry() const { return w<QLineEdit>("txtEntry"); }
    QLineEdit *rate() const { return w<QLineEdit>("txtRate"); }
    // Column 3 of the grid is DISCOUNT and column 2 the gross, as the header and breakdown checks
    // show.
    QString cell(int r, int c) const { return grid()->TextMatrix(r, c); }
    // A real mouse click, so a disabled button ignores it just as it would ignore the clerk.
    void click(const char *name) { QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton); }

    // Chooses the list entry of a kind, then Go.
    void choose(const QString &kind)
    {
        // Entries read like "CF- SENIOR CITIZEN", so a kind code picks its entry by prefix.
        const int i = list()->findText(kind, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << kind.toStdString();
        list()->setCurrentIndex(i);
        click("cmdGo");
    }
    void compute(const QString &kind)
    {
        choose(kind);
        click("cmdCompute");
    }
    // A click on a DISCOUNT cell, as the clerk makes it, and typing with Enter.
    void openCell(int row)
    {
        // Scrolls the cell into view first, then moves cellRect from grid coordinates into
        // viewport coordinates by subtracting the viewport's top-left.
        ui::FlexGrid *g = grid();
        g->scrollTo(g->model()->index(row, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 3).translated(-g->viewport()->geometry().topLeft()).center());
    }
    void type(const QString &text)
    {
        // The text is only committed by the Return key that follows.
        entry()->setText(text);
        QTest::keyClick(entry(), Qt::Key_Return);
    }
    QStringList messages() const
    {
        QStringList out;
        for (const ui::Message &m : prompter.messages)
            out << m.text;
        return out;
    }
    // Matches the prefix case-insensitively, so a procedure name is found whatever case the
    // statement uses.
    QStringList sent(const QString &prefix)
    {
        QStringList out;
        for (const QString &st : db().statementLog())
            if (st.startsWith(prefix, Qt::CaseInsensitive))
                out << st;
        return out;
    }
    db::Recordset query(const QString &sql) { return db().execute(db::Statement(sql)); }
    // Each save uses the next value of this counter in its reference: the reference is "D"
    // followed by counter + 1.
    double controlNumber() { return query(QStringLiteral("select ControlNum from Billing..tbParsLastNumber")).value(QStringLiteral("ControlNum")).toDouble(); }
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(db().backend()).run(script, {}); }
};

} // namespace

// Checks the kinds listed and the kinds Compute refuses.
TEST(OutPatientDiscountTab, EnteringListsTheKindsAndComputeRefusesWhatItCannotCompute)
{
    DiscountTabFixture f(QStringLiteral("260403B"));  // not a senior citizen, personal account
    // Entry 0 is blank and entry 1 is the first kind.
    EXPECT_EQ(f.list()->itemText(0), QString()) << "blank entry first";
    EXPECT_EQ(f.list()->itemText(1), QStringLiteral("CF- SENIOR CITIZEN"));
    EXPECT_GE(f.list()->findText(QStringLiteral("CF- SENIOR CITIZEN")), 1);
    EXPECT_EQ(f.list()->findText(QStringLiteral("PW"), Qt::MatchStartsWith), -1) << "the PWD discount is given in the discount window";
    EXPECT_FALSE(f.w<QPushButton>("cmdCompute")->isEnabled());
    EXPECT_FALSE(f.w<QPushButton>("cmdSaveDiscount")->isEnabled()) << "nothing computed: nothing to save";
    EXPECT_FALSE(f.w<QPushButton>("cmdPrintDiscount")->isEnabled());

    // Go on the blank entry.
    f.click("cmdGo");
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Please choose Discount Type first."));

    // Compute with the blank entry: the grid is left as it was.
    f.choose(QStringLiteral("CX"));
    f.grid()->setTextMatrix(1, 1, QStringLiteral("kept"));
    f.list()->setCurrentIndex(0);
    f.click("cmdCompute");
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Please select discount type."));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Important"));
    EXPECT_EQ(f.w<QLineEdit>("txtTotalSenior")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f.cell(1, 1), QStringLiteral("kept"));

    struct Case {
        const char *kind;
        const char *message;
    };
    // CF is refused for a visit that is not a senior citizen's, and DC for one not under an
    // employees' account.
    const Case refusals[] = {
        {"CF", "Patient is not a senior citizen. Please refer to admitting section. "},
        {"DC", "Patient's account is not under an employee account."},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.kind);
        f.compute(QString::fromLatin1(c.kind));
        EXPECT_EQ(f.prompter.lastText(), QString::fromLatin1(c.message));
        EXPECT_TRUE(f.list()->isEnabled()) << "list unlocked";
        // After a refusal the list goes back to its blank entry and is unlocked again.
        EXPECT_EQ(f.list()->currentIndex(), 0);
        EXPECT_FALSE(f.w<QPushButton>("cmdCompute")->isEnabled()) << "Go enables it again";
        EXPECT_FALSE(f.w<QPushButton>("cmdSaveDiscount")->isEnabled());
    }

    // The employee kind for a visit under the employees' account computes by its rates.
    f.run(QStringLiteral("update Patient_Data..tbOutPatient set AccountNum = 'C0005' where IDNum = '260403B'"));
    f.compute(QStringLiteral("DC"));
    EXPECT_EQ(f.cell(1, 0), QStringLiteral("LB"));
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("37.50")) << "25 % of 150.00";
    EXPECT_FALSE(f.list()->isEnabled()) << "locked while the computation is in hand";
    EXPECT_TRUE(f.w<QPushButton>("cmdSaveDiscount")->isEnabled());
    EXPECT_EQ(f.w<QLabel>("lblDiscount")->text(), QStringLiteral("TOTAL COMPUTED EMPLOYEE DEPENDENT"));
}

// Checks the rows Compute builds for a visit with charges and for one with none.
TEST(OutPatientDiscountTab, BreakdownHasOneRowPerDepartmentAndOneEmptyRow)
{
    {
        DiscountTabFixture f(QStringLiteral("260402B"));  // ER 500, LB 120, XR 550
        f.compute(QStringLiteral("CX"));
        // Header + ER, LB, XR + the empty row = 5 rows.
        ASSERT_EQ(f.grid()->Rows(), 5);
        const QStringList expected[] = {{"ER", "EMERGENCY ROOM", "500.00", "50.00"},
                                        {"LB", "LABORATORY", "120.00", "0.00"},
                                        {"XR", "X-RAY", "550.00", "0.00"},
                                        {"", "", "", ""}};
        for (int r = 1; r <= 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(f.cell(r, c), expected[r - 1][c]) << r << "," << c;
        // The total is the sum of column 3: 50.00 + 0.00 + 0.00.
        EXPECT_EQ(f.tab->DiscountTotal, db::Money::fromInt(50));
        EXPECT_EQ(f.cell(0, 3), QStringLiteral("DISCOUNT"));
    }
    {
        DiscountTabFixture f(QStringLiteral("260451B"));  // no charges
        f.compute(QStringLiteral("CX"));
        // With no charges only the header and the empty row are left.
        EXPECT_EQ(f.grid()->Rows(), 2);
        EXPECT_EQ(f.cell(0, 1), QStringLiteral("DEPARTMENT"));
        EXPECT_TRUE(f.tab->DiscountTotal.isZero());
    }
}

TEST(OutPatientDiscountTab, SeniorCitizensDiscountIsTwentyPercentOfTheVatExclusivePrice)
{
    DiscountTabFixture f(QStringLiteral("260460B"));  // PH 7,579.00 of a senior citizen
    f.compute(QStringLiteral("CF"));
    // Header + PH + the empty row.
    ASSERT_EQ(f.grid()->Rows(), 3);
    EXPECT_EQ(f.cell(1, 2), QStringLiteral("7579.00"));
    // 7,579.00 − 812.04 = 6,766.96, and 6,766.96 × 20 % = 1,353.392, which rounds to 1,353.39.
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("1353.39")) << "20 % of 6,766.96 (812.04 VAT out), not 1,515.80";
    EXPECT_EQ(f.tab->DiscountTotal, db::Money::parse(QStringLiteral("1353.39")).value());
}

// Checks the arrows and the typed rate: the bounds, half-to-even rounding, and how validation
// resets the box.
TEST(OutPatientDiscountTab, RateArrowsAndTheRateBox)
{
    DiscountTabFixture f(QStringLiteral("260402B"));
    // Arrows on an empty grid change the box only.
    QTest::mouseClick(f.w<QToolButton>("cmdRateUp"), Qt::LeftButton);
    // The rate starts at 5, so one Up gives 6; with no rows computed, only the box changes.
    EXPECT_EQ(f.rate()->text(), QStringLiteral("6"));
    EXPECT_EQ(f.cell(1, 3), QString());

    // Adds MS 112.50 so its discount at 1 % lands on an exact half centavo; MS sorts between LB
    // and XR and ends up on row 3.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('O', '260402B', '100362', 'MS', 112.50, 'D', 'H', '2026-03-15 08:00:00')"));
    f.choose(QStringLiteral("CH"));
    EXPECT_FALSE(f.w<QGroupBox>("fmeRate")->isHidden()) << "a rate kind shows the rate";
    f.rate()->setText(QStringLiteral("1"));
    f.click("cmdCompute");
    ASSERT_EQ(f.cell(3, 0), QStringLiteral("MS"));

    // 2 % then 1 % by the arrows: the discount of each department follows, ties to the even cent.
    QTest::mouseClick(f.w<QToolButton>("cmdRateUp"), Qt::LeftButton);
    // 112.50 × 2 % = 2.25.
    EXPECT_EQ(f.cell(3, 3), QStringLiteral("2.25"));
    QTest::mouseClick(f.w<QToolButton>("cmdRateDown"), Qt::LeftButton);
    EXPECT_EQ(f.rate()->text(), QStringLiteral("1"));
    EXPECT_EQ(f.cell(3, 3), QStringLiteral("1.12")) << "1.125 goes to the even cent";
    // ER: 500.00 × 1 % = 5.00.
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("5.00"));
    QTest::mouseClick(f.w<QToolButton>("cmdRateDown"), Qt::LeftButton);
    EXPECT_EQ(f.rate()->text(), QStringLiteral("0"));
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("0.00"));
    QTest::mouseClick(f.w<QToolButton>("cmdRateDown"), Qt::LeftButton);
    // Down at 0 is refused and the box keeps 0.
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Discount rate cannot be lesser than Zero(0)."));
    EXPECT_EQ(f.rate()->text(), QStringLiteral("0"));

    f.rate()->setText(QStringLiteral("100"));
    QTest::mouseClick(f.w<QToolButton>("cmdRateUp"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Discount rate cannot be greater than 100 Percent."));
    EXPECT_EQ(f.rate()->text(), QStringLiteral("100"));

    // A fractional rate: txtRate_Validate returns true to refuse the leave, resets the box to 5
    // and disables Compute.
    f.rate()->setText(QStringLiteral("0.5"));
    EXPECT_TRUE(f.tab->txtRate_Validate()) << "the leave is refused";
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Please enter valid discount rate."));
    EXPECT_EQ(f.rate()->text(), QStringLiteral("5"));
    EXPECT_FALSE(f.w<QPushButton>("cmdCompute")->isEnabled());
    // Validating the reset value "5" accepts it and enables Compute again.
    EXPECT_FALSE(f.tab->txtRate_Validate());
    EXPECT_TRUE(f.w<QPushButton>("cmdCompute")->isEnabled());
}

// Checks the DISCOUNT cell editor: amounts up to the row's gross are taken, bad input brings the
// old value back, and Enter moves the editor down a row.
TEST(OutPatientDiscountTab, DiscountCellTakesNumbersUpToTheGross)
{
    DiscountTabFixture f(QStringLiteral("260402B"));
    f.compute(QStringLiteral("CX"));
    f.openCell(1);
    ASSERT_TRUE(f.entry()->isVisible());
    // The editor opens holding the cell's current value.
    EXPECT_EQ(f.entry()->text(), QStringLiteral("50.00"));
    f.type(QStringLiteral("500"));
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("500.00")) << "equal to the gross is accepted";
    EXPECT_TRUE(f.entry()->isVisible()) << "the editor moves to the next row";
    EXPECT_EQ(f.grid()->Row(), 2);

    const int before = f.prompter.messages.size();
    // The old value is set to 0.00 first, so the revert after each refusal can be seen.
    f.entry()->setText(QStringLiteral("0.00"));
    // LB's gross is 120.00, so 120.01 is one centavo too much.
    f.type(QStringLiteral("120.01"));
    f.type(QStringLiteral("abc"));
    EXPECT_EQ(f.messages().mid(before), (QStringList{QStringLiteral("Discount cannot be greater than total charges."),
                                                     QStringLiteral("Please enter a valid amount.")}));
    EXPECT_EQ(f.entry()->text(), QStringLiteral("0.00")) << "the old value back";
    EXPECT_EQ(f.cell(2, 3), QStringLiteral("0.00"));

    f.type(QStringLiteral("120"));
    // Now on XR (gross 550.00); the comma is read as a thousands separator, so 1000.5 is refused
    // for exceeding the gross rather than being rejected as not a number.
    f.type(QStringLiteral("1,000.5"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Discount cannot be greater than total charges."));
    f.type(QStringLiteral("12.5"));
    EXPECT_EQ(f.cell(3, 3), QStringLiteral("12.50"));
    // Row 4 is the empty row, which still takes the editor.
    ASSERT_EQ(f.grid()->Row(), 4) << "the empty row";
    f.type(QStringLiteral("0"));
    EXPECT_FALSE(f.entry()->isVisible()) << "Enter on the last row closes the editor";
}

// A discount computed at the rates of the visit's account is not saved once another station moved
// the visit to another account: the clerk is told to compute it again, and nothing is saved.
TEST(OutPatientDiscountTab, ADiscountIsNotSavedUnderAnotherAccountThanItsRates)
{
    // Another station moves the visit off C0005 after the compute; otherStation returns 0 when its
    // statement succeeds.
    DiscountTabFixture f(QStringLiteral("260403B"));
    f.run(QStringLiteral("update Patient_Data..tbOutPatient set AccountNum = 'C0005' where IDNum = '260403B'"));
    f.compute(QStringLiteral("DC"));
    ASSERT_EQ(f.cell(1, 3), QStringLiteral("37.50")) << "C0005's 25 % of 150.00";
    ASSERT_EQ(testing_support::otherStation(f.session.folder(),
                                            QStringLiteral("UPDATE Patient_Data..tbOutPatient SET AccountNum = 'H0001' WHERE IDNum = '260403B'")),
              0);
    const double counter = f.controlNumber();
    f.click("cmdSaveDiscount");
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The discount was computed at the rates of C0005, but the bill is now under H0001. "
                                                    "Compute the discount again."));
    // The counter, the save procedure and the detail table all show that nothing was written.
    EXPECT_EQ(f.controlNumber(), counter);
    EXPECT_TRUE(f.sent(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount")).isEmpty());
    EXPECT_EQ(f.query(QStringLiteral("select count(*) as n from Billing..tbBillDiscountDetails where IDNum = '260403B'")).value(QStringLiteral("n")).toInt(),
              0);
}

// Checks the save statement, the detail rows it writes, the screen reset, and how a second save
// first reverses the total shown.
TEST(OutPatientDiscountTab, SavePostsTheRowsAsEditedInOneTransaction)
{
    DiscountTabFixture f(QStringLiteral("260402B"));
    // Another kind's detail of the visit: this tab's save clears every kind.
    f.run(QStringLiteral("insert into Billing..tbBillDiscountDetails (IDNum, DiscountType, RevenueID, Gross, Discount, TransDate) "
                         "values ('260402B', 'CH', 'LB', 120, 6, '2026-03-15 08:00:00')"));
    f.compute(QStringLiteral("CX"));
    f.openCell(1);
    // ER's discount becomes 15.50, so the total to save is 15.5.
    f.type(QStringLiteral("15.5"));
    const double counter = f.controlNumber();
    f.click("cmdSaveDiscount");
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    const QString ref = QStringLiteral("D%1").arg(qint64(counter + 1));
    EXPECT_EQ(f.tab->DiscountRefNum, ref);
    // The amount is written with a leading space when positive (' 15.5') and a minus sign in that
    // place when negative; the '1' before it becomes '-1' on a reversal.
    EXPECT_EQ(f.sent(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount")),
              (QStringList{QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount 'O', '260402B', '100362', '%1', 'CX', '', '1', ' 15.5', "
                                          "'E1001', 'OPD', 'C', '', ''")
                               .arg(ref)}))
        << "the total of the rows as edited; nothing shown before, nothing reversed";
    db::Recordset details = f.query(QStringLiteral("select DiscountType, RevenueID, Gross, Discount, RefNum from Billing..tbBillDiscountDetails "
                                                   "where IDNum = '260402B' order by RevenueID"));
    QStringList rows;
    for (; !details.eof(); details.moveNext())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(details.text(QStringLiteral("DiscountType")), details.text(QStringLiteral("RevenueID")),
                         db::Money::fromVariant(details.value(QStringLiteral("Gross"))).toString(),
                         db::Money::fromVariant(details.value(QStringLiteral("Discount"))).toString(), details.text(QStringLiteral("RefNum")));
    // One row per department under the new reference; the CH row inserted before is gone.
    EXPECT_EQ(rows, (QStringList{"CX ER 500.00 15.50 " + ref, "CX LB 120.00 0.00 " + ref, "CX XR 550.00 0.00 " + ref}));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0) << "back to the statement";
    EXPECT_EQ(f.grid()->Rows(), 2);
    EXPECT_FALSE(f.w<QPushButton>("cmdSaveDiscount")->isEnabled());

    // Again: the shown total is reversed, the new one posted; the ledger holds the new total only.
    f.enter();
    f.compute(QStringLiteral("CX"));
    // After the recompute the total box shows the 15.50 saved before, which is the amount reversed
    // on the next save.
    EXPECT_EQ(f.w<QLineEdit>("txtTotalSenior")->text(), QStringLiteral("15.50"));
    f.db().clearStatementLog();
    f.click("cmdSaveDiscount");
    const QStringList lines = f.sent(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount"));
    ASSERT_EQ(lines.size(), 2);
    // First the old 15.5 is reversed, then the new 50 is posted.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("'-1', '-15.5'"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("'1', ' 50'"))) << lines[1].toStdString();
    EXPECT_EQ(db::Money::fromVariant(f.query(QStringLiteral("select Billing.dbo.fn_GetSeniorDiscount('260402B', 'CX') as D")).value(QStringLiteral("D"))),
              db::Money::fromInt(50));
}

// Checks that a ledger insert refused by a trigger rolls back the counter and the detail deletion,
// and leaves the computation on screen for another save.
TEST(OutPatientDiscountTab, FailingLineLeavesNothingSavedAndTheComputationOnScreen)
{
    DiscountTabFixture f(QStringLiteral("260402B"));
    f.run(QStringLiteral("insert into Billing..tbBillDiscountDetails (IDNum, DiscountType, RevenueID, Gross, Discount, TransDate) "
                         "values ('260402B', 'CH', 'LB', 120, 6, '2026-03-15 08:00:00')"));
    f.compute(QStringLiteral("CX"));
    const double counter = f.controlNumber();
    // The trigger aborts any ledger insert of a CX line, so the save fails partway through.
    f.runRaw(QStringLiteral("CREATE TRIGGER Billing.trRefuseDiscount BEFORE INSERT ON tbBillDailyBill WHEN NEW.RevenueID = 'CX' "
                            "BEGIN SELECT RAISE(ABORT, 'ledger refused'); END;"));
    f.click("cmdSaveDiscount");
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("ledger refused"))) << f.prompter.lastText().toStdString();
    EXPECT_EQ(f.controlNumber(), counter) << "the counter too";
    // The one detail row left is the CH row inserted above.
    EXPECT_EQ(f.query(QStringLiteral("select count(*) as N from Billing..tbBillDiscountDetails where IDNum = '260402B'")).value(QStringLiteral("N")).toInt(), 1)
        << "the deletion is undone and no row is written";
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("50.00")) << "the computation stays";
    EXPECT_EQ(f.s->tabs()->currentIndex(), 3);
    EXPECT_TRUE(f.w<QPushButton>("cmdSaveDiscount")->isEnabled()) << "the clerk can save again";
}

// Checks that a visit whose number is all digits posts its ledger line as type I, credit, in group
// D.
TEST(OutPatientDiscountTab, NumericVisitNumberPostsTypeI)
{
    OutPatientFixture base;
    base.db().setStatementLog(true);
    frmOutPatient *s = base.openWith(QStringLiteral("260305"), QStringLiteral("100229"));
    ASSERT_NE(s, nullptr);
    s->tabs()->setTabVisible(3, true);
    s->tabs()->setCurrentIndex(3);
    auto *list = s->findChild<QComboBox *>(QStringLiteral("cmbDiscount"));
    list->setCurrentIndex(list->findText(QStringLiteral("CH"), Qt::MatchStartsWith));
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("cmdGo")), Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("cmdCompute")), Qt::LeftButton);
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")), Qt::LeftButton);
    db::Recordset line = base.db().execute(db::Statement("select PatientType, DrCr, Lgrp from Billing..tbBillDailyBill where IDNum = '260305' and RevenueID = 'CH'"));
    // On failure the last prompt is printed to show why no line was written.
    ASSERT_FALSE(line.eof()) << base.prompter.lastText().toStdString();
    EXPECT_EQ(line.text(QStringLiteral("PatientType")), QStringLiteral("I"));
    EXPECT_EQ(line.text(QStringLiteral("DrCr")), QStringLiteral("C"));
    EXPECT_EQ(line.text(QStringLiteral("Lgrp")), QStringLiteral("D"));
}

TEST(OutPatientDiscountTab, PrintingTheDiscountForm)
{
    DiscountTabFixture f(QStringLiteral("260402B"));
    struct Shown {
        QString file, caption;
        QStringList values;
    };
    QList<Shown> shown;
    // Stands in for the report viewer: it records the report's file name, the dialog title and
    // every parameter value, then accepts the dialog.
    auto viewer = [&](QDialog &d) {
        const auto &report = *core::g().CurrentReport;
        Shown one{QFileInfo(report.fileName()).fileName(), d.windowTitle(), {}};
        for (int i = 0; i < report.definition().parameters.size(); ++i)
            one.values << report.parameterValue(i).toString();
        shown << one;
        return int(QDialog::Accepted);
    };
    const QString clerk = core::g().CurrentUser->employeename();

    // Save/Print: the saved state.
    f.compute(QStringLiteral("CX"));
    f.prompter.onDialog(viewer);
    f.click("cmdPrintDiscount");
    ASSERT_EQ(shown.size(), 1) << f.prompter.lastText().toStdString();
    EXPECT_EQ(shown[0].file, QStringLiteral("DiscountForm.rpt"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Discount Form"));
    EXPECT_EQ(shown[0].values, (QStringList{"260402B", "CX", clerk, "SOCIAL SERVICE"}));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);

    // Reprint: from the list's text, nothing saved.
    f.enter();
    const int lines = f.sent(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount")).size();
    // Reprint takes its kind from the list's current entry and sends no save statement.
    f.list()->setCurrentIndex(f.list()->findText(QStringLiteral("CH"), Qt::MatchStartsWith));
    f.prompter.onDialog(viewer);
    f.click("cmdReprintDiscount");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].values, (QStringList{"260402B", "CH", clerk, "CHARITY"}));
    EXPECT_EQ(f.sent(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount")).size(), lines);

    // A computation that comes to nothing prints nothing; the one saved before is taken back.
    f.compute(QStringLiteral("CX"));
    f.openCell(1);
    f.type(QStringLiteral("0"));
    f.click("cmdPrintDiscount");
    EXPECT_EQ(f.prompter.lastText(),
              QStringLiteral("The discount saved before, and any VAT exempted with it, was taken back: no discount stands on this bill."));
    EXPECT_EQ(shown.size(), 2);
}

// Checks the senior-citizen fields, which store as soon as they change, and Cancel, which resets
// the tab but keeps the grid.
TEST(OutPatientDiscountTab, CancelAndTheSeniorCitizenFields)
{
    DiscountTabFixture f(QStringLiteral("260403B"));
    f.compute(QStringLiteral("CX"));
    f.w<QCheckBox>("chkSeniorCitizen")->click();
    // The tick is stored on the visit at once.
    EXPECT_EQ(f.stored("SeniorCitizen", QStringLiteral("260403B")).toInt(), 1);
    EXPECT_TRUE(f.w<QPushButton>("cmdCompute")->isEnabled());
    // A value with a single quote, to check it is stored unchanged after validation.
    f.w<QLineEdit>("txtSeniorCitizenID")->setText(QStringLiteral("SC-O'HARA"));
    f.tab->txtSeniorCitizenID_Validate();
    EXPECT_EQ(f.query(QStringLiteral("select SeniorCitizenID from Patient_Data..tbMaster where HospNum = '100383'")).text(QStringLiteral("SeniorCitizenID")),
              QStringLiteral("SC-O'HARA"));

    // Cancel clears the label, the total and the chosen kind, hides the checkbox and returns to
    // tab 0, but keeps the grid rows.
    f.click("cmdCancelDiscount");
    EXPECT_EQ(f.w<QLabel>("lblDiscount")->text(), QStringLiteral("Total Computed Discount"));
    EXPECT_EQ(f.w<QLineEdit>("txtTotalSenior")->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(f.tab->SelectedDiscountKind.isEmpty());
    EXPECT_TRUE(f.w<QCheckBox>("chkSeniorCitizen")->isHidden());
    EXPECT_EQ(f.cell(1, 0), QStringLiteral("LB")) << "the grid stays";
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);
    EXPECT_FALSE(f.w<QPushButton>("cmdSaveDiscount")->isEnabled());
}

// The tab saves a senior citizen's discount as the discount window does: the VAT taken out of the
// discount's base is exempted with it (golden line: 7,579.00 -> VAT 812.04, discount 1,353.39, due
// 5,413.57), a second save takes the first back whole, and a PWD discount standing refuses it.
TEST(OutPatientDiscountTab, SeniorDiscountExemptsTheVatAndStandsAlone)
{
    DiscountTabFixture f(QStringLiteral("260460B"));
    // The screen is made active and waited for before the tab is entered.
    f.s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.s));
    f.enter();
    // 7,579.00 − 812.04 VAT − 1,353.39 discount = 5,413.57.
    const db::Money due = db::Money::parse(QStringLiteral("5413.57")).value();
    auto balance = [&f] {
        return db::Money::fromVariant(f.query(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = '260460B'")).value(QStringLiteral("Balance")));
    };
    auto credits = [&f](const char *revenue) {
        return db::Money::fromVariant(f.query(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '260460B' "
                                                             "and DrCr = 'C' and RevenueID = '%1'").arg(QLatin1String(revenue)))
                                          .value(QStringLiteral("a")));
    };
    // The second save takes back the first, so each total must read the same after both passes.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        f.compute(QStringLiteral("CF"));
        EXPECT_EQ(f.cell(1, 3), QStringLiteral("1353.39"));
        f.click("cmdSaveDiscount");
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        EXPECT_EQ(credits("VT"), db::Money::parse(QStringLiteral("812.04")).value()) << "exempted once, not 6,225.61 due";
        EXPECT_EQ(credits("CF"), db::Money::parse(QStringLiteral("1353.39")).value());
        EXPECT_EQ(balance(), due);
        f.enter();
    }

    // The senior-citizen discount reversed through Adjust Bill and a PWD discount saved since: the
    // tab's senior-citizen save is refused and the ledger keeps its one kind (not 4,060.18 with both).
    const QString ref = f.tab->DiscountRefNum;
    // A reversal of the CF credit under the saved reference and a PW credit of the same amount:
    // the balance stays the same because one credit replaces the other.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                         "TransDate) values ('O', '260460B', '100362', '%1', 'CF', 1, -1353.39, 'C', 'D', '2026-03-17 09:00:00'), "
                         "('O', '260460B', '100362', 'D9', 'PW', 1, 1353.39, 'C', 'D', '2026-03-17 09:05:00')")
              .arg(ref));
    ASSERT_EQ(balance(), due);
    f.compute(QStringLiteral("CF"));
    f.click("cmdSaveDiscount");
    EXPECT_TRUE(f.prompter.lastText().startsWith(QStringLiteral("A PWD discount (PW) is already saved for this patient."))) << f.prompter.lastText().toStdString();
    // The CF credits (+1,353.39, −1,353.39, +1,353.39 from the two saves, then −1,353.39 inserted)
    // net out, and the refused save adds nothing.
    EXPECT_EQ(credits("CF"), db::Money()) << "no senior-citizen discount beside the PWD one";
    EXPECT_EQ(balance(), due);
    EXPECT_EQ(f.s->tabs()->currentIndex(), 3) << "the computation stays";
}

// The tab's rates are rounded as the discount window rounds them: once, an exact half to the even
// centavo.
TEST(OutPatientDiscountTab, RateDiscountsRoundHalfToEven)
{
    // Checks that rate discounts round an exact half centavo to the even one.
    DiscountTabFixture f(QStringLiteral("260402B"));  // ER 500, LB 120, XR 550
    // Adds MS 0.50 and OX 10.05; in code order they land on rows 3 and 4, between LB and XR.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) values "
                         "('O', '260402B', '100362', 'MS', 0.50, 'D', 'H', '2026-03-15 08:00:00'), "
                         "('O', '260402B', '100362', 'OX', 10.05, 'D', 'H', '2026-03-15 08:00:00')"));
    struct Case {
        const char *rate, *ms, *ox;
    };
    // 0.50 x 5 % = 0.025 and 10.05 x 50 % = 5.025: the even centavo, not 0.03 and 5.03.
    const Case cases[] = {{"5", "0.02", "0.50"}, {"50", "0.25", "5.02"}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.rate);
        f.choose(QStringLiteral("CH"));
        f.rate()->setText(QString::fromLatin1(t.rate));
        f.click("cmdCompute");
        ASSERT_EQ(f.cell(3, 0), QStringLiteral("MS"));
        EXPECT_EQ(f.cell(3, 3), QString::fromLatin1(t.ms));
        ASSERT_EQ(f.cell(4, 0), QStringLiteral("OX"));
        EXPECT_EQ(f.cell(4, 3), QString::fromLatin1(t.ox));
        // Cancel and enter again so each rate starts from a fresh tab.
        f.click("cmdCancelDiscount");
        f.enter();
    }
}

// A senior discount withdrawn on the tab: the department's discount typed 0.00 and Save take back the
// discount and the VAT exempted with it (7,579.00 due again), and the message says so.
TEST(OutPatientDiscountTab, ASeniorDiscountWithdrawnTakesItsVatExemptionWithIt)
{
    // Saves a senior discount, then withdraws it by typing 0.00 in its cell and saving, and checks
    // that the VAT credit goes with it.
    DiscountTabFixture f(QStringLiteral("260460B"));
    f.s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.s));
    f.enter();
    auto sum = [&f](const char *where) {
        return db::Money::fromVariant(
            f.query(QStringLiteral("select sum(Amount) as a from Billing..tbBillDailyBill where IDNum = '260460B' and %1").arg(QLatin1String(where)))
                .value(QStringLiteral("a")));
    };
    f.compute(QStringLiteral("CF"));
    f.click("cmdSaveDiscount");
    ASSERT_EQ(f.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    f.enter();
    f.compute(QStringLiteral("CF"));
    f.openCell(1);
    ASSERT_TRUE(f.entry()->isVisible());
    f.type(QStringLiteral("0"));
    EXPECT_EQ(f.cell(1, 3), QStringLiteral("0.00"));
    // The zero total makes this save take back the earlier one without posting a new one.
    f.click("cmdSaveDiscount");
    EXPECT_EQ(f.prompter.lastText(),
              QStringLiteral("The discount saved before, and any VAT exempted with it, was taken back: no discount stands on this bill."));
    EXPECT_EQ(sum("RevenueID = 'VT' and DrCr = 'C'"), db::Money()) << "not 812.04 left standing";
    EXPECT_EQ(sum("RevenueID = 'CF'"), db::Money());
    // Both credits gone, so the balance is the full 7,579.00 again.
    EXPECT_EQ(db::Money::fromVariant(f.query(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = '260460B'")).value(0)),
              db::Money::fromInt(7579));
}
