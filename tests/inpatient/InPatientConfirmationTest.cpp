/*
 * Tests three parts of the in-patient screen: its Medicare type labels, its VAT-exempt charge
 * check and its charge confirmation tab. The confirmation tests open tab 6 through a password
 * dialog answered by a prompter hook. They find rows of lvwPxCharges by reference (column 2) and
 * item (column 7) and tick them with the space bar. The sp_Billing_ConfirmCharges calls in the
 * statement log and the stored Confirmed columns are then compared with the ticks shown. Logging
 * is switched on and cleared just before the action under test, so only that action's calls are
 * compared.
 */
#include "ScreenFixture.h"

#include "core/ApprovalPrompts.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::ScreenFixture;
using testing_support::shownOn;
using inpatient::frmInPatient;

TEST(InPatientConfirmation, MedicareTypeShownOnlyWhenTheAdmissionHasOne)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    // No member type: both labels stay as they were.
    frmInPatient *s = f.open(QStringLiteral("260301"));
    // No member type: both labels stay hidden and the value label keeps empty text.
    EXPECT_FALSE(shownOn(s, QStringLiteral("lblMedicareType(0)")));
    EXPECT_FALSE(shownOn(s, QStringLiteral("lblMedicareType(1)")));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QString());
    s = f.open(QStringLiteral("260302"));
    EXPECT_TRUE(shownOn(s, QStringLiteral("lblMedicareType(0)")));
    EXPECT_TRUE(shownOn(s, QStringLiteral("lblMedicareType(1)")));
    // With a type, label (1) carries the caption and label (0) the stored code.
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(1)"))->text(), QStringLiteral("Medicare Type:"));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QStringLiteral("M"));
    // The same admission without its type, loaded again: the labels keep what they show.
    f.run(QStringLiteral("update Patient_Data..tbPatient2 set PHICMemberType = NULL where IDNum = '260302'"));
    s->LoadMedicareType();
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QStringLiteral("M"));
}

TEST(InPatientConfirmation, VatExemptCheckAsksTheLedgerOfTheAdmissionInTheBox)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260303"));
    // Admission 260303 starts with no VE ledger lines.
    EXPECT_FALSE(s->CheckIfVatExemptChargesExists());
    // A VE revenue line of 120 posted to admission 260303.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('I', '260303', '', 'VE1', 'VE', '', 120, 'C', 'D', '2026-03-16 09:00:00')"));
    EXPECT_TRUE(s->CheckIfVatExemptChargesExists());
    // Another admission's exemption is not this one's; the box is read without its blanks.
    s = f.open(QStringLiteral("260304"));
    EXPECT_FALSE(s->CheckIfVatExemptChargesExists());
    // The check goes by the IDNum box rather than the admission the screen opened with.
    s->box(QStringLiteral("txtIDNum"))->setText(QStringLiteral(" 260303 "));
    EXPECT_TRUE(s->CheckIfVatExemptChargesExists());
    // Reversed (the lines net to nothing): a new exemption may be computed.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('I', '260303', '', 'VE1', 'VE', '', -120, 'C', 'D', '2026-03-16 10:00:00')"));
    EXPECT_FALSE(s->CheckIfVatExemptChargesExists());
}

namespace {

// Opens the confirmation tab with the auditor's password.
void openConfirmation(ScreenFixture &f, frmInPatient *s)
{
    // The hook runs when the screen opens a dialog. It fills the password, clicks OK and returns
    // the dialog's result to the screen, so it must be set before ShowTab(6).
    f.prompter.onDialog([](QDialog &d) {
        auto &prompt = static_cast<core::frmAcctConfirmationPassword &>(d);
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Password Entry"));
        prompt.txtPassword()->setText(QStringLiteral("AUDIT2026"));
        prompt.cmdOK()->click();
        return d.result();
    });
    s->ShowTab(6);
    // ASSERT, because every later step needs the confirmation tab to be open.
    ASSERT_EQ(s->tabs()->currentIndex(), 6);
}

QTreeWidget *confirmationList(frmInPatient *s) { return s->findChild<QTreeWidget *>(QStringLiteral("lvwPxCharges")); }

// Linear search on reference and item; returns nullptr when no row matches.
QTreeWidgetItem *rowOf(QTreeWidget *list, const QString &ref, const QString &item)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(2) == ref && list->topLevelItem(i)->text(7) == item)
            return list->topLevelItem(i);
    return nullptr;
}

// The clerk ticks or clears a row: the row made current, then the space bar.
void tick(QTreeWidget *list, QTreeWidgetItem *item)
{
    // Made current first so the space bar toggles this row and not another.
    list->setCurrentItem(item);
    QTest::keyClick(list, Qt::Key_Space);
}

// Keeps only the confirmation procedure's calls, in the order they were logged.
QStringList confirmations(ScreenFixture &f)
{
    QStringList calls;
    for (const QString &s : f.db().statementLog())
        if (s.contains(QLatin1String("sp_Billing_ConfirmCharges")))
            calls << s;
    return calls;
}

