/*
 * Tests of ShowReport: each test opens the fixture statement with openStatement, which makes it
 * core::g().CurrentReport, then shows it as a direct print, a modal viewer dialog or a modeless
 * viewer. The fixture's QMdiArea is set as the workspace, so modeless viewers appear as its
 * subwindows unless a test passes nullptr. The scripted prompter stands in for every dialog and
 * message box, and records each one. The tests check what each viewer shows, prints and exports,
 * and when the current report is released: direct print and a closed modal viewer release it, and
 * a modeless viewer holds it until it closes.
 */
#include "ReportsFixture.h"
#include "support/Clerk.h"

#include "core/Globals.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "reports/ReportRoutines.h"
#include "reports/frmReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace reports;
using reports_test::ReportsFixture;
using reports_test::pdfText;
using reports_test::workbookText;

namespace {

class ShowingReports : public ReportsFixture {
protected:
    // The base setup runs first. The area is then sized and shown before it becomes the workspace,
    // so a maximized subwindow has a real size to fill.
    void SetUp() override
    {
        ReportsFixture::SetUp();
        area.resize(1000, 800);
        area.show();
        setWorkspace(&area);
    }
    void openStatement(const QString &idNum)
    {
        // The same id number goes to the main report and to its Payments sub-report, so both print
        // lines for one stay ("A1" gives "Laboratory A1" and "Deposit A1").
        OpenReport(QStringLiteral("FixtureStatement.rpt"), {idNum, QStringLiteral("DELA CRUZ, JUAN")});
        OpenSubReport(QStringLiteral("Payments"), {idNum});
    }
    QList<frmReportViewer *> viewers() const
    {
        // Only subwindows whose widget is a frmReportViewer are kept, in subWindowList order, so
        // in the two-viewer test index 0 is the older window.
        QList<frmReportViewer *> out;
        for (QMdiSubWindow *w : area.subWindowList())
            if (auto *v = qobject_cast<frmReportViewer *>(w->widget()))
                out << v;
        return out;
    }
    template <typename T>
    static T *child(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }
    static void click(QWidget *w, const char *name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
    static QStringList shownTexts(QWidget *w)
    {
        // A viewer without a layout gives an empty list, because the loop condition checks layout
        // before reading pageCount.
        const reportengine::Layout *layout = child<reportengine::ReportViewerWidget>(w, "CRViewer1")->layout();
        QStringList texts;
        for (int p = 0; layout && p < layout->pageCount(); ++p)
            texts << layout->pageTexts(p);
        return texts;
    }
    static int topLevelViewers()
    {
        // Counts visible top-level widgets of either viewer class, so both modal dialogs and
        // unparented modeless viewers count.
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<frmReportViewervbModal *>(w) || qobject_cast<frmReportViewer *>(w)))
                ++n;
        return n;
    }

    QMdiArea area;
};

} // namespace

TEST_F(ShowingReports, DirectPrintPrintsWithoutAnyWindowAndReleasesTheReport)
{
    // Both modes must skip every window and dialog. Each pass prints once, which gives the two
    // direct prints checked after the loop.
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        openStatement(QStringLiteral("A1"));
        ShowReport(true, QStringLiteral("Statement of Account By Date"), true, modal);
        // A null CurrentReport here means ShowReport released the report right after printing.
        EXPECT_FALSE(core::g().CurrentReport);
        EXPECT_TRUE(prompter.dialogs.isEmpty()) << "a window or a print dialog was shown";
        EXPECT_TRUE(area.subWindowList().isEmpty());
        EXPECT_EQ(topLevelViewers(), 0);
    }
    ASSERT_EQ(directPrints().size(), 2);
    EXPECT_TRUE(directPrints()[0].contains(QStringLiteral("ST. RAPHAEL MEDICAL CENTER")));
    EXPECT_TRUE(directPrints()[0].contains(QStringLiteral("Laboratory A1")));
    EXPECT_TRUE(directPrints()[0].contains(QStringLiteral("Deposit A1")));
}

