/*
 * Exercises the report engine end to end on the fixture's database. It covers parameters bound by
 * position and converted to their field types, subreports filled by name, and group sums kept as
 * exact money. It also covers definition files found only inside the report folder and read again
 * when they change, failures that name the report, and rows with damaged stored dates. Reads split
 * into steps by days or by key ranges must print what a whole read prints. Each test opens a
 * report, sets its parameters and subreports, fetches a Document, and checks either its flow items
 * and data sets or the text of its Layout.
 */
#include "ReportFixture.h"

#include "support/ServerDoubles.h"

#include "platform/db/ServerBackend.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportsFolder.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

using namespace reportengine;
using reportengine_test::ReportFixture;
using reportengine_test::layoutText;
using db::Money;

namespace {

// Runs f and returns the message of the ReportError it throws, or "(no error)" when f returns
// normally, so a comparison with an expected message fails visibly. Other exception types are not
// caught here.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ReportError &e) {
        return e.description();
    }
    return QStringLiteral("(no error)");
}

// The report header line of Ledger.rpt that shows the parameter fields.
QString headerLine(const Layout &layout)
{
    // Reads only the first page and keeps only the texts that start with one of the four captions.
    // Each kept text ends in a newline, which is why every expected string below ends with one.
    const QStringList texts = layout.pageTexts(0);
    QString out;
    for (const QString &t : texts)
        if (t.startsWith(QLatin1String("Admission")) || t.startsWith(QLatin1String("Letterhead"))
            || t.startsWith(QLatin1String("Credit")) || t.startsWith(QLatin1String("Patient:")))
            out += t + QLatin1Char('\n');
    return out;
}

} // namespace

// An empty subclass so these tests run under their own suite name; ReportTotals, ReportOpening and
// ReportSteps do the same.
class ReportParameters : public ReportFixture {};

TEST_F(ReportParameters, ValuesGoToFieldsByPositionAndMissingFieldsStayEmpty)
{
    // A ledger line for A1 gives the fetch a row to return when A1 is bound.
    addLedgerLine(QStringLiteral("A1"), 1, QStringLiteral("LABORATORY"), QStringLiteral("CBC"), QStringLiteral("350"));
    struct Case {
        QVariantList values;
        QString expected;
    };
    // No values leave every field empty and bind NULL into the ledger statement. Two values fill
    // only the first two fields. Nine values fill all six: "1,250.5" shows as 1,250.50, "Y" as
    // True and 3 as the copies, and the last three values are ignored.
    const Case cases[] = {
        {{}, QStringLiteral("Admission []\nLetterhead []\nCredit limit []\nPatient: , [] Copies []\n")},
        {{QStringLiteral("A1"), QStringLiteral("Maria")},
         QStringLiteral("Admission [A1]\nLetterhead []\nCredit limit []\nPatient: Peñaflor, Maria [Maria] Copies []\n")},
        // Past the six fields: ignored, whatever they hold.
        {{QStringLiteral("A1"), QStringLiteral("Maria"), QStringLiteral("1,250.5"), QDate(2026, 2, 1), QStringLiteral("Y"), 3,
          QStringLiteral("extra"), QVariant(), QStringLiteral("not a number")},
         QStringLiteral("Admission [A1]\nLetterhead [True]\nCredit limit [1,250.50]\nPatient: Peñaflor, Maria [Maria] Copies [3]\n")},
    };
    for (const Case &c : cases) {
        auto report = Report::open(QStringLiteral("Ledger.rpt"));
        report->setParameters(c.values);
        // The log is switched on and cleared for each case, so its first entry is this fetch's
        // ledger statement.
        db->setStatementLog(true);
        db->clearStatementLog();
        Layout layout(std::make_shared<Document>(report->fetch(db.connection(), printDate)));
        EXPECT_EQ(headerLine(layout).toStdString(), c.expected.toStdString()) << c.values.size() << " values";
        // The ledger statement got the admission number bound, or NULL without one.
        const QString idNum = c.values.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'A1'");
        EXPECT_TRUE(db->statementLog().first().contains(QStringLiteral("where L.IDNum = ") + idNum))
            << db->statementLog().first().toStdString();
    }
}

TEST_F(ReportParameters, AValueThatChangesTheStatementIsOnlyAValue)
{
    addLedgerLine(QStringLiteral("A1"), 1, QStringLiteral("LABORATORY"), QStringLiteral("CBC"), QStringLiteral("350"));
    auto report = Report::open(QStringLiteral("Ledger.rpt"));
    // The text holds quotes that would change the statement if pasted into it. Bound as a single
    // value, it matches no admission, so no row comes back and the ledger still has its one row.
    report->setParameters({QStringLiteral("x' or '1'='1")});
    const Document doc = report->fetch(db.connection(), printDate);
    EXPECT_EQ(doc.dataSets[0].recordCount(), 0);
    EXPECT_EQ(db->execute(db::Statement("select count(*) from Billing..tbLedger")).value(0).toInt(), 1);
}

