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

    void setShowGroupTree(bool show);
    bool showGroupTree() const { return m_showGroupTree; }

    int pageCount() const;
    int currentPage() const { return m_page; }  // 0-based
    void goToPage(int page);

    void fitPageWidth();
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScale();
    void updateControls();
    void fillGroupTree();
    void report(const QString &description);

    std::unique_ptr<Layout> m_layout;
    int m_page = 0;
    bool m_fitWidth = true;
    double m_scale = 1;
    bool m_showGroupTree = false;
    PrinterChooser m_printerChooser;
    FileChooser m_fileChooser;

    QToolButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    QToolButton *m_print = nullptr, *m_excel = nullptr, *m_rtf = nullptr, *m_pdf = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
};

} // namespace reportengine
