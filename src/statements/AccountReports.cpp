// The billing screens' "Reports" pop-up: account reports and letters of the admission or visit on
// the screen, a few lists of the whole hospital, and the utility commands (footer, promissory note,
// refund request and voucher); "Utilities" holds the calculator.

#include "StatementCommands.h"

#include "StatementConventions.h"

#include "core/Calculator.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QWidget>

#include <optional>

namespace statements {

// Joins the three name boxes as "first, second third": boxes "A", "B", "C" give "A, B C". Empty
// boxes keep their separators, so three empty boxes give ", ".
QString StatementCommands::namesFromBoxes() const
{
    return m_source.txtPatientName(0) + QStringLiteral(", ") + m_source.txtPatientName(1) + QStringLiteral(" ")
           + m_source.txtPatientName(2);
}

// The report gets these values as a plain list with no names, so each value's position is what
// pairs it with the report. Reordering or inserting here shifts every value after it.
QVariantList StatementCommands::medicinesList() const
{
    const StatementSource &s = m_source;
    return {s.IDNum(),       core::g().Address1, s.PatientName(), s.PatientAddress(), s.AccountNum(),
            s.AccountName(), s.HospNum(),        s.AdmDate(),     s.DcrDate(),        s.Room(),
            s.RoomRate(),    s.AdmTime(),        s.DcrTime(),     s.BillingDate(),    s.BillingTime(),
            employeeName(),  creditLimitAmount(s), hospitalTIN(s), hospitalContactNo(s)};
}

// Rebuilt on every call, so whether the screen shows an in-patient or an out-patient at the moment
// of the click decides which entries exist. Each entry holds its menu name, report file, caption,
// two flags, an optional permission gate, and a producer that builds the report's values only when
// that report is run.
QList<StatementCommands::AccountReport> StatementCommands::accountReports()
{
    const StatementSource &s = m_source;
    const bool in = !isOutPatient();
    // Zero-padded month and day and a four-digit year, joined by slashes, taken at the moment the
    // report runs rather than when the table is built.
    auto today = [] { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); };
    QList<AccountReport> list;
    if (in) {
        list.append({QStringLiteral("mnuSC"), QStringLiteral("\\SCDiscountDetailed.rpt"), QStringLiteral("Senior Citizen Discount Details"),
                     false, false, nullptr, [this, &s, today]() -> std::optional<QVariantList> {
                         // Runs before the values are built, so the detail rows the report reads
                         // are loaded first.
                         PrepareSeniorDiscountDetails();
                         return QVariantList{s.IDNum(), s.AccountNum(), QStringLiteral("CF"), s.PatientName(), today()};
                     }});
        list.append({QStringLiteral("mnuHistory"), QStringLiteral("\\HistoryOfRoomAccomodation.rpt"), QStringLiteral("History Of Room Accomodation"),
                     true, true, nullptr, [&s]() -> std::optional<QVariantList> { return QVariantList{s.IDNum(), s.PatientName()}; }});
    }
    // Listed for both kinds of patient and keyed by hospital number, so it covers the patient
    // rather than one admission.
    list.append({QStringLiteral("mnuConfinementBalances"), QStringLiteral("\\ConfinementBalances.rpt"), QStringLiteral("Confinement Balances"),
                 true, true, nullptr, [&s]() -> std::optional<QVariantList> {
                     return QVariantList{s.HospNum(), core::g().Address1, s.PatientName(), s.PatientAddress(), QString(), QStringLiteral("FALSE")};
                 }});
    if (in) {
        list.append({QStringLiteral("mnuPendingRequest"), QStringLiteral("\\ListOfPendingRequest.RPT"), QStringLiteral("List Of Pending Requests"),
                     true, true, nullptr, [&s]() -> std::optional<QVariantList> { return QVariantList{s.IDNum(), core::g().Address1}; }});
        list.append({QStringLiteral("mnuListofMedicines"), QStringLiteral("\\StatementOfAccountPatientsLedgerCSOnly.rpt"),
                     QStringLiteral("Patient's List of Medicines"), true, true, nullptr,
                     [this]() -> std::optional<QVariantList> { return medicinesList(); }});
    }
    // Uses the typed ID box rather than IDNum(), so it follows whatever the box holds at the
    // moment of the click.
    list.append({QStringLiteral("mnuListofRequestsOrders"), QStringLiteral("\\ListofRequestOrders.rpt"), QStringLiteral("List of Requests / Orders"),
                 false, true, nullptr, [&s]() -> std::optional<QVariantList> { return QVariantList{s.txtIDNum()}; }});
    if (in) {
        list.append({QStringLiteral("mnuPatients"), QStringLiteral("\\PatientsOldAccounts.rpt"), QStringLiteral("Patient's Old Accounts"), true, true,
                     [] {
                         // The gate runs before the hourglass and before the values are built. A
                         // refusal shows its message, and runAccountReport then returns without
                         // opening anything.
                         if (core::HasUserRight(QStringLiteral("AKS")))
                             return true;
                         ui::msgBox(QStringLiteral("Sorry you are not allowed to process this option"), ui::Icon::Information);
                         return false;
                     },
                     [&s]() -> std::optional<QVariantList> {
                         // When no account name is found, company and address come back empty and
                         // the report gets two empty strings.
                         const auto [company, address] = oldAccountName(s.txtHospNum().trimmed());
                         return QVariantList{s.HospNum(), core::g().Address1, company, address, QStringLiteral("P")};
                     }});
        list.append({QStringLiteral("mnuCloseOpenAccountHistory"), QStringLiteral("\\CloseOpenHistory.rpt"), QStringLiteral("Close / Open Account History"),
                     true, false, nullptr, [&s]() -> std::optional<QVariantList> { return QVariantList{s.IDNum(), s.PatientName()}; }});
        list.append({QStringLiteral("mnuCashBasisHistory"), QStringLiteral("\\CashBasisHistory.rpt"), QStringLiteral("Cash Basis History"),
                     true, false, nullptr, [&s]() -> std::optional<QVariantList> { return QVariantList{s.IDNum(), s.PatientName()}; }});
        list.append({QStringLiteral("mnuListOfAdmission"), QStringLiteral("\\AdmissionsWithClosedBills.RPT"),
                     QStringLiteral("List of Admissions With Closed Bills"), true, true, nullptr,
                     []() -> std::optional<QVariantList> { return QVariantList{core::g().Address1}; }});
    }
    list.append({QStringLiteral("mnuCashBasisNotice"), QStringLiteral("\\CashBasisNotice.rpt"), QStringLiteral("CASH BASIS NOTICE"), true, true,
                 nullptr, [this, &s]() -> std::optional<QVariantList> {
                     // It states the bill: not while a discount of it is stale.
                     refuseStaleDiscount();
                     // The typed text goes to the report unchanged; Cancel gives the empty text.
                     const QString date = ui::inputBox(QStringLiteral("Please enter the DATE when the Request for Payment was sent."),
                                                       QStringLiteral("Date"), QString());
                     // The date goes into the list exactly as typed, even if it is empty or not a
                     // date.
                     return QVariantList{namesFromBoxes(), s.txtIDNum(), s.Room(), date, s.TotalHospBill()};
                 }});
    list.append({QStringLiteral("mnuWelcomeLetter"), QStringLiteral("\\WelcomeLetter.rpt"), QStringLiteral("WELCOME LETTER"), true, true, nullptr,
                 [this, &s]() -> std::optional<QVariantList> { return QVariantList{namesFromBoxes(), s.txtIDNum(), s.Room()}; }});
    // The only entry listed only for out-patients. Every other entry is either listed for both
    // kinds or only for in-patients.
    if (!in)
        list.append({QStringLiteral("mnuListOfDailyCensus"), QStringLiteral("\\ListOfDailyCensus.RPT"), QStringLiteral("List of Daily Census"), true,
                     true, nullptr, []() -> std::optional<QVariantList> { return QVariantList{core::g().Address1}; }});
    if (in)
        list.append({QStringLiteral("mnuPackageDealBreakdown"), QStringLiteral("\\ReportPackageBreakdownPatient.RPT"), QStringLiteral("Package"), true,
                     true, nullptr, [&s]() -> std::optional<QVariantList> { return QVariantList{s.IDNum()}; }});
    // Listed for both kinds of patient, unlike the letters and histories above it that are listed
    // only for in-patients.
    list.append({QStringLiteral("mnuRequestRefund"), QStringLiteral("\\RequestRefund.rpt"), QStringLiteral("Request for Refund"), true, false, nullptr,
                 [&s]() -> std::optional<QVariantList> {
                     return QVariantList{s.IDNum(), s.PatientName(), s.AdmDate(), employeeName(), userPosition(), s.AttendingDoctor()};
                 }});
    return list;
}

