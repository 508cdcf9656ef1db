/*
 * Drives the in-patient screen's clearance and OR approval slip commands through a screen fixture,
 * and checks what reaches the modal report viewer: the report file, its caption and its parameter
 * values in order. The fixture's prompter answers each modal dialog with a callback. recordViewer
 * builds one that copies the current global report's details into a Shown record. certNum reads
 * the stored certificate counter, so the tests can check it while the viewer is open and after it
 * closes. Within the first test, later steps rely on the counter value and the typed fields that
 * earlier steps leave behind.
 */
#include "ScreenFixture.h"

#include "grid/ctlGrid.h"
#include "grid/FlexGrid.h"
#include "platform/reportengine/Report.h"
#include "platform/ui/DatePicker.h"
#include "support/Clerk.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>


using testing_support::ScreenFixture;
using testing_support::click;
using inpatient::frmInPatient;

namespace {

// What a modal report viewer was given.
struct Shown {
    // file keeps only the report's file name without its folder; values holds every report
    // parameter as text, in the definition's order.
    QString file, caption;
    QStringList values;
};

// The handler writes into out by reference, so out must outlive its call, and
// core::g().CurrentReport must be set by the time the viewer is shown.
std::function<int(QDialog &)> recordViewer(Shown &out)
{
    return [&out](QDialog &viewer) {
        out.caption = viewer.windowTitle();
        const auto &report = *core::g().CurrentReport;
        out.file = QFileInfo(report.fileName()).fileName();
        for (int i = 0; i < report.definition().parameters.size(); ++i)
            out.values << report.parameterValue(i).toString();
        // Answering Accepted lets the click return; the handler does nothing else with the dialog.
        return int(QDialog::Accepted);
    };
}

QVariant certNum(ScreenFixture &f)
{
    db::Recordset rs = f.db().execute(db::Statement("select CertNum from Billing..tbParsLastCertNum"));
    // An empty table gives the text "no row", whose toLongLong() is 0, so a missing row can never
    // match an expected number of 1 or more.
    return rs.eof() ? QVariant(QStringLiteral("no row")) : rs.value(0);
}


} // namespace