// Always reads admission 260302; the column name is spliced in, while reference and item are
// bound, and a never-set Confirmed reads back as null.
QVariant confirmedOf(ScreenFixture &f, const char *ref, const char *item, const char *column = "Confirmed")
{
    return f.db()
        .execute(db::Statement(QStringLiteral("select %1 from Billing..tbBillDailyBill where IDNum = '260302' and RefNum = ? and ItemID = ?")
                                   .arg(QLatin1String(column)))
                     .arg(QString::fromLatin1(ref))
                     .arg(QString::fromLatin1(item)))
        .value(0);
}

void clickHeader(QTreeWidget *list, int column)
{
    QHeaderView *h = list->header();
    // Clicks 5 pixels inside the section's left edge, at mid-height of the header viewport,
    // hitting that section as a mouse user would.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

} // namespace

TEST(InPatientConfirmation, ListShowsEveryPostedChargeWithItsStoredTickAndFillingWritesNothing)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    // Logging starts before the tab opens so the filling itself can be shown to write nothing.
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    openConfirmation(f, s);
    QTreeWidget *list = confirmationList(s);
    EXPECT_TRUE(list->isEnabled());
    // The expected row count is the admission's ledger lines that are neither credits nor in group
    // S.
    const int lines = f.db()
                          .execute(db::Statement("select count(*) from Billing..tbBillDailyBill where IDNum = '260302' and DrCr <> 'C' and Lgrp <> 'S'"))
                          .value(0)
                          .toInt();
    EXPECT_EQ(list->topLevelItemCount(), lines);
    EXPECT_TRUE(confirmations(f).isEmpty()) << "filling the list stores nothing";
    // Confirmed 1 ticked; 0 and never set (Null) unticked.
    EXPECT_EQ(rowOf(list, QStringLiteral("C1509BI"), QStringLiteral("LB001"))->checkState(0), Qt::Checked);
    EXPECT_EQ(rowOf(list, QStringLiteral("C1510BI"), QStringLiteral("XR001"))->checkState(0), Qt::Unchecked);
    QTreeWidgetItem *drug = rowOf(list, QStringLiteral("C1511BI"), QStringLiteral("PH002"));
    ASSERT_NE(drug, nullptr);
    // The drug line's Confirmed was never set, and it still shows unticked.
    EXPECT_TRUE(confirmedOf(f, "C1511BI", "PH002").isNull());
    EXPECT_EQ(drug->checkState(0), Qt::Unchecked);
    const QStringList texts{drug->text(1), drug->text(2), drug->text(3), drug->text(4), drug->text(5), drug->text(6), drug->text(7)};
    // Columns 1 to 7 hold date and time, reference, description, quantity, amount with separators
    // and two decimals, department and item.
    EXPECT_EQ(texts, QStringList({"3/14/2026 1:00:00 PM", "C1511BI", "CEFUROXIME 750MG VIAL", "3", "1,350.00", "PH", "PH002"}));
    EXPECT_EQ(drug->textAlignment(5), int(Qt::AlignRight | Qt::AlignVCenter));
    // Sorted by department, ascending.
    for (int i = 1; i < list->topLevelItemCount(); ++i)
        EXPECT_LE(list->topLevelItem(i - 1)->text(0), list->topLevelItem(i)->text(0));

    // A stay without posted charges: an empty, disabled list.
    s = f.open(QStringLiteral("260301"));
    // Charges are deleted after the screen opens but before the tab loads, so the list reflects
    // the emptied ledger.
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260301'"));
    openConfirmation(f, s);
    EXPECT_EQ(confirmationList(s)->topLevelItemCount(), 0);
    EXPECT_FALSE(confirmationList(s)->isEnabled());
}

TEST(InPatientConfirmation, EachTickStoresOneConfirmationWithTheItemBeforeTheReference)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    openConfirmation(f, s);
    QTreeWidget *list = confirmationList(s);
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    // XR001 goes from unticked to 1 and LB001 from ticked to 0. Each call passes IDNum, item,
    // reference, user and flag, and the doubled spaces in the expected text are matched exactly.
    tick(list, rowOf(list, QStringLiteral("C1510BI"), QStringLiteral("XR001")));
    tick(list, rowOf(list, QStringLiteral("C1509BI"), QStringLiteral("LB001")));
    EXPECT_EQ(confirmations(f), QStringList({"Billing..sp_Billing_ConfirmCharges '260302',  'XR001',  'C1510BI',  'E1001', 1",
                                             "Billing..sp_Billing_ConfirmCharges '260302',  'LB001',  'C1509BI',  'E1001', 0"}));
    EXPECT_EQ(confirmedOf(f, "C1510BI", "XR001").toInt(), 1);
    EXPECT_EQ(confirmedOf(f, "C1510BI", "XR001", "ConfirmedBy").toString(), QStringLiteral("E1001"));
    EXPECT_EQ(confirmedOf(f, "C1509BI", "LB001").toInt(), 0);
    // Only the ticked item on slip C1509BI changes, so the update keys on both reference and item.
    EXPECT_EQ(confirmedOf(f, "C1509BI", "LB002").toInt(), 1) << "the other line of the slip keeps its state";
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

