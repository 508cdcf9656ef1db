/*
 * Exercises the certificate helpers, the entry windows and their search lists end to end against a
 * demo database session, answering every modal dialog through a scripted prompter. Each fixture
 * test builds its own DemoSession logged in as admin, with statement logging on, so checks can
 * count which stored procedures and lookups a click ran. Before clicking the button that opens a
 * dialog, a test queues a handler: expectViewer records what the report viewer was given, and
 * onSearch passes the search grid and box to a test-supplied action. Assertions then read the
 * saved row back through certificate() and inspect the window's boxes, number label and focus.
 */
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "notices/CertificateRecord.h"
#include "notices/NoticeWindows.h"
#include "notices/frmAdmCertificate.h"
#include "notices/frmCertificate.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"
#include "platform/reportengine/ReportsFolder.h"
#include "platform/ui/DatePicker.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScopeGuard>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// Two decimals is the form every money check compares against, so stored and parsed amounts read
// like 1234.50 or -2.35.
QString moneyText(db::Money m) { return m.toString(2, false); }

// What the viewer was given when it showed.
struct Shown {
    // Set true only inside the viewer handler, so it stays false when no viewer opened.
    bool shown = false;
    QString file, caption;
    // The first three report parameters, and the same three from the attestation subreport;
    // subValues holds null variants when the report has no such subreport.
    QVariantList values, subValues;
    // How many messages the prompter had when the viewer opened; -1 means the viewer never ran. A
    // value of 1 after a save proves the print followed the success message.
    int messagesBefore = -1;
    QString text;  // the certificate as printed
};

// The text of the current report rendered to PDF.
QString renderedText()
{
    // The directory and the PDF in it are removed when the function returns, after the text has
    // been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("certificate.pdf"));
    // Fills the current report from the globals, lays it out and exports it, so this is only valid
    // while a report is current, that is, inside the viewer handler.
    reportengine::exportPdf(reportengine::Layout(reports::fillReport(*core::g().CurrentReport)), pdf);
    QProcess p;
    // The external pdftotext program writes to standard output because of the "-" argument. If it
    // is missing or exceeds the 30 second wait, the text comes back empty and every text check
    // fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    // simplified() folds line breaks and layout spacing into single spaces, so contains() can
    // match a phrase wherever the layout wrapped or padded it.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Each test gets a new session and prompter, so certificate counts and numbers start from the demo
// data.
class Certificates : public ::testing::Test {
protected:
    // The reports path lets report file names resolve, registering the windows lets openDialog
    // find them by name, and the statement log feeds ran().
    void SetUp() override
    {
        core::g().ReportsPath = reportengine::reportsFolder();
        notices::registerWindows();
        session.connection().setStatementLog(true);
    }

    // The next modal dialog is the report viewer: note what it shows.
    void expectViewer(Shown &shown)
    {
        // The handler runs when the next modal dialog opens, and its return value becomes that
        // dialog's result. The Shown passed in is captured by reference, so it must stay in scope
        // until the clicked action returns.
        prompter.onDialog([this, &shown](QDialog &viewer) {
            auto &g = core::g();
            shown.shown = true;
            shown.caption = viewer.windowTitle();
            shown.file = g.CurrentReport->fileName();
            shown.messagesBefore = int(prompter.messages.size());
            shown.text = renderedText();
            // Three parameters are read because every print in these tests passes exactly three:
            // the number, plus the administrator and the kind in an order that depends on the
            // kind.
            for (int i = 0; i < 3; ++i) {
                shown.values << g.CurrentReport->parameterValue(i);
                // Only the room report carries the attestation subreport; other kinds record null
                // in that slot.
                shown.subValues << (g.CurrentReport->definition().subreport(QStringLiteral("PCSOCertRoomAtty.rpt"))
                                        ? g.CurrentReport->subreportParameterValue(QStringLiteral("PCSOCertRoomAtty.rpt"), i)
                                        : QVariant());
            }
            // Accepting closes the viewer as a user would, letting the window that printed carry
            // on, for example to clear its boxes.
            return int(QDialog::Accepted);
        });
    }

    // The next modal dialog is a search window: show it (it loads), then act on it.
    void onSearch(std::function<int(QDialog &, ui::FlexGrid &, QLineEdit &)> act)
    {
        // act is copied into the handler because the handler runs after onSearch has returned.
        prompter.onDialog([act](QDialog &d) {
            // The list fills only once it is shown, so the grid is read after show().
            d.show();
            auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdCertificate"));
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
            const int code = act(d, *grid, *box);
            d.hide();
            return code;
        });
    }

    // Row 0 holds the headings, so the scan starts at row 1 and takes the first row whose text in
    // col equals value. It makes that row current and double-clicks it as a user would, then
    // returns whatever result the search window set. When no row matches, it records a non-fatal
    // failure and returns Rejected, so the caller's window is left as it was.
    static int pick(QDialog &d, ui::FlexGrid &g, int col, const QString &value)
    {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, col) == value) {
                g.setRow(r);
                emit g.cellDoubleClicked(r, col);
                return d.result();
            }
        ADD_FAILURE() << "no row " << value.toStdString();
        return QDialog::Rejected;
    }

    // RecordCount is the certificate number that the windows show in lblRC and that
    // saveCertificate returns.
    db::Recordset certificate(int number)
    {
        return session.connection().execute(
            db::Statement("select ReportType, IDNum, LastName, FirstName, MiddleName, PxName, ProcName, Amount, Company, ConfinementDate,"
                          " Room, RoomRate, RoomType, UnRoom, Drug, IssueDate, UserID from Billing..tbBillProcCert where RecordCount = ?")
                .num(number));
    }
    // Reveals whether a save added a row, reused its number, or was refused and added nothing.
    int certificateCount()
    {
        return session.connection().execute(db::Statement("select count(*) as N from Billing..tbBillProcCert")).value(0).toInt();
    }
    // Case-insensitive substring filter over every statement logged since the last
    // clearStatementLog(). Tests clear the log just before an action, so the result covers that
    // action alone.
    QStringList ran(const char *what)
    {
        QStringList out;
        for (const QString &s : session.connection().statementLog())
            if (s.contains(QLatin1String(what), Qt::CaseInsensitive))
                out << s;
        return out;
    }
    // Runs a script straight on the embedded backend, outside the statement log. The cast requires
    // the session's backend to be an EmbeddedBackend.
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }

    // Finds a child by object name; yields null when no child has that name and type.
    template <class T> T *child(QWidget &w, const char *name) { return w.findChild<T *>(QString::fromLatin1(name)); }
    QLineEdit *edit(QWidget &w, const char *name) { return child<QLineEdit>(w, name); }

    // Saves in these tests are checked to carry the user ID E1001.
    DemoSession session{QStringLiteral("admin")};
    // Stands in for message boxes and modal dialogs: it records each message and hands each modal
    // dialog to the next queued handler.
    ScriptedPrompter prompter;
};

