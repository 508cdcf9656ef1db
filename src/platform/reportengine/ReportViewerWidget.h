#pragma once

#include "Report.h"
#include "ReportLayout.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db { class Connection; }

namespace reportengine {

class PageView;

// Shows a filled report: its pages, zoom (fit to the page width at first), page navigation, an
// optional group tree that jumps to a group, print and export. The viewer windows hold one.
class ReportViewerWidget : public QWidget {
    Q_OBJECT
public:
    enum class ExportFormat { Workbook, RichText, Pdf };
    // Asks where to print; false when the clerk cancels. The default shows the print dialog.
    using PrinterChooser = std::function<bool(QPrinter &printer)>;
    // Asks for the file to write; empty when the clerk cancels. The default shows a save dialog.
    using FileChooser = std::function<QString(ExportFormat format)>;

    explicit ReportViewerWidget(QWidget *parent = nullptr);
    ~ReportViewerWidget() override;

    void setDocument(std::shared_ptr<const Document> document);
    const Layout *layout() const { return m_layout.get(); }

    // Fills the report from the connection: its rows read in batches, the count shown after each;
    // once the last is read (the read over, so that no other station's save waits on it), the pages
    // of the first batches (all but the last, which later rows may fill; their number of pages "...")
    // while the whole report is laid out, then the whole. Printing and exporting wait for the whole
    // report. Throws ReportError as Report::fetch() does, leaving nothing shown. False when the
    // viewer was closed or its Cancel pressed before it was filled (the reading stops there,
    // nothing is shown). While the reading lasts the viewer shows how far it has come and its Cancel
    // button; while a statement is still running the window is kept alive (painted, the viewer's own
    // controls working; the clerk's input elsewhere and timers wait), and the statement is never cut
    // off by the connection's time-out.
    bool fill(const Report &report, db::Connection &connection, const QDateTime &printDate = QDateTime::currentDateTime());
    bool isReading() const { return m_reading; }
    // Stops a reading in progress (the Cancel button).
    void cancelReading();
    int batchRows() const { return m_batchRows; }
    void setBatchRows(int rows) { m_batchRows = std::max(1, rows); }

    void setShowGroupTree(bool show);
    bool showGroupTree() const { return m_showGroupTree; }

    int pageCount() const;
    int currentPage() const { return m_page; }  // 0-based
    void goToPage(int page);

    void fitPageWidth();
    // The keys go to the pages (arrows and Page Up/Down scroll them). The first control of the
    // viewer's tab order may be disabled (no page before the first), so a window that is made
    // active without its focus set would have the keys go nowhere.
    void focusPages();
    void setZoomPercent(int percent);
    bool fitsPageWidth() const { return m_fitWidth; }
    double scale() const { return m_scale; }  // screen pixels per point

    void setPrinterChooser(PrinterChooser chooser) { m_printerChooser = std::move(chooser); }
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

public slots:
    // True when printed or written; a failure is reported through failed().
    bool printReport();
    bool exportReport(reportengine::ReportViewerWidget::ExportFormat format);
    void nextPage() { goToPage(m_page + 1); }
    void previousPage() { goToPage(m_page - 1); }
    void firstPage() { goToPage(0); }
    void lastPage() { goToPage(pageCount() - 1); }

signals:
    void pageChanged(int page);
    // A print or export that failed, with the report's own description. When nothing is
    // connected the viewer shows it in a warning box.
    void failed(const QString &description);
    // An export that was written, with the file it went to.
    void exported(const QString &path);
    // While filling: a batch was read and its count shown (rows: read so far).
    void rowsRead(int rows);
    // While filling: the progress shown was brought up to date (rows: read so far), after each batch
    // and while a statement runs, and after each batch put together once the reading is done.
    void progressShown(int rows);
    // While a filled report is laid out: the pages laid out so far, shown.
    void pagesLaid(int pages);
    // While a report is printed or written to a PDF: the pages written so far, shown.
    void pagesWritten(int pages);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScale();
    void updateControls();
    void fillGroupTree();
    void report(const QString &description);
    void clearPages();
    void showProgress(int rows);
    // Writes the pages (print or PDF) with their count shown and Cancel heard: false when cancelled or
    // the viewer closed meanwhile.
    bool writePages(const std::function<bool(const std::function<bool(int)> &written)> &write);

    std::unique_ptr<Layout> m_layout;
    int m_pages = 0;  // of m_layout, those shown (while reading, all but its last)
    bool m_reading = false;
    bool m_layingOut = false;  // the rows read, the whole report's pages being laid out
    bool m_writing = false;    // printed or written to a PDF
    bool m_cancelRequested = false;
    int m_batchRows = 1000;
    int m_page = 0;
    bool m_fitWidth = true;
    double m_scale = 1;
    bool m_showGroupTree = false;
    PrinterChooser m_printerChooser;
    FileChooser m_fileChooser;

    QToolButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    QToolButton *m_print = nullptr, *m_excel = nullptr, *m_rtf = nullptr, *m_pdf = nullptr;
    QToolButton *m_cancel = nullptr;
    QLabel *m_progress = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
};

} // namespace reportengine
