/*
 * Tests the in-patient screen's buttons that open other windows or post billing actions. It checks
 * which window each button opens, with which properties in which order and mode, and how the
 * cancel buttons reset the screen. It also checks that doctor-fee deletion stops at a paid doctor,
 * and that loyalty-point redemption and its reversal post a credit line and a point deduction
 * together, including when a second station writes to the same database. A Seam records every
 * opening reported by the dialog observer. ScreenFixture supplies the screen, the database and a
 * prompter that records messages and runs modal dialogs through callbacks. The helpers read back
 * property names and values, count rows, filter the statement log and format ledger lines.
 */
#include "ScreenFixture.h"

#include "accounts/frmLoyaltyCardRedeem.h"
#include "core/Rights.h"
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "lookup/frmChargeSearcher.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "shell/AreaWindows.h"
#include "support/OtherStation.h"

#include <QCheckBox>
#include <QDir>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

using testing_support::ScreenFixture;
using testing_support::click;
using inpatient::frmInPatient;

namespace {

// Every window the screen opens through the seam: its name, its inputs in order, its mode.
struct Opened {
    QString name;
    // Kept as name/value pairs in the order the screen set them, which is what names() compares
    // against.
    core::DialogProperties properties;
    core::OpenMode mode;
};

// Installs a process-wide observer for as long as it lives, so only one Seam should exist at a
// time. Openings that happen before it is constructed are not recorded.
struct Seam {
    QList<Opened> opened;
    Seam()
    {
        // The lambda captures this, so every opening is appended to this object's own list.
        core::setDialogObserver([this](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
            opened.append({name, p, mode});
        });
    }
    // Clearing the observer keeps later openings from being appended to a destroyed list.
    ~Seam() { core::setDialogObserver(nullptr); }
};

// Returns the property names in hand-over order, so a test can check both the set of names and
// their order in one comparison.
QStringList names(const core::DialogProperties &p)
{
    QStringList out;
    for (const auto &[name, value] : p)
        out << name;
    return out;
}

// Linear search for the first property with that name. An absent name yields a default QVariant.
QVariant valueOf(const core::DialogProperties &p, const char *name)
{
    for (const auto &[n, value] : p)
        if (n == QLatin1String(name))
            return value;
    return {};
}


// Runs the SQL and reads the first column of the result as an integer. Used for count(*) and sum()
// queries.
int count(ScreenFixture &f, const QString &sql) { return f.db().execute(db::Statement(sql)).value(0).toInt(); }

// Case-insensitive filter over the statement log. It sees nothing unless setStatementLog(true) was
// called first, as entryWith and the redemption test do.
QStringList logged(ScreenFixture &f, const char *part)
{
    QStringList out;
    for (const QString &s : f.db().statementLog())
        if (s.contains(QLatin1String(part), Qt::CaseInsensitive))
            out << s;
    return out;
}

} // namespace

