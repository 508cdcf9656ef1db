/*
 * Tests the routines that open a report definition from the report folder, fill its parameter
 * fields and subreports from value lists, and lay it out for display. OpenReport leaves the opened
 * report in core::g().CurrentReport, and OpenSubReport, ShowReport and the fixture's shown()
 * helper then read it, so each case opens a report before it fills a subreport or lays one out.
 * Every TEST_F runs on the ReportsFixture database and globals, and the texts it looks for are the
 * descriptions the fixture inserts. The last test checks which stay or patient fields statedStays
 * finds in the data statement of a parsed definition.
 */
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/db/Money.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"
#include "reports/StatedStays.h"

#include <QDir>
#include <QFileInfo>

using namespace reports;
using reports_test::ReportsFixture;

namespace {

// Adds shown() to the fixture, which flattens the current report's laid-out pages into one text so
// a test can check what would be read on screen without printing anything.
class ReportOpening : public ReportsFixture {
protected:
    // Every text of every page the clerk would see.
    QString shown()
    {
        // fillReport reads through the current report, which must be set: dereferencing a null
        // CurrentReport here is undefined, so call shown() only after an OpenReport that
        // succeeded.
        reportengine::Layout layout(fillReport(*core::g().CurrentReport));
        QStringList texts;
        // Pages are taken in order and their texts joined by newlines, so contains() checks do not
        // depend on where a page breaks.
        for (int p = 0; p < layout.pageCount(); ++p)
            texts << layout.pageTexts(p);
        return texts.join(QLatin1Char('\n'));
    }
};

} // namespace

TEST_F(ReportOpening, ValuesGoToTheParameterFieldsByPosition)
{
    // Each case's values go to OpenReport as given; expected holds one entry per parameter field,
    // and an invalid QVariant means that field must be left without a value.
    struct Case {
        const char *name;
        QVariantList values;
        QVariantList expected;  // IDNum, PatientName, CreditLimit; invalid: no value
    };
    // The integer 5000 and the text "5,000.00" must both become this amount, so CreditLimit is
    // compared as db::Money and not as the variant that was passed.
    const db::Money limit = *db::Money::parse(QStringLiteral("5000"));
    const Case cases[] = {
        {"short list fills the first fields", {QStringLiteral("A1")}, {QStringLiteral("A1"), QVariant(), QVariant()}},
        {"full list", {QStringLiteral("A1"), QStringLiteral("DELA CRUZ, JUAN"), 5000},
         {QStringLiteral("A1"), QStringLiteral("DELA CRUZ, JUAN"), QVariant::fromValue(limit)}},
        {"values past the fields are ignored", {QStringLiteral("A2"), QStringLiteral("SANTOS, ANA"), QStringLiteral("5,000.00"), 99, QStringLiteral("x")},
         {QStringLiteral("A2"), QStringLiteral("SANTOS, ANA"), QVariant::fromValue(limit)}},
        {"empty list touches no field", {}, {QVariant(), QVariant(), QVariant()}},
    };
    // Every case reopens the same definition, so a value left over from the previous case would
    // show up here as a wrong field.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenReport(QStringLiteral("FixtureStatement.rpt"), c.values);
        ASSERT_TRUE(core::g().CurrentReport);
        // c.expected.value(i) gives an invalid QVariant past the end of the list, so a shorter
        // expected list means no value for the remaining fields.
        for (int i = 0; i < 3; ++i) {
            const QVariant got = core::g().CurrentReport->parameterValue(i);
            const QVariant want = c.expected.value(i);
            // Three comparisons: a field with no value must stay invalid, money compares by amount
            // whatever variant type carried it, and anything else compares as a QVariant.
            if (!want.isValid())
                EXPECT_FALSE(got.isValid()) << "field " << i;
            else if (want.metaType() == QMetaType::fromType<db::Money>())
                EXPECT_EQ(got.value<db::Money>(), want.value<db::Money>()) << "field " << i;
            else
                EXPECT_EQ(got, want) << "field " << i;
        }
    }
    // The shown report reads its rows by the first value.
    OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1"), QStringLiteral("DELA CRUZ, JUAN")});
    // A2's room charge sits in the same fixture table as A1's lines, so its absence shows the rows
    // were chosen by the first value and not read unfiltered.
    const QString text = shown();
    EXPECT_TRUE(text.contains(QStringLiteral("Admission A1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Laboratory A1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Room A2")));
}

