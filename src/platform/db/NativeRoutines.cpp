/*
 * Turns the billing rules for VAT, discounts and prorated shares into exact integer arithmetic on
 * ten-thousandths, and registers them, with two dispatching procedures, as native routines of the
 * embedded backend. vatOf and discountOf compute in 128 bits, round to the centavo and scale back
 * to units. The registered functions unwrap their SQL arguments, give NULL for a NULL input and
 * call those routines. registerNativeRoutines registers everything once per process through a
 * static initializer, so calling it again does nothing.
 */
#include "Vat.h"

#include "EmbeddedBackend.h"
#include "Routines.h"

namespace db {

Money vatOf(Money inclusive)
{
    // Takes the VAT out of a VAT-inclusive amount: units × 12 / 112, with the extra 100 in the
    // divisor giving centavos, rounded half to even, then × 100 back to units. Example: 112.00 is
    // 1,120,000 units, × 12 is 13,440,000, / 11,200 is 1,200 centavos, which gives 120,000 units,
    // or 12.00.
    return Money::fromUnits(roundRatio(__int128(inclusive.units()) * 12, 112 * 100, Rounding::HalfEven) * 100);
}

Money discountOf(Money amount, double rate, Rounding rounding)
{
    // The rate is read as decimal text so that it becomes an exact fraction, num / 10^decimals,
    // and no binary fraction of the double enters the product.
    QString digits = plainNumberText(rate);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const int point = digits.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(digits.size()) - point - 1;
    digits.remove(QLatin1Char('.'));
    __int128 num = digits.toLongLong();
    // Example: rate 0.2 gives digits "02", so num is 2 and den is 100 × 10 = 1,000. 100.00
    // (1,000,000 units) × 2 / 1,000 is 2,000 centavos, which gives 200,000 units, or 20.00.
    __int128 den = 100;  // ten-thousandths to centavos
    for (int i = 0; i < decimals; ++i)
        den *= 10;
    if (negative)
        num = -num;
    return Money::fromUnits(roundRatio(__int128(amount.units()) * num, den, rounding) * 100);
}

void registerNativeRoutines()
{
    // A function-local static is initialized once, even across threads, so the registrations run
    // on the first call only.
    static const bool done = [] {
        const QString billing = QStringLiteral("Billing");
        // The statements' way to the one VAT routine, over amounts in ten-thousandths.
        registerNativeFunction(billing, QStringLiteral("fn_VatUnits"), QStringLiteral("-- @Units BIGINT\n"),
                               [](const QVector<SqlValue> &arguments) {
                                   if (arguments.value(0).isNull())
                                       return SqlValue::null();
                                   return SqlValue::integer(vatOf(Money::fromUnits(arguments[0].integerValue())).units());
                               });
        // The statements' way to the one discount routine: units × rate, to the centavo, an exact
        // half to the even cent.
        registerNativeFunction(billing, QStringLiteral("fn_DiscountUnits"), QStringLiteral("-- @Units BIGINT\n-- @Rate FLOAT\n"),
                               [](const QVector<SqlValue> &arguments) {
                                   if (arguments.value(0).isNull() || arguments.value(1).isNull())
                                       return SqlValue::null();
                                   const SqlValue &rate = arguments[1];
                                   const double r = rate.kind() == SqlValue::Kind::Real      ? rate.realValue()
                                                    : rate.kind() == SqlValue::Kind::Integer ? double(rate.integerValue())
                                                    : rate.kind() == SqlValue::Kind::Amount  ? rate.amountValue().toDouble()
                                                                                             : rate.textValue().toDouble();
                                   return SqlValue::integer(discountOf(Money::fromUnits(arguments[0].integerValue()), r).units());
                               });
        // A share of an amount in ten-thousandths: units × part / whole, exact at any amount a bill
        // holds (their product passes 64 bits long before a billion pesos), rounded half away from
        // zero to the centavo; NULL for no whole.
        registerNativeFunction(billing, QStringLiteral("fn_ProratedUnits"),
                               QStringLiteral("-- @Units BIGINT\n-- @Part BIGINT\n-- @Whole BIGINT\n"),
                               [](const QVector<SqlValue> &arguments) {
                                   for (int k = 0; k < 3; ++k)
                                       if (arguments.value(k).isNull())
                                           return SqlValue::null();
                                   const std::int64_t whole = arguments[2].integerValue();
                                   // A zero whole would be a division by zero, so it is answered
                                   // with NULL.
                                   if (whole == 0)
                                       return SqlValue::null();
                                   // The divisor whole × 100 yields centavos. Example: 100.00
                                   // (1,000,000 units), part 1, whole 3: 1,000,000 / 300 is
                                   // 3,333.33, which rounds to 3,333 centavos and gives 333,300
                                   // units, or 33.33.
                                   return SqlValue::integer(
                                       roundRatio(__int128(arguments[0].integerValue()) * arguments[1].integerValue(), __int128(whole) * 100,
                                                  Rounding::HalfAwayFromZero)
                                       * 100);
                               });
        // The certificate search answers in the columns of the kind (its second argument): kinds 1
        // and 2 share one file, 3 and 4 have their own.
        registerNativeProcedure(billing, QStringLiteral("sp_Search_PCSO_Certificate"),
                                QStringLiteral("-- @Key VARCHAR(60) = ''\n-- @ReportType VARCHAR(2) = ''\n"),
                                [billing](EmbeddedBackend &b, const QVector<SqlValue> &a) {
                                    const QString kind = a.value(1).textValue().trimmed();
                                    // Kind "2" is sent to the "1" variant, and any other kind
                                    // outside 1, 3 and 4 gets an empty recordset without a call.
                                    const QString mode = kind == QLatin1String("2") ? QStringLiteral("1") : kind;
                                    if (mode != QLatin1String("1") && mode != QLatin1String("3") && mode != QLatin1String("4"))
                                        return Recordset();
                                    return b.callProcedure(billing, QStringLiteral("sp_Search_PCSO_Certificate.") + mode, a);
                                },
                                {QStringLiteral("sp_Search_PCSO_Certificate.1"), QStringLiteral("sp_Search_PCSO_Certificate.3"),
                                 QStringLiteral("sp_Search_PCSO_Certificate.4")});
        // A rights save through the suite's procedure, refused unless its editor (the first two
        // arguments: the login's user ID and employee code) may edit User Settings.
        QString rights = QStringLiteral("-- @EditorUserID VARCHAR(20)\n-- @EditorCode VARCHAR(20)\n-- @UserID VARCHAR(20)\n");
        // Each flag becomes one INT parameter, in this order, after the three leading text
        // parameters, so callers must pass the flags in the same positions.
        for (const char *flag : {"Verify", "Reports", "BuildFile", "Discharge", "Consolidate", "PartitionAccount", "UpdateAccount", "SOA",
                                 "UpdateBill", "AdjustBill", "ClearanceSlip", "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest",
                                 "ComputeDiscount", "ORCancellation", "Refund", "ComputerizedOR", "ManualOR", "TemporaryOR", "MasterFile",
                                 "PatientLedger", "Allocation", "BlockList", "ManualAR", "CIFile", "RecomputeBill"})
            rights += QStringLiteral("-- @%1 INT\n").arg(QLatin1String(flag));
        rights += QStringLiteral("-- @FormType VARCHAR(2)\n-- @RoomUpgrade INT\n-- @RUVComputation INT\n-- @Unused INT = 0\n"
                                 "-- @UnusedText VARCHAR(10) = '0'\n");
        registerNativeProcedure(billing, QStringLiteral("sp_Billing_SaveUserRights"), rights,
                                [billing](EmbeddedBackend &b, const QVector<SqlValue> &a) {
                                    // The check's recordset is discarded; it runs only before the
                                    // save, on the editor's two arguments.
                                    b.callProcedure(billing, QStringLiteral("sp_Billing_SaveUserRights.check"), {a.value(0), a.value(1)});
                                    // mid(2) drops the editor's ID and code, so the save receives
                                    // the user ID and everything after it.
                                    return b.callProcedure(billing, QStringLiteral("spBilling_SaveUserSettings"), a.mid(2));
                                },
                                {QStringLiteral("sp_Billing_SaveUserRights.check"), QStringLiteral("spBilling_SaveUserSettings")});
        // The returned value only gives the static something to hold.
        return true;
    }();
    (void)done;
}

} // namespace db