TEST_F(ReportParameters, FieldsTakeTheirTypesAndRefuseWhatTheyCannotHold)
{
    auto report = Report::open(QStringLiteral("Ledger.rpt"));
    // IDNum text, PatientName text, CreditLimit money, BillingDate date, Letterhead boolean, Copies number
    report->setParameters({12, QDate(2026, 1, 31), 999.5, QStringLiteral("01/31/2026"), 0, QStringLiteral("2")});
    EXPECT_EQ(report->parameterValue(0), QVariant(QStringLiteral("12")));
    EXPECT_EQ(report->parameterValue(1), QVariant(QStringLiteral("01/31/2026")));
    EXPECT_EQ(report->parameterValue(2).value<Money>(), Money::fromUnits(9995000));
    EXPECT_EQ(report->parameterValue(3), QVariant(QDate(2026, 1, 31)));
    EXPECT_EQ(report->parameterValue(4), QVariant(false));
    EXPECT_EQ(report->parameterValue(5), QVariant(qlonglong(2)));
    // A date in each way it is written.
    for (const char *written : {"1/5/2026", "01/05/2026", " 01/05/2026 ", "2026-01-05"}) {
        // The three leading values put the written date at position 3. The spaces around the third
        // form are ignored.
        report->setParameters({QString(), QString(), 0, QString::fromLatin1(written)});
        EXPECT_EQ(report->parameterValue(3), QVariant(QDate(2026, 1, 5))) << written;
    }
    // Empty boxes give no value to fields that are not text.
    report->setParameters({QString(), QString(), QStringLiteral(" "), QString(), QString(), QString()});
    EXPECT_EQ(report->parameterValue(1), QVariant(QString()));
    for (int field = 2; field < 6; ++field)
        EXPECT_FALSE(report->parameterValue(field).isValid()) << field;

    struct Case {
        QVariantList values;
        const char *expected;
    };
    // Each case fails on its last value: money that is not a number, a day-first date, a day the
    // month lacks, trailing characters, an unaccepted boolean word, and a number spelled out. The
    // message gives the field's position, name and type.
    const Case cases[] = {
        {{QString(), QString(), QStringLiteral("abc")}, "parameter field 2 'CreditLimit' (money) cannot take the value 'abc'"},
        {{QString(), QString(), 0, QStringLiteral("31/01/2026")}, "parameter field 3 'BillingDate' (date) cannot take the value '31/01/2026'"},
        {{QString(), QString(), 0, QStringLiteral("02/30/2026")}, "parameter field 3 'BillingDate' (date) cannot take the value '02/30/2026'"},
        {{QString(), QString(), 0, QStringLiteral("2026-1-5x")}, "parameter field 3 'BillingDate' (date) cannot take the value '2026-1-5x'"},
        {{QString(), QString(), 0, QString(), QStringLiteral("maybe")}, "parameter field 4 'Letterhead' (boolean) cannot take the value 'maybe'"},
        {{QString(), QString(), 0, QString(), true, QStringLiteral("two")}, "parameter field 5 'Copies' (number) cannot take the value 'two'"},
    };
    // errorOf runs setParameters again only to print the message when the check fails.
    for (const Case &c : cases)
        EXPECT_TRUE(errorOf([&] { report->setParameters(c.values); }).contains(QStringLiteral("Report Ledger.rpt: ") + c.expected))
            << errorOf([&] { report->setParameters(c.values); }).toStdString();
}

TEST_F(ReportParameters, SubreportsAreFilledByNameWithTheirOwnFields)
{
    addLedgerLine(QStringLiteral("A1"), 1, QStringLiteral("LABORATORY"), QStringLiteral("CBC"), QStringLiteral("350"));
    addLedgerLine(QStringLiteral("A2"), 1, QStringLiteral("PHARMACY"), QStringLiteral("Other patient"), QStringLiteral("99"));
    auto report = Report::open(QStringLiteral("Ledger.rpt"));
    report->setParameters({QStringLiteral("A1")});
    // The lowercase name still finds HospitalBill. The second value lies beyond the subreport's
    // one field and is ignored. A2 differs from the main report's A1, which shows that the
    // subreport binds its own value.
    report->openSubreport(QStringLiteral("hospitalbill"), {QStringLiteral("A2"), QStringLiteral("ignored")});
    EXPECT_EQ(report->subreportParameterValue(QStringLiteral("HospitalBill"), 0), QVariant(QStringLiteral("A2")));
    const QString text = layoutText(Layout(std::make_shared<Document>(report->fetch(db.connection(), printDate))));
    EXPECT_TRUE(text.contains(QStringLiteral("Hospital Bill Summary for [A2]")));
    EXPECT_TRUE(text.contains(QStringLiteral("99.00")));  // A2's prepared summary row
    // ReportFooter was not opened: it prints nothing at all, not even its heading.
    EXPECT_FALSE(text.contains(QStringLiteral("Remarks:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Please settle")));
    // Opened for a stay without lines: its table has no rows, so its heading and captions stay off.
    report->openSubreport(QStringLiteral("HospitalBill"), {QStringLiteral("A9")});
    const QString empty = layoutText(Layout(std::make_shared<Document>(report->fetch(db.connection(), printDate))));
    EXPECT_FALSE(empty.contains(QStringLiteral("Hospital Bill Summary"))) << empty.toStdString();
    EXPECT_FALSE(empty.contains(QStringLiteral("Net"))) << empty.toStdString();

    // An unknown subreport name is refused, and the message names the report file.
    EXPECT_EQ(errorOf([&] { report->openSubreport(QStringLiteral("MedicalFee"), {QStringLiteral("A1")}); }),
              QStringLiteral("Report Ledger.rpt has no subreport 'MedicalFee'."));
}

