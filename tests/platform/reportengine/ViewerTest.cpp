#include "ReportFixture.h"
#include "support/FolderFiles.h"
#include "support/FullDisk.h"
#include "support/OtherStation.h"
#include "support/ServerDoubles.h"

#include "platform/db/DbError.h"
#include "platform/db/ServerBackend.h"
#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportViewerWidget.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <optional>

using namespace reportengine;
using reportengine_test::ReportFixture;
using reportengine_test::pdfPages;

class ReportViewer : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addLedgerLines(300);
        viewer.resize(1000, 800);
        viewer.setDocument(ledger());
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    template <typename T>
    T *child(const char *name) { return viewer.findChild<T *>(QLatin1String(name)); }
    void click(const char *name) { QTest::mouseClick(child<QToolButton>(name), Qt::LeftButton); }

    ReportViewerWidget viewer;
};

TEST_F(ReportViewer, OpensOnTheFirstPageFittedToThePageWidthAndPagesThrough)
{
    const int pages = viewer.pageCount();
    ASSERT_GT(pages, 3);
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(child<QLabel>("lblPageCount")->text(), QStringLiteral("of %1").arg(pages));
    EXPECT_EQ(child<QComboBox>("cboZoom")->currentText(), QStringLiteral("Page Width"));
    const QWidget *page = child<QWidget>("pageView");
    const QWidget *viewport = child<QScrollArea>("scrPages")->viewport();
    EXPECT_NEAR(page->width(), viewport->width(), 2);
    EXPECT_FALSE(child<QToolButton>("cmdPreviousPage")->isEnabled());

    click("cmdNextPage");
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(child<QSpinBox>("txtPage")->value(), 2);
    click("cmdLastPage");
    EXPECT_EQ(viewer.currentPage(), pages - 1);
    EXPECT_FALSE(child<QToolButton>("cmdNextPage")->isEnabled());
    click("cmdFirstPage");
    EXPECT_EQ(viewer.currentPage(), 0);

    // A fixed zoom stays when the window grows; page width follows it.
    viewer.setZoomPercent(100);
    const int fixed = page->width();
    viewer.resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->width(), fixed);
    viewer.fitPageWidth();
    EXPECT_NEAR(page->width(), viewport->width(), 2);
}

