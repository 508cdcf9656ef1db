#include "Vat.h"

#include "EmbeddedBackend.h"
#include "Routines.h"

namespace db {

Money vatOf(Money inclusive)
{
    return Money::fromUnits(roundRatio(__int128(inclusive.units()) * 12, 112 * 100, Rounding::HalfEven) * 100);
}

void registerNativeRoutines()
{
    static const bool done = [] {
        const QString billing = QStringLiteral("Billing");
        // The statements' way to the one VAT routine, over amounts in ten-thousandths.
        registerNativeFunction(billing, QStringLiteral("fn_VatUnits"), QStringLiteral("-- @Units BIGINT\n"),
                               [](const QVector<SqlValue> &arguments) {
                                   if (arguments.value(0).isNull())
                                       return SqlValue::null();
                                   return SqlValue::integer(vatOf(Money::fromUnits(arguments[0].integerValue())).units());
                               });
        // The certificate search answers in the columns of the kind (its second argument): kinds 1
        // and 2 share one file, 3 and 4 have their own.
        registerNativeProcedure(billing, QStringLiteral("sp_Search_PCSO_Certificate"),
                                QStringLiteral("-- @Key VARCHAR(60) = ''\n-- @ReportType VARCHAR(2) = ''\n"),
                                [billing](EmbeddedBackend &b, const QVector<SqlValue> &a) {
                                    const QString kind = a.value(1).textValue().trimmed();
                                    const QString mode = kind == QLatin1String("2") ? QStringLiteral("1") : kind;
                                    if (mode != QLatin1String("1") && mode != QLatin1String("3") && mode != QLatin1String("4"))
                                        return Recordset();
                                    return b.callProcedure(billing, QStringLiteral("sp_Search_PCSO_Certificate.") + mode, a);
                                });
        return true;
    }();
    (void)done;
}

} // namespace db
