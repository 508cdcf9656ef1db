/*
 * Tests of what the report engine produces: PDF export and its pagination, the workbook export
 * read back from the xlsx archive, rich text, printing, errors on unwritable paths, file
 * permissions, and how the layout fits text. Tests build ledger rows and reports through the
 * fixture, export or lay them out, and read the result back. PDF text comes back one string per
 * page from pdfPages, and worksheet cells come from readSheet. Several tests check the same fact
 * in two ways, such as the PDF page count against Layout::pageCount, the fetched workbook against
 * the streamed one, or a text's width and pixels in a short report against a long one.
 */
#include "ReportFixture.h"

#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportExport.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QtMath>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

#include <sys/stat.h>

using namespace reportengine;
using reportengine_test::ReportFixture;
using reportengine_test::pdfPages;

namespace {

// One worksheet cell as readSheet finds it. The value comes from the cell's <v> or inline <t>
// element.
struct Cell {
    QString type;   // the cell's t attribute: "" for a number, "inlineStr", "b", ...
    QString style;  // s attribute
    QString value;
};
using Sheet = std::map<int, std::map<QString, Cell>>;  // row number -> column letters -> cell

// Pipes the first worksheet's XML out of the xlsx archive through the external unzip command,
// waiting up to 60 seconds. It then walks the start elements. Each <row> sets the current row
// number, and each <c> records a cell under the column letters of its reference. The text of the
// next <v> or <t> becomes the value of the cell recorded last, since inline strings keep their
// text in a <t> inside the cell.
Sheet readSheet(const QString &path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished(60000);
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    Sheet sheet;
    int row = 0;
    QString col;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            row = xml.attributes().value(QLatin1String("r")).toInt();
        } else if (xml.name() == QLatin1String("c")) {
            const QString ref = xml.attributes().value(QLatin1String("r")).toString();
            // The column is the reference up to its first digit, so "C12" gives "C" and "AB7"
            // gives "AB".
            col = ref.left(int(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))));
            sheet[row][col] = Cell{xml.attributes().value(QLatin1String("t")).toString(),
                                   xml.attributes().value(QLatin1String("s")).toString(), QString()};
        } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
            // readElementText also moves the reader past the element's end, so the loop resumes
            // after it.
            sheet[row][col].value = xml.readElementText();
        }
    }
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sheet;
}

} // namespace

class ReportOutput : public ReportFixture {};

TEST_F(ReportOutput, ALongStatementPaginatesWithNoLineLostOrRepeatedAndHeadersOnEveryPage)
{
    constexpr int kLines = 2000;
    // 2000 lines fill more than 30 pages (checked below), so every page-level band is exercised
    // many times.
    addLedgerLines(kLines);
    Layout layout(ledger());
    const QString pdf = tempPath(QStringLiteral("ledger.pdf"));
    exportPdf(layout, pdf);

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), layout.pageCount());
    ASSERT_GT(pages.size(), 30);
    QVector<int> seen(kLines + 1, 0);
    static const QRegularExpression line(QStringLiteral("Line (\\d{4})\\b"));
    // Every page must carry the page header (hospital name, billing date and column captions) and
    // the page footer. "Page p of n" must use the PDF's real page count, so the total is known
    // when the first page is drawn.
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages[p];
        EXPECT_TRUE(page.contains(QStringLiteral("General Hospital"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Billing date 02/14/2026"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Date +Particulars +Amount")))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Printed 02/14/2026"))) << "page " << p + 1;
        for (auto it = line.globalMatch(page); it.hasNext();)
            ++seen[it.next().captured(1).toInt()];
    }
    // Counting to exactly 1 catches both a line lost at a page break and a line repeated on two
    // pages.
    for (int i = 1; i <= kLines; ++i)
        ASSERT_EQ(seen[i], 1) << "Line " << i;
    // Sum of (i % 7) * 10.25 + 0.05 over 1..2000.
    qint64 cents = 0;
    // Each amount in cents: for i = 1 this is 1 * 1025 + 5 = 1030, which is 10.30.
    for (int i = 1; i <= kLines; ++i)
        cents += (i % 7) * 1025 + 5;
    // fromUnits receives 100 units per cent.
    const QString total = db::Money::fromUnits(cents * 100).toString(2, true);
    EXPECT_TRUE(pages.last().contains(QRegularExpression(QStringLiteral("Total Charges +") + QRegularExpression::escape(total))))
        << total.toStdString() << "\n" << pages.last().toStdString();
}

