/*
 * Supplies the refund-voucher side of the accounts module: the table of refund types behind the
 * voucher window's options, a database refusal check, the loading and saving of vouchers, and the
 * posting of their ledger lines. IssueRefundVoucher ties these together inside one
 * core::inTransaction call. It first looks up the stay's current account, then takes a number from
 * the counter, saves the voucher through the stored procedure and posts its charge lines, so any
 * failure undoes all of it. refundType rebuilds option 4 from the settings file on every call for
 * that option.
 */
#include "RefundVoucherStore.h"

#include "core/NumberSeries.h"
#include "core/StayAmounts.h"
#include "core/Transaction.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

#include <QSettings>

namespace accounts {

namespace {

// Indexed by the window's option number. Options 2, 5 and 6 are the doctor types. Option 4 (letter
// E) has an empty caption and specification here because refundType fills both from the outside
// firm's name.
const RefundType kTypes[RefundTypeCount] = {
    {QStringLiteral("&Hospital Payment"), QStringLiteral("A"), QString(), false},
    {QStringLiteral("&Medicare Payment"), QStringLiteral("B"), QString(), false},
    {QStringLiteral("P&rof. Fee Payment"), QStringLiteral("C"), QString(), true},
    {QStringLiteral("Excess payment for Special Procedures and others (done outside Hospital)"), QStringLiteral("H"),
     QStringLiteral("PAYMENT FOR SPECIAL PROCEDURES"), false},
    {QString(), QStringLiteral("E"), QString(), false},
    {QStringLiteral("Payment for Doctor's Materials"), QStringLiteral("F"), QStringLiteral("PAYMENT FOR DOCTOR`S MATERIALS & SUPPLIES"), true},
    {QStringLiteral("Payment for Doctor's Medicines"), QStringLiteral("G"), QStringLiteral("PAYMENT FOR DOCTOR`S MEDICINES"), true},
};

// A null column yields a default-constructed Money instead of going through fromVariant.
db::Money amountOf(const db::Recordset &rs, const QString &column)
{
    return rs.isNull(column) ? db::Money() : db::Money::fromVariant(rs.value(column));
}

} // namespace

// Reopens the INI file at DatabaseSettings' path on each call. A missing, blank or whitespace-only
// setting falls back to "Outside Laboratory".
QString outsideFirmName()
{
    QSettings settings(db::DatabaseSettings::settingsFilePath(), QSettings::IniFormat);
    const QString name = settings.value(QStringLiteral("Refunds/OutsideFirm")).toString().trimmed();
    return name.isEmpty() ? QStringLiteral("Outside Laboratory") : name;
}

const RefundType &refundType(int option)
{
    // One static copy serves option 4, so a reference a caller still holds from an earlier
    // refundType(4) call changes when option 4 is asked for again.
    static RefundType outside;
    if (option == 4) {
        // The firm's name is read afresh: the settings file may have changed.
        outside = kTypes[4];
        const QString firm = outsideFirmName();
        // With the default firm, the caption is "Payment for Outside Laboratory" and the
        // specification is "PAYMENT TO OUTSIDE LABORATORY, INC.".
        outside.caption = QStringLiteral("Payment for ") + firm;
        outside.specification = QStringLiteral("PAYMENT TO ") + firm.toUpper() + QStringLiteral(", INC.");
        return outside;
    }
    // Out-of-range options are clamped rather than refused: -1 gives option 0 (hospital payment)
    // and 9 gives option 6.
    return kTypes[std::clamp(option, 0, RefundTypeCount - 1)];
}

int refundTypeOption(const QString &letter)
{
    // D has no row of its own, so it is mapped to the professional-fee option 2 before the search.
    // Any other letter not in the table, the empty one included, gives -1.
    if (letter == QLatin1String("D"))
        return 2;
    for (int i = 0; i < RefundTypeCount; ++i)
        if (kTypes[i].letter == letter)
            return i;
    return -1;
}

QString RefundVoucherRefusal(db::Connection &connection, const QString &idNum, db::Money amount, const QString &letter)
{
    // A new voucher has no lines of its own yet: it is weighed under no number.
    const db::Recordset rs = connection.execute(
        db::Statement("Select Billing.dbo.fn_RefundVoucherRefusal(?, NULL, ?, ?) as Refusal").arg(idNum).num(amount).arg(letter));
    // A call that returns no row counts the same as an empty refusal.
    return rs.eof() ? QString() : rs.text(QStringLiteral("Refusal"));
}

bool CheckRefundVoucherCounter(db::Connection &connection)
{
    // Only the presence of a counter row is tested; the incremented number is not read here.
    // ISNULL keeps a null LastRVNum from failing the select.
    return !connection.execute(db::Statement("SELECT ( ISNULL(LastRVNum, 0 ) + 1 ) as RVNum FROM BILLING..tbBillRefundVoucherNumber")).eof();
}

void SaveRefundVoucher(db::Connection &connection, const RefundVoucher &v, const QString &employeeCode)
{
    // Arguments bind by position, so their order must follow the procedure's eleven parameters.
    // DoctorName is not sent.
    connection.execute(db::Statement("Billing..sp_Billing_Save_Refund_Voucher ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? ")
                           .arg(v.VoucherNum)
                           .arg(v.IDNum)
                           .arg(v.HospNum)
                           .num(v.RefundAmount)
                           .arg(v.RefundType)
                           .arg(v.DoctorCode)
                           .arg(v.AccountNum)
                           .num(v.WithHoldingTax)
                           .arg(v.Recipient)
                           .arg(v.Relationship)
                           .arg(employeeCode));
}

std::optional<RefundVoucher> LoadRefundVoucher(db::Connection &connection, const QString &voucherNum)
{
    const db::Recordset rs = connection.execute(db::Statement("Billing..sp_Billing_Search_Refund_Voucher ?").arg(voucherNum));
    if (rs.eof())
        return std::nullopt;
    // DoctorName is filled only on this path. Null amount columns come back as default Money
    // through amountOf.
    RefundVoucher v;
    v.VoucherNum = rs.text(QStringLiteral("VoucherNum"));
    v.IDNum = rs.text(QStringLiteral("IDNum"));
    v.HospNum = rs.text(QStringLiteral("HospNum"));
    v.RefundAmount = amountOf(rs, QStringLiteral("RefundAmount"));
    v.RefundType = rs.text(QStringLiteral("RefundType"));
    v.DoctorCode = rs.text(QStringLiteral("DoctorCode"));
    v.AccountNum = rs.text(QStringLiteral("AccountNum"));
    v.WithHoldingTax = amountOf(rs, QStringLiteral("WithHoldingTax"));
    v.Recipient = rs.text(QStringLiteral("Recipient"));
    v.Relationship = rs.text(QStringLiteral("Relationship"));
    v.DoctorName = rs.text(QStringLiteral("DoctorName"));
    return v;
}

void PostRefundCharges(db::Connection &connection, const QString &voucherNum, const QString &idNum, const QString &hospNum,
                       const QString &accountNum, const QString &letter, db::Money amount, const QString &specification,
                       const QString &employeeCode)
{
    bool digits = !idNum.isEmpty();
    for (const QChar c : idNum)
        digits = digits && c.isDigit();
    const QString patientType = digits ? QStringLiteral("I") : QStringLiteral("O");
    // Posts one charge line under a revenue code; both the refund line and the offset line go
    // through here, differing only in code and signed value.
    auto line = [&](const QString &revenue, db::Money value) {
        connection.execute(db::Statement("BILLING..sp_PARS_SaveCharges  ?, ? ,  ?, ?, ? ,  '', '1', ?,  ?, '',  'D', '', '', ?")
                               .arg(patientType)
                               .arg(idNum)
                               .arg(hospNum)
                               .arg(voucherNum)
                               .arg(revenue)
                               .num(value)
                               .arg(employeeCode)
                               .arg(accountNum));
    };
    core::inTransaction(connection, [&] {
        const db::Recordset codes = connection.execute(
            db::Statement("SELECT RefundCode, OffsetCode FROM Billing..tbBillRefundVoucherType WHERE RefundType = ?").arg(letter));
        if (codes.eof())
            throw db::DbError(QStringLiteral("Refund type '%1' has no codes in Billing..tbBillRefundVoucherType.").arg(letter));
        const QString offsetCode = codes.text(QStringLiteral("OffsetCode"));
        line(codes.text(QStringLiteral("RefundCode")), amount);
        // Returning from the lambda lets the transaction commit with the refund line alone.
        if (offsetCode.isEmpty())
            return;
        // The offset line carries the negated amount: a refund of 500.00 posts 500.00 and -500.00.
        // The specification is then stored under the offset code with that same negative amount.
        line(offsetCode, -amount);
        connection.execute(db::Statement("Billing..spPars_SaveSpecialProcedureSpecification ?,?,?,?,?,''")
                               .arg(idNum)
                               .arg(voucherNum)
                               .arg(specification.toUpper())
                               .arg(offsetCode)
                               .num(-amount));
    });
}

// The voucher is taken by value, so the caller's copy keeps its old AccountNum and empty
// VoucherNum; only the return value carries the issued number.
QString IssueRefundVoucher(db::Connection &connection, RefundVoucher voucher, const QString &specification, const QString &employeeCode)
{
    return core::inTransaction(connection, [&] {
        // Under the account the stay is billed to now, whatever the window was opened with.
        if (const std::optional<core::StayAccount> account = core::stayAccount(connection, voucher.IDNum))
            voucher.AccountNum = account->number;
        // An empty number means the counter gave none. Throwing here stops the voucher before
        // anything is saved.
        voucher.VoucherNum = core::TakeRefundVoucherNumber(connection);
        if (voucher.VoucherNum.isEmpty())
            throw db::DbError(QStringLiteral("Refund Voucher Number table is not initialized."));
        SaveRefundVoucher(connection, voucher, employeeCode);
        // voucher.RefundType holds the letter, which selects the refund and offset codes.
        PostRefundCharges(connection, voucher.VoucherNum, voucher.IDNum, voucher.HospNum, voucher.AccountNum, voucher.RefundType,
                          voucher.RefundAmount, specification, employeeCode);
        return voucher.VoucherNum;
    });
}

} // namespace accounts