// Half a cent rounds away from zero: 2.345 becomes 2.35, -2.345 becomes -2.35 and 0.005 becomes
// 0.01, while 0.0049 becomes 0.00. Grouping commas, outer spaces and a bare leading or trailing
// point are accepted.
TEST(CertificateAmount, ReadsPlainDecimalsExactly)
{
    const std::pair<const char *, const char *> accepted[] = {
        {"1,234.5", "1234.50"}, {"5", "5.00"}, {"2.345", "2.35"}, {"0.005", "0.01"}, {"0.0049", "0.00"},
        {" 1,000,000 ", "1000000.00"}, {".5", "0.50"}, {"12.", "12.00"}, {"-2.345", "-2.35"}};
    for (const auto &[typed, expected] : accepted) {
        const auto m = notices::certificateAmount(QString::fromLatin1(typed));
        ASSERT_TRUE(m.has_value()) << typed;
        EXPECT_EQ(moneyText(*m), QString::fromLatin1(expected)) << typed;
    }
    // Refused: empty or blank input, letters, exponents, a lone point, a currency prefix, a run of
    // fourteen digits, misplaced commas, and five decimal places (0.00499), although four decimal
    // places (0.0049) are accepted.
    for (const char *typed : {"", " ", "12a", "1.2.3", "1e3", ".", "P100", "99999999999999", "1,2,3", "0.00499"})
        EXPECT_FALSE(notices::certificateAmount(QString::fromLatin1(typed)).has_value()) << typed;
}

// certificatePrint maps each kind to its report file, subreport, caption and parameter order.
// Kinds 1 and 2 pass number, administrator, kind; kinds 3 and 4 pass number, kind, administrator,
// and only kind 3 names a subreport.
TEST_F(Certificates, PrintTableByKind)
{
    const QVariant admin = QStringLiteral("DR. ADMIN");
    struct Case {
        int kind;
        const char *file, *subreport, *caption;
        QVariantList values;
    };
    // Kinds are built as qint16 variants, the type expected in the values list.
    const QVariant k1 = QVariant::fromValue<qint16>(1), k2 = QVariant::fromValue<qint16>(2), k3 = QVariant::fromValue<qint16>(3),
                   k4 = QVariant::fromValue<qint16>(4);
    const Case cases[] = {
        {1, "\\PCSOCert1.rpt", "", "PCSO Package/Procedure Certificate", {QStringLiteral("7"), admin, k1}},
        {2, "\\PCSOMRICert.rpt", "", "PCSO MRI Certificate", {QStringLiteral("7"), admin, k2}},
        {3, "\\PCSOCertRoom.rpt", "PCSOCertRoomAtty.rpt", "PCSO Certificate", {QStringLiteral("7"), k3, admin}},
        {4, "\\PCSOCertDrug.rpt", "", "PCSO Certificate", {QStringLiteral("7"), k4, admin}},
    };
    for (const Case &c : cases) {
        const notices::CertificatePrint p = notices::certificatePrint(c.kind, QStringLiteral("7"), admin.toString());
        EXPECT_EQ(p.file, QString::fromLatin1(c.file)) << c.kind;
        EXPECT_EQ(p.subreport, QString::fromLatin1(c.subreport)) << c.kind;
        EXPECT_EQ(p.caption, QString::fromLatin1(c.caption)) << c.kind;
        EXPECT_EQ(p.values, c.values) << c.kind;
    }
    // A user without certificates: no number.
    EXPECT_EQ(notices::newestCertificateNumber(session.connection(), QStringLiteral("E9999")), QString());
}