TEST(InPatientDialogs, EachButtonHandsTheAdmissionOverInTheOrderAndModeOfItsWindow)
{
    // One row per button: the window it must open, its properties in the exact order expected, and
    // its mode.
    struct Case {
        const char *button;
        const char *window;
        QStringList properties;
        core::OpenMode mode;
    };
    const Case cases[] = {
        {"cmdDiscount", "frmDiscountComputation",
         {"IDNum", "HospNum", "RoomNo", "Account", "LastName", "FirstName", "MiddleName", "PerItemVisible"}, core::OpenMode::Modal},
        {"cmdPackage", "frmPackageEntry", {"IDNum", "Gender", "Room", "HospNum", "AccountNum", "Save", "windowTitle"}, core::OpenMode::Modeless},
        {"cmdRUVCompute", "frmRUVComputation", {"HospNum", "IDNum", "LastName", "FirstName", "MiddleName", "Room"}, core::OpenMode::Modal},
        {"cmdLOAInfo", "frmLOAInfo", {"IDNum", "HospNum", "PatientName", "AccountName", "AccountNum", "Save"}, core::OpenMode::Modal},
        {"cmdSpecialProcedure", "frmSpecialProcedures", {"AdmissionNumber", "Save"}, core::OpenMode::Modal},
    };
    ScreenFixture f;
    shell::registerAreaWindows();
    auto &g = core::g();
    // With the flag off and the default client, the discount window gets PerItemVisible false,
    // which is checked further down.
    g.isHMOItemized = false;
    frmInPatient *s = f.open(QStringLiteral("260310"));
    // Created after the screen opens, so only the button clicks below are recorded.
    Seam seam;
    for (const Case &c : cases) {
        // Both lists are cleared per case so that the counts below reflect this click alone.
        seam.opened.clear();
        f.prompter.dialogs.clear();
        click(s, c.button);
        // A window registered in this build runs for real (modal ones through the prompt seam).
        if (core::hasDialog(QString::fromLatin1(c.window))) {
            EXPECT_EQ(f.prompter.dialogs.size(), c.mode == core::OpenMode::Modal ? 1 : 0) << c.window;
        }
        // Exactly one opening per click, so a button that also opened some other window would fail
        // here.
        ASSERT_EQ(seam.opened.size(), 1) << c.button;
        EXPECT_EQ(seam.opened[0].name, QString::fromLatin1(c.window));
        EXPECT_EQ(names(seam.opened[0].properties), c.properties) << c.button;
        EXPECT_EQ(seam.opened[0].mode, c.mode) << c.button;
        // The admission number is looked up by name: AdmissionNumber for the special-procedure
        // window, IDNum for every other row.
        EXPECT_EQ(valueOf(seam.opened[0].properties, c.properties[0] == QLatin1String("AdmissionNumber") ? "AdmissionNumber" : "IDNum"),
                  QStringLiteral("260310"));
    }
    // remarks() accumulates across clicks, so only its tail, from the last button, is checked.
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Special Procedure (Transaction Entry Tab);")));
    // The package window in the workspace, with the screen's caption and the patient's sex.
    QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry"));
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->property("Gender").toString(), QStringLiteral("F"));
    EXPECT_EQ(package->property("AccountNum").toString(), s->box(QStringLiteral("txtAccountTransfer(3)"))->text());
    EXPECT_EQ(package->windowTitle(), s->windowTitle());

    // What the discount and LOA windows receive.
    seam.opened.clear();
    click(s, "cmdDiscount");
    click(s, "cmdLOAInfo");
    EXPECT_EQ(valueOf(seam.opened[0].properties, "LastName"), s->box(QStringLiteral("txtPatientName(0)"))->text());
    EXPECT_EQ(valueOf(seam.opened[0].properties, "PerItemVisible"), false);
    // PatientName is built as "last, first middle" from the three name boxes.
    EXPECT_EQ(valueOf(seam.opened[1].properties, "PatientName"), QStringLiteral("%1, %2 %3").arg(s->box(QStringLiteral("txtPatientName(0)"))->text(),
                                                                                               s->box(QStringLiteral("txtPatientName(1)"))->text(),
                                                                                               s->box(QStringLiteral("txtPatientName(2)"))->text()));
    // The account number comes from the account box's Tag property, not from its text.
    EXPECT_EQ(valueOf(seam.opened[1].properties, "AccountNum"), s->box(QStringLiteral("txtAccount"))->property("Tag"));
    EXPECT_EQ(valueOf(seam.opened[1].properties, "AccountName"), s->AccountCompany);
    // For the first client the flag stays false, so per-item visibility there must come from the
    // client name alone. The second client also sets the flag.
    for (const char *client : {"KEPO", "SRMC"}) {
        g.ClientName = QString::fromLatin1(client);
        g.isHMOItemized = g.ClientName == QLatin1String("SRMC");
        seam.opened.clear();
        click(s, "cmdDiscount");
        EXPECT_EQ(valueOf(seam.opened[0].properties, "PerItemVisible"), true) << client;
    }

    // A patient without a master record (removed by another program of the suite: this program's
    // statements keep it while his stays have lines): an empty sex.
    {
        // A separate SQLite connection on the patient file deletes the master row, as another
        // program of the suite would, without going through the fixture's connection.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(f.session.folder()).filePath(QStringLiteral("Patient_Data.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
        // Registered before any statement, so the connection can evaluate columns declared with
        // the server collation.
        db::registerServerCollation(other);
        EXPECT_EQ(sqlite3_exec(other, "DELETE FROM tbMaster WHERE HospNum = '100264'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    seam.opened.clear();
    click(s, "cmdPackage");
    // With the master row gone, Gender is handed over empty rather than the click failing.
    EXPECT_EQ(valueOf(seam.opened[0].properties, "Gender"), QString());

    // No operating-room procedure to compute: the message, and no window.
    s = f.open(QStringLiteral("260302"));
    seam.opened.clear();
    f.prompter.dialogs.clear();
    click(s, "cmdRUVCompute");
    EXPECT_TRUE(seam.opened.isEmpty());
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("There is no procedure to be computed with RUV Amount!"));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::None);
}

