/*
 * Builds and tears down the state every report test shares: the report folder variable, fixture
 * billing tables on the test database, the logged-in user and the hospital texts in the globals,
 * and a direct printer that turns each print into PDF text. TearDown undoes each of these in turn,
 * so no hook or global setting outlives a test. Dialog handlers answer scripted save and print
 * dialogs, and the two extractors turn a PDF or a workbook into text the tests can compare.
 */
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace reports_test {

void ReportsFixture::SetUp()
{
    // Saved before it is changed so that TearDown can put back whatever the process had.
    m_oldReportsDir = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", REPORTS_TEST_DEFINITIONS);
    // Two admissions: A1 with two charge lines and a deposit, A2 with one charge and a deposit, so
    // a report filled by one IDNum shows whose rows it read.
    db.run(QStringLiteral(
        "CREATE TABLE Billing.tbFixtureCharge (IDNum VARCHAR(10), LineNo INTEGER, Description VARCHAR(60), Amount MONEY);"
        "CREATE TABLE Billing.tbFixturePayment (IDNum VARCHAR(10), Description VARCHAR(60), Amount MONEY);"
        "INSERT INTO Billing.tbFixtureCharge VALUES ('A1', 1, 'Laboratory A1', 1250.50), ('A1', 2, 'Pharmacy A1', 310.25),"
        " ('A2', 1, 'Room A2', 2400.00);"
        "INSERT INTO Billing.tbFixturePayment VALUES ('A1', 'Deposit A1', 500.00), ('A2', 'Deposit A2', 1000.00);"));
    user.openConnection(db::DatabaseSettings::embedded(db.folder()));
    auto &g = core::g();
    g.CurrentUser = &user;
    g.Company = QStringLiteral("ST. RAPHAEL MEDICAL CENTER");
    g.Address1 = QStringLiteral("ROMULO BLVD., TARLAC CITY");
    // Each direct print goes to its own file, numbered by how many prints came before it
    // (direct0.pdf, direct1.pdf and so on), and its text is kept in order for directPrints().
    reports::setDirectPrinter([this](const reportengine::Layout &layout) {
        const QString pdf = tempPath(QStringLiteral("direct%1.pdf").arg(m_printed.size()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        reportengine::printReport(layout, printer);
        m_printed << pdfText(pdf);
    });
}

void ReportsFixture::TearDown()
{
    // The hooks are cleared before the globals are reset, since the printer callback captures this
    // fixture and must not be called once it is gone.
    reports::setDirectPrinter(nullptr);
    reports::setWorkspace(nullptr);
    core::resetGlobals();
    qputenv("BILLING_REPORTS_DIR", m_oldReportsDir);
}

std::function<int(QDialog &)> ReportsFixture::saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        // A dynamic_cast to a reference throws std::bad_cast when the dialog is of another type,
        // so a wrong dialog fails the test instead of being driven.
        auto &files = dynamic_cast<QFileDialog &>(dialog);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        files.selectFile(path);
        return int(QDialog::Accepted);
    };
}

std::function<int(QDialog &)> ReportsFixture::printTo(const QString &pdf)
{
    return [pdf](QDialog &dialog) {
        // The print dialog's own printer is redirected to a PDF file, so accepting the dialog
        // prints to disk rather than to a device.
        QPrinter *printer = dynamic_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A run longer than 60 seconds or a non-zero exit, for instance when pdftotext is not
    // installed, gives an empty string, so text checks fail instead of hanging.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString workbookText(const QString &path)
{
    QProcess unzip;
    // unzip -p writes the named member of the archive to standard output; a workbook is a zip file
    // whose first sheet is this XML part.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace reports_test
