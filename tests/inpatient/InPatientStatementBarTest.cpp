#include "ScreenFixture.h"

#include "admin/Registration.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "support/PaperLines.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "reports/ReportRoutines.h"

#include <QDialog>

#include <algorithm>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::boxText;
using testing_support::ScreenFixture;
using inpatient::frmInPatient;

namespace {

// What the clerk sees after one press: the modal windows (report viewers by their caption, other
// windows by name) and the windows of other areas opened through the seam.
struct Seen {
    QStringList dialogs;
    QStringList windows;
};

// Answers every modal window of the test: the date dialog is cancelled, the others closed.
void watchDialogs(ScreenFixture &f, Seen &seen)
{
    for (int i = 0; i < 100; ++i) {
        f.prompter.onDialog([&seen](QDialog &d) {
            if (d.objectName() == QLatin1String("frmReportDateEntry")) {
                seen.dialogs << d.objectName();
                d.findChild<QPushButton *>(QStringLiteral("cmdOptions(1)"))->click();
                return d.result();
            }
            seen.dialogs << (d.objectName() == QLatin1String("frmReportViewervbModal") ? d.windowTitle() : d.objectName());
            return int(QDialog::Rejected);
        });
    }
}

Seen press(Seen &seen, const std::function<void()> &action)
{
    seen = Seen();
    core::setDialogObserver([&seen](const QString &name, const core::DialogProperties &p, core::OpenMode) {
        QStringList values;
        for (const auto &[key, value] : p)
            values << value.toString();
        seen.windows << name + QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    });
    action();
    core::setDialogObserver(nullptr);
    return seen;
}

TEST(InPatientStatementBar, EachButtonAndAccountItemReachesItsStatement)
{
    ScreenFixture f;
    admin::registerWindows();
    frmInPatient *s = f.open(QStringLiteral("260315"));
    ASSERT_TRUE(s);
    Seen watched;
    watchDialogs(f, watched);
    auto &g = core::g();
    g.ClientName = QStringLiteral("ZZ");
    g.isSOAColumnar = false;
    g.isHMOItemized = false;
    const QString summary = QStringLiteral("Summarized Statement Of Accounts");
    struct Case {
        int button;
        QStringList dialogs;
    };
    const Case cases[] = {
        {0, {summary}},
        {1, {QStringLiteral("Statement of Account By Date")}},
        {2, {QStringLiteral("Statement of Account By Department")}},
        {3, {QStringLiteral("Statement of Account By Encoder")}},
        {4, {summary}},
        {5, {summary}},
        {6, {QStringLiteral("frmReportDateEntry")}},
        {8, {summary}},
    };
    for (const Case &c : cases) {
        const Seen seen = press(watched, [&] { s->statementButton(c.button)->click(); });
        EXPECT_EQ(seen.dialogs, c.dialogs) << c.button;
        if (c.button == 8) {
            // The share entry by group for the Primary row of the split, before the statement.
            ASSERT_EQ(seen.windows.size(), 1);
            EXPECT_EQ(seen.windows[0], QStringLiteral("frmSOABreakDownPartition(260315,100299,,PERSONAL)"));
        }
        EXPECT_EQ(f.screen(), s);
    }

    // The per-account items of "SOA Options".
    const std::pair<const char *, const char *> items[] = {
        {"mnuPrimaryAccount", "Summarized Statement Of Accounts (Primary Account)"},
        {"mnuCompany1", "Summarized Statement Of Accounts (Company 1)"},
    };
    for (const auto &[name, caption] : items) {
        QAction *item = s->menuItem(QString::fromLatin1(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        const Seen seen = press(watched, [&] { item->trigger(); });
        EXPECT_EQ(seen.dialogs, QStringList{QString::fromLatin1(caption)}) << name;
    }
    // The items of the by-Date, by-Dept and by-User pop-ups and of the HMO menu.
    struct Item {
        const char *name;
        QStringList dialogs;
        QStringList windows;
    };
    const QString byDept = QStringLiteral("Statement of Account By Department");
    const Item more[] = {
        {"mnuOriginalbyDate", {QStringLiteral("Patient's Statement of Account")}, {}},
        {"mnuOriginalbyDept", {byDept}, {}},
        {"mnuOriginalbyUser", {QStringLiteral("Statement of Account By Encoder")}, {}},
        {"mnuSOAByDeptSpecific", {QStringLiteral("frmSearch")}, {}},
        {"mnuSOAByDeptAll", {byDept}, {}},
        {"mnuSOAByDeptPackage", {byDept}, {}},
        {"mnuItemized", {QStringLiteral("HMO Statement Of Accounts")}, {QStringLiteral("frmSOABreakdownPerItem(260315,100299,,PERSONAL)")}},
        {"mnuDepartmental", {summary}, {QStringLiteral("frmSOABreakDownPartition(260315,100299,,PERSONAL)")}},
        // "SOA Options" and "SOA Package".
        {"mnuSOASummary1", {summary}, {}},
        {"mnuSOASummary2", {summary}, {}},
        {"mnuSOASummary3", {QStringLiteral("Patient's Statement of Account")}, {}},
        {"mnuPHICPackage", {summary}, {}},
        {"mnuEstimatedPHIC", {summary}, {QStringLiteral("frmMedComputation(260315,100299)")}},
        {"mnuPHICSummary", {summary}, {}},
        {"mnuSOAPackage", {QStringLiteral("Statement of Accounts - Package Deal")}, {}},
        {"mnuSOAPackage1", {summary}, {}},
        {"mnuSOAPackage2", {summary}, {}},
        // A company row without an account cannot be chosen.
        {"mnuCompany2", {}, {}},
    };
    for (const Item &i : more) {
        QAction *item = s->menuItem(QString::fromLatin1(i.name));
        ASSERT_TRUE(item) << i.name;
        const Seen seen = press(watched, [&] { item->trigger(); });
        EXPECT_EQ(seen.dialogs, i.dialogs) << i.name;
        EXPECT_EQ(seen.windows, i.windows) << i.name;
    }
    // The pick list of "Specific Dept" was cancelled.
    const bool told = std::any_of(f.prompter.messages.begin(), f.prompter.messages.end(), [](const ui::Message &m) {
        return m.text == QLatin1String("Please select a Department to View / Print.");
    });
    EXPECT_TRUE(told);

    // F7 reaches the by-date statement, previewed.
    const Seen seen = press(watched, [&] { QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F7); });
    EXPECT_EQ(seen.dialogs, QStringList{QStringLiteral("Statement of Account By Date")});
    EXPECT_FALSE(s->DirectPrintSOA);
}

} // namespace

namespace {

// The header line of the room on a rendered report, from "Room:" on, as the paper shows it.
QString roomLine(const reportengine::Layout &layout)
{
    for (const QString &line : testing_support::paperLines(layout))
        if (const qsizetype at = line.indexOf(QStringLiteral("Room: ")); at >= 0)
            return line.mid(at);
    return {};
}

} // namespace

// Every summarized statement in columns heads its page with the room and its rate as the screen
// shows them, whichever command prints it and however long its list of values.
TEST(InPatientStatementBar, TheSummarizedStatementsShowTheScreensRoomRate)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260312"));
    ASSERT_TRUE(s);
    const QString room = boxText(s, "txtRoom");
    const QString rate = boxText(s, "txtRoomRate");
    ASSERT_EQ(room, QStringLiteral("502"));
    ASSERT_FALSE(rate.isEmpty());
    QStringList headers;
    for (const char *name : {"mnuSOASummary1", "mnuSOAPackage1", "mnuPHICPackage", "mnuEstimatedPHIC", "mnuPHICSummary"}) {
        SCOPED_TRACE(name);
        headers.clear();
        f.prompter.onDialog([&headers](QDialog &d) {
            if (d.objectName() == QLatin1String("frmReportViewervbModal") && core::g().CurrentReport)
                headers << roomLine(reportengine::Layout(reports::fillReport(*core::g().CurrentReport)));
            return int(QDialog::Rejected);
        });
        QAction *item = s->menuItem(QString::fromLatin1(name));
        ASSERT_TRUE(item);
        item->trigger();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_TRUE((headers[0] + u' ').startsWith(QStringLiteral("Room: %1 Rate: %2 ").arg(room, rate))) << headers[0].toStdString();
    }
}

