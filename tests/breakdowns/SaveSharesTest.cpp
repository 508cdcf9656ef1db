#include "BreakdownSupport.h"

#include "core/Globals.h"
#include "lookup/frmSearch.h"
#include "platform/reportengine/Report.h"
#include "support/Clerk.h"
#include "platform/db/DbError.h"
#include "support/OtherStation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace breakdowns;
using breakdown_tests::BreakdownTest;

namespace {

QString value(db::Connection &c, const char *sql)
{
    const db::Recordset rs = c.execute(db::Statement(sql));
    return rs.eof() ? QStringLiteral("<none>") : rs.value(0).toString();
}

// The stored shares of the admission, "revenue/item=share" in order.
QString storedShares(db::Connection &c)
{
    const db::Recordset all = c.backend().execute(db::Statement(  // the test's own look, in SQLite's words
        "SELECT RevenueID || '/' || ItemID || '=' || PrimaryAmount AS s FROM Billing..tbBillHMOCharges "
        "WHERE IDNum = '900001' ORDER BY RevenueID, ItemID, Detailed"));
    QStringList out;
    for (db::Recordset rs = all; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("s"));
    return out.join(u' ');
}

int countOf(const QStringList &log, const QString &part)
{
    int n = 0;
    for (const QString &s : log)
        n += s.contains(part, Qt::CaseInsensitive) ? 1 : 0;
    return n;
}

QStringList messages(const testing_support::ScriptedPrompter &p)
{
    QStringList out;
    for (const auto &m : p.messages)
        out << m.text;
    return out;
}

void press(ShareBreakdown &w, int index) { w.optOptions.at(index)->click(); }

db::Money balance(db::Connection &c, const QString &id)
{
    return db::Money::fromVariant(c.execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(id)).value(0));
}

// The detailed HMO statement's rows as it prints them: each row's HMO/Comp by particulars, and the
// HMO/Comp and Excess totals.
struct HMOStatement {
    QMap<QString, db::Money> rows;
    db::Money hmo;
    db::Money excess;
};

HMOStatement detailedHMO(db::Connection &c, const QString &id)
{
    auto report = reportengine::Report::open(QDir(QStringLiteral(REPORTS_FOLDER)).filePath(QStringLiteral("SOA_Detailed_HMO.rpt")));
    // Addressed to the account the shares were typed for (the windows' ACME CORP), as the screen
    // addresses it.
    report->setParameters({id, QString(), QString(), QString(), QStringLiteral("C100")});
    const reportengine::Document doc = report->fetch(c);
    HMOStatement statement;
    for (db::Recordset rs = doc.dataSets.at(0); !rs.eof(); rs.moveNext()) {
        statement.rows[rs.text(QStringLiteral("Description"))] += rs.money(QStringLiteral("HMOShare"));
        statement.hmo += rs.money(QStringLiteral("HMOShare"));
        statement.excess += rs.money(QStringLiteral("Excess"));
    }
    return statement;
}

} // namespace

class SaveShares : public BreakdownTest {
protected:
    db::Connection &db() { return session.connection(); }
    QStringList run(ShareBreakdown &w, int option)
    {
        db().clearStatementLog();
        db().setStatementLog(true);
        press(w, option);
        db().setStatementLog(false);
        QStringList writes;
        for (const QString &s : db().statementLog())
            if (!s.startsWith(QStringLiteral("select"), Qt::CaseInsensitive) && !s.contains(QStringLiteral("sp_Pars_GetAccountName")))
                writes << s;
        return writes;
    }
    void storeSplit(const QString &account1, const QString &amount)
    {
        database.run(QStringLiteral("INSERT INTO Billing.tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, PrimaryAccountAmount, "
                                    "Account1, Account1Amount, HospBill1, ProfFee1) VALUES ('900001', 'C100', 1200, '%1', %2, 8000, 4000)")
                         .arg(account1, amount));
    }
};