// The name and address come from the globals the fixture sets (Company and Address1), whatever
// letter case or separator the file name is written with.
TEST_F(ReportOpening, EveryReportCarriesTheHospitalsNameAndAddress)
{
    // A path as the callers build it: the report folder, a backslash, the name in any letter case.
    const QString folder = QStringLiteral(REPORTS_TEST_DEFINITIONS);
    // An upper-case name and a backslash before the file must still find the fixture definitions.
    for (const QString &file : {folder + QStringLiteral("\\FixtureStatement.rpt"), folder + QStringLiteral("\\FIXTURECENSUS.RPT")}) {
        SCOPED_TRACE(file.toStdString());
        OpenReport(file, {QStringLiteral("A1")});
        // The filled document carries the two texts; checking it here tests filling on its own,
        // while the shown() check below covers the layout.
        const auto document = fillReport(*core::g().CurrentReport);
        EXPECT_EQ(document->hospitalName, QStringLiteral("ST. RAPHAEL MEDICAL CENTER"));
        EXPECT_EQ(document->hospitalAddress, QStringLiteral("ROMULO BLVD., TARLAC CITY"));
    }
    // A name made of a leading backslash and the file alone must open as well.
    OpenReport(QStringLiteral("\\FixtureStatement.rpt"), {QStringLiteral("A1")});
    const QString text = shown();
    EXPECT_TRUE(text.contains(QStringLiteral("ST. RAPHAEL MEDICAL CENTER")));
    EXPECT_TRUE(text.contains(QStringLiteral("ROMULO BLVD., TARLAC CITY")));
}

TEST_F(ReportOpening, SubreportsAreFilledByName)
{
    OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1")});
    // The subreport gets its own value list, A2, while the main report stays filled with A1.
    OpenSubReport(QStringLiteral("payments"), {QStringLiteral("A2")});
    const QString text = shown();
    EXPECT_TRUE(text.contains(QStringLiteral("Payments of A2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Deposit A2")));
    // A1's deposit is missing, which shows the subreport read by its own value and not by the main
    // report's.
    EXPECT_FALSE(text.contains(QStringLiteral("Deposit A1")));
    // The main report's own rows are those of its own list.
    EXPECT_TRUE(text.contains(QStringLiteral("Laboratory A1")));

    // A subreport left unfilled prints without rows.
    OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1")});
    // Opening again replaces the report, so the payments subreport filled for the one before is
    // gone and no deposit line prints.
    EXPECT_FALSE(shown().contains(QStringLiteral("Deposit")));
}

TEST_F(ReportOpening, FailuresNameTheReportAndLeaveNoHalfOpenedReport)
{
    OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1")});
    try {
        // HospitalBill is not a subreport of this definition, so OpenSubReport must throw a
        // ReportError whose description names it.
        OpenSubReport(QStringLiteral("HospitalBill"), {QStringLiteral("A1")});
        FAIL() << "filled a subreport the report does not have";
    } catch (const reportengine::ReportError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("HospitalBill"))) << e.description().toStdString();
    }
    // The third value cannot become CreditLimit's money, so opening fails and CurrentReport must
    // end up cleared rather than left holding a half-filled report.
    EXPECT_THROW(OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1"), QStringLiteral("x"), QStringLiteral("abc")}),
                 reportengine::ReportError);
    EXPECT_FALSE(core::g().CurrentReport) << "a report with a refused value stayed current";

    OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1")});
    // A report is current again before the missing file is opened, so the check after it shows the
    // earlier report is released even when opening the new one fails.
    EXPECT_THROW(OpenReport(QStringLiteral("NoSuchReport.rpt"), {}), reportengine::ReportError);
    EXPECT_FALSE(core::g().CurrentReport) << "the report opened before is released first";
    // With no current report left, filling a subreport and showing a report both throw instead of
    // acting.
    EXPECT_THROW(OpenSubReport(QStringLiteral("Payments"), {QStringLiteral("A1")}), reportengine::ReportError);
    EXPECT_THROW(ShowReport(false, QStringLiteral("Statement"), false, true), reportengine::ReportError);
    // None of these failures raised a message box or a dialog; the errors reach the caller as
    // exceptions.
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}

