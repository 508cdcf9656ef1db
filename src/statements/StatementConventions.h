#pragma once

#include <QString>
#include <QVariantList>

namespace statements {

class StatementSource;

// The printer whose "HP_" report variants replace the plain files (compared exactly).
inline const QString VariantPrinter = QStringLiteral("hp LaserJet 1320");

// ReportsPath followed by the variant's name when the printer choice is exactly VariantPrinter
// and the report has a variant, by the plain name otherwise. Names begin with a backslash.
QString reportFile(const QString &plainName, const QString &variantName = QString());

// The letterhead answer, "Y" or "N". Only client TNV is asked unless everyClient is set; No is the
// default button.
QString letterheadAnswer(bool everyClient = false);

// The hospital's TIN and contact number as the statements of a screen pass them: the hospital
// settings, or a single blank once that screen's bar has blanked them (blankContacts).
QString hospitalTIN(const StatementSource &source);
QString hospitalContactNo(const StatementSource &source);
void blankContacts(const StatementSource &source);

// The credit-limit box's amount as statements pass it (money, 0 when not numeric).
QVariant creditLimitAmount(const StatementSource &source);
// The same, but 999 for an in-patient whose account remark is "OPEN" (trimmed, any case).
QVariant creditLimitValue(const StatementSource &source);

// The statement parameter lists of the ledger statements.
QVariantList byDateList(const StatementSource &source, const QString &letterhead);      // 23 values
QVariantList byDepartmentList(const StatementSource &source, const QString &letterhead);  // 22 values
QVariantList byUserList(const StatementSource &source, const QString &letterhead);        // 22 values
QVariantList specificPeriodList(const StatementSource &source, const QString &letterhead);  // 24 values
QVariantList billingLetterList(const StatementSource &source);                            // 14 values
QVariantList detailedHMOList(const StatementSource &source);                              // 16 values

// The user's name as statements print it (the login component's employee name).
QString employeeName();
// The signed-in user's employee code and position; empty when no one is signed in.
QString userCode();
QString userPosition();

// Is the hospital's client name exactly `code`?
bool isClient(const char *code);
bool jorOrZantir();

// A small-integer statement value, passed as the reports expect it.
inline QVariant int16(qint16 value) { return QVariant::fromValue<qint16>(value); }

inline const QString SummaryCaption = QStringLiteral("Summarized Statement Of Accounts");

} // namespace statements