// Money here counts ten-thousandths, so fromUnits(10000) is 1.00.
class ReportTotals : public ReportFixture {};

TEST_F(ReportTotals, GroupSubtotalsAndTotalsAreExactMoney)
{
    // Ten tenths do not make one in binary floating point; they must here.
    for (int i = 1; i <= 10; ++i)
        addLedgerLine(QStringLiteral("A1"), i, QStringLiteral("LABORATORY"), QStringLiteral("Tenth %1").arg(i), QStringLiteral("0.1"));
    // PHARMACY sums 12345678.9125 − 0.0050 = 12345678.9075, which is 123456789075 units, and
    // ROOM's 0.0050 is 50 units. The grand total 1 + 12345678.9075 + 0.005 = 12345679.9125 is
    // 123456799125 units.
    addLedgerLine(QStringLiteral("A1"), 11, QStringLiteral("PHARMACY"), QStringLiteral("Big"), QStringLiteral("12345678.9125"));
    addLedgerLine(QStringLiteral("A1"), 12, QStringLiteral("PHARMACY"), QStringLiteral("Return"), QStringLiteral("-0.0050"));
    addLedgerLine(QStringLiteral("A1"), 13, QStringLiteral("ROOM"), QStringLiteral("Half"), QStringLiteral("0.0050"));
    const auto doc = ledger();

    QVector<std::pair<QString, Money>> sums;
    // Items of tables whose definition has a name are skipped, which keeps the subreport's sums
    // out of this list. The third sum is the one compared.
    for (const FlowItem &it : doc->flow)
        if ((it.kind == FlowItem::Kind::Subtotal || it.kind == FlowItem::Kind::Total) && doc->tables[it.table].definition->name.isEmpty())
            sums.push_back({it.text(0), it.sums()[2]});
    const QVector<std::pair<QString, Money>> expected{
        {QStringLiteral("Total LABORATORY"), Money::fromUnits(10000)},
        {QStringLiteral("Total PHARMACY"), Money::fromUnits(123456789075)},
        {QStringLiteral("Total ROOM"), Money::fromUnits(50)},
        {QStringLiteral("Total Charges"), Money::fromUnits(123456799125)},
    };
    EXPECT_EQ(sums, expected);

    const QString text = layoutText(Layout(doc));
    EXPECT_TRUE(text.contains(QStringLiteral("Total LABORATORY\n1.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total ROOM\n0.01")));  // half a centavo rounds up
    EXPECT_TRUE(text.contains(QStringLiteral("Total Charges\n12,345,679.91")));
    // The subreport adds its own prepared rows: one per department.
    EXPECT_TRUE(text.contains(QStringLiteral("Hospital Bill\n12,345,679.91")));
}