TEST_F(ShowingReports, AModalViewerShowsTheReportAndReleasesItWhenClosed)
{
    openStatement(QStringLiteral("A1"));
    bool shown = false;
    // The handler runs in place of the dialog's event loop. The checks inside it see the viewer
    // while it is still open. Returning Rejected ends the dialog as the clerk closing it would.
    prompter.onDialog([&](QDialog &d) {
        shown = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("frmReportViewervbModal"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Statement of Account By Department"));
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
        d.show();
        EXPECT_TRUE(child<QTreeWidget>(&d, "tvwGroups")->isVisible()) << "group tree asked for";
        EXPECT_TRUE(child<reportengine::ReportViewerWidget>(&d, "CRViewer1")->fitsPageWidth());
        EXPECT_TRUE(shownTexts(&d).contains(QStringLiteral("Laboratory A1")));
        EXPECT_TRUE(core::g().CurrentReport) << "released while still shown";
        return int(QDialog::Rejected);  // the clerk closes it
    });
    ShowReport(true, QStringLiteral("Statement of Account By Department"), false, true);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(core::g().CurrentReport);
    EXPECT_TRUE(directPrints().isEmpty());
    EXPECT_EQ(topLevelViewers(), 0);
}

// The modal viewer opens with the keys in its pages, not in the page-number box: Page Down moves the
// page at once, and Escape closes the viewer.
TEST_F(ShowingReports, TheModalViewersFirstKeysGoToItsPages)
{
    openStatement(QStringLiteral("A1"));
    QString focus;
    int before = -1, after = -1;
    bool closed = false;
    prompter.onDialog([&](QDialog &d) {
        d.show();
        // The focused widget's name is read only after the dialog is active, so it reflects the
        // viewer's first keyboard target.
        EXPECT_TRUE(testing_support::activate(&d));
        focus = QString::fromStdString(testing_support::focusName());
        QScrollBar *bar = child<QScrollArea>(&d, "scrPages")->verticalScrollBar();
        before = bar->value();
        testing_support::press(Qt::Key_PageDown);
        after = bar->value();
        testing_support::press(Qt::Key_Escape);
        // Visibility is read right after Escape, before the handler returns, to prove that the key
        // itself closed the dialog.
        closed = !d.isVisible();
        return d.result();
    });
    ShowReport(false, QStringLiteral("Statement of Account By Date"), false, true);
    EXPECT_EQ(focus, QStringLiteral("scrPages"));
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, before) << "Page Down moved the page";
    EXPECT_TRUE(closed);
}

TEST_F(ShowingReports, AModelessViewerIsAChildWindowAndKeepsTheReport)
{
    openStatement(QStringLiteral("A1"));
    ShowReport(false, QStringLiteral("Cash Basis Patients"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    QMdiSubWindow *sub = area.subWindowList().first();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Cash Basis Patients"));
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(child<QTreeWidget>(sub, "tvwGroups")->isVisible());
    EXPECT_TRUE(shownTexts(sub).contains(QStringLiteral("Laboratory A1")));
    EXPECT_TRUE(core::g().CurrentReport);
    EXPECT_TRUE(prompter.dialogs.isEmpty());

    // Flushing deferred deletions lets the closed subwindow disappear before subWindowList is
    // read.
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_FALSE(core::g().CurrentReport) << "closing the viewer of the current report releases it";
}

TEST_F(ShowingReports, WithoutAMainWindowTheModelessViewerIsAWindowOfItsOwn)
{
    // With no workspace, the modeless viewer must come up as its own top-level window.
    setWorkspace(nullptr);
    openStatement(QStringLiteral("A1"));
    ShowReport(false, QStringLiteral("Cash Basis Patients"), false, false);
    QWidget *viewer = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReportViewer *>(w) && w->isVisible())
            viewer = w;
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Cash Basis Patients"));
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::g().CurrentReport);
}

