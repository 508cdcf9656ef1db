/*
 * Builds the world each report test runs in. SetUp points the report folder at the sample
 * definitions and creates the ledger, bill summary, footer and patient tables, with one patient
 * row and one footer row for admission A1. The add methods fill the ledger, and ledger() opens,
 * fills and fetches Ledger.rpt against that database at the fixed print time. pdfPages and
 * layoutText turn a written PDF and a laid-out report into text that can be compared, pages being
 * split or joined at form feeds.
 */
#include "ReportFixture.h"

#include "platform/db/Statement.h"

#include <QProcess>

namespace reportengine_test {

void ReportFixture::SetUp()
{
    qputenv("BILLING_REPORTS_DIR", REPORTENGINE_TEST_REPORTS);
    db.run(QStringLiteral(
        "CREATE TABLE Billing.tbLedger (IDNum VARCHAR(10), LineNo INTEGER, TransDate DATETIME, Department VARCHAR(30),"
        " Description VARCHAR(60), Amount MONEY);"
        "CREATE TABLE Billing.tbBillSummary (IDNum VARCHAR(10), Department VARCHAR(30), Amount MONEY);"
        "CREATE TABLE Billing.tbFooter (IDNum VARCHAR(10), Remarks VARCHAR(200));"
        "CREATE TABLE Patient_Data.tbFixturePatient (IDNum VARCHAR(10), HospNum VARCHAR(10), LastName VARCHAR(50), FirstName VARCHAR(50));"
        "INSERT INTO Patient_Data.tbFixturePatient VALUES ('A1', 'H1', 'Peñaflor', 'Maria');"
        "INSERT INTO Billing.tbFooter VALUES ('A1', 'Please settle at the cashier.');"));
}

void ReportFixture::addLedgerLine(const QString &idNum, int lineNo, const QString &department, const QString &description,
                                  const QString &amount, const QString &date)
{
    // Values are bound in the table's column order, so the date goes third although it is the last
    // argument. The amount is bound as parsed Money, not as a double.
    db->execute(db::Statement("INSERT INTO Billing..tbLedger VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(idNum).num(lineNo).arg(date).arg(department).arg(description).num(*db::Money::parse(amount)));
}

void ReportFixture::addLedgerLines(int count)
{
    db.run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO Billing.tbLedger SELECT 'A1', i, '2026-01-05',"
        " CASE WHEN i * 3 <= %1 THEN 'LABORATORY' WHEN i * 3 <= 2 * %1 THEN 'PHARMACY' ELSE 'ROOM' END,"
        " printf('Line %04d', i), (i % 7) * 10.25 + 0.05 FROM n;").arg(count));
}

std::shared_ptr<const reportengine::Document> ReportFixture::ledger()
{
    auto report = reportengine::Report::open(QStringLiteral("Ledger.rpt"));
    report->setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
    // Six values, one for each parameter field in order.
    report->setParameters({QStringLiteral("A1"), QStringLiteral("Peñaflor, Maria"), 5000, QStringLiteral("02/14/2026"), true, 1});
    report->openSubreport(QStringLiteral("HospitalBill"), {QStringLiteral("A1")});
    report->openSubreport(QStringLiteral("ReportFooter"), {QStringLiteral("A1")});
    return std::make_shared<reportengine::Document>(report->fetch(db.connection(), printDate));
}

QStringList pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A failed start, a run longer than sixty seconds or a nonzero exit each give an empty list.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves a blank piece after the last
    // page; that piece is dropped.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString layoutText(const reportengine::Layout &layout)
{
    QStringList pages;
    for (int p = 0; p < layout.pageCount(); ++p)
        pages << layout.pageTexts(p).join(QLatin1Char('\n'));
    // Joining with form feeds matches the way pdfPages splits, so the two results can be compared
    // page by page.
    return pages.join(QLatin1Char('\f'));
}

} // namespace reportengine_test