// The glyphs of a long report are kept in blocks of 65,536: 9,000 distinct "Line nnnn" texts alone take
// more than one, and each prints as it reads on its page, the last page's as the first's.
TEST_F(ReportOutput, TheTextsOfAReportWhoseGlyphsFillSeveralBlocksPrintAsTheyRead)
{
    // 9000 lines give more distinct texts than one glyph block holds, so later pages use glyphs
    // from later blocks.
    constexpr int kLines = 9000;
    addLedgerLines(kLines);
    Layout layout(ledger());
    const QString pdf = tempPath(QStringLiteral("long.pdf"));
    exportPdf(layout, pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), layout.pageCount());
    QVector<int> seen(kLines + 1, 0);
    static const QRegularExpression line(QStringLiteral("Line (\\d{4})\\b"));
    // Per page, the texts the layout placed that start with "Line " must come out of the PDF in
    // the same order and spelling. A wrong glyph mapping would change or drop the digits.
    for (int p = 0; p < pages.size(); ++p) {
        QStringList laidOut;
        for (const QString &t : layout.pageTexts(p))
            if (t.startsWith(QStringLiteral("Line ")))
                laidOut << t;
        QStringList printed;
        for (auto it = line.globalMatch(pages[p]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            printed << m.captured(0);
            ++seen[m.captured(1).toInt()];
        }
        ASSERT_EQ(printed, laidOut) << "page " << p + 1;
    }
    for (int i = 1; i <= kLines; ++i)
        ASSERT_EQ(seen[i], 1) << "Line " << i;
}

TEST_F(ReportOutput, TheWorkbookHoldsTheRowsWithNumbersAsNumbersAndDatesAsDates)
{
    // 300 ledger lines, whose rows are checked one by one below.
    addLedgerLines(300);
    const auto doc = ledger();
    const QString path = tempPath(QStringLiteral("ledger.xlsx"));
    exportWorkbook(*doc, path);
    const Sheet sheet = readSheet(path);

    int captionRow = 0, details = 0, firstDetail = 0;
    QString total;
    // Scans all rows in order. It finds the first caption row, counts the detail rows by their
    // "Line " particulars, and checks the types of the first detail row's cells.
    for (const auto &[row, cells] : sheet) {
        auto text = [&](const char *col) {
            const auto it = cells.find(QString::fromLatin1(col));
            return it == cells.end() ? QString() : it->second.value;
        };
        if (!captionRow && text("A") == QLatin1String("Date") && text("B") == QLatin1String("Particulars"))
            captionRow = row;
        if (text("B").startsWith(QLatin1String("Line "))) {
            ++details;
            if (!firstDetail) {
                firstDetail = row;
                EXPECT_EQ(text("B"), QStringLiteral("Line 0001"));
                // A date is a number with a date style; an amount is a number.
                EXPECT_EQ(cells.at(QStringLiteral("A")).type, QString());
                EXPECT_FALSE(cells.at(QStringLiteral("A")).style.isEmpty());
                // Spreadsheet dates are day counts from 1899-12-30, so the value must equal the
                // days from there to the first ledger line's date.
                EXPECT_EQ(text("A").toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 5))));
                EXPECT_EQ(cells.at(QStringLiteral("C")).type, QString());
                EXPECT_EQ(text("C"), QStringLiteral("10.3"));  // 1 % 7 * 10.25 + 0.05
            }
        }
        // The total caption may land in column A or B depending on the layout, so both are
        // checked.
        if (text("A") == QLatin1String("Total Charges") || text("B") == QLatin1String("Total Charges"))
            total = text("C");
    }
    EXPECT_GT(captionRow, 0);
    EXPECT_GT(firstDetail, captionRow);
    EXPECT_EQ(details, 300);
    qint64 cents = 0;
    for (int i = 1; i <= 300; ++i)
        cents += (i % 7) * 1025 + 5;
    // The expected total is recomputed with the same per-line cents as the PDF test.
    // EXPECT_DOUBLE_EQ allows the rounding of a decimal number written to the sheet.
    EXPECT_DOUBLE_EQ(total.toDouble(), cents / 100.0);
}

