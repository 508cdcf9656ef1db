#pragma once

#include <QString>
#include <QVariant>

namespace reportengine {

// Formats a value for a report cell. Number patterns: "#,##0.00", "0.00", "#,##0", "0.0##", with
// literal text around the number and an optional negative section after ';' ("#,##0.00;(#,##0.00)").
// Date patterns use the letters d M y h H m s AP ("MM/dd/yyyy", "MMMM d, yyyy", "hh:mm AP").
// An empty pattern gives the value's own default: money "#,##0.00", dates "MM/dd/yyyy", numbers
// plain. Null gives "". Money is formatted exactly, rounded half away from zero.
QString formatValue(const QVariant &value, const QString &pattern);

bool isDatePattern(const QString &pattern);

// The spreadsheet's number format for a pattern ("MM/dd/yyyy" -> "mm/dd/yyyy").
QString spreadsheetFormat(const QString &pattern);

} // namespace reportengine
