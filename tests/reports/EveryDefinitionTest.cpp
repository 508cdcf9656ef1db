#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/Money.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"
#include "ReportsFixture.h"
#include "support/ReportSamples.h"
#include "support/TestDatabase.h"
#include "tools/datagen/DataGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Opens, fills and renders every definition of a folder to PDF, as the program would; returns
// one line per definition that failed or printed a figure that does not fit.
QStringList renderEveryDefinition(const QString &folder, const QString &output)
{
    QStringList failures;
    // Report files are read only from the report folder: this one, while it renders.
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", folder.toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("BILLING_REPORTS_DIR", saved); });
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        try {
            const testing_support::ReportSample sample = testing_support::readReportSample(file.filePath());
            reports::OpenReport(file.filePath(), sample.values);
            for (const auto &[name, values] : sample.subreports)
                reports::OpenSubReport(name, values);
            const reportengine::Layout layout(reports::fillReport(*core::g().CurrentReport));
            // A number, an amount or a date is never cut: one that does not fit needs a wider column.
            for (const QString &overrun : layout.overruns())
                failures << file.fileName() + QStringLiteral(": does not fit: ") + overrun;
            const QString pdf = QDir(output).filePath(file.completeBaseName() + QStringLiteral(".pdf"));
            reportengine::exportPdf(layout, pdf);
            if (QFileInfo(pdf).size() == 0)
                failures << file.fileName() + QStringLiteral(": no PDF was written");
        } catch (const std::exception &e) {
            failures << file.fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return failures;
}

class EveryDefinition : public ::testing::Test {
protected:
    void SetUp() override
    {
        datagen::installDemoData(db.folder());
        user.openConnection(db::DatabaseSettings::embedded(db.folder()));
        core::g().CurrentUser = &user;
        // The hospital's texts as start-up loads them.
        const db::Recordset info = user.SQLConnection().execute(
            db::Statement("select Company, Address1 from Patient_Data..tbHospitalInfo"));
        core::g().Company = info.text(QStringLiteral("Company"));
        core::g().Address1 = info.text(QStringLiteral("Address1"));
    }
    void TearDown() override { core::resetGlobals(); }

    testing_support::TestDatabase db;
    companions::clsCurrentUser user;
    QTemporaryDir output;
};

} // namespace

