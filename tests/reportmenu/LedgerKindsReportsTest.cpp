#include "core/Globals.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportsFolder.h"
#include "reports/ReportRoutines.h"

#include "support/DemoSession.h"

#include <QDate>

#include <gtest/gtest.h>

// Every report with a money column, filled over a period that holds one stay with a line of every
// kind, each column against the ledger classed by hand: a doctor's share of the discount is a
// discount, a refund is no sale, and the VAT exempted comes off the net.

namespace {

// A senior citizen's admission from 06/10/2027 to 06/12/2027 (the demo hospital has nothing then):
//   sales        PH 1,120.00 and RB 2,240.00 (06/10), LB 100.00 (06/12), Dr. DR27's fee 1,000.00 and its
//                VAT 120.00: hospital 3,460.00, fees 1,120.00, in all 4,580.00
//   discount     'CF' 600.00 (PH 200.00, RB 400.00) and the doctor's share 'FD' 200.00 (06/11):
//                800.00, saved on 06/11 with the VAT it exempted (PH 120.00, RB 240.00, the fee's 120.00)
//   VAT exempt   'VT' 360.00 and the fee's 'VT' 120.00: 480.00
//   PhilHealth   'PC' 500.00
//   settled      payment 3,000.00, deposit applied 100.00, allocation 50.00: 3,150.00
//   refunds      a voucher's 'RV' 400.00 and a Medicare refund '99' 50.00: 450.00 given back
//   balance      4,580.00 - 800.00 - 480.00 - 500.00 - 3,150.00 + 450.00 = 100.00
const char *const kStay = "270601";

db::Money money(const char *text) { return *db::Money::parse(QString::fromLatin1(text)); }

struct Line {
    const char *date, *ref, *revenue, *item;
    const char *amount;
    const char *drCr, *lgrp;
};

const Line kLines[] = {
    {"2027-06-10 09:00:00", "CS1", "PH", "MED1", "1120.00", "D", "H"},
    {"2027-06-10 09:00:00", "CS2", "RB", "", "2240.00", "D", "H"},
    {"2027-06-10 10:00:00", "PF1", "MD", "DR27", "1000.00", "P", "F"},
    {"2027-06-10 10:00:00", "PF1", "VT", "DR27", "120.00", "P", "F"},
    {"2027-06-11 08:00:00", "D2701", "CF", "", "600.00", "C", "D"},
    {"2027-06-11 08:00:00", "D2701", "FD", "DR27", "200.00", "P", "S"},
    {"2027-06-11 08:00:00", "D2701", "VT", "", "360.00", "C", "D"},
    {"2027-06-11 08:00:00", "D2701", "VT", "DR27", "120.00", "C", "D"},
    {"2027-06-11 09:00:00", "PHIC1", "PC", "RB", "500.00", "C", "D"},
    {"2027-06-11 10:00:00", "OR2701", "PY", "", "3000.00", "C", "S"},
    {"2027-06-11 10:00:00", "DP2701", "DP", "", "100.00", "C", "S"},
};
// Posted once the voucher stands: the refunds and a late charge; then the allocation, which takes no
// more than the patient still owes (150.00 by then).
const Line kLaterLines[] = {
    {"2027-06-12 08:00:00", "00027001B", "RV", "", "400.00", "D", "H"},
    {"2027-06-12 08:00:00", "MR2701", "99", "", "50.00", "D", "H"},
    {"2027-06-12 09:00:00", "CS3", "LB", "CBC", "100.00", "D", "H"},
    {"2027-06-11 10:00:00", "AL2701", "HM801", "", "50.00", "C", "S"},
};

class LedgerKindsInReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldReports = qgetenv("BILLING_REPORTS_DIR");
        qputenv("BILLING_REPORTS_DIR", REPORTS_FOLDER);
        session = std::make_unique<testing_support::DemoSession>();
        core::g().ReportsPath = reportengine::reportsFolder();
        db::Connection &c = session->connection();
        c.execute(db::Statement("insert into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, SeniorCitizenID) "
                                "values ('T27001', 'KIND', 'LEDGER', 'A', 'SC-27001')"));
        c.execute(db::Statement("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) values ('DR27', 'FEES', 'DOCTOR')"));
        c.execute(db::Statement("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, AttendingDoctor1, AccountNum, PatientClass) "
                                "values (?, 'T27001', '2027-06-10 08:00:00', 'DR27', '', 'S')")
                      .arg(QString::fromLatin1(kStay)));
        for (const Line &l : kLines)
            post(l);
        // What the discount was saved on, per department, with the VAT it exempted.
        for (const auto &[revenue, gross, vat, discount] :
             {std::tuple{"PH", "1120.00", "120.00", "200.00"}, std::tuple{"RB", "2240.00", "240.00", "400.00"},
              std::tuple{"MD", "1000.00", "0.00", "200.00"}})
            c.execute(db::Statement("insert into Billing..tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, "
                                    "Gross, VATExempt, Discount, RefNum, TransDate) values (?, 'T27001', 'SC-27001', ?, ?, ?, ?, "
                                    "'D2701', '2027-06-11 08:00:00')")
                          .arg(QString::fromLatin1(kStay))
                          .arg(QString::fromLatin1(revenue))
                          .num(money(gross))
                          .num(money(vat))
                          .num(money(discount)));
        // The voucher takes the number its series issued last.
        c.execute(db::Statement("delete from Billing..tbBillRefundVoucherNumber"));
        c.execute(db::Statement("insert into Billing..tbBillRefundVoucherNumber (LastRVNum) values (27001)"));
        c.execute(db::Statement("insert into Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) "
                                "values ('00027001B', ?, 'T27001', 400, 'A', '2027-06-12 08:00:00')")
                      .arg(QString::fromLatin1(kStay)));
        for (const Line &l : kLaterLines)
            post(l);
        // Its package deal: two items, and the deal's own summary row (no revenue code).
        c.execute(db::Statement(
                      "insert into Billing..tbPackage_Transaction (IDNum, HospNum, PackageID, RevenueID, ItemID, Description, Quantity, "
                      "Amount, ActualQuantity, ActualAmount, RefNum, TransDate, RowKind) values "
                      "(?, 'T27001', 'PKG27', 'PH', 'MED1', 'PARACETAMOL', 1, 1000, 1, 1120, 'PK27', '2027-06-10 08:00:00', 'A'), "
                      "(?, 'T27001', 'PKG27', 'RB', '', 'ROOM AND BOARD', 2, 2000, 2, 2240, 'PK27', '2027-06-10 08:00:00', 'A'), "
                      "(?, 'T27001', 'PKG27', '', '', 'MATERNITY PACKAGE', 0, 2500, 0, 2500, 'PK27', '2027-06-10 08:00:00', 'S')")
                      .arg(QString::fromLatin1(kStay))
                      .arg(QString::fromLatin1(kStay))
                      .arg(QString::fromLatin1(kStay)));
        c.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = '2027-06-12 10:00:00', "
                                "DcrDate = '2027-06-12 11:00:00' where IDNum = ?")
                      .arg(QString::fromLatin1(kStay)));
    }
    void TearDown() override
    {
        session.reset();
        qputenv("BILLING_REPORTS_DIR", m_oldReports);
    }
    void post(const Line &l)
    {
        session->connection().execute(
            db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                          "Amount, DrCr, Lgrp, TransDate) values ('I', ?, 'T27001', ?, ?, ?, 1, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(kStay))
                .arg(QString::fromLatin1(l.ref))
                .arg(QString::fromLatin1(l.revenue))
                .arg(QString::fromLatin1(l.item))
                .num(money(l.amount))
                .arg(QString::fromLatin1(l.drCr))
                .arg(QString::fromLatin1(l.lgrp))
                .arg(QString::fromLatin1(l.date)));
    }

    std::unique_ptr<testing_support::DemoSession> session;