// A column summed once per value of a field: a stay listed under two groups adds its charges to
// each group's subtotal, and to the total once; a column without it adds every row.
TEST_F(ReportTotals, AColumnSummedOncePerKeyCountsEachKeyOnceInEachSum)
{
    // The definition is written into a temporary folder. The report folder points there only while
    // the report is opened and fetched, and is set back afterwards.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Once.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[data]\n"
            "select 'H1' as Grp, 'S1' as Stay, 100.25 as Charges, 60 as Share union all\n"
            "select 'H1', 'S2', 50, 10 union all\n"
            "select 'H2', 'S1', 100.25, 30 union all\n"
            "select 'H2', 'S3', 7.5, 0\n"
            "[columns]\n"
            "Stay\n"
            "Charges sum once=Stay\n"
            "Share sum\n"
            "[group Grp]\n"
            "subtotal: Total {Grp}\n"
            "[totals]\n"
            "caption: TOTAL\n");
    f.close();
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", dir.path().toUtf8());
    const Document doc = Report::open(QStringLiteral("Once.rpt"))->fetch(db.connection(), printDate);
    qputenv("BILLING_REPORTS_DIR", saved);
    // sums()[1] is Charges, counted once per Stay, and sums()[2] is Share, added for every row. H1
    // gives S1 100.25 + S2 50 = 150.25 and H2 gives S1 100.25 + S3 7.5 = 107.75. The total counts
    // S1 once: 100.25 + 50 + 7.5 = 157.75, not the 258.00 of the two subtotals. Share gives 70, 30
    // and 100.
    QVector<std::tuple<QString, Money, Money>> sums;
    for (const FlowItem &it : doc.flow)
        if (it.kind == FlowItem::Kind::Subtotal || it.kind == FlowItem::Kind::Total)
            sums.push_back({it.text(0), it.sums()[1], it.sums()[2]});
    const QVector<std::tuple<QString, Money, Money>> expected{
        {QStringLiteral("Total H1"), Money::fromUnits(1502500), Money::fromInt(70)},
        {QStringLiteral("Total H2"), Money::fromUnits(1077500), Money::fromInt(30)},
        {QStringLiteral("TOTAL"), Money::fromUnits(1577500), Money::fromInt(100)},
    };
    EXPECT_EQ(sums, expected);
}

TEST_F(ReportTotals, GroupsStartWhereTheValueChangesAndFeedTheTree)
{
    // Thirty lines put ten in each department in order, so exactly three groups start, one at each
    // change of department.
    addLedgerLines(30);
    Layout layout(ledger());
    QStringList labels;
    for (const auto &g : layout.groups())
        labels << g.label;
    EXPECT_EQ(labels, QStringList({QStringLiteral("LABORATORY"), QStringLiteral("PHARMACY"), QStringLiteral("ROOM")}));
}

class ReportOpening : public ReportFixture {};

TEST_F(ReportOpening, FilesAreFoundWithoutRegardToCaseAndMissingOnesAreNamed)
{
    // Leading backslashes, any letter case, and the full folder path with either separator all
    // resolve to the stored name Ledger.rpt.
    for (const char *name : {"Ledger.rpt", "\\LEDGER.RPT", "ledger.Rpt", REPORTENGINE_TEST_REPORTS "/LEDGER.rpt",
                             REPORTENGINE_TEST_REPORTS "\\Ledger.RPT"})
        EXPECT_EQ(Report::open(QString::fromUtf8(name))->fileName(), QStringLiteral("Ledger.rpt")) << name;
    // The message drops the leading backslash and names the folder that was searched.
    EXPECT_EQ(errorOf([] { Report::open(QStringLiteral("\\SOA.rpt")); }),
              QStringLiteral("The report file 'SOA.rpt' was not found in %1.").arg(QStringLiteral(REPORTENGINE_TEST_REPORTS)));
    // A bare name stays inside the report folder.
    EXPECT_TRUE(findReportFile(QStringLiteral("../reports/Ledger.rpt")).isEmpty());
}

