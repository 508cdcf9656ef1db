/*
 * Tests two statement list windows, each opened through core::openDialog while the
 * ScriptedPrompter answers it from inside the test. The viewing list, sorted by encoder, must send
 * exactly one print straight to the printer with no preview window. The fee list must load
 * numbered lines and show a nonzero total. SetUp points the reports folder and registers the
 * windows before each test. TearDown clears the direct printer hook so a later test cannot count
 * prints made here.
 */
#include "breakdowns/Registration.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "platform/reportengine/Report.h"
#include "platform/ui/BillGrid.h"
#include "reports/ReportRoutines.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class StatementLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        breakdowns::registerWindows();
    }
    void TearDown() override { reports::setDirectPrinter(nullptr); }

    DemoSession session;
    ScriptedPrompter prompter;
};

TEST_F(StatementLists, TheViewingListShowsTheStaysLinesAndPrintsWithoutAPreview)
{
    int printed = 0;
    // Each layout handed to the direct printer only bumps the counter, so the test can count the
    // prints without printing anything.
    reports::setDirectPrinter([&](const reportengine::Layout &) { ++printed; });
    QStringList values;
    // The handler runs when the window is shown as a dialog; what it returns is taken as the
    // dialog's result.
    prompter.onDialog([&](QDialog &d) {
        d.show();
        auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdLookUp"));
        EXPECT_GT(grid->Rows(), 2);
        // The total label counts the data rows, which is every row but the header; for example, 5
        // grid rows give "4".
        EXPECT_EQ(testing_support::child<QLabel>(d, QStringLiteral("lblTotal"))->text(), QString::number(grid->Rows() - 1));
        EXPECT_EQ(grid->ColWidth(6), 4000);
        EXPECT_EQ(grid->TextMatrix(0, 9), QStringLiteral("Encoder"));
        // "U": by encoder first.
        for (int r = 2; r < grid->Rows(); ++r)
            EXPECT_LE(grid->TextMatrix(r - 1, 9), grid->TextMatrix(r, 9));
        testing_support::click(d, QStringLiteral("cmdPrint"));
        // Escape closes the window after printing, so openDialog returns and the print count can
        // be checked.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    core::openDialog(QStringLiteral("frmStatementOfAccountViewing"),
                     {{QStringLiteral("SortType"), QStringLiteral("U")}, {QStringLiteral("AdmissionNumber"), QStringLiteral("260315")}});
    EXPECT_EQ(printed, 1) << "printed at once";
    // Every dialog shown is recorded, so a preview window would appear here as a second name.
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmStatementOfAccountViewing")}) << "no preview";
}

TEST_F(StatementLists, TheFeeListTotalsTheLinesAsRead)
{
    prompter.onDialog([&](QDialog &d) {
        d.show();
        auto *grid = d.findChild<ui::BillGrid *>(QStringLiteral("grdPF"));
        EXPECT_GE(grid->Rows(), 11);
        // Row 10 carries "10" in column 0, so the lines are numbered from row 1 under the header.
        EXPECT_EQ(grid->TextMatrix(10, 0), QStringLiteral("10"));
        EXPECT_FALSE(grid->TextMatrix(1, 1).isEmpty());
        EXPECT_FALSE(testing_support::child<QLineEdit>(d, QStringLiteral("txtAmountPF"))->text().isEmpty());
        EXPECT_NE(testing_support::child<QLineEdit>(d, QStringLiteral("txtAmountPF"))->text(), QStringLiteral("0.00"));
        return int(QDialog::Accepted);
    });
    // The admission number is passed with blanks around it, and the handler still expects a filled
    // grid and a nonzero total.
    core::openDialog(QStringLiteral("frmInPF"), {{QStringLiteral("IDNum"), QStringLiteral(" 260301 ")}});
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmInPF")});
}

} // namespace
