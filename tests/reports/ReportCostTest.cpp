// The reports of a period and the lists of balances cost what they must read, never the hospital: on a
// generated hospital and one ten times larger, each report's work (the engine's own count of its
// virtual machine steps, every statement of its filling) stays within a few dozen steps per row it
// must read (an in-house stay, a line of the period or of an in-house stay, a self-paying stay its
// steps are keyed by), plus what it does once.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/Report.h"
#include "support/EngineWork.h"
#include "support/TwoLedgers.h"
#include "tools/datagen/DataGenerator.h"

#include <QDate>
#include <QMap>
#include <QVector>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace report_cost {

QString mmddyyyy(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

struct Hospital {
    explicit Hospital(qint64 patients)
    {
        datagen::generateHospitalData(dir.path(), patients, 7);
        connection = db::Connection::open(db::DatabaseSettings::embedded(dir.path()));
    }
    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        db::Statement s(sql);
        for (const QVariant &v : values)
            s.arg(v.toString());
        return connection->execute(s).value(0).toLongLong();
    }
    qint64 steps(const char *file, const QVariantList &parameters)
    {
        auto report = reportengine::Report::open(QString::fromLatin1(file));
        report->setParameters(parameters);
        testing_support::EngineWork work(static_cast<db::EmbeddedBackend &>(connection->backend()).handle());
        report->fetch(*connection);
        return work.steps();
    }
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
};

class ReportCost : public testing_support::TwoLedgers<Hospital, 3000, 30000> {};

// A report's work on one hospital: the steps of each case and the rows each must read.
struct Measured {
    const char *file;
    qint64 steps;
    qint64 mustRead;
    double aRow() const { return double(steps) / double(std::max<qint64>(1, mustRead)); }
};

QVector<Measured> measure(Hospital &h)
{
    // As of the hospital's last day and the day before it; the month before its last.
    const QDate last = h.connection->execute(db::Statement("select max(TransDate) from Billing..tbBillDailyBill")).value(0).toDate();
    const QDate first = h.connection->execute(db::Statement("select min(TransDate) from Billing..tbBillDailyBill")).value(0).toDate();
    const QString today = mmddyyyy(last), dayBefore = mmddyyyy(last.addDays(-1));
    const QDate monthStart = QDate(last.year(), last.month(), 1).addMonths(-1);
    const QString start = mmddyyyy(monthStart), end = mmddyyyy(monthStart.addMonths(1).addDays(-1));
    const QString address = QStringLiteral("MABINI ST.");
    const qint64 inHouse =
        h.count(QStringLiteral("select count(*) from Patient_Data..tbPatient where DcrDate is null and AdmDate < DateAdd(day, 1, ?)"), {today});
    // The stays in house at the cut-off and their lines up to it.
    const qint64 atCutOff = h.count(QStringLiteral(
        "select count(*) + (select count(*) from Billing..tbBillDailyBill B inner join Patient_Data..tbPatient P on P.IDNum = B.IDNum"
        "  where (P.DcrDate is null or P.DcrDate >= DateAdd(day, 1, ?)) and P.AdmDate < DateAdd(day, 1, ?) and B.TransDate < DateAdd(day, 1, ?))"
        " from Patient_Data..tbPatient where (DcrDate is null or DcrDate >= DateAdd(day, 1, ?)) and AdmDate < DateAdd(day, 1, ?)"),
                                    {dayBefore, dayBefore, dayBefore, dayBefore, dayBefore});
    const qint64 periodLines = h.count(QStringLiteral("select count(*) from Billing..tbBillDailyBill where PatientType = 'I'"
                                                      " and TransDate >= ? and TransDate < DateAdd(day, 1, ?)"),
                                       {start, end});
    const qint64 everyPeriodLine = h.count(QStringLiteral("select count(*) from Billing..tbBillDailyBill"
                                                          " where TransDate >= ? and TransDate < DateAdd(day, 1, ?)"),
                                           {start, end});
    const qint64 discharged = h.count(QStringLiteral("select count(*) from Billing..tbBillDailyBill B inner join Patient_Data..tbPatient P"
                                                     " on P.IDNum = B.IDNum where P.DcrDate >= ? and P.DcrDate < DateAdd(day, 1, ?)"),
                                      {start, end});
    const qint64 selfPaying = h.count(QStringLiteral("select count(*) from Patient_Data..tbPatient where AccountNum = ''"));
    struct Case {
        const char *file;
        QVariantList parameters;
        qint64 mustRead;
    };
    const Case cases[] = {
        {"PatientsAccountStatusReportByBalance.rpt", {address, today}, inHouse},
        {"PatientsAccountStatusReportByStation.rpt", {address, today, today, 0}, inHouse},
        {"PatientsAccountStatusReportByName_WithCutOff.rpt", {address, dayBefore}, atCutOff},
        {"PatientsAccountStatusReportByStation_WithCutOff.rpt", {address, dayBefore, dayBefore, 1}, atCutOff},
        {"DailyDoctorsPerformance.rpt", {start, end, QString(), address, QString(), QString()}, periodLines},
        {"DailyDoctorsPerformanceDetailed.rpt", {start, end, QString(), address, QString(), QString()}, periodLines},
        {"ReportPatientWithDiscountByDcrDate.rpt", {start, end, QString(), address, QString()}, discharged},
        {"DoctorBusinessVolume.rpt", {start, end, QStringLiteral("[ALL]"), address, address}, everyPeriodLine},
        {"DailyRevenueChargesSummary.rpt", {start, QStringLiteral("ALL"), QStringLiteral("I"), end, QStringLiteral("N")}, everyPeriodLine},
        {"MonthlyIncomeSummary.rpt", {start, end, QStringLiteral("I"), address}, everyPeriodLine},
        // Before the first line: no row; its steps keyed by the self-paying stays.
        {"PersonalAccountsWithBalances.rpt", {mmddyyyy(first.addDays(-1)), address}, selfPaying},
    };
    QVector<Measured> out;
    for (const Case &c : cases)
        out.push_back({c.file, h.steps(c.file, c.parameters), c.mustRead});
    return out;
}

