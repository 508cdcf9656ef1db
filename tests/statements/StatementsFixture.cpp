/*
 * Implements the shared statements fixture. SetUp points the report path at the test folder,
 * registers the admin windows, and fills both fake screens: one in-patient admission and one
 * out-patient visit. It also routes direct printing to numbered PDFs whose text it keeps; TearDown
 * removes that hook and drops the current report. recordViewer and renderViewer are dialog
 * handlers for the report viewer; the second exports the current report to a PDF and keeps its
 * text. pdfText reads any of these PDFs back through pdftotext.
 */
#include "StatementsFixture.h"

#include "admin/Registration.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QProcess>

namespace statements_test {

using statements::FakeStatementSource;

void StatementsFixture::SetUp()
{
    // Reports are loaded from the folder given by the REPORTS_FOLDER macro.
    core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
    admin::registerWindows();
    fillInPatient(in);
    fillOutPatient(out);
    // Each direct print gets a file numbered by the prints so far: the first is direct0.pdf, the
    // next direct1.pdf.
    reports::setDirectPrinter([this](const reportengine::Layout &layout) {
        const QString pdf = tempPath(QStringLiteral("direct%1.pdf").arg(m_printed.size()));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        reportengine::printReport(layout, printer);
        m_printed << pdfText(pdf);
    });
}

void StatementsFixture::TearDown()
{
    // The printer hook captures this fixture, so it is removed before the fixture is destroyed.
    reports::setDirectPrinter(nullptr);
    // Resetting the current report keeps a later test's renderViewer from rendering a report left
    // from this one.
    core::g().CurrentReport.reset();
}

void StatementsFixture::fillInPatient(FakeStatementSource &s)
{
    s.idNum = QStringLiteral("260315");
    s.hospNum = QStringLiteral("100299");
    s.accountNum = QString();  // a personal account, as the admission holds it
    s.accountName = QStringLiteral("PERSONAL");
    s.patientName = QStringLiteral("PEREZ, ANTONIO CRUZ");
    // The surname box keeps its trailing space, as a screen box can hold it.
    s.nameBoxes = {QStringLiteral("PEREZ "), QStringLiteral("ANTONIO"), QStringLiteral("CRUZ")};
    s.patientAddress = QStringLiteral("BONIFACIO ST. BALIBAGO ANGELES CITY, PAMPANGA 1100");
    s.age = QStringLiteral("27");
    s.telNumber = QStringLiteral("09175564182");
    s.admDate = QStringLiteral("03/09/2026");
    s.dcrDate = QString();
    s.billingDate = QStringLiteral("03/15/2026");
    s.admTime = QStringLiteral("06:00 AM");
    s.billingTime = QStringLiteral("08:00 AM");
    s.room = QStringLiteral("105");
    // The room rate is held formatted with a comma, while the credit limit is held as a plain
    // number.
    s.roomRate = QStringLiteral("1,200.00");
    s.creditLimit = QStringLiteral("12500.00");
    s.remark = QString();
    s.attendingDoctor = QStringLiteral("DR. JOSE RIZAL");
    s.patientClass = QStringLiteral("HC");
    s.serviceDescription = QStringLiteral("OBSTETRICS");
    s.medicareType = QStringLiteral("M");
    s.controlNum = QStringLiteral("IPD202603000001");
    s.totalHospBill = QStringLiteral("20,000.00");
}

void StatementsFixture::fillOutPatient(FakeStatementSource &s)
{
    // Fields not set here keep their defaults, e.g. room and room rate, which tests set where they
    // need them.
    s.idNum = QStringLiteral("260402B");
    s.hospNum = QStringLiteral("100362");
    s.accountNum = QString();
    s.accountName = QStringLiteral("PERSONAL");
    s.patientName = QStringLiteral("DOMINGO, AIZA PINEDA");
    s.patientAddress = QStringLiteral("MABINI ST. SAN ROQUE TARLAC CITY, TARLAC 2300");
    s.admDate = QStringLiteral("03/15/2026");
    s.admTime = QStringLiteral("06:00 AM");
    s.creditLimit = QStringLiteral("0.00");
    s.attendingDoctor = QStringLiteral("DR. ANA SANTOS");
    s.serviceDescription = QStringLiteral("EMERGENCY");
}

std::function<int(QDialog &)> StatementsFixture::recordViewer()
{
    return [this](QDialog &viewer) {
        EXPECT_EQ(viewer.objectName(), QStringLiteral("frmReportViewervbModal"));
        EXPECT_FALSE(QApplication::overrideCursor()) << "the pointer is back before the viewer shows";
        viewerCaptions << viewer.windowTitle();
        return int(QDialog::Accepted);
    };
}

std::function<int(QDialog &)> StatementsFixture::renderViewer()
{
    return [this](QDialog &viewer) {
        viewerCaptions << viewer.windowTitle();
        // With no current report, the viewer is rejected and viewerTexts stays unchanged, so
        // counts of texts expose the failure.
        if (!core::g().CurrentReport)
            return int(QDialog::Rejected);
        // Files are numbered by the texts kept so far: viewer0.pdf, then viewer1.pdf.
        const QString pdf = tempPath(QStringLiteral("viewer%1.pdf").arg(viewerTexts.size()));
        reportengine::Layout layout(reports::fillReport(*core::g().CurrentReport));
        reportengine::exportPdf(layout, pdf);
        viewerTexts << pdfText(pdf);
        return int(QDialog::Accepted);
    };
}

QVariant StatementsFixture::scalar(const QString &sql)
{
    db::Recordset rs = session.connection().execute(db::Statement(sql));
    // An empty result gives a null QVariant instead of reading past the end.
    return rs.eof() ? QVariant() : rs.value(0);
}

QString pdfText(const QString &path)
{
    QProcess p;
    // -layout keeps each label and its amount on one line separated by spaces, which the \s+
    // patterns rely on; "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout after 60 seconds or a nonzero exit gives an empty string, so text searches fail
    // instead of hanging the test.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace statements_test