TEST(InPatientSlips, ClearanceSlipTakesTheNextCertificateNumberBeforeItShows)
{
    struct Case {
        const char *counter;  // the statement that sets the counter up
        qint64 printed;
    };
    // A stored 123 leads to 124 on the slip, while a NULL counter and a missing row both start the
    // count at 1.
    const Case cases[] = {
        {"update Billing..tbParsLastCertNum set CertNum = 123", 124},
        {"update Billing..tbParsLastCertNum set CertNum = NULL", 1},
        {"delete from Billing..tbParsLastCertNum", 1},
    };
    // One fixture serves all three cases, so each case first resets the counter with its own
    // statement before reopening the patient.
    ScreenFixture f;
    auto &g = core::g();
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    for (const Case &c : cases) {
        f.run(QString::fromLatin1(c.counter));
        frmInPatient *s = f.open(QStringLiteral("260302"));
        s->ShowTab(1);
        ASSERT_EQ(s->tabs()->currentIndex(), 1);
        s->control<ui::DatePicker>(QStringLiteral("dtpDate"))->setDate(QDate(2009, 3, 7));
        QLineEdit *time = s->box(QStringLiteral("txtTime"));
        time->selectAll();
        // Typing over the selection replaces the preset time; 14:05 then reaches the slip as
        // "02:05 PM" at index 5.
        QTest::keyClicks(time, QStringLiteral("14:05"));  // the clerk's own time
        s->box(QStringLiteral("txtClearanceRemark"))->setText(QStringLiteral("FOR DISCHARGE"));
        s->control<ui::DatePicker>(QStringLiteral("dtpRoomDate"))->setDate(QDate(2026, 3, 17));
        s->control<QTimeEdit>(QStringLiteral("dtpRoomTime"))->setTime(QTime(9, 30));
        Shown shown;
        // The viewer is closed without printing: the number stays used.
        f.prompter.onDialog([&](QDialog &viewer) {
            // The counter is checked inside the handler, while the viewer is still up, which shows
            // the number was stored before the slip appeared.
            EXPECT_EQ(certNum(f).toLongLong(), c.printed) << "stored before the slip shows";
            return recordViewer(shown)(viewer);
        });
        click(s, "cmdClearanceSlip");
        EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click OK (Clearance Tab);")));
        EXPECT_EQ(shown.file, QStringLiteral("ClearanceSlip.rpt"));
        EXPECT_EQ(shown.caption, QStringLiteral("Clearance Slip"));
        // Index 7 is the certificate number and index 9 the remark; the later steps read just
        // those two positions.
        EXPECT_EQ(shown.values, QStringList({g.Address1, QStringLiteral("GARCIA, CRISTINA REYES"), QStringLiteral("F"), QStringLiteral("104"),
                                             QStringLiteral("March 07, 2009"), QStringLiteral("02:05 PM"), g.CurrentUser->employeename(),
                                             QString::number(c.printed), QStringLiteral("260302"), QStringLiteral("FOR DISCHARGE"),
                                             QStringLiteral("March 17, 2026"), QStringLiteral("09:30 AM")}))
            << c.counter;
        EXPECT_EQ(certNum(f).toLongLong(), c.printed);
        EXPECT_TRUE(f.prompter.messages.isEmpty());
    }
    // The next slip takes the next number; the tab keeps what was typed.
    frmInPatient *s = f.screen();
    Shown shown;
    f.prompter.onDialog(recordViewer(shown));
    click(s, "cmdClearanceSlip");
    // The counter stands at 1 after the delete case, so this slip takes 2.
    EXPECT_EQ(shown.values.value(7), QStringLiteral("2"));
    EXPECT_EQ(shown.values.value(9), QStringLiteral("FOR DISCHARGE"));
    // A slip that cannot be opened gives its number back.
    g.ReportsPath = QStringLiteral("/nonexistent");
    click(s, "cmdClearanceSlip");
    EXPECT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(certNum(f).toLongLong(), 2);
    // A time left as the screen preset it (at 01:49, say) is the time of printing.
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    s = f.open(QStringLiteral("260302"));
    s->ShowTab(1);
    s->box(QStringLiteral("txtTime"))->setText(QStringLiteral("01:49 AM"));
    // Resetting shown first keeps values from the previous slip from passing these checks.
    f.prompter.onDialog(recordViewer(shown = Shown()));
    const QTime before = QTime::currentTime();
    click(s, "cmdClearanceSlip");
    const QTime printed = QTime::fromString(shown.values.value(5), QStringLiteral("hh:mm AP"));
    ASSERT_TRUE(printed.isValid()) << shown.values.value(5).toStdString();
    // before is cut to the minute because the slip shows only hours and minutes; for example, a
    // click at 10:31:45 accepts 10:31.
    EXPECT_GE(printed, QTime(before.hour(), before.minute())) << shown.values.value(5).toStdString();
    EXPECT_LE(printed, QTime::currentTime());
    // Cancel logs and leaves for the statement tab.
    click(s, "cmdcancelClearanceslip");
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Cancel (Clearance Tab);")));
    // Tab 0 is where Cancel is expected to leave the screen.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

// The screen opened at 02:14 PM and the slip printed later: the room-until time left as preset is
// the effective time of printing, not the opening's. The clerk reaches Remarks with Tab from the
// effective date, past the time, and types the remark there.
TEST(InPatientSlips, ClearanceRoomTimeFollowsTheEffectiveTimeAndTabReachesRemarks)
{
    ScreenFixture f;
    auto &g = core::g();
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    // The screen presets its room time from this server clock, as the next check confirms with
    // 14:14.
    g.ServerDate = QStringLiteral("03/16/2026 2:14:00 PM");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->control<QTimeEdit>(QStringLiteral("dtpRoomTime"))->time(), QTime(14, 14)) << "preset when the screen opened";
    testing_support::clickTab(s->tabs(), 1);
    ASSERT_EQ(s->tabs()->currentIndex(), 1);
    testing_support::clickOn(s->control<ui::DatePicker>(QStringLiteral("dtpDate")));
    ASSERT_EQ(testing_support::focusName(), "dtpDate");
    // Each Tab press must land on the next named control, so any change to the focus chain shows
    // up here.
    testing_support::press(Qt::Key_Tab);
    EXPECT_EQ(testing_support::focusName(), "txtTime");
    testing_support::press(Qt::Key_Tab);
    ASSERT_EQ(testing_support::focusName(), "txtClearanceRemark");
    testing_support::typeKeys(QStringLiteral("FOR DISCHARGE"));
    // On down the tab: the room's date and time, one stop each, then OK.
    for (const char *next : {"dtpRoomDate", "dtpRoomTime", "cmdClearanceSlip"}) {
        testing_support::press(Qt::Key_Tab);
        EXPECT_EQ(testing_support::focusName(), next);
    }
    // Stepping back once from the OK button must return to the room time field.
    testing_support::press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(testing_support::focusName(), "dtpRoomTime") << "Shift+Tab comes back one stop";

    Shown shown;
    f.prompter.onDialog(recordViewer(shown));
    testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdClearanceSlip")));
    // There are twelve values, matching the clearance slip's parameter list from the first test.
    ASSERT_EQ(shown.values.size(), 12);
    EXPECT_EQ(shown.values[9], QStringLiteral("FOR DISCHARGE"));
    // The room-until time and date (indexes 11 and 10) must equal the effective time and date
    // (indexes 5 and 4).
    EXPECT_EQ(shown.values[11], shown.values[5]) << "room until " << shown.values[11].toStdString() << ", effective " << shown.values[5].toStdString();
    EXPECT_EQ(shown.values[10], shown.values[4]);
    EXPECT_NE(shown.values[11], QStringLiteral("02:14 PM"));
}

