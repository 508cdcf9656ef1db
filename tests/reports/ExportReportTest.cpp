/*
 * Checks how a report is exported to an Excel workbook: the file name, built from the report's
 * base name and the moment of export, and the prompt-driven export itself. The fixture points HOME
 * and XDG_CONFIG_HOME at a temporary clerk folder, so the export folder is that clerk's Documents
 * folder, and it opens FixtureStatement.rpt before each test. Tests answer the prompter Yes or No,
 * then inspect the messages it recorded and the files written. TearDown puts the environment back
 * before the base fixture tears down.
 */
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "platform/reportengine/ReportError.h"
#include "reports/ReportRoutines.h"

#include <QDir>
#include <QRegularExpression>

using namespace reports;
using reports_test::ReportsFixture;
using reports_test::workbookText;

// Both slash and backslash count as separators, and the extension is dropped whatever its case.
// Only the last dot is dropped, so "HP_SOA.v2.rpt" keeps ".v2". The moment is appended as
// yyyy.MM.dd.HH.mm.ss, so midnight gives 00.00.00.
TEST(ExportFileName, IsTheReportsBaseNameWithTheMomentOfExport)
{
    struct Case {
        const char *file;
        QDateTime moment;
        const char *expected;
    };
    const Case cases[] = {
        {"/opt/billing/REPORTS\\CashBasisPatients.rpt", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
         "CashBasisPatients.2024.03.05.14.07.09.xlsx"},
        {"C:\\Billing\\REPORTS\\IncomeReport.RPT", QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)),
         "IncomeReport.2025.12.31.00.00.00.xlsx"},
        {"\\HP_SOA.v2.rpt", QDateTime(QDate(2026, 1, 2), QTime(23, 59, 58)), "HP_SOA.v2.2026.01.02.23.59.58.xlsx"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exportFileName(QString::fromLatin1(c.file), c.moment), QString::fromLatin1(c.expected)) << c.file;
}

namespace {

class ExportingToExcel : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // The real values are saved before they are overridden so that TearDown can restore them;
        // otherwise later tests would run with the temporary home.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME"})
            m_env.append({name, qgetenv(name)});
        qputenv("HOME", tempPath(QStringLiteral("clerk")).toUtf8());
        qputenv("XDG_CONFIG_HOME", tempPath(QStringLiteral("clerk/.config")).toUtf8());
        documents = tempPath(QStringLiteral("clerk/Documents"));
        // Each test starts with a current report; NeedsAnOpenReport drops it to check the error
        // path.
        OpenReport(QStringLiteral("FixtureStatement.rpt"), {QStringLiteral("A1")});
    }
    void TearDown() override
    {
        for (const auto &[name, value] : m_env)
            qputenv(name, value);
        ReportsFixture::TearDown();
    }
    // Lists file names, not paths, and only files directly in Documents.
    QStringList written() const { return QDir(documents).entryList(QDir::Files); }

    QString documents;

private:
    QList<std::pair<const char *, QByteArray>> m_env;
};

} // namespace

TEST_F(ExportingToExcel, AnsweredNoWritesNothing)
{
    prompter.answer(ui::Answer::No);
    ExportReportToExcel(QStringLiteral("FixtureStatement.rpt"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Do you wish to export the report?"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Export Report to Disk"));
    EXPECT_EQ(prompter.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(written().isEmpty());
    // Answering No neither writes anything nor closes the report.
    EXPECT_TRUE(core::g().CurrentReport) << "the caller goes on to show it";
}

TEST_F(ExportingToExcel, AnsweredYesWritesATimeStampedWorkbookInTheDocumentsFolder)
{
    EXPECT_EQ(QDir(exportFolder()).absolutePath(), QDir(documents).absolutePath());
    // The stamp holds whole seconds, so the lower bound starts a second early and is then cut to
    // its second at the check below. For example, 14:07:09.400 becomes 14:07:08.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    prompter.answer(ui::Answer::Yes);
    ExportReportToExcel(QStringLiteral("/somewhere/REPORTS\\FixtureStatement.rpt"));
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_EQ(written().size(), 1);
    const QString name = written().first();
    const auto match = QRegularExpression(QStringLiteral("^FixtureStatement\\.(\\d{4}\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d)\\.xlsx$")).match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy.MM.dd.HH.mm.ss"));
    EXPECT_TRUE(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after) << name.toStdString();

    const QString path = QDir(documents).filePath(name);
    ASSERT_EQ(prompter.messages.size(), 2);
    // The path in the message uses native separators, so the comparison converts the expected path
    // the same way.
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Information"));
    EXPECT_EQ(prompter.messages[1].icon, ui::Icon::Information);
    const QString sheet = workbookText(path);
    EXPECT_TRUE(sheet.contains(QStringLiteral("Laboratory A1"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("Total Charges")));
}

TEST_F(ExportingToExcel, NeedsAnOpenReport)
{
    core::g().CurrentReport.reset();
    // Without a current report, the export throws before asking anything.
    EXPECT_THROW(ExportReportToExcel(QStringLiteral("FixtureStatement.rpt")), reportengine::ReportError);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(written().isEmpty());
}
