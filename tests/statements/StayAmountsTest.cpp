// Every demo admission and visit: each statement the bar and the menus print shows, on paper, the
// amounts of the stay's ledger routine (hospital part, professional part, amount due, what each
// account of a split owes), and the parts add up to the ledger balance.

#include "StatementsFixture.h"
#include "core/Rights.h"

#include "accounts/RefundVoucherStore.h"
#include "breakdowns/ShareBreakdown.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/Money.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"
#include "reports/frmReportViewer.h"
#include "support/Clerk.h"
#include "support/PaperLines.h"
#include "support/ReportSamples.h"
#include "platform/db/EmbeddedBackend.h"
#include "tools/datagen/DataGenerator.h"
#include <QTemporaryDir>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScopeGuard>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>

using namespace statements;
using statements_test::StatementsFixture;
using testing_support::paperLines;

namespace {

using db::Money;

// An amount as printed ("1,234.50", "(34.00)" negative); nothing for other text.
std::optional<Money> printedAmount(QString word)
{
    const bool negative = word.startsWith(QLatin1Char('(')) && word.endsWith(QLatin1Char(')'));
    if (negative)
        word = word.mid(1, word.size() - 2);
    if (!word.contains(QLatin1Char('.')))
        return std::nullopt;
    const auto m = core::typedAmount(word);
    if (!m)
        return std::nullopt;
    return negative ? -*m : *m;
}

// The last amount of the first line that begins with the caption and continues with amounts only.
std::optional<Money> amountAfter(const QStringList &lines, const QString &caption)
{
    for (const QString &line : lines) {
        if (!line.startsWith(caption + QLatin1Char(' ')))
            continue;
        const QStringList words = line.mid(caption.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::optional<Money> last;
        bool amountsOnly = !words.isEmpty();
        for (const QString &w : words) {
            last = printedAmount(w);
            amountsOnly = amountsOnly && last.has_value();
        }
        if (amountsOnly)
            return last;
    }
    return std::nullopt;
}

// Every amount of the first line that begins with the caption and continues with amounts only.
QList<Money> amountsAfter(const QStringList &lines, const QString &caption)
{
    for (const QString &line : lines) {
        if (!line.startsWith(caption + QLatin1Char(' ')))
            continue;
        QList<Money> amounts;
        for (const QString &w : line.mid(caption.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const std::optional<Money> m = printedAmount(w);
            if (!m) {
                amounts.clear();
                break;
            }
            amounts << *m;
        }
        if (!amounts.isEmpty())
            return amounts;
    }
    return {};
}

// The amounts that end the first line beginning with the caption (a caption too long for its column
// wraps: the amounts follow its first part).
QList<Money> amountsEnding(const QStringList &lines, const QString &caption)
{
    for (const QString &line : lines) {
        if (!line.startsWith(caption))
            continue;
        QList<Money> amounts;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (auto w = words.crbegin(); w != words.crend(); ++w) {
            const std::optional<Money> m = printedAmount(*w);
            if (!m)
                break;
            amounts.prepend(*m);
        }
        return amounts;
    }
    return {};
}

Money cents(Money m) { return m.rounded(2, db::Rounding::HalfAwayFromZero); }

// The lines that follow a section's heading.
QStringList after(const QStringList &lines, const QString &heading)
{
    const qsizetype at = lines.indexOf(heading);
    return at < 0 ? QStringList() : lines.mid(at + 1);
}

// The amount that ends the first line beginning with the label ("Primary PERSONAL 1,234.50").
std::optional<Money> rowAmount(const QStringList &lines, const QString &label)
{
    for (const QString &line : lines)
        if (line.startsWith(label + QLatin1Char(' ')))
            return printedAmount(line.section(QLatin1Char(' '), -1));
    return std::nullopt;
}

// What each HMO or company of a bill carries, by its account, worked from the stored shares and the
// ledger apart from the statements: the shares of the window kind saved last, each as the share rule
// holds it within its line and department, each under the account it names (a primary share that
// names none: the bill's); its 'HM' credits, each its own company's (one under no account the bill's
// account's); and what it still owes: its shares less its credits, whatever another payer paid.
struct HMOPart {
    int slot = 0;
    QString account;
    Money shares;
    Money credited;
    Money owedAmount;
    Money owed() const { return owedAmount; }
};

// The account a stay is billed to.
QString stayAccount(db::Connection &c, const QString &id)
{
    db::Recordset rs = c.execute(db::Statement("select AccountNum from Patient_Data..tbPatient where IDNum = ? "
                                               "union all select AccountNum from Patient_Data..tbOutPatient where IDNum = ?")
                                     .arg(id)
                                     .arg(id));
    return rs.eof() ? QString() : rs.text(QStringLiteral("AccountNum"));
}

// Every payer of a bill's shares, one part per slot and account, in the order first saved.
QList<HMOPart> hmoParts(db::Connection &c, const QString &id)
{
    const QString bill = stayAccount(c, id);
    QList<HMOPart> parts;
    auto partOf = [&parts](int slot, const QString &account) -> HMOPart & {
        for (HMOPart &p : parts)
            if (p.slot == slot && p.account == account)
                return p;
        parts.append(HMOPart{slot, account, {}, {}, {}});
        return parts.last();
    };
    // Each stored line's accounts; its share as the share rule holds it within the department's
    // room (the view's Share: what the discounts and PhilHealth leave is that rule's own test).
    db::Recordset rows = c.execute(db::Statement(
        "select H.LineID, H.PrimaryAccount, H.SecondaryAccount, H.PrimaryAmount, H.SecondaryAmount, "
        "IsNull((select sum(V.Share) from Billing..vwBillHMOShares V where V.IDNum = H.IDNum and V.LineID = H.LineID and V.Slot = 1), 0) as First, "
        "IsNull((select sum(V.Share) from Billing..vwBillHMOShares V where V.IDNum = H.IDNum and V.LineID = H.LineID and V.Slot = 2), 0) as Second "
        "from Billing..tbBillHMOCharges H "
        "where H.IDNum = ? and H.Detailed = (select top 1 Detailed from Billing..tbBillHMOCharges where IDNum = ? order by LineID desc) "
        "order by H.LineID")
        .arg(id).arg(id));
    QStringList seconds;
    for (; !rows.eof(); rows.moveNext()) {
        const QString primary = rows.text(QStringLiteral("PrimaryAccount"));
        const QString second = rows.text(QStringLiteral("SecondaryAccount"));
        if (rows.money(QStringLiteral("PrimaryAmount")) > Money())
            partOf(1, primary.isEmpty() ? bill : primary).shares += rows.money(QStringLiteral("First"));
        if (!second.isEmpty() && rows.money(QStringLiteral("SecondaryAmount")) > Money()) {
            seconds << second;
            partOf(2, second).shares += rows.money(QStringLiteral("Second"));
        }
    }
    // An account's credits: its 'HM' lines and its remittances allocated to the stay (a correction
    // less); an allocation naming no account is the patient's deposit.
    db::Recordset credits = c.execute(db::Statement(
        "select AccountNum, Amount from Billing..tbBillDailyBill where IDNum = ? and ((RevenueID = 'HM' and DrCr = 'C' and Lgrp <> 'S') "
        "or (RevenueID in ('HM801', 'HA801') and Lgrp = 'S' and IsNull(AccountNum, '') <> ''))")
        .arg(id));
    for (; !credits.eof(); credits.moveNext()) {
        const QString account = credits.text(QStringLiteral("AccountNum"));
        for (HMOPart &p : parts) {
            const bool own = p.slot == 1 ? (p.account.isEmpty() || (account.isEmpty() ? bill : account) == p.account)
                                               && !(seconds.contains(account) && account != p.account)
                                         : account == p.account;
            if (own)
                p.credited += credits.money(QStringLiteral("Amount"));
        }
    }
    for (HMOPart &p : parts)
        p.owedAmount = std::max(Money(), p.shares - p.credited);
    return parts;
}

// The parts of one slot together (the first HMO's, or the second's under its account).
HMOPart hmoPart(db::Connection &c, const QString &id, int slot)
{
    HMOPart whole;
    whole.slot = slot;
    for (const HMOPart &p : hmoParts(c, id)) {
        if (p.slot != slot)
            continue;
        if (whole.account.isEmpty())
            whole.account = p.account;
        whole.shares += p.shares;
        whole.credited += p.credited;
        whole.owedAmount += p.owedAmount;
    }
    if (slot == 1 && whole.account.isEmpty())
        whole.account = stayAccount(c, id);
    return whole;
}

// What each account still owes of its shares, whatever its slots.
QMap<QString, Money> owedByAccount(db::Connection &c, const QString &id)
{
    QMap<QString, Money> owed;
    for (const HMOPart &p : hmoParts(c, id))
        owed[p.account] += p.owed();
    return owed;
}

// What every other company credited a stay ('HM' lines under an account that is neither the bill's,
// nor one of its shares'): each its own payment, by account.
QMap<QString, Money> otherCredits(db::Connection &c, const QString &id)
{
    QMap<QString, Money> credited;
    db::Recordset credits = c.execute(db::Statement(
        "select L.AccountNum, L.Amount from Billing..tbBillDailyBill L where L.IDNum = ? and L.RevenueID = 'HM' and L.DrCr = 'C' "
        "and L.Lgrp <> 'S' and L.AccountNum <> '' and L.AccountNum <> ? and not exists (select 1 from Billing..tbBillHMOCharges H "
        "where H.IDNum = L.IDNum and (H.PrimaryAccount = L.AccountNum or H.SecondaryAccount = L.AccountNum))")
        .arg(id).arg(stayAccount(c, id)));
    for (; !credits.eof(); credits.moveNext())
        credited[credits.text(QStringLiteral("AccountNum"))] += credits.money(QStringLiteral("Amount"));
    return credited;
}

// Shares saved as the two-company window saves them, one line per revenue code: what the primary
// account and the second HMO take of the charges.
struct ShareLine {
    const char *revenue;
    int charged, first, second;
};
void saveShares(db::Connection &c, const char *id, std::initializer_list<ShareLine> lines, const char *primary, const char *second)
{
    c.execute(db::Statement("Billing..sp_BILLING_ClearPxHMO ?").arg(id));
    for (const auto &l : lines)
        c.execute(db::Statement("BILLING..sp_BILLING_SaveHMO ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                      .arg(id).arg(l.revenue).arg("").arg(l.revenue).num(Money::fromInt(l.charged)).num(Money())
                      .num(Money::fromInt(l.first)).num(Money::fromInt(l.charged - l.first - l.second)).num(Money()).arg("D").arg("H")
                      .arg("0").arg("").num(Money::fromInt(l.second)).arg(primary).arg(second).num(Money()).num(Money()));
}

// An HMO's credit posted on the ledger under its account.
void creditHMO(db::Connection &c, const char *id, const char *hospNum, const char *account, int amount)
{
    c.execute(db::Statement("BILLING..sp_PARS_SaveCharges ?, ?, ?, ?, ?, '', '1', ?, ?, '', 'C', '', '', ?")
                  .arg("I").arg(id).arg(hospNum).arg(QStringLiteral("HM%1%2").arg(QLatin1String(id), QLatin1String(account)))
                  .arg("HM").num(Money::fromInt(amount)).arg("E1002").arg(account));
}

// Stays as the program's own procedures leave them, beside the demo's.
// 260308 (charged to H0004) shared with a second HMO, H0002, from the two-company window: H0004 takes
// 12,000.00 and H0002 4,000.00; the ledger has credited H0004 2,000.00 and H0002 500.00 of them.
void shareWithTwoHMOs(db::Connection &c)
{
    saveShares(c, "260308", {{"RB", 7000, 5000, 2000}, {"PH", 7250, 7000, 250}, {"CS", 1440, 0, 1440}, {"LB", 520, 0, 310}}, "H0004", "H0002");
    creditHMO(c, "260308", "100250", "H0004", 2000);
    creditHMO(c, "260308", "100250", "H0002", 500);
}

// 260303 credited 100.00 by H0001 while under it, then put under H0004 and shared with H0002: H0004
// takes 4,850.00 and H0002 2,425.00, and the ledger has credited H0004 500.00 and H0002 200.00.
void creditsOfThreeHMOs(db::Connection &c)
{
    c.execute(db::Statement("Billing..sp_Billing_UpdateAccountNum ?, ?, ?").arg("260303").arg("H0001").arg("E1002"));
    creditHMO(c, "260303", "100215", "H0001", 100);
    c.execute(db::Statement("Billing..sp_Billing_UpdateAccountNum ?, ?, ?").arg("260303").arg("H0004").arg("E1002"));
    saveShares(c, "260303", {{"RB", 3600, 2400, 1200}, {"PH", 4070, 2450, 1225}}, "H0004", "H0002");
    creditHMO(c, "260303", "100215", "H0004", 500);
    creditHMO(c, "260303", "100215", "H0002", 200);
}

// 260302 (LOA IC-2026-004417) after a refund voucher of 8,829.29 to the patient.
void refundOnTheLOAStay(db::Connection &c)
{
    accounts::RefundVoucher voucher;
    voucher.IDNum = QStringLiteral("260302");
    voucher.HospNum = QStringLiteral("100208");
    voucher.AccountNum = QStringLiteral("H0002");
    voucher.RefundAmount = *Money::parse(QStringLiteral("8829.29"));
    voucher.RefundType = QStringLiteral("A");
    voucher.Recipient = QStringLiteral("ROMEO SANTOS");
    const core::UngatedWrite setUp(c, core::Ungated::SetUp);
    accounts::IssueRefundVoucher(c, voucher, QString(), QStringLiteral("E1002"));
}

// An admission of patient 100383 (room 206) under the account, with no lines yet.
void admit(db::Connection &c, const QString &id, const char *account)
{
    c.execute(db::Statement("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                            "values (?, '100383', '2026-03-14 10:00:00', '206', ?)").arg(id).arg(account));
}

class StayAmounts : public StatementsFixture {
protected:
    // The paper of one command, printed from the modal viewer.
    QStringList print(StatementCommands &engine, const std::function<void()> &command)
    {
        QStringList lines;
        prompter.onDialog([&lines](QDialog &) {
            if (core::g().CurrentReport)
                lines = paperLines(reportengine::Layout(reports::fillReport(*core::g().CurrentReport)));
            return int(QDialog::Accepted);
        });
        engine.run(command);
        return lines;
    }

    // The source as the screen holds the stay: its own account and the split's six rows.
    void show(FakeStatementSource &s, const QString &id, const core::StayAmounts &amounts)
    {
        db::Recordset rs = session.connection().execute(
            db::Statement("select HospNum, AccountNum from Patient_Data..tbPatient where IDNum = ? "
                          "union all select HospNum, AccountNum from Patient_Data..tbOutPatient where IDNum = ?")
                .arg(id)
                .arg(id));
        s.idNum = s.idNumBox = id;
        s.hospNum = rs.text(QStringLiteral("HospNum"));
        // The room rate as the in-patient screen's box shows it, from the admission component.
        if (!s.isOutPatient()) {
            db::Connection *connection = &session.connection();
            companions::clsAdmission admission(connection);
            s.roomRate = admission.OpenAdmission(id, s.hospNum) ? core::plainNumber(admission.Room.RoomRate) : QString();
        }
        s.accountNum = rs.text(QStringLiteral("AccountNum"));
        s.accountName = amounts.accounts[PrimaryRow].name;
        for (int slot = 0; slot < ReceivableRows; ++slot) {
            const core::AccountAmounts &a = amounts.accounts[size_t(slot)];
            // The in-patient screen holds each amount as its box shows it, to the centavo.
            const Money amount = s.isOutPatient() ? a.amount : cents(a.amount);
            s.receivable[size_t(slot)] = {a.account, a.name, amount};
        }
    }

    // Every statement the bar and the menus print of one stay, on paper, against its ledger: the
    // hospital part, the professional part, the amount due, the discounts, what each HMO carries and
    // the patient's part, what each account of a split owes.
    void expectEveryFormIsTheLedgers(const QString &id, FakeStatementSource &s)
    {
        db::Connection &c = session.connection();
        core::g().isHMOTabular = true;
        const core::StayAmounts a = core::stayAmounts(c, id);

        // The routine: the parts add up to the ledger balance, the accounts to the whole.
        const Money balance = Money::fromVariant(scalar(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = '%1'").arg(id)));
        EXPECT_EQ(a.due(), balance);
        Money accounts;
        for (const auto &account : a.accounts)
            accounts += account.amount;
        EXPECT_EQ(accounts, a.due());
        const core::AccountAmounts &primary = a.accounts[PrimaryRow];
        EXPECT_EQ(primary.hospitalBill + primary.professionalFee, primary.amount);
        Money doctors;
        for (const auto &d : a.doctors)
            doctors += d.amounts.due;
        EXPECT_EQ(doctors, a.professional.due);
        EXPECT_EQ(a.professional.gross - a.professional.discount - a.professional.phic - a.professional.hmo - a.professional.payment,
                  a.professional.due);

        show(s, id, a);
        StatementCommands engine(s);
        // What each HMO of the bill carries, and the patient's part: the balance less what every HMO
        // still owes, the same figure on every form that sets the HMOs apart.
        const HMOPart second = hmoPart(c, id, 2);
        const QMap<QString, Money> owed = owedByAccount(c, id);
        Money hmos;
        for (const Money &m : owed)
            hmos += m;
        const Money patient = a.due() - hmos;
        // Each HMO's part still owed on a row under its name, in the amount-due column.
        auto expectEachHMONamed = [&](const QStringList &paper) {
            for (auto part = owed.cbegin(); part != owed.cend(); ++part) {
                if (part.value().isZero())
                    continue;
                // Its first word: a long name wraps in its column.
                const QString company = scalar(QStringLiteral("select Company from Build_File..tbCoCompany where AccountNum = '%1'").arg(part.key()))
                                            .toString().section(QLatin1Char(' '), 0, 0);
                const QList<Money> row = amountsEnding(paper, QStringLiteral("HMO / COMPANY SHARE - ") + company);
                EXPECT_EQ(row.isEmpty() ? Money() : row.last(), -cents(part.value()))
                    << company.toStdString() << "\n" << paper.join('\n').toStdString();
            }
        };
        // The statements in columns: Discount the ledger's discounts only, HMO/Comp what the HMOs were
        // credited and still owe, the amount due the patient's part.
        const QList<Money> totals = {cents(a.hospital.gross + a.professional.gross), cents(a.hospital.discount + a.professional.discount),
                                     cents(a.hospital.phic + a.professional.phic),
                                     cents(a.hospital.hmo + a.professional.hmo + hmos),
                                     cents(a.hospital.payment + a.professional.payment), cents(patient)};
        const QStringList columns = print(engine, [&] { engine.PrintSOAColumns(); });
        EXPECT_EQ(amountsAfter(columns, QStringLiteral("TOTAL")), totals) << columns.join('\n').toStdString();
        EXPECT_FALSE(columns.contains(QStringLiteral("Account Amount"))) << "no partition is printed, nor its captions";
        const QStringList block = print(engine, [&] { engine.PrintSOABlock(); });
        EXPECT_EQ(amountAfter(block, QStringLiteral("Hospital Bill Due")).value_or(Money()), cents(a.hospital.due)) << block.join('\n').toStdString();
        EXPECT_EQ(amountAfter(block, QStringLiteral("Professional Fees Due")).value_or(Money()), cents(a.professional.due));
        // Below the two parts (together the hospital's whole balance), each HMO's part named and the
        // patient's as the amount due; the same on the package form.
        EXPECT_EQ(amountAfter(block, QStringLiteral("BALANCE OF THE BILL (THE HOSPITAL'S WHOLE)")), cents(a.due())) << block.join('\n').toStdString();
        EXPECT_EQ(amountAfter(block, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), cents(patient));
        const QStringList blockPackage = print(engine, [&] { engine.PrintSOABlockPackage(); });
        EXPECT_EQ(amountAfter(blockPackage, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), cents(patient)) << blockPackage.join('\n').toStdString();
        expectEachHMONamed(block);
        expectEachHMONamed(blockPackage);
        if (!s.isOutPatient()) {
            const QStringList packageDeal = print(engine, [&] { engine.PrintPackageNonTabular(); });
            EXPECT_EQ(amountAfter(packageDeal, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), cents(patient)) << packageDeal.join('\n').toStdString();
            expectEachHMONamed(packageDeal);
        }
        EXPECT_EQ(amountsAfter(print(engine, [&] { engine.PrintSOAColumnsPackage(); }), QStringLiteral("TOTAL")), totals);
        EXPECT_EQ(amountsAfter(print(engine, [&] { engine.PrintPHICSummary(); }), QStringLiteral("TOTAL")), totals);
        // The plain summary: the hospital's whole balance in its header, then each HMO's part
        // still owed under its name, and the patient's part as the amount due.
        const QStringList summary = print(engine, [&] { engine.PrintSOASummarized(); });
        EXPECT_EQ(amountAfter(summary, QStringLiteral("AMOUNT DUE")), cents(patient)) << summary.join('\n').toStdString();
        EXPECT_TRUE(summary.filter(QStringLiteral("Hospital's balance: ") + core::formatNumber(cents(a.due()), QStringLiteral("#,##0.00;(#,##0.00)"))).size() == 1)
            << summary.join('\n').toStdString();
        expectEachHMONamed(summary);
        // The departmental forms: the hospital's whole balance, then each HMO's part and the patient's.
        const QStringList byDept = print(engine, [&] { engine.PrintOriginalByDept(); });
        EXPECT_EQ(amountAfter(byDept, QStringLiteral("BALANCE DUE:")), cents(a.due()));
        EXPECT_EQ(amountAfter(byDept, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), cents(patient)) << byDept.join('\n').toStdString();
        expectEachHMONamed(byDept);
        core::g().isHMOTabular = false;
        const QStringList plain = print(engine, [&] { engine.PrintSOAColumns(); });
        EXPECT_EQ(amountAfter(plain, QStringLiteral("TOTAL")), cents(patient)) << plain.join('\n').toStdString();
        expectEachHMONamed(plain);
        core::g().isHMOTabular = true;

        // The itemized HMO statement: what the HMOs still owe of their shares (never what the ledger
        // already credited them) as HMO/Comp, and the patient's part as the Excess, together the
        // balance.
        const QStringList hmo = print(engine, [&] { engine.PrintDetailedHMO(); });
        EXPECT_EQ(amountsAfter(hmo, QStringLiteral("Total")), (QList<Money>{cents(a.due()), cents(hmos), cents(patient)}))
            << hmo.join('\n').toStdString();
        // The second HMO's statement: the same figures, under that HMO's account.
        if (second.account.isEmpty()) {
            // A bill without a second HMO: nothing is shown.
            EXPECT_TRUE(engine.run([&] { engine.PrintSOAHMO2(); }));
        } else {
            const QStringList hmo2 = print(engine, [&] { engine.PrintSOAHMO2(); });
            EXPECT_TRUE(hmo2.contains(QStringLiteral("Account: %1 (%2)").arg(
                scalar(QStringLiteral("select Company from Build_File..tbCoCompany where AccountNum = '%1'").arg(second.account)).toString(),
                second.account))) << hmo2.join('\n').toStdString();
            EXPECT_EQ(amountsAfter(hmo2, QStringLiteral("TOTAL")), totals) << hmo2.join('\n').toStdString();
        }

        // The by-department statement: the ledger's balance for every client, and the sections of the
        // two parts' charges only under the clients that print them.
        const QString client = core::g().ClientName;
        for (const char *printing : {"SRMC", "VELK", "QAV"}) {
            core::g().ClientName = QLatin1String(printing);
            const bool sections = core::g().ClientName != QLatin1String("SRMC");
            const QStringList dept = print(engine, [&] { engine.PrintLedgerByDepartment(QStringLiteral("N")); });
            EXPECT_EQ(amountAfter(dept, QStringLiteral("BALANCE DUE:")), cents(a.due())) << printing << "\n" << dept.join('\n').toStdString();
            EXPECT_EQ(amountAfter(dept, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), cents(patient)) << printing;
            expectEachHMONamed(dept);
            if (sections) {
                EXPECT_EQ(amountAfter(dept, QStringLiteral("Total Hospital Bill")).value_or(Money()), cents(a.hospital.gross)) << printing;
                EXPECT_EQ(amountAfter(dept, QStringLiteral("Total Professional Fees")).value_or(Money()), cents(a.professional.gross)) << printing;
            } else {
                EXPECT_FALSE(dept.contains(QStringLiteral("HOSPITAL BILL"))) << dept.join('\n').toStdString();
                EXPECT_FALSE(dept.contains(QStringLiteral("PROFESSIONAL FEES")));
            }
        }

        // The tabular summary's partition (client QAV, each column layout): what each account of a
        // split bill owes, as the account statements print it.
        core::g().ClientName = QStringLiteral("QAV");
        const bool split = scalar(QStringLiteral("select count(*) from Billing..tbParsMultipleCompanyMaster where IDNum = '%1'").arg(id)).toInt() > 0;
        const std::pair<const char *, std::function<void()>> layouts[] = {
            {"tabular", [&] { engine.PrintSOAColumns(); }},
            {"no HMO", [&] { core::g().isHMOTabular = false; engine.PrintSOAColumns(); core::g().isHMOTabular = true; }},
            {"PHIC package", [&] { core::g().PHICPackageSOA = true; engine.PrintSOAColumns(); core::g().PHICPackageSOA = false; }},
            {"package", [&] { engine.PrintSOAColumnsPackage(); }}};
        for (const auto &[layout, command] : layouts) {
            const QStringList paper = print(engine, command);
            const QStringList partition = after(paper, QStringLiteral("PARTITION OF CHARGES"));
            EXPECT_EQ(partition.isEmpty(), !split) << layout << "\n" << paper.join('\n').toStdString();
            EXPECT_EQ(paper.contains(QStringLiteral("Account Amount")), split) << layout << ": the partition's captions only with its rows";
            if (!split)
                continue;
            EXPECT_EQ(rowAmount(partition, QStringLiteral("Primary")), cents(primary.amount)) << layout << "\n" << partition.join('\n').toStdString();
            const int companySlots[] = {0, 1, 2, 4, 5};
            for (int k = 0; k < 5; ++k) {
                const core::AccountAmounts &company = a.accounts[size_t(companySlots[k])];
                if (!company.account.trimmed().isEmpty()) {
                    EXPECT_EQ(rowAmount(partition, QStringLiteral("%1.").arg(k + 1)), cents(company.amount)) << layout << " " << k + 1;
                }
            }
            EXPECT_EQ(amountAfter(partition, QStringLiteral("Total")), cents(a.due())) << layout;
        }
        core::g().ClientName = client;

        // The statement of each account of the split: what it owes, and the others' amounts.
        const bool holdsShares = scalar(QStringLiteral("select count(*) from Billing..tbBillHMOCharges where IDNum = '%1'").arg(id)).toInt() > 0;
        for (int slot = 0; slot < ReceivableRows; ++slot) {
            const core::AccountAmounts &account = a.accounts[size_t(slot)];
            if (slot != PrimaryRow && account.account.trimmed().isEmpty())
                continue;
            const QStringList paper = print(engine, [&] {
                engine.PrintAccountStatement(slot, slot == PrimaryRow ? QStringLiteral("Primary Account") : QStringLiteral("Company"));
            });
            // A primary account that holds HMO shares on the stay owes what it still owes of them,
            // within its part; the rest of its part is the patient's (or the other HMO's).
            Money owes = account.amount;
            const QString named = account.account.trimmed();
            if (slot == PrimaryRow && !named.isEmpty() && holdsShares && owed.contains(named)) {
                const Money its = owed.value(named);
                owes = its <= Money() || account.amount <= Money() ? Money() : std::min(its, account.amount);
            }
            EXPECT_EQ(amountAfter(paper, QStringLiteral("Amount due from this account")), cents(owes)) << slot << "\n" << paper.join('\n').toStdString();
            EXPECT_EQ(amountAfter(paper, QStringLiteral("Less: the patient's and other HMOs' part")), cents(owes - account.amount)) << slot;
            EXPECT_EQ(amountAfter(paper, QStringLiteral("Hospital bill")), cents(account.hospitalBill)) << slot;
            EXPECT_EQ(amountAfter(paper, QStringLiteral("Professional fees")), cents(account.professionalFee)) << slot;
            EXPECT_EQ(amountAfter(paper, QStringLiteral("Hospital Bill Due")).value_or(Money()), cents(a.hospital.due)) << slot;
            EXPECT_EQ(amountAfter(paper, QStringLiteral("Total of the other accounts")).value_or(Money()), cents(a.due() - account.amount)) << slot;
        }
    }
};

TEST_F(StayAmounts, EveryStatementOfEveryDemoStayShowsItsLedgersAmounts)
{
    db::Connection &c = session.connection();
    core::g().isHMOTabular = true;
    db::Recordset stays = c.execute(db::Statement(
        "select IDNum, 'I' as Kind from Patient_Data..tbPatient union all select IDNum, 'O' from Patient_Data..tbOutPatient"));
    int checked = 0;
    for (; !stays.eof(); stays.moveNext(), ++checked) {
        const QString id = stays.text(QStringLiteral("IDNum"));
        FakeStatementSource &s = stays.text(QStringLiteral("Kind")) == QLatin1String("I") ? in : out;
        SCOPED_TRACE(id.toStdString());
        expectEveryFormIsTheLedgers(id, s);
    }
    EXPECT_EQ(checked, scalar("select (select count(*) from Patient_Data..tbPatient) + (select count(*) from Patient_Data..tbOutPatient)").toInt());
    EXPECT_GT(checked, 60);
}

// The same on stays the program's procedures have changed since: two HMOs on one bill, each
// credited part of its shares; a refund on a stay with an LOA. On each HMO's statement the other
// HMO's part stands on a row of its own under HMO/Comp, never as a discount nor as the patient's.
TEST_F(StayAmounts, EveryStatementOfAStayTheProgramChangedShowsItsLedgersAmounts)
{
    db::Connection &c = session.connection();
    const struct {
        const char *name;
        const char *id;
        void (*make)(db::Connection &);
    } states[] = {{"two HMOs on one bill", "260308", shareWithTwoHMOs},
                  {"a refund on the LOA stay", "260302", refundOnTheLOAStay},
                  {"the credits of three HMOs", "260303", creditsOfThreeHMOs}};
    for (const auto &state : states) {
        SCOPED_TRACE(state.name);
        state.make(c);
        expectEveryFormIsTheLedgers(QLatin1String(state.id), in);
    }

    // 260308: H0004 owes 10,000.00 and H0002 3,500.00; each statement shows the other's part whole
    // (what it was credited and what it still owes) on its own row, and the same amount due.
    const QString id = QStringLiteral("260308");
    show(in, id, core::stayAmounts(c, id));
    StatementCommands engine(in);
    const Money patient = core::stayAmounts(c, id).due() - Money::fromInt(13500);
    const QStringList first = print(engine, [&] { engine.PrintSOAColumns(); });
    EXPECT_EQ(amountsEnding(first, QStringLiteral("HMO / COMPANY SHARE - INTELLICARE")),
              (QList<Money>{Money(), Money(), Money(), Money::fromInt(4000), Money(), -Money::fromInt(4000)}))
        << first.join('\n').toStdString();
    EXPECT_EQ(amountsAfter(first, QStringLiteral("HMO / COMPANY SHARE")).value(3), Money::fromInt(2000));
    EXPECT_EQ(amountsAfter(first, QStringLiteral("TOTAL")).value(5), cents(patient));
    const QStringList second = print(engine, [&] { engine.PrintSOAHMO2(); });
    EXPECT_EQ(amountsEnding(second, QStringLiteral("HMO / COMPANY SHARE - PHILCARE")),
              (QList<Money>{Money(), Money(), Money(), Money::fromInt(12000), Money(), -Money::fromInt(12000)}))
        << second.join('\n').toStdString();
    EXPECT_EQ(amountsAfter(second, QStringLiteral("HMO / COMPANY SHARE")).value(3), Money::fromInt(500));
    EXPECT_EQ(amountsAfter(second, QStringLiteral("TOTAL")).value(5), cents(patient));

    // 260303: each credit is its company's. H0004 still owes 4,850.00 - 500.00 and H0002 2,425.00 -
    // 200.00; H0001, which has no share, credited 100.00 of its own; the patient owes the rest,
    // 14,435.71 - 4,350.00 - 2,225.00 = 7,860.71, on both HMOs' statements.
    const QString three = QStringLiteral("260303");
    ASSERT_EQ(Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '260303'")), *Money::parse(QStringLiteral("14435.71")));
    EXPECT_EQ(hmoPart(c, three, 1).owed(), Money::fromInt(4350));
    EXPECT_EQ(hmoPart(c, three, 2).owed(), Money::fromInt(2225));
    show(in, three, core::stayAmounts(c, three));
    const Money patientPart = *Money::parse(QStringLiteral("7860.71"));
    const QList<Money> maxicare = {Money(), Money(), Money(), Money::fromInt(100), Money(), -Money::fromInt(100)};
    const QStringList ofFirst = print(engine, [&] { engine.PrintSOAColumns(); });
    EXPECT_EQ(amountsAfter(ofFirst, QStringLiteral("HMO / COMPANY SHARE")).value(3), Money::fromInt(500)) << ofFirst.join('\n').toStdString();
    EXPECT_EQ(amountsEnding(ofFirst, QStringLiteral("HMO / COMPANY SHARE - INTELLICARE")),
              (QList<Money>{Money(), Money(), Money(), Money::fromInt(2425), Money(), -Money::fromInt(2425)}));
    EXPECT_EQ(amountsEnding(ofFirst, QStringLiteral("HMO / COMPANY SHARE - MAXICARE")), maxicare);
    EXPECT_EQ(amountsAfter(ofFirst, QStringLiteral("TOTAL")).value(5), patientPart);
    const QStringList ofSecond = print(engine, [&] { engine.PrintSOAHMO2(); });
    EXPECT_EQ(amountsAfter(ofSecond, QStringLiteral("HMO / COMPANY SHARE")).value(3), Money::fromInt(200)) << ofSecond.join('\n').toStdString();
    EXPECT_EQ(amountsEnding(ofSecond, QStringLiteral("HMO / COMPANY SHARE - PHILCARE")),
              (QList<Money>{Money(), Money(), Money(), Money::fromInt(4850), Money(), -Money::fromInt(4850)}));
    EXPECT_EQ(amountsEnding(ofSecond, QStringLiteral("HMO / COMPANY SHARE - MAXICARE")), maxicare);
    EXPECT_EQ(amountsAfter(ofSecond, QStringLiteral("TOTAL")).value(5), patientPart);
    const QStringList itemized = print(engine, [&] { engine.PrintDetailedHMO(); });
    EXPECT_EQ(amountsAfter(itemized, QStringLiteral("Total")),
              (QList<Money>{*Money::parse(QStringLiteral("14435.71")), Money::fromInt(6575), patientPart}))
        << itemized.join('\n').toStdString();

    // 260308: INTELLICARE allocates a remittance of 3,500.00 to the stay, what it still owed of its
    // 4,000.00; it then owes nothing and the patient's part stays the balance less PHILCARE's 10,000.00.
    c.execute(db::Statement("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, AccountNum, Amount, UserID, TransDate) "
                            "VALUES ('0045808', '', 'H0002', 3500, 'E1002', '2026-03-16 10:00:00')"));
    for (const char *line : {"'I', '260308', '100250', 'PY', '3500.00', 'E1002', 'C', 'HM801', 'H', 'P', 'AR', '', '0045808', '0', 'H0002'",
                             "'I', '', '100250', 'AI', '3500.00', 'E1002', 'C', 'HA801', 'H', 'P', 'AR', 'H0002', '0045808', '0', 'H0002'"})
        c.execute(db::Statement(QStringLiteral("Billing..sp_PARS_SaveAllocatedCharges ") + QLatin1String(line)));
    const HMOPart intellicare = hmoPart(c, id, 2);
    EXPECT_EQ(intellicare.credited, Money::fromInt(4000));
    EXPECT_EQ(intellicare.owed(), Money());
    EXPECT_EQ(Money::fromVariant(scalar("select sum(Owed) from Billing..vwBillHMOShares where IDNum = '260308' and AccountNum = 'H0002'")),
              Money());
    expectEveryFormIsTheLedgers(id, in);
    show(in, id, core::stayAmounts(c, id));
    EXPECT_EQ(core::stayAmounts(c, id).due() - Money::fromInt(10000), patient);
    const QStringList paid = print(engine, [&] { engine.PrintSOAColumns(); });
    EXPECT_EQ(amountsAfter(paid, QStringLiteral("TOTAL")).value(5), cents(patient)) << paid.join('\n').toStdString();
    const QStringList paidBlock = print(engine, [&] { engine.PrintSOABlock(); });
    EXPECT_EQ(amountAfter(paidBlock, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), cents(patient)) << paidBlock.join('\n').toStdString();
}

// Every share window of demo admission 260306, under MAXICARE (H0001): the clerk types a share of
// 100.00 on the central supply (its MACRO SET in the item windows), which no line held before, and
// saves. The share is stored naming MAXICARE; once the stay is put under INTELLICARE (H0002) every
// paper still gives it to MAXICARE and none to INTELLICARE, and the window saved again with nothing
// typed keeps it MAXICARE's. (The personal share of the QAV window is checked as stored only.)
TEST_F(StayAmounts, AShareTypedInEachShareWindowStaysItsPayersWhenTheStayMoves)
{
    db::Connection &c = session.connection();
    const QString id = QStringLiteral("260306");
    companions::clsBilling billing;
    billing.InitConnection(c.connectionString());
    core::g().BillingClass = &billing;
    const auto detach = qScopeGuard([] { core::g().BillingClass = nullptr; });
    using breakdowns::ShareBreakdown;
    const struct {
        const char *name;
        std::function<std::unique_ptr<ShareBreakdown>()> make;
        bool perItem;   // the item windows' grid: the item's row, the share in column 7
        bool asked;     // asks whether the bill is of several companies
        bool papers;
        bool toolbar;   // opened with no account, from the main window's toolbar
    } windows[] = {
        {"per item", [] { return std::make_unique<breakdowns::frmSOABreakdownPerItem>(); }, true, true, true, false},
        {"by charge group", [] { return std::make_unique<breakdowns::frmSOABreakDownPartition>(); }, false, true, true, false},
        {"HMO computation", [] { return std::make_unique<breakdowns::frmSOABreakDown>(); }, false, false, true, true},
        {"two companies", [] { return std::make_unique<breakdowns::frmSOABreakDownPartitionVer2>(); }, false, false, true, false},
        {"personal, per item", [] { return std::make_unique<breakdowns::frmSOABreakdownPerItem_QAV>(); }, true, false, false, false},
    };
    auto moveTo = [&](const char *account) {
        c.execute(db::Statement("Billing..sp_Billing_UpdateAccountNum ?, ?, ?").arg(id).arg(account).arg("E1002"));
    };
    auto storedAccount = [&] {
        return c.execute(db::Statement("select PrimaryAccount from Billing..tbBillHMOCharges where IDNum = ? and RevenueID = 'CS' and PrimaryAmount = 100")
                             .arg(id))
            .text(QStringLiteral("PrimaryAccount"));
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.name);
        c.execute(db::Statement("Billing..sp_BILLING_ClearPxHMO_PerItem ?").arg(id));
        c.execute(db::Statement("Billing..sp_BILLING_ClearPxHMO ?").arg(id));
        moveTo("H0001");
        // The window as its opener shows it, the share typed (or nothing) and Save pressed.
        auto save = [&](const QString &account, const QString &share, const char *revenue = "CS", const char *item = "CS002") {
            std::unique_ptr<ShareBreakdown> w = window.make();
            w->setAdmissionNumber(id);
            w->setHospNumber(QStringLiteral("100236"));
            w->setAccountNum(window.toolbar ? QString() : account);
            w->setAccountName(window.toolbar ? QString() : account);
            ASSERT_TRUE(testing_support::activate(w.get()));
            grid::ctlGrid *g = w->grdHospCharges;
            int row = -1;
            for (int r = 1; r < g->Rows() && row < 0; ++r)
                if (g->GetText(r, 0) == QLatin1String(revenue) && (!window.perItem || g->GetText(r, 2) == QLatin1String(item)))
                    row = r;
            ASSERT_GT(row, 0);
            if (!share.isEmpty()) {
                testing_support::clickCell(g->grid(), row, window.perItem ? 7 : 5);
                testing_support::typeLine(share);
            }
            if (window.asked)
                prompter.answer(ui::Answer::No);  // not a bill of several companies
            testing_support::clickOn(w->optOptions.at(0));
            EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
        };
        // The row's description as the window shows it under the stay's account.
        auto shownDescription = [&](const char *revenue, const char *item) {
            std::unique_ptr<ShareBreakdown> w = window.make();
            w->setAdmissionNumber(id);
            w->setHospNumber(QStringLiteral("100236"));
            w->setAccountNum(window.toolbar ? QString() : QStringLiteral("H0002"));
            w->setAccountName(window.toolbar ? QString() : QStringLiteral("H0002"));
            EXPECT_TRUE(testing_support::activate(w.get()));
            const grid::ctlGrid *g = w->grdHospCharges;
            for (int r = 1; r < g->Rows(); ++r)
                if (g->GetText(r, 0) == QLatin1String(revenue) && (!window.perItem || g->GetText(r, 2) == QLatin1String(item)))
                    return g->GetText(r, 1);
            return QStringLiteral("<no row>");
        };
        save(QStringLiteral("H0001"), QStringLiteral("100"));
        EXPECT_EQ(storedAccount(), QStringLiteral("H0001"));

        moveTo("H0002");
        if (window.papers) {
            show(in, id, core::stayAmounts(c, id));
            StatementCommands engine(in);
            for (const auto &[paperName, command] : {std::pair<const char *, std::function<void()>>{"summarized", [&] { engine.PrintSOASummarized(); }},
                                                     {"in columns", [&] { engine.PrintSOAColumns(); }}}) {
                const QStringList paper = print(engine, command);
                const QList<Money> row = amountsEnding(paper, QStringLiteral("HMO / COMPANY SHARE - MAXICARE"));
                EXPECT_EQ(row.isEmpty() ? Money() : row.last(), -Money::fromInt(100)) << paperName << "\n" << paper.join('\n').toStdString();
                EXPECT_EQ(paper.filter(QStringLiteral("SHARE - INTELLICARE")).size(), 0) << paperName << "\n" << paper.join('\n').toStdString();
            }
            EXPECT_EQ(hmoPart(c, id, 1).account, QStringLiteral("H0001"));
            EXPECT_EQ(hmoPart(c, id, 1).owed(), Money::fromInt(100));
            expectEveryFormIsTheLedgers(id, in);

            // A share typed under INTELLICARE now: the stay's shares name two accounts, each paper
            // gives each its own (by hand MAXICARE 100.00, INTELLICARE 200.00, the patient 24,855.71),
            // and a payer's credit is set against its own shares only.
            save(QStringLiteral("H0002"), QStringLiteral("200"), "LB", "LB001");
            EXPECT_EQ(c.execute(db::Statement("select PrimaryAccount from Billing..tbBillHMOCharges where IDNum = ? and RevenueID = 'LB' "
                                              "and PrimaryAmount = 200").arg(id)).text(QStringLiteral("PrimaryAccount")),
                      QStringLiteral("H0002"));
            EXPECT_EQ(storedAccount(), QStringLiteral("H0001"));
            auto expectPayers = [&](int maxicare, int intellicare, const char *step) {
                SCOPED_TRACE(step);
                show(in, id, core::stayAmounts(c, id));
                StatementCommands engine(in);
                const std::pair<const char *, std::function<void()>> papers[] = {
                    {"summarized", [&] { engine.PrintSOASummarized(); }}, {"in columns", [&] { engine.PrintSOAColumns(); }},
                    {"block", [&] { engine.PrintSOABlock(); }}, {"package deal", [&] { engine.PrintPackageNonTabular(); }},
                    {"by department", [&] { engine.PrintOriginalByDept(); }}};
                for (const auto &[paperName, command] : papers) {
                    const QStringList paper = print(engine, command);
                    if (QLatin1String(paperName) == QLatin1String("in columns")) {
                        // The columns: each payer's share whole (credited or owed) under HMO/Comp.
                        EXPECT_EQ(amountsAfter(paper, QStringLiteral("TOTAL")).value(3), Money::fromInt(300)) << paper.join('\n').toStdString();
                        EXPECT_EQ(amountsAfter(paper, QStringLiteral("TOTAL")).value(5), *Money::parse(QStringLiteral("24855.71")));
                        continue;
                    }
                    for (const auto &[company, amount] : {std::pair{"MAXICARE", maxicare}, std::pair{"INTELLICARE", intellicare}}) {
                        const QList<Money> row = amountsEnding(paper, QStringLiteral("HMO / COMPANY SHARE - ") + QLatin1String(company));
                        EXPECT_EQ(row.isEmpty() ? Money() : row.last(), -Money::fromInt(amount)) << paperName << " " << company << "\n"
                                                                                                << paper.join('\n').toStdString();
                    }
                    EXPECT_EQ(amountAfter(paper, QLatin1String(paperName) == QLatin1String("summarized") ? QStringLiteral("AMOUNT DUE")
                                                                                                          : QStringLiteral("AMOUNT DUE FROM THE PATIENT")),
                              *Money::parse(QStringLiteral("24855.71")))
                        << paperName << "\n" << paper.join('\n').toStdString();
                }
                // The HMO statement addressed to INTELLICARE bills it its own shares only; MAXICARE's
                // stands on a line of its own.
                in.accountNum = QStringLiteral("H0002");
                const QStringList hmo = print(engine, [&] { engine.PrintDetailedHMO(); });
                const QList<Money> lab = amountsEnding(hmo, QStringLiteral("Total LABORATORY"));
                EXPECT_EQ(lab.value(1), Money::fromInt(intellicare)) << hmo.join('\n').toStdString();
                const QList<Money> supply = amountsEnding(hmo, QStringLiteral("HMO/COMPANY SHARE - MAXICARE"));
                EXPECT_EQ(supply.isEmpty() ? Money() : supply.value(1), Money::fromInt(maxicare)) << hmo.join('\n').toStdString();
                EXPECT_EQ(amountsAfter(hmo, QStringLiteral("Total")).value(2), *Money::parse(QStringLiteral("24855.71")));
                expectEveryFormIsTheLedgers(id, in);
            };
            expectPayers(100, 200, "two payers");
            // Reopened under INTELLICARE, the window names MAXICARE on MAXICARE's share; its own
            // share's row names nobody.
            EXPECT_TRUE(shownDescription("CS", "CS002").endsWith(QStringLiteral(" - MAXICARE HEALTHCARE CORPORATION'S SHARE"))) << shownDescription("CS", "CS002").toStdString();
            EXPECT_FALSE(shownDescription("LB", "LB001").contains(QStringLiteral("SHARE"))) << shownDescription("LB", "LB001").toStdString();
            if (QLatin1String(window.name) == QLatin1String("two companies")) {
                creditHMO(c, "260306", "100236", "H0002", 200);
                expectPayers(100, 0, "INTELLICARE paid its whole share");
                creditHMO(c, "260306", "100236", "H0001", 40);
                expectPayers(60, 0, "MAXICARE paid 40.00");
            }
        }

        // Saved again under the stay's new account with nothing typed: the share stays MAXICARE's,
        // its description as it was.
        save(QStringLiteral("H0002"), QString());
        EXPECT_EQ(storedAccount(), QStringLiteral("H0001"));
        EXPECT_EQ(c.execute(db::Statement("select count(*) from Billing..tbBillHMOCharges where IDNum = ? and Description like '%SHARE%'").arg(id))
                      .value(0)
                      .toInt(),
                  0);
    }
}

// Admission 270907 under MAXICARE: room and board 6,000.00, PhilHealth 600.00, MAXICARE's share
// 1,000.00, the patient's deposit 7,000.00. By hand the patient's part is 6,000.00 - 600.00 -
// 1,000.00 = 4,400.00: he is owed 2,600.00 and MAXICARE owes its 1,000.00, whatever the patient paid.
TEST_F(StayAmounts, APatientsDepositNeverPaysTheHMOsShare)
{
    db::Connection &c = session.connection();
    const QString id = QStringLiteral("270907");
    admit(c, id, "H0001");
    c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
                            "DrCr, Lgrp, TransDate) values ('I', ?, '100383', 'C9907', 'RB', '', 'ROOM AND BOARD', 6000, 'D', 'H', "
                            "'2026-03-15 04:00:00'), ('I', ?, '100383', 'PH9907', 'PC', 'RB', 'PHILHEALTH BENEFIT', 600, 'C', 'D', "
                            "'2026-03-15 05:00:00'), ('I', ?, '100383', 'DP9907', 'DP', '', 'DEPOSIT', 7000, 'C', 'S', '2026-03-14 10:00:00')")
                  .arg(id).arg(id).arg(id));
    saveShares(c, "270907", {{"RB", 6000, 1000, 0}}, "H0001", "");
    ASSERT_EQ(Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '270907'")), -Money::fromInt(1600));
    EXPECT_EQ(Money::fromVariant(scalar("select sum(Owed) from Billing..vwBillHMOShares where IDNum = '270907'")), Money::fromInt(1000));

    show(in, id, core::stayAmounts(c, id));
    StatementCommands engine(in);
    const QStringList summary = print(engine, [&] { engine.PrintSOASummarized(); });
    EXPECT_EQ(amountsEnding(summary, QStringLiteral("HMO / COMPANY SHARE - MAXICARE")).value(0), -Money::fromInt(1000)) << summary.join('\n').toStdString();
    EXPECT_EQ(amountAfter(summary, QStringLiteral("AMOUNT DUE")), -Money::fromInt(2600));
    for (const auto &[name, command] : {std::pair<const char *, std::function<void()>>{"block", [&] { engine.PrintSOABlock(); }},
                                        {"by department", [&] { engine.PrintOriginalByDept(); }},
                                        {"package deal", [&] { engine.PrintPackageNonTabular(); }}}) {
        const QStringList paper = print(engine, command);
        EXPECT_EQ(amountAfter(paper, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), -Money::fromInt(2600)) << name << "\n" << paper.join('\n').toStdString();
    }
    EXPECT_EQ(amountsAfter(print(engine, [&] { engine.PrintSOAColumns(); }), QStringLiteral("TOTAL")).value(5), -Money::fromInt(2600));
    EXPECT_EQ(amountsAfter(print(engine, [&] { engine.PrintDetailedHMO(); }), QStringLiteral("Total")),
              (QList<Money>{-Money::fromInt(1600), Money::fromInt(1000), -Money::fromInt(2600)}));
    expectEveryFormIsTheLedgers(id, in);
}

// Two doctors of one name: 260314's fees are REYES's (1001) 6,421.42 and SANTOS's (1002) 885.71; once
// REYES's record carries SANTOS's name, every paper of the stay still prints two fee rows, each
// doctor's own, open and closed, and the day's doctors' income report two doctors.
TEST_F(StayAmounts, TwoDoctorsOfOneNamePrintEachHisOwnFees)
{
    db::Connection &c = session.connection();
    const QString id = QStringLiteral("260314");
    c.execute(db::Statement("update Build_File..tbCoDoctor set LastName = 'SANTOS', FirstName = 'MARIA LOURDES', MiddleName = 'DELA PAZ' "
                            "where DoctorID = '1001'"));
    const QString name = QStringLiteral("SANTOS, MARIA LOURDES");
    const QString client = core::g().ClientName;
    const QString printer = core::g().PrinterName;
    const auto restore = qScopeGuard([&] {
        core::g().ClientName = client;
        core::g().PrinterName = printer;
    });
    auto expectTwoFees = [&](const char *state) {
        show(in, id, core::stayAmounts(c, id));
        StatementCommands engine(in);
        core::g().ClientName = QStringLiteral("VELK");  // the by-department statement prints the fees there
        const std::pair<const char *, std::function<void()>> papers[] = {
            {"billing letter", [&] { engine.PrintBillingLetter(); }},
            {"by date", [&] { engine.PrintLedgerByDate(QStringLiteral("N")); }},
            {"by department", [&] { engine.PrintLedgerByDepartment(QStringLiteral("N")); }},
            {"original by date", [&] { engine.PrintOriginalByDate(); }},
            {"original by department", [&] { engine.PrintOriginalByDept(); }},
            {"package deal", [&] { engine.PrintPackageNonTabular(); }}};
        for (const QString &variant : {QString(), QStringLiteral("hp LaserJet 1320")}) {
            core::g().PrinterName = variant;
            for (const auto &[paperName, command] : papers) {
                const QStringList fees = print(engine, command).filter(name);
                EXPECT_FALSE(fees.filter(QStringLiteral("6,421.42")).isEmpty()) << state << " " << paperName << "\n" << fees.join('\n').toStdString();
                EXPECT_FALSE(fees.filter(QStringLiteral("885.71")).isEmpty()) << state << " " << paperName;
                EXPECT_TRUE(fees.filter(QStringLiteral("7,307.13")).isEmpty()) << state << " " << paperName;
            }
        }
    };
    expectTwoFees("open");
    c.execute(db::Statement("Billing..sp_Billing_CloseBill ?, 'E1002'").arg(id));
    expectTwoFees("closed");

    // The day's income report: 1001's fee on 260314 and 1002's on 260302, one group each.
    auto report = reportengine::Report::open(QStringLiteral("DailyDoctorSummary.rpt"));
    report->setParameters({QDate(2026, 3, 15), QStringLiteral("CITY"), QStringLiteral("I")});
    const QStringList paper = paperLines(reportengine::Layout(std::make_shared<reportengine::Document>(report->fetch(c))));
    EXPECT_EQ(paper.filter(QStringLiteral("Total DR. ") + name).size(), 2) << paper.join('\n').toStdString();
    EXPECT_TRUE(paper.filter(QStringLiteral("11,071.42")).isEmpty()) << paper.join('\n').toStdString();
}

// Visit 260403B (LB 150.00, SP 2,800.00, a doctor's fee of 800.00 with its VAT 85.71) paid 4,000.00,
// its special procedure given back by a voucher of type H (SP -2,800.00 taken back, RV 2,800.00
// paid out), consolidated into admission 270906 (RB 1,000.00). By hand, the admission sold
// 1,000.00 + 150.00 + 2,800.00 = 3,950.00 of hospital charges and 885.71 of fees, and was paid
// 4,000.00 (the take-back and the refund give back the same 2,800.00): it owes 835.71.
TEST_F(StayAmounts, AVisitsTakeBackIsNoSaleOfTheAdmissionItIsConsolidatedInto)
{
    db::Connection &c = session.connection();
    const QString id = QStringLiteral("270906");
    admit(c, id, "");
    c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
                            "DrCr, Lgrp, TransDate) values ('I', ?, '100383', 'C9906', 'RB', '', 'ROOM AND BOARD', 1000, 'D', 'H', "
                            "'2026-03-15 04:00:00'), ('O', '260403B', '100383', 'OR9906', 'PY', '', 'PAYMENT', 4000, 'C', 'S', "
                            "'2026-03-14 10:00:00')").arg(id));
    {
        accounts::RefundVoucher voucher;
        voucher.IDNum = QStringLiteral("260403B");
        voucher.HospNum = QStringLiteral("100383");
        voucher.RefundType = QStringLiteral("H");
        voucher.RefundAmount = Money::fromInt(2800);
        voucher.Recipient = QStringLiteral("OUTSIDE CLINIC");
        const core::UngatedWrite setUp(c, core::Ungated::SetUp);
        ASSERT_FALSE(accounts::IssueRefundVoucher(c, voucher, QStringLiteral("MRI"), QStringLiteral("E1002")).isEmpty());
    }
    c.execute(db::Statement("Billing..sp_BILLING_Consolidate ?, '260403B', '100383', 835.71, 'E1002'").arg(id));
    ASSERT_EQ(Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '270906'")), *Money::parse(QStringLiteral("835.71")));
    EXPECT_EQ(Money::fromVariant(scalar("select Charges from Billing..vwBillBalance where IDNum = '270906'")), *Money::parse(QStringLiteral("4835.71")));

    const core::StayAmounts a = core::stayAmounts(c, id);
    show(in, id, a);
    StatementCommands engine(in);
    const QStringList paper = print(engine, [&] { engine.PrintSOAColumns(); });
    EXPECT_EQ(amountsAfter(paper, QStringLiteral("Total HOSPITAL CHARGES")).value(0), Money::fromInt(3950)) << paper.join('\n').toStdString();
    EXPECT_EQ(amountsAfter(paper, QStringLiteral("Total LESS: PAYMENTS")).value(4), Money::fromInt(4000)) << paper.join('\n').toStdString();
    EXPECT_EQ(amountsAfter(paper, QStringLiteral("TOTAL")).value(5), *Money::parse(QStringLiteral("835.71")));
    expectEveryFormIsTheLedgers(id, in);
}

// The estimate form keeps the ledger's PhilHealth when the stay has no stored estimate; a stay
// that has one shows the estimate in its place.
TEST_F(StayAmounts, EstimatedPhilHealthReplacesTheLedgersOnlyWhereAnEstimateIsStored)
{
    db::Connection &c = session.connection();
    auto due = [&](const char *id) {
        c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?,?,?").arg(id).arg("").arg("N").arg("E1002").arg("N").arg("Y"));
        return Money::fromVariant(scalar(QStringLiteral("select sum(Due) from Billing..tbBillSOAPrepared where IDNum = '%1' and UserID = 'E1002'").arg(QLatin1String(id))));
    };
    EXPECT_EQ(due("260301"), core::stayAmounts(c, QStringLiteral("260301")).due());
    const core::StayAmounts estimated = core::stayAmounts(c, QStringLiteral("260315"));
    const Money estimate = Money::fromVariant(scalar("select sum(Benefit) from Medicare..vwMedPHICEstimate where IDNum = '260315'"));
    ASSERT_FALSE(estimate.isZero());
    EXPECT_EQ(due("260315"), estimated.due() + estimated.hospital.phic + estimated.professional.phic - estimate);
}

} // namespace

namespace {

// An estimate worked on charges since reversed prints within what the ledger holds now: 260310's
// estimate (operating room 8,000.00, room and board 9,000.00) after its operating room lines and
// thirteen room lines are reversed (operating room 0.00, room and board 3,500.00 left).
TEST_F(StayAmounts, WithEstimatedPhilHealthPrintsNoEstimateAboveTheChargesLeft)
{
    db::Connection &c = session.connection();
    const QString id = QStringLiteral("260310");
    // Reversals as Adjust Bill posts them: the same slip and item, the amount negated.
    c.execute(db::Statement(
        "insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
        "DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum, PackageMarker, PackageID) "
        "select PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, 1, -Amount, DrCr, Lgrp, 'E1002', GetDate(), RoomID, "
        "RequestDocID, AccountNum, PackageMarker, PackageID from Billing..tbBillDailyBill "
        "where IDNum = ? and DrCr = 'D' and (RevenueID = 'OR' or (RevenueID = 'RB' and RefNum <> 'C1569BI'))").arg(id));
    ASSERT_EQ(Money::fromVariant(scalar("select sum(Amount) from Billing..tbBillDailyBill where IDNum = '260310' and RevenueID = 'OR'")), Money());
    ASSERT_EQ(Money::fromVariant(scalar("select sum(Amount) from Billing..tbBillDailyBill where IDNum = '260310' and RevenueID = 'RB'")),
              Money::fromInt(3500));

    // The estimate as the ledger now bears it: each category's saved benefit within its charges.
    QMap<QString, Money> actual;
    for (db::Recordset rs = c.execute(db::Statement("Medicare..Medic_LoadActualCharges ?").arg(id)); !rs.eof(); rs.moveNext())
        actual[rs.text(QStringLiteral("Category"))] = rs.money(QStringLiteral("Amount"));
    const QMap<QString, QString> category{{"RB", "1"}, {"DM", "2"}, {"XL", "3"}, {"OR", "4"}};
    QMap<QString, Money> benefit;
    Money estimate;
    for (db::Recordset rs = c.execute(db::Statement("select BenefitGroup, DoctorID, Benefit from Medicare..tbMedPHICEstimate where IDNum = ?").arg(id));
         !rs.eof(); rs.moveNext()) {
        const QString group = rs.text(QStringLiteral("BenefitGroup"));
        Money b = rs.money(QStringLiteral("Benefit"));
        if (rs.text(QStringLiteral("DoctorID")).isEmpty() && category.contains(group))
            b = std::clamp(b, Money(), std::max(Money(), actual.value(category.value(group))));
        benefit[group] += b;
        estimate += b;
    }
    EXPECT_EQ(benefit.value(QStringLiteral("OR")), Money());
    EXPECT_EQ(benefit.value(QStringLiteral("RB")), Money::fromInt(3500));

    const core::StayAmounts a = core::stayAmounts(c, id);
    show(in, id, a);
    StatementCommands engine(in);
    const QStringList paper = print(engine, [&] { engine.PrintEstimatedPHIC(); });
    EXPECT_EQ(amountAfter(paper, QStringLiteral("PHILHEALTH (ESTIMATED) OR")), Money()) << paper.join('\n').toStdString();
    EXPECT_EQ(amountAfter(paper, QStringLiteral("PHILHEALTH (ESTIMATED) RB")), -Money::fromInt(3500));
    const QList<Money> totals = amountsAfter(paper, QStringLiteral("TOTAL"));
    ASSERT_EQ(totals.size(), 6) << paper.join('\n').toStdString();
    EXPECT_EQ(totals[2], cents(estimate));
    // The HMO's share follows the law's order too: what is left of room and board (3,500.00) is
    // PhilHealth's estimate and the operating room charged nothing, so C0002 owes the pharmacy's
    // 1,500.00 and the doctor's 1,000.00, and the second HMO nothing of room and board.
    EXPECT_EQ(totals[5], cents(a.due() + a.hospital.phic + a.professional.phic - estimate - Money::fromInt(2500)));

    // The benefit window reads the same estimate, the patient's share the rest of each category.
    companions::clsMedicare medicare;
    ASSERT_TRUE(medicare.SetConnection(c.connectionString()));
    ASSERT_TRUE(medicare.LoadSavedEstimate(id));
    EXPECT_EQ(medicare.EstimateBenefit(companions::OperatingRoom), Money());
    EXPECT_EQ(medicare.EstimatePatientShare(companions::OperatingRoom), Money());
    EXPECT_EQ(medicare.EstimateBenefit(companions::RoomAndBoard), Money::fromInt(3500));
    EXPECT_EQ(medicare.EstimatePatientShare(companions::RoomAndBoard), Money());
}

// A package deal of four items priced 6,500.00, saved as the package window saves it (its
// procedures, in its order) on a stay of its own: three items charged (blood count 320.00, chest
// X-ray 400.00, cefuroxime 910.00), an ultrasound of 1,150.00 not used. The ledger then holds the
// charged items (1,630.00), the unused item not charged ('PK' 1,150.00) and the deal's income ('EP'
// 6,500.00 - 1,630.00 - 1,150.00 = 3,720.00): 6,500.00. The executive plan lists the four items
// and the deal's own line (3,720.00 of package, 4,870.00 actually charged besides the items), the
// deal in total; the summarized package form shows the same charges.
TEST_F(StayAmounts, TheExecutivePlanOfAPackageDealTotalsThePackagePrice)
{
    db::Connection &c = session.connection();
    const struct {
        const char *name;
        QString id;
        FakeStatementSource &source;
    } stays[] = {{"out-patient visit", QStringLiteral("990700B"), out}, {"admission", QStringLiteral("990700"), in}};
    c.execute(db::Statement("insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, TotalGross, Active) "
                            "values ('TPX1', 'EXECUTIVE CHECK-UP', '', 6500, 1)"));
    for (const auto &stay : stays) {
        SCOPED_TRACE(stay.name);
        const QString &id = stay.id;
        const bool outPatient = id.endsWith(QLatin1Char('B'));
        const QString type = outPatient ? QStringLiteral("O") : QStringLiteral("I");
        c.execute(db::Statement(outPatient ? "insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) values (?, '100383', '2026-03-14 05:00:00', '')"
                                           : "insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) values (?, '100383', '2026-03-14 05:00:00', '206', '')")
                      .arg(id));
        const auto post = [&](const char *ref, const char *revenue, const char *item, const char *quantity, const char *amount,
                              const char *marker) {
            c.execute(db::Statement("BILLING..sp_PARS_SaveCharges ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                          .arg(type).arg(id).arg("100383").arg(ref).arg(revenue).arg(item).arg(quantity).arg(amount).arg("E1002")
                          .arg(outPatient ? "" : "206").arg("D").arg("").arg("").arg("").arg(marker).arg(*marker ? "TPX1" : ""));
        };
        post("C9701", "LB", "LB001", "1", "320.00", "");
        post("C9701", "XR", "XR001", "1", "400.00", "");
        post("C9702", "PH", "PH002", "2", "910.00", "");
        // The window's save: the unused item, the charged ones, the deal's two summary rows, the
        // deal's lines on the ledger and the package on the stay.
        c.execute(db::Statement("BILLING..spPre_SavePackageUnused ?, 'US', 'US001', 'WHOLE ABDOMEN ULTRASOUND', '1150.00', '1', 'TPX1'").arg(id));
        for (const auto &[revenue, item, description, amount, quantity, ref] :
             {std::array<const char *, 6>{"LB", "LB001", "COMPLETE BLOOD COUNT", "320.00", "1", "C9701"},
              std::array<const char *, 6>{"XR", "XR001", "CHEST PA", "400.00", "1", "C9701"},
              std::array<const char *, 6>{"PH", "PH002", "CEFUROXIME 750MG VIAL", "910.00", "2", "C9702"}})
            c.execute(db::Statement("BILLING..spPre_SavePackage ?, ?, ?, ?, ?, ?, 'TPX1', ?, '', '03/14/2026 06:00:00'")
                          .arg(id).arg(revenue).arg(item).arg(description).arg(amount).arg(quantity).arg(ref));
        for (const char *amount : {"1630.00", "4870.00"})
            c.execute(db::Statement("BILLING..spPre_SavePackage ?, '', '', 'EXECUTIVE CHECK-UP', ?, '', 'TPX1', '', '', ''").arg(id).arg(amount));
        post("PK9701", "PK", "", "1", "1150.00", "PK");
        post("PK9701", "EP", "", "1", "3720.00", "PK");
        c.execute(db::Statement("BILLING..sp_Bill_SavePackage 'TPX1', ?").arg(id));

        const core::StayAmounts a = core::stayAmounts(c, id);
        ASSERT_EQ(a.hospital.gross, Money::fromInt(6500)) << "the ledger holds the package price";
        show(stay.source, id, a);
        StatementCommands engine(stay.source);
        const QStringList plan = print(engine, [&] { engine.mnuSOAByDeptPackage_Click(); });
        EXPECT_EQ(amountsAfter(plan, QStringLiteral("Total")), (QList<Money>{Money::fromInt(6500), Money::fromInt(6500)}))
            << plan.join('\n').toStdString();
        // A row's two amounts: of the package and actually charged (its quantities between them).
        const auto rowAmounts = [&plan](const QString &row) {
            QList<Money> amounts;
            for (const QString &line : plan)
                if (line.startsWith(row + QLatin1Char(' ')))
                    for (const QString &word : line.mid(row.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        if (const std::optional<Money> m = printedAmount(word))
                            amounts << *m;
            return amounts;
        };
        EXPECT_EQ(rowAmounts(QStringLiteral("TPX1 WHOLE ABDOMEN ULTRASOUND")), (QList<Money>{Money::fromInt(1150), Money()}))
            << plan.join('\n').toStdString();
        EXPECT_EQ(rowAmounts(QStringLiteral("TPX1 EXECUTIVE CHECK-UP")), (QList<Money>{Money::fromInt(3720), Money::fromInt(4870)}));
        // The statement button's package forms (in columns, and in blocks for the clients that
        // print those) and the admission's package statement: the same charges, all of them due.
        const QStringList columns = print(engine, [&] { engine.PrintSOAColumnsPackage(); });
        EXPECT_EQ(amountsAfter(columns, QStringLiteral("TOTAL")).value(0), Money::fromInt(6500)) << columns.join('\n').toStdString();
        EXPECT_EQ(amountsAfter(columns, QStringLiteral("TOTAL")).value(5), Money::fromInt(6500));
        const QStringList blocks = print(engine, [&] { engine.PrintSOABlockPackage(); });
        EXPECT_EQ(amountAfter(blocks, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), Money::fromInt(6500)) << blocks.join('\n').toStdString();
        if (!outPatient) {
            const QStringList deal = print(engine, [&] { engine.PrintPackageNonTabular(); });
            EXPECT_EQ(amountAfter(deal, QStringLiteral("AMOUNT DUE FROM THE PATIENT")), Money::fromInt(6500)) << deal.join('\n').toStdString();
        }
    }
}

} // namespace

namespace {

// One row of the LOA Monitoring Report: the LOA recorded, the stay's charges, the HMO's share and
// the patient's part.
struct LOARow {
    Money loa, charges, share, excess;
    bool operator==(const LOARow &) const = default;
};
void PrintTo(const LOARow &r, std::ostream *os)
{
    *os << "LOA " << r.loa.toPlainString().toStdString() << ", charges " << r.charges.toPlainString().toStdString() << ", share "
        << r.share.toPlainString().toStdString() << ", excess " << r.excess.toPlainString().toStdString();
}

// The LOA Monitoring Report of every demo stay and of the stays the program's procedures changed,
// in-patients and out-patients: one row per HMO or company of a stay (its own account, and every
// other account its shares name) with the LOA recorded for the stay, what the stay was sold (no refund),
// that HMO's share (what the ledger credited it and what it still owes) and what the patient has
// left, as the statements print them; its TOTAL counts each stay once.
TEST_F(StayAmounts, TheLOAReportShowsEachHMOsShareOfAStayAsTheStatementsDoAndCountsAStayOnce)
{
    db::Connection &c = session.connection();
    auto report = [&](const char *kind) {
        auto r = reportengine::Report::open(QStringLiteral("LOAMonitoringReport.rpt"));
        r->setParameters({QDate(2000, 1, 1), QDate(2030, 12, 31), QLatin1String(kind), QStringLiteral("HOSPITAL"), QString()});
        return r;
    };
    auto rows = [&](const char *kind) {
        QMap<QString, LOARow> printed;  // "account/stay"
        const reportengine::Document doc = report(kind)->fetch(c);
        for (db::Recordset rs = doc.dataSets.at(0); !rs.eof(); rs.moveNext()) {
            const QString key = rs.text(QStringLiteral("AccountNum")) + u'/' + rs.text(QStringLiteral("IDNum"));
            EXPECT_FALSE(printed.contains(key)) << key.toStdString();
            printed[key] = {rs.money(QStringLiteral("LOAAmount")), rs.money(QStringLiteral("Charges")), rs.money(QStringLiteral("Approved")),
                            rs.money(QStringLiteral("Excess"))};
        }
        return printed;
    };
    const LOARow refundedBefore = rows("I").value(QStringLiteral("H0002/260302"));
    shareWithTwoHMOs(c);
    refundOnTheLOAStay(c);
    creditsOfThreeHMOs(c);

    for (const char *kind : {"I", "O"}) {
        SCOPED_TRACE(kind);
        QMap<QString, LOARow> expected;
        Money charges, loa, shares, excess;  // the TOTAL: a stay's charges and excess once
        db::Recordset stays = c.execute(db::Statement(QStringLiteral(
            "select S.IDNum, S.AccountNum, IsNull(A.LOAAmount, 0) as LOAAmount from Patient_Data..%1 S "
            "left join Billing..tbBillLOA A on A.IDNum = S.IDNum")
            .arg(QLatin1String(*kind == 'I' ? "tbPatient" : "tbOutPatient"))));
        for (; !stays.eof(); stays.moveNext()) {
            const QString id = stays.text(QStringLiteral("IDNum"));
            const QString account = stays.text(QStringLiteral("AccountNum"));
            // Each account's shares of the stay, whatever their slot: what it was credited and still owes.
            QMap<QString, Money> byAccount;
            Money owedByAll;
            for (const HMOPart &p : hmoParts(c, id)) {
                owedByAll += p.owed();
                if (!p.account.isEmpty())
                    byAccount[p.account] += p.credited + p.owed();
            }
            const Money sold = Money::fromVariant(scalar(QStringLiteral("select IsNull(sum(Amount), 0) from Billing..vwBillSaleLines where IDNum = '%1'").arg(id)));
            const Money patient = core::stayAmounts(c, id).due() - owedByAll;
            const auto company = [&](const QString &a) {
                return !a.isEmpty() && scalar(QStringLiteral("select count(*) from Build_File..tbCoCompany where AccountNum = '%1'").arg(a)).toInt() > 0;
            };
            bool listed = false;
            if (company(account)) {
                const Money letter = stays.money(QStringLiteral("LOAAmount"));
                // Without shares of its own: its credits (those naming no account are the bill's).
                const Money own = byAccount.contains(account)
                    ? byAccount.value(account)
                    : Money::fromVariant(scalar(QStringLiteral("select IsNull(sum(Amount), 0) from Billing..tbBillDailyBill where IDNum = '%1' "
                                                               "and RevenueID = 'HM' and DrCr = 'C' and Lgrp <> 'S' and IsNull(AccountNum, '') in ('', '%2')")
                                                    .arg(id, account)));
                expected[account + u'/' + id] = {letter, sold, own, patient};
                loa += letter;
                shares += own;
                listed = true;
            }
            for (auto other = byAccount.cbegin(); other != byAccount.cend(); ++other) {
                if (other.key() == account || !company(other.key()))
                    continue;
                expected[other.key() + u'/' + id] = {Money(), sold, other.value(), patient};
                shares += other.value();
                listed = true;
            }
            // Every other company that credited the stay: its credits, on a row of its own.
            const QMap<QString, Money> others = otherCredits(c, id);
            for (auto other = others.cbegin(); other != others.cend(); ++other) {
                expected[other.key() + u'/' + id] = {Money(), sold, other.value(), patient};
                shares += other.value();
            }
            if (listed || !others.isEmpty()) {
                charges += sold;
                excess += patient;
            }
        }
        EXPECT_EQ(rows(kind), expected);
        // On paper: TOTAL Charges, LOA Amount, HMO Share, Excess.
        const QStringList paper = paperLines(reportengine::Layout(std::make_shared<reportengine::Document>(report(kind)->fetch(c))));
        EXPECT_EQ(amountsAfter(paper, QStringLiteral("TOTAL")), (QList<Money>{cents(charges), cents(loa), cents(shares), cents(excess)}))
            << paper.join('\n').toStdString();
    }

    // The refund changed neither the stay's charges nor its LOA; the patient's part grew by it.
    const QMap<QString, LOARow> after = rows("I");
    const LOARow refunded = after.value(QStringLiteral("H0002/260302"));
    EXPECT_EQ(refunded.charges, refundedBefore.charges);
    EXPECT_EQ(refunded.loa, Money::fromInt(50000));
    EXPECT_EQ(refunded.excess, refundedBefore.excess + *Money::parse(QStringLiteral("8829.29")));
    // The stay of two HMOs under each, with its own charges and the patient's part on both rows.
    const LOARow first = after.value(QStringLiteral("H0004/260308")), second = after.value(QStringLiteral("H0002/260308"));
    EXPECT_EQ(first.share, Money::fromInt(12000));
    EXPECT_EQ(second.share, Money::fromInt(4000));
    EXPECT_EQ(first.charges, second.charges);
    EXPECT_EQ(first.excess, second.excess);
    // The stay three HMOs credited: each its own credits, and the patient's part the same on each row.
    const Money threePatient = *Money::parse(QStringLiteral("7860.71"));
    for (const auto &[key, share] : {std::pair{"H0004/260303", 4850}, std::pair{"H0002/260303", 2425}, std::pair{"H0001/260303", 100}}) {
        EXPECT_EQ(after.value(QLatin1String(key)).share, Money::fromInt(share)) << key;
        EXPECT_EQ(after.value(QLatin1String(key)).excess, threePatient) << key;
    }
    // The demo's ledger-credited room shares.
    for (const char *key : {"H0004/260320", "H0002/260326", "H0004/260332"})
        EXPECT_EQ(after.value(QLatin1String(key)).share, Money::fromInt(8000)) << key;

    // 260306's first shares naming two accounts: CENTRAL SUPPLY 100.00 typed under MAXICARE (H0001),
    // LABORATORY 200.00 under INTELLICARE (H0002) once the stay moved to it, and MAXICARE's credit of
    // 40.00. Each account is listed with its own: INTELLICARE (the stay's) 200.00, MAXICARE 40.00
    // credited and 60.00 owed; the patient's part is the balance less the 260.00 still owed.
    c.execute(db::Statement("Billing..sp_Billing_UpdateAccountNum '260306', 'H0001', 'E1002'"));
    c.execute(db::Statement("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, RefNum, PrimaryAccount, SecondaryAccount, "
                            "PrimaryAmount, SecondaryAmount, PrimaryInCost, SecondaryInCost, UserID, TransDate) values "
                            "('260306', 'CS', '', '', 'H0001', '', 100, 0, 0, 0, 'E1002', '2026-03-10 08:00:00')"));
    c.execute(db::Statement("Billing..sp_Billing_UpdateAccountNum '260306', 'H0002', 'E1002'"));
    c.execute(db::Statement("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, RefNum, PrimaryAccount, SecondaryAccount, "
                            "PrimaryAmount, SecondaryAmount, PrimaryInCost, SecondaryInCost, UserID, TransDate) values "
                            "('260306', 'LB', '', '', 'H0002', '', 200, 0, 0, 0, 'E1002', '2026-03-10 09:00:00')"));
    creditHMO(c, "260306", "100236", "H0001", 40);
    const QMap<QString, LOARow> twoPayers = rows("I");
    const Money balance = Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '260306'"));
    EXPECT_EQ(twoPayers.value(QStringLiteral("H0002/260306")).share, Money::fromInt(200));
    EXPECT_EQ(twoPayers.value(QStringLiteral("H0001/260306")).share, Money::fromInt(100));
    for (const char *key : {"H0002/260306", "H0001/260306"})
        EXPECT_EQ(twoPayers.value(QLatin1String(key)).excess, balance - Money::fromInt(260)) << key;
    EXPECT_EQ(twoPayers.value(QStringLiteral("H0002/260306")).charges, twoPayers.value(QStringLiteral("H0001/260306")).charges);
}

} // namespace

namespace {

// The moment every paper below is filled at, so that two fillings differ only by what they read.
const QDateTime kPrinted(QDate(2026, 4, 1), QTime(9, 0));

// Every amount a paper prints, in order.
QList<Money> amountsOf(const QStringList &lines)
{
    QList<Money> out;
    for (const QString &line : lines)
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (const std::optional<Money> m = printedAmount(word))
                out << *m;
    return out;
}

// A paper's lines without the moment it was printed at: the times of day, and the days given (the
// day it was printed, which a form dates itself by and a bill kept with no billed-up-to time prints).
QStringList withoutTheMoment(QStringList lines, const QList<QDate> &days)
{
    static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?( ?[AP]M)?"));
    for (QString &line : lines) {
        line.replace(time, QString());
        for (const QDate &day : days)
            for (const char *format : {"MM/dd/yyyy", "MMMM d, yyyy"})
                line.replace(day.toString(QLatin1String(format)), QStringLiteral("(today)"));
    }
    return lines;
}

// The definitions of one stay, as their files say: the main report's data compares a stay's number
// with one of its parameter fields; each file with that field.
QMap<QString, QString> oneStayDefinitions()
{
    static const QRegularExpression stay(QStringLiteral("IDNum\\s*=\\s*\\{\\?(\\w+)\\}"), QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QString> out;
    for (const QFileInfo &file : QDir(QStringLiteral(REPORTS_FOLDER)).entryInfoList({QStringLiteral("*.rpt")}, QDir::Files)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QString text = QString::fromUtf8(f.readAll());
        text.truncate(text.indexOf(QLatin1String("\n[subreport ")) < 0 ? text.size() : text.indexOf(QLatin1String("\n[subreport ")));
        const QRegularExpressionMatch m = stay.match(text);
        if (m.hasMatch())
            out.insert(file.fileName(), m.captured(1));
    }
    return out;
}

} // namespace

namespace {

// What a paper printed, or the words it was refused with.
struct Printed {
    std::optional<QStringList> lines;
    QString refusal;
};

// Papers as the clerk gets them through the report engine, filled at one moment.
class StayPapers : public StayAmounts {
protected:
    QStringList filled(const reportengine::Report &report)
    {
        return paperLines(reportengine::Layout(std::make_shared<const reportengine::Document>(report.fetch(core::userConnection(), kPrinted))));
    }
    // What a command of the screen opens: the report its modal viewer shows, or the one left current
    // under a modeless viewer (whose window is closed after).
    Printed paperOf(StatementCommands &engine, const std::function<void()> &command)
    {
        core::g().CurrentReport.reset();
        // Each command as if first of the session: one may blank the hospital's contacts for the next.
        core::g().InPatientContactsBlanked = core::g().OutPatientContactsBlanked = false;
        m_captured.reset();
        prompter.messages.clear();
        answerDialogs();
        engine.run(command);
        if (!m_captured && core::g().CurrentReport)
            m_captured = filled(*core::g().CurrentReport);
        core::g().CurrentReport.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<reports::frmReportViewer *>(w))
                delete w;
        return {m_captured, m_captured ? QString() : prompter.lastText()};
    }
    // Accepts the modal dialogs a command opens next; a report viewer's report is kept as it shows.
    // Every queued answer does the same, so one a command left unused serves the next.
    void answerDialogs()
    {
        for (int k = 0; k < 2; ++k)
            prompter.onDialog([this](QDialog &) {
                if (core::g().CurrentReport && !m_captured)
                    m_captured = filled(*core::g().CurrentReport);
                return int(QDialog::Accepted);
            });
    }
    // A definition opened as the program opens it, with its sample values and the stay in its field.
    Printed paperOf(const QString &file, const QString &field, const QString &id)
    {
        const QString path = QDir(QStringLiteral(REPORTS_FOLDER)).filePath(file);
        try {
            const testing_support::ReportSample sample = testing_support::readReportSample(path);
            const int at = reportengine::Report::open(path)->definition().parameterIndex(field);
            QVariantList values = sample.values;
            while (values.size() <= at)
                values << QString();
            const QVariant sampleStay = values[at];
            values[at] = id;
            reports::OpenReport(path, values);
            for (auto [name, subValues] : sample.subreports) {
                for (QVariant &v : subValues)
                    if (v == sampleStay)
                        v = id;
                reports::OpenSubReport(name, subValues);
            }
            const QStringList lines = filled(*core::g().CurrentReport);
            core::g().CurrentReport.reset();
            return {lines, QString()};
        } catch (const std::exception &e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    }

    // Every command of the screen on the stay that opens a paper (the statement menus and bar, the
    // account reports), found by recording what each opens: its name, the file, and how to run it.
    struct Command {
        QString name;
        QString file;
        std::function<void(StatementCommands &)> run;
    };
    QList<Command> papersOf(FakeStatementSource &s)
    {
        RecordingReports recorded;
        StatementCommands recorder(s, recorded);
        QList<Command> out;
        auto opens = [&](const std::function<void()> &command) -> QString {
            const qsizetype before = recorded.opened.size();
            answerDialogs();
            recorder.run(command);
            return recorded.opened.size() > before ? fileName(recorded.opened.last().file) : QString();
        };
        for (const StatementCommands::Item &item : recorder.items())
            if (const QString file = opens(item.command); !file.isEmpty())
                out.append({item.name, file, [name = item.name](StatementCommands &e) {
                                for (const StatementCommands::Item &i : e.items())
                                    if (i.name == name)
                                        i.command();
                            }});
        for (int index : recorder.barButtons())
            if (const QString file = opens([&recorder, index] { recorder.cmdStatementOfAccounts_Click(index); }); !file.isEmpty())
                out.append({QStringLiteral("cmdStatementOfAccounts(%1)").arg(index), file,
                            [index](StatementCommands &e) { e.cmdStatementOfAccounts_Click(index); }});
        return out;
    }

    // A discount of 100.00 of the kind saved on the stay, its basis recorded under the stay's account.
    void discountLine(const QString &id, const char *kind, const char *ref)
    {
        db::Connection &c = session.connection();
        c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                                "Lgrp, TransDate) select PatientType, IDNum, HospNum, ?, ?, 1, 100, 'C', 'D', GetDate() "
                                "from Billing..tbBillDailyBill where IDNum = ? and RevenueID = 'RB' limit 1")
                      .arg(ref)
                      .arg(kind)
                      .arg(id));
        c.execute(db::Statement("Billing..sp_Billing_SaveDiscountBasis ?, ?, ?").arg(id).arg(kind).arg(ref));
    }
    void moveTo(const QString &id, const char *account)
    {
        session.connection().execute(db::Statement("update Patient_Data..tbPatient set AccountNum = ? where IDNum = ?").arg(account).arg(id));
    }
    QMap<QString, QMap<QString, QStringList>> expectEveryPaperPrintsAsItClosed(bool admissions);
    // The hospital renames its codes (two departments given other departments' names, PhilHealth's
    // credit renamed, every other name changed), turns their PhilHealth categories and VAT, and
    // changes every room's rate.
    static void changeTheCodeAndRoomTables(db::Connection &c)
    {
        c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = 'PHARMACY' where RevenueID = 'LB'"));
        c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = 'ROOM AND BOARD' where RevenueID = 'XR'"));
        c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = 'PAYMENT BY CARD' where RevenueID = 'PC'"));
        c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = Revenue + ' (NEW)' where RevenueID not in ('LB', 'XR', 'PC')"));
        c.execute(db::Statement("update Build_File..tbCoRevenueCode set MedicareType = case when RevenueID = 'PH' then '' "
                                "when MedicareType = '' then '3' else '1' end, IsVATable = 1 - IsVATable"));
        c.execute(db::Statement("update Build_File..tbCoRoom set RoomRate = RoomRate * 2 + 100"));
    }

private:
    std::optional<QStringList> m_captured;
};

// While a discount standing on an open stay is stale, no paper states the stay's money worked as a
// fresh discount would leave it against a ledger holding the old one: the clerk is told, in the
// database's words, to compute the discount again, and nothing is printed. The papers are every
// command of the screen that opens one and every definition of one stay; a paper states the stay's
// money when what it prints moves with the discount (saved fresh, before it went stale). Stale by its
// charges: a senior citizen's discount with a charge reversed after it was saved; stale by its
// account: an EM discount worked under C0005's rates, the stay then moved to H0001, whose rates
// differ. The Request for Refund, the Senior Citizen Discount Form and the Patient's Old Accounts
// (the patient's stays that still owe) refuse; Confinement Balances, a list of every stay of the
// patient, prints the ledger as it stands.
TEST_F(StayPapers, EveryPaperThatStatesAnOpenStaysMoneyRefusesWhileItsDiscountIsStale)
{
    ASSERT_TRUE(session.user.login(QStringLiteral("admin"), testing_support::DemoSession::demoPassword(QStringLiteral("admin"))));
    db::Connection &c = session.connection();
    const struct {
        const char *name;
        QString id;
        std::function<void(const QString &)> before, discount, makeStale;
        QString told;
    } kinds[] = {
        {"stale by its charges", QStringLiteral("260310"), [](const QString &) {}, [this](const QString &id) { discountLine(id, "CF", "D9901"); },
         [&](const QString &id) {
             c.execute(db::Statement(
                 "insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, "
                 "DrCr, Lgrp, UserID, TransDate, RoomID) select PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, 1, -Amount, "
                 "DrCr, Lgrp, 'E1002', GetDate(), RoomID from Billing..tbBillDailyBill where IDNum = ? and DrCr = 'D' and RevenueID = 'RB' "
                 "order by TransID desc limit 1").arg(id));
             ASSERT_EQ(scalar("select Billing.dbo.fn_StaleSeniorDiscount('260310')").toString(), QStringLiteral("CF"));
         },
         QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                        "Compute the discount again (Compute Discount) before printing the statement.")},
        {"stale by its account", QStringLiteral("260301"),
         [&](const QString &id) {
             c.execute(db::Statement("insert into Build_File..tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC) "
                                     "values ('EM', 'H0001', 'PH', 5, 0)"));
             moveTo(id, "C0005");
         },
         [this](const QString &id) { discountLine(id, "EM", "D9902"); },
         [&](const QString &id) {
             moveTo(id, "H0001");
             ASSERT_EQ(scalar("select Billing.dbo.fn_StaleAccountDiscount('260301')").toString(), QStringLiteral("EM"));
         },
         QStringLiteral("The EM discount was computed at the rates of another account than the bill is under now. "
                        "Compute the discount again (Compute Discount) before printing the statement.")},
    };
    const QMap<QString, QString> definitions = oneStayDefinitions();
    ASSERT_GT(definitions.size(), 40);
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString &id = kind.id;
        kind.before(id);
        show(in, id, core::stayAmounts(c, id));
        StatementCommands engine(in);
        // The papers: the commands that open one, and the definitions of one stay none of them opens.
        struct Paper {
            QString name;
            bool ofOneStay = false;
            std::function<Printed()> print;
        };
        QList<Paper> papers;
        QSet<QString> opened;
        for (const Command &command : papersOf(in)) {
            opened.insert(command.file.toLower());
            papers.append({command.name, definitions.contains(command.file),
                           [this, &engine, run = command.run] { return paperOf(engine, [&] { run(engine); }); }});
        }
        for (auto d = definitions.cbegin(); d != definitions.cend(); ++d)
            if (!opened.contains(d.key().toLower()))
                papers.append({d.key(), true, [this, file = d.key(), field = d.value(), &id] { return paperOf(file, field, id); }});

        QMap<QString, QList<Money>> without, fresh;
        for (const Paper &paper : papers)
            if (const Printed p = paper.print(); p.lines)
                without[paper.name] = amountsOf(*p.lines);
        kind.discount(id);
        show(in, id, core::stayAmounts(c, id));
        for (const Paper &paper : papers) {
            const Printed p = paper.print();
            EXPECT_TRUE(p.lines || !without.contains(paper.name)) << paper.name.toStdString() << ": " << p.refusal.toStdString();
            if (p.lines)
                fresh[paper.name] = amountsOf(*p.lines);
        }
        kind.makeStale(id);
        if (HasFatalFailure())
            return;
        show(in, id, core::stayAmounts(c, id));
        QStringList moved;
        for (const Paper &paper : papers) {
            SCOPED_TRACE(paper.name.toStdString());
            const bool statesMoney = paper.ofOneStay && without.contains(paper.name) && fresh.contains(paper.name)
                                     && without[paper.name] != fresh[paper.name];
            const Printed p = paper.print();
            if (statesMoney) {
                moved << paper.name;
                EXPECT_FALSE(p.lines.has_value());
                EXPECT_EQ(p.refusal, kind.told);
            }
            if (paper.name == QLatin1String("mnuRequestRefund") || paper.name == QLatin1String("mnuSC") || paper.name == QLatin1String("mnuPatients")) {
                EXPECT_EQ(p.refusal, kind.told);
            }
            if (paper.name == QLatin1String("mnuConfinementBalances")) {
                EXPECT_TRUE(p.lines.has_value()) << p.refusal.toStdString();
            }
        }
        for (const char *named : {"mnuSOASummary3", "mnuRequestRefund", "cmdStatementOfAccounts(0)", "mnuItemized"})
            EXPECT_TRUE(moved.contains(QLatin1String(named))) << named << ": " << moved.join(u' ').toStdString();
    }
}

// Nothing but a recall changes what a closed bill's papers print: every command of the screen that
// opens a paper of each closed demo stay prints the same after the hospital renames its codes (two
// departments given other departments' names, PhilHealth's credit renamed, every other name changed,
// the PhilHealth categories and VAT turned), changes every room's rate (the statements' header and
// the history of rooms print the rate the bill was charged) and adds a rate row for the account of
// each closed stay's discount worked from rates, which would make the discount stale were the bill
// open. A closed bill asks no stale question. Returns each stay's papers as printed.
QMap<QString, QMap<QString, QStringList>> StayPapers::expectEveryPaperPrintsAsItClosed(bool admissions)
{
    db::Connection &c = session.connection();
    struct Stay {
        QString id;
        QList<Command> papers;
        QMap<QString, QStringList> printed;
    };
    QList<Stay> stays;
    for (db::Recordset rs = c.execute(db::Statement(admissions ? "select IDNum from Patient_Data..tbPatient where BillingDate is not null"
                                                               : "select IDNum from Patient_Data..tbOutPatient where BillingDate is not null"));
         !rs.eof(); rs.moveNext())
        stays.append({rs.text(QStringLiteral("IDNum")), {}, {}});
    EXPECT_GT(stays.size(), 10);
    FakeStatementSource &s = admissions ? in : out;
    auto printAll = [&](Stay &stay) {
        show(s, stay.id, core::stayAmounts(c, stay.id));
        if (stay.papers.isEmpty())
            stay.papers = papersOf(s);
        StatementCommands engine(s);
        QMap<QString, QStringList> out;
        for (const Command &command : stay.papers) {
            const QDate day = QDate::currentDate();
            const Printed p = paperOf(engine, [&] { command.run(engine); });
            out[command.name] = p.lines ? withoutTheMoment(*p.lines, {day, QDate::currentDate()})
                                        : QStringList{QStringLiteral("refused: ") + p.refusal};
        }
        return out;
    };
    for (Stay &stay : stays)
        stay.printed = printAll(stay);

    changeTheCodeAndRoomTables(c);
    c.execute(db::Statement("insert into Build_File..tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC) "
                            "select distinct b.DiscountType, s.AccountNum, 'PH', 5, 0 from Billing..tbBillDiscountBasis b "
                            "join (select IDNum, AccountNum, BillingDate from Patient_Data..tbPatient union all "
                            "select IDNum, AccountNum, BillingDate from Patient_Data..tbOutPatient) s on s.IDNum = b.IDNum "
                            "where s.BillingDate is not null and s.AccountNum <> '' and b.DiscountType not in ('CF', 'PW')"));
    QMap<QString, QMap<QString, QStringList>> printed;
    for (Stay &stay : stays) {
        SCOPED_TRACE(stay.id.toStdString());
        const QMap<QString, QStringList> after = printAll(stay);
        for (auto paper = stay.printed.cbegin(); paper != stay.printed.cend(); ++paper)
            EXPECT_EQ(after.value(paper.key()), paper.value()) << paper.key().toStdString() << "\n"
                                                               << after.value(paper.key()).join(u'\n').toStdString();
        printed.insert(stay.id, stay.printed);
    }
    return printed;
}

// 260306 closed with an EM discount worked under H0002, the stay then put under H0004 (no rates of
// either account set them apart, so the bill closes with it): after a rate row for H0004 the
// discount would be stale were the bill open; closed, it prints its bill, not a refusal.
TEST_F(StayPapers, EveryPaperOfAClosedAdmissionPrintsAsItClosedWhateverTheCodeAndRateTablesSayLater)
{
    ASSERT_TRUE(session.user.login(QStringLiteral("admin"), testing_support::DemoSession::demoPassword(QStringLiteral("admin"))));
    moveTo(QStringLiteral("260306"), "H0002");
    discountLine(QStringLiteral("260306"), "EM", "D9903");
    moveTo(QStringLiteral("260306"), "H0004");
    session.connection().execute(db::Statement("Billing..sp_Billing_CloseBill ?, ?").arg("260306").arg("E1002"));
    const QMap<QString, QMap<QString, QStringList>> printed = expectEveryPaperPrintsAsItClosed(true);
    const QMap<QString, QStringList> closedWithDiscount = printed.value(QStringLiteral("260306"));
    EXPECT_EQ(scalar("select Billing.dbo.fn_StaleAccountDiscount('260306')").toString(), QStringLiteral("EM"));
    EXPECT_GT(closedWithDiscount.size(), 15);
    for (const QStringList &paper : closedWithDiscount)
        EXPECT_FALSE(paper.value(0).startsWith(QLatin1String("refused: "))) << paper.value(0).toStdString();
    // 260316 was charged 1,200.00 a day in room 108, to which it moved; the room's rate is 2,500.00 now.
    EXPECT_EQ(scalar("select RoomRate from Build_File..tbCoRoom where RoomID = '108'").value<Money>(), Money::fromUnits(25000000));
    const QMap<QString, QStringList> papers = printed.value(QStringLiteral("260316"));
    EXPECT_TRUE(papers.value(QStringLiteral("mnuHistory")).join(u'\n').contains(QRegularExpression(QStringLiteral("105\\s+108\\s+1,200\\.00"))))
        << papers.value(QStringLiteral("mnuHistory")).join(u'\n').toStdString();
    int headers = 0;
    for (auto paper = papers.cbegin(); paper != papers.cend(); ++paper)
        for (const QString &line : paper.value())
            if (const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("Rate: *([0-9,.]+)")).match(line); rate.hasMatch()) {
                ++headers;
                EXPECT_EQ(core::typedAmount(rate.captured(1)), Money::fromUnits(12000000)) << paper.key().toStdString() << ": " << line.toStdString();
            }
    EXPECT_GT(headers, 10);
}

TEST_F(StayPapers, EveryPaperOfAClosedVisitPrintsAsItClosedWhateverTheCodeAndRateTablesSayLater)
{
    ASSERT_TRUE(session.user.login(QStringLiteral("admin"), testing_support::DemoSession::demoPassword(QStringLiteral("admin"))));
    expectEveryPaperPrintsAsItClosed(false);
}

// The generator writes its stays closed, no close run: each keeps, as a close keeps them, the codes
// its papers name and its rooms' rates, so every definition of one stay prints a generated closed
// stay the same after the hospital changes its code and room tables (PhilHealth's categories among
// them, which the estimate and the share rule read).
TEST_F(StayPapers, AGeneratedHospitalsClosedStaysPrintAsTheyClosedWhateverTheCodeTablesSayLater)
{
    QTemporaryDir generated;
    ASSERT_TRUE(generated.isValid());
    datagen::generateHospitalData(generated.path(), 400, 11, QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    session.user.adoptConnection(
        std::make_unique<db::Connection>(db::EmbeddedBackend::open(generated.path(), db::EmbeddedBackend::OpenMode::MustExist)));
    db::Connection &c = session.connection();
    const char *closed = "select IDNum, 1 as Admission from Patient_Data..tbPatient where BillingDate is not null "
                         "union all select IDNum, 0 from Patient_Data..tbOutPatient where BillingDate is not null";
    EXPECT_GT(scalar(QStringLiteral("select count(*) from (%1) s").arg(QLatin1String(closed))).toInt(), 50);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from (%1) s where not exists "
                                    "(select 1 from Billing..tbBillClosedRevenueCode k where k.IDNum = s.IDNum)")
                         .arg(QLatin1String(closed)))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from (%1) s where s.Admission = 1 and not exists "
                                    "(select 1 from Billing..tbBillClosedRoomRate k where k.IDNum = s.IDNum)")
                         .arg(QLatin1String(closed)))
                  .toInt(),
              0);

    // Closed admissions with a PhilHealth estimate, and with HMO shares (a visit prints the demo's
    // department papers of room and board, a code it never named, as the code stands).
    QStringList stays;
    for (const char *sql : {"select top 4 IDNum from Patient_Data..tbPatient p where BillingDate is not null "
                            "and exists (select 1 from Medicare..tbMedPHICEstimate e where e.IDNum = p.IDNum) order by IDNum",
                            "select top 2 IDNum from Patient_Data..tbPatient p where BillingDate is not null "
                            "and exists (select 1 from Billing..tbBillHMOCharges h where h.IDNum = p.IDNum) order by IDNum desc"})
        for (db::Recordset rs = c.execute(db::Statement(sql)); !rs.eof(); rs.moveNext())
            stays << rs.text(QStringLiteral("IDNum"));
    ASSERT_EQ(stays.size(), 6);
    const QMap<QString, QString> definitions = oneStayDefinitions();
    auto printAll = [&] {
        QMap<QString, QStringList> out;
        for (const QString &id : stays)
            for (auto d = definitions.cbegin(); d != definitions.cend(); ++d) {
                const Printed p = paperOf(d.key(), d.value(), id);
                out[id + u' ' + d.key()] = p.lines ? withoutTheMoment(*p.lines, {QDate::currentDate()})
                                                   : QStringList{QStringLiteral("refused: ") + p.refusal};
            }
        return out;
    };
    const QMap<QString, QStringList> before = printAll();
    changeTheCodeAndRoomTables(c);
    const QMap<QString, QStringList> after = printAll();
    for (auto paper = before.cbegin(); paper != before.cend(); ++paper)
        EXPECT_EQ(after.value(paper.key()), paper.value()) << paper.key().toStdString() << "\n"
                                                           << after.value(paper.key()).join(u'\n').toStdString();
}

// A paper of one stay reads a room's rate through fn_StayRoomRates (a closed stay's as its close kept
// it), never from the room table: no report definition, procedure or source file that reads a stay
// reads the room table's RoomRate under the name it gives that table.
TEST(StayRoomRates, NoReaderOfAStayTakesTheRateFromTheRoomTable)
{
    const QDir root(QStringLiteral(REPORTS_FOLDER "/.."));
    static const QRegularExpression stay(QStringLiteral("\\b(tbPatient|tbAdmRoomTransfer)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression room(QStringLiteral("\\btbCoRoom\\s+(?:as\\s+)?(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    QStringList readers;
    const std::pair<const char *, const char *> places[] = {{"REPORTS", "*.rpt"}, {"database/procedures", "*.sql"}, {"src", "*.cpp"}};
    for (const auto &[folder, pattern] : places)
        for (QDirIterator it(root.filePath(QLatin1String(folder)), {QLatin1String(pattern)}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            if (!stay.match(text).hasMatch())
                continue;
            for (auto m = room.globalMatch(text); m.hasNext();)
                if (text.contains(QRegularExpression(QStringLiteral("\\b%1\\.RoomRate\\b").arg(m.next().captured(1)), QRegularExpression::CaseInsensitiveOption)))
                    readers << root.relativeFilePath(f.fileName());
        }
    EXPECT_TRUE(readers.isEmpty()) << readers.join(u' ').toStdString();
}

} // namespace