// With "NEW" each save inserts a row and the numbers follow each other. Here the second save gets
// the first number plus one, and the newest number for the session user is the second one.
TEST_F(Certificates, TwoNewCertificatesOfOneUserGetTwoNumbers)
{
    const int before = certificateCount();
    const notices::DrugCertificate drug{QStringLiteral("260315"), QStringLiteral("03/09/2026"), QStringLiteral("ALBUMIN"),
                                        QStringLiteral("PCSO"), QDate(2026, 3, 20)};
    const QString first = notices::saveCertificate(drug, QStringLiteral("NEW"));
    const QString second = notices::saveCertificate(drug, QStringLiteral("NEW"));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(second.toInt(), first.toInt() + 1);
    EXPECT_EQ(notices::newestCertificateNumber(session.connection(), QStringLiteral("E1001")), second);
    EXPECT_EQ(certificateCount(), before + 2);
    db::Recordset row = certificate(second.toInt());
    EXPECT_EQ(row.text(QStringLiteral("UserID")), QStringLiteral("E1001"));
    // The patient name is not part of DrugCertificate; it is filled in from the admission key
    // 260315.
    EXPECT_EQ(row.text(QStringLiteral("PxName")), QStringLiteral("PEREZ, ANTONIO CRUZ"));
    // A depth of zero shows the save closed its transaction.
    EXPECT_EQ(session.connection().transactionDepth(), 0);

    // A number that names no certificate of the kind is refused and changes nothing.
    for (const char *number : {"999", "1", "abc"})
        EXPECT_THROW(notices::saveCertificate(drug, QString::fromLatin1(number)), std::exception) << number;
    EXPECT_EQ(certificateCount(), before + 2);
}

// For both procedure kinds: fill the modal entry window, save, check the message, the print, the
// logged statements and the stored row, then check that the window cleared itself.
TEST_F(Certificates, ProcedureAndMriSavePrintThenClear)
{
    struct Case {
        qint16 kind;
        const char *file, *caption;
    };
    const Case cases[] = {{1, "PCSOCert1.rpt", "PCSO Package/Procedure Certificate"}, {2, "PCSOMRICert.rpt", "PCSO MRI Certificate"}};
    for (const Case &c : cases) {
        // The handler is queued before openDialog runs, because openDialog blocks inside the modal
        // window until the handler returns.
        const core::DialogResult opened = [&] {
            prompter.onDialog([&](QDialog &d) -> int {
                auto &w = static_cast<notices::frmCertificate &>(d);
                EXPECT_EQ(w.ReportType(), c.kind);
                edit(w, "txtLname")->setText(QStringLiteral("DELA CRUZ"));
                edit(w, "txtFname")->setText(QStringLiteral("JUAN"));
                // The apostrophe checks that quoting survives the save statement, the stored row
                // and the printed name.
                edit(w, "txtMname")->setText(QStringLiteral("O'HARA"));
                edit(w, "txtPackageName")->setText(QStringLiteral("ANGIOGRAM"));
                // Three decimals check rounding: 1,234.567 prints as 1,234.57 and is stored as
                // 1234.57.
                edit(w, "txtAmount")->setText(QStringLiteral("1,234.567"));
                edit(w, "txtCompany")->setText(QStringLiteral("PCSO TARLAC"));
                child<ui::DatePicker>(w, "dtpDate")->setDate(QDate(2026, 3, 20));
                Shown shown;
                expectViewer(shown);
                session.connection().clearStatementLog();
                prompter.messages.clear();
                child<QPushButton>(w, "cmdSave")->click();

                // The message checks below index messages[0], so the test stops here unless
                // exactly one message came.
                if (prompter.messages.size() != 1) {
                    ADD_FAILURE() << "messages: " << prompter.messages.size();
                    return int(QDialog::Rejected);
                }
                EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Entry Successfully Saved!"));
                EXPECT_EQ(prompter.messages[0].title, QStringLiteral("MESSAGE"));
                EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Information);
                EXPECT_EQ(shown.messagesBefore, 1) << "printed after the message";
                const QString number = w.printedNumber();
                EXPECT_TRUE(shown.file.endsWith(QLatin1String(c.file), Qt::CaseInsensitive));
                EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
                // Kinds 1 and 2 pass the new number, then the administrator, then the kind.
                EXPECT_EQ(shown.values, (QVariantList{number, core::g().Administrator, QVariant::fromValue<qint16>(c.kind)}));
                EXPECT_TRUE(shown.text.contains(QLatin1String("JUAN O'HARA DELA CRUZ"))) << shown.text.toStdString();
                EXPECT_TRUE(shown.text.contains(QLatin1String("ANGIOGRAM"))) << shown.text.toStdString();
                EXPECT_TRUE(shown.text.contains(QLatin1String("1,234.57"))) << shown.text.toStdString();
                EXPECT_TRUE(shown.text.contains(QLatin1String("March 20, 2026"))) << shown.text.toStdString();
                EXPECT_TRUE(shown.text.contains(core::g().Administrator)) << shown.text.toStdString();
                EXPECT_EQ(ran("sp_Billing_SaveProcCert").size(), 1);
                // The trailing arguments are the user, the number '0' for a new certificate (a
                // resave passes its own number, see the search test), and the kind.
                EXPECT_TRUE(ran("sp_Billing_SaveProcCert").value(0).endsWith(QStringLiteral(", 'E1001', '0', '%1'").arg(c.kind)));
                // One newest-number lookup follows a new save; resaves of a loaded number skip it.
                EXPECT_EQ(ran("Select top 1").size(), 1);

                db::Recordset row = certificate(number.toInt());
                EXPECT_EQ(row.value(QStringLiteral("ReportType")).toInt(), c.kind);
                EXPECT_EQ(row.text(QStringLiteral("MiddleName")), QStringLiteral("O'HARA"));
                EXPECT_EQ(moneyText(row.money(QStringLiteral("Amount"))), QStringLiteral("1234.57"));
                EXPECT_EQ(row.value(QStringLiteral("IssueDate")).toDateTime().date(), QDate(2026, 3, 20));
                EXPECT_EQ(row.text(QStringLiteral("UserID")), QStringLiteral("E1001"));
                // Cleared after the print.
                EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));
                EXPECT_TRUE(edit(w, "txtLname")->text().isEmpty());
                EXPECT_TRUE(edit(w, "txtAmount")->text().isEmpty());
                EXPECT_EQ(child<ui::DatePicker>(w, "dtpDate")->date(), QDate::currentDate());
                // Rejecting closes the entry window, so openDialog returns.
                return int(QDialog::Rejected);
            });
            return core::openDialog(QStringLiteral("frmCertificate"), {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(c.kind)}});
        }();
        EXPECT_TRUE(opened.opened);
    }
}