private:
    QByteArray m_oldReports;
};

// One money column of one report: its rows summed (those of the stay where the report lists stays
// of every period).
struct Column {
    const char *file;
    QVariantList parameters;
    const char *column;
    const char *expected;
};

// Each column's rows summed against what the hand classification gives.
template <size_t N>
void expectColumns(const Column (&columns)[N], const char *stay = kStay)
{
    for (const Column &c : columns) {
        SCOPED_TRACE(std::string(c.file) + " " + c.column);
        try {
            reports::OpenReport(QStringLiteral("\\") + QString::fromLatin1(c.file), c.parameters);
            const auto document = reports::fillReport(*core::g().CurrentReport);
            ASSERT_FALSE(document->tables.isEmpty());
            const db::Recordset &rows = document->tables[0].rows;
            ASSERT_GE(rows.fieldIndex(QString::fromLatin1(c.column)), 0);
            const int idColumn = rows.fieldIndex(QStringLiteral("IDNum"));
            db::Money sum;
            for (int r = 0; r < rows.recordCount(); ++r) {
                if (idColumn >= 0 && rows.stringAt(r, idColumn) != QLatin1String(stay))
                    continue;
                const QVariant v = rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(c.column)));
                if (!v.isNull())
                    sum += db::Money::fromVariant(v);
            }
            EXPECT_EQ(sum.toString(), money(c.expected).toString());
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace

TEST_F(LedgerKindsInReports, EveryMoneyColumnIsItsKindOfLine)
{
    const QDate start(2027, 6, 10), end(2027, 6, 12), day(2027, 6, 10);
    const QString hospital = QStringLiteral("St. Raphael Medical Center"), city = QStringLiteral("TARLAC CITY"),
                  clerk = QStringLiteral("JOANNA P. MANALO"), all = QStringLiteral("ALL"), any = QStringLiteral("[ALL]");
    const QVariantList income{start, all, QStringLiteral("A"), end, QString()};
    const QVariantList inPatients{start, all, QStringLiteral("I"), end, QString()};
    const QVariantList accounting{start, QStringLiteral("All"), QStringLiteral("I"), end, clerk, clerk};
    const QVariantList discounts{start, end, any, hospital, city};
    const QVariantList period{start, end, hospital, city, clerk};
    const QVariantList doctors{start, end, hospital, city, clerk, clerk};
    const Column columns[] = {
        // Sales alone: no refund ('RV', '99') is income.
        {"DailyRevenueChargesGross.rpt", income, "Amount", "4580.00"},
        {"DailyRevenueChargesGrossOC.rpt", income, "Amount", "4580.00"},
        {"DailyRevenueChargesGross_Acctng.rpt", income, "Amount", "4580.00"},
        {"DailyRevenueChargesSummaryGross.rpt", income, "Total", "4580.00"},
        {"DailyRevenueChargesSummaryGross_Acctng.rpt", income, "Total", "4580.00"},
        {"DailyCharges_Summary_Acctng.rpt", accounting, "Amount", "4580.00"},
        {"DailyCharges_Detailed_Acctng.rpt", accounting, "Amount", "4580.00"},
        {"DailyAuditTrail.rpt", {day, city, QStringLiteral("I")}, "Amount", "4480.00"},
        {"DailyIncomeSummary.rpt", {day, city, QStringLiteral("I")}, "Net", "4480.00"},
        {"MonthlyIncomeSummary.rpt", {start, end, QStringLiteral("I"), city}, "Net", "4580.00"},
        {"ComparativeReport.rpt", period, "InPatientBill", "3460.00"},
        {"ComparativeReport.rpt", period, "ProfessionalFee", "1120.00"},
        {"ComparativeReport.rpt", period, "Total", "4580.00"},
        {"DoctorsPerformanceReport.rpt", {start, end, QStringLiteral("I"), city}, "Hospital", "3460.00"},
        {"DoctorsPerformanceReport.rpt", {start, end, QStringLiteral("I"), city}, "Total", "4580.00"},
        {"DailyDoctorsPerformance.rpt", doctors, "HospitalBill", "3460.00"},
        {"DailyDoctorsPerformance.rpt", doctors, "Total", "4580.00"},
        {"DailyDoctorsPerformanceDetailed.rpt", doctors, "Total", "4580.00"},
        // Net: gross less the period's discount (the doctor's share with it) and the VAT it exempted.
        {"DailyRevenueCharges.rpt", income, "Gross", "4580.00"},
        {"DailyRevenueCharges.rpt", income, "Discount", "800.00"},
        {"DailyRevenueCharges.rpt", income, "VATExempt", "480.00"},
        {"DailyRevenueCharges.rpt", income, "Net", "3300.00"},
        {"DailyRevenueChargesOC.rpt", inPatients, "Net", "3300.00"},
        {"DailyRevenueChargesSummary.rpt", income, "Discount", "800.00"},
        {"DailyRevenueChargesSummary.rpt", income, "Net", "3300.00"},
        {"DailyRevenueChargesSummary.rpt", {day, all, QStringLiteral("A"), day, QString()}, "Discount", "0.00"},
        {"DailyRevenueChargesSummary.rpt", {QDate(2027, 6, 11), all, QStringLiteral("A"), QDate(2027, 6, 11), QString()}, "Discount",
         "800.00"},
        // The discount reports: the doctors' share is part of the senior citizen's discount.
        {"ScheduleofDiscounts.rpt", discounts, "Amount", "800.00"},
        {"SummaryofDiscounts.rpt", discounts, "InPatient", "800.00"},
        {"SummaryOfCashDiscounts.rpt", discounts, "Total", "800.00"},
        {"ReportPatientWithDiscountByDcrDate.rpt", period, "Amount", "800.00"},
        // A stay's bill: the share is a discount, not a payment; a refund is money given back.
        {"WeeklyHospitalBillReport.rpt", period, "HospitalBill", "3460.00"},
        {"WeeklyHospitalBillReport.rpt", period, "ProfessionalFee", "1120.00"},
        {"WeeklyHospitalBillReport.rpt", period, "Deductions", "1780.00"},
        {"WeeklyHospitalBillReport.rpt", period, "Payments", "2700.00"},
        {"WeeklyHospitalBillReport.rpt", period, "Balance", "100.00"},
        {"BillingDischargesProoflist.rpt", {start, end, 0, hospital, city}, "Deductions", "1780.00"},
        {"BillingDischargesProoflist.rpt", {start, end, 0, hospital, city}, "Payments", "2700.00"},
        {"BillingDischargesProoflist.rpt", {start, end, 0, hospital, city}, "Balance", "100.00"},
        {"ListOfAccountStatus.rpt", {city}, "HospitalBill", "3460.00"},
        {"ListOfAccountStatus.rpt", {city}, "Deductions", "1780.00"},
        {"ListOfAccountStatus.rpt", {city}, "Payments", "2700.00"},
        {"ListOfAccountStatus.rpt", {city}, "Balance", "100.00"},
        // At a cut-off: the stay in the hospital then, discharged since, with its lines up to then.
        {"PatientsAccountStatusReportByName_WithCutOff.rpt", {city, QDate(2027, 6, 11)}, "Charges", "4480.00"},
        {"PatientsAccountStatusReportByName_WithCutOff.rpt", {city, QDate(2027, 6, 11)}, "Credits", "4930.00"},
        {"PatientsAccountStatusReportByName_WithCutOff.rpt", {city, QDate(2027, 6, 11)}, "Balance", "-450.00"},
        // A doctor's fee: its VAT is no fund money, and what a discount exempted of it is no VAT due.
        {"ResidentFund.rpt", period, "Amount", "1000.00"},
        {"MonthlyDoctorSummary.rpt", {start, end, QStringLiteral("I"), city}, "Fee", "1000.00"},
        {"MonthlyDoctorSummary.rpt", {start, end, QStringLiteral("I"), city}, "VAT", "0.00"},
        {"DailyDoctorSummary.rpt", {day, city, QStringLiteral("I")}, "VAT", "120.00"},
        // The package's items against what was used, its summary rows (the deal) not added in.
        {"ReportPackageBreakdownPatient.RPT", {QString::fromLatin1(kStay)}, "Amount", "3000.00"},
        {"ReportPackageBreakdownPatient.RPT", {QString::fromLatin1(kStay)}, "ActualAmount", "3360.00"},
    };
    expectColumns(columns);
}

// The billing letter asks the account it is addressed to for that account's part: an HMO its shares
// still owed, the patient what the HMOs' parts leave of the balance; the parts add up to the balance.
TEST_F(LedgerKindsInReports, TheBillingLetterAsksEachAccountForItsOwnPart)
{
    db::Connection &c = session->connection();
    // A demo stay whose HMO shares are still owed in part.
    const QString stay = c.execute(db::Statement("select min(IDNum) from Billing..vwBillHMOShares where Owed > 0")).value(0).toString();
    ASSERT_FALSE(stay.isEmpty());
    const db::Recordset hmos = c.execute(
        db::Statement("select AccountNum, sum(Owed) as Owed from Billing..vwBillHMOShares where IDNum = ? group by AccountNum").arg(stay));
    const db::Money balance = db::Money::fromVariant(
        c.execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(stay)).value(0));
    const QString patient =
        c.execute(db::Statement("select HospNum from Patient_Data..tbPatient where IDNum = ?").arg(stay)).value(0).toString();
    QList<std::pair<QString, db::Money>> accounts;
    db::Money owed;
    for (int r = 0; r < hmos.recordCount(); ++r) {
        accounts.append({hmos.stringAt(r, 0), db::Money::fromVariant(hmos.valueAt(r, 1))});
        owed += accounts.last().second;
    }
    ASSERT_GT(owed, db::Money()) << "the demo stay has HMO shares still owed";
    accounts.append({patient, balance - owed});
    db::Money parts;
    for (const auto &[account, expected] : accounts) {
        SCOPED_TRACE(account.toStdString());
        reports::OpenReport(QStringLiteral("\\BillingLetter.rpt"), {stay, account});
        const auto document = reports::fillReport(*core::g().CurrentReport);
        ASSERT_FALSE(document->dataSets.isEmpty());
        const db::Recordset &rows = document->dataSets[0];
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(db::Money::fromVariant(rows.valueAt(0, rows.fieldIndex(QStringLiteral("Balance")))).toString(), balance.toString());
        const db::Money due = db::Money::fromVariant(rows.valueAt(0, rows.fieldIndex(QStringLiteral("AmountDue"))));
        EXPECT_EQ(due.toString(), expected.toString());
        parts += due;
    }
    EXPECT_EQ(parts.toString(), balance.toString());
}