TEST(InPatientDialogs, ClaimSlipOpensOnATickWithoutBlockingAndAgainOnTheNext)
{
    ScreenFixture f;
    shell::registerAreaWindows();
    frmInPatient *s = f.open(QStringLiteral("260302"));
    Seam seam;
    auto *box = s->control<QCheckBox>(QStringLiteral("chkClaimBillSlip"));
    // The click lands 4 pixels from the left, halfway down the box, so the tick goes through the
    // same mouse path a user's would.
    auto clickBox = [box] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); };
    clickBox();
    ASSERT_EQ(seam.opened.size(), 1);
    EXPECT_EQ(seam.opened[0].name, QStringLiteral("frmBillClaimSlip"));
    EXPECT_EQ(seam.opened[0].mode, core::OpenMode::Modeless);
    EXPECT_EQ(names(seam.opened[0].properties), QStringList({"IDNum", "PatientName", "RoomNo"}));
    EXPECT_EQ(valueOf(seam.opened[0].properties, "PatientName"), QStringLiteral("CRISTINA REYES GARCIA"));
    EXPECT_EQ(valueOf(seam.opened[0].properties, "RoomNo"), QStringLiteral("104"));
    // Nothing reached the prompter, which confirms the slip opened modeless.
    EXPECT_TRUE(f.prompter.dialogs.isEmpty()) << "nothing modal";
    // Unticking by hand opens nothing; ticking again hands the properties over again.
    clickBox();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(seam.opened.size(), 1);
    clickBox();
    EXPECT_EQ(seam.opened.size(), 2);
    // A second tick hands over exactly the same properties as the first.
    EXPECT_EQ(seam.opened[1].properties, seam.opened[0].properties);
    // The claim-slip window's Close unticks the box; that untick opens nothing.
    QWidget *slip = core::openWindow(QStringLiteral("frmBillClaimSlip"));
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->property("PatientName"), QStringLiteral("CRISTINA REYES GARCIA"));
    slip->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(box->isChecked());
    // The untick caused by the slip's Close adds no opening, so the count stays at 2.
    EXPECT_EQ(seam.opened.size(), 2);
}