// Builds the table and takes the first entry whose name matches. An unknown name matches nothing,
// so nothing runs. The gate, the hourglass, the values, opening the report and showing it happen
// in that order, and each early return leaves the report unopened.
bool StatementCommands::runAccountReport(const QString &item)
{
    return ui::guard([&] {
        for (const AccountReport &r : accountReports()) {
            if (r.item != item)
                continue;
            if (r.allowed && !r.allowed())
                return;
            // The hourglass is created only for flagged entries. It lives until this lambda
            // returns, so the busy pointer covers both building the values and opening the report.
            std::optional<ui::Hourglass> busy;
            if (r.hourglass)
                busy.emplace();
            // Each producer in this table returns a list, but an empty optional from a producer
            // would abandon the report before anything opens.
            const std::optional<QVariantList> values = r.values();
            if (!values)
                return;
            // Every file name in the table starts with a backslash, so it is appended directly to
            // ReportsPath without adding a separator.
            m_reports.open(core::g().ReportsPath + r.file, *values);
            // For a modal report, the normal pointer is restored before show. The hourglass object
            // is still alive at this point, and without this step the user would wait in the modal
            // report under a busy pointer.
            if (r.modal)
                ui::restoreDefaultPointer();
            m_reports.show(false, r.caption, false, r.modal);
            return;
        }
    });
}