TEST_F(ReportOpening, OnlyDefinitionsInsideTheReportFolderAreRead)
{
    // A report folder of its own, a definition outside it, and a link from inside to outside.
    QTemporaryDir dir;
    const QDir root(dir.path());
    // Two sibling folders: reports serves as the report folder, and elsewhere lies outside it.
    root.mkpath(QStringLiteral("reports"));
    root.mkpath(QStringLiteral("elsewhere"));
    const QString definition = QStringLiteral("[data]\nselect 1 as One\n[columns]\nOne\n");
    auto write = [](const QString &path, const QByteArray &content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    write(root.filePath(QStringLiteral("reports/Inside.rpt")), definition.toUtf8());
    write(root.filePath(QStringLiteral("elsewhere/Outside.rpt")), definition.toUtf8());
    write(root.filePath(QStringLiteral("reports/Notes.rpt")), "db password: hunter2\n[report]\n");
    // The explicit length keeps the bytes after the embedded NUL, which a plain C string would cut
    // off.
    write(root.filePath(QStringLiteral("reports/Binary.rpt")), QByteArray("[report]\0\xff\xfe", 12));
    // Linked.rpt sits inside the folder but points outside it, and is among the names refused
    // below.
    QFile::link(root.filePath(QStringLiteral("elsewhere/Outside.rpt")), root.filePath(QStringLiteral("reports/Linked.rpt")));
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", root.filePath(QStringLiteral("reports")).toUtf8());

    const QString reports = root.filePath(QStringLiteral("reports"));
    // The last form climbs out of the folder and back in, and still resolves inside.
    for (const QString &inside : {QStringLiteral("Inside.rpt"), QStringLiteral("\\INSIDE.RPT"), reports + QStringLiteral("/inside.rpt"),
                                  reports + QStringLiteral("\\Inside.rpt"), reports + QStringLiteral("/../reports/Inside.rpt")})
        EXPECT_EQ(Report::open(inside)->fileName(), QStringLiteral("Inside.rpt")) << inside.toStdString();
    // Each name is refused both by lookup and by open. The list holds an absolute path outside,
    // climbs written with either separator, a climb from the folder's full path, a link inside
    // that leads out, and an absolute system path.
    for (const QString &outside : {root.filePath(QStringLiteral("elsewhere/Outside.rpt")), QStringLiteral("../elsewhere/Outside.rpt"),
                                   QStringLiteral("\\..\\elsewhere\\Outside.rpt"), reports + QStringLiteral("/../elsewhere/Outside.rpt"),
                                   QStringLiteral("Linked.rpt"), QStringLiteral("/etc/passwd")}) {
        EXPECT_TRUE(findReportFile(outside).isEmpty()) << outside.toStdString();
        EXPECT_TRUE(errorOf([&] { Report::open(outside); }).startsWith(QStringLiteral("The report file '"))) << outside.toStdString();
    }
    // A folder set by a relative path is the one below the current folder.
    {
        // The destructor restores the current folder when the block ends, even when an ASSERT
        // returns early.
        struct Back {
            QString folder;
            ~Back() { QDir::setCurrent(folder); }
        } back{QDir::currentPath()};
        // A relative folder is resolved against the current folder at the time of the lookup. From
        // root it is root/reports; from elsewhere it is elsewhere/reports, which does not exist.
        qputenv("BILLING_REPORTS_DIR", "reports");
        ASSERT_TRUE(QDir::setCurrent(root.path()));
        EXPECT_EQ(Report::open(QStringLiteral("Inside.rpt"))->fileName(), QStringLiteral("Inside.rpt"));
        ASSERT_TRUE(QDir::setCurrent(root.filePath(QStringLiteral("elsewhere"))));
        EXPECT_TRUE(findReportFile(QStringLiteral("Inside.rpt")).isEmpty());
    }
    // Sets the absolute folder again, because the block left the relative one in place.
    qputenv("BILLING_REPORTS_DIR", root.filePath(QStringLiteral("reports")).toUtf8());
    // A file that is not a definition is named, and what it holds is not shown.
    EXPECT_EQ(errorOf([] { Report::open(QStringLiteral("Notes.rpt")); }), QStringLiteral("The file 'Notes.rpt' is not a report definition."));
    EXPECT_EQ(errorOf([] { Report::open(QStringLiteral("Binary.rpt")); }), QStringLiteral("The file 'Binary.rpt' is not a report definition."));
    // A name found before and made since a link out of the folder is refused as well, whichever
    // names were looked up in between.
    EXPECT_EQ(Report::open(QStringLiteral("Inside.rpt"))->fileName(), QStringLiteral("Inside.rpt"));
    // Inside.rpt was just opened and Notes.rpt just found, so both names have been seen before
    // each one is swapped for a link that leads out.
    EXPECT_FALSE(findReportFile(QStringLiteral("Notes.rpt")).isEmpty());
    for (const QString &name : {QStringLiteral("Inside.rpt"), QStringLiteral("Notes.rpt")}) {
        ASSERT_TRUE(QFile::remove(root.filePath(QStringLiteral("reports/") + name)));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("elsewhere/Outside.rpt")), root.filePath(QStringLiteral("reports/") + name)));
    }
    // Both names are refused, because the check looks at the file as it is now.
    EXPECT_TRUE(findReportFile(QStringLiteral("Inside.rpt")).isEmpty());
    EXPECT_TRUE(findReportFile(QStringLiteral("Notes.rpt")).isEmpty());
    qputenv("BILLING_REPORTS_DIR", saved);
}

TEST_F(ReportOpening, ADefinitionIsReadOnceAndAgainWhenItsFileChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kept.rpt"));
    auto write = [&](const QByteArray &content, const QDateTime &modified) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.flush();  // the time is set after the last write
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", dir.path().toUtf8());
    // Starting a minute back keeps every later time set below in the past and a whole second
    // apart. The change is then seen however finely the file system records times.
    const QDateTime first = QDateTime::currentDateTime().addSecs(-60);
    write("[data]\nselect 1 as One\n[columns]\nOne\n", first);
    const auto a = Report::open(QStringLiteral("Kept.rpt"));
    const auto b = Report::open(QStringLiteral("\\KEPT.RPT"));
    // Two opens, one under a differently written name, share one parsed definition.
    EXPECT_EQ(&a->definition(), &b->definition());
    // The same size, a later time: the file is read again.
    write("[data]\nselect 2 as Two\n[columns]\nTwo\n", first.addSecs(1));
    const auto c = Report::open(QStringLiteral("Kept.rpt"));
    ASSERT_EQ(c->definition().columns.size(), 1);
    EXPECT_EQ(c->definition().columns[0].field, QStringLiteral("Two"));
    // A file that stops being a definition is refused at once, not answered from memory.
    write("not a report\n", first.addSecs(2));
    EXPECT_EQ(errorOf([] { Report::open(QStringLiteral("Kept.rpt")); }), QStringLiteral("The file 'Kept.rpt' is not a report definition."));
    qputenv("BILLING_REPORTS_DIR", saved);
}