TEST(InPatientDialogs, CancelButtonsLogAndReturnToTheStatementTabWithTheRightsRestored)
{
    ScreenFixture f;
    auto &g = core::g();
    frmInPatient *s = f.open(QStringLiteral("260302"));
    // Option 0 enters Update Bill and shows the entry tab, index 2.
    s->cmdOption_Click(0);
    ASSERT_EQ(s->tabs()->currentIndex(), 2);
    // Dirty state that cancel must clear: a grid cell and an enabled delete button. With
    // CanAdjustBill off, option 1 must stay disabled after the reset.
    s->entryGrid()->setTextMatrix(1, 1, QStringLiteral("LB"));
    s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->setEnabled(true);
    g.CanAdjustBill = false;
    click(s, "cmdCancel");
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Cancel (Transaction Entry Tab);")));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(s->EntryMode.isEmpty());
    EXPECT_TRUE(s->optionButton(0)->isEnabled());
    EXPECT_FALSE(s->optionButton(1)->isEnabled());
    EXPECT_EQ(s->entryGrid()->TextMatrix(1, 1), QString());
    EXPECT_FALSE(s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->isEnabled());
    // Tab 4 is the Close/Open Account tab, whose cancel button is cmdCancel2.
    s->ShowTab(4);
    ASSERT_EQ(s->tabs()->currentIndex(), 4);
    click(s, "cmdCancel2");
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Cancel (Close/Open Account Tab);")));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

namespace {

// Opens the entry tab in Update Bill with the given (Dept. Code, Item Code) rows.
frmInPatient *entryWith(ScreenFixture &f, std::initializer_list<std::pair<const char *, const char *>> rows)
{
    frmInPatient *s = f.open(QStringLiteral("260302"));
    // Enters Update Bill the same way a user would, through option 0.
    s->cmdOption_Click(0);
    // Rows are filled from 1; the tests read row 1 back as the first entry.
    int r = 1;
    for (const auto &[code, item] : rows) {
        s->entryGrid()->setTextMatrix(r, 1, QString::fromLatin1(code));
        s->entryGrid()->setTextMatrix(r++, 2, QString::fromLatin1(item));
    }
    s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->setEnabled(true);
    // Messages and the statement log are cleared so that each case sees only its own prompts and
    // statements.
    f.prompter.messages.clear();
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    return s;
}

// Counts only Lgrp 'F' lines. A doctor with a fee line and a VAT line counts 2; a payment line,
// posted under Lgrp 'S', is never counted.
int feeLines(ScreenFixture &f, const char *doctor)
{
    return count(f, QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = '260302' and ItemID = '%1' and Lgrp = 'F'")
                        .arg(QLatin1String(doctor)));
}

} // namespace

TEST(InPatientDialogs, DoctorFeeDeletionStopsAtAPaidDoctorAndReportsWhatWasDeleted)
{
    ScreenFixture f;
    auto &g = core::g();
    g.ClientName = QStringLiteral("FROTEN");
    // Fees of two more doctors; the third has been paid on.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) values "
                         "('I', '260302', '100208', '', 'MD', '1003', 3000, 'P', 'F', '2026-03-15 09:00:00'),"
                         "('I', '260302', '100208', '', 'VT', '1003', 321.43, 'P', 'F', '2026-03-15 09:00:00'),"
                         "('I', '260302', '100208', '', 'MD', '1005', 2000, 'P', 'F', '2026-03-15 09:00:00'),"
                         "('I', '260302', '100208', 'OR5555', 'PY', '1005', 2000, 'P', 'S', '2026-03-16 09:00:00')"));
    const QString success = QStringLiteral("Medical Transaction(s) has successfully been deleted.");
    const QString none = QStringLiteral("No Record was deleted.");

    // No: nothing happens.
    frmInPatient *s = entryWith(f, {{"MD", "1002"}});
    // Declining the confirmation must leave the fees and the delete button untouched.
    f.prompter.answer(ui::Answer::No);
    click(s, "cmdDeleteDoctor");
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Delete Medical Transaction (Transaction Entry Tab);")));
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("This action cannot be undone. Are you sure?"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Warning!"));
    // Doctor 1002's two seeded lines remain.
    EXPECT_EQ(feeLines(f, "1002"), 2);
    EXPECT_TRUE(s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->isEnabled());

    // A paid doctor: its receipt, nothing deleted, the grid and the mode kept.
    s = entryWith(f, {{"MD", "1005"}});
    // Messages are the confirmation, the payment notice naming the receipt, and the no-deletion
    // report, in that order.
    click(s, "cmdDeleteDoctor");
    ASSERT_EQ(f.prompter.messages.size(), 3);
    EXPECT_EQ(f.prompter.messages[1].text, QStringLiteral("A payment has been made for this doctor with O.R.# OR5555"));
    EXPECT_EQ(f.prompter.messages[1].icon, ui::Icon::Critical);
    EXPECT_EQ(f.prompter.messages[2].text, none);
    // Only the fee line of 1005 counts; its payment line is under Lgrp 'S'.
    EXPECT_EQ(feeLines(f, "1005"), 1);
    EXPECT_EQ(s->entryGrid()->TextMatrix(1, 2), QStringLiteral("1005"));
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_FALSE(s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->isEnabled());

    // "md" is no fee line, " MD " is; other codes are skipped. A user without Adjust Bill keeps it
    // off after the deletion.
    s = entryWith(f, {{"LB", "LB001"}, {"md", "1002"}, {" MD ", "1003"}});
    g.CanAdjustBill = false;
    click(s, "cmdDeleteDoctor");
    EXPECT_EQ(logged(f, "spBilling_DeleteDoctorTransaction"),
              QStringList{QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction  '260302',  '1003',  'I'")});
    EXPECT_EQ(f.prompter.lastText(), success);
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::None);
    // A single procedure call removes both the fee line and its VAT line.
    EXPECT_EQ(feeLines(f, "1003"), 0) << "the fee and its VAT line";
    EXPECT_EQ(feeLines(f, "1002"), 2);
    // A successful deletion resets the screen the same way Cancel does.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(s->EntryMode.isEmpty());
    EXPECT_EQ(s->entryGrid()->TextMatrix(1, 1), QString());
    EXPECT_TRUE(s->optionButton(0)->isEnabled());
    EXPECT_FALSE(s->optionButton(1)->isEnabled());
    EXPECT_FALSE(s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->isEnabled());

    // An unpaid doctor, then a paid one: the first stays deleted and is reported; the run stops.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) values "
                         "('I', '260302', '100208', '', 'MD', '1003', 3000, 'P', 'F', '2026-03-15 09:00:00')"));
    // The rows are processed in order: 1002 is deleted, 1005 stops the run, and 1003 is never
    // reached. That gives one procedure call, and 1003 keeps its line.
    s = entryWith(f, {{"MD", "1002"}, {"MD", "1005"}, {"MD", "1003"}});
    click(s, "cmdDeleteDoctor");
    EXPECT_EQ(logged(f, "spBilling_DeleteDoctorTransaction").size(), 1);
    EXPECT_EQ(feeLines(f, "1002"), 0);
    EXPECT_EQ(feeLines(f, "1003"), 1);
    ASSERT_EQ(f.prompter.messages.size(), 3);
    EXPECT_TRUE(f.prompter.messages[1].text.endsWith(QLatin1String("OR5555")));
    // The notice for the paid doctor comes first, then success is still reported for the doctor
    // already deleted.
    EXPECT_EQ(f.prompter.messages[2].text, success);
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

