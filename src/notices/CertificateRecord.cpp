#include "CertificateRecord.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Transaction.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Routines.h"
#include "platform/db/Statement.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportRoutines.h"


namespace notices {

namespace {

db::Connection &connection() { return core::g().CurrentUser->SQLConnection(); }

// The date of issuance as the procedures read a date.
QString dateArgument(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

QString numberArgument(const QString &label)
{
    return label == newCertificateLabel() ? QStringLiteral("0") : label;
}

QString saveAndNumber(const db::Statement &save, const QString &label)
{
    registerCertificateProcedures();
    db::Connection &c = connection();
    const QString employee = core::g().CurrentUser->employeecode();
    return core::inTransaction(c, [&] {
        c.execute(save);
        return label == newCertificateLabel() ? newestCertificateNumber(c, employee) : label;
    });
}

// Embedded bodies of the three saves. "0" adds the next number; any other number must name a
// certificate of the same kind.
const QString kProcHeader = QStringLiteral(
    "-- @LastName VARCHAR(50)\n-- @FirstName VARCHAR(50)\n-- @MiddleName VARCHAR(50)\n-- @ProcName VARCHAR(150)\n"
    "-- @Amount MONEY\n-- @Company VARCHAR(100)\n-- @IssueDate DATETIME\n-- @UserID VARCHAR(20)\n"
    "-- @RecordCount VARCHAR(20)\n-- @ReportType VARCHAR(2)\n");
const QString kRoomHeader = QStringLiteral(
    "-- @IDNum VARCHAR(15)\n-- @ConfinementDate VARCHAR(60)\n-- @Room VARCHAR(10)\n-- @RoomRate MONEY\n"
    "-- @RoomType VARCHAR(50)\n-- @UnRoom VARCHAR(50)\n-- @Company VARCHAR(100)\n-- @IssueDate DATETIME\n"
    "-- @UserID VARCHAR(20)\n-- @RecordCount VARCHAR(20)\n-- @ReportType VARCHAR(2)\n");
const QString kDrugHeader = QStringLiteral(
    "-- @IDNum VARCHAR(15)\n-- @ConfinementDate VARCHAR(60)\n-- @Drug VARCHAR(100)\n-- @Company VARCHAR(100)\n"
    "-- @IssueDate DATETIME\n-- @UserID VARCHAR(20)\n-- @RecordCount VARCHAR(20)\n-- @ReportType VARCHAR(2)\n");

// columns: the certificate's own columns, in the order of the arguments before the date of issuance
db::Recordset saveRow(db::EmbeddedBackend &backend, const QVector<db::SqlValue> &a, const QStringList &columns)
{
    const int n = int(columns.size());
    const QString issue = a.at(n).textValue();
    const QString user = a.at(n + 1).textValue();
    const QString number = a.at(n + 2).textValue().trimmed();
    bool kindOk = false;
    const int kind = a.at(n + 3).textValue().trimmed().toInt(&kindOk);
    if (!kindOk || kind < 1 || kind > 4)
        throw db::DbError(QStringLiteral("The certificate kind '%1' is not valid.").arg(a.at(n + 3).textValue()));
    QVector<db::SqlValue> values = a.mid(0, n);
    values << db::SqlValue::text(issue);
    // The patient's name of an admission, kept for the lists and the certificate.
    const bool admitted = columns.first() == QLatin1String("IDNum");
    if (number == QLatin1String("0")) {
        QString sql = QStringLiteral("INSERT INTO Billing.tbBillProcCert (RecordCount, ReportType, %1, IssueDate, UserID, Transdate%2) "
                                     "SELECT IFNULL(MAX(RecordCount), 0) + 1, ?, %3, ?, ?, tsql_getdate()%4 FROM Billing.tbBillProcCert")
                          .arg(columns.join(QStringLiteral(", ")), admitted ? QStringLiteral(", PxName") : QString(),
                               QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")),
                               admitted ? QStringLiteral(", IFNULL((SELECT M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName "
                                                         "FROM Patient_Data.tbPatient P JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum "
                                                         "WHERE P.IDNum = ?), '')")
                                        : QString());
        QVector<db::SqlValue> insert;
        insert << db::SqlValue::integer(kind) << a.mid(0, n) << db::SqlValue::text(issue) << db::SqlValue::text(user);
        if (admitted)
            insert << a.at(0);
        backend.run(sql, insert);
        return db::Recordset();
    }
    bool numberOk = false;
    const qint64 record = number.toLongLong(&numberOk);
    const db::Recordset found = backend.run(
        QStringLiteral("SELECT RecordCount FROM Billing.tbBillProcCert WHERE RecordCount = ? AND ReportType = ?"),
        {db::SqlValue::integer(numberOk ? record : -1), db::SqlValue::integer(kind)});
    if (!numberOk || found.eof())
        throw db::DbError(QStringLiteral("Certificate %1 does not exist.").arg(number));
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    sets << QStringLiteral("IssueDate = ?");
    QString sql = QStringLiteral("UPDATE Billing.tbBillProcCert SET %1").arg(sets.join(QStringLiteral(", ")));
    QVector<db::SqlValue> update = values;
    if (admitted) {
        sql += QStringLiteral(", PxName = IFNULL((SELECT M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName "
                              "FROM Patient_Data.tbPatient P JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum "
                              "WHERE P.IDNum = ?), PxName)");
        update << a.at(0);
    }
    sql += QStringLiteral(" WHERE RecordCount = ?");
    update << db::SqlValue::integer(record);
    backend.run(sql, update);
    return db::Recordset();
}

} // namespace

std::optional<db::Money> certificateAmount(const QString &typed)
{
    const std::optional<db::Money> amount = core::typedAmount(typed);
    // Thirteen whole digits at most: far beyond any certificate.
    const db::Money trillion = db::Money::fromUnits(std::int64_t(10000000000000) * db::Money::Scale);
    if (!amount || *amount >= trillion || -*amount >= trillion)
        return std::nullopt;
    return amount->rounded(2, db::Rounding::HalfAwayFromZero);
}

QString saveCertificate(const ProcedureCertificate &c, const QString &label, int kind)
{
    db::Statement save("Billing..sp_Billing_SaveProcCert ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    save.arg(c.lastName).arg(c.firstName).arg(c.middleName).arg(c.procedure).num(c.amount).arg(c.company)
        .arg(dateArgument(c.issued)).arg(core::g().CurrentUser->employeecode()).arg(numberArgument(label))
        .arg(QString::number(kind));
    return saveAndNumber(save, label);
}

QString saveCertificate(const RoomCertificate &c, const QString &label)
{
    db::Statement save("Billing..sp_Billing_SaveRoomCert ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    save.arg(c.admission).arg(c.confinementDate).arg(c.room).num(c.rate).arg(c.roomType).arg(c.unavailableRoom)
        .arg(c.company).arg(dateArgument(c.issued)).arg(core::g().CurrentUser->employeecode())
        .arg(numberArgument(label)).arg("3");
    return saveAndNumber(save, label);
}

QString saveCertificate(const DrugCertificate &c, const QString &label)
{
    db::Statement save("Billing..sp_Billing_SaveDrugCert ?, ?, ?, ?, ?, ?, ?, ?");
    save.arg(c.admission).arg(c.confinementDate).arg(c.drug).arg(c.company).arg(dateArgument(c.issued))
        .arg(core::g().CurrentUser->employeecode()).arg(numberArgument(label)).arg("4");
    return saveAndNumber(save, label);
}

QString newestCertificateNumber(db::Connection &connection, const QString &employeeCode)
{
    // Two saves within one tick of the clock: the later number is the newer certificate.
    const db::Recordset rs = connection.execute(
        db::Statement("Select top 1 RecordCount from Billing..tbBillProcCert where UserID = ? order by Transdate Desc, RecordCount Desc")
            .arg(employeeCode));
    return rs.eof() ? QString() : rs.text(QStringLiteral("RecordCount"));
}

CertificatePrint certificatePrint(int kind, const QString &number, const QString &signatory)
{
    const QVariant k = QVariant::fromValue<qint16>(qint16(kind));
    switch (kind) {
    case 1:
        return {QStringLiteral("\\PCSOCert1.rpt"), QString(), {number, signatory, k}, QStringLiteral("PCSO Package/Procedure Certificate")};
    case 2:
        return {QStringLiteral("\\PCSOMRICert.rpt"), QString(), {number, signatory, k}, QStringLiteral("PCSO MRI Certificate")};
    case 3:
        return {QStringLiteral("\\PCSOCertRoom.rpt"), QStringLiteral("PCSOCertRoomAtty.rpt"), {number, k, signatory},
                QStringLiteral("PCSO Certificate")};
    case 4:
        return {QStringLiteral("\\PCSOCertDrug.rpt"), QString(), {number, k, signatory}, QStringLiteral("PCSO Certificate")};
    default:
        return {};
    }
}

void printCertificate(int kind, const QString &number)
{
    const CertificatePrint p = certificatePrint(kind, number, core::g().Administrator);
    if (p.file.isEmpty())
        return;
    ui::Hourglass hourglass;
    reports::OpenReport(core::g().ReportsPath + p.file, p.values);
    if (!p.subreport.isEmpty())
        reports::OpenSubReport(p.subreport, p.values);
    hourglass.restore();
    reports::ShowReport(false, p.caption, false, true);
}

QString certificateSearchStatement() { return QStringLiteral("Billing..sp_Search_PCSO_Certificate ?, ?"); }

QString certificateDateText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QDateTime d = value.toDateTime();
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = core::parseDate(value.toString());
        if (!parsed)
            return value.toString();
        d = *parsed;
    }
    return d.isValid() ? core::generalDate(d) : value.toString();
}

void registerCertificateProcedures()
{
    static const bool done = [] {
        const QString billing = QStringLiteral("Billing");
        db::registerNativeProcedure(billing, QStringLiteral("sp_Billing_SaveProcCert"), kProcHeader,
                                    [](db::EmbeddedBackend &b, const QVector<db::SqlValue> &a) {
                                        return saveRow(b, a, {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                                                              QStringLiteral("ProcName"), QStringLiteral("Amount"), QStringLiteral("Company")});
                                    });
        db::registerNativeProcedure(billing, QStringLiteral("sp_Billing_SaveRoomCert"), kRoomHeader,
                                    [](db::EmbeddedBackend &b, const QVector<db::SqlValue> &a) {
                                        return saveRow(b, a, {QStringLiteral("IDNum"), QStringLiteral("ConfinementDate"), QStringLiteral("Room"),
                                                              QStringLiteral("RoomRate"), QStringLiteral("RoomType"), QStringLiteral("UnRoom"),
                                                              QStringLiteral("Company")});
                                    });
        db::registerNativeProcedure(billing, QStringLiteral("sp_Billing_SaveDrugCert"), kDrugHeader,
                                    [](db::EmbeddedBackend &b, const QVector<db::SqlValue> &a) {
                                        return saveRow(b, a, {QStringLiteral("IDNum"), QStringLiteral("ConfinementDate"), QStringLiteral("Drug"),
                                                              QStringLiteral("Company")});
                                    });
        // The search answers in the columns of the kind: one file per family of kinds.
        db::registerNativeProcedure(billing, QStringLiteral("sp_Search_PCSO_Certificate"),
                                    QStringLiteral("-- @Key VARCHAR(60) = ''\n-- @ReportType VARCHAR(2) = ''\n"),
                                    [billing](db::EmbeddedBackend &b, const QVector<db::SqlValue> &a) {
                                        const QString kind = a.value(1).textValue().trimmed();
                                        const QString mode = kind == QLatin1String("2") ? QStringLiteral("1") : kind;
                                        if (mode != QLatin1String("1") && mode != QLatin1String("3") && mode != QLatin1String("4"))
                                            return db::Recordset();
                                        return b.callProcedure(billing, QStringLiteral("sp_Search_PCSO_Certificate.") + mode, a);
                                    });
        return true;
    }();
    (void)done;
}

} // namespace notices