// Refused amounts and a database refusal must leave every typed entry in place and print nothing.
TEST_F(Certificates, AmountOrDatabaseRefusalKeepsTheEntries)
{
    notices::frmCertificate w;
    w.setReportType(1);
    w.show();
    ASSERT_TRUE(testing_support::activate(&w));
    edit(w, "txtLname")->setText(QStringLiteral("REYES"));
    edit(w, "txtPackageName")->setText(QStringLiteral("CT SCAN"));
    const int before = certificateCount();
    for (const char *typed : {"", "12a", "1.2.3"}) {
        edit(w, "txtAmount")->setText(QString::fromLatin1(typed));
        // Focus is moved away first, so the focus check proves that the refusal put focus back on
        // the amount box.
        edit(w, "txtLname")->setFocus();
        session.connection().clearStatementLog();
        prompter.messages.clear();
        child<QPushButton>(w, "cmdSave")->click();
        ASSERT_EQ(prompter.messages.size(), 1) << typed;
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The amount must be a number.")) << typed;
        EXPECT_TRUE(ran("SaveProcCert").isEmpty()) << typed;
        // After the message, the amount box holds focus, ready for a correction.
        EXPECT_EQ(QApplication::focusWidget(), edit(w, "txtAmount")) << typed;
        EXPECT_EQ(edit(w, "txtAmount")->text(), QString::fromLatin1(typed));
        EXPECT_EQ(edit(w, "txtLname")->text(), QStringLiteral("REYES"));
    }
    EXPECT_TRUE(prompter.dialogs.isEmpty()) << "nothing printed";

    // The trigger aborts every insert into the certificate table, so a valid save reaches the
    // database and fails there.
    runRaw(QStringLiteral("CREATE TRIGGER Billing.trHoldCert BEFORE INSERT ON tbBillProcCert BEGIN SELECT RAISE(ABORT, 'certificates are held'); END;"));
    edit(w, "txtAmount")->setText(QStringLiteral("500"));
    prompter.messages.clear();
    child<QPushButton>(w, "cmdSave")->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Error"));
    // The database's own error text reaches the user under the "Error" title.
    EXPECT_TRUE(prompter.lastText().contains(QLatin1String("certificates are held"))) << prompter.lastText().toStdString();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_EQ(certificateCount(), before);
    EXPECT_EQ(edit(w, "txtAmount")->text(), QStringLiteral("500"));
    EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));
    // Neither the failed save's transaction nor a busy cursor is left behind.
    EXPECT_EQ(session.connection().transactionDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Covers the procedure search list: filtering, the blank row, reprinting from the list, loading a
// pick, resaving it under its own number, and reloading it.
TEST_F(Certificates, SearchLoadsResavesAndReprints)
{
    notices::frmCertificate w;
    w.setReportType(1);

    // Closed without a pick: nothing changes. A key without matches leaves the heading and one
    // blank current row, which picks nothing.
    edit(w, "txtCompany")->setText(QStringLiteral("KEEP"));
    // Column 9 is present but hidden with zero width, and row 1 initially shows demo certificate
    // 1.
    onSearch([this](QDialog &d, ui::FlexGrid &g, QLineEdit &box) {
        EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Record #"));
        EXPECT_EQ(g.TextMatrix(0, 8), QStringLiteral("Transaction Date"));
        EXPECT_EQ(g.ColWidth(9), 0);
        EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1"));  // the demo's procedure certificate
        EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral("65000.00"));
        // A key with no matches leaves two rows: the heading and one blank row that stays current.
        box.setText(QStringLiteral("ZZZ"));
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.Row(), 1);
        EXPECT_TRUE(g.TextMatrix(1, 1).isEmpty());
        emit g.cellDoubleClicked(1, 1);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        // Clearing the queue's history makes any viewer opened by the following Print click show
        // up in dialogs.
        prompter.dialogs.clear();
        child<QPushButton>(d, "cmdPrint")->click();
        EXPECT_TRUE(prompter.dialogs.isEmpty()) << "the blank row prints nothing";
        return int(QDialog::Rejected);
    });
    // Closing without a pick keeps the window as typed: still NEW, with the company intact.
    child<QPushButton>(w, "cmdSearch")->click();
    EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));
    EXPECT_EQ(edit(w, "txtCompany")->text(), QStringLiteral("KEEP"));

    // Reprint from the list: the current row's number, no lookup; the list stays open.
    onSearch([this](QDialog &d, ui::FlexGrid &g, QLineEdit &box) {
        box.setText(QStringLiteral("DOM"));
        EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("DOMINGO"));
        // Print uses the number in the current row directly, so no newest-number lookup runs and
        // the list stays open afterwards.
        g.setRow(1);
        Shown shown;
        expectViewer(shown);
        session.connection().clearStatementLog();
        child<QPushButton>(d, "cmdPrint")->click();
        EXPECT_TRUE(shown.file.endsWith(QLatin1String("PCSOCert1.rpt"), Qt::CaseInsensitive));
        EXPECT_EQ(shown.values.value(0), QVariant(QStringLiteral("1")));
        EXPECT_TRUE(ran("Select top 1").isEmpty());
        EXPECT_TRUE(d.isVisible());
        // Only the double-click pick loads the certificate into the entry window.
        return pick(d, g, 1, QStringLiteral("1"));
    });
    child<QPushButton>(w, "cmdSearch")->click();
    EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(w, "txtLname")->text(), QStringLiteral("DOMINGO"));
    EXPECT_EQ(edit(w, "txtFname")->text(), QStringLiteral("AIZA"));
    EXPECT_EQ(edit(w, "txtMname")->text(), QStringLiteral("PINEDA"));
    EXPECT_EQ(edit(w, "txtPackageName")->text(), QStringLiteral("APPENDECTOMY"));
    EXPECT_EQ(edit(w, "txtAmount")->text(), QStringLiteral("65000.00"));
    EXPECT_EQ(edit(w, "txtCompany")->text(), QStringLiteral("PCSO TARLAC"));
    EXPECT_EQ(child<ui::DatePicker>(w, "dtpDate")->date(), QDate(2026, 3, 13));

    // Saved again under its own number and printed without the lookup.
    const int before = certificateCount();
    // Changing the amount and saving reuses number 1: the statement passes '1' as the number and
    // '1' as the kind, the row count stays the same, and the stored amount becomes 7.50.
    edit(w, "txtAmount")->setText(QStringLiteral("7.5"));
    Shown shown;
    expectViewer(shown);
    session.connection().clearStatementLog();
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_TRUE(ran("SaveProcCert").value(0).endsWith(QLatin1String(", 'E1001', '1', '1'")));
    EXPECT_TRUE(ran("Select top 1").isEmpty());
    EXPECT_EQ(shown.values.value(0), QVariant(QStringLiteral("1")));
    EXPECT_EQ(certificateCount(), before);
    EXPECT_EQ(moneyText(certificate(1).money(QStringLiteral("Amount"))), QStringLiteral("7.50"));
    EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));

    // An amount below ten comes back with a leading zero.
    onSearch([](QDialog &d, ui::FlexGrid &g, QLineEdit &) { return pick(d, g, 1, QStringLiteral("1")); });
    child<QPushButton>(w, "cmdSearch")->click();
    // The reloaded 7.50 shows as 07.50 in the box.
    EXPECT_EQ(edit(w, "txtAmount")->text(), QStringLiteral("07.50"));
}