TEST_F(ReportViewer, TheGroupTreeJumpsToAGroupsPage)
{
    auto *tree = child<QTreeWidget>("tvwGroups");
    EXPECT_FALSE(tree->isVisible());
    viewer.setShowGroupTree(true);
    ASSERT_TRUE(tree->isVisible());
    QCoreApplication::processEvents();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *room = tree->topLevelItem(2);
    EXPECT_EQ(room->text(0), QStringLiteral("ROOM"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(room).center());
    ASSERT_GT(viewer.currentPage(), 0);
    EXPECT_TRUE(viewer.layout()->pageTexts(viewer.currentPage()).contains(QStringLiteral("ROOM")));
}

TEST_F(ReportViewer, PrintsAndExportsThroughTheChosenPrinterAndFile)
{
    const QString pdf = tempPath(QStringLiteral("viewer.pdf"));
    viewer.setPrinterChooser([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    click("cmdPrintReport");
    EXPECT_EQ(pdfPages(pdf).size(), viewer.pageCount());

    QString target;
    viewer.setFileChooser([&](ReportViewerWidget::ExportFormat) { return target; });
    QSignalSpy failures(&viewer, &ReportViewerWidget::failed);
    for (const char *button : {"cmdExportExcel", "cmdExportRtf", "cmdExportPdf"}) {
        target = tempPath(QString::fromLatin1(button));
        click(button);
        EXPECT_GT(QFileInfo(target).size(), 500) << button;
    }
    target.clear();  // cancelled: nothing is written, nothing reported
    click("cmdExportExcel");
    EXPECT_EQ(failures.count(), 0);

    target = tempPath(QStringLiteral("missing/folder.rtf"));
    click("cmdExportRtf");
    ASSERT_EQ(failures.count(), 1);
    EXPECT_TRUE(failures.first().first().toString().startsWith(QStringLiteral("Report Ledger.rpt could not be written to")));
}

// Each export is written whole under its name or not at all: the system's temporary folder full
// (the export needs none of it), the destination all but full over an earlier export (which stays
// as it was, the refusal saying why, the room the export had used given back), and a disk with
// room. Nothing is left open on the destination's disk.
TEST_F(ReportViewer, AnExportIsWrittenWholeOrRefusedSayingTheDiskIsFull)
{
    const auto whole = [&](const char *button, const QString &path) -> bool {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        if (QByteArrayView(button) == "cmdExportExcel") {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
            unzip.waitForFinished(60000);
            return unzip.exitCode() == 0 && unzip.readAllStandardOutput().contains("Line 0300");
        }
        if (QByteArrayView(button) == "cmdExportRtf")
            return bytes.startsWith("{\\rtf1") && bytes.contains("Line 0300") && bytes.endsWith("}\n");
        const QStringList pages = pdfPages(path);
        return pages.size() == viewer.pageCount() && pages.last().contains(QStringLiteral("Line 0300"));
    };
    // The files of a folder besides the filler of a full disk: no temporary file is left behind.
    const auto files = [](const QString &folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression(QStringLiteral("^(?!filler$)")));
    };
    enum class Disk { Roomy, DestinationFullOverAnEarlierFile, TempFolderFull };
    const struct {
        const char *button;
        const char *name;
    } formats[] = {{"cmdExportExcel", "export.xlsx"}, {"cmdExportRtf", "export.rtf"}, {"cmdExportPdf", "export.pdf"}};
    QString target;
    viewer.setFileChooser([&](ReportViewerWidget::ExportFormat) { return target; });
    for (const Disk disk : {Disk::Roomy, Disk::DestinationFullOverAnEarlierFile, Disk::TempFolderFull}) {
        for (const auto &format : formats) {
            SCOPED_TRACE(::testing::Message() << format.button << ", case " << int(disk));
            // A small disk of the test's own; where none can be mounted, the destination's disk is
            // full to this process alone, and a full temporary folder cannot be made.
            testing_support::FullDisk full;
            if (disk == Disk::TempFolderFull && !full.mounted())
                GTEST_SKIP() << full.why().toStdString();
            QTemporaryDir roomy;
            const QString folder = disk == Disk::DestinationFullOverAnEarlierFile && full.mounted() ? full.path() : roomy.path();
            target = QDir(folder).filePath(QString::fromLatin1(format.name));
            const QByteArray earlier = "an earlier export, kept whole";
            if (disk == Disk::DestinationFullOverAnEarlierFile) {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write(earlier);
            }
            const QByteArray tmpdir = qgetenv("TMPDIR");
            if (disk == Disk::TempFolderFull)
                qputenv("TMPDIR", QFile::encodeName(full.path()));
            // Some room, less than any export needs.
            if (full.mounted())
                full.fill(disk == Disk::DestinationFullOverAnEarlierFile ? 16 * 1024 : 0);
            const qint64 room = full.room();
            std::optional<testing_support::FileSizeLimit> limit;
            if (disk == Disk::DestinationFullOverAnEarlierFile && !full.mounted())
                limit.emplace(4096);
            QSignalSpy failures(&viewer, &ReportViewerWidget::failed);
            QSignalSpy exported(&viewer, &ReportViewerWidget::exported);
            click(format.button);
            limit.reset();
            qputenv("TMPDIR", tmpdir);
            if (disk == Disk::DestinationFullOverAnEarlierFile) {
                ASSERT_EQ(failures.count(), 1);
                EXPECT_EQ(exported.count(), 0);
                EXPECT_EQ(failures.first().first().toString(),
                          QStringLiteral("Report Ledger.rpt could not be written to '%1': the disk is full (there is not enough room on it to save the file).")
                              .arg(QDir::toNativeSeparators(target)));
                QFile kept(target);
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), earlier);
                EXPECT_EQ(files(folder), QStringList{QString::fromLatin1(format.name)});
                if (full.mounted()) {
                    EXPECT_EQ(full.room(), room);
                }
            } else {
                EXPECT_EQ(failures.count(), 0) << (failures.isEmpty() ? QString() : failures.first().first().toString()).toStdString();
                EXPECT_EQ(exported.count(), 1);
                EXPECT_TRUE(whole(format.button, target));
                EXPECT_EQ(files(folder), QStringList{QString::fromLatin1(format.name)});
            }
            EXPECT_EQ(testing_support::openIn(folder), QStringList());
            EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }
}

TEST_F(ReportViewer, ThePageShowsItsTextInBlackWhateverTheTheme)
{
    // A dark theme gives widgets a light foreground; the paper stays white and its text black.
    QPalette dark = viewer.palette();
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    viewer.setPalette(dark);
    const QImage shot = viewer.grab().toImage();
    // Rules are a few rows of ink; text puts ink on many rows.
    int inkedRows = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 80)
                ++ink;
        if (ink > 0)
            ++inkedRows;
    }
    EXPECT_GT(inkedRows, 100);
}