TEST_F(ReportOpening, FailuresWhileFetchingNameTheReportAndWhatFailed)
{
    // Without the footer table the subreport's statement fails. The message names the report and
    // the subreport, and carries the database's own text, which mentions the table.
    db.run(QStringLiteral("DROP TABLE Billing.tbFooter;"));
    auto report = Report::open(QStringLiteral("Ledger.rpt"));
    report->openSubreport(QStringLiteral("ReportFooter"), {QStringLiteral("A1")});
    const QString refused = errorOf([&] { report->fetch(db.connection()); });
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Report Ledger.rpt, subreport 'ReportFooter': the database refused the data: ")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("tbFooter"))) << refused.toStdString();

    // The data has the column One, but the definition lists Two.
    const auto def = parseDefinition(QStringLiteral("[data]\nselect 1 as One\n[columns]\nTwo\n"), QStringLiteral("Cols.rpt"));
    EXPECT_EQ(errorOf([&] { Report(def).fetch(db.connection()); }), QStringLiteral("Report Cols.rpt: the data has no column 'Two'."));

    // Summing a column that holds text fails, and the message names both the column and the value.
    const auto sum = parseDefinition(QStringLiteral("[data]\nselect 'abc' as Amount\n[columns]\nAmount sum\n"), QStringLiteral("Sum.rpt"));
    EXPECT_EQ(errorOf([&] { Report(sum).fetch(db.connection()); }),
              QStringLiteral("Report Sum.rpt: column 'Amount' holds 'abc', which is not a number."));
}

// A stored date damaged outside the program (its time garbled) ends no report: its row is shown
// with the date and what is worked from it empty; the other rows are as they are. A text typed into
// a statement that is no date still fails, as on the server.
TEST_F(ReportOpening, ARowWithAnUnreadableStoredDateShowsWithTheDateEmpty)
{
    addLedgerLine(QStringLiteral("A1"), 1, QStringLiteral("LABORATORY"), QStringLiteral("CBC"), QStringLiteral("250.00"),
                  QStringLiteral("2026-01-05 08:30:00"));
    // Written past the program, which refuses such a date.
    db.run(QStringLiteral("INSERT INTO Billing.tbLedger VALUES ('A1', 2, '1932-04-09 /+:00:00', 'PHARMACY', 'DAMAGED', 75.5);"));
    const auto def = parseDefinition(QStringLiteral(
        "[data]\n"
        "select L.Description, L.TransDate, DateDiff(day, L.TransDate, '02/14/2026') as Days,\n"
        "       convert(varchar(10), L.TransDate, 101) as Shown, DateAdd(day, 1, L.TransDate) as NextDay, L.Amount\n"
        "  from Billing..tbLedger L order by L.[LineNo]\n"
        "[columns]\nDescription width=30\nTransDate width=20 format=\"MM/dd/yyyy\"\nDays width=10 align=right\n"
        "Shown width=20\nNextDay width=20 format=\"MM/dd/yyyy\"\nAmount width=20 align=right format=\"#,##0.00\" sum\n"
        "[totals]\ncaption: Total\n"), QStringLiteral("Dates.rpt"));
    const Document doc = Report(def).fetch(db.connection());
    const db::Recordset &rows = doc.dataSets[0];
    ASSERT_EQ(rows.recordCount(), 2);
    // The readable row gives 40 days to the date in the statement, and Shown holds its style-101
    // text.
    EXPECT_EQ(rows.valueAt(0, rows.fieldIndex(QStringLiteral("Days"))).toInt(), 40);
    EXPECT_EQ(rows.valueAt(0, rows.fieldIndex(QStringLiteral("Shown"))).toString(), QStringLiteral("01/05/2026"));
    // The damaged row's date comes back null, and so does every column worked from it, while its
    // description and amount are kept.
    for (const char *field : {"TransDate", "Days", "Shown", "NextDay"})
        EXPECT_TRUE(rows.valueAt(1, rows.fieldIndex(QLatin1String(field))).isNull()) << field;
    const Layout layout(std::make_shared<const Document>(doc));
    const QStringList page = layout.pageTexts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("DAMAGED")));
    EXPECT_FALSE(layoutText(layout).contains(QStringLiteral("1932"))) << layoutText(layout).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("325.50"))) << "the row's amount counts in the total";

    const auto typed = parseDefinition(QStringLiteral("[data]\nselect DateDiff(day, '13/45/2026', GetDate()) as Days\n[columns]\nDays\n"),
                                       QStringLiteral("Typed.rpt"));
    // A text written into the statement that is not a date still fails the whole fetch, with the
    // conversion message.
    EXPECT_TRUE(errorOf([&] { Report(typed).fetch(db.connection()); }).contains(QStringLiteral("Conversion failed")));
}

