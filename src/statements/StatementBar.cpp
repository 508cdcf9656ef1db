/*
 * Handles the statement button bar and the per-account statements of the receivable distribution.
 * cmdStatementOfAccounts_Click checks out-patient pending requests first. It then asks for a
 * letterhead for some buttons and maps the button index to a Print method, with index 6 meaning
 * different things on the two screens. The summary, package and company prints choose their report
 * path from the client name and the global columnar and itemized-HMO settings. PrintCompany and
 * the HMO menu open their breakdown windows with breakdownProperties. barButtons gives the indices
 * that connect wires.
 */
#include "StatementCommands.h"

#include "StatementConventions.h"
#include "frmOPDPendingRequest.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

namespace statements {

namespace {

// Does button `index` of this screen ask client TNV the letterhead question?
bool asksLetterhead(bool outPatient, int index)
{
    // Out-patient buttons 1, 2, 3 and 6. On the in-patient screen every index but 0 and 4, which
    // includes 5 and 8 even though their prints take no letterhead.
    if (outPatient)
        return index == 1 || index == 2 || index == 3 || index == 6;
    return index != 0 && index != 4;
}

// The control-array index of company row n (1 to 5); the Primary row is PrimaryRow.
int companyRow(int n)
{
    // Maps n to rows[n - 1], skipping index 3. For example companyRow(3) is 2 and companyRow(4) is
    // 4. n must be 1 to 5, or the table is read out of bounds.
    static const int rows[] = {0, 1, 2, 4, 5};
    return rows[n - 1];
}

} // namespace

QList<int> StatementCommands::barButtons() const
{
    // The out-patient screen has no buttons 0 and 8.
    return isOutPatient() ? QList<int>{1, 2, 3, 4, 5, 6} : QList<int>{0, 1, 2, 3, 4, 5, 6, 8};
}

void StatementCommands::cmdStatementOfAccounts_Click(int index)
{
    const bool out = isOutPatient();
    // Done before run, outside its guard and hourglass.
    if (out || isClient("RUF"))
        blankContacts(m_source);
    run([this, index, out] {
        // When the check returns false, the out-patient screen shows the pending-request window
        // modally and prints nothing.
        if (out && !m_source.CheckOPPendingRequests(m_source.IDNum())) {
            frmOPDPendingRequest warning;
            warning.setIDNum(m_source.IDNum());
            warning.setPatientName(m_source.PatientName());
            ui::restoreDefaultPointer();
            ui::execModal(warning);
            return;
        }
        // "N" unless the button asks the question.
        QString letterhead = QStringLiteral("N");
        if (asksLetterhead(out, index)) {
            ui::restoreDefaultPointer();
            letterhead = letterheadAnswer();
        }
        switch (index) {
        // Button 0 prints only on the in-patient screen. Button 6 prints the company statement on
        // the out-patient screen and the specific-period ledger on the in-patient one. Button 8
        // prints only on the in-patient screen, and unknown indices do nothing.
        case 0:
            if (!out)
                PrintBillingLetter();
            return;
        case 1:
            PrintLedgerByDate(letterhead);
            return;
        case 2:
            PrintLedgerByDepartment(letterhead);
            return;
        case 3:
            PrintLedgerByUser(letterhead);
            return;
        case 4:
            PrintSummary();
            return;
        case 5:
            PrintPackageDeal();
            return;
        case 6:
            if (out)
                PrintCompany();
            else
                PrintLedgerSpecificPeriod(letterhead);
            return;
        case 8:
            if (!out)
                PrintCompany();
            return;
        default:
            return;
        }
    });
}

void StatementCommands::PrintSummary()
{
    const auto &g = core::g();
    // Client NEKLI gets the footer window first, whichever format follows.
    if (isClient("NEKLI")) {
        ui::restoreDefaultPointer();
        core::openDialog(QStringLiteral("frmSOAFooter"), {{QStringLiteral("AdmissionNumber"), m_source.txtIDNum()}});
    }
    // The columnar setting is checked before the client: YUKE gets the PHIC summary only when the
    // setting is off.
    if (g.isSOAColumnar) {
        PrintSOAColumns();
        if (isClient("VELK"))
            PrintSOAHMO2();
    } else if (!isClient("YUKE")) {
        PrintSOABlock();
    } else {
        PrintPHICSummary();
    }
}

void StatementCommands::PrintPackageDeal()
{
    // The out-patient screen ignores the global columnar setting and uses columns unless the
    // client is JOR or ZANTIR.
    const bool columns = isOutPatient() ? !(isClient("JOR") || isClient("ZANTIR")) : core::g().isSOAColumnar;
    if (columns)
        PrintSOAColumnsPackage();
    else
        PrintSOABlockPackage();
}

QList<QPair<QString, QVariant>> StatementCommands::breakdownProperties()
{
    // The in-patient screen gives the Primary row of its receivable distribution.
    const bool out = isOutPatient();
    // The out-patient screen uses the source's own account, with an empty amount.
    const ReceivableRow primary = out ? ReceivableRow{m_source.AccountNum(), m_source.AccountName(), {}} : m_source.Receivables()[PrimaryRow];
    const QString account = primary.account;
    const QString name = primary.name;
    return {
        {QStringLiteral("AdmissionNumber"), m_source.IDNum()},
        {QStringLiteral("HospNumber"), m_source.HospNum()},
        {QStringLiteral("AccountNum"), account.trimmed()},
        {QStringLiteral("AccountName"), core::LTrim(name)},
    };
}

void StatementCommands::PrintCompany()
{
    const bool out = isOutPatient();
    const auto &g = core::g();
    const core::DialogProperties properties = breakdownProperties();
    // Grouped windows are used unless the client is KEPO or the global itemized-HMO setting is on.
    const bool byGroup = !isClient("KEPO") && !g.isHMOItemized;
    QString window;
    if (byGroup)
        window = isClient("VELK") ? QStringLiteral("frmSOABreakDownPartitionVer2") : QStringLiteral("frmSOABreakDownPartition");
    else
        window = !out && isClient("QAV") ? QStringLiteral("frmSOABreakdownPerItem_QAV") : QStringLiteral("frmSOABreakdownPerItem");
    ui::restoreDefaultPointer();
    // The statement follows however the window was closed.
    core::openDialog(window, properties);
    ui::Hourglass busy;
    // QAV prints columns after the per-item window on both screens, though only the in-patient
    // screen opens the QAV window.
    if (byGroup) {
        PrintSOAColumns();
        PrintSOAHMO2();
    } else if (isClient("QAV")) {
        PrintSOAColumns();
    } else {
        PrintDetailedHMO();
    }
}

// ---- the statement of one account of the receivable distribution --------------------------------

void StatementCommands::PrintAccountStatement(int row, const QString &caption)
{
    const StatementSource &s = m_source;
    const bool out = isOutPatient();
    const QString id = s.IDNum();
    // The split read once: every amount on the page is of one state of the bill.
    const std::array<ReceivableRow, ReceivableRows> receivables = s.Receivables();
    if (row < 0 || row >= ReceivableRows)
        return;
    const ReceivableRow printed = receivables[size_t(row)];

    // Twenty values, with the printed row's account and name in place of the source's.
    QVariantList list = {id,           printed.account, core::g().Address1, s.PatientName(), s.PatientAddress(),
                         printed.name, s.HospNum(),     s.AdmDate(),        s.DcrDate(),
                         out ? QStringLiteral("OPD") : s.Room(), out ? QString() : s.RoomRate(),
                         s.AdmTime(),  s.DcrTime(),     employeeName(),     s.BillingDate(), s.BillingTime(),
                         out ? QVariant::fromValue(db::Money()) : creditLimitAmount(s), hospitalTIN(s), hospitalContactNo(s),
                         userPosition()};
    m_reports.open(reportFile(QStringLiteral("\\StatementOfAccountSummarized_Multiple.rpt"),
                              QStringLiteral("\\HP_StatementOfAccountSummarized_Multiple.rpt")),
                   list);
    m_reports.subreport(QStringLiteral("HospitalBill"), {id});

    // The other accounts: names at 2 to 7 and amounts at 8 to 13, Primary first; the printed row's
    // own name empty and its amount 0.
    const int order[] = {PrimaryRow, companyRow(1), companyRow(2), companyRow(3), companyRow(4), companyRow(5)};
    // For example, the Company 2 menu prints row companyRow(2) = 1, the third entry of order. Its
    // name slot is left empty and its amount is zero, while the five other rows give their own.
    QVariantList names, amounts;
    for (int r : order) {
        if (r == row) {
            names << QString();
            amounts << QVariant::fromValue(db::Money());
            continue;
        }
        const ReceivableRow &other = receivables[size_t(r)];
        names << other.name;
        amounts << QVariant::fromValue(other.amount);
    }
    // Fourteen values: the ID number, an empty string, six names and six amounts.
    QVariantList fees = {id, QString()};
    fees << names << amounts;
    m_reports.subreport(QStringLiteral("MedicalFee"), fees);
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    ui::restoreDefaultPointer();
    m_reports.show(false, QStringLiteral("Summarized Statement Of Accounts (%1)").arg(caption), false, true);
}

void StatementCommands::mnuPrimaryAccount_Click()
{
    run([this] { PrintAccountStatement(PrimaryRow, QStringLiteral("Primary Account")); });
}

void StatementCommands::mnuCompany_Click(int n)
{
    // Checked here, before companyRow would index past its table.
    if (n < 1 || n > 5)
        return;
    run([this, n] { PrintAccountStatement(companyRow(n), QStringLiteral("Company %1").arg(n)); });
}

} // namespace statements