TEST(InPatientConfirmation, SelectAllSendsOneCallPerRowInListOrder)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    openConfirmation(f, s);
    QTreeWidget *list = confirmationList(s);
    auto *all = s->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
    const int n = list->topLevelItemCount();
    // The first click ticks all rows and the second clears them, checking both flags.
    for (const bool on : {true, false}) {
        f.db().setStatementLog(true);
        f.db().clearStatementLog();
        // Clicked at x = 4, on the box's indicator.
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(4, all->height() / 2));
        ASSERT_EQ(all->isChecked(), on);
        const QStringList calls = confirmations(f);
        ASSERT_EQ(calls.size(), n) << "already ticked rows are sent too";
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            EXPECT_EQ(row->checkState(0), on ? Qt::Checked : Qt::Unchecked);
            // calls[i] matches row i, showing the calls go out in list order.
            EXPECT_EQ(calls[i], QStringLiteral("Billing..sp_Billing_ConfirmCharges '260302',  '%1',  '%2',  'E1001', %3")
                                    .arg(row->text(7), row->text(2))
                                    .arg(on ? 1 : 0));
        }
        // The stored count with the flag equals the row count, so every shown line was written.
        const int stored = f.db()
                               .execute(db::Statement("select count(*) from Billing..tbBillDailyBill where IDNum = '260302' and Confirmed = ?").num(on ? 1 : 0))
                               .value(0)
                               .toInt();
        EXPECT_EQ(stored, n);
    }
}

TEST(InPatientConfirmation, HeaderClicksToggleTheOrderAndAReloadRestoresDepartmentAscending)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    openConfirmation(f, s);
    QTreeWidget *list = confirmationList(s);
    auto column = [list](int c) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    };
    // A plain string sort, so the expected order compares amounts as text.
    auto sorted = [](QStringList texts, bool descending) {
        std::sort(texts.begin(), texts.end());
        if (descending)
            std::reverse(texts.begin(), texts.end());
        return texts;
    };
    // The first click on the amount column sorts it descending, and "70.00" comes first because
    // text order ranks '7' above '1'.
    clickHeader(list, 5);
    EXPECT_EQ(column(5), sorted(column(5), true)) << "amounts sort as text, descending first";
    EXPECT_EQ(column(5).first(), QStringLiteral("70.00"));
    // The first click on another column, quantity, sorts it ascending.
    clickHeader(list, 3);
    EXPECT_EQ(column(3), sorted(column(3), false));
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // Leaving the tab and opening it again reloads the list, which drops the earlier header
    // choice.
    s->ShowTab(0);
    openConfirmation(f, s);
    EXPECT_EQ(list->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(column(0), sorted(column(0), false));
}

TEST(InPatientConfirmation, ARefusedConfirmationIsShownAndTheTickReturnsToWhatIsStored)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    openConfirmation(f, s);
    QTreeWidget *list = confirmationList(s);
    // Runs SQL straight in the embedded backend, bypassing the statement layer.
    auto raw = [&f](const char *script) { static_cast<db::EmbeddedBackend &>(f.db().backend()).run(QString::fromLatin1(script), {}); };
    // The trigger aborts any update of the ledger table with "ledger locked", so the confirmation
    // procedure fails.
    raw("CREATE TRIGGER Billing.tgLocked BEFORE UPDATE ON tbBillDailyBill BEGIN SELECT RAISE(ABORT, 'ledger locked'); END;");
    QTreeWidgetItem *xray = rowOf(list, QStringLiteral("C1510BI"), QStringLiteral("XR001"));
    tick(list, xray);
    // One critical message carrying the database's text, and the row's tick returns to unchecked.
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.lastText().contains(QLatin1String("ledger locked")));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(xray->checkState(0), Qt::Unchecked);
    // Select All stops at the first refused row; every row shows what is stored.
    auto *all = s->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
    // Only one more message appears, so Select All stops after its first refused row.
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(4, all->height() / 2));
    EXPECT_EQ(f.prompter.messages.size(), 2);
    // The first row's tick must equal what is stored for it.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), confirmedOf(f, qPrintable(list->topLevelItem(0)->text(2)),
                                                                qPrintable(list->topLevelItem(0)->text(7))).toInt() == 1
                                                         ? Qt::Checked
                                                         : Qt::Unchecked);
    // The remaining rows must likewise show their stored state.
    for (int i = 1; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        EXPECT_EQ(row->checkState(0) == Qt::Checked, confirmedOf(f, qPrintable(row->text(2)), qPrintable(row->text(7))).toInt() == 1) << i;
    }
    // Once the database takes it again, ticking the row again stores it.
    raw("DROP TRIGGER Billing.tgLocked;");
    // With the trigger gone, the same tick is stored as 1.
    tick(list, xray);
    EXPECT_EQ(xray->checkState(0), Qt::Checked);
    EXPECT_EQ(confirmedOf(f, "C1510BI", "XR001").toInt(), 1);
}