namespace {

class FillingTheViewer : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        viewer.resize(1000, 800);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    // Another station (a process of its own) saves once the report shows it is reading a statement
    // that runs long; once that save is done the clerk cancels: it went through while the report was
    // still reading.
    void expectASaveOfAnotherStationWhileReadingThenCancel(const Report &slow)
    {
        QProcess other;
        std::optional<bool> savedWhileReading;
        QObject::connect(&viewer, &ReportViewerWidget::progressShown, &viewer, [&](int) {
            if (other.state() == QProcess::NotRunning && !other.property("started").toBool()) {
                other.setProperty("started", true);
                other.start(QStringLiteral(BILLING_DB_TOOL),
                            {QStringLiteral("exec"), db.folder(), QStringLiteral("UPDATE Billing..tbFooter SET Remarks = 'Saved elsewhere'")});
            } else if (!savedWhileReading && other.waitForFinished(0)) {
                savedWhileReading = viewer.isReading();
                QTest::mouseClick(viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport")), Qt::LeftButton);
            }
        });
        EXPECT_FALSE(viewer.fill(slow, db.connection())) << "the report ended before the other station's save";
        ASSERT_TRUE(savedWhileReading.has_value());
        EXPECT_TRUE(*savedWhileReading);
        EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
        EXPECT_EQ(db->execute(db::Statement("SELECT Remarks FROM Billing..tbFooter")).value(0).toString(), QStringLiteral("Saved elsewhere"));
        QObject::disconnect(&viewer, &ReportViewerWidget::progressShown, nullptr, nullptr);
    }

    std::unique_ptr<Report> openLedger()
    {
        auto report = Report::open(QStringLiteral("Ledger.rpt"));
        report->setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
        report->setParameters({QStringLiteral("A1"), QStringLiteral("Peñaflor, Maria"), 5000, QStringLiteral("02/14/2026"), true, 1});
        report->openSubreport(QStringLiteral("HospitalBill"), {QStringLiteral("A1")});
        report->openSubreport(QStringLiteral("ReportFooter"), {QStringLiteral("A1")});
        return report;
    }
    // What the clerk sees each time a batch has been read.
    struct Seen {
        int rows = 0;
        int pages = 0;
        bool reading = false;
        bool printable = false;
        QString pageCount;
        QStringList firstPage;
    };
    // What the progress line shows while the viewer reads; once the reading has run past `ms` (the
    // statement past the connection's time-out), the clerk clicks Cancel.
    struct Reading {
        QStringList shown;
        bool cancelled = false;
        QElapsedTimer clock;
    };
    void cancelWhenPast(Reading &reading, qint64 ms)
    {
        auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
        auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
        QObject::connect(&viewer, &ReportViewerWidget::progressShown, &viewer, [&reading, ms, cancel, progress](int) {
            if (!cancel->isVisible() || !progress->isVisible())
                return;
            reading.shown << progress->text();
            if (!reading.cancelled && reading.clock.elapsed() > ms) {
                reading.cancelled = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        reading.clock.start();
    }
    // Cancelled while its statement ran, after the reading was shown: the viewer shows no page and no
    // Cancel button.
    void expectCancelledWhileReading(const Reading &reading)
    {
        EXPECT_TRUE(reading.cancelled);
        ASSERT_FALSE(reading.shown.isEmpty());
        EXPECT_EQ(reading.shown.first(), QStringLiteral("Reading the report's data..."));
        EXPECT_FALSE(viewer.isReading());
        EXPECT_EQ(viewer.pageCount(), 0);
        EXPECT_FALSE(viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"))->isVisible());
    }
    void watch()
    {
        QObject::connect(&viewer, &ReportViewerWidget::rowsRead, &viewer, [this](int rows) {
            Seen s;
            s.rows = rows;
            s.pages = viewer.pageCount();
            s.reading = viewer.isReading();
            s.printable = viewer.findChild<QToolButton *>(QStringLiteral("cmdPrintReport"))->isEnabled();
            s.pageCount = viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"))->text();
            if (viewer.layout() && viewer.pageCount() > 0)
                s.firstPage = viewer.layout()->pageTexts(0);
            m_seen.push_back(s);
        });
    }

    ReportViewerWidget viewer;
    QVector<Seen> m_seen;
};

} // namespace

TEST_F(FillingTheViewer, ShowsTheCountWhileReadingTheFirstPageBeforeTheWholeIsLaidOutThenTheSamePagesAsAWholeFetch)
{
    const int lines = 1200;
    addLedgerLines(lines);
    // The total worked out from the lines as they were written: (i mod 7) x 10.25 + 0.05.
    qint64 centavos = 0;
    for (int i = 1; i <= lines; ++i)
        centavos += i % 7 * 1025 + 5;
    const QString totalText = QLocale(QLocale::English).toString(centavos / 100) + QStringLiteral(".%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));

    auto report = openLedger();
    viewer.setBatchRows(100);
    watch();
    // The first page as shown when the laying out of the whole begins.
    std::optional<Seen> first;
    QObject::connect(&viewer, &ReportViewerWidget::pagesLaid, &viewer, [&](int) {
        if (first)
            return;
        first.emplace();
        first->pages = viewer.pageCount();
        first->reading = viewer.isReading();
        first->printable = viewer.findChild<QToolButton *>(QStringLiteral("cmdPrintReport"))->isEnabled();
        if (viewer.layout() && viewer.pageCount() > 0)
            first->firstPage = viewer.layout()->pageTexts(0);
    });
    ASSERT_TRUE(viewer.fill(*report, db.connection(), printDate));

    // While the statement runs only the count is shown: no page is laid out with the read open.
    ASSERT_EQ(m_seen.size(), lines / 100);
    for (int i = 0; i < m_seen.size(); ++i) {
        EXPECT_EQ(m_seen[i].rows, (i + 1) * 100);
        EXPECT_TRUE(m_seen[i].reading);
        EXPECT_EQ(m_seen[i].pages, 0);
    }
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->reading);
    ASSERT_GE(first->pages, 1) << "the first page shows before the whole is laid out";
    EXPECT_FALSE(first->printable) << "a report still being filled cannot be printed";
    EXPECT_TRUE(first->firstPage.contains(QStringLiteral("Line 0001")));
    EXPECT_TRUE(first->firstPage.contains(QStringLiteral("Page 1 of ..."))) << first->firstPage.join(u'|').toStdString();

    // Read whole, the same report gives the same pages, page count and totals.
    const Layout whole(ledger());
    EXPECT_FALSE(viewer.isReading());
    ASSERT_EQ(viewer.pageCount(), whole.pageCount());
    EXPECT_GT(viewer.pageCount(), first->pages + 5);
    EXPECT_EQ(reportengine_test::layoutText(*viewer.layout()), reportengine_test::layoutText(whole));
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"))->text(), QStringLiteral("of %1").arg(whole.pageCount()));
    EXPECT_TRUE(viewer.findChild<QToolButton *>(QStringLiteral("cmdPrintReport"))->isEnabled());
    // Page 1 as shown first is page 1 of the whole report but for the number of pages.
    QStringList firstPage = first->firstPage;
    firstPage.replaceInStrings(QStringLiteral("Page 1 of ..."), QStringLiteral("Page 1 of %1").arg(whole.pageCount()));
    EXPECT_EQ(firstPage, viewer.layout()->pageTexts(0));
    // Its exports are those of the whole fetch too.
    auto fileText = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    exportRichText(viewer.layout()->document(), tempPath(QStringLiteral("read.rtf")));
    exportRichText(whole.document(), tempPath(QStringLiteral("whole.rtf")));
    EXPECT_FALSE(fileText(tempPath(QStringLiteral("read.rtf"))).isEmpty());
    EXPECT_EQ(fileText(tempPath(QStringLiteral("read.rtf"))), fileText(tempPath(QStringLiteral("whole.rtf"))));
    const QStringList lastPage = viewer.layout()->pageTexts(viewer.pageCount() - 1);
    const qsizetype caption = lastPage.indexOf(QStringLiteral("Total Charges"));
    ASSERT_GE(caption, 0);
    EXPECT_EQ(lastPage.value(caption + 1), totalText);
}

TEST_F(FillingTheViewer, AReadThatFailsOrIsClosedLeavesNothingShown)
{
    addLedgerLines(600);
    // The statement fails at line 450, after the first batches were read and counted (read in the
    // table's order: a sort would read every row before the first).
    const Report failing(parseDefinition(QStringLiteral(
        "[report]\ntitle: Failing\n[data]\n"
        "select L.Description, L.Amount, convert(datetime, case when L.[LineNo] = 450 then 'x' else '2026-01-01' end) as Boom\n"
        "  from Billing..tbLedger L\n"
        "[columns]\nDescription width=60\nAmount width=30 align=right sum\n[totals]\ncaption: Total\n"
        "[page-footer]\nrow: | | Page {#Page} of {#Pages}\n"), QStringLiteral("Failing.rpt")));
    viewer.setBatchRows(100);
    watch();
    try {
        viewer.fill(failing, db.connection());
        FAIL() << "the failing statement was not reported";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Report Failing.rpt: the database refused the data: ")))
            << e.description().toStdString();
    }
    ASSERT_GE(m_seen.size(), 2);
    EXPECT_EQ(m_seen.last().rows, m_seen.size() * 100);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.layout(), nullptr);
    EXPECT_FALSE(viewer.isReading());
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"))->text(), QStringLiteral("of 0"));

    // Closed while reading: the reading stops there.
    m_seen.clear();
    QObject::connect(&viewer, &ReportViewerWidget::rowsRead, &viewer, [this](int rows) {
        if (rows == 200)
            viewer.close();
    });
    auto report = openLedger();
    EXPECT_FALSE(viewer.fill(*report, db.connection()));
    EXPECT_EQ(m_seen.size(), 2);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_FALSE(viewer.isReading());
}

// Another station saves while a report is being filled, once the report's first page is shown
// (after a batch, or as the laying out goes): no read is open then, so the save goes through at once
// where an open read would hold it until refused, and the report is filled whole from the rows it read.
TEST_F(FillingTheViewer, AnotherStationSavesWhileAReportIsFilled)
{
    addLedgerLines(1200);
    auto report = openLedger();
    viewer.setBatchRows(100);
    std::optional<int> saved;
    QString savedOutput;
    bool stillFilling = false;
    auto saveOnceShown = [&] {
        if (saved || viewer.pageCount() == 0)
            return;
        stillFilling = viewer.isReading();
        saved = testing_support::otherStation(
            db.folder(), QStringLiteral("UPDATE Billing..tbLedger SET Description = 'Saved elsewhere' WHERE [LineNo] = 1200"),
            &savedOutput);
    };
    QObject::connect(&viewer, &ReportViewerWidget::rowsRead, &viewer, saveOnceShown);
    QObject::connect(&viewer, &ReportViewerWidget::pagesLaid, &viewer, saveOnceShown);
    ASSERT_TRUE(viewer.fill(*report, db.connection(), printDate));

    ASSERT_TRUE(saved.has_value()) << "the first page was never shown while filling";
    EXPECT_TRUE(stillFilling);
    EXPECT_EQ(*saved, 0) << savedOutput.toStdString();
    EXPECT_EQ(db->execute(db::Statement("SELECT Description FROM Billing..tbLedger WHERE [LineNo] = 1200")).value(0).toString(),
              QStringLiteral("Saved elsewhere"));
    // The report holds the rows as read, before the save.
    const QStringList lastPage = viewer.layout()->pageTexts(viewer.pageCount() - 1);
    EXPECT_TRUE(lastPage.contains(QStringLiteral("Line 1200"))) << lastPage.join(u'|').toStdString();
    EXPECT_EQ(viewer.pageCount(), Layout(ledger()).pageCount());

    // A report whose statement runs long, read a day of its period at a time: a save of another
    // station made while a day's statement runs goes through between two days, while the report is
    // still reading, where the period read as one statement would hold it to its end.
    db.run(QStringLiteral("UPDATE Billing.tbLedger SET TransDate = date('2026-01-01', '+' || (LineNo % 40) || ' days');"));
    auto daysReport = [](bool stepped, const QString &work) {
        return Report(parseDefinition(
            QStringLiteral("[report]\ntitle: Days\n[parameters]\nStartDate date\nEndDate date\n[data]\n"
                           "select L.Department, L.TransDate, L.Description, L.Amount, %1 as Work from Billing..tbLedger L\n"
                           " where L.TransDate >= {?StartDate} and L.TransDate < DateAdd(day, 1, {?EndDate})\n"
                           " order by L.Department, L.TransDate, L.[LineNo]\n"
                           "%2"
                           "[columns]\nDepartment width=30\nTransDate width=25 format=\"MM/dd/yyyy\"\nDescription width=40\n"
                           "Amount width=30 align=right sum\n[group Department]\ntext bold: {Department}\nsubtotal: Total\n"
                           "[totals]\ncaption: Total\n[page-footer]\nrow: | | Page {#Page} of {#Pages}\n")
                .arg(work, stepped ? QStringLiteral("[steps]\ndays: StartDate EndDate\norder: Department, TransDate\n") : QString()),
            QStringLiteral("Days.rpt")));
    };
    // Each row's Work makes each day's statement last while the other station starts and saves.
    Report slow = daysReport(true, QStringLiteral("(select count(*) from Billing..tbLedger A, Billing..tbLedger B where B.[LineNo] > L.[LineNo] % 2)"));
    slow.setParameters({QStringLiteral("01/01/2026"), QStringLiteral("02/09/2026")});
    expectASaveOfAnotherStationWhileReadingThenCancel(slow);

    // Read a day at a time, the report holds the rows, order, groups and totals of the period read
    // as one statement (a department's lines of every day merged in the statement's order), as
    // filled in the viewer and as fetched whole.
    Report stepped = daysReport(true, QStringLiteral("0"));
    Report whole = daysReport(false, QStringLiteral("0"));
    for (Report *r : {&stepped, &whole})
        r->setParameters({QStringLiteral("01/03/2026"), QStringLiteral("01/31/2026")});
    const Layout wholeLayout(std::make_shared<const Document>(whole.fetch(db.connection(), printDate)));
    const Layout fetched(std::make_shared<const Document>(stepped.fetch(db.connection(), printDate)));
    ASSERT_TRUE(viewer.fill(stepped, db.connection(), printDate));
    EXPECT_GT(wholeLayout.pageCount(), 3);
    EXPECT_EQ(reportengine_test::layoutText(fetched), reportengine_test::layoutText(wholeLayout));
    EXPECT_EQ(reportengine_test::layoutText(*viewer.layout()), reportengine_test::layoutText(wholeLayout));
    const db::Recordset lines = db->execute(db::Statement(
        "SELECT count(*) FROM Billing..tbLedger WHERE TransDate >= '2026-01-03' AND TransDate < '2026-02-01'"));
    EXPECT_TRUE(reportengine_test::layoutText(wholeLayout).contains(QStringLiteral("Line 0043")));
    EXPECT_GT(lines.value(0).toInt(), 800);
}

// A summary whose groups span its period, gathered a day at a time into a table of its own and read
// from there once: another station's save goes through between two days, a reading cancelled leaves
// the report to run again, and the figures are those of the period read as one statement.
TEST_F(FillingTheViewer, ASummaryGatheredADayAtATimeLetsASaveThroughAndSumsAsTheWholePeriod)
{
    addLedgerLines(1200);
    db.run(QStringLiteral("UPDATE Billing.tbLedger SET TransDate = date('2026-01-01', '+' || (LineNo % 40) || ' days');"));
    auto summary = [](bool gathered, const QString &work) {
        const QString data =
            gathered ? QStringLiteral("create table #Days (Department varchar(20), Lines int, Amount money);\n"
                                      "insert into #Days select L.Department, count(*), sum(L.Amount + %1) from Billing..tbLedger L\n"
                                      " where L.TransDate >= {?StartDate} and L.TransDate < DateAdd(day, 1, {?EndDate}) group by L.Department;\n"
                                      "select Department, sum(Lines) as Lines, sum(Amount) as Amount from #Days group by Department order by Department\n"
                                      "[steps]\ndays: StartDate EndDate\ngather: #Days\n")
                               .arg(work)
                     : QStringLiteral("select L.Department, count(*) as Lines, sum(L.Amount) as Amount from Billing..tbLedger L\n"
                                      " where L.TransDate >= {?StartDate} and L.TransDate < DateAdd(day, 1, {?EndDate})\n"
                                      " group by L.Department order by L.Department\n");
        return Report(parseDefinition(QStringLiteral("[report]\ntitle: Departments\n[parameters]\nStartDate date\nEndDate date\n[data]\n%1"
                                                     "[columns]\nDepartment width=30\nLines width=20 align=right sum\n"
                                                     "Amount width=30 align=right sum\n[totals]\ncaption: Total\n")
                                          .arg(data),
                                      QStringLiteral("Departments.rpt")));
    };
    // Each row's work makes each day's statement last while the other station starts and saves.
    Report slow = summary(true, QStringLiteral("(select 0 * count(*) from Billing..tbLedger A, Billing..tbLedger B where B.[LineNo] > L.[LineNo] % 2)"));
    slow.setParameters({QStringLiteral("01/01/2026"), QStringLiteral("02/09/2026")});
    expectASaveOfAnotherStationWhileReadingThenCancel(slow);

    // After the cancelled reading, filled and fetched (twice, on the same connection): the groups
    // and totals of the period read as one statement.
    Report gathered = summary(true, QStringLiteral("0"));
    Report whole = summary(false, QString());
    for (Report *r : {&gathered, &whole})
        r->setParameters({QStringLiteral("01/03/2026"), QStringLiteral("01/31/2026")});
    const Layout wholeLayout(std::make_shared<const Document>(whole.fetch(db.connection(), printDate)));
    ASSERT_TRUE(viewer.fill(gathered, db.connection(), printDate));
    EXPECT_EQ(reportengine_test::layoutText(*viewer.layout()), reportengine_test::layoutText(wholeLayout));
    EXPECT_EQ(reportengine_test::layoutText(Layout(std::make_shared<const Document>(gathered.fetch(db.connection(), printDate)))),
              reportengine_test::layoutText(wholeLayout));
    // The departments' lines of the period, every day's counted once.
    const int lines = db->execute(db::Statement("SELECT count(*) FROM Billing..tbLedger WHERE TransDate >= '2026-01-03' AND TransDate < '2026-02-01'"))
                          .value(0)
                          .toInt();
    EXPECT_GT(lines, 800);
    EXPECT_TRUE(reportengine_test::layoutText(wholeLayout).contains(QString::number(lines))) << reportengine_test::layoutText(wholeLayout).toStdString();
}

// A report whose statement runs long: the viewer shows that it is reading and its Cancel button;
// the statement runs past the connection's time-out (meant for a clerk's save) until the clerk
// cancels it; then nothing is shown and the connection is as it was.
TEST_F(FillingTheViewer, ALongReadShowsItsProgressOutlastsTheTimeOutAndIsCancelled)
{
    addLedgerLines(300);
    db.connection().setCommandTimeout(1);
    // 300^4 rows to count: it runs until it is stopped.
    const char *endlessQuery = "select count(*) as N from Billing..tbLedger A, Billing..tbLedger B, Billing..tbLedger C, Billing..tbLedger D";
    const Report endless(parseDefinition(QStringLiteral("[report]\ntitle: Endless\n[data]\n%1\n[columns]\nN width=30\n").arg(QLatin1String(endlessQuery)),
                                         QStringLiteral("Endless.rpt")));
    auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
    auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
    ASSERT_TRUE(cancel && progress);
    EXPECT_FALSE(cancel->isVisible());

    // A poll's timer waits while the statement runs (it would run a statement of its own).
    bool timerFired = false;
    bool firedWhileReading = false;
    QTimer::singleShot(1, &viewer, [&] {
        timerFired = true;
        firedWhileReading = viewer.isReading();
    });
    Reading reading;
    cancelWhenPast(reading, 1500);
    EXPECT_FALSE(viewer.fill(endless, db.connection()));
    expectCancelledWhileReading(reading);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired; }, 30000));
    EXPECT_FALSE(firedWhileReading);