TEST_F(ShowingReports, TwoModelessViewersEachPrintAndExportTheirOwnReport)
{
    openStatement(QStringLiteral("A1"));
    // Each ShowReport takes the report just opened, so the first viewer holds A1 and the second
    // holds A2.
    ShowReport(false, QStringLiteral("First"), false, false);
    openStatement(QStringLiteral("A2"));
    ShowReport(false, QStringLiteral("Second"), false, false);
    ASSERT_EQ(viewers().size(), 2);
    frmReportViewer *first = viewers()[0];
    frmReportViewer *second = viewers()[1];
    EXPECT_TRUE(shownTexts(first).contains(QStringLiteral("Laboratory A1")));
    EXPECT_TRUE(shownTexts(second).contains(QStringLiteral("Room A2")));

    // The older window exports the report it shows, not the one opened last.
    const QString firstXlsx = tempPath(QStringLiteral("first.xlsx"));
    prompter.onDialog(saveAs(firstXlsx));
    // cmdMore reveals the pctMore panel, which starts hidden, before its imgExcel command is
    // clicked.
    click(first, "cmdMore");
    click(first, "imgExcel");
    const QString sheet = workbookText(firstXlsx);
    EXPECT_TRUE(sheet.contains(QStringLiteral("Laboratory A1"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("Room A2")));

    // Closing the newer window releases its report; the older one still prints and exports its own.
    second->closeViewer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_FALSE(core::g().CurrentReport);
    // The path is given without an extension. The RTF export adds ".rtf", which is why the file is
    // then opened as rtf + ".rtf".
    const QString rtf = tempPath(QStringLiteral("first"));
    prompter.onDialog(saveAs(rtf));
    click(first, "imgRTF");
    QFile file(rtf + QStringLiteral(".rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the rich-text export takes its extension";
    EXPECT_TRUE(file.readAll().contains("Laboratory A1"));
    const QString pdf = tempPath(QStringLiteral("first-printed.pdf"));
    prompter.onDialog(printTo(pdf));
    click(first, "imgPrint");
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Laboratory A1")));
    // Two save dialogs (both named dlgOpen1) and one print dialog. Printing adds no message, so
    // exactly two messages remain.
    EXPECT_EQ(prompter.dialogs, (QStringList{"dlgOpen1", "dlgOpen1", "dlgPrint"}));
    // Each finished export says where it went.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(firstXlsx));
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(rtf + QStringLiteral(".rtf")));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Information"));
    prompter.messages.clear();

    // A report command that has just opened its report keeps it when an older viewer closes.
    openStatement(QStringLiteral("A2"));
    first->closeViewer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewers().isEmpty());
    ASSERT_TRUE(core::g().CurrentReport);
    EXPECT_NO_THROW(ShowReport(false, QStringLiteral("Third"), true, true));
    ASSERT_EQ(directPrints().size(), 1);
    EXPECT_TRUE(directPrints()[0].contains(QStringLiteral("Room A2")));
}

TEST_F(ShowingReports, TheSaveDialogOffersTheDocumentsFolderAndTheReportsTitle)
{
    openStatement(QStringLiteral("A1"));
    ShowReport(false, QStringLiteral("Statement"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    frmReportViewer *viewer = viewers()[0];
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString offered;
    QString folder;
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        folder = dialog.directory().absolutePath();
        // value(0) gives an empty string when the dialog offers no file.
        offered = dialog.selectedFiles().value(0);
        return int(QDialog::Accepted);
    });
    click(viewer, "cmdMore");
    click(viewer, "imgExcel");
    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(offered, QDir(documents).filePath(QStringLiteral("Fixture Statement.xlsx")));
    // Taken as offered, the export lands there and says so.
    EXPECT_TRUE(QFileInfo::exists(offered));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(offered));
    // The export went to the real Documents folder, not to the temporary folder, so the test
    // removes it.
    QFile::remove(offered);
}