TEST_F(SaveShares, ThePartitionAndTheFeeMovesRunOnlyWhenTheDecisionTableSaysSo)
{
    struct Case {
        const char *name;
        bool stored;          // a stored split (second account 9001, total 12,000.00; the bill's 11,500.00)
        bool untick;          // the clerk unticks the box
        bool editShare;       // a share changed, so the second account's total changes
        QList<ui::Answer> answers;  // multiple companies?, partition directly?
        bool partition;
    };
    const Case cases[] = {
        {"no box, answered No", false, false, false, {ui::Answer::No}, false},
        {"stored, unchanged", true, false, false, {}, false},
        {"stored, total changed", true, false, true, {}, true},
        {"new, Yes then Yes", false, false, false, {ui::Answer::Yes, ui::Answer::Yes}, true},
        {"new, Yes then No", false, false, false, {ui::Answer::Yes, ui::Answer::No}, false},
        {"stored, box unticked", true, true, true, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        database.run(QStringLiteral(
            "DELETE FROM Billing.tbParsMultipleCompanyMaster; DELETE FROM Billing.tbParsMultipleCompanyProfFee;"
            "DELETE FROM Billing.tbBillHMOCharges; INSERT INTO Billing.tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAmount, "
            "TransDate) VALUES ('900001', 'D1', '', 200, '2026-03-12 09:00:00'), ('900001', 'MD', 'DOC1', 1000, '2026-03-12 09:00:00')"));
        if (c.stored)
            storeSplit(QStringLiteral("9001"), QStringLiteral("12000"));
        auto w = open<frmSOABreakDownPartition>();
        EXPECT_EQ(w->chkMultipleCompany->isChecked(), c.stored);
        if (c.untick)
            w->chkMultipleCompany->click();
        if (c.editShare)
            typeInto(w->grdHospCharges, 5, 5, QStringLiteral("100"));
        prompter.messages.clear();
        for (ui::Answer a : c.answers)
            prompter.answer(a);
        const QStringList writes = run(*w, 0);
        EXPECT_EQ(countOf(writes, QStringLiteral("sp_PARS_MultipleCompany")), c.partition ? 1 : 0);
        EXPECT_EQ(countOf(writes, QStringLiteral("sp_PARS_UpdateAccountProfessionalFees")), c.partition ? 1 : 0);
        EXPECT_EQ(messages(prompter).last(), QStringLiteral("Data successfully saved!"));
        EXPECT_EQ(w->result(), QDialog::Accepted);
        if (c.partition) {
            EXPECT_EQ(value(db(), "SELECT Account1 || ' ' || Account1Amount FROM Billing..tbParsMultipleCompanyMaster"),
                      c.editShare ? QStringLiteral("9001 11400") : QStringLiteral("9001 11500"));
            EXPECT_EQ(value(db(), "SELECT AccountNum || ' ' || PrimaryAccount || ' ' || Amount FROM Billing..tbParsMultipleCompanyProfFee"),
                      QStringLiteral("9001 C100 2500"));
        }
    }
}

TEST_F(SaveShares, TheStatementsOfASaveCarryTheGridsValuesBoundAndFormatted)
{
    auto w = open<frmSOABreakDownPartition>();
    w->grdHospCharges->SetText(2, 5, QString());  // an empty share
    w->txtAccount->setText(QStringLiteral("O'NEIL"));
    w->txtExcess->setText(QStringLiteral("1,234.50"));
    const QVector<db::Statement> all = w->saveStatements(true);
    QStringList texts;
    for (const auto &s : all)
        texts << s.text();
    EXPECT_EQ(texts.first(), QStringLiteral("Billing..sp_BILLING_ClearPxHMO '900001'"));
    // One statement per line, headers and the empty row skipped.
    EXPECT_EQ(countOf(texts, QStringLiteral("sp_BILLING_SaveHMO")), 8);
    // A line carries the second HMO's share (none here) and the accounts as stored.
    EXPECT_EQ(texts.at(1), QStringLiteral("BILLING..sp_BILLING_SaveHMO  '900001' ,  'R1' ,  '' ,  'ROOM' ,  '3000.00' ,  "
                                          "'1000.00' ,  '0.00' ,  '2000.00' ,  '0.00' ,  'D',  'H',  '0',  '1',  '0.00',  'C100',  '',  0,  0"));
    EXPECT_EQ(texts.at(8), QStringLiteral("Billing..sp_PARS_MultipleCompany '900001', 'C100', 'O''NEIL','','','','', 1200, "
                                          "1234.5, 0, 0, 0, 0, 'E1002', 200, 8000, 0, 0, 0, 0, 1000, 3500, 0, 0, 0, 0"));
    EXPECT_EQ(texts.at(9), QStringLiteral("BILLING..sp_BILLING_SaveHMO  '900001' ,  'MD' ,  'DOC1' ,  'PROFESSIONAL FEE' ,  "
                                          "'5000.00' ,  '500.00' ,  '1000.00' ,  '2500.00' ,  '0.00' ,  'P',  'F',   '1000.00',  '',  '0.00',  "
                                          "'C100',  '',  0,  0"));
    EXPECT_EQ(texts.at(10), QStringLiteral("Billing..sp_PARS_UpdateAccountProfessionalFees '900001', 'DOC1', 'O''NEIL', 'C100', 2500, 'E1002'"));
    EXPECT_EQ(texts.size(), 11);
    // The typed fee share goes as an amount: "1,000" is 1000.00, "abc" is 0.00.
    for (const auto &[typed, sent] : {std::pair{"1,000", "'1000.00'"}, std::pair{"abc", "'0.00'"}}) {
        w->grdProfFee->SetText(1, 6, QString::fromLatin1(typed));
        EXPECT_TRUE(w->saveStatements(false).at(8).text().contains(QStringLiteral(",  '5000.00' ,  '500.00' ,  ") + QString::fromLatin1(sent)))
            << typed;
    }

    // The item window: its own clearing first, an empty last argument, the summary once at the end.
    auto item = open<frmSOABreakdownPerItem>();
    QStringList itemTexts;
    for (const auto &s : item->saveStatements(false))
        itemTexts << s.text();
    EXPECT_EQ(itemTexts.at(0), QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem '900001'"));
    EXPECT_EQ(itemTexts.at(1), QStringLiteral("Billing..sp_BILLING_ClearPxHMO '900001'"));
    // The item's PhilHealth (800.00 of the drugs) and its excess, what that leaves of it.
    EXPECT_EQ(itemTexts.at(2), QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  '900001' ,  'D1' ,  'M1' ,  'PARACETAMOL' ,  "
                                              "'2000.00' ,  '800.00' ,  '0.00' ,  '1200.00' ,  '0.00' ,  'D',  'H',  '0',  ''"));
    EXPECT_EQ(countOf(itemTexts, QStringLiteral("sp_BILLING_SaveHMO_Summary")), 1);
    EXPECT_EQ(itemTexts.last(), QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary '900001'"));
}

TEST_F(SaveShares, CancelAndARefusedCheckWriteNothing)
{
    const QString before = storedShares(db());
    auto w = open<frmSOABreakDownPartition>();
    EXPECT_TRUE(run(*w, 1).isEmpty());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(w->PrintSOA());

    // Box ticked, second account emptied: the message, nothing written, the window open.
    auto again = open<frmSOABreakDownPartition>();
    again->chkMultipleCompany->click();
    EXPECT_EQ(again->txtAccount->text(), QStringLiteral("9001"));
    EXPECT_EQ(again->txtCompany->text(), QStringLiteral("PERSONAL"));
    again->txtAccount->clear();
    EXPECT_TRUE(run(*again, 0).isEmpty());
    EXPECT_EQ(prompter.messages.last().text, QStringLiteral("Please indicate the secondary account of the patient."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("IMPORTANT"));
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(storedShares(db()), before);
    auto reopened = open<frmSOABreakDownPartition>();
    EXPECT_EQ(reopened->grdHospCharges->GetText(4, 5), QStringLiteral("200.00"));
}

// The shares are the statements' figures: a clerk whose statements right was taken away, or whose
// login user was disabled, since the window opened saves none.
TEST_F(SaveShares, AClerkWithoutTheStatementsRightSavesNoShares)
{
    const struct {
        const char *change;
        const char *refusal;
    } cases[] = {
        {"UPDATE Billing..tbFinancialUserSettings SET SOA = 0 WHERE UserID = 'E1002'", "Sorry you are not allowed to process this option"},
        {"UPDATE Billing..tbSecUser SET Active = 0 WHERE UserID = 'clerk'", "Your login user has been disabled or removed"},
    };
    for (const auto &c : cases) {
        const QString before = storedShares(db());
        auto w = open<frmSOABreakDown>();
        typeInto(w->grdProfFee, 1, 6, QStringLiteral("1,200"));
        database.connection().execute(db::Statement(c.change));
        prompter.messages.clear();
        EXPECT_TRUE(run(*w, 0).isEmpty()) << c.change;
        ASSERT_FALSE(prompter.messages.isEmpty());
        EXPECT_TRUE(prompter.lastText().startsWith(QLatin1String(c.refusal))) << prompter.lastText().toStdString();
        EXPECT_EQ(storedShares(db()), before);
        database.connection().execute(db::Statement("UPDATE Billing..tbFinancialUserSettings SET SOA = 1 WHERE UserID = 'E1002'"));
        database.connection().execute(db::Statement("UPDATE Billing..tbSecUser SET Active = 1 WHERE UserID = 'clerk'"));
    }
}

TEST_F(SaveShares, ALineTheServerRefusesLeavesTheOldSharesAndASecondSaveSucceeds)
{
    const QString before = storedShares(db());
    database.run(QStringLiteral("CREATE TRIGGER Billing.refuse BEFORE INSERT ON tbBillHMOCharges WHEN NEW.RevenueID = 'O1' "
                                "BEGIN SELECT RAISE(ABORT, 'line refused'); END;"));
    auto w = open<frmSOABreakDownPartition>();
    typeInto(w->grdHospCharges, 5, 5, QStringLiteral("100"));
    prompter.answer(ui::Answer::No);
    press(*w, 2);
    EXPECT_EQ(messages(prompter), QStringList({"Does the patient belongs to multiple companies?",
                                               "There was an error in saving the data!"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedShares(db()), before);

    database.run(QStringLiteral("DROP TRIGGER Billing.refuse"));
    prompter.messages.clear();
    prompter.answer(ui::Answer::No);
    press(*w, 2);
    EXPECT_EQ(messages(prompter).last(), QStringLiteral("Data successfully saved!"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->PrintSOA());
    EXPECT_EQ(storedShares(db()), QStringLiteral("D1/=200 D2/=100 L1/=0 MD/DOC1=1000 O1/=0 R1/=0 X9/=0 ZZ/=0"));
}

// A closed bill's shares open for reading: the clerk is told it is closed before typing, and a
// save tried anyway leaves the stored shares as they were; the window stays open.
TEST_F(SaveShares, AClosedBillIsToldOnOpeningAndKeepsItsShares)
{
    database.run(QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-15 08:00:00' WHERE IDNum = '900001'"));
    const QString before = storedShares(db());
    auto w = open<frmSOABreakDownPartition>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTRY_COMPARE(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, "The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
    EXPECT_EQ(prompter.messages[0].title, "Notification");

    typeInto(w->grdHospCharges, 5, 5, QStringLiteral("100"));
    prompter.answer(ui::Answer::No);
    press(*w, 2);
    EXPECT_EQ(messages(prompter).last(), QStringLiteral("There was an error in saving the data!"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedShares(db()), before);
}

TEST_F(SaveShares, SavedSharesComeBackInTheWindowsAndOnTheDetailedHMOStatement)
{
    auto w = open<frmSOABreakDownPartition>();
    typeInto(w->grdHospCharges, 7, 5, QStringLiteral("250"));
    typeInto(w->grdProfFee, 1, 6, QStringLiteral("1,500"));
    prompter.answer(ui::Answer::No);
    press(*w, 0);
    ASSERT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->PrintSOA());
    EXPECT_EQ(value(db(), "SELECT Description || ' ' || Amount || ' ' || Excess || ' ' || MedicareType FROM Billing..tbBillHMOCharges WHERE RevenueID = 'L1'"),
              QStringLiteral("LABORATORY 1000 750 3"));

    auto reopened = open<frmSOABreakDownPartition>();
    EXPECT_EQ(reopened->grdHospCharges->GetText(7, 5), QStringLiteral("250.00"));
    EXPECT_EQ(reopened->grdProfFee->GetText(1, 6), QStringLiteral("1500.00"));
    EXPECT_EQ(reopened->txtHMOAmount->text(), QStringLiteral("1,950.00"));

    // The detailed HMO statement prints the shares as what the HMO owes (no credit of it on the
    // ledger yet), the patient the rest of the balance.
    const HMOStatement statement = detailedHMO(db(), QStringLiteral("900001"));
    EXPECT_EQ(statement.hmo, db::Money::fromInt(1950));
    EXPECT_EQ(statement.excess, balance(db(), QStringLiteral("900001")) - db::Money::fromInt(1950));
}

// The item window's shares, typed by the clerk into the active window, come back in it and print on
// the itemized HMO statement and on the statement in columns; a credit the ledger later gives the
// HMO is taken off what it owes, never counted twice.
TEST_F(SaveShares, ItemSharesPrintOnTheItemizedAndTheColumnsStatement)
{
    auto w = open<frmSOABreakdownPerItem>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(w->grdHospCharges->GetText(1, 3), QStringLiteral("PARACETAMOL"));
    ASSERT_EQ(w->grdHospCharges->GetText(3, 3), QStringLiteral("CBC"));
    // The pharmacy takes what the drugs' PhilHealth (800.00) leaves of its 2,000.00.
    typeInto(w->grdHospCharges, 1, 7, QStringLiteral("1200"));
    typeInto(w->grdHospCharges, 3, 7, QStringLiteral("280"));
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("1,480.00"));
    // The group windows' shares (1,200.00) stand, and this window does not show them: the save is
    // refused and they stay.
    const QString before = storedShares(db());
    prompter.answer(ui::Answer::No);
    press(*w, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("This stay's HMO/Comp shares (1,200.00) were entered by charge group, which this "
                                                  "window does not show. Change them in the window that entered them; nothing was saved."));
    EXPECT_EQ(storedShares(db()), before);
    // Cleared in the group window, they give way to the items' shares.
    {
        auto group = open<frmSOABreakDownPartition>();
        typeInto(group->grdHospCharges, 4, 5, QStringLiteral("0"));
        typeInto(group->grdProfFee, 1, 6, QStringLiteral("0"));
        prompter.answer(ui::Answer::No);
        press(*group, 0);
        ASSERT_EQ(group->result(), QDialog::Accepted) << messages(prompter).join('\n').toStdString();
    }
    prompter.answer(ui::Answer::No);
    press(*w, 0);
    ASSERT_EQ(w->result(), QDialog::Accepted) << messages(prompter).join('\n').toStdString();
    auto reopened = open<frmSOABreakdownPerItem>();
    EXPECT_EQ(reopened->grdHospCharges->GetText(1, 7), QStringLiteral("1200.00"));
    EXPECT_EQ(reopened->grdHospCharges->GetText(3, 7), QStringLiteral("280.00"));
    // Nor does a group window, which shows none of them, put them aside.
    {
        const QString items = storedShares(db());
        auto group = open<frmSOABreakDownPartition>();
        prompter.answer(ui::Answer::No);
        press(*group, 0);
        EXPECT_TRUE(group->isVisible());
        EXPECT_EQ(prompter.lastText(), QStringLiteral("This stay's HMO/Comp shares (1,480.00) were entered per item, which this window does "
                                                      "not show. Change them in the window that entered them; nothing was saved."));
        EXPECT_EQ(storedShares(db()), items);
    }

    // Itemized: each item's share on its own row.
    HMOStatement itemized = detailedHMO(db(), QStringLiteral("900001"));
    EXPECT_EQ(itemized.rows.value(QStringLiteral("PARACETAMOL")), db::Money::fromInt(1200));
    EXPECT_EQ(itemized.rows.value(QStringLiteral("CBC")), db::Money::fromInt(280));
    EXPECT_EQ(itemized.hmo, db::Money::fromInt(1480));
    EXPECT_EQ(itemized.excess, balance(db(), QStringLiteral("900001")) - db::Money::fromInt(1480));

    // In columns: the same shares by department, the amount due the rest.
    auto columns = [&] {
        db().execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg("900001").arg("").arg("N").arg("E1002"));
        QMap<QString, db::Money> hmo;
        db::Money due;
        for (db::Recordset rs = db().execute(db::Statement("select RevenueID, HMO, Due from Billing..tbBillSOAPrepared "
                                                           "where IDNum = '900001' and UserID = 'E1002'"));
             !rs.eof(); rs.moveNext()) {
            hmo[rs.text(QStringLiteral("RevenueID"))] += rs.money(QStringLiteral("HMO"));
            due += rs.money(QStringLiteral("Due"));
        }
        return std::pair{hmo, due};
    };
    auto [byDepartment, due] = columns();
    EXPECT_EQ(byDepartment.value(QStringLiteral("D1")), db::Money::fromInt(1200));
    EXPECT_EQ(byDepartment.value(QStringLiteral("L1")), db::Money::fromInt(280));
    EXPECT_EQ(due, itemized.excess);

    // The HMO is credited 1,200.00 on the ledger: it now owes 280.00 on both statements.
    database.run(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                "Quantity, Amount, DrCr, Lgrp, AccountNum, TransDate) VALUES ('I', '900001', '9001', 'HM900001', 'HM', '', "
                                "'HMO SHARE', 1, 1200, 'C', 'D', 'C100', '2026-03-13 08:00:00')"));
    itemized = detailedHMO(db(), QStringLiteral("900001"));
    EXPECT_EQ(itemized.hmo, db::Money::fromInt(280));
    EXPECT_EQ(itemized.excess, balance(db(), QStringLiteral("900001")) - db::Money::fromInt(280));
    std::tie(byDepartment, due) = columns();
    EXPECT_EQ(byDepartment.value(QStringLiteral("HM")), db::Money::fromInt(1200)) << "the credit stands as the HMO's";
    EXPECT_EQ(byDepartment.value(QStringLiteral("D1")) + byDepartment.value(QStringLiteral("L1")), db::Money::fromInt(280));
    EXPECT_EQ(due, itemized.excess);
}

// Escape closes the window without saving, as its close box does; shares typed since it opened are
// dropped only on the clerk's word (No is the question's default). "&Cancel" closes at once.
TEST_F(SaveShares, EscapeAsksBeforeTypedSharesAreDropped)
{
    const QString question = QStringLiteral("The shares you typed are not saved. Close the window without saving them?");
    struct Case {
        const char *name;
        bool typed;
        QList<ui::Answer> answers;
        bool asked, closed;
    };
    const Case cases[] = {
        {"nothing typed", false, {}, false, true},
        {"typed, kept", true, {ui::Answer::No}, true, false},
        {"typed, dropped", true, {ui::Answer::Yes}, true, true},
    };
    const QString before = storedShares(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open<frmSOABreakDownPartition>();
        ASSERT_TRUE(testing_support::activate(w.get()));
        if (c.typed)
            typeInto(w->grdHospCharges, 4, 5, QStringLiteral("300"));
        prompter.messages.clear();
        for (ui::Answer a : c.answers)
            prompter.answer(a);
        testing_support::press(Qt::Key_Escape);
        EXPECT_EQ(!prompter.messages.isEmpty() && prompter.messages.last().text == question, c.asked);
        if (c.asked) {
            EXPECT_EQ(prompter.messages.last().defaultButton, 2) << "Enter keeps the typed shares";
        }
        EXPECT_EQ(w->isVisible(), !c.closed);
        if (!c.closed) {
            EXPECT_EQ(w->grdHospCharges->GetText(4, 5), QStringLiteral("300.00"));
        }
        EXPECT_EQ(storedShares(db()), before);
    }
    // "&Cancel" asks nothing.
    auto w = open<frmSOABreakDownPartition>();
    typeInto(w->grdHospCharges, 4, 5, QStringLiteral("300"));
    prompter.messages.clear();
    EXPECT_TRUE(run(*w, 1).isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// A department's shares never exceed what the discount and PhilHealth leave of its charges: a window
// that still shows a charge since reversed says which department and saves nothing; the database
// refuses every other writer (a direct call, another station) the same way.
TEST_F(SaveShares, AShareAboveADepartmentsChargesIsRefused)
{
    const QString before = storedShares(db());
    auto w = open<frmSOABreakDownPartition>();
    database.run(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Quantity, "
                                "Amount, DrCr, Lgrp, TransDate) VALUES ('I', '900001', '9001', 'L1', 'CBC', 'CBC', 1, -600, 'D', 'H', "
                                "'2026-03-12 10:00:00')"));
    typeInto(w->grdHospCharges, 7, 5, QStringLiteral("400.01"));
    EXPECT_TRUE(run(*w, 0).isEmpty());
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().text, QStringLiteral("The HMO/Comp share of LABORATORY (400.01) is more than what the discount "
                                                            "and PhilHealth leave of its charges (400.00)."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedShares(db()), before);

    // The whole of what it charged is a share it may take.
    prompter.messages.clear();
    typeInto(w->grdHospCharges, 7, 5, QStringLiteral("400"));
    prompter.answer(ui::Answer::No);
    press(*w, 0);
    EXPECT_EQ(messages(prompter).last(), QStringLiteral("Data successfully saved!"));
    EXPECT_TRUE(storedShares(db()).contains(QStringLiteral("L1/=400 "))) << storedShares(db()).toStdString();

    // A direct call and another station meet the database's rule: nothing of the line is written. The
    // pharmacy's 2,000.00 less its part of the drugs' PhilHealth estimate (800.00) leaves 1,200.00; the
    // doctor's fee of 5,000.00 less his estimated benefit (500.00) leaves 4,500.00.
    const QString saved = storedShares(db());
    const db::Statement twoHmoLine = db::Statement("BILLING..sp_BILLING_SaveHMO ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                                         .arg("900001").arg("D1").arg("").arg("LINE").arg("0.00").arg("0.00").arg("1000.00")
                                         .arg("0.00").arg("0.00").arg("D").arg("H").arg("0").arg("").arg("200.01");
    try {
        db().execute(twoHmoLine);
        ADD_FAILURE() << "a share above the 1,200.00 PhilHealth leaves was taken";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The HMO/Comp share of department D1 (1,200.01) is more than what the discount and "
                                                  "PhilHealth leave of its charges (1,200.00)."));
    }
    const QString fee = QStringLiteral("BILLING..sp_BILLING_SaveHMO '900001', 'MD', 'DOC1', 'FEE', '5000.00', '0.00', '%1', '0.00', "
                                       "'0.00', 'P', 'F', '0'");
    QString out;
    EXPECT_NE(testing_support::otherStation(database.folder(), fee.arg(QStringLiteral("4500.01")), &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("is more than what the discount and PhilHealth leave of its charges (4,500.00)"))) << out.toStdString();
    EXPECT_EQ(storedShares(db()), saved);
    EXPECT_EQ(testing_support::otherStation(database.folder(), fee.arg(QStringLiteral("4500.00")), &out), 0) << out.toStdString();
}

TEST_F(SaveShares, TheSecondAccountIsTakenAsDigitsOrLookedUpAmongActiveCompanies)
{
    database.run(QStringLiteral("INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Status) VALUES ('C200', 'OLD CORP', 'I')"));
    auto w = open<frmSOABreakDownPartition>();
    w->chkMultipleCompany->click();
    struct Case {
        const char *typed;
        const char *account, *company;
        const char *message, *title;
        ui::Icon icon;
    };
    const Case cases[] = {
        {"12345", "12345", "PERSONAL", nullptr, nullptr, ui::Icon::None},
        {"C100", "C100", "ACME CORP", nullptr, nullptr, ui::Icon::None},
        {"C200", "", "", "Transfer to an INACTIVE ACCOUNT is not allowed.", "Message", ui::Icon::Information},
        {"NOPE", "", "", "Account Code does not exist...", "BILLING", ui::Icon::Critical},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        w->txtAccount->setText(QString::fromLatin1(c.typed));
        w->txtAccount_Validate();
        EXPECT_EQ(w->txtAccount->text(), QString::fromLatin1(c.account));
        EXPECT_EQ(w->txtCompany->text(), QString::fromLatin1(c.company));
        if (c.message) {
            ASSERT_EQ(prompter.messages.size(), 1);
            EXPECT_EQ(prompter.messages.at(0).text, QString::fromLatin1(c.message));
            EXPECT_EQ(prompter.messages.at(0).icon, c.icon);
            if (QString::fromLatin1(c.title) != QStringLiteral("BILLING")) {
                EXPECT_EQ(prompter.messages.at(0).title, QString::fromLatin1(c.title));
            }
        } else {
            EXPECT_TRUE(prompter.messages.isEmpty());
        }
        w->txtCompany->setText(QStringLiteral("PERSONAL"));
    }

    // "...": the list of every company, and the flag cleared after the search.
    w->txtAccount->setText(QStringLiteral("C100"));
    prompter.dialogs.clear();
    w->cmdBuild->click();
    EXPECT_EQ(prompter.dialogs, QStringList({"frmSearch"}));
    EXPECT_EQ(lookup::frmSearch::instance().Criteria(), QString());
    EXPECT_FALSE(core::g().BrowseAllCompanies);
    EXPECT_EQ(w->txtAccount->text(), QString());

    // Leaving the box validates it.
    ASSERT_TRUE(testing_support::activate(w.get()));
    w->txtAccount->setFocus();
    w->txtAccount->setText(QStringLiteral("c100"));
    w->optOptions.at(0)->setFocus();
    EXPECT_EQ(w->txtAccount->text(), QStringLiteral("C100"));
    EXPECT_EQ(w->txtCompany->text(), QStringLiteral("ACME CORP"));
}

TEST_F(SaveShares, HmoComputationWindowLoadsItsProcedureAndSavesWithoutQuestions)
{
    database.run(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, Lgrp, TransDate) VALUES ('I', '900001', '9001', 'PC', 'RB', 'PHILHEALTH', 1200, 'C', "
                                "'D', '2026-03-12 08:00:00')"));
    core::g().ActivatePHICPNF = 1;
    db().setStatementLog(true);
    auto w = open<frmSOABreakDown>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Statement of Account"));
    EXPECT_EQ(countOf(db().statementLog(), QStringLiteral("sp_BILLING_LoadHospCharges_Columns_PNF '900001'")), 1)
        << db().statementLog().join(u'\n').toStdString() << messages(prompter).join(u'|').toStdString();
    grid::ctlGrid *g = w->grdHospCharges;
    EXPECT_EQ(g->GetText(0, 4), QStringLiteral("SSS/GSIS"));
    // Each category's benefit is what the share rule counts: the deduction booked above the estimate
    // (1,200.00 over 1,000.00), the estimate where nothing is booked (DM 800.00); each header's excess
    // is what the rule leaves its departments.
    EXPECT_EQ(g->GetText(1, 4), QStringLiteral("1200.00"));
    EXPECT_EQ(g->GetText(1, 6), QStringLiteral("1,800.00"));
    EXPECT_EQ(g->GetText(3, 4), QStringLiteral("800.00"));
    EXPECT_EQ(g->GetText(3, 6), QStringLiteral("1,500.00"));
    EXPECT_EQ(g->GetText(4, 1), QStringLiteral(">>PHARMACY"));
    EXPECT_EQ(g->GetText(4, 6), QString());
    EXPECT_EQ(g->GetText(10, 1), QStringLiteral("CHARGES"));
    EXPECT_FALSE(w->txtHMOAmount->isVisible());
    EXPECT_FALSE(w->cmdComputePHIC->isVisible());

    // A share updates its category's header at once.
    typeInto(g, 5, 5, QStringLiteral("300"));
    EXPECT_EQ(g->GetText(3, 5), QStringLiteral("500.00"));
    EXPECT_EQ(g->GetText(3, 6), QStringLiteral("1,200.00"));
    // No more than the rule leaves of a department is taken: supplies keep 200.00.
    typeInto(g, 5, 5, QStringLiteral("500.01"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The share cannot be more than what is left of the line (500.00)."));
    EXPECT_TRUE(entryOpenOn(g, 5, 5));
    typeInto(g, 5, 5, QStringLiteral("500"));
    EXPECT_EQ(g->GetText(3, 6), QStringLiteral("1,000.00"));
    typeInto(w->grdProfFee, 1, 6, QStringLiteral("1,000"));
    EXPECT_EQ(w->grdProfFee->GetText(1, 7), QStringLiteral("2500.00"));

    // Ticking the box and computing reads the estimate; the reload leaves one empty row.
    w->chkMedEstimated->click();
    EXPECT_TRUE(w->Estimated());
    EXPECT_TRUE(w->cmdComputePHIC->isVisible());
    db().clearStatementLog();
    w->cmdComputePHIC->click();
    EXPECT_EQ(countOf(db().statementLog(), QStringLiteral("sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC '900001'")), 1);
    EXPECT_EQ(g->GetText(1, 4), QStringLiteral("1000.00"));
    EXPECT_EQ(g->Rows(), 15);

    // Save asks nothing; the description keeps its ">>".
    prompter.messages.clear();
    const QStringList writes = run(*w, 0);
    EXPECT_EQ(messages(prompter), QStringList({"Data successfully saved!"}));
    EXPECT_EQ(countOf(writes, QStringLiteral("'>>PHARMACY'")), 1);
    EXPECT_EQ(countOf(writes, QStringLiteral("sp_PARS_")), 0);
    EXPECT_FALSE(w->PrintSOA());
    EXPECT_EQ(value(db(), "SELECT PrimaryAmount || '' FROM Billing..tbBillHMOCharges WHERE RevenueID = 'MD'"), QStringLiteral("1000"));
}

TEST_F(SaveShares, AnAccountWithAnApostropheIsStoredExactly)
{
    storeSplit(QStringLiteral("9001"), QStringLiteral("12000"));
    auto w = open<frmSOABreakDownPartition>();
    w->txtAccount->setText(QStringLiteral("O'NEIL"));
    press(*w, 0);
    ASSERT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(value(db(), "SELECT Account1 FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = '900001'"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(value(db(), "SELECT AccountNum FROM Billing..tbParsMultipleCompanyProfFee WHERE IDNum = '900001'"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(value(db(), "SELECT count(*) FROM Build_File..tbCoCompany"), QStringLiteral("1"));
}