    // The connection's time-out is back for the clerk's own statements, and it serves them.
    EXPECT_EQ(db.connection().commandTimeout(), 1);
    EXPECT_EQ(db.connection().execute(db::Statement("select count(*) as N from Billing..tbLedger")).value(0).toInt(), 300);
    try {
        db.connection().execute(db::Statement(endlessQuery));
        ADD_FAILURE() << "the time-out did not end the statement";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    }

    // Cancelled between batches of rows: the reading stops there too.
    auto report = openLedger();
    viewer.setBatchRows(100);
    QObject::connect(&viewer, &ReportViewerWidget::rowsRead, &viewer, [&](int rows) {
        if (rows == 100)
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch();
    EXPECT_FALSE(viewer.fill(*report, db.connection()));
    EXPECT_EQ(m_seen.size(), 1);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_FALSE(viewer.isReading());
}

// Another window asked to close while a statement runs (its events held) closes once the reading
// is over, through its own close handling, not hidden behind its back; the reading goes on.
TEST_F(FillingTheViewer, AWindowClosedWhileAStatementRunsClosesAfterTheReadingThroughItsOwnClose)
{
    addLedgerLines(300);
    struct Window : QWidget {
        int closes = 0;
        void closeEvent(QCloseEvent *event) override
        {
            ++closes;
            event->accept();
        }
    } other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const Report endless(parseDefinition(
        QStringLiteral("[report]\ntitle: Endless\n[data]\nselect count(*) as N from Billing..tbLedger A, Billing..tbLedger B,"
                       " Billing..tbLedger C, Billing..tbLedger D\n[columns]\nN width=30\n"),
        QStringLiteral("Endless.rpt")));
    auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
    int step = 0;
    bool openWhileReading = false;
    // Each step as the window system hands in the clerk's doing: while the statement runs.
    QObject::connect(&viewer, &ReportViewerWidget::progressShown, &viewer, [&](int) {
        if (step == 0)
            QMetaObject::invokeMethod(&viewer, [&] { other.close(); }, Qt::QueuedConnection);
        else if (step == 2)
            QMetaObject::invokeMethod(&viewer, [&] {
                openWhileReading = other.isVisible() && other.closes == 0;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }, Qt::QueuedConnection);
        ++step;
    });
    EXPECT_FALSE(viewer.fill(endless, db.connection()));
    EXPECT_TRUE(openWhileReading) << "the window closed while its events were held";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !other.isVisible(); }, 10000));
    EXPECT_EQ(other.closes, 1);
}

