#pragma once

#include <QVector>

namespace reportengine {
struct ReportDefinition;
}

namespace reports {

// Whose money a report states, read from its data: a parameter field that names one stay (compared
// with a stay's number, `IDNum = {?Field}`) where the report's data reads what the stay owes or was
// discounted (the ledger's views `vwBill…`, the discount records, the rows the statement procedures
// prepare, what each account of the stay owes); or one that names a patient (`HospNum = {?Field}`)
// where the data keeps the patient's stays by what they still owe (it tests their `Balance`). A list
// of a patient's stays with their ledger as it stands, whatever they owe, states neither.
struct StatedStay {
    enum class Of { Stay, Patient };
    Of of = Of::Stay;
    int field = -1;  // the parameter field's position
};

// Of the main report, or of one subreport, by its own data and fields.
QVector<StatedStay> statedStays(const reportengine::ReportDefinition &definition);

} // namespace reports
