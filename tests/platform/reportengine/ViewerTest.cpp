#include "ReportFixture.h"

#include "platform/reportengine/ReportViewerWidget.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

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
