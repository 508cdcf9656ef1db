/*
 * Saves, numbers, prints and lists charity-office certificates. Each saveCertificate overload
 * binds its fields in the order its stored procedure takes them, followed by the issue date, the
 * signed-in employee code, the number and the kind. It then hands the statement to saveAndNumber,
 * which runs the save and, for a new certificate, reads back the employee's newest number inside
 * one gated transaction. certificatePrint maps a kind to its report file, optional subreport,
 * parameter order and caption, and printCertificate opens and shows that report. The remaining
 * helpers check typed amounts and format date cells.
 */
#include "CertificateRecord.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportRoutines.h"


namespace notices {

namespace {

// Every statement here runs on the signed-in user's connection.
db::Connection &connection() { return core::g().CurrentUser->SQLConnection(); }

// The date of issuance as the procedures read a date, typed for the server.
db::SqlValue dateArgument(const QDate &d) { return core::dateValue(d.toString(QStringLiteral("MM/dd/yyyy"))); }

QString numberArgument(const QString &label)
{
    // The "NEW" label is sent as number "0"; any other label is sent unchanged as the
    // certificate's number.
    return label == newCertificateLabel() ? QStringLiteral("0") : label;
}

QString saveAndNumber(const db::Statement &save, const QString &label)
{
    db::Connection &c = connection();
    const QString employee = core::g().CurrentUser->employeecode();
    // The number lookup runs on the same connection and inside the same gated call as the save,
    // and its result is what the call returns.
    return core::inGatedTransaction(c, core::Save::Certificate, [&] {
        c.execute(save);
        return label == newCertificateLabel() ? newestCertificateNumber(c, employee) : label;
    });
}

} // namespace

std::optional<db::Money> certificateAmount(const QString &typed)
{
    const std::optional<db::Money> amount = core::typedAmount(typed);
    // Thirteen whole digits at most: far beyond any certificate.
    const db::Money trillion = db::Money::fromUnits(std::int64_t(10000000000000) * db::Money::Scale);
    // The limit is 10^13 whole units scaled by Money::Scale, so a typed value whose magnitude
    // reaches ten trillion is refused, in either sign.
    if (!amount || *amount >= trillion || -*amount >= trillion)
        return std::nullopt;
    // Rounding happens half away from zero: "12.345" gives 12.35 and "-12.345" gives -12.35.
    return amount->rounded(2, db::Rounding::HalfAwayFromZero);
}

QString saveCertificate(const ProcedureCertificate &c, const QString &label, int kind)
{
    // Ten placeholders for ten values; the room save below takes eleven, with kind fixed at "3",
    // and the drug save takes eight, with kind "4".
    db::Statement save("Billing..sp_Billing_SaveProcCert ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    save.arg(c.lastName).arg(c.firstName).arg(c.middleName).arg(c.procedure).num(c.amount).arg(c.company)
        .value(dateArgument(c.issued)).arg(core::g().CurrentUser->employeecode()).arg(numberArgument(label))
        .arg(QString::number(kind));
    return saveAndNumber(save, label);
}

QString saveCertificate(const RoomCertificate &c, const QString &label)
{
    db::Statement save("Billing..sp_Billing_SaveRoomCert ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    save.arg(c.admission).arg(c.confinementDate).arg(c.room).num(c.rate).arg(c.roomType).arg(c.unavailableRoom)
        .arg(c.company).value(dateArgument(c.issued)).arg(core::g().CurrentUser->employeecode())
        .arg(numberArgument(label)).arg("3");
    return saveAndNumber(save, label);
}

QString saveCertificate(const DrugCertificate &c, const QString &label)
{
    db::Statement save("Billing..sp_Billing_SaveDrugCert ?, ?, ?, ?, ?, ?, ?, ?");
    save.arg(c.admission).arg(c.confinementDate).arg(c.drug).arg(c.company).value(dateArgument(c.issued))
        .arg(core::g().CurrentUser->employeecode()).arg(numberArgument(label)).arg("4");
    return saveAndNumber(save, label);
}

QString newestCertificateNumber(db::Connection &connection, const QString &employeeCode)
{
    // Two saves within one tick of the clock: the later number is the newer certificate.
    const db::Recordset rs = connection.execute(
        db::Statement("Select top 1 RecordCount from Billing..tbBillProcCert where UserID = ? order by Transdate Desc, RecordCount Desc")
            .arg(employeeCode));
    // No row gives an empty number, so a new save whose row cannot be found returns empty.
    return rs.eof() ? QString() : rs.text(QStringLiteral("RecordCount"));
}

CertificatePrint certificatePrint(int kind, const QString &number, const QString &signatory)
{
    // The kind reaches the report as a 16-bit integer.
    const QVariant k = QVariant::fromValue<qint16>(qint16(kind));
    switch (kind) {
    case 1:
        return {QStringLiteral("\\PCSOCert1.rpt"), QString(), {number, signatory, k}, QStringLiteral("PCSO Package/Procedure Certificate")};
    case 2:
        return {QStringLiteral("\\PCSOMRICert.rpt"), QString(), {number, signatory, k}, QStringLiteral("PCSO MRI Certificate")};
    case 3:
        // Rooms and drugs take the kind before the signatory, while procedures and MRI take the
        // signatory second.
        return {QStringLiteral("\\PCSOCertRoom.rpt"), QStringLiteral("PCSOCertRoomAtty.rpt"), {number, k, signatory},
                QStringLiteral("PCSO Certificate")};
    case 4:
        return {QStringLiteral("\\PCSOCertDrug.rpt"), QString(), {number, k, signatory}, QStringLiteral("PCSO Certificate")};
    default:
        // An unknown kind gives an empty file, and printCertificate then returns without opening
        // anything.
        return {};
    }
}

void printCertificate(int kind, const QString &number)
{
    // The signatory is the program-wide Administrator value.
    const CertificatePrint p = certificatePrint(kind, number, core::g().Administrator);
    if (p.file.isEmpty())
        return;
    ui::Hourglass hourglass;
    // The file names begin with a backslash and are appended to ReportsPath; the subreport name is
    // given bare.
    reports::OpenReport(core::g().ReportsPath + p.file, p.values);
    if (!p.subreport.isEmpty())
        reports::OpenSubReport(p.subreport, p.values);
    // The hourglass is restored before the viewer opens, so it does not stay up while the modal
    // report is shown.
    hourglass.restore();
    reports::ShowReport(false, p.caption, false, true);
}

QString certificateSearchStatement() { return QStringLiteral("Billing..sp_Search_PCSO_Certificate ?, ?"); }

QString certificateDateText(const QVariant &value)
{
    // Invalid and null values show as empty.
    if (!value.isValid() || value.isNull())
        return QString();
    QDateTime d = value.toDateTime();
    // Text is parsed with core::parseDate, and text that does not parse is shown as it stands.
    // Other types convert with toDateTime, falling back to their text when the result is invalid.
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = core::parseDate(value.toString());
        if (!parsed)
            return value.toString();
        d = *parsed;
    }
    return d.isValid() ? core::generalDate(d) : value.toString();
}

} // namespace notices
