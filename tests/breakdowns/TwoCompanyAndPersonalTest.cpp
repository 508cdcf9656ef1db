/*
 * Tests two breakdown windows: frmSOABreakDownPartitionVer2, which splits charges between a
 * primary and a secondary company, and frmSOABreakdownPerItem_QAV, which holds a personal share
 * for each item. Each test opens a window through the fixture's open, types into grid cells with
 * typeInto, and then checks the grid text, the total boxes and the prompter's messages. writesOf
 * logs the statements sent during a single click on an option button and keeps only the writes.
 * That lets a save be checked call by call. text reads the stored rows straight through the
 * backend, so the tables can be compared before and after a save.
 */
#include "BreakdownSupport.h"

#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "support/Clerk.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace breakdowns;
using breakdown_tests::BreakdownTest;

namespace {

// A row counts as a category header here when its column 1 background is pure cyan; line rows
// marked ">>" are expected not to be cyan.
bool cyan(grid::ctlGrid *g, int r) { return g->grid()->CellBackColor(r, 1) == QColor(0, 255, 255); }

// Moves the cursor to the cell and asks the grid to show its entry box. The result is true only if
// the box is visible and the cursor stayed on that cell, so a locked cell or a header row gives
// false.
bool enterable(grid::ctlGrid *g, int row, int col)
{
    g->setRow(row);
    g->setCol(col);
    g->ShowEntry();
    return g->findChild<QLineEdit *>(QStringLiteral("txtEntry"))->isVisible() && g->Row() == row && g->Col() == col;
}

// The test's own look at the stored rows (SQLite's words) reads the engine directly.
QString text(db::Connection &c, const char *sql)
{
    const db::Recordset rs = c.backend().execute(db::Statement(sql));
    return rs.eof() ? QStringLiteral("<none>") : rs.text(QString::fromLatin1("v"));
}

} // namespace

class TwoCompany : public BreakdownTest {
protected:
    db::Connection &db() { return session.connection(); }
    // The log is on only for the click itself, so statements from opening the window are left out.
    // Selects and account-name lookups are dropped, so what remains is the list of writes in the
    // order they were sent.
    QStringList writesOf(ShareBreakdown &w, int option)
    {
        db().clearStatementLog();
        db().setStatementLog(true);
        w.optOptions.at(option)->click();
        db().setStatementLog(false);
        QStringList out;
        for (const QString &s : db().statementLog())
            if (!s.startsWith(QStringLiteral("select"), Qt::CaseInsensitive) && !s.contains(QStringLiteral("GetAccountName")))
                out << s;
        return out;
    }
};

