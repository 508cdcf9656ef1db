#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace admin {

// What the income-charges dialog was set to when OK was pressed.
struct IncomeReportChoice {
    bool net = false;             // "Net"; otherwise gross
    bool detailed = true;         // "Detailed"; otherwise "Summary"
    bool allRevenues = true;      // "All"; otherwise "Specific"
    QString revenueCode;          // the code box, as it stands
    QString itemCode;             // the item-code box (hospital TNV)
    bool withholdingTax = false;  // "Include W/Tax"
    QDate reportDate;
    QDate endDate;
    QString patientType;          // "I", "O", "C", "A" or "D"
    QString reportType;           // "ACCOUNTING" or empty
    QString clientName;           // the hospital's client code, compared exactly
};

// The report file, with its leading backslash ("\DailyRevenueChargesGross.rpt"), chosen in this
// order: the OC files (hospital RUF, code "OC", detailed only), then the dispensed files, then the
// accounting copies (both gross only), then the standard ones.
QString incomeReportFile(const IncomeReportChoice &choice);

// The five values every income-charges file takes: report date, revenue code or "ALL", patient
// type, end date, then the item code (gross reports at TNV) or the W/Tax flag "Y"/"N".
QVariantList incomeReportParameters(const IncomeReportChoice &choice);

// "Daily Income Charges Report - Detailed" or "... - Summary".
QString incomeReportCaption(const IncomeReportChoice &choice);

} // namespace admin