class ReportSteps : public ReportFixture {};

// A report read a day at a time prints every name once, with the figures of its whole read: on the
// embedded files the days are ordered and merged by one comparison; a server (here SQLite's binary
// order through its ODBC driver: capitals before small letters, 'Ñ' after 'z') reads it whole, in its
// own order, with no merge of the program's.
TEST_F(ReportSteps, EveryNamePrintsOnceWithTheFiguresOfTheWholeReadOnEitherEngine)
{
    // The names mix letter case, accented letters, an apostrophe and an underscore, so the
    // embedded and server comparisons order them differently.
    const char *const names[] = {"de Aguilar, Teresita", "DE LEON, LIZA",     "dela Cruz-Reyes, Jose", "De Guzman, Ramon",
                                 "Peña, Wilfredo",       "PEREZ, ANA",        "Muñoz, Carlo",          "MUNOZ, CARLO",
                                 "Santo Niño Clinic",    "sto. Niño Parish",  "O'Brien, Mark",         "d_Rosario, Maria"};
    const QDate first(2026, 3, 1);
    struct Line {
        QString name;
        QDate day;
        int lineNo;
        Money amount;
    };
    QVector<Line> lines;
    QMap<QString, Money> hand;
    // Each of the twelve names gets a line on up to three days; a day is skipped where (n + d) % 5
    // == 4. For name index 1 on day index 2 the amount is 2000 + 74 = 2074, with cents 5 × 3 = 15,
    // giving 2074.15. The map hand keeps each name's expected total.
    for (int n = 0; n < int(std::size(names)); ++n)
        for (int d = 0; d < 3; ++d)
            if ((n + d) % 5 != 4) {
                const Money amount = *Money::parse(QStringLiteral("%1.%2").arg(1000 * (n + 1) + 37 * d).arg(5 * (n + d) % 100, 2, 10, QLatin1Char('0')));
                lines.push_back({QString::fromUtf8(names[n]), first.addDays(d), int(lines.size()) + 1, amount});
                hand[QString::fromUtf8(names[n])] += amount;
            }

    auto check = [&](db::Connection &connection, const QString &table) {
        // Both reports come from one text. The stepped one adds a [steps] section that reads the
        // date range one day at a time, ordered by department, date and line.
        auto definition = [&](bool stepped) {
            return Report(parseDefinition(
                QStringLiteral("[report]\ntitle: Names\n[parameters]\nStartDate date\nEndDate date\n[data]\n"
                               "select L.Department, L.TransDate, L.[LineNo], L.Amount from %1 L\n"
                               " where L.TransDate between {?StartDate} and {?EndDate}\n"
                               " order by L.Department, L.TransDate, L.[LineNo]\n%2"
                               "[columns]\nDepartment width=40\nTransDate width=20 format=\"MM/dd/yyyy\"\nAmount width=30 align=right sum\n"
                               "[group Department]\ntext bold: {Department}\nsubtotal: Total {Department}\n[totals]\ncaption: Total\n")
                    .arg(table, stepped ? QStringLiteral("[steps]\ndays: StartDate EndDate\norder: Department, TransDate, LineNo\n") : QString()),
                QStringLiteral("Names.rpt")));
        };
        Report stepped = definition(true), whole = definition(false);
        for (Report *r : {&stepped, &whole})
            r->setParameters({QStringLiteral("03/01/2026"), QStringLiteral("03/03/2026")});
        // Subtotal captions are "Total " followed by the name, and mid(6) leaves just the name.
        auto groups = [&](const Document &doc) {
            QVector<std::pair<QString, Money>> out;
            for (const FlowItem &it : doc.flow)
                if (it.kind == FlowItem::Kind::Subtotal)
                    out.push_back({it.text(0).mid(6), it.sums()[2]});
            return out;
        };
        const Document steppedDoc = stepped.fetch(connection, printDate);
        const Document wholeDoc = whole.fetch(connection, printDate);
        const QVector<std::pair<QString, Money>> printed = groups(steppedDoc);
        // The stepped and whole reads must give the same names in the same order, each name once
        // with its hand total, and the same laid-out text.
        EXPECT_EQ(printed, groups(wholeDoc));
        QSet<QString> seen;
        for (const auto &[name, total] : printed) {
            EXPECT_FALSE(seen.contains(name)) << "printed twice: " << name.toStdString();
            seen.insert(name);
            EXPECT_EQ(total, hand.value(name)) << name.toStdString();
        }
        EXPECT_EQ(seen.size(), hand.size());
        EXPECT_EQ(layoutText(Layout(std::make_shared<const Document>(steppedDoc))),
                  layoutText(Layout(std::make_shared<const Document>(wholeDoc))));
    };

    // A name column as the schema declares one: compared as the server compares texts.
    db.run(QStringLiteral("CREATE TABLE Billing.tbNamedLines (TransDate DATETIME, LineNo INTEGER, Department VARCHAR(40) COLLATE TSQL, Amount MONEY);"));
    // Values are bound in the table's column order, so each name goes into Department, the column
    // the report groups on.
    auto fill = [&](db::Connection &connection, const QString &table) {
        for (const Line &l : lines)
            connection.execute(db::Statement(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(table))
                                   .arg(l.day.toString(Qt::ISODate)).num(l.lineNo).arg(l.name).num(l.amount));
    };
    fill(db.connection(), QStringLiteral("Billing..tbNamedLines"));
    {
        SCOPED_TRACE("the embedded files");
        check(db.connection(), QStringLiteral("Billing..tbNamedLines"));
    }
    // The embedded check has already run by the time the test skips for a missing driver.
    if (!testing_support::odbcDriverInstalled("[SQLite3]"))
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) or Qt's ODBC plugin (libqt6sql6-odbc) is not installed: the server was not read";
    QTemporaryDir dir;
    // A SQLite database file in a temporary folder, opened through the ODBC driver.
    db::Connection server(std::make_unique<db::ServerBackend>(QStringLiteral("DRIVER=SQLite3;Database=%1/odbc.db").arg(dir.path())));
    // The table declares no collation, so texts compare in SQLite's binary order.
    server.execute(db::Statement("CREATE TABLE tbNamedLines (TransDate DATETIME, [LineNo] INTEGER, Department VARCHAR(40), Amount DECIMAL(19,4))"));
    fill(server, QStringLiteral("tbNamedLines"));
    SCOPED_TRACE("a server of another collation");
    check(server, QStringLiteral("tbNamedLines"));
}