TEST_F(ReportOutput, APrintedLineShowsAllOfItsTextWhateverSeparatorsItHolds)
{
    const auto definition = parseDefinition(QStringLiteral(R"(
[report]
title: Note
[parameters]
Note text
[page-header]
text: Note: {?Note}
)"), QStringLiteral("Note.rpt"));
    Report report(definition);
    // The parameter holds a Unicode line separator and a paragraph separator. The check below
    // expects both removed with no space left in their place, so the three pieces print run
    // together on one line.
    report.setParameters({QStringLiteral("Ward A") + QChar::LineSeparator + QStringLiteral("Bed 3") + QChar::ParagraphSeparator
                          + QStringLiteral("Nurse B")});
    const QString pdf = tempPath(QStringLiteral("note.pdf"));
    exportPdf(Layout(std::make_shared<Document>(report.fetch(db.connection(), printDate))), pdf);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ward ABed 3Nurse B"))) << pages[0].toStdString();
}

TEST_F(ReportOutput, EachTableOfTheWorkbookKeepsItsOwnNumberFormats)
{
    // The same kind of value in the same column of two tables, in two formats.
    const auto definition = parseDefinition(QStringLiteral(R"(
[report]
title: Two Tables
[parameters]
IDNum text
[data]
select Description, Amount from Billing..tbLedger where IDNum = {?IDNum} order by [LineNo]
[columns]
Description width=80 caption="Particulars"
Amount      width=30 align=right format="#,##0.00"
[report-footer]
subreport: Fine
[subreport Fine]
[parameters]
IDNum text
[data]
select Department, Amount from Billing..tbLedger where IDNum = {?IDNum} and [LineNo] <= 3 order by [LineNo]
[columns]
Department width=60 caption="Department"
Amount     width=30 align=right format="0.0000"
)"), QStringLiteral("TwoTables.rpt"));
    // Six ledger lines: the main table shows all six and the subreport only the first three
    // (LineNo <= 3).
    addLedgerLines(6);
    Report report(definition);
    report.setParameters({QStringLiteral("A1")});
    report.openSubreport(QStringLiteral("Fine"), {QStringLiteral("A1")});
    const QString path = tempPath(QStringLiteral("two-tables.xlsx"));
    exportWorkbook(report.fetch(db.connection(), printDate), path);

    QSet<QString> mainStyles, fineStyles;
    // Only rows whose column B is a number (empty type) count, which drops the caption rows. Rows
    // whose A starts with "Line " are the main table's; the rest are Department rows of the
    // subreport. Each table must use exactly one style for its amounts, and the two styles must
    // differ.
    for (const auto &[row, cells] : readSheet(path)) {
        const auto a = cells.find(QStringLiteral("A"));
        const auto b = cells.find(QStringLiteral("B"));
        if (a == cells.end() || b == cells.end() || b->second.type != QString())
            continue;
        (a->second.value.startsWith(QLatin1String("Line ")) ? mainStyles : fineStyles) << b->second.style;
    }
    EXPECT_EQ(mainStyles.size(), 1);
    EXPECT_EQ(fineStyles.size(), 1);
    EXPECT_NE(mainStyles, fineStyles);
}

TEST_F(ReportOutput, AStreamedWorkbookEqualsTheOneOfTheFetchedReport)
{
    // A flat list longer than a batch, with page and report bands that read the first and last rows.
    const auto definition = parseDefinition(QStringLiteral(R"(
[report]
title: Ledger Lines
[parameters]
IDNum text
[data]
select [LineNo], TransDate, Description, Amount, Department from Billing..tbLedger where IDNum = {?IDNum} order by [LineNo]
[columns]
LineNo      width=15 caption="No."
TransDate   width=25 format="MM/dd/yyyy" caption="Date"
Description width=80 caption="Particulars"
Amount      width=30 align=right format="#,##0.00"
[page-header]
row bold: {#HospitalName} | | Admission {?IDNum} from {Description}
[page-footer]
row: Printed {#PrintDate} | | Page {#Page} of {#Pages}
[report-header]
text: First line {Description} of {Department}
[report-footer]
text: Last line {Description} of {Department}
)"), QStringLiteral("Lines.rpt"));
    // 9000 rows, more than a batch, so the streamed export has to carry the first row and the last
    // row across batches for the header and footer bands.
    addLedgerLines(9000);
    Report report(definition);
    report.setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
    ASSERT_TRUE(report.streamable());
    EXPECT_FALSE(Report::open(QStringLiteral("Ledger.rpt"))->streamable());  // groups, totals, subreports

    auto sheetXml = [](const QString &path) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        unzip.waitForFinished(60000);
        return unzip.readAllStandardOutput();
    };
    // Both parameter values must give byte-identical sheet XML from the fetched document and from
    // the streaming exportWorkbook overload. The size check keeps an empty unzip output from
    // comparing equal to another empty one.
    for (const char *id : {"A1", "NONE"}) {
        report.setParameters({QString::fromLatin1(id)});
        const QString fetched = tempPath(QStringLiteral("fetched-%1.xlsx").arg(QLatin1String(id)));
        const QString streamed = tempPath(QStringLiteral("streamed-%1.xlsx").arg(QLatin1String(id)));
        exportWorkbook(report.fetch(db.connection(), printDate), fetched);
        exportWorkbook(report, db.connection(), streamed, printDate);
        const QByteArray expected = sheetXml(fetched);
        EXPECT_GT(expected.size(), 0) << id;
        EXPECT_EQ(sheetXml(streamed), expected) << id;
    }
    const Sheet sheet = readSheet(tempPath(QStringLiteral("streamed-A1.xlsx")));
    int details = 0;
    bool lastLine = false;
    for (const auto &[row, cells] : sheet)
        for (const auto &[col, cell] : cells) {
            // Column C holds Description in this layout, as the fourth column after LineNo and
            // TransDate. The bool adds 1 for each detail row.
            details += col == QLatin1String("C") && cell.value.startsWith(QLatin1String("Line "));
            // The report footer must have read the 9000th row, and so the last batch.
            lastLine = lastLine || cell.value == QLatin1String("Last line Line 9000 of ROOM");
        }
    EXPECT_EQ(details, 9000);
    EXPECT_TRUE(lastLine);
}

TEST_F(ReportOutput, RichTextIsWellFormedAndHoldsTheText)
{
    // The patient row carries literal braces in the surname and an accented first name, so the
    // export has to escape both.
    db.run(QStringLiteral("INSERT INTO Patient_Data.tbFixturePatient VALUES ('A9', 'H9', 'Dela {Cruz}', 'José');"));
    auto report = Report::open(QStringLiteral("certificate.RPT"));
    report->setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
    report->setParameters({QStringLiteral("H9"), QStringLiteral("03/05/2026"), QStringLiteral("12,500.5")});
    const Document doc = report->fetch(db.connection(), printDate);
    const QString path = tempPath(QStringLiteral("certificate.rtf"));
    exportRichText(doc, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();

    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // Tracks group depth. A backslash skips the next byte, so escaped braces and backslashes do
    // not count. least is the lowest depth after any '}' before the last two bytes, which leaves
    // out the final closing brace, whether or not a newline follows it. A value of 0 there means
    // the outer group closed early.
    int depth = 0, least = 1;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;  // an escaped brace or backslash
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            --depth;
            if (i + 1 < rtf.size() - 1)
                least = std::min(least, depth);
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_GE(least, 1) << "the document group closes before its end";
    EXPECT_TRUE(rtf.contains("{\\header "));
    EXPECT_TRUE(rtf.contains("March 5, 2026"));
    EXPECT_TRUE(rtf.contains("Jos\\u233?"));
    EXPECT_TRUE(rtf.contains("Dela \\{Cruz\\}"));
    // The parameter "12,500.5" prints with two decimals, and "03/05/2026" as "March 5, 2026".
    EXPECT_TRUE(rtf.contains("P 12,500.50 with this hospital"));
    EXPECT_TRUE(rtf.contains("confinement in \\{Ward\\}."));
}

TEST_F(ReportOutput, PrintingGoesToTheGivenPrinterWithoutADialog)
{
    addLedgerLines(120);
    Layout layout(ledger());
    // The printer writes to a PDF file, so the printed pages can be read back and counted like an
    // export.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = tempPath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    printReport(layout, printer);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), layout.pageCount());
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Line 0001")));

    try {
        // A printer name that is not found must end in ReportError naming the report and the
        // printer.
        printReport(layout, QStringLiteral("No Such Printer 1320"));
        FAIL() << "printed on a printer that does not exist";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Report Ledger.rpt could not be printed: the printer 'No Such Printer 1320' was not found."));
    }
}

TEST_F(ReportOutput, AnExportThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    addLedgerLines(5);
    const auto doc = ledger();
    const QString missing = tempPath(QStringLiteral("no-such-folder/ledger"));
    // The unary + turns each captureless lambda into a plain function pointer, so the braced list
    // has one element type. Each exporter must throw a ReportError whose message starts with the
    // report name.
    for (auto write : {+[](const Document &d, const QString &p) { exportWorkbook(d, p + QStringLiteral(".xlsx")); },
                       +[](const Document &d, const QString &p) { exportRichText(d, p + QStringLiteral(".rtf")); },
                       +[](const Document &d, const QString &p) { exportPdf(Layout(std::make_shared<Document>(d)), p + QStringLiteral(".pdf")); }}) {
        try {
            write(*doc, missing);
            ADD_FAILURE() << "an export into a missing folder reported success";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Report Ledger.rpt could not be written to"))) << e.description().toStdString();
        }
    }
}

// A replaced file keeps its permissions; a new one has those of any new file (the umask's).
TEST_F(ReportOutput, AnExportKeepsTheReplacedFilesPermissionsAndANewOneTheUsual)
{
    addLedgerLines(5);
    const auto doc = ledger();
    // Permission bits of a file, or -1 if stat fails.
    const auto mode = [](const QString &path) {
        struct stat s {};
        return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
    };
    const struct {
        const char *name;
        void (*write)(const Document &, const QString &);
    } exports[] = {
        {"ledger.xlsx", +[](const Document &d, const QString &p) { exportWorkbook(d, p); }},
        {"ledger.rtf", +[](const Document &d, const QString &p) { exportRichText(d, p); }},
        {"ledger.pdf", +[](const Document &d, const QString &p) { exportPdf(Layout(std::make_shared<Document>(d)), p); }},
    };
    // A new file gets 0666 less the umask: 022 gives 0644, 077 gives 0600. A replaced file keeps
    // its own mode whatever the umask: 0644 stays 0644 under umask 077.
    const struct {
        int replaced;  // -1: a new file
        mode_t umask;
        int expected;
    } cases[] = {{-1, 022, 0644}, {-1, 077, 0600}, {0644, 077, 0644}, {0600, 022, 0600}, {0664, 022, 0664}};
    // The test keeps its own umask at 022 while it creates and chmods the earlier file. Only the
    // export runs under the case's umask, and the caller's umask is restored at the end.
    const mode_t umask = ::umask(022);
    for (const auto &c : cases) {
        for (const auto &e : exports) {
            SCOPED_TRACE(::testing::Message() << e.name << " over " << std::oct << c.replaced << " umask " << c.umask);
            const QString path = tempPath(QString::fromLatin1(e.name));
            // Removed first, so a "new file" case really finds no file, and a replaced one starts
            // from exactly the mode given.
            QFile::remove(path);
            if (c.replaced >= 0) {
                QFile earlier(path);
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.close();
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.replaced)), 0);
            }
            ::umask(c.umask);
            e.write(*doc, path);
            ::umask(022);
            EXPECT_EQ(mode(path), c.expected);
            EXPECT_GT(QFileInfo(path).size(), 0);
        }
    }
    ::umask(umask);
    // The last case's files, written over a 0664 file, must still be complete outputs: a one-page
    // PDF and a readable sheet.
    EXPECT_EQ(pdfPages(tempPath(QStringLiteral("ledger.pdf"))).size(), 1);
    EXPECT_EQ(readSheet(tempPath(QStringLiteral("ledger.xlsx"))).empty(), false);
}

// A fourteen-digit total in a column of a table that fills the page (nothing to widen into): the
// figure prints whole in a smaller size, apart from the text beside it.
TEST_F(ReportOutput, AFigureTooWideForItsColumnPrintsSmallerNeverOverItsNeighbour)
{
    // The two amounts add up to 99,999,999,999,999.99, the fourteen-digit total checked below.
    addLedgerLine(QStringLiteral("A1"), 1, QStringLiteral("ROOM"), QStringLiteral("FIRST"), QStringLiteral("90000000000000.00"));
    addLedgerLine(QStringLiteral("A1"), 2, QStringLiteral("ROOM"), QStringLiteral("SECOND"), QStringLiteral("9999999999999.99"));
    const auto definition = parseDefinition(QStringLiteral(R"(
[report]
title: Wide
font-size: 9
[parameters]
IDNum text
[data]
select Description, Amount, 'NEXT' as Note from Billing..tbLedger where IDNum = {?IDNum} order by [LineNo]
[columns]
Description width=120
Amount      width=28 align=right format="#,##0.00" sum
Note        width=45
[totals]
caption: Total
)"), QStringLiteral("Wide.rpt"));
    Report report(definition);
    report.setParameters({QStringLiteral("A1")});
    const Layout layout(std::make_shared<Document>(report.fetch(db.connection(), printDate)));
    // overruns() lists texts that did not fit; it must be empty.
    EXPECT_TRUE(layout.overruns().isEmpty()) << layout.overruns().join(u'\n').toStdString();
    ASSERT_EQ(layout.pageCount(), 1);
    EXPECT_TRUE(layout.pageTexts(0).contains(QStringLiteral("99,999,999,999,999.99")));
    // Groups texts into lines by their y position rounded to hundredths. Within each line, sorted
    // by x, each text's right edge may reach at most 0.01 past the start of the next.
    QMap<qint64, QList<const Layout::Text *>> lines;
    for (const Layout::Text &t : layout.page(0).texts)
        lines[qRound64(t.pos.y() * 100)].append(&t);
    for (auto &line : lines) {
        std::sort(line.begin(), line.end(), [](auto *a, auto *b) { return a->pos.x() < b->pos.x(); });
        for (qsizetype k = 1; k < line.size(); ++k)
            EXPECT_LE(line[k - 1]->pos.x() + layout.textWidth(*line[k - 1]), line[k]->pos.x() + 0.01)
                << layout.text(*line[k - 1]).toStdString() << " runs into " << layout.text(*line[k]).toStdString();
    }
}

// A caption too wide for its column breaks after its slash, never inside a word.
TEST_F(ReportOutput, ACaptionBreaksAfterItsSlashNeverInsideAWord)
{
    addLedgerLine(QStringLiteral("A1"), 1, QStringLiteral("ROOM"), QStringLiteral("FIRST"), QStringLiteral("1000.00"));
    int split = 0;
    // Four column widths. In every one, any caption text must be the whole caption or exactly one
    // of its two halves split after the slash.
    for (int width : {20, 23, 26, 40}) {
        SCOPED_TRACE(width);
        const auto definition = parseDefinition(QStringLiteral(R"(
[report]
title: Captions
font-size: 8
[parameters]
IDNum text
[data]
select Description, Amount as Credits from Billing..tbLedger where IDNum = {?IDNum}
[columns]
Description width=60
Credits     width=%1 align=right format="#,##0.00" sum caption="Credits/Payments"
)").arg(width), QStringLiteral("Captions.rpt"));
        Report report(definition);
        report.setParameters({QStringLiteral("A1")});
        const Layout layout(std::make_shared<Document>(report.fetch(db.connection(), printDate)));
        ASSERT_EQ(layout.pageCount(), 1);
        const QStringList texts = layout.pageTexts(0);
        for (const QString &t : texts) {
            if (t.contains(QStringLiteral("Cred")) || t.contains(QStringLiteral("Paym"))) {
                EXPECT_TRUE(t == QStringLiteral("Credits/Payments") || t == QStringLiteral("Credits/") || t == QStringLiteral("Payments"))
                    << t.toStdString();
            }
        }
        // Counts the widths at which both halves appear on their own.
        split += texts.contains(QStringLiteral("Credits/")) && texts.contains(QStringLiteral("Payments"));
    }
    EXPECT_GT(split, 0);  // some width is too narrow for the caption on one line
}

// A long report puts its figures and names together from glyphs it shaped once; each prints exactly
// as the same text shaped whole in a short report: the same width, the same place and the same pixels.
TEST_F(ReportOutput, AFigureOrANameInALongReportPrintsAsInAShortOne)
{
    const QString texts[] = {QStringLiteral("1,234,567.89"), QStringLiteral("-70,001.05"), QStringLiteral("12/31/2026"),
                             QStringLiteral("PEÑA, AIZA MAE"), QStringLiteral("Jefferson Tavera-Ayala"), QStringLiteral("WAVY'S & CO.")};
    const auto definition = parseDefinition(QStringLiteral(R"(
[report]
title: Figures
font-size: 9
[parameters]
IDNum text
[data]
select Description, TransDate, Amount from Billing..tbLedger where IDNum = {?IDNum} order by [LineNo]
[columns]
Description width=60
TransDate   width=30 format="MM/dd/yyyy"
Amount      width=40 align=right format="#,##0.00"
)"), QStringLiteral("Figures.rpt"));
    addLedgerLine(QStringLiteral("SHORT"), 1, QStringLiteral("ROOM"), texts[3], QStringLiteral("1234567.89"), QStringLiteral("2026-12-31"));
    addLedgerLine(QStringLiteral("SHORT"), 2, QStringLiteral("ROOM"), texts[4], QStringLiteral("-70001.05"), QStringLiteral("2026-12-31"));
    addLedgerLine(QStringLiteral("SHORT"), 3, QStringLiteral("ROOM"), texts[5], QStringLiteral("0.00"), QStringLiteral("2026-01-01"));
    // 400 generated rows come before the three test rows, which get LineNo 401 to 403. This makes
    // the long report's texts print on later pages, after many glyphs have been shaped.
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                          " INSERT INTO Billing.tbLedger SELECT 'LONG', i, date('2026-01-01', '+' || i || ' days'), 'ROOM',"
                          " 'PATIENT ' || i || ', NAME', i * 101.37 + 0.01 FROM n;"));
    addLedgerLine(QStringLiteral("LONG"), 401, QStringLiteral("ROOM"), texts[3], QStringLiteral("1234567.89"), QStringLiteral("2026-12-31"));
    addLedgerLine(QStringLiteral("LONG"), 402, QStringLiteral("ROOM"), texts[4], QStringLiteral("-70001.05"), QStringLiteral("2026-12-31"));
    addLedgerLine(QStringLiteral("LONG"), 403, QStringLiteral("ROOM"), texts[5], QStringLiteral("0.00"), QStringLiteral("2026-01-01"));
    auto layoutOf = [&](const QString &idNum) {
        Report report(definition);
        report.setParameters({idNum});
        return Layout(std::make_shared<Document>(report.fetch(db.connection(), printDate)));
    };
    const Layout shortOne = layoutOf(QStringLiteral("SHORT"));
    const Layout longOne = layoutOf(QStringLiteral("LONG"));
    constexpr double kScale = 6;  // pixels per point
    // The figure's own strip of its page: over its width, from above its capitals to below its baseline.
    auto strip = [&](const Layout &layout, const QString &text, double *width, double *x) {
        // Searches from the last page back, so in the long report the copy found is the one at the
        // end.
        for (int p = layout.pageCount() - 1; p >= 0; --p) {
            for (const Layout::Text &t : layout.page(p).texts) {
                if (layout.text(t) != text)
                    continue;
                *width = layout.textWidth(t);
                *x = t.pos.x();
                // The text's start on the same point of the strip's pixels in both reports.
                QImage image(QSize(qCeil((*width + 4) * kScale), qCeil(9.8 * kScale)), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.translate(QPointF(2, 8) * kScale - t.pos * kScale);
                layout.paint(painter, p, kScale);
                return image;
            }
        }
        return QImage();
    };
    for (const QString &text : texts) {
        double shortWidth = 0, shortX = 0, longWidth = 0, longX = 0;
        const QImage a = strip(shortOne, text, &shortWidth, &shortX);
        const QImage b = strip(longOne, text, &longWidth, &longX);
        ASSERT_FALSE(a.isNull()) << text.toStdString();
        ASSERT_FALSE(b.isNull()) << text.toStdString();
        // Width and x are compared exactly, not within a tolerance, and then the two strips are
        // compared pixel by pixel.
        EXPECT_EQ(longWidth, shortWidth) << text.toStdString();
        EXPECT_EQ(longX, shortX) << text.toStdString();
        EXPECT_TRUE(a == b) << text.toStdString() << " prints otherwise in the long report";
    }
}