TEST_F(ReportCost, EachMendedReportCostsWhatItMustReadOnBothLedgers)
{
    // Steps a row each report may take, besides 2,000 it does once: the kept balance read per
    // in-house stay; an in-house stay's or a period's line classed once.
    const QMap<QString, int> perRow = {{"PatientsAccountStatusReportByBalance.rpt", 250},
                                       {"PatientsAccountStatusReportByStation.rpt", 250},
                                       {"PatientsAccountStatusReportByName_WithCutOff.rpt", 75},
                                       {"PatientsAccountStatusReportByStation_WithCutOff.rpt", 75},
                                       {"DailyDoctorsPerformance.rpt", 110},
                                       {"DailyDoctorsPerformanceDetailed.rpt", 110},
                                       {"ReportPatientWithDiscountByDcrDate.rpt", 50},
                                       {"DoctorBusinessVolume.rpt", 80},
                                       {"DailyRevenueChargesSummary.rpt", 95},
                                       {"MonthlyIncomeSummary.rpt", 65},
                                       {"PersonalAccountsWithBalances.rpt", 20}};
    const QVector<Measured> onSmall = measure(*small), onLarge = measure(*large);
    ASSERT_EQ(onSmall.size(), onLarge.size());
    for (qsizetype k = 0; k < onSmall.size(); ++k) {
        const Measured &s = onSmall[k], &l = onLarge[k];
        SCOPED_TRACE(s.file);
        std::printf("%-55s %10lld %10lld steps %8lld %8lld rows %6.1f %6.1f a row\n", s.file, static_cast<long long>(s.steps),
                    static_cast<long long>(l.steps), static_cast<long long>(s.mustRead), static_cast<long long>(l.mustRead), s.aRow(), l.aRow());
        for (const Measured &m : {s, l})
            EXPECT_LE(m.steps, perRow.value(QString::fromLatin1(m.file)) * m.mustRead + 2000) << m.steps << " steps for " << m.mustRead << " rows";
        // A row costs no more on the larger ledger: nothing walks what the hospital holds.
        EXPECT_LE(l.aRow(), 1.25 * s.aRow()) << s.aRow() << " steps a row, " << l.aRow() << " on the larger ledger";
    }
}

} // namespace report_cost