// A statement of one account of the split reads the split once: the account printed and the
// others' amounts are of one state of the bill, whatever another station posts while it prints.
TEST(InPatientStatementBar, AnAccountStatementReadsTheSplitOnce)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260315"));
    ASSERT_TRUE(s);
    Seen watched;
    watchDialogs(f, watched);
    for (const char *name : {"mnuPrimaryAccount", "mnuCompany1"}) {
        QAction *item = s->menuItem(QString::fromLatin1(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        f.db().clearStatementLog();
        f.db().setStatementLog(true);
        const Seen seen = press(watched, [&] { item->trigger(); });
        f.db().setStatementLog(false);
        ASSERT_EQ(seen.dialogs.size(), 1) << name;
        const QStringList log = f.db().statementLog();
        // The stay's amounts (the parts, then the split) read once; the form's own data reads the
        // split of the account it prints.
        const qsizetype reads = std::count_if(log.begin(), log.end(), [](const QString &statement) {
            return statement.trimmed().endsWith(QStringLiteral("sp_BILLING_LoadStayAccounts '260315'"), Qt::CaseInsensitive)
                || statement.contains(QStringLiteral("vwBillStayAmounts"), Qt::CaseInsensitive);
        });
        EXPECT_EQ(reads, 2) << name << "\n" << log.join('\n').toStdString();
    }
}

namespace {

// Clicks the viewer's Cancel once its progress is shown while a statement runs (not the first
// showing, which comes before any statement).
struct CancelWhileReading : QObject {
    int shown = 0;
    bool clicked = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmReportViewervbModal"))
            if (auto *view = o->findChild<reportengine::ReportViewerWidget *>())
                QObject::connect(view, &reportengine::ReportViewerWidget::progressShown, view, [this, view](int) {
                    auto *cancel = view->findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
                    if (++shown == 2 && cancel && cancel->isVisible() && !clicked) {
                        clicked = true;
                        QTest::mouseClick(cancel, Qt::LeftButton);
                    }
                });
        return false;
    }
};

} // namespace