TEST(InPatientSlips, ApprovalSlipPrintsTheRowTheClerkClicked)
{
    ScreenFixture f;
    auto &g = core::g();
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    frmInPatient *s = f.open(QStringLiteral("260302"));
    s->ShowTab(7);
    auto *slips = s->findChild<grid::ctlGrid *>(QStringLiteral("grdAppSlip"));
    // A click on the locked "Surgeon" cell of row 2 shows that row in the two boxes.
    ui::FlexGrid *cells = slips->grid();
    // The cell is scrolled into view first, so its rectangle lies on the viewport when the click
    // lands.
    cells->scrollTo(cells->model()->index(2, 5));
    const QRect surgeon = cells->cellRect(2, 5);
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, surgeon.center());
    EXPECT_EQ(slips->Row(), 2);
    EXPECT_EQ(s->box(QStringLiteral("txtProcedure"))->text(), QStringLiteral("WOUND DEBRIDEMENT"));
    // The schedule box mirrors column 2 of the clicked row, and the next check keeps an
    // empty-to-empty match from passing.
    EXPECT_EQ(s->box(QStringLiteral("txtSchedDate"))->text(), slips->GetText(2, 2));
    EXPECT_FALSE(s->box(QStringLiteral("txtSchedDate"))->text().isEmpty());
    Shown shown;
    f.prompter.onDialog(recordViewer(shown));
    click(s, "cmdAppPrint");
    EXPECT_EQ(shown.file, QStringLiteral("ORApprovalSlip.rpt"));
    EXPECT_EQ(shown.caption, QStringLiteral("OR Approval Slip"));
    // The second value is the clicked row's reference, followed by the global company, address and
    // current user's name.
    EXPECT_EQ(shown.values, QStringList({QStringLiteral("260302"), QStringLiteral("OR000102"), QStringLiteral("GARCIA, CRISTINA REYES"),
                                         QStringLiteral("100208"), g.Company, g.Address1, g.CurrentUser->employeename()}));
    // No slips: the empty row prints with an empty reference.
    s = f.open(QStringLiteral("260301"));
    s->ShowTab(7);
    shown = {};
    f.prompter.onDialog(recordViewer(shown));
    click(s, "cmdAppPrint");
    EXPECT_EQ(shown.values.value(0), QStringLiteral("260301"));
    EXPECT_EQ(shown.values.value(1), QString());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}