// A report read by ranges of keys prints what its whole read prints: with keys, in ranges merged;
// with none listed, its captions and totals of nothing, its statement not run.
TEST_F(ReportSteps, AReportReadByKeysPrintsItsWholeReadAndRunsNothingWhenItsKeysAreNone)
{
    // Only the stepped report filters. Its range runs from FirstStay, or empty text when that is
    // null, up to but not including NextStay, or to the end when NextStay is null.
    db.run(QStringLiteral("CREATE TABLE Billing.tbKeyed (IDNum VARCHAR(10) COLLATE TSQL, Amount MONEY);"));
    auto definition = [&](bool stepped) {
        return Report(parseDefinition(
            QStringLiteral("[report]\ntitle: Keyed\n[data]\nselect K.IDNum, K.Amount from Billing..tbKeyed K\n%1 order by K.IDNum\n%2"
                           "[columns]\nIDNum width=20\nAmount width=30 align=right format=\"#,##0.00\" sum\n[totals]\ncaption: Total\n")
                .arg(stepped ? QStringLiteral(" where K.IDNum >= IsNull({?FirstStay}, '') and ({?NextStay} is null or K.IDNum < {?NextStay})\n")
                             : QString(),
                     stepped ? QStringLiteral("[steps]\nkeys: FirstStay NextStay by 2 of select IDNum from Billing..tbKeyed order by IDNum\n"
                                              "order: IDNum\n")
                             : QString()),
            QStringLiteral("Keyed.rpt")));
    };
    Report stepped = definition(true), whole = definition(false);
    auto printed = [&](Report &r) { return layoutText(Layout(std::make_shared<const Document>(r.fetch(db.connection(), printDate)))); };

    // With the table empty the key list is empty. The stepped report runs only its key query and
    // the whole report only its statement, so each appears once in the log. Both print the caption
    // and a total of nothing.
    db->setStatementLog(true);
    const QString none = printed(stepped);
    EXPECT_EQ(none, printed(whole));
    EXPECT_TRUE(none.contains(QStringLiteral("Total"))) << none.toStdString();
    const QStringList log = db->statementLog();
    EXPECT_EQ(log.filter(QStringLiteral("select IDNum from Billing..tbKeyed")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("K.Amount")).size(), 1) << "the whole read alone runs it:\n" << log.join(u'\n').toStdString();

    // Keys K1 to K5 hold k × 1002500 units: 100.25, 200.50, 300.75, 401.00 and 501.25. They sum to
    // 1,503.75, which both reads must print.
    for (int k = 1; k <= 5; ++k)
        db->execute(db::Statement("insert into Billing..tbKeyed values (?, ?)").arg(QStringLiteral("K%1").arg(k)).num(Money::fromUnits(k * 1002500)));
    const QString five = printed(stepped);
    EXPECT_EQ(five, printed(whole));
    EXPECT_TRUE(five.contains(QStringLiteral("1,503.75"))) << five.toStdString();
}