void StatementCommands::PrepareSeniorDiscountDetails()
{
    // If any detail row for this ID exists, the method returns at once. The load therefore runs
    // only while the table holds no rows for the ID, and later runs reuse the rows already there.
    db::Connection &c = core::userConnection();
    const QString id = m_source.IDNum();
    if (!c.execute(db::Statement("select top 1 * from Billing..tbBillSeniorDiscountDetails where IDNum = ?").arg(id)).eof())
        return;
    // An all-digit ID reads the in-patient view, and an ID with any other character reads the
    // out-patient one.
    const QString view = core::IsNumeric(id) ? QStringLiteral("BILLING..BillingOthersSOA") : QStringLiteral("BILLING..OPBillingOthersSOA");
    db::Recordset total = c.execute(
        db::Statement(QStringLiteral("select isnull(sum(Amount), 0) as Amount from %1 where IDNum = ? and RevenueID = 'CF'").arg(view)).arg(id));
    // isnull makes the sum 0 even when there are no rows, so an ID with no CF charges, or with
    // charges that total zero, loads nothing.
    if (!total.eof() && total.money(QStringLiteral("Amount")) != db::Money()) {
        // The write scope is held only around the load call and ends at the closing brace.
        const core::UngatedWrite work(c, core::Ungated::ReportWork);
        c.execute(db::Statement("BILLING..spBilling_LoadSeniorDiscountDetails ?").arg(id));
    }
}

// Reads only the first row the procedure returns. No row gives two empty strings rather than an
// error.
std::pair<QString, QString> StatementCommands::oldAccountName(const QString &hospNum)
{
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_PARS_GetAccountName ?").arg(hospNum));
    if (rs.eof())
        return {QString(), QString()};
    return {rs.text(QStringLiteral("Company")), rs.text(QStringLiteral("Address"))};
}

void StatementCommands::mnuListOfDischarges_Click()
{
    ui::guard([this] {
        // One dialog: a second request brings the open one forward.
        core::openDialog(QStringLiteral("frmReportDate"), {{QStringLiteral("ReportType"), QStringLiteral("List of Daily Discharges")}},
                         core::OpenMode::Modeless);
    });
}

// Opens through the shared core start-up, not through the main window's calculatorProgram setting.
void StatementCommands::mnuCalculator_Click()
{
    ui::guard([] { core::startCalculator(); });
}

