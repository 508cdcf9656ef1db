/*
 * Turns the income-charges dialog's settings into a report file name, its five parameters and a
 * caption, as pure functions of an IncomeReportChoice with no database or UI access. Net or gross
 * decides first, then detailed or summary, then the special cases.
 */
#include "IncomeReportChoice.h"

#include "core/Numbers.h"

namespace admin {

namespace {

// Comparisons are case-sensitive, so Specific with code "oc" chooses the standard file.
bool isOcReport(const IncomeReportChoice &c)
{
    // Under "All" the disabled box's leftover text chooses nothing.
    return c.clientName == QLatin1String("RUF") && !c.allRevenues && c.revenueCode == QLatin1String("OC");
}

QString revenueParameter(const IncomeReportChoice &c)
{
    // "All" prints every code, even when the disabled box still holds the last code typed.
    if (c.allRevenues || c.revenueCode.isEmpty())
        return QStringLiteral("ALL");
    return c.revenueCode;
}

} // namespace

// Net reports ignore patient type and report type. For example, gross summary with patient type D
// and report type ACCOUNTING gives the dispensed file, because dispensed is tested first.
QString incomeReportFile(const IncomeReportChoice &c)
{
    const bool dispensed = c.patientType == QLatin1String("D");
    const bool accounting = c.reportType == QLatin1String("ACCOUNTING");
    if (c.net) {
        if (!c.detailed)
            return QStringLiteral("\\DailyRevenueChargesSummary.rpt");
        return isOcReport(c) ? QStringLiteral("\\DailyRevenueChargesOC.rpt") : QStringLiteral("\\DailyRevenueCharges.rpt");
    }
    if (c.detailed) {
        if (isOcReport(c))
            return QStringLiteral("\\DailyRevenueChargesGrossOC.rpt");
        if (dispensed)
            return QStringLiteral("\\DailyRevenueChargesGross_Dispensed.rpt");
        if (accounting)
            return QStringLiteral("\\DailyRevenueChargesGross_Acctng.rpt");
        return QStringLiteral("\\DailyRevenueChargesGross.rpt");
    }
    if (dispensed)
        return QStringLiteral("\\DailyRevenueChargesSummaryGrossDispensed.rpt");
    if (accounting)
        return QStringLiteral("\\DailyRevenueChargesSummaryGross_Acctng.rpt");
    return QStringLiteral("\\DailyRevenueChargesSummaryGross.rpt");
}

QVariantList incomeReportParameters(const IncomeReportChoice &c)
{
    const QString date = QStringLiteral("MM/dd/yyyy");
    QString fifth;
    // Only gross reports at TNV send the item code; a net report at TNV still sends the W/Tax
    // flag.
    if (!c.net && c.clientName == QLatin1String("TNV"))
        fifth = c.itemCode;
    else
        fifth = c.withholdingTax ? QStringLiteral("Y") : QStringLiteral("N");
    // Both dates are sent as month/day/year text at midnight; Specific with an empty code box
    // sends ALL.
    return {core::formatDate(QDateTime(c.reportDate, QTime()), date), revenueParameter(c), c.patientType,
            core::formatDate(QDateTime(c.endDate, QTime()), date), fifth};
}

QString incomeReportCaption(const IncomeReportChoice &c)
{
    return c.detailed ? QStringLiteral("Daily Income Charges Report - Detailed")
                      : QStringLiteral("Daily Income Charges Report - Summary");
}

} // namespace admin