// Every definition in REPORTS/ opens with its sample values and renders on the demo data.
TEST_F(EveryDefinition, InTheReportFolderRendersOnTheDemoData)
{
    const QStringList failures = renderEveryDefinition(QStringLiteral(REPORTS_FOLDER), output.path());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EveryDefinition, TheCheckNamesABrokenDefinitionAndUsesTheSampleValues)
{
    const QStringList failures = renderEveryDefinition(QStringLiteral(REPORTS_CHECK_SAMPLES), output.path());
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Broken.rpt: "))) << failures[0].toStdString();
    // An amount too wide for its column is a failure of the definition; nothing else there is.
    const QStringList rest = failures.mid(1);
    ASSERT_FALSE(rest.isEmpty()) << "a cut amount must fail the check";
    for (const QString &f : rest)
        EXPECT_TRUE(f.startsWith(QStringLiteral("NarrowColumns.rpt: does not fit: NarrowColumns.rpt Amount: "))) << f.toStdString();
    // The long description wrapped whole; only the column marked to be cut ends in an ellipsis.
    const QString narrow = reports_test::pdfText(output.filePath(QStringLiteral("NarrowColumns.pdf")));
    EXPECT_TRUE(narrow.contains(QStringLiteral("BOARD"))) << narrow.toStdString();
    EXPECT_TRUE(narrow.contains(QChar(0x2026))) << narrow.toStdString();
    EXPECT_FALSE(narrow.contains(QStringLiteral("/…"))) << "a date is never cut";

    const QString text = reports_test::pdfText(output.filePath(QStringLiteral("DailyBillLines.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("ST. RAPHAEL MEDICAL CENTER")));
    EXPECT_TRUE(text.contains(QStringLiteral("ROOM AND BOARD"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0045121"))) << "the subreport's sample value";
    EXPECT_TRUE(reports_test::pdfText(output.filePath(QStringLiteral("NoSample.pdf"))).contains(QStringLiteral("ST. RAPHAEL MEDICAL CENTER")));
}

namespace {

// Texts on one baseline whose boxes overlap, as the engine placed them ("left | right"), page by page.
QStringList overprints(const reportengine::Layout &layout)
{
    QStringList out;
    for (int p = 0; p < layout.pageCount(); ++p) {
        QMap<qint64, QList<const reportengine::Layout::Text *>> lines;
        for (const auto &t : layout.page(p).texts)
            lines[qRound64(t.pos.y() * 100)].append(&t);
        for (auto &line : lines) {
            std::sort(line.begin(), line.end(), [](auto *a, auto *b) { return a->pos.x() < b->pos.x(); });
            for (qsizetype k = 1; k < line.size(); ++k)
                if (line[k - 1]->pos.x() + layout.textWidth(*line[k - 1]) > line[k]->pos.x() + 0.01)
                    out << layout.text(*line[k - 1]) + QStringLiteral(" | ") + layout.text(*line[k]);
        }
    }
    return out;
}

} // namespace

// A stay that reaches ten digits (one line takes up to 999,999,999.99) prints every amount whole
// and apart: a column too narrow for a total is widened or its figure set smaller, never overprinted.
TEST_F(EveryDefinition, TenDigitTotalsPrintApartFromTheirNeighbours)
{
    db::Connection &c = user.SQLConnection();
    c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                            "Quantity, Amount, DrCr, Lgrp, UserID, TransDate) values ('I', ?, '100201', 'C9999BI', 'OR', '', "
                            "'OPERATING ROOM', 1, ?, 'D', 'H', 'E1002', '2026-03-16 08:00:00')")
                  .arg("260301")
                  .num(db::Money::fromUnits(9999999999900LL)));
    const db::Money balance = db::Money::fromVariant(
        c.execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = '260301'")).value(0));
    ASSERT_GE(balance, db::Money::fromInt(1000000000));
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", QByteArray(REPORTS_FOLDER));
    const auto restore = qScopeGuard([&] { qputenv("BILLING_REPORTS_DIR", saved); });
    struct Case {
        const char *file;
        QVariantList values;
    };
    const Case cases[] = {
        {"ConfinementBalances.rpt", {"100201", core::g().Address1, "PATIENT, DEMO", "TARLAC CITY", "", "FALSE"}},
        {"SOA_Detailed_HMO.rpt", {"260301", core::g().Address1, "PATIENT, DEMO"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        reports::OpenReport(QString::fromLatin1(k.file), k.values);
        const reportengine::Layout layout(reports::fillReport(*core::g().CurrentReport));
        EXPECT_TRUE(layout.overruns().isEmpty()) << layout.overruns().join(u'\n').toStdString();
        EXPECT_TRUE(overprints(layout).isEmpty()) << overprints(layout).join(u'\n').toStdString();
        QStringList texts;
        for (int p = 0; p < layout.pageCount(); ++p)
            texts << layout.pageTexts(p);
        EXPECT_TRUE(texts.contains(core::regionalAmount(balance))) << "the balance prints whole: " << texts.join(u' ').toStdString();
    }
}

// The printed users' log counts its end day whole: a login in the last hundredth of a second of that
// day is listed, one at the next midnight is not.
TEST_F(EveryDefinition, TheUsersLogCountsItsEndDayWhole)
{
    db::Connection &c = user.SQLConnection();
    c.execute(db::Statement("INSERT INTO Billing..tbBilling_UserLogin (EmployeeID, LoginDate, Remarks) VALUES "
                            "('E1002', '2026-03-15 23:59:59.995', 'LATE'), ('E1002', '2026-03-16 00:00:00.000', 'NEXT DAY')"));
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", QByteArrayLiteral(REPORTS_FOLDER));
    const auto restore = qScopeGuard([&] { qputenv("BILLING_REPORTS_DIR", saved); });
    reports::OpenReport(QStringLiteral(REPORTS_FOLDER "/listuserlogs.rpt"),
                        {QStringLiteral("3"), QString(), QStringLiteral("03/15/2026"), QStringLiteral("03/15/2026 23:59:59.99"), QString(), QString()});
    const auto document = reports::fillReport(*core::g().CurrentReport);
    ASSERT_FALSE(document->tables.isEmpty());
    QStringList remarks;
    for (db::Recordset rows = document->tables[0].rows; !rows.eof(); rows.moveNext())
        remarks << rows.text(QStringLiteral("Remarks"));
    EXPECT_TRUE(remarks.contains(QStringLiteral("LATE"))) << remarks.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(remarks.contains(QStringLiteral("NEXT DAY")));
}