namespace {

// The clerk in the redemption window: with a card, its number and the points, then Accept; without
// one, Reject. Records what the window was given.
std::function<int(QDialog &)> answer(QVariantMap &given, bool accepted, const QString &cardNo, int points)
{
    return [&given, accepted, cardNo, points](QDialog &d) {
        // The reference cast throws std::bad_cast if the prompter hands over any other dialog.
        auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
        // The properties are recorded before the clerk touches anything, so they show what the
        // screen passed in.
        for (const char *name : {"LoyaltyCode", "UsedPoints", "Amount", "ChargeSlip", "CardNo"})
            given.insert(QString::fromLatin1(name), d.property(name));
        w.show();
        if (!accepted) {
            // Reject returns the window's result without any card being entered.
            w.cmdReject->click();
            return w.result();
        }
        w.chkWithCard->setChecked(true);
        w.txtCardNo->setText(cardNo);
        // The card number must validate before the points are entered and accepted.
        EXPECT_TRUE(w.txtCardNo_Validate());
        w.txtAmount->setText(QString::number(points));
        w.cmdAccept->click();
        // The prompter uses this result as the dialog's exec result.
        return w.result();
    };
}

// Each line reads "ItemID Amount DrCr Quantity UserID", ordered by TransID so lines appear in
// posting order. A patient-card credit has no ItemID, giving for example " 5.00 C 1 E1001".
QStringList ledger(ScreenFixture &f, const char *idNum, const char *code)
{
    QStringList out;
    db::Recordset rs = f.db().execute(db::Statement("select ItemID, Amount, DrCr, Quantity, UserID from Billing..tbBillDailyBill where IDNum = ? and RevenueID = ? order by TransID")
                                          .arg(QString::fromLatin1(idNum))
                                          .arg(QString::fromLatin1(code)));
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(rs.text(QStringLiteral("ItemID")), rs.money(QStringLiteral("Amount")).toString(2), rs.text(QStringLiteral("DrCr")),
                        rs.text(QStringLiteral("Quantity")), rs.text(QStringLiteral("UserID")));
    return out;
}

} // namespace