TEST(ReportFolder, TheStartUpReportPathIsTheEnginesFolder)
{
    // The variable is saved and put back so later tests see the folder they set; EXPECT_EQ does
    // not leave the test, so the value is restored after a mismatch too.
    const QByteArray old = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", "relative/REPORTS");
    // A relative setting is resolved against the current directory and cleaned, so
    // relative/REPORTS becomes an absolute path under the working folder with no . or .. parts.
    const QString expected = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("relative/REPORTS")));
    EXPECT_EQ(core::DefaultReportsPath(), expected);
    qputenv("BILLING_REPORTS_DIR", old);
}

// Whose money a definition states, as the opening reads it from the data: the field compared with a
// stay's number where the data reads what the stay owes or was discounted, on either side of the
// comparison; a patient's field where the data keeps the patient's stays by what they owe. A stay's
// history, a list of every stay of a patient with its ledger, and a period's report state none.
TEST(StatedStays, TheOpeningFindsTheStayOrPatientWhoseMoneyTheDataReads)
{
    using reports::StatedStay;
    // Each case pairs a data statement with the (whose money, parameter position) pairs
    // statedStays must return, in order; an empty list means the statement states nobody's money.
    const struct {
        const char *name;
        const char *data;
        QVector<std::pair<StatedStay::Of, int>> stated;  // field positions: IDNum 0, HospNum 1, StartDate 2
    } cases[] = {
        {"a stay's balance", "select Balance from Billing..vwBillBalance where IDNum = {?IDNum}", {{StatedStay::Of::Stay, 0}}},
        {"its discount details, the stay on the right", "select D.Discount from Billing..tbBillSeniorDiscountDetails D where {?IDNum} = D.IDNum",
         {{StatedStay::Of::Stay, 0}}},
        {"the rows a statement procedure prepared", "select Due from Billing..tbBillSOAPrepared where IDNum = {?IDNum} and UserID = ''",
         {{StatedStay::Of::Stay, 0}}},
        {"what each account owes, the stay named by another statement", "Billing..sp_BILLING_LoadStayAccounts {?IDNum};\n"
                                                                         "select Remarks from Billing..tbBillFooter where IDNum = {?IDNum}",
         {{StatedStay::Of::Stay, 0}}},
        {"a stay's room history", "select RoomID from Patient_Data..tbAdmRoomTransfer where IDNum = {?IDNum}", {}},
        {"the balances a patient's stays still carry",
         "select S.IDNum, B.Balance from Patient_Data..tbPatient S join Billing..vwBillBalance B on B.IDNum = S.IDNum "
         "where S.HospNum = {?HospNum} and B.Balance <> 0",
         {{StatedStay::Of::Patient, 1}}},
        {"every stay of a patient with its ledger",
         "select S.IDNum, B.Balance from Patient_Data..tbPatient S left join Billing..vwBillBalance B on B.IDNum = S.IDNum "
         "where S.HospNum = {?HospNum}",
         {}},
        {"a period's lines", "select sum(Due) from Billing..vwBillLineKinds where TransDate >= {?StartDate}", {}},
        {"a stay named in a quoted text or a comment", "select 'IDNum = ' + {?IDNum} from Billing..vwBillBalance -- IDNum = {?IDNum}", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The definition declares IDNum, HospNum and StartDate in that order, which fixes the
        // positions 0, 1 and 2 the expectations use; the file name only labels it.
        const auto definition = reportengine::parseDefinition(
            QStringLiteral("[parameters]\nIDNum text\nHospNum text\nStartDate date\n\n[data]\n%1\n").arg(QLatin1String(c.data)), QStringLiteral("Case.rpt"));
        QVector<std::pair<StatedStay::Of, int>> found;
        // Only the kind and the field position of each stated stay are compared.
        for (const StatedStay &s : reports::statedStays(*definition))
            found.append({s.of, s.field});
        // QVector equality checks count and order, so the case naming IDNum in two statements must
        // still give a single pair.
        EXPECT_EQ(found, c.stated);
    }
}