// A statement whose preparation takes a while shows the viewer's progress and Cancel; cancelled
// while the rows are being prepared, nothing is shown, no message, and no prepared row is left.
TEST(InPatientStatementBar, AStatementCancelledWhilePreparedShowsNothingAndLeavesNoPreparedRow)
{
    ScreenFixture f;
    // A long stay: its statement takes a while to prepare.
    f.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
                         " INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description,"
                         " Quantity, Amount, TransDate) SELECT 'I', '260301', '100201', printf('C%06dBI', i), 'LB', printf('LB%04d', i),"
                         " printf('TEST %04d', i), 1, 10.25 + i % 7, '2026-03-10 08:00:00' FROM n"));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    ASSERT_TRUE(s);
    auto &g = core::g();
    g.ClientName = QStringLiteral("ZZ");
    g.isSOAColumnar = true;
    g.isHMOTabular = true;
    auto prepared = [&] {
        return f.db().execute(db::Statement("SELECT count(*) AS N FROM Billing..tbBillSOAPrepared WHERE IDNum = '260301'")).value(0).toInt();
    };
    ASSERT_EQ(prepared(), 0);
    QStringList viewers;
    for (int i = 0; i < 2; ++i)
        f.prompter.onDialog([&viewers](QDialog &d) {
            viewers << d.windowTitle();
            return int(QDialog::Rejected);
        });
    CancelWhileReading cancel;
    qApp->installEventFilter(&cancel);
    QTest::mouseClick(s->statementButton(4), Qt::LeftButton);
    qApp->removeEventFilter(&cancel);
    EXPECT_TRUE(cancel.clicked);
    EXPECT_TRUE(viewers.isEmpty());
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(prepared(), 0);

    // Not cancelled, the same statement is prepared and shown.
    QTest::mouseClick(s->statementButton(4), Qt::LeftButton);
    EXPECT_EQ(viewers, QStringList{QStringLiteral("Summarized Statement Of Accounts")});
    EXPECT_GT(prepared(), 0);
}