// The room and drug search, per mode and kind: the list's layout, where its rows come from, what a
// pick hands back to the entry window.
TEST_F(Certificates, RoomAndDrugSearchPerModeAndKind)
{
    // One row per pair of list mode and kind: chkSearch ticked lists admissions, unticked lists
    // stored certificates of that kind.
    struct Case {
        const char *name;
        qint16 kind;
        bool patients;
        QStringList headings;       // columns 1 to 10
        QList<int> hidden;          // zero-width columns
        const char *keyColumnValue; // column 2 of the first row for the key 260315
        const char *source;         // the statement of the first load
        QMap<QString, QString> boxes;  // entry boxes after the pick
        const char *number;
    };
    // Admission lists leave columns 1, 8, 9 and 10 without headings; the drug certificate list
    // relabels column 5.
    const QStringList px3 = {"", "Adm. #", "Patient Name", "Confinement Date", "Room", "Room Rate", "Room Type", "", "", ""};
    const QStringList cert3 = {"Record #", "Adm. #", "Patient Name", "Confinement Date", "Room", "Room Rate", "Room Type",
                               "Unavailable Room", "Company", "Transaction Date"};
    const QStringList px4 = px3;
    const QStringList cert4 = {"Record #", "Adm. #", "Patient Name", "Confinement Date", "Unavailable Drug", "Room Rate", "Room Type",
                               "Unavailable Room", "Company", "Transaction Date"};
    const std::vector<Case> cases = {
        {"patients, room", 3, true, px3, {1, 8, 9, 10}, "260315", "sp_Bill_PCSOCertRoom '260315'",
         {{"txtIDNum", "260315"}, {"txtPxName", "PEREZ, ANTONIO CRUZ"}, {"txtConfinementDate", "03/09/2026"},
          {"txtRoomNumber", "105"}, {"txtRate", "1200.00"}, {"txtRoomType", "WARD"}, {"txtUnRoom", ""}, {"txtCompany", ""}},
         "NEW"},
        {"certificates, room", 3, false, cert3, {}, "260315", "sp_Search_PCSO_Certificate '260315', '3'",
         {{"txtIDNum", "260315"}, {"txtPxName", "PEREZ, ANTONIO CRUZ"}, {"txtConfinementDate", "03/09/2026 - 03/15/2026"},
          {"txtRoomNumber", "105"}, {"txtRate", "1200.00"}, {"txtRoomType", "WARD"}, {"txtUnRoom", "PRIVATE"},
          {"txtCompany", "PCSO TARLAC"}},
         "4"},
        {"patients, drug", 4, true, px4, {1, 5, 6, 7, 8, 9, 10}, "260315", "sp_Bill_DrugPCSOCertRoom '260315'",
         {{"txtIDNum", "260315"}, {"txtPxName", "PEREZ, ANTONIO CRUZ"}, {"txtConfinementDate", "03/09/2026"},
          {"txtDrug", ""}, {"txtRoomNumber", ""}, {"txtCompany", ""}},
         "NEW"},
        {"certificates, drug", 4, false, cert4, {6, 7, 8}, "260315", "sp_Search_PCSO_Certificate '260315', '4'",
         {{"txtIDNum", "260315"}, {"txtConfinementDate", "03/09/2026 - 03/15/2026"}, {"txtDrug", "HUMAN ALBUMIN 25% 50 ML"},
          {"txtRoomNumber", ""}, {"txtRate", ""}, {"txtCompany", "PCSO TARLAC"}},
         "2"},
    };
    // Each case uses its own window, so state does not carry from one case to the next.
    for (const Case &c : cases) {
        notices::frmAdmCertificate w;
        w.setReportType(c.kind);
        child<QCheckBox>(w, "chkSearch")->setChecked(c.patients);
        // The padded key shows up trimmed in the logged source statement, for example
        // sp_Bill_PCSOCertRoom '260315'.
        edit(w, "txtIDNum")->setText(QStringLiteral(" 260315 "));
        session.connection().clearStatementLog();
        onSearch([&](QDialog &d, ui::FlexGrid &g, QLineEdit &box) {
            EXPECT_TRUE(box.text().isEmpty()) << c.name;
            // Column 0 is not checked; columns 1 to 10 are compared against headings and hidden
            // sets.
            EXPECT_EQ(g.Cols(), 11) << c.name;
            for (int col = 1; col <= 10; ++col) {
                EXPECT_EQ(g.TextMatrix(0, col), c.headings.value(col - 1)) << c.name << " column " << col;
                EXPECT_EQ(g.ColWidth(col) == 0, c.hidden.contains(col)) << c.name << " column " << col;
            }
            EXPECT_EQ(g.TextMatrix(1, 2), QString::fromLatin1(c.keyColumnValue)) << c.name;
            // The first logged statement matching the list's source must be the expected
            // procedure, prefixed with the Billing database.
            const QStringList sources = ran(c.patients ? "PCSOCertRoom" : "sp_Search_PCSO_Certificate");
            EXPECT_EQ(sources.value(0), QStringLiteral("Billing..") + QString::fromLatin1(c.source)) << c.name;
            auto *print = child<QPushButton>(d, "cmdPrint");
            // In admission lists the window is sized so that Print starts at or below its bottom
            // edge and cannot be seen; in certificate lists Print is visible and inside the
            // window.
            if (c.patients) {
                EXPECT_EQ(d.height(), ui::pixelsFromTwips(5565)) << c.name;
                EXPECT_GE(print->geometry().top(), d.height()) << c.name << ": Print cut off";
            } else {
                EXPECT_TRUE(print->isVisible()) << c.name;
                EXPECT_LE(print->geometry().bottom(), d.height()) << c.name;
            }
            // The blank row of a search without matches picks nothing; the list follows the typing.
            box.setText(QStringLiteral("NO SUCH PATIENT"));
            EXPECT_EQ(g.Rows(), 2) << c.name;
            emit g.cellDoubleClicked(1, 2);
            EXPECT_EQ(d.result(), int(QDialog::Rejected)) << c.name;
            box.clear();
            return pick(d, g, 2, QStringLiteral("260315"));
        });
        child<QPushButton>(w, "cmdSearch")->click();
        // Only the boxes listed for each case are compared. Admission picks leave the number NEW
        // and the date today; certificate picks bring back the stored number and issue date.
        for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it)
            EXPECT_EQ(edit(w, it.key().toLatin1().constData())->text(), it.value()) << c.name << " " << it.key().toStdString();
        EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QString::fromLatin1(c.number)) << c.name;
        if (!c.patients)
            EXPECT_EQ(child<ui::DatePicker>(w, "dtpDate")->date(), QDate(2026, 3, c.kind == 3 ? 16 : 15)) << c.name;
        else
            EXPECT_EQ(child<ui::DatePicker>(w, "dtpDate")->date(), QDate::currentDate()) << c.name;

        // A second opening closed without a pick hands back nothing.
        const QString before = edit(w, "txtIDNum")->text() + edit(w, "txtCompany")->text() + child<QLabel>(w, "lblRC")->text();
        onSearch([](QDialog &, ui::FlexGrid &, QLineEdit &) { return int(QDialog::Rejected); });
        child<QPushButton>(w, "cmdSearch")->click();
        EXPECT_EQ(edit(w, "txtIDNum")->text() + edit(w, "txtCompany")->text() + child<QLabel>(w, "lblRC")->text(), before) << c.name;
    }
}