// Passes the typed ID box, while the promissory note below passes IDNum(). The two values can
// differ while the box is being edited.
void StatementCommands::mnuSOAFooter_Click()
{
    ui::guard([this] {
        core::openDialog(QStringLiteral("frmSOAFooter"), {{QStringLiteral("AdmissionNumber"), m_source.txtIDNum()},
                                                          {QStringLiteral("Save"), QVariant::fromValue(core::Save::StatementFooter)}});
    });
}

void StatementCommands::mnuPromisoryNote_Click()
{
    ui::guard([this] {
        core::openDialog(QStringLiteral("frmPromisory"), {{QStringLiteral("AdmissionNumber"), m_source.IDNum()},
                                                          {QStringLiteral("HospNum"), m_source.HospNum()},
                                                          {QStringLiteral("PatientName"), m_source.PatientName()},
                                                          {QStringLiteral("Address"), m_source.PatientAddress()},
                                                          {QStringLiteral("TelNum"), m_source.TelNumber()}});
    });
}

void StatementCommands::mnuRefundVoucher_Click()
{
    ui::guard([this] {
        // When the billing component is missing, the throw happens before any dialog opens, so no
        // voucher window appears.
        auto *billing = core::g().BillingClass;
        if (!billing)
            throw db::DbError(QStringLiteral("The billing component is not connected."));
        core::DialogProperties p{{QStringLiteral("IDNum"), m_source.txtIDNum()},
                                 {QStringLiteral("HospNum"), m_source.txtHospNum()},
                                 {QStringLiteral("AccountNum"), m_source.AccountNum()}};
        // The bill as the billing component computes it now, not the total the screen shows.
        p.append({QStringLiteral("HospitalBill"), QVariant::fromValue(billing->TotalBill(m_source.IDNum()))});
        // The window is opened first and only then looked up by name, because there is nothing to
        // connect to before it exists.
        core::openDialog(QStringLiteral("frmRefundVoucher"), p, core::OpenMode::Modeless);
        // The voucher window belongs to another area: it is met by its signal's name.
        if (QWidget *voucher = core::openWindow(QStringLiteral("frmRefundVoucher")))
            QObject::connect(voucher, SIGNAL(voucherIssued(QString)), this, SLOT(refundVoucherIssued(QString)), Qt::UniqueConnection);
    });
}

void StatementCommands::refundVoucherIssued(const QString &idNum)
{
    ui::guard([this, &idNum] {
        // A voucher for any other admission is ignored. The ID match ignores case, so "a1" and
        // "A1" count as the same admission.
        if (idNum.compare(m_source.IDNum(), Qt::CaseInsensitive) == 0)
            m_source.cmdRefresh_Click();
    });
}