// The account-status reports without a cut-off list the patients in the hospital now, every line so
// far classed as their siblings with a cut-off class it: a refund takes from the credits, never adds
// to the charges.
TEST_F(LedgerKindsInReports, TheAccountStatusWithoutACutOffCountsNoRefundAsACharge)
{
    session->connection().execute(db::Statement("update Patient_Data..tbPatient set DcrDate = null where IDNum = ?").arg(QString::fromLatin1(kStay)));
    const QString city = QStringLiteral("TARLAC CITY");
    const QDate asOf(2027, 6, 12);
    const QVariantList now{city, asOf};  // the report's date: the stay's last day
    const QVariantList byStation{city, asOf, asOf, 0};
    const Column columns[] = {
        {"PatientsAccountStatusReportByName.rpt", now, "Charges", "4580.00"},
        {"PatientsAccountStatusReportByName.rpt", now, "Credits", "4480.00"},
        {"PatientsAccountStatusReportByName.rpt", now, "Balance", "100.00"},
        {"PatientsAccountStatusReportByAccountLimit.rpt", now, "Charges", "4580.00"},
        {"PatientsAccountStatusReportByBalance.rpt", now, "Credits", "4480.00"},
        {"PatientsAccountStatusReportByCompany.rpt", now, "Charges", "4580.00"},
        {"PatientsAccountStatusReportByStation.rpt", byStation, "Charges", "4580.00"},
        {"PatientsAccountStatusReportByStation.rpt", byStation, "Credits", "4480.00"},
        {"PatientsAccountStatusReportByStation.rpt", byStation, "Balance", "100.00"},
        // With its flag, the lines up to the day: those of 06/12 (the refunds, the late charge) left out.
        {"PatientsAccountStatusReportByStation.rpt", QVariantList{city, asOf, QDate(2027, 6, 11), 1}, "Charges", "4480.00"},
        {"PatientsAccountStatusReportByStation.rpt", QVariantList{city, asOf, QDate(2027, 6, 11), 1}, "Credits", "4930.00"},
    };
    expectColumns(columns);
}

