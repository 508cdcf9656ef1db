/*
 * Builds the shared pieces of the statement parameter lists from the global settings and a
 * StatementSource: report file paths, the letterhead answer, the hospital TIN and contact number,
 * the signed-in user's details and the credit limit. Every ledger list starts with the 16
 * positions of head() and then appends its own values. Contact blanking is kept as one flag per
 * screen kind in the globals, so once blankContacts runs, every later statement of that kind gets
 * a single space instead of the setting.
 */
#include "StatementConventions.h"

#include "StatementSource.h"

#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/MessageBox.h"

namespace statements {

QString reportFile(const QString &plainName, const QString &variantName)
{
    const auto &g = core::g();
    // The variant is used only when a variant name was given and the printer name matches exactly;
    // any other printer, or an empty variant name, falls back to the plain file.
    const bool variant = !variantName.isEmpty() && g.PrinterName == VariantPrinter;
    return g.ReportsPath + (variant ? variantName : plainName);
}

QString letterheadAnswer(bool everyClient)
{
    // Other clients get "N" without a dialog unless everyClient is set; the trailing 2 makes No
    // the default button.
    if (!everyClient && core::g().ClientName != QLatin1String("TNV"))
        return QStringLiteral("N");
    const ui::Answer a = ui::msgBox(QStringLiteral("Are you using paper with letter head?"), ui::Buttons::YesNo,
                                    ui::Icon::Question, QString(), 2);
    return a == ui::Answer::Yes ? QStringLiteral("Y") : QStringLiteral("N");
}

namespace {

bool contactsBlanked(const StatementSource &source)
{
    const auto &g = core::g();
    // The flags are separate, so blanking on an out-patient screen leaves the in-patient
    // statements showing the settings.
    return source.isOutPatient() ? g.OutPatientContactsBlanked : g.InPatientContactsBlanked;
}

} // namespace

QString hospitalTIN(const StatementSource &source)
{
    // A single space rather than an empty text is passed once blanked.
    return contactsBlanked(source) ? QStringLiteral(" ") : core::g().TIN;
}

QString hospitalContactNo(const StatementSource &source)
{
    return contactsBlanked(source) ? QStringLiteral(" ") : core::g().ContactNo;
}

void blankContacts(const StatementSource &source)
{
    // Only sets the flag; nothing in this file clears it again.
    auto &g = core::g();
    (source.isOutPatient() ? g.OutPatientContactsBlanked : g.InPatientContactsBlanked) = true;
}

QString employeeName()
{
    const auto *user = core::g().CurrentUser;
    // With no signed-in user the name is an empty text.
    return user ? user->employeename() : QString();
}

QString userCode()
{
    const auto *user = core::g().CurrentUser;
    return user ? user->employeecode() : QString();
}

QString userPosition()
{
    const auto *user = core::g().CurrentUser;
    return user ? user->position() : QString();
}

bool isClient(const char *code) { return core::g().ClientName == QLatin1String(code); }
bool jorOrZantir() { return isClient("JOR") || isClient("ZANTIR"); }

QVariant creditLimitAmount(const StatementSource &source) { return QVariant::fromValue(core::ToCurrency(source.CreditLimit())); }

QVariant creditLimitValue(const StatementSource &source)
{
    // Only in-patient; for example a remark of " open " trims and uppercases to "OPEN", giving
    // 999, while an out-patient with the same remark gets the box's amount.
    if (!source.isOutPatient() && source.Remark().trimmed().toUpper() == QLatin1String("OPEN"))
        return QVariant::fromValue(db::Money::fromInt(999));
    return creditLimitAmount(source);
}

namespace {

// Positions 0 to 15 of the statement list, shared by every ledger list.
QVariantList head(const StatementSource &s)
{
    // Positions are fixed: 0 IDNum, 1 AccountNum, 2 Address1, and so on up to 14 BillingDate and
    // 15 BillingTime.
    return {s.IDNum(),       s.AccountNum(), core::g().Address1, s.PatientName(), s.PatientAddress(),
            s.AccountName(), s.HospNum(),    s.AdmDate(),        s.DcrDate(),     s.Room(),
            s.RoomRate(),    s.AdmTime(),    s.DcrTime(),        employeeName(),  s.BillingDate(),
            s.BillingTime()};
}

} // namespace

QVariantList byDateList(const StatementSource &s, const QString &letterhead)
{
    QVariantList list = head(s);
    // 16 head values plus 7 gives 23, with the letterhead last at 22.
    list << creditLimitValue(s) << hospitalTIN(s) << hospitalContactNo(s) << s.AttendingDoctor() << s.PatientClass()
         << employeeName() << letterhead;
    return list;
}

QVariantList byDepartmentList(const StatementSource &s, const QString &letterhead)
{
    QVariantList list = head(s);
    // Like the by-date list but without the second employee name: 22 values.
    list << creditLimitValue(s) << hospitalTIN(s) << hospitalContactNo(s) << s.AttendingDoctor() << s.PatientClass()
         << letterhead;
    return list;
}

QVariantList byUserList(const StatementSource &s, const QString &letterhead) { return byDepartmentList(s, letterhead); }

QVariantList specificPeriodList(const StatementSource &s, const QString &letterhead)
{
    QVariantList list = head(s);
    // The period goes in positions 16 and 17, ahead of the credit limit, for 24 values.
    list << s.StartDate() << s.EndDate() << creditLimitValue(s) << hospitalTIN(s) << hospitalContactNo(s)
         << s.AttendingDoctor() << s.PatientClass() << letterhead;
    return list;
}

// Keeps positions 0 to 13, dropping the billing date and time.
QVariantList billingLetterList(const StatementSource &s) { return head(s).mid(0, 14); }

QVariantList detailedHMOList(const StatementSource &s)
{
    // Its own order rather than head(): the account follows the address, there is no room rate,
    // and age, TIN and contact number close the 16 values.
    return {s.IDNum(),   core::g().Address1, s.PatientName(), s.PatientAddress(), s.AccountNum(), s.AccountName(),
            s.HospNum(), s.AdmDate(),             s.DcrDate(),     s.Room(),           s.AdmTime(),    s.DcrTime(),
            employeeName(), s.Age(), hospitalTIN(s), hospitalContactNo(s)};
}

} // namespace statements