// On the server the statement is waited for on a thread of its own: the viewer's Cancel reaches
// the server (through the SQLite ODBC driver here), past the connection's time-out.
TEST_F(FillingTheViewer, AServersLongReadIsCancelledFromTheViewerToo)
{
    if (!testing_support::odbcDriverInstalled("[SQLite3]"))
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) or Qt's ODBC plugin (libqt6sql6-odbc) is not installed";
    QTemporaryDir dir;
    db::Connection server(std::make_unique<db::ServerBackend>(QStringLiteral("DRIVER=SQLite3;Database=%1/odbc.db").arg(dir.path())));
    server.setCommandTimeout(1);
    const Report endless(parseDefinition(
        QStringLiteral("[report]\ntitle: Endless\n[data]\n%1\n[columns]\nN width=30\n").arg(QLatin1String(testing_support::kEndlessQuery)),
        QStringLiteral("Endless.rpt")));
    Reading reading;
    cancelWhenPast(reading, 1500);
    EXPECT_FALSE(viewer.fill(endless, server));
    expectCancelledWhileReading(reading);

    // The connection serves the next statement, its time-out back.
    EXPECT_EQ(server.commandTimeout(), 1);
    EXPECT_EQ(server.execute(db::Statement("SELECT 2 AS n")).value(0).toInt(), 2);
}