// Points spent at another station while the redemption window is open are not spent again: the
// deduction refuses, in the posting's transaction, points the card or doctor no longer holds.
TEST(InPatientDialogs, TwoStationsCannotSpendTheSamePoints)
{
    ScreenFixture f;
    core::g().isLoyaltyCard = true;
    shell::registerAreaWindows();
    // A second connection on the same folder plays the other station.
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    const core::UngatedWrite otherStation(other, core::Ungated::SetUp);
    frmInPatient *s = f.open(QStringLiteral("260301"));
    // The mode is set directly instead of through the option buttons.
    s->EntryMode = QStringLiteral("UPDATE BILL");
    f.prompter.onDialog([&other](QDialog &d) {
        auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
        w.show();
        w.chkWithCard->setChecked(true);
        w.txtCardNo->setText(QStringLiteral("100201"));
        EXPECT_TRUE(w.txtCardNo_Validate());  // 120 redeemable
        w.txtAmount->setText(QStringLiteral("120"));
        w.cmdAccept->click();
        // Checked and accepted; the other station spends the points before this one posts.
        other.execute(db::Statement("BILLING..spCash_Insert_CardTransaction_Deduct '100201', '260302', 'E1002', '260302', '100201', 120"));
        return w.result();
    });
    click(s, "cmdRedeem");
    EXPECT_TRUE(f.prompter.lastText().contains(QLatin1String("Points to apply must be less than or equal to the redeemable points.")))
        << f.prompter.lastText().toStdString();
    // The refused deduction takes the credit line with it: no VR line is left, and the card shows
    // only the other station's spending.
    EXPECT_EQ(ledger(f, "260301", "VR"), QStringList());
    EXPECT_EQ(count(f, QStringLiteral("select sum(Points) from Billing..CardTransaction where CardNumber = '100201'")), 0);

    // A doctor's 500 points spent at the other station: none is left here.
    other.execute(db::Statement("BILLING..spDoctors_LoyaltyRedeem '1001', '260302', 'I', '', '', 500, 0.00"));
    // Doctor 1001 starts with 500 points. After the other station spends all of them, even one
    // point is refused with a DbError.
    EXPECT_THROW(f.db().execute(db::Statement("BILLING..spDoctors_LoyaltyRedeem '1001', '260301', 'I', '', '', 1, 0.00")), db::DbError);
    EXPECT_EQ(count(f, QStringLiteral("select sum(HospitalPoints) from Billing..DoctorsLoyaltyTrans where DoctorID = '1001'")), 0);
}