TEST_F(TwoCompany, LoadsBothSharesUnderTheCategoryHeaders)
{
    // Gives line D1 a secondary share of 50 before the window loads, so the pharmacy row shows
    // "50.00" in column 6.
    database.run(QStringLiteral("UPDATE Billing.tbBillHMOCharges SET SecondaryAmount = 50 WHERE RevenueID = 'D1'"));
    auto w = open<frmSOABreakDownPartitionVer2>();
    grid::ctlGrid *g = w->grdHospCharges;
    EXPECT_EQ(g->Cols(), 12);
    EXPECT_EQ(g->GetText(0, 5), QStringLiteral("Primary HMO"));
    EXPECT_EQ(g->GetText(0, 6), QStringLiteral("Secondary HMO"));
    struct Row {
        int row;
        const char *c1, *c2, *c4, *c5, *c6, *c7, *c11;
    };
    // Columns checked: 1 description, 2 amount, 4 PhilHealth, 5 primary, 6 secondary, 7 excess, 11
    // category. The pharmacy gives 2000 - 800 - 200 - 50 = 950. Its header gives 2500 - 800 - 200
    // - 50 = 1450.
    const Row rows[] = {
        {1, "ROOM AND BOARD", "3,000.00", "1000.00", "0.00", "", "2,000.00", "1"},
        // No second share on the header; its excess is what both shares leave of its departments.
        {3, "DRUGS AND MEDICINES", "2,500.00", "800.00", "200.00", "", "1,450.00", "2"},
        // The line's part of the drugs' PhilHealth (800.00) stands on it, so its excess is what the shares may take.
        {4, ">>PHARMACY", "2000.00", "800.00", "200.00", "50.00", "950.00", "2"},
        {6, "LAB/X-RAY/OTHERS", "1,000.00", "", "0.00", "", "1,000.00", "3"},
        {10, "REVENUE CHARGES", "", "", "", "", "", ""},
        {12, "REVENUE CHARGES", "700.00", "", "0.00", "", "700.00", "9"},
        {14, "", "", "", "", "", "", ""},  // the spare row
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.row);
        const char *want[] = {r.c1, r.c2, r.c4, r.c5, r.c6, r.c7, r.c11};
        const int cols[] = {1, 2, 4, 5, 6, 7, 11};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(g->GetText(r.row, cols[i]), QString::fromUtf8(want[i])) << cols[i];
        // Every row except a ">>" line is expected cyan, the empty REVENUE CHARGES header and the
        // spare row included.
        EXPECT_EQ(cyan(g, r.row), !QString::fromUtf8(r.c1).startsWith(QStringLiteral(">>")));
    }
    // The header row plus rows 1 to 14, the last of them the spare.
    EXPECT_EQ(g->Rows(), 15);
    // A fee line shows a zero PhilHealth as "0.00"; its excess takes both shares.
    database.run(QStringLiteral("DELETE FROM Medicare.tbMedPHICEstimate WHERE BenefitGroup = 'PF'"));
    // The window is opened again so the fee grid is loaded after the PF estimate is gone.
    auto again = open<frmSOABreakDownPartitionVer2>();
    EXPECT_EQ(again->grdProfFee->GetText(1, 5), QStringLiteral("0.00"));
    EXPECT_EQ(again->grdProfFee->GetText(1, 8), QStringLiteral("3000.00"));

    // Headers keep their load-time sums after an edit; a header refuses entry.
    typeInto(g, 4, 5, QStringLiteral("700"));
    // Typing 700 as the pharmacy's primary share gives 2000 - 800 - 700 - 50 = 450.
    EXPECT_EQ(g->GetText(4, 7), QStringLiteral("450.00"));
    // The drugs header still shows the 200.00 it summed at load, not the new 700.
    EXPECT_EQ(g->GetText(3, 5), QStringLiteral("200.00"));
    EXPECT_FALSE(enterable(g, 3, 5));
}

TEST_F(TwoCompany, ABenefitRecordOutOfPlaceAndARepeatedCategory)
{
    auto w = open<frmSOABreakDownPartitionVer2>(QStringLiteral("900002"));
    // Hand-built rows: a category 2 line, a category 2 benefit record (TransType '1', PHIC 30, no
    // revenue), a category 3 line, and a further category 2 line after it, so category 2 appears
    // twice.
    db::Recordset rs = db().execute(db::Statement(
        "SELECT '2' AS MedicareType, '0' AS TransType, 0 AS PHIC, 'D1' AS RevenueID, 'PHARMACY' AS Description, 100 AS Amount, "
        "0 AS Discount, 10 AS hmo, 5 AS hmo2, 'M1' AS ItemID, 'D' AS DrCr, 'H' AS LGRP "
        "UNION ALL SELECT '2', '1', 30, '', '', 0, 0, 0, 0, '', '', '' "
        "UNION ALL SELECT '3', '0', 0, 'L1', 'LAB', 40, 0, 0, 0, 'CBC', 'D', 'H' "
        "UNION ALL SELECT '2', '0', 0, 'D2', 'SUPPLIES', 60, 0, 0, 0, 'S1', 'D', 'H'"));
    grid::ctlGrid *g = w->grdHospCharges;
    fillGroupedHospitalGrid(*g, rs, twoCompanyHospitalColumns(), QStringLiteral("REVENUE CHARGES"), false);
    // Row 3: the benefit record's own row, holding only its PhilHealth.
    EXPECT_EQ(g->GetText(2, 7), QStringLiteral("85.00"));
    EXPECT_EQ(g->GetText(3, 1), QString());
    EXPECT_EQ(g->GetText(3, 4), QStringLiteral("30.00"));
    EXPECT_EQ(g->GetText(6, 1), QStringLiteral("DRUGS AND MEDICINES"));
    EXPECT_EQ(g->GetText(7, 0), QStringLiteral("D2"));
    // The two copies of category 2 and the category 3 header together give 9 rows.
    EXPECT_EQ(g->Rows(), 9);
    EXPECT_TRUE(enterable(g, 3, 5));   // the benefit record's row is not a header
    EXPECT_FALSE(enterable(g, 6, 5));  // the repeated header is
    // The window's own marking: the later header of category 2 takes every line of it.
    w->Refresh_Data();
    EXPECT_EQ(w->grdHospCharges->Rows(), 1);  // this admission has no lines of its own
}