// Once read, a long report's rows are put together before its pages are laid out: the count stays
// shown and Cancel is heard after each batch of them, the first pages still shown. Cancelled there,
// no page is laid out and the window shows none.
TEST_F(FillingTheViewer, PuttingTogetherALongReportsRowsShowsTheCountAndIsCancelled)
{
    addLedgerLines(1200);
    const Report report(parseDefinition(QStringLiteral(
        "[report]\ntitle: Lines\n[data]\nselect L.Description, L.Amount from Billing..tbLedger L\n"
        "[columns]\nDescription width=60\nAmount width=30 align=right sum\n[totals]\ncaption: Total\n"
        "[page-footer]\nrow: | | Page {#Page} of {#Pages}\n"), QStringLiteral("Lines.rpt")));
    viewer.setBatchRows(100);
    auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
    auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
    auto *pageCount = viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"));
    ASSERT_TRUE(cancel && progress && pageCount);
    bool laid = false;
    QObject::connect(&viewer, &ReportViewerWidget::pagesLaid, &viewer, [&](int) { laid = true; });
    // What is shown once the first pages are (the read over) and before the lay-out of the whole.
    QStringList shown;
    int cancelAt = 5;
    QObject::connect(&viewer, &ReportViewerWidget::progressShown, &viewer, [&](int) {
        if (viewer.pageCount() == 0 || laid)
            return;
        shown << progress->text();
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_EQ(pageCount->text(), QStringLiteral("of %1, reading...").arg(viewer.pageCount()));
        if (int(shown.size()) == cancelAt)
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(viewer.fill(report, db.connection()));
    EXPECT_EQ(shown, QStringList(cancelAt, QStringLiteral("%L1 rows read...").arg(1200))) << "heard at once";
    EXPECT_FALSE(laid);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_FALSE(viewer.isReading());
    EXPECT_FALSE(cancel->isVisible());

    cancelAt = -1;
    shown.clear();
    ASSERT_TRUE(viewer.fill(report, db.connection()));
    EXPECT_GE(shown.size(), 12) << "after each batch of 100";
    EXPECT_TRUE(laid);
    const Layout whole(std::make_shared<const Document>(report.fetch(db.connection())));
    EXPECT_EQ(viewer.pageCount(), whole.pageCount());
}

// A long report's pages are laid out with the count shown and Cancel heard, the first pages still
// shown and the page count saying what is going on; cancelled there, the window shows no page and
// reads no more. Laid out whole, the count goes and the pages are all there.
TEST_F(FillingTheViewer, TheLayOutOfALongReportShowsItsPagesAndIsCancelled)
{
    addLedgerLines(3000);
    auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
    auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
    auto *pageCount = viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"));
    auto *page = viewer.findChild<QWidget *>(QStringLiteral("pageView"));
    ASSERT_TRUE(cancel && progress && pageCount && page);
    QStringList shown;
    int cancelAt = 40;
    QObject::connect(&viewer, &ReportViewerWidget::pagesLaid, &viewer, [&](int pages) {
        ASSERT_TRUE(cancel->isVisible() && progress->isVisible());
        shown << progress->text();
        ASSERT_GT(viewer.pageCount(), 0) << "the pages of the first rows";
        EXPECT_EQ(pageCount->text(), QStringLiteral("of %1, laying out...").arg(viewer.pageCount()));
        EXPECT_GT(page->width(), 100) << "a page is shown";
        if (pages >= cancelAt)
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    auto report = openLedger();
    EXPECT_FALSE(viewer.fill(*report, db.connection()));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Laying out page 20..."));
    EXPECT_EQ(shown.last(), QStringLiteral("Laying out page 40..."));
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_FALSE(viewer.isReading());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(progress->isVisible());

    cancelAt = std::numeric_limits<int>::max();
    shown.clear();
    ASSERT_TRUE(viewer.fill(*report, db.connection()));
    EXPECT_GT(viewer.pageCount(), 40);
    // Every 20 pages as they are laid out, and again as their headers and footers are placed.
    const int told = (viewer.pageCount() - 1) / 20;
    ASSERT_EQ(shown.size(), 2 * told);
    EXPECT_EQ(shown[told - 1], QStringLiteral("Laying out page %1...").arg(told * 20));
    EXPECT_EQ(shown.last(), QStringLiteral("Laying out page %1...").arg(viewer.pageCount()));
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(progress->isVisible());
}

// A long report read in one batch has no first pages to show early: its pages are laid out once,
// the count and Cancel shown from the start of its lay-out (before, the whole was laid out a first
// time with neither, then again), into the pages of a whole fetch.
TEST_F(FillingTheViewer, AReportReadInOneBatchIsLaidOutOnceWithItsCountFromTheStart)
{
    addLedgerLines(3000);
    auto report = openLedger();
    const QDateTime printDate(QDate(2026, 2, 14), QTime(9, 30));
    const Layout whole(std::make_shared<const Document>(report->fetch(db.connection(), printDate)));
    ASSERT_GT(whole.pageCount(), 40);
    viewer.setBatchRows(5000);
    auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
    auto *pageCount = viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"));
    std::optional<std::pair<QString, QString>> first;  // the count and the page count at the first "Laying out"
    QObject::connect(&viewer, &ReportViewerWidget::pagesLaid, &viewer, [&](int) {
        if (!first)
            first.emplace(progress->text(), pageCount->text());
    });
    ASSERT_TRUE(viewer.fill(*report, db.connection(), printDate));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->first, QStringLiteral("Laying out page 20..."));
    EXPECT_EQ(first->second, QStringLiteral("of 0, laying out...")) << "no page laid out before";
    EXPECT_EQ(reportengine_test::layoutText(*viewer.layout()), reportengine_test::layoutText(whole));
}

// A long report's PDF is written with its pages counted and Cancel heard (print and export held
// meanwhile); cancelled by a click in the window, the earlier file stays as it was and nothing else is
// left in its folder. Written whole, the count goes and the file holds every page. The same when printed.
TEST_F(FillingTheViewer, APdfOfALongReportShowsItsPagesBeingWrittenAndIsCancelledLeavingTheEarlierFile)
{
    addLedgerLines(3000);
    auto report = openLedger();
    ASSERT_TRUE(viewer.fill(*report, db.connection()));
    ASSERT_GT(viewer.pageCount(), 40);
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("ledger.pdf"));
    const QByteArray earlier = "an earlier export, kept whole";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    viewer.setFileChooser([&](ReportViewerWidget::ExportFormat) { return target; });
    auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
    auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
    auto *pdf = viewer.findChild<QToolButton *>(QStringLiteral("cmdExportPdf"));
    auto *print = viewer.findChild<QToolButton *>(QStringLiteral("cmdPrintReport"));
    ASSERT_TRUE(cancel && progress && pdf && print);
    QSignalSpy exported(&viewer, &ReportViewerWidget::exported);
    QStringList shown;
    int cancelAt = 20;
    QObject::connect(&viewer, &ReportViewerWidget::pagesWritten, &viewer, [&](int pages) {
        shown << progress->text();
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_FALSE(pdf->isEnabled() || print->isEnabled()) << "no second print or export while one is written";
        if (pages >= cancelAt) {
            QWindow *window = QGuiApplication::focusWindow();
            ASSERT_TRUE(window);
            QTest::mouseClick(window, Qt::LeftButton, {}, cancel->mapTo(cancel->window(), cancel->rect().center()));
        }
    });
    EXPECT_FALSE(viewer.exportReport(ReportViewerWidget::ExportFormat::Pdf));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Writing page 20...")});
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), earlier);
    kept.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ledger.pdf")});
    EXPECT_EQ(exported.count(), 0);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(pdf->isEnabled() && print->isEnabled());

    cancelAt = std::numeric_limits<int>::max();
    shown.clear();
    EXPECT_TRUE(viewer.exportReport(ReportViewerWidget::ExportFormat::Pdf));
    EXPECT_EQ(shown.size(), (viewer.pageCount() - 1) / 20);
    EXPECT_EQ(exported.count(), 1);
    EXPECT_EQ(pdfPages(target).size(), viewer.pageCount());
    EXPECT_FALSE(cancel->isVisible());

    // Printing too: cancelled there, the job is given up and the viewer is as before.
    viewer.setPrinterChooser([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
        return true;
    });
    cancelAt = 40;
    shown.clear();
    EXPECT_FALSE(viewer.printReport());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Writing page 20..."), QStringLiteral("Writing page 40...")}));
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(pdf->isEnabled() && print->isEnabled());
    cancelAt = std::numeric_limits<int>::max();
    EXPECT_TRUE(viewer.printReport());
    EXPECT_EQ(pdfPages(folder.filePath(QStringLiteral("printed.pdf"))).size(), viewer.pageCount());

    // The window closed while a PDF is written: the writing stops there, the file as it was.
    QFile whole(target);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray wholeBytes = whole.readAll();
    whole.close();
    QObject::disconnect(&viewer, &ReportViewerWidget::pagesWritten, nullptr, nullptr);
    QObject::connect(&viewer, &ReportViewerWidget::pagesWritten, &viewer, [&](int) { viewer.close(); });
    EXPECT_FALSE(viewer.exportReport(ReportViewerWidget::ExportFormat::Pdf));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_EQ(whole.readAll(), wholeBytes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("ledger.pdf"), QStringLiteral("printed.pdf")}));
    EXPECT_EQ(exported.count(), 1);
}