TEST_F(ShowingReports, TheViewersCommands)
{
    openStatement(QStringLiteral("A1"));
    ShowReport(false, QStringLiteral("Statement"), false, false);
    ASSERT_EQ(viewers().size(), 1);
    frmReportViewer *viewer = viewers()[0];

    auto *more = child<QFrame>(viewer, "pctMore");
    EXPECT_FALSE(more->isVisible());
    EXPECT_EQ(child<QPushButton>(viewer, "cmdMore")->text(), QStringLiteral("&More"));
    click(viewer, "cmdMore");
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(child<QLabel>(viewer, "lblPrint")->text(), QStringLiteral("Print report without closing the report window"));
    EXPECT_EQ(child<QLabel>(viewer, "lblExcel")->text(), QStringLiteral("Export Report to Microsoft Excel Document"));
    EXPECT_EQ(child<QLabel>(viewer, "lblRTF")->text(), QStringLiteral("Export Report to Rich Text Format"));
    // A flat command shows its frame while it holds the focus.
    auto *excel = child<QToolButton>(viewer, "imgExcel");
    ASSERT_TRUE(testing_support::activate(viewer));
    // The command is flat while unfocused. It drops autoRaise while it has tab focus and regains
    // it once focus moves to imgRTF.
    EXPECT_TRUE(excel->autoRaise());
    excel->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(excel->autoRaise());
    child<QToolButton>(viewer, "imgRTF")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(excel->autoRaise());

    // Print without closing: the print dialog, not a save dialog; the window stays.
    const QString kept = tempPath(QStringLiteral("kept.pdf"));
    prompter.onDialog(printTo(kept));
    click(viewer, "imgPrint");
    EXPECT_EQ(prompter.dialogs, QStringList{"dlgPrint"});
    EXPECT_TRUE(pdfText(kept).contains(QStringLiteral("Laboratory A1")));
    ASSERT_EQ(viewers().size(), 1);
    // cmdMore toggles the panel, so a second click hides it again.
    click(viewer, "cmdMore");
    EXPECT_FALSE(more->isVisible());

    // A save dialog the clerk cancels writes nothing and says nothing.
    click(viewer, "cmdMore");
    click(viewer, "imgExcel");
    EXPECT_EQ(prompter.dialogs.size(), 2);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(QDir(tempPath(QString())).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty());

    // A failed export is shown and the window stays open.
    prompter.onDialog(saveAs(tempPath(QStringLiteral("no/such/folder/out.xlsx"))));
    click(viewer, "imgExcel");
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("FixtureStatement.rpt"))) << prompter.lastText().toStdString();
    ASSERT_EQ(viewers().size(), 1);

    // "&Print" prints, then the window closes.
    const QString printed = tempPath(QStringLiteral("printed.pdf"));
    prompter.onDialog(printTo(printed));
    // cmdPrint prints and then closes the viewer. Flushing deferred deletions lets the closed
    // viewer disappear from the list and the report's release be seen.
    click(viewer, "cmdPrint");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("ST. RAPHAEL MEDICAL CENTER")));
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_FALSE(core::g().CurrentReport);
}

TEST_F(ShowingReports, AReportWhoseDataIsRefusedLeavesNoWindowAndGoesToTheCaller)
{
    // Dropping a table the statement reads makes its data fetch fail, so ShowReport must throw a
    // ReportError in both modes.
    db.run(QStringLiteral("DROP TABLE Billing.tbFixtureCharge;"));
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        openStatement(QStringLiteral("A1"));
        try {
            ShowReport(false, QStringLiteral("Statement of Account"), false, modal);
            // Reached only when ShowReport returned without throwing.
            FAIL() << "the refused data was not reported";
        } catch (const reportengine::ReportError &e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Report FixtureStatement.rpt: the database refused the data")))
                << e.description().toStdString();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the failure, no subwindow, top-level viewer or dialog may remain from either mode.
        EXPECT_TRUE(area.subWindowList().isEmpty());
        EXPECT_EQ(topLevelViewers(), 0);
        EXPECT_TRUE(prompter.dialogs.isEmpty()) << "a viewer was waited for";
    }
}
