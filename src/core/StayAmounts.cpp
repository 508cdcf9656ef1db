/*
 * Reads a stay's amounts from the billing database in four ways. stayAmounts sums the rows of
 * vwBillStayAmounts into the hospital part, the professional part and one entry per doctor, then
 * fills the split's accounts by slot. stayLines reads the ledger lines once and builds the same
 * parts together with the charges summary and the payments; it leaves the split empty, so
 * readAccounts fills it afterwards from the parts' dues. stayAccount looks up the account and
 * company a stay is billed to. In every reader a row whose part is "F" belongs to a doctor, and
 * any other part counts to the hospital.
 */
#include "StayAmounts.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QHash>

#include <algorithm>

namespace core {
namespace {

// A kind other than the five named still adds its due but no amount column. For example, kind
// "Gross" with amount 100 and due 100 adds 100 to gross and to due, while an unnamed kind with
// amount 5 and due 5 adds only 5 to due.
void add(PartAmounts &to, QStringView kind, db::Money amount, db::Money due)
{
    if (kind == u"Gross")
        to.gross += amount;
    else if (kind == u"Discount")
        to.discount += amount;
    else if (kind == u"PHIC")
        to.phic += amount;
    else if (kind == u"HMO")
        to.hmo += amount;
    else if (kind == u"Payment")
        to.payment += amount;
    to.due += due;
}

// Adds all six fields; this is how each doctor's amounts are folded into the professional total.
void add(PartAmounts &to, const PartAmounts &a)
{
    to.gross += a.gross;
    to.discount += a.discount;
    to.phic += a.phic;
    to.hmo += a.hmo;
    to.payment += a.payment;
    to.due += a.due;
}

// The braces fill PartAmounts in field order, so the six columns must stay in the order gross,
// discount, PhilHealth, HMO, payment, due.
PartAmounts partOf(const db::Recordset &rs)
{
    return {rs.money(QStringLiteral("Gross")), rs.money(QStringLiteral("Discount")), rs.money(QStringLiteral("PHIC")),
            rs.money(QStringLiteral("HMO")), rs.money(QStringLiteral("Payment")), rs.money(QStringLiteral("Due"))};
}

// The split's rows (sp_BILLING_LoadStayAccounts) into the stay's accounts by slot.
void readSlots(db::Recordset &accounts, StayAmounts &stay)
{
    // A slot outside 0 to 5 is skipped. A later row with the same slot replaces the earlier one,
    // and slots that no row names keep their default values.
    for (; !accounts.eof(); accounts.moveNext()) {
        const int slot = accounts.value(QStringLiteral("Slot")).toInt();
        if (slot < 0 || slot >= int(stay.accounts.size()))
            continue;
        stay.accounts[slot] = {accounts.text(QStringLiteral("Account")), accounts.text(QStringLiteral("Company")),
                               accounts.money(QStringLiteral("HospitalBill")), accounts.money(QStringLiteral("ProfFee")),
                               accounts.money(QStringLiteral("Amount"))};
    }
}

// The sort is stable, so rows with equal descriptions keep the order in which they were read.
void sortByDescription(QList<ChargeRow>::iterator from, QList<ChargeRow>::iterator to)
{
    std::stable_sort(from, to, [](const ChargeRow &a, const ChargeRow &b) { return a.description < b.description; });
}

} // namespace

StayLines stayLines(db::Connection &connection, const QString &idNum)
{
    // These are positions in the procedure's result, not names, so this order must match the order
    // of the procedure's columns.
    enum Column { Part, DoctorID, Kind, RevenueID, Description, Department, RefNum, TransDate, Amount, Due };
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_BILLING_LoadChargesAndPayments ?").arg(idNum));
    StayLines stay;
    // The departments by their code as read, their PhilHealth shares by the department they name,
    // and the other credits of the hospital part (every PhilHealth credit that is no share is one).
    QList<QPair<QString, ChargeRow>> departments;
    QHash<QString, db::Money> shares;
    QList<ChargeRow> credits;
    // This is the index of the single row that gathers every PhilHealth credit without a
    // department; it stays -1 until the first such credit arrives.
    int otherPhic = -1;
    // The map is keyed by doctor ID, so the doctors come out in ID order below.
    QMap<QString, PartAmounts> doctors;
    for (; !rs.eof(); rs.moveNext()) {
        const QString part = rs.text(Part);
        const QString kind = rs.text(Kind);
        const db::Money amount = rs.money(Amount);
        // Professional-fee lines go only to their doctor's amounts; they never appear in the
        // charges or payments.
        if (part == u"F") {
            add(doctors[rs.text(DoctorID)], kind, amount, rs.money(Due));
            continue;
        }
        // Every hospital-part line counts to the hospital totals whatever its kind, before it is
        // sorted into a list below.
        add(stay.amounts.hospital, kind, amount, rs.money(Due));
        if (kind == u"Gross") {
            // The revenue code is kept only to match the PhilHealth shares. PhilHealth and excess
            // are filled after the loop, because a share may be read before or after its
            // department's line.
            departments.append({rs.text(RevenueID), {rs.text(Description), amount, {}, {}}});
        } else if (kind == u"Payment") {
            stay.payments.append({rs.text(RefNum), amount, rs.value(TransDate), rs.text(TransDate)});
        } else if (kind == u"PHIC" && !rs.value(Department).isNull()) {
            shares[rs.text(Department)] += amount;
        } else if (kind == u"PHIC") {
            // The first departmentless credit creates the row, whose amount stays zero. For
            // example, credits of 500 and 300 give phic 800 and excess -800.
            if (otherPhic < 0) {
                otherPhic = int(credits.size());
                credits.append({rs.text(Description), {}, {}, {}});
            }
            credits[otherPhic].phic += amount;
            credits[otherPhic].excess -= amount;
        } else {
            // Any other credit shows as a negative amount and an equal negative excess; for
            // example, a 200 discount gives -200 and -200.
            credits.append({rs.text(Description), -amount, {}, -amount});
        }
    }
    // A department with no share gets a zero share and an excess equal to its amount. A share
    // whose department has no gross line is not shown in any row.
    for (auto &[code, row] : departments) {
        row.phic = shares.value(code);
        row.excess = row.amount - row.phic;
        stay.charges.append(row);
    }
    sortByDescription(stay.charges.begin(), stay.charges.end());
    // The departments are sorted first and the credits sorted apart after them, so the credits
    // always follow every department.
    const qsizetype firstCredit = stay.charges.size();
    stay.charges.append(credits);
    sortByDescription(stay.charges.begin() + firstCredit, stay.charges.end());
    for (auto d = doctors.cbegin(); d != doctors.cend(); ++d) {
        add(stay.amounts.professional, d.value());
        stay.amounts.doctors.append({d.key(), d.value()});
    }
    return stay;
}

// The stay's hospital and professional parts must already be filled, because their dues are passed
// to the procedure that computes the split.
void readAccounts(db::Connection &connection, const QString &idNum, StayAmounts &stay)
{
    db::Recordset accounts = connection.execute(db::Statement("Billing..sp_BILLING_LoadStayAccounts ?, NULL, 0, ?, ?")
                                                    .arg(idNum)
                                                    .num(stay.hospital.due)
                                                    .num(stay.professional.due));
    readSlots(accounts, stay);
}

std::optional<StayAccount> stayAccount(db::Connection &connection, const QString &idNum)
{
    // Searches both the in-patient and out-patient tables. The left join with IsNull gives an
    // empty company when the account has no company row, and only the first row found is used.
    db::Recordset rs = connection.execute(
        db::Statement("select P.AccountNum, IsNull(C.Company, '') as Company from Patient_Data..tbPatient P "
                      "left join Build_File..tbCoCompany C on C.AccountNum = P.AccountNum where P.IDNum = ? "
                      "union all "
                      "select O.AccountNum, IsNull(C.Company, '') from Patient_Data..tbOutPatient O "
                      "left join Build_File..tbCoCompany C on C.AccountNum = O.AccountNum where O.IDNum = ?")
            .arg(idNum)
            .arg(idNum));
    if (rs.eof())
        return std::nullopt;
    return StayAccount{rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
}

StayAmounts stayAmounts(db::Connection &connection, const QString &idNum)
{
    StayAmounts stay;
    // Sorting by DoctorID keeps the doctors in ID order, the same as stayLines does.
    db::Recordset parts = connection.execute(
        db::Statement("SELECT Part, DoctorID, Gross, Discount, PHIC, HMO, Payment, Due FROM Billing..vwBillStayAmounts "
                      "WHERE IDNum = ? ORDER BY Part, DoctorID")
            .arg(idNum));
    for (; !parts.eof(); parts.moveNext()) {
        const PartAmounts amounts = partOf(parts);
        if (parts.text(QStringLiteral("Part")) == QLatin1String("F")) {
            add(stay.professional, amounts);
            stay.doctors.append({parts.text(QStringLiteral("DoctorID")), amounts});
        } else {
            add(stay.hospital, amounts);
        }
    }
    // Unlike readAccounts, only the stay's ID is passed here.
    db::Recordset accounts = connection.execute(db::Statement("Billing..sp_BILLING_LoadStayAccounts ?").arg(idNum));
    readSlots(accounts, stay);
    return stay;
}

} // namespace core