// Once every page is laid out, their headers and footers ("Page 7 of 80") are placed: on a year's
// report that takes a while too, and the clerk's Cancel, clicked in the window, is heard there as well.
TEST_F(FillingTheViewer, CancelIsHeardWhileThePagesAreNumbered)
{
    addLedgerLines(3000);
    auto report = openLedger();
    const int pages = Layout(std::make_shared<const Document>(report->fetch(db.connection()))).pageCount();
    ASSERT_GT(pages, 40);
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    auto *cancel = viewer.findChild<QToolButton *>(QStringLiteral("cmdCancelReport"));
    auto *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
    ASSERT_TRUE(cancel && progress);
    // Every page laid out: the clerk clicks Cancel once, through the window that has the focus.
    bool clicked = false;
    QObject::connect(&viewer, &ReportViewerWidget::pagesLaid, &viewer, [&](int laid) {
        if (laid < pages || clicked)
            return;
        ASSERT_TRUE(cancel->isVisible());
        EXPECT_EQ(progress->text(), QStringLiteral("Laying out page %1...").arg(pages));
        QWindow *window = QGuiApplication::focusWindow();
        ASSERT_TRUE(window);
        clicked = true;
        QTest::mouseClick(window, Qt::LeftButton, {}, cancel->mapTo(cancel->window(), cancel->rect().center()));
    });
    EXPECT_FALSE(viewer.fill(*report, db.connection()));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_FALSE(viewer.isReading());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(progress->isVisible());
}