// Room entry: save, print and clear; refuse a bad rate; switch to drugs while open; resave a
// stored room certificate; clear on the search tick; move on with Enter.
TEST_F(Certificates, RoomAndDrugEntry)
{
    notices::frmAdmCertificate w;
    w.setReportType(3);
    w.show();
    ASSERT_TRUE(testing_support::activate(&w));

    // A new room certificate: the confinement date as typed, the rate as money, printed with the
    // attestation, then cleared.
    edit(w, "txtIDNum")->setText(QStringLiteral("260324"));
    // The confinement date is free text and is saved and printed exactly as typed.
    edit(w, "txtConfinementDate")->setText(QStringLiteral("02/11 to 02/16/2026"));
    edit(w, "txtRoomNumber")->setText(QStringLiteral("404"));
    // The grouped rate is sent unquoted as 5000, stored as 5000.00 and printed as 5,000.00.
    edit(w, "txtRate")->setText(QStringLiteral("5,000"));
    edit(w, "txtRoomType")->setText(QStringLiteral("DELUXE"));
    edit(w, "txtUnRoom")->setText(QStringLiteral("WARD"));
    edit(w, "txtCompany")->setText(QStringLiteral("PCSO TARLAC"));
    Shown shown;
    expectViewer(shown);
    session.connection().clearStatementLog();
    child<QPushButton>(w, "cmdSave")->click();
    const QString room = w.printedNumber();
    // Arguments in order: key, confinement date, room, rate, room type, unavailable room, company,
    // today's date as MM/dd/yyyy, user, number '0' for new, and kind '3'.
    EXPECT_EQ(ran("SaveRoomCert"), QStringList{QStringLiteral("Billing..sp_Billing_SaveRoomCert '260324', '02/11 to 02/16/2026', '404', "
                                                              "5000, 'DELUXE', 'WARD', 'PCSO TARLAC', '%1', 'E1001', '0', '3'")
                                                   .arg(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")))});
    EXPECT_TRUE(shown.file.endsWith(QLatin1String("PCSOCertRoom.rpt"), Qt::CaseInsensitive));
    const QVariantList values = {room, QVariant::fromValue<qint16>(3), core::g().Administrator};
    EXPECT_EQ(shown.values, values);
    // The attestation subreport receives the same three parameters as the main report.
    EXPECT_EQ(shown.subValues, values);
    EXPECT_EQ(shown.caption, QStringLiteral("PCSO Certificate"));
    // The printed patient name comes from the admission key, since no name box was filled.
    for (const QString &printed : {QStringLiteral("02/11 to 02/16/2026"), QStringLiteral("5,000.00"), QStringLiteral("DOMINGO, AIZA PINEDA"),
                                   QStringLiteral("WARD"), core::g().Administrator})
        EXPECT_TRUE(shown.text.contains(printed)) << printed.toStdString() << " in " << shown.text.toStdString();
    db::Recordset row = certificate(room.toInt());
    EXPECT_EQ(row.text(QStringLiteral("ConfinementDate")), QStringLiteral("02/11 to 02/16/2026"));
    EXPECT_EQ(moneyText(row.money(QStringLiteral("RoomRate"))), QStringLiteral("5000.00"));
    EXPECT_EQ(row.text(QStringLiteral("UnRoom")), QStringLiteral("WARD"));
    EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));
    EXPECT_TRUE(edit(w, "txtRoomNumber")->text().isEmpty());

    // A rate that is not a number: nothing sent.
    edit(w, "txtRate")->setText(QStringLiteral("5OO"));
    prompter.messages.clear();
    session.connection().clearStatementLog();
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The rate must be a number."));
    EXPECT_TRUE(ran("SaveRoomCert").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), edit(w, "txtRate"));

    // Switched to drugs while open: cleared, the drug frame over the room boxes; the drug save
    // ignores what stands in them.
    w.setReportType(4);
    EXPECT_TRUE(edit(w, "txtRate")->text().isEmpty());
    EXPECT_TRUE(child<QWidget>(w, "fraDrug")->isVisible());
    EXPECT_FALSE(edit(w, "txtRate")->isVisible());
    edit(w, "txtIDNum")->setText(QStringLiteral("260315"));
    edit(w, "txtRoomNumber")->setText(QStringLiteral("999"));
    edit(w, "txtRate")->setText(QStringLiteral("not read"));
    edit(w, "txtDrug")->setText(QStringLiteral("MEROPENEM 1G"));
    Shown drug;
    expectViewer(drug);
    session.connection().clearStatementLog();
    child<QPushButton>(w, "cmdSave")->click();
    const QStringList saves = ran("SaveDrugCert");
    ASSERT_EQ(saves.size(), 1);
    // Sixteen apostrophes mean eight quoted values. The empty Room column checked below is what
    // shows that the text left in the hidden room boxes was not saved.
    EXPECT_EQ(saves[0].count(u'\''), 16) << saves[0].toStdString();
    EXPECT_TRUE(drug.file.endsWith(QLatin1String("PCSOCertDrug.rpt"), Qt::CaseInsensitive));
    EXPECT_TRUE(drug.text.contains(QLatin1String("MEROPENEM 1G"))) << drug.text.toStdString();
    EXPECT_TRUE(drug.text.contains(QLatin1String("PEREZ, ANTONIO CRUZ"))) << drug.text.toStdString();
    EXPECT_EQ(drug.values, (QVariantList{w.printedNumber(), QVariant::fromValue<qint16>(4), core::g().Administrator}));
    row = certificate(w.printedNumber().toInt());
    EXPECT_EQ(row.text(QStringLiteral("Drug")), QStringLiteral("MEROPENEM 1G"));
    EXPECT_EQ(row.text(QStringLiteral("Room")), QString());
    // Switching back hides the drug frame and shows the room boxes again.
    w.setReportType(3);
    EXPECT_FALSE(child<QWidget>(w, "fraDrug")->isVisible());
    EXPECT_TRUE(edit(w, "txtRate")->isVisible());

    // A stored room certificate loaded, changed and saved again under its number, printed without
    // the lookup, then cleared.
    onSearch([](QDialog &d, ui::FlexGrid &g, QLineEdit &) { return pick(d, g, 1, QStringLiteral("4")); });
    child<QPushButton>(w, "cmdSearch")->click();
    ASSERT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("4"));
    edit(w, "txtCompany")->setText(QStringLiteral("PCSO PAMPANGA"));
    Shown again;
    expectViewer(again);
    session.connection().clearStatementLog();
    const int count = certificateCount();
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(ran("SaveRoomCert"), QStringList{QStringLiteral("Billing..sp_Billing_SaveRoomCert '260315', '03/09/2026 - 03/15/2026', '105', "
                                                              "1200, 'WARD', 'PRIVATE', 'PCSO PAMPANGA', '03/16/2026', 'E1001', '4', '3'")});
    EXPECT_TRUE(ran("Select top 1").isEmpty());
    EXPECT_EQ(again.values.value(0), QVariant(QStringLiteral("4")));
    EXPECT_EQ(certificate(4).text(QStringLiteral("Company")), QStringLiteral("PCSO PAMPANGA"));
    EXPECT_EQ(certificateCount(), count);
    EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));

    // Ticking or clearing "Search Patient" empties every box, a loaded number too.
    for (bool tick : {true, false}) {
        edit(w, "txtIDNum")->setText(QStringLiteral("260315"));
        edit(w, "txtCompany")->setText(QStringLiteral("X"));
        edit(w, "txtDrug")->setText(QStringLiteral("Y"));
        child<QLabel>(w, "lblRC")->setText(QStringLiteral("4"));
        child<ui::DatePicker>(w, "dtpDate")->setDate(QDate(2026, 1, 1));
        child<QCheckBox>(w, "chkSearch")->setChecked(tick);
        for (QLineEdit *e : w.findChildren<QLineEdit *>()) {
            // Only boxes named txt... are checked, which leaves out unnamed edits such as any
            // inside the date picker.
            if (!e->objectName().isEmpty() && e->objectName().startsWith(QLatin1String("txt"))) {
                EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
            }
        }
        EXPECT_EQ(child<QLabel>(w, "lblRC")->text(), QStringLiteral("NEW"));
        EXPECT_EQ(child<ui::DatePicker>(w, "dtpDate")->date(), QDate::currentDate());
    }

    // Enter in the company box moves on.
    edit(w, "txtCompany")->setFocus();
    // Return in the company box moves focus on to the date picker instead of saving.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit(w, "txtCompany"), &enter);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(w, "dtpDate"));
}