// Two stations open the pick list of a redemption of 120 points and both give it back: the second
// give-back is refused in its own transaction, so the card holds what it held before the
// redemption and the bill is back where it was, once.
TEST(InPatientDialogs, TwoStationsCannotGiveTheSamePointsBack)
{
    ScreenFixture f;
    core::g().isLoyaltyCard = true;
    shell::registerAreaWindows();
    const auto points = [&f] { return count(f, QStringLiteral("select sum(Points) from Billing..CardTransaction where CardNumber = '100201'")); };
    const auto balance = [&f] {
        return f.db().execute(db::Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = '260301'")).money("Balance");
    };
    // The card starts with 120 points.
    ASSERT_EQ(points(), 120);
    const db::Money owed = balance();
    frmInPatient *s = f.open(QStringLiteral("260301"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    QVariantMap given;
    // All 120 points are redeemed, lowering the balance by 120.
    f.prompter.onDialog(answer(given, true, QStringLiteral("100201"), 120));
    click(s, "cmdRedeem");
    ASSERT_EQ(points(), 0);
    ASSERT_EQ(balance(), owed - db::Money::fromInt(120));

    // In Adjust Bill, cmdRedeem opens the charge searcher to reverse a redemption instead of the
    // redemption window.
    s->EntryMode = QStringLiteral("ADJUST BILL");
    f.prompter.messages.clear();
    f.prompter.onDialog([&f](QDialog &d) {
        auto &pick = dynamic_cast<lookup::frmChargeSearcher &>(d);
        pick.show();
        // With this station's pick list open, the other station gives the 120 back: its credit
        // line and the points.
        QString out;
        // otherStation returns 0 when the statement succeeds and puts its output in out for the
        // failure message.
        for (const char *statement : {"BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '', 'VR', '', '1', '-120.00', 'E1002', '101', 'C', '',''",
                                      "BILLING..spCash_Insert_CardTransaction_Deduct '100201', '260301', 'E1002', '260301', '100201',-120"})
            EXPECT_EQ(testing_support::otherStation(f.session.folder(), QString::fromLatin1(statement), &out), 0) << out.toStdString();
        QTest::keyClick(pick.list(), Qt::Key_Return);  // the redemption of 120.00, as this station listed it
        return pick.result();
    });
    click(s, "cmdRedeem");
    EXPECT_TRUE(f.prompter.lastText().contains(QLatin1String("Points to give back must be less than or equal to the points redeemed on this bill")))
        << f.prompter.lastText().toStdString();
    // The points came back once, from the other station. The balance is back to what was owed, and
    // the ledger holds the credit plus one give-back line.
    EXPECT_EQ(points(), 120);
    EXPECT_EQ(balance(), owed);
    EXPECT_EQ(ledger(f, "260301", "VR").size(), 2) << "no second give-back line";
}

TEST(InPatientDialogs, LoyaltyRedemptionPostsTheCreditAndTheDeductionTogether)
{
    ScreenFixture f;
    auto &g = core::g();
    g.isLoyaltyCard = true;
    shell::registerAreaWindows();
    Seam seam;
    QVariantMap given;

    // A stay with a discount is refused before the dialog.
    frmInPatient *s = f.open(QStringLiteral("260320"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    click(s, "cmdRedeem");
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Redemtion of points is not allowed because the patient availed of other discounts."));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_TRUE(seam.opened.isEmpty());

    // Patient card: 5 points; the dialog got the code and the services total.
    s = f.open(QStringLiteral("260301"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    // The services total the screen is expected to pass as ChargeSlip; it must be positive,
    // because a stay with none opens nothing (see the end of this test).
    const db::Money services = f.db().execute(db::Statement("BILLING..sp_PARS_ComputeHospitalBill_Loyalty '260301'")).money(QStringLiteral("Services"));
    ASSERT_GT(services, db::Money());
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    f.prompter.onDialog(answer(given, true, QStringLiteral("100201"), 5));
    click(s, "cmdRedeem");
    ASSERT_EQ(seam.opened.size(), 1);
    EXPECT_EQ(names(seam.opened[0].properties), QStringList({"LoyaltyCode", "UsedPoints", "Amount", "ChargeSlip", "CardNo"}));
    EXPECT_EQ(given.value(QStringLiteral("LoyaltyCode")), QStringLiteral("VR"));
    EXPECT_EQ(db::Money::fromVariant(given.value(QStringLiteral("ChargeSlip"))), services);
    // The card number is handed over empty; the clerk enters it in the window.
    EXPECT_EQ(given.value(QStringLiteral("CardNo")).toString(), QString());
    // The credit carries the card in the third argument, the points as the amount 5.00 and the
    // user E1001.
    EXPECT_EQ(logged(f, "sp_PARS_SaveCharges"),
              QStringList{QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '', 'VR', '', '1', '5.00', 'E1001', '101', 'C', '',''")});
    const QStringList deduction = logged(f, "spCash_Insert_CardTransaction_Deduct");
    ASSERT_EQ(deduction.size(), 1);
    // Only the leading arguments are checked, hence startsWith.
    EXPECT_TRUE(deduction[0].startsWith(QLatin1String("BILLING..spCash_Insert_CardTransaction_Deduct '100201', '260301', 'E1001', '260301', '100201',5")));
    EXPECT_EQ(ledger(f, "260301", "VR"), QStringList{QStringLiteral(" 5.00 C 1 E1001")});
    // 120 - 5 = 115 points left on the card.
    EXPECT_EQ(count(f, QStringLiteral("select sum(Points) from Billing..CardTransaction where CardNumber = '100201'")), 115);

    // Rejected, or accepted without a card: nothing posted.
    f.prompter.onDialog(answer(given, false, QString(), 0));
    click(s, "cmdRedeem");
    // Accept without ticking chkWithCard must post nothing.
    f.prompter.onDialog([](QDialog &d) {
        auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
        w.show();
        w.txtCardNo->setText(QStringLiteral("100201"));
        w.cmdAccept->click();
        return w.result();
    });
    click(s, "cmdRedeem");
    // Three openings of the redemption window: the accepted one, the rejected one and the one
    // accepted without a card. Only the first posted.
    EXPECT_EQ(f.prompter.dialogs.count(QStringLiteral("frmLoyaltyCardRedeem")), 3);
    EXPECT_EQ(ledger(f, "260301", "VR").size(), 1);

    // Doctor's points: the credit line carries the doctor; the redemption has no reference.
    f.db().clearStatementLog();
    f.prompter.onDialog(answer(given, true, QStringLiteral("1001"), 20));
    // cmdRedeemDL passes code DL, and the doctor's id becomes the credit line's ItemID.
    click(s, "cmdRedeemDL");
    EXPECT_EQ(given.value(QStringLiteral("LoyaltyCode")), QStringLiteral("DL"));
    EXPECT_EQ(logged(f, "spDoctors_LoyaltyRedeem"), QStringList{QStringLiteral("BILLING..spDoctors_LoyaltyRedeem '1001', '260301', 'I', '', '', 20, 0.00")});
    EXPECT_EQ(ledger(f, "260301", "DL"), QStringList{QStringLiteral("1001 20.00 C 1 E1001")});
    // 500 - 20 = 480 doctor points left.
    EXPECT_EQ(count(f, QStringLiteral("select sum(HospitalPoints) from Billing..DoctorsLoyaltyTrans where DoctorID = '1001'")), 480);

    // Adjust Bill reverses the picked redemption: a negative credit, the points back to the card
    // named by the hospital number.
    s->EntryMode = QStringLiteral("ADJUST BILL");
    f.db().clearStatementLog();
    f.prompter.onDialog([](QDialog &d) {
        auto &pick = dynamic_cast<lookup::frmChargeSearcher &>(d);
        pick.show();
        // Return picks the first listed redemption, the 5-point one, giving a -5.00 line and the
        // card back at 115 + 5 = 120.
        QTest::keyClick(pick.list(), Qt::Key_Return);
        return pick.result();
    });
    click(s, "cmdRedeem");
    EXPECT_EQ(ledger(f, "260301", "VR"), QStringList({QStringLiteral(" 5.00 C 1 E1001"), QStringLiteral(" -5.00 C 1 E1001")}));
    EXPECT_TRUE(logged(f, "sp_PARS_SaveCharges").value(0).contains(QLatin1String("'-5.00'")));
    EXPECT_TRUE(logged(f, "spCash_Insert_CardTransaction_Deduct").value(0).contains(QLatin1String("'260301', '100201',-5")));
    EXPECT_EQ(count(f, QStringLiteral("select sum(Points) from Billing..CardTransaction where CardNumber = '100201'")), 120);

    // A deduction the database refuses leaves no credit line; the error is shown.
    s->EntryMode = QStringLiteral("UPDATE BILL");
    // The trigger aborts every insert into CardTransaction, so the deduction fails while the
    // credit is being posted.
    static_cast<db::EmbeddedBackend &>(f.db().backend())
        .run(QStringLiteral("CREATE TRIGGER Billing.tgNoCard BEFORE INSERT ON CardTransaction BEGIN SELECT RAISE(ABORT, 'card locked'); END;"), {});
    f.prompter.messages.clear();
    f.prompter.onDialog(answer(given, true, QStringLiteral("100201"), 7));
    click(s, "cmdRedeem");
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.lastText().contains(QLatin1String("card locked")));
    // No credit line is kept: the ledger still holds the two earlier lines, and the database error
    // is the only message.
    EXPECT_EQ(ledger(f, "260301", "VR").size(), 2);

    // A stay with no services to pay opens nothing.
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260305'"));
    s = f.open(QStringLiteral("260305"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    seam.opened.clear();
    f.prompter.messages.clear();
    click(s, "cmdRedeem");
    EXPECT_TRUE(seam.opened.isEmpty());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}