// Report items only name a table entry, and runAccountReport looks that name up again at click
// time. Each name here must therefore match an entry that accountReports lists for the same kind
// of patient, or the click does nothing; every report name used below does match. The other items
// call their handlers directly.
void StatementCommands::addReportItems(QList<Item> &items)
{
    const QString reports = QStringLiteral("mnuReports");
    // The item name is captured by value, so each menu closure keeps its own name after this
    // loop-free list is built.
    auto report = [this](const QString &item) { return [this, item] { runAccountReport(item); }; };
    const bool in = !isOutPatient();
    const QString footer = QStringLiteral("mnuSOAFooter"), promissory = QStringLiteral("mnuPromisoryNote"),
                  request = QStringLiteral("mnuRequestRefund"), voucher = QStringLiteral("mnuRefundVoucher");
    if (in) {
        // The menu text can differ from the report window's caption in the table: here "Form"
        // appears in the menu and "Details" in the window.
        items.append({QStringLiteral("mnuSC"), reports, QStringLiteral("Senior Citizen Discount Form"), report(QStringLiteral("mnuSC"))});
        items.append({footer, reports, QStringLiteral("SOA Footer"), [this] { mnuSOAFooter_Click(); }});
        items.append({promissory, reports, QStringLiteral("Promissory Note"), [this] { mnuPromisoryNote_Click(); }});
        items.append({request, reports, QStringLiteral("Request for Refund"), report(request)});
        items.append({voucher, reports, QStringLiteral("Refund Voucher"), [this] { mnuRefundVoucher_Click(); }});
        items.append({QStringLiteral("mnuHistory"), reports, QStringLiteral("History Of Room Accomodation"), report(QStringLiteral("mnuHistory"))});
        items.append({QStringLiteral("mnuConfinementBalances"), reports, QStringLiteral("Confinement Balances"), report(QStringLiteral("mnuConfinementBalances"))});
        items.append({QStringLiteral("mnuPendingRequest"), reports, QStringLiteral("List of Pending Requests"), report(QStringLiteral("mnuPendingRequest"))});
        items.append({QStringLiteral("mnuListofMedicines"), reports, QStringLiteral("List of Medicines"), report(QStringLiteral("mnuListofMedicines"))});
        items.append({QStringLiteral("mnuListofRequestsOrders"), reports, QStringLiteral("List of Orders/Requests"), report(QStringLiteral("mnuListofRequestsOrders"))});
        items.append({QStringLiteral("mnuPatients"), reports, QStringLiteral("Patient's Old Accounts"), report(QStringLiteral("mnuPatients"))});
        items.append({QStringLiteral("mnuCloseOpenAccountHistory"), reports, QStringLiteral("Close/Open History"), report(QStringLiteral("mnuCloseOpenAccountHistory"))});
        items.append({QStringLiteral("mnuCashBasisHistory"), reports, QStringLiteral("Cash Basis History"), report(QStringLiteral("mnuCashBasisHistory"))});
        items.append({QStringLiteral("mnuListOfAdmission"), reports, QStringLiteral("List Of Admissions With Closed Bills"), report(QStringLiteral("mnuListOfAdmission"))});
        // Not in the report table: it opens the report-date dialog directly.
        items.append({QStringLiteral("mnuListOfDischarges"), reports, QStringLiteral("List of Discharges for the Day"), [this] { mnuListOfDischarges_Click(); }});
        items.append({QStringLiteral("mnuCashBasisNotice"), reports, QStringLiteral("Cash Basis Notice"), report(QStringLiteral("mnuCashBasisNotice"))});
        items.append({QStringLiteral("mnuWelcomeLetter"), reports, QStringLiteral("Welcome Letter"), report(QStringLiteral("mnuWelcomeLetter"))});
        // The only report item placed under mnuSOAOptions rather than under mnuReports.
        items.append({QStringLiteral("mnuPackageDealBreakdown"), QStringLiteral("mnuSOAOptions"), QStringLiteral("Package Deal Breakdown"),
                      report(QStringLiteral("mnuPackageDealBreakdown"))});
    } else {
        items.append({footer, reports, QStringLiteral("SOA Footer"), [this] { mnuSOAFooter_Click(); }});
        items.append({request, reports, QStringLiteral("Request for Refund"), report(request)});
        items.append({voucher, reports, QStringLiteral("Refund Voucher"), [this] { mnuRefundVoucher_Click(); }});
        items.append({promissory, reports, QStringLiteral("Promisory Note"), [this] { mnuPromisoryNote_Click(); }});
        items.append({QStringLiteral("mnuConfinementBalances"), reports, QStringLiteral("Confinement Balances"), report(QStringLiteral("mnuConfinementBalances"))});
        // Only out-patients get the daily census, matching the table, which lists it only in that
        // case.
        items.append({QStringLiteral("mnuListOfDailyCensus"), reports, QStringLiteral("List of Daily Census"), report(QStringLiteral("mnuListOfDailyCensus"))});
        items.append({QStringLiteral("mnuListofRequestsOrders"), reports, QStringLiteral("List of Requests / Orders"), report(QStringLiteral("mnuListofRequestsOrders"))});
        items.append({QStringLiteral("mnuWelcomeLetter"), reports, QStringLiteral("Welcome Letter"), report(QStringLiteral("mnuWelcomeLetter"))});
        items.append({QStringLiteral("mnuCashBasisNotice"), reports, QStringLiteral("Cash Basis Notice"), report(QStringLiteral("mnuCashBasisNotice"))});
    }
    // Added for both kinds of patient, under mnuUtilities rather than mnuReports.
    items.append({QStringLiteral("mnuCalculator"), QStringLiteral("mnuUtilities"), QStringLiteral("Calculator"), [this] { mnuCalculator_Click(); }});
}

} // namespace statements