// Modeless opens go into the workspace as a single window. A second open with another kind reuses
// that window, switches its frame and clears it; closing the window removes it.
TEST_F(Certificates, MainMenuOpensTheEntryWindowsByKind)
{
    // Modeless, one instance in the workspace; the drug frame follows the kind.
    QMdiArea workspace;
    workspace.show();
    core::setDialogWorkspace(&workspace);
    // The guard resets the dialog workspace even when an ASSERT leaves the test early, so later
    // tests do not open windows into this workspace after it is gone.
    const auto restore = qScopeGuard([] { core::setDialogWorkspace(nullptr); });
    core::openDialog(QStringLiteral("frmAdmCertificate"), {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(4)}},
                     core::OpenMode::Modeless);
    QWidget *w = core::openWindow(QStringLiteral("frmAdmCertificate"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(child<QWidget>(*w, "fraDrug")->isVisible());
    edit(*w, "txtIDNum")->setText(QStringLiteral("260315"));
    core::openDialog(QStringLiteral("frmAdmCertificate"), {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(3)}},
                     core::OpenMode::Modeless);
    EXPECT_EQ(core::openWindow(QStringLiteral("frmAdmCertificate")), w);
    EXPECT_FALSE(child<QWidget>(*w, "fraDrug")->isVisible());
    EXPECT_TRUE(edit(*w, "txtIDNum")->text().isEmpty());
    child<QPushButton>(*w, "cmdClose")->click();
    // Closing only schedules the delete; processing deferred deletes lets openWindow and the
    // subwindow list see that the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::openWindow(QStringLiteral("frmAdmCertificate")), nullptr);
    EXPECT_TRUE(workspace.subWindowList().isEmpty());

    // The procedure window opens cleared every time.
    for (int i = 0; i < 2; ++i) {
        QString label, last;
        prompter.onDialog([&](QDialog &d) {
            label = child<QLabel>(d, "lblRC")->text();
            last = edit(d, "txtLname")->text();
            edit(d, "txtLname")->setText(QStringLiteral("TYPED"));
            return int(QDialog::Rejected);
        });
        core::openDialog(QStringLiteral("frmCertificate"), {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(2)}});
        EXPECT_EQ(label, QStringLiteral("NEW"));
        EXPECT_TRUE(last.isEmpty());
    }
}

} // namespace