TEST_F(TwoCompany, ThePartsOfAWorkedStatementAddUp)
{
    // Hospital line 21,500.00 less discount 4,300.00, PhilHealth 6,500.00 and a primary share of 2,000.00;
    // fees of 18,750.00 less 3,750.00, and of 21,000.00 less 4,000.00, 2,000.00 and 3,000.00.
    auto w = open<frmSOABreakDownPartitionVer2>(QStringLiteral("900002"));
    db::Recordset rs = db().execute(db::Statement(
        "SELECT '1' AS MedicareType, '0' AS TransType, 6500 AS PHIC, 'R1' AS RevenueID, 'ROOM' AS Description, "
        "21500 AS Amount, 4300 AS Discount, 0 AS hmo, 0 AS hmo2, '' AS ItemID, 'D' AS DrCr, 'H' AS LGRP"));
    grid::ctlGrid *g = w->grdHospCharges;
    // With a single line the hospital grid has the line at row 2, under its header.
    fillGroupedHospitalGrid(*g, rs, twoCompanyHospitalColumns(), QStringLiteral("REVENUE CHARGES"), false);
    grid::ctlGrid *f = w->grdProfFee;
    f->setRows(3);
    // Fee columns: 2 amount, 4 discount, 5 primary share, 6 secondary share, 8 excess.
    const QStringList fees[] = {{"MD", "DR. A", "18750.00", "0.00", "3750.00", "0.00", "0.00", "0.00", "", "D1", "P", "F"},
                                {"MD", "DR. B", "21000.00", "0.00", "4000.00", "2000.00", "0.00", "0.00", "", "D2", "P", "F"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 12; ++c)
            f->SetText(r + 1, c, fees[r].at(c));
    // 21,500 - 4,300 - 6,500 - 2,000 = 8,700.
    typeInto(g, 2, 5, QStringLiteral("2000"));
    EXPECT_EQ(g->GetText(2, 7), QStringLiteral("8700.00"));
    typeInto(f, 1, 6, QStringLiteral("0"));
    // Fee 1 gives 18,750 - 3,750 - 0 = 15,000. Fee 2, with "3,000" typed in grouped form, gives
    // 21,000 - 4,000 - 2,000 - 3,000 = 12,000.
    typeInto(f, 2, 6, QStringLiteral("3,000"));
    EXPECT_EQ(f->GetText(1, 8), QStringLiteral("15000.00"));
    EXPECT_EQ(f->GetText(2, 8), QStringLiteral("12000.00"));
    // The fee excess is 15,000 + 12,000 = 27,000, and the total excess adds the hospital's 8,700
    // to reach 35,700.
    EXPECT_EQ(w->txtPFExcess->text(), QStringLiteral("27,000.00"));
    EXPECT_EQ(w->txtHBExcess->text(), QStringLiteral("8,700.00"));
    EXPECT_EQ(w->txtHMOAmount->text(), QStringLiteral("5,000.00"));
    EXPECT_EQ(w->txtTotalExcess->text(), QStringLiteral("35,700.00"));

    // Incremental costs: a grouped number counts whole; the total shows no grouping.
    w->txtPrimaryIncremental->setText(QStringLiteral("1,500"));
    w->txtSecondIncremental->setText(QStringLiteral("250"));
    EXPECT_EQ(w->txtTotalIncremental->text(), QStringLiteral("1750.00"));
    EXPECT_EQ(w->txtTotalExcess->text(), QStringLiteral("37,450.00"));
    // Only the leading "12" counts, so the total becomes 1,500 + 12 = 1,512.
    w->txtSecondIncremental->setText(QStringLiteral("12abc"));
    EXPECT_EQ(w->txtTotalIncremental->text(), QStringLiteral("1512.00"));
}

TEST_F(TwoCompany, LocksTheSharesWithoutACompanyAndTakesTheFirstTypedShareWithOneEnter)
{
    // Both an empty account and account 9001 must leave every share cell and the multiple-company
    // box locked.
    for (const QString &account : {QString(), QStringLiteral("9001")}) {
        SCOPED_TRACE(account.toStdString());
        auto w = open<frmSOABreakDownPartitionVer2>(QStringLiteral("900001"), account);
        EXPECT_FALSE(enterable(w->grdHospCharges, 4, 5));
        EXPECT_FALSE(enterable(w->grdHospCharges, 4, 6));
        EXPECT_FALSE(enterable(w->grdProfFee, 1, 6));
        EXPECT_FALSE(w->chkMultipleCompany->isEnabled());
    }
    auto w = open<frmSOABreakDownPartitionVer2>();
    EXPECT_TRUE(enterable(w->grdHospCharges, 4, 5));
    // Only the secondary column stays locked; the primary column opens with the default company.
    EXPECT_FALSE(enterable(w->grdHospCharges, 4, 6));  // until a second company is accepted
    ASSERT_TRUE(enterable(w->grdHospCharges, 4, 5));
    auto *entry = w->grdHospCharges->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    entry->selectAll();
    // The old text is selected first, so the keys replace it rather than add to it.
    QTest::keyClicks(entry, QStringLiteral("400"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(w->grdHospCharges->GetText(4, 5), QStringLiteral("400.00"));  // the first Enter takes it
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("400.00"));
}

TEST_F(TwoCompany, TheSecondaryAccountOpensTheSecondShareColumns)
{
    // C200 is inactive ('I') and C300 is active ('A'), so validation meets both kinds of account.
    database.run(QStringLiteral("INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Status) VALUES ('C200', 'OLD CORP', 'I'), "
                                "('C300', 'SECOND CORP', 'A')"));
    struct Case {
        const char *typed, *account, *company, *message;
        bool unlocked;
    };
    // Each case gives the typed code, the account and company text after validation, the last
    // message (or none), and whether the secondary columns open.
    const Case cases[] = {
        {"12345", "12345", "", nullptr, false},
        {"C300", "C300", "SECOND CORP", nullptr, true},
        {"C200", "", "", "Transfer to an INACTIVE ACCOUNT is not allowed.", true},
        {"NOPE", "", "", "Account Code does not exist...", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto w = open<frmSOABreakDownPartitionVer2>();
        w->chkMultipleCompany->click();
        EXPECT_EQ(w->txtAccount->text(), QString());  // ticking leaves the box empty
        // Cleared so the last message checked belongs to this validation only.
        prompter.messages.clear();
        w->txtAccount->setText(QString::fromLatin1(c.typed));
        w->txtAccount_Validate();
        EXPECT_EQ(w->txtAccount->text(), QString::fromLatin1(c.account));
        EXPECT_EQ(w->txtCompany->text(), QString::fromLatin1(c.company));
        EXPECT_EQ(prompter.messages.isEmpty() ? QString() : prompter.messages.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(enterable(w->grdHospCharges, 4, 6), c.unlocked);
        // The fee grid's secondary column (7) must follow the same lock as the hospital grid's
        // column 6.
        EXPECT_EQ(enterable(w->grdProfFee, 1, 7), c.unlocked);
    }

    // "...": the flag is set for the search and cleared after it.
    auto w = open<frmSOABreakDownPartitionVer2>();
    w->chkMultipleCompany->click();
    w->txtAccount->setText(QStringLiteral("C300"));
    prompter.dialogs.clear();
    // With the box ticked the build button opens the company search, and the global browse flag
    // must be back to false once the search has closed.
    w->cmdBuild->click();
    EXPECT_EQ(prompter.dialogs, QStringList({"frmSearch"}));
    EXPECT_FALSE(core::g().BrowseAllCompanies);

    // A stored secondary account and costs: box ticked, name looked up, columns open.
    database.run(QStringLiteral("UPDATE Billing.tbBillHMOCharges SET SecondaryAccount = 'C300', PrimaryInCost = 500, SecondaryInCost = 250"));
    auto stored = open<frmSOABreakDownPartitionVer2>();
    EXPECT_TRUE(stored->chkMultipleCompany->isChecked());
    EXPECT_EQ(stored->txtAccount->text(), QStringLiteral("C300"));
    EXPECT_EQ(stored->txtCompany->text(), QStringLiteral("SECOND CORP"));
    EXPECT_EQ(stored->txtPrimaryIncremental->text(), QStringLiteral("500"));
    EXPECT_EQ(stored->txtTotalIncremental->text(), QStringLiteral("750.00"));
    EXPECT_TRUE(enterable(stored->grdHospCharges, 4, 6));
}

TEST_F(TwoCompany, SavesEveryLineWithBothSharesOrNothing)
{
    database.run(QStringLiteral("INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Status) VALUES ('C300', 'SECOND CORP', 'A')"));
    // A snapshot of the primary shares before any save attempt, used to prove that a refused save
    // writes nothing.
    const QString before = text(db(), "SELECT group_concat(RevenueID || '=' || PrimaryAmount, ' ') AS v FROM Billing..tbBillHMOCharges");

    // Box ticked, account empty: the message and nothing written.
    auto w = open<frmSOABreakDownPartitionVer2>();
    w->chkMultipleCompany->click();
    // Option 0 saves. With the box ticked and no account, nothing may be written, and the clearing
    // call is not sent either.
    EXPECT_TRUE(writesOf(*w, 0).isEmpty());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please indicate the secondary account of the patient."));

    // A refused line: the message, the window open, the old shares kept.
    database.run(QStringLiteral("CREATE TRIGGER Billing.refuse BEFORE INSERT ON tbBillHMOCharges WHEN NEW.RevenueID = 'MD' "
                                "BEGIN SELECT RAISE(ABORT, 'line refused'); END;"));
    w->txtAccount->setText(QStringLiteral("C300"));
    w->txtAccount_Validate();
    typeInto(w->grdHospCharges, 4, 6, QStringLiteral("75"));
    w->txtPrimaryIncremental->setText(QStringLiteral("1,500"));
    w->txtSecondIncremental->setText(QStringLiteral("250.5"));
    // Option 2 is Save/Print; the window must stay open after the error.
    writesOf(*w, 2);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("There was an error in saving the data!"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text(db(), "SELECT group_concat(RevenueID || '=' || PrimaryAmount, ' ') AS v FROM Billing..tbBillHMOCharges"), before);

    database.run(QStringLiteral("DROP TRIGGER Billing.refuse"));
    const QStringList writes = writesOf(*w, 2);  // Save/Print saves as Save does
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->PrintSOA());
    // One clearing call, seven hospital lines and one fee line, in that order.
    ASSERT_EQ(writes.size(), 1 + 7 + 1);
    EXPECT_EQ(writes.at(0), QStringLiteral("Billing..sp_BILLING_ClearPxHMO '900001'"));
    // The incremental costs go out as bare numbers, "1,500" as 1500 and 250.5 as typed, after the
    // primary and secondary account codes.
    EXPECT_EQ(writes.at(2), QStringLiteral("BILLING..sp_BILLING_SaveHMO '900001', 'D1', '', 'PHARMACY', '2000.00', '800.00', "
                                           "'200.00', '925.00', '0.00', 'D', 'H', '0', '2', '75.00', 'C100', 'C300', 1500, 250.5"));
    EXPECT_EQ(writes.at(8), QStringLiteral("BILLING..sp_BILLING_SaveHMO '900001', 'MD', 'DOC1', 'PROFESSIONAL FEE', '5000.00', "
                                           "'500.00', '1000.00', '2500.00', '0.00', 'P', 'F', '1000.00', '', '0.00', 'C100', "
                                           "'C300', 1500, 250.5"));
    EXPECT_EQ(text(db(), "SELECT SecondaryAccount || ' ' || SecondaryAmount || ' ' || PrimaryInCost || ' ' || SecondaryInCost AS v "
                         "FROM Billing..tbBillHMOCharges WHERE RevenueID = 'D1'"),
              QStringLiteral("C300 75 1500 250.5"));

    // Reopened: both shares, the account and the costs come back. A blank-only account saves "".
    auto reopened = open<frmSOABreakDownPartitionVer2>();
    EXPECT_EQ(reopened->grdHospCharges->GetText(4, 6), QStringLiteral("75.00"));
    EXPECT_EQ(reopened->txtAccount->text(), QStringLiteral("C300"));
    EXPECT_EQ(reopened->txtSecondIncremental->text(), QStringLiteral("250.5"));
    // Unticking the box does not blank the account; a text of blanks only is then saved as ''.
    reopened->chkMultipleCompany->click();  // unticked: the code stays and is written
    reopened->txtAccount->setText(QStringLiteral("   "));
    const QStringList blank = writesOf(*reopened, 0);
    // Entry 0 is the clearing call, so entry 1 is the first saved line.
    EXPECT_TRUE(blank.at(1).contains(QStringLiteral("'C100', '', 1500, 250.5"))) << blank.at(1).toStdString();
}

// Same fixture under its own name, so the personal-share tests are grouped apart.
class PersonalShare : public TwoCompany {};

TEST_F(PersonalShare, TypedPersonalSharesTotalAndSaveEachLineOnce)
{
    auto w = open<frmSOABreakdownPerItem_QAV>();
    grid::ctlGrid *g = w->grdHospCharges;
    EXPECT_EQ(g->GetText(0, 7), QStringLiteral("PERSONAL"));
    EXPECT_EQ(w->optOptions.at(1)->text(), QStringLiteral("&Cancel  "));
    EXPECT_FALSE(w->txtAccount->isVisible());
    // The excess column and the fee's column 9 are computed, so they refuse entry.
    EXPECT_FALSE(enterable(g, 1, 8));
    EXPECT_FALSE(enterable(w->grdProfFee, 1, 9));

    typeInto(g, 1, 7, QStringLiteral("250"));
    EXPECT_EQ(g->GetText(1, 7), QStringLiteral("250.00"));
    // What PhilHealth (800.00 of the drugs) leaves of the pharmacy less the share.
    EXPECT_EQ(g->GetText(1, 8), QStringLiteral("950.00"));
    typeInto(w->grdProfFee, 1, 8, QStringLiteral("250"));
    // A fee share is kept as typed ("250", unformatted) while the fee excess becomes 3,250.00.
    EXPECT_EQ(w->grdProfFee->GetText(1, 8), QStringLiteral("250"));
    EXPECT_EQ(w->grdProfFee->GetText(1, 9), QStringLiteral("3250.00"));
    // The spare row counts in the totals.
    typeInto(g, 8, 7, QStringLiteral("1000"));
    // The spare row's 1,000 adds to the pharmacy's 250, giving 1,250.00. The amount box then shows
    // 1,250 + 250 = 1,500.00.
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("1,250.00"));
    EXPECT_EQ(w->txtPrimaryPF->text(), QStringLiteral("250.00"));
    EXPECT_EQ(w->txtHMOAmount->text(), QStringLiteral("1,500.00"));
    // Text that is no amount is left in row 2's share.
    g->SetText(2, 7, QStringLiteral("abc"));

    // Cancel writes nothing.
    auto cancelled = open<frmSOABreakdownPerItem_QAV>();
    // Option 1 is Cancel, and a cancelled window must write nothing.
    EXPECT_TRUE(writesOf(*cancelled, 1).isEmpty());

    const QStringList writes = writesOf(*w, 0);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
    ASSERT_EQ(writes.size(), 7 + 1 + 1);  // seven items, one fee, their account; never the spare row, no clearing, no summary
    EXPECT_EQ(writes.at(0), QStringLiteral("BILLING..sp_BILLING_SavePersonal_Detailed '900001', 'D1', 'M1', 'PARACETAMOL', "
                                           "'2000.00', '800.00', '250.00', '950.00', '0.00', 'D', 'H', '0', ''"));
    // The "abc" row is saved with a 0.00 share, leaving its full 500.00 as excess.
    EXPECT_TRUE(writes.at(1).contains(QStringLiteral("'500.00', '0.00', '0.00', '500.00'"))) << writes.at(1).toStdString();
    EXPECT_EQ(writes.at(7), QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed '900001', 'MD', 'DOC1', 'PROFESSIONAL FEE', "
                                           "'5000.00', '500.00', '250.00', '3250.00', '0.00', 'P', 'F', '1000.00'"));
    // The lines name the account the window shows.
    EXPECT_EQ(writes.at(8), QStringLiteral("update Billing..tbBillHMOCharges set PrimaryAccount = 'C100' where IDNum = '900001' and Detailed = 1 "
                                           "and isnull(PrimaryAccount,'') = ''"));
    EXPECT_FALSE(w->PrintSOA());

    // Saved again: each line once. The item window reads the shares back.
    auto again = open<frmSOABreakdownPerItem_QAV>();
    EXPECT_EQ(again->grdHospCharges->GetText(1, 7), QStringLiteral("250.00"));
    again->grdProfFee->SetText(1, 8, QStringLiteral("abc"));
    // "abc" in the fee share; saving again must not add rows.
    writesOf(*again, 0);
    // Seven items and one fee give 8 rows. The total 250 is the item's share alone: the fee's
    // "abc" adds nothing and the spare row's 1,000 is not saved.
    EXPECT_EQ(text(db(), "SELECT count(*) || ' ' || sum(PrimaryAmount) || ' ' || group_concat(DISTINCT PrimaryAccount) AS v "
                         "FROM Billing..tbBillHMOCharges WHERE Detailed = 1"),
              QStringLiteral("8 250 C100"));
}

// An incremental cost is typed: one that is no amount refuses the save with the window's message,
// and nothing is written ("1,2,3" is not 123, "12..5" not 12).
TEST_F(TwoCompany, AnIncrementalCostThatIsNoAmountRefusesTheSave)
{
    auto w = open<frmSOABreakDownPartitionVer2>();
    // The window is made active so the simulated keys reach its text box.
    ASSERT_TRUE(testing_support::activate(w.get()));
    const QString before = text(db(), "SELECT group_concat(RevenueID || '=' || PrimaryInCost, ' ') AS v FROM Billing..tbBillHMOCharges");
    // Only the clearing and save-line calls count as writes here, since the account update and
    // other statements do not show whether a save went through.
    auto save = [&] {
        db().clearStatementLog();
        db().setStatementLog(true);
        testing_support::clickOn(w->optOptions.at(0));
        db().setStatementLog(false);
        QStringList writes;
        for (const QString &s : db().statementLog())
            if (s.contains(QStringLiteral("SaveHMO")) || s.contains(QStringLiteral("ClearPxHMO")))
                writes << s;
        return writes;
    };
    ASSERT_TRUE(w->txtPrimaryIncremental->isVisible());
    // Grouping in the wrong places, a double point and an exponent must each be refused.
    for (const char *typed : {"1,2,3", "12..5", "1e5"}) {
        w->txtPrimaryIncremental->setFocus();
        w->txtPrimaryIncremental->selectAll();
        testing_support::typeKeys(QLatin1String(typed));
        EXPECT_TRUE(save().isEmpty()) << typed;
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Please enter a valid amount.")) << typed;
        EXPECT_EQ(w->txtPrimaryIncremental->text(), QLatin1String(typed));
        // The refused box gets the focus back and keeps what was typed.
        EXPECT_EQ(testing_support::focused(), w->txtPrimaryIncremental) << typed;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(text(db(), "SELECT group_concat(RevenueID || '=' || PrimaryInCost, ' ') AS v FROM Billing..tbBillHMOCharges"), before);
    }
    w->txtPrimaryIncremental->setFocus();
    w->txtPrimaryIncremental->selectAll();
    testing_support::typeKeys(QStringLiteral("1,500.50"));
    EXPECT_FALSE(save().isEmpty());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
    // "1,500.50" is stored as 1500.5, so grouping placed correctly is accepted.
    EXPECT_EQ(text(db(), "SELECT max(PrimaryInCost) AS v FROM Billing..tbBillHMOCharges"), QStringLiteral("1500.5"));
}