// A request reversed through its reversal (the same slip and item, a negative amount) is one
// request, at what it comes to.
TEST_F(LedgerKindsInReports, ARequestAndItsReversalAreOneRequest)
{
    db::Connection &c = session->connection();
    // The bill recalled for the reversal.
    c.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = null where IDNum = ?").arg(QString::fromLatin1(kStay)));
    post({"2027-06-12 10:00:00", "CS3", "LB", "CBC", "-100.00", "D", "H"});
    c.execute(db::Statement("update Billing..tbBillDailyBill set RequestDocID = 'DR27' where IDNum = ? and RefNum = 'CS3'")
                  .arg(QString::fromLatin1(kStay)));
    const QVariantList period{QDate(2027, 6, 10), QDate(2027, 6, 12), QStringLiteral("[ALL]"), QStringLiteral("St. Raphael Medical Center"),
                              QStringLiteral("TARLAC CITY")};
    const Column columns[] = {
        {"DoctorBusinessVolume.rpt", period, "Requests", "1"},
        {"DoctorBusinessVolume.rpt", period, "Amount", "0.00"},
    };
    expectColumns(columns);
}

// A stay whose amounts are whole pesos (stored as whole numbers) with two refund vouchers: one of
// type A (its 'RV' line) and one of type E (its 'RV' line and the offsetting 'CA' line, taking back
// the outside laboratory's charge):
//   sales     CA 200.00, LB 430.00, PH 900.00, RB 1,500.00: 3,030.00
//   credits   payment 6,000.00 less refunds 2,500.00 + 200.00 - 200.00: 3,500.00
//   balance   3,030.00 - 3,500.00 = (470.00)
// Every ledger statement prints the sales as its charges and the rest as its credits; Daily
// Proration shares the 3,500.00 among the sales alone, in whole centavos adding up to it.
TEST_F(LedgerKindsInReports, ARefundVoucherIsNoChargeOnAnyStatementAndCreditsAreSharedWhole)
{
    db::Connection &c = session->connection();
    const QString stay = QStringLiteral("270904");
    c.execute(db::Statement("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, AccountNum, PatientClass) "
                            "values (?, 'T27001', '2027-09-01 08:00:00', '', 'P')")
                  .arg(stay));
    // An out-patient visit of the same lines, for the lists of visits.
    const QString visit = QStringLiteral("270905B");
    c.execute(db::Statement("insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) "
                            "values (?, 'T27001', '2027-09-01 08:00:00', '')")
                  .arg(visit));
    c.execute(db::Statement("delete from Billing..tbBillRefundVoucherNumber"));
    c.execute(db::Statement("insert into Billing..tbBillRefundVoucherNumber (LastRVNum) values (27903)"));
    // The stay's lines, its vouchers A and E under the next numbers of the series; their lines posted
    // after the vouchers, or (before) ahead of them.
    const auto postStay = [&](const QString &id, const char *type, bool voucherFirst) {
        const auto post = [&](const char *date, const QString &ref, const char *revenue, int amount, const char *drCr, const char *lgrp) {
            c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                    "Quantity, Amount, DrCr, Lgrp, TransDate) values (?, ?, 'T27001', ?, ?, '', 1, ?, ?, ?, ?)")
                          .arg(QString::fromLatin1(type))
                          .arg(id)
                          .arg(ref)
                          .arg(QString::fromLatin1(revenue))
                          .num(amount)
                          .arg(QString::fromLatin1(drCr))
                          .arg(QString::fromLatin1(lgrp))
                          .arg(QString::fromLatin1(date)));
        };
        post("2027-09-01 09:00:00", QStringLiteral("CS9"), "CA", 200, "D", "H");
        post("2027-09-01 09:00:00", QStringLiteral("CS9"), "LB", 430, "D", "H");
        post("2027-09-01 09:00:00", QStringLiteral("CS9"), "PH", 900, "D", "H");
        post("2027-09-01 09:00:00", QStringLiteral("CS9"), "RB", 1500, "D", "H");
        post("2027-09-02 09:00:00", QStringLiteral("OR9"), "PY", 6000, "C", "S");
        QString numbers[2];
        for (QString &number : numbers) {
            c.execute(db::Statement("update Billing..tbBillRefundVoucherNumber set LastRVNum = LastRVNum + 1"));
            number = QStringLiteral("%1B").arg(
                c.execute(db::Statement("select LastRVNum from Billing..tbBillRefundVoucherNumber")).value(0).toInt(), 8, 10, QLatin1Char('0'));
        }
        const auto store = [&] {
            for (const auto &[number, amount, refundType] : {std::tuple{numbers[0], 2500, "A"}, std::tuple{numbers[1], 200, "E"}}) {
                // The series issues one number at a time: the last it issued is the voucher's.
                c.execute(db::Statement("update Billing..tbBillRefundVoucherNumber set LastRVNum = ?").num(number.left(8).toInt()));
                c.execute(db::Statement("insert into Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, "
                                        "TransDate) values (?, ?, 'T27001', ?, ?, '2027-09-03 08:00:00')")
                              .arg(number)
                              .arg(id)
                              .num(amount)
                              .arg(QString::fromLatin1(refundType)));
            }
        };
        if (voucherFirst)
            store();
        post("2027-09-03 08:00:00", numbers[0], "RV", 2500, "D", "H");
        post("2027-09-03 08:00:00", numbers[1], "RV", 200, "D", "H");
        post("2027-09-03 08:00:00", numbers[1], "CA", -200, "D", "H");
        if (!voucherFirst)
            store();
    };
    postStay(stay, "I", true);
    postStay(visit, "O", false);
    c.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = '2027-09-03 10:00:00' where IDNum = ?").arg(stay));
    c.execute(db::Statement("update Patient_Data..tbOutPatient set BillingDate = '2027-09-03 10:00:00' where IDNum = ?").arg(visit));
    ASSERT_EQ(db::Money::fromVariant(c.execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(stay)).value(0))
                  .toString(),
              money("-470.00").toString());

    // The statements' parameters: the stay first, the rest as a clerk leaves them; by department
    // the refunds' own department, by period the stay's days.
    const auto values = [&](int count, std::initializer_list<std::pair<int, QVariant>> set = {}) {
        QVariantList list;
        list << stay;
        while (list.size() < count)
            list << QString();
        for (const auto &[at, value] : set)
            list[at] = value;
        return list;
    };
    const QDate first(2027, 9, 1), last(2027, 9, 3);
    const struct {
        const char *file;
        QVariantList parameters;
        const char *charges, *credits;  // the Charges and Credits columns, or the Amount column's sum (credits "")
    } statements[] = {
        {"AccountViewing.rpt", values(16), "3030.00", "3500.00"},
        {"StatementOfAccountPatientsLedger.rpt", values(2), "3030.00", "3500.00"},
        {"SOA_Departmental.rpt", values(2), "3030.00", "3500.00"},
        {"SOA_byUser.rpt", values(22), "3030.00", "3500.00"},
        {"HP_SOA_byUser.rpt", values(22), "3030.00", "3500.00"},
        {"StatementOfAccountPatientsLedgerByDate.rpt", values(23), "3030.00", "3500.00"},
        {"HP_StatementOfAccountPatientsLedgerByDate.rpt", values(23), "3030.00", "3500.00"},
        {"StatementOfAccountPatientsLedgerByDepartment.rpt", values(22), "3030.00", "3500.00"},
        {"HP_StatementOfAccountPatientsLedgerByDepartment.rpt", values(22), "3030.00", "3500.00"},
        {"StatementOfAccountPatientsLedgerByDept_SDate.rpt", values(24, {{16, first}, {17, last}}), "3030.00", "3500.00"},
        {"HP_StatementOfAccountPatientsLedgerByDept_SDate.rpt", values(24, {{16, first}, {17, last}}), "3030.00", "3500.00"},
        // One department: the refunds' own gives money back, it charges nothing.
        {"StatementOfAccountPatientsLedgerByDepartment_Specific.rpt", values(20, {{16, QStringLiteral("RV")}}), "0.00", "-2700.00"},
        {"HP_SOA_ByDepartment_Specific.rpt", values(20, {{16, QStringLiteral("RV")}}), "0.00", "-2700.00"},
        {"SOAPatientsLedgerByDepartment_Specific_new.rpt", values(22, {{16, QStringLiteral("CA")}, {20, first}, {21, last}}), "200.00",
         "200.00"},
        // Sales less credits, a refund given back adding to the balance.
        {"SOA_Summarized.rpt", values(4), "-470.00", ""},
        {"SOA_Detailed_HMO.rpt", values(16), "-470.00", ""},
    };
    for (const auto &s : statements) {
        if (*s.credits) {
            const Column columns[] = {{s.file, s.parameters, "Charges", s.charges}, {s.file, s.parameters, "Credits", s.credits}};
            expectColumns(columns, "270904");
        } else {
            const Column columns[] = {{s.file, s.parameters, "Amount", s.charges}};
            expectColumns(columns, "270904");
        }
    }
    // The sales alone share the credits: 3,500.00 x 200 / 3,030 = 231.0231, x 430 / 3,030 = 496.6997,
    // x 900 / 3,030 = 1,039.6040, x 1,500 / 3,030 = 1,732.6733; rounded they come to 3,499.99, and the
    // centavo left goes to PH, whose share lost the most to rounding.
    reports::OpenReport(QStringLiteral("\\DailyProration.rpt"), {last, last, QString()});
    const auto document = reports::fillReport(*core::g().CurrentReport);
    ASSERT_FALSE(document->tables.isEmpty());
    const db::Recordset &rows = document->tables[0].rows;
    QStringList shares;
    for (int r = 0; r < rows.recordCount(); ++r)
        shares << rows.stringAt(r, rows.fieldIndex(QStringLiteral("RevenueID"))) + QLatin1Char(' ') +
                      db::Money::fromVariant(rows.valueAt(r, rows.fieldIndex(QStringLiteral("Charges")))).toString() + QLatin1Char(' ') +
                      db::Money::fromVariant(rows.valueAt(r, rows.fieldIndex(QStringLiteral("Credits")))).toString() + QLatin1Char(' ') +
                      db::Money::fromVariant(rows.valueAt(r, rows.fieldIndex(QStringLiteral("Net")))).toString();
    const QString expected[] = {
        QStringLiteral("LB %1 %2 %3").arg(money("430.00").toString(), money("496.70").toString(), money("-66.70").toString()),
        QStringLiteral("CA %1 %2 %3").arg(money("200.00").toString(), money("231.02").toString(), money("-31.02").toString()),
        QStringLiteral("PH %1 %2 %3").arg(money("900.00").toString(), money("1039.61").toString(), money("-139.61").toString()),
        QStringLiteral("RB %1 %2 %3").arg(money("1500.00").toString(), money("1732.67").toString(), money("-232.67").toString()),
    };
    EXPECT_EQ(shares, QStringList(std::begin(expected), std::end(expected)));

    // The lists of stays print each stay's kept charges and credits: the sales, and the rest less
    // the refunds, whether the vouchers were stored before their lines (the admission) or after (the
    // visit).
    const QString city = QStringLiteral("TARLAC CITY");
    const Column stays[] = {
        {"ConfinementBalances.rpt", {QStringLiteral("T27001"), city}, "Charges", "3030.00"},
        {"ConfinementBalances.rpt", {QStringLiteral("T27001"), city}, "Credits", "3500.00"},
        {"ConfinementBalances.rpt", {QStringLiteral("T27001"), city}, "Balance", "-470.00"},
        {"ListOfBilledPatients.rpt", {last, city}, "Charges", "3030.00"},
        {"ListOfBilledPatients.rpt", {last, city}, "Credits", "3500.00"},
        {"ListOfBilledPatients.rpt", {last, city}, "Balance", "-470.00"},
        {"AdmissionsWithClosedBills.RPT", {city}, "Charges", "3030.00"},
        {"AdmissionsWithClosedBills.RPT", {city}, "Credits", "3500.00"},
        {"AdmissionsWithClosedBills.RPT", {city}, "Balance", "-470.00"},
    };
    expectColumns(stays, "270904");
    const Column visits[] = {
        {"ConfinementBalances.rpt", {QStringLiteral("T27001"), city}, "Charges", "3030.00"},
        {"ConfinementBalances.rpt", {QStringLiteral("T27001"), city}, "Credits", "3500.00"},
        {"ListOfBilledPatients.rpt", {last, city}, "Charges", "3030.00"},
        {"ListOfBilledPatients.rpt", {last, city}, "Credits", "3500.00"},
        {"ListOfDailyCensus.RPT", {city}, "Charges", "3030.00"},
        {"ListOfDailyCensus.RPT", {city}, "Credits", "3500.00"},
        {"ListOfDailyCensus.RPT", {city}, "Balance", "-470.00"},
        {"ListOfDailyCensusGroupByBalances.RPT", {city}, "Charges", "3030.00"},
        {"ListOfDailyCensusGroupByBalances.RPT", {city}, "Credits", "3500.00"},
        {"ListOfDailyCensusGroupByCompany.RPT", {city}, "Charges", "3030.00"},
        {"ListOfDailyCensusGroupByCompany.RPT", {city}, "Credits", "3500.00"},
        {"ListOfDailyCensus_WithBills.RPT", {city}, "Charges", "3030.00"},
        {"ListOfDailyCensus_WithBills.RPT", {city}, "Credits", "3500.00"},
        {"ListOfDailyCensus_WithBills.RPT", {city}, "Balance", "-470.00"},
    };
    expectColumns(visits, "270905B");
}
