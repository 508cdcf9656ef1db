/*
 * Shows a laid-out report one page at a time and drives filling, printing and exporting it.
 * PageView paints the current page of the Layout that ReportViewerWidget owns, at the widget's
 * scale. fill() reads the rows in batches through callbacks that keep the window alive, may show a
 * preview Layout built from the first batches, and then lays out the whole report into a new
 * Layout that replaces the preview. While a read or a write runs, the nested event loops run under
 * OnlyTheViewer, which holds back input and close requests meant for other windows. m_reading and
 * m_writing keep print and export disabled during either.
 */
#include "ReportViewerWidget.h"

#include "platform/ui/MessageBox.h"

#include "ReportError.h"
#include "ReportExport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reportengine {

// One page, drawn from the layout at the viewer's scale.
class PageView : public QWidget {
public:
    explicit PageView(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("pageView")); }
    // Sizes the widget to the page at this scale plus a kFrame margin on each side; with no layout
    // only the frame remains (16 by 16 pixels). The view keeps the raw pointer, so it must be
    // shown nullptr before its layout is destroyed.
    void show(const Layout *layout, int page, double scale)
    {
        m_layout = layout;
        m_page = page;
        m_scale = scale;
        const QSizeF size = layout ? layout->pageSize() * scale : QSizeF(0, 0);
        setFixedSize(size.toSize() + QSize(2 * kFrame, 2 * kFrame));
        update();
    }
    static constexpr int kFrame = 8;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        // A page past the end can remain selected while the layout changes; only the dark frame is
        // drawn then.
        if (!m_layout || m_page >= m_layout->pageCount())
            return;
        const QRectF paper(kFrame, kFrame, m_layout->pageSize().width() * m_scale, m_layout->pageSize().height() * m_scale);
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The layout paints from the paper's corner at the origin, so the frame offset is applied
        // here and not inside paint().
        p.translate(paper.topLeft());
        m_layout->paint(p, m_page, m_scale);
    }

private:
    const Layout *m_layout = nullptr;
    int m_page = 0;
    double m_scale = 1;
};

namespace {

// Builds a flat tool button; its object name lets tests and styles find it.
QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportViewerWidget::ReportViewerWidget(QWidget *parent) : QWidget(parent)
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_first = button(this, "cmdFirstPage", QStringLiteral("|<"), tr("First page"));
    m_previous = button(this, "cmdPreviousPage", QStringLiteral("<"), tr("Previous page"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("txtPage"));
    // The box counts pages from 1; the viewer's pages are 0-based, so editingFinished subtracts
    // one.
    m_pageBox->setMinimum(1);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_next = button(this, "cmdNextPage", QStringLiteral(">"), tr("Next page"));
    m_last = button(this, "cmdLastPage", QStringLiteral(">|"), tr("Last page"));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    // Item data 0 stands for fitting the page width; every other item holds its zoom percent.
    m_zoom->addItem(tr("Page Width"), 0);
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z);
    m_print = button(this, "cmdPrintReport", tr("Print"), tr("Print the report"));
    m_excel = button(this, "cmdExportExcel", tr("Excel"), tr("Export the report to an Excel workbook"));
    m_rtf = button(this, "cmdExportRtf", tr("Rich Text"), tr("Export the report to a rich-text document"));
    m_pdf = button(this, "cmdExportPdf", tr("PDF"), tr("Export the report to a PDF document"));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    m_cancel = button(this, "cmdCancelReport", tr("Cancel"), tr("Stop reading the report"));
    m_cancel->setAutoRaise(false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_previous, m_pageBox, m_pageCount, m_next, m_last, m_zoom})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_progress);
    bar->addWidget(m_cancel);
    m_progress->hide();
    m_cancel->hide();
    bar->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{m_print, m_excel, m_rtf, m_pdf})
        bar->addWidget(w);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvwGroups"));
    m_tree->setHeaderHidden(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    // Watching the viewport's resizes lets the fit-to-width scale follow the visible area (see
    // eventFilter).
    m_scroll->viewport()->installEventFilter(this);
    m_splitter = new QSplitter(this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_scroll);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 800});
    // The tree stays hidden until setShowGroupTree(true).
    m_tree->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_splitter, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportViewerWidget::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportViewerWidget::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportViewerWidget::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportViewerWidget::lastPage);
    connect(m_pageBox, &QSpinBox::editingFinished, this, [this] { goToPage(m_pageBox->value() - 1); });
    connect(m_zoom, &QComboBox::activated, this, [this](int i) {
        const int z = m_zoom->itemData(i).toInt();
        if (z == 0)
            fitPageWidth();
        else
            setZoomPercent(z);
    });
    connect(m_cancel, &QToolButton::clicked, this, &ReportViewerWidget::cancelReading);
    connect(m_print, &QToolButton::clicked, this, &ReportViewerWidget::printReport);
    connect(m_excel, &QToolButton::clicked, this, [this] { exportReport(ExportFormat::Workbook); });
    connect(m_rtf, &QToolButton::clicked, this, [this] { exportReport(ExportFormat::RichText); });
    connect(m_pdf, &QToolButton::clicked, this, [this] { exportReport(ExportFormat::Pdf); });
    // Each group item holds its 0-based page in Qt::UserRole (see fillGroupTree); a click and an
    // activation both jump there.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { goToPage(item->data(0, Qt::UserRole).toInt()); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { goToPage(item->data(0, Qt::UserRole).toInt()); });

    // Default choosers; tests and callers can replace them through setPrinterChooser() and
    // setFileChooser().
    m_printerChooser = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    m_fileChooser = [this](ExportFormat format) {
        const QString filter = format == ExportFormat::Workbook ? tr("Microsoft Excel (*.xlsx)")
                               : format == ExportFormat::RichText ? tr("Rich Text Format (*.rtf)")
                                                                  : tr("PDF (*.pdf)");
        return QFileDialog::getSaveFileName(this, tr("Export Report"), QString(), filter);
    };
    updateControls();
}

ReportViewerWidget::~ReportViewerWidget() = default;

void ReportViewerWidget::setDocument(std::shared_ptr<const Document> document)
{
    // The layout is built here, synchronously, with its page count known; the view returns to the
    // first page.
    m_layout = std::make_unique<Layout>(std::move(document));
    m_pages = m_layout->pageCount();
    m_page = 0;
    fillGroupTree();
    updateScale();
    updateControls();
}

void ReportViewerWidget::clearPages()
{
    // The view drops its pointer before the layout is destroyed, so a paint in between never
    // reaches a freed layout.
    m_view->show(nullptr, 0, m_scale);
    m_layout.reset();
    m_pages = 0;
    m_page = 0;
    fillGroupTree();
    updateControls();
}

namespace {

struct ViewerClosed {};

// While a statement runs, the window is painted and the viewer's own controls work, a list dropped
// down from one of them too (its window's frame as well: closing it stops the reading); the clerk's
// input anywhere else is not taken (it would run statements on the connection that is in the middle
// of one), and timers wait (the polls run statements too). A window asked to close meanwhile closes
// once the reading is over, through its own close handling; closing the window that holds the viewer
// (the main window) stops the reading first.
class OnlyTheViewer : public QObject {
public:
    // Filters every object's events for as long as it lives, so each instance should be scoped to
    // one nested event loop.
    OnlyTheViewer(QWidget *viewer, std::function<void(QWidget *)> closeLater) : m_viewer(viewer), m_closeLater(std::move(closeLater))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OnlyTheViewer() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            // Input is swallowed (true) for widgets outside the viewer and its popups, unless they
            // contain the viewer; non-widget objects pass.
            return widget && !ofTheViewer(widget) && !widget->isAncestorOf(m_viewer);
        case QEvent::Close:
            // Closes of the viewer's parts and of non-window widgets around it pass; any other
            // window's close is ignored now and handed to m_closeLater.
            if (!widget || ofTheViewer(widget) || (widget->isAncestorOf(m_viewer) && !widget->isWindow()))
                return false;
            event->ignore();
            m_closeLater(widget);
            return true;
        default:
            return false;
        }
    }

private:
    // The viewer or one of its parts, a popup of one of them included (a popup is a window of its
    // own, which isAncestorOf() does not look into).
    bool ofTheViewer(const QWidget *widget) const
    {
        for (; widget; widget = widget->parentWidget())
            if (widget == m_viewer)
                return true;
        return false;
    }

    QWidget *m_viewer;
    std::function<void(QWidget *)> m_closeLater;
};

} // namespace

// Only flags the request; the reading and writing loops poll m_cancelRequested between steps.
void ReportViewerWidget::cancelReading()
{
    if (m_reading || m_writing)
        m_cancelRequested = true;
}

void ReportViewerWidget::showProgress(int rows)
{
    // At 0 rows no count is known yet; %L1 prints the count with the locale's digit grouping.
    m_progress->setText(rows == 0 ? tr("Reading the report's data...") : tr("%L1 rows read...").arg(rows));
    emit progressShown(rows);
}

bool ReportViewerWidget::fill(const Report &report, db::Connection &connection, const QDateTime &printDate)
{
    // Nested event loops can destroy the viewer; self turns null then, and no member is touched
    // after that.
    const QPointer<ReportViewerWidget> self(this);
    // Hiding a viewer that was visible at the start counts as stopping; a viewer filled while
    // hidden does not stop on that.
    const bool wasVisible = isVisible();
    // The windows asked to close while the reading held their events, closed when it is over.
    struct CloseAfterReading {
        QList<QPointer<QWidget>> windows;
        // Runs on every way out of fill(), a thrown error included; the closes are queued so they
        // happen after fill() has returned to the event loop.
        ~CloseAfterReading()
        {
            for (const QPointer<QWidget> &w : std::as_const(windows))
                if (w)
                    QMetaObject::invokeMethod(w, [w] { if (w) w->close(); }, Qt::QueuedConnection);
        }
    } closeAfterReading;
    auto closeLater = [&](QWidget *window) {
        if (!closeAfterReading.windows.contains(window))
            closeAfterReading.windows << window;
        // Closing a window that holds the viewer also cancels the reading, so the close can follow
        // soon.
        if (self && window->isAncestorOf(self))
            m_cancelRequested = true;
    };
    m_reading = true;
    m_cancelRequested = false;
    // Nothing is shown while the rows are read, and the previous report's pages are gone.
    clearPages();
    int read = 0;
    auto stopped = [&] { return !self || m_cancelRequested || (wasVisible && !isVisible()); };
    auto endReading = [&] {
        // After the viewer is destroyed its members are gone, so nothing is reset.
        if (!self)
            return;
        m_reading = false;
        m_layingOut = false;
        m_progress->hide();
        m_cancel->hide();
    };
    m_progress->show();
    m_cancel->show();
    showProgress(0);
    // The window alive and its Cancel button heard, the rest of the program held: false once stopped.
    auto serve = [&] {
        const OnlyTheViewer only(this, closeLater);
        // Only one pass of pending events, with the filter installed just for that pass.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        return !stopped();
    };
    // While a statement runs.
    auto waiting = [&] {
        // Its false return is what the connection's long read sees as a stop.
        if (stopped())
            return false;
        showProgress(read);
        return serve();
    };
    // While the statement runs: the count and Cancel only, for the read holds every other station's save.
    auto reading = [&](int rows) {
        read = rows;
        emit rowsRead(rows);
        showProgress(rows);
        QCoreApplication::processEvents();
        // Throwing unwinds out of fetchInBatches; the catch below tells a cancel from a failure.
        if (stopped())
            throw ViewerClosed{};
    };
    // Once it is done: the pages of the first batches shown while the whole is laid out (a report
    // whose first four batches fill no page waits for the whole). A report read in one batch (or read
    // whole) has no first batches: its pages are laid out once, with the count and Cancel.
    auto firstPages = [&](int batches, const Report::FirstBatches &firstBatches) {
        // Tries the first 1, 2, … batches, at most four and never the last one, until a preview
        // has more than one page. Example: 3 batches, batch 1 lays out to one page, batches 1–2 to
        // three pages: the preview shows 2 pages.
        for (int n = 1; n < batches && n <= 4 && !m_layout; ++n) {
            // Laid out with its page count unknown, so its pages show "..." for the total.
            auto first = std::make_unique<Layout>(std::make_shared<const Document>(firstBatches(n)), false);
            if (first->pageCount() > 1) {
                m_layout = std::move(first);
                // The last page is held back: later rows may still fill it.
                m_pages = m_layout->pageCount() - 1;
                updateScale();
                updateControls();
            }
            if (!serve())
                throw ViewerClosed{};
        }
    };
    // Then the rows read are put together: the count and Cancel after each batch of them.
    auto building = [&](int) {
        if (stopped())
            throw ViewerClosed{};
        showProgress(read);
        if (!serve())
            throw ViewerClosed{};
    };
    // Read, then laid out: a long report's pages take a while too, the window alive, the count
    // shown, Cancel heard.
    std::unique_ptr<Layout> layout;
    try {
        std::shared_ptr<const Document> document;
        {
            // The long read lives only inside these braces, so it is over before the pages are
            // laid out.
            const db::Connection::LongRead longRead(connection, waiting);
            document = std::make_shared<const Document>(report.fetchInBatches(connection, m_batchRows, reading, firstPages, building, printDate));
        }
        // The pages of the first rows stay shown while the whole is laid out; the page the clerk went
        // to stays shown after.
        m_layingOut = true;
        updateControls();
        // The callback throws to stop the layout; the exception leaves through the catch below.
        layout = std::make_unique<Layout>(std::move(document), true, [&](int pages) {
            if (stopped())
                throw ViewerClosed{};
            m_progress->setText(tr("Laying out page %L1...").arg(pages));
            emit pagesLaid(pages);
            if (!serve())
                throw ViewerClosed{};
        });
    } catch (...) {
        // Cancelled or closed from here (a statement cancelled too) is no failure: the clerk asked for it.
        const bool cancelled = stopped();
        endReading();
        if (self)
            clearPages();
        if (cancelled)
            return false;
        // Anything other than a stop is passed on to the caller, with nothing left shown.
        throw;
    }
    endReading();
    m_layout = std::move(layout);
    m_pages = m_layout->pageCount();
    // Keeps the page the clerk moved to in the preview, within the whole report's pages. Example:
    // page index 5 in a preview and 3 pages in the whole gives index 2.
    m_page = std::clamp(m_page, 0, std::max(0, m_pages - 1));
    fillGroupTree();
    updateScale();
    updateControls();
    return true;
}

void ReportViewerWidget::setShowGroupTree(bool show)
{
    m_showGroupTree = show;
    m_tree->setVisible(show);
    updateScale();
}

int ReportViewerWidget::pageCount() const
{
    // While reading, m_pages hides the preview's last page.
    return m_layout ? m_pages : 0;
}

void ReportViewerWidget::goToPage(int page)
{
    if (!m_layout)
        return;
    // Out-of-range requests, such as next on the last page, land on the nearest page and emit
    // nothing.
    page = std::clamp(page, 0, pageCount() - 1);
    const bool changed = page != m_page;
    m_page = page;
    m_view->show(m_layout.get(), m_page, m_scale);
    // Each new page is shown from its top.
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
    if (changed)
        emit pageChanged(m_page);
}

void ReportViewerWidget::fitPageWidth()
{
    m_fitWidth = true;
    updateScale();
    updateControls();
}

void ReportViewerWidget::focusPages() { m_scroll->setFocus(Qt::OtherFocusReason); }

void ReportViewerWidget::setZoomPercent(int percent)
{
    m_fitWidth = false;
    // The scale is device pixels per point: percent/100 × dpi/72. Example: 100% at 96 dpi gives
    // 1.333, so a 595-point page is about 793 pixels wide.
    m_scale = std::clamp(percent, 10, 800) / 100.0 * logicalDpiX() / 72.0;
    m_view->show(m_layout.get(), m_page, m_scale);
    updateControls();
}

void ReportViewerWidget::updateScale()
{
    if (m_fitWidth && m_layout) {
        const int room = m_scroll->viewport()->width() - 2 * PageView::kFrame;
        // Fills the viewport less the frame, never below 0.1. Example: an 816-pixel viewport
        // leaves 800, and a 595.28-point page gets scale ≈ 1.344.
        m_scale = std::max(0.1, room / m_layout->pageSize().width());
    }
    if (m_layout)
        m_view->show(m_layout.get(), m_page, m_scale);
}

bool ReportViewerWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Fitting to the page width follows the visible area, which the layout sizes after the window.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fitWidth)
        updateScale();
    return QWidget::eventFilter(watched, event);
}

void ReportViewerWidget::updateControls()
{
    const int pages = pageCount();
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pages);
    m_last->setEnabled(m_page + 1 < pages);
    m_pageBox->setMaximum(std::max(1, pages));
    m_pageBox->setValue(m_page + 1);
    m_pageCount->setText(m_layingOut ? tr("of %1, laying out...").arg(pages)
                         : m_reading ? tr("of %1, reading...").arg(pages)
                                     : tr("of %1").arg(pages));
    for (QToolButton *b : {m_print, m_excel, m_rtf, m_pdf})
        b->setEnabled(m_layout != nullptr && !m_reading && !m_writing);
    if (m_fitWidth) {
        m_zoom->setCurrentIndex(0);
    } else {
        // Converts the scale back to a percent. A percent not in the list, such as 110, leaves the
        // combo's selection as it was.
        const int percent = int(std::lround(m_scale * 72.0 / logicalDpiX() * 100));
        const int i = m_zoom->findData(percent);
        if (i >= 0)
            m_zoom->setCurrentIndex(i);
    }
}

void ReportViewerWidget::fillGroupTree()
{
    m_tree->clear();
    if (!m_layout)
        return;
    QVector<QTreeWidgetItem *> parents;
    for (const Layout::GroupMark &g : m_layout->groups()) {
        // parents holds the open chain of items by level, cut to the new mark's level. Example:
        // levels 0,1,1,0 give one top item with two children, then a second top item. A level that
        // skips deeper than the chain nests under its last item.
        parents.resize(std::min<int>(g.level, int(parents.size())));
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.last());
        item->setText(0, g.label);
        item->setData(0, Qt::UserRole, g.page);
        parents.push_back(item);
    }
}

void ReportViewerWidget::report(const QString &description)
{
    // Only when no slot is connected to failed() does the viewer show the message box itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&ReportViewerWidget::failed)))
        emit failed(description);
    else
        ui::msgBox(description, ui::Icon::Exclamation, QStringLiteral("Error"));
}

bool ReportViewerWidget::writePages(const std::function<bool(const std::function<bool(int)> &written)> &write)
{
    const QPointer<ReportViewerWidget> self(this);
    const bool wasVisible = isVisible();
    // The windows asked to close while the writing held their events, closed when it is over.
    QList<QPointer<QWidget>> closeAfter;
    // Same deferral as in fill(); this list outlives the viewer and is emptied in endWriting().
    auto closeLater = [&](QWidget *window) {
        if (!closeAfter.contains(window))
            closeAfter << window;
        if (self && window->isAncestorOf(self))
            m_cancelRequested = true;
    };
    auto stopped = [&] { return !self || m_cancelRequested || (wasVisible && !isVisible()); };
    m_writing = true;
    m_cancelRequested = false;
    updateControls();
    m_progress->setText(tr("Writing the pages..."));
    m_progress->show();
    m_cancel->show();
    auto endWriting = [&] {
        if (self) {
            m_writing = false;
            m_progress->hide();
            m_cancel->hide();
            updateControls();
        }
        // Queued closes are posted even when the viewer was destroyed meanwhile, so the windows
        // asked to close still close.
        for (const QPointer<QWidget> &w : std::as_const(closeAfter))
            if (w)
                QMetaObject::invokeMethod(w, [w] { if (w) w->close(); }, Qt::QueuedConnection);
    };
    bool written = false;
    try {
        // The writer calls this after each page; false tells it to stop.
        written = write([&](int pages) {
            if (stopped())
                return false;
            m_progress->setText(tr("Writing page %L1...").arg(pages));
            emit pagesWritten(pages);
            {
                const OnlyTheViewer only(this, closeLater);
                QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
            }
            return !stopped();
        });
    } catch (...) {
        endWriting();
        throw;
    }
    endWriting();
    // False when the writer stopped or the viewer was destroyed while it wrote.
    return written && self;
}

bool ReportViewerWidget::printReport()
{
    if (!m_layout || m_reading || m_writing)
        return false;
    try {
        QPrinter printer(QPrinter::HighResolution);
        // The dialog opens offering every page of the report.
        printer.setFromTo(1, pageCount());
        // No chooser, or the clerk cancelling, prints nothing.
        if (!m_printerChooser || !m_printerChooser(printer))
            return false;
        const Layout &layout = *m_layout;
        return writePages([&](const std::function<bool(int)> &written) { return reportengine::printReport(layout, printer, written); });
    } catch (const ReportError &e) {
        report(e.description());
    }
    return false;
}

bool ReportViewerWidget::exportReport(ExportFormat format)
{
    if (!m_layout || m_reading || m_writing)
        return false;
    try {
        const QString path = m_fileChooser ? m_fileChooser(format) : QString();
        if (path.isEmpty())
            return false;
        switch (format) {
        // The workbook and rich-text exports are written from the document in one call, with no
        // progress shown and no Cancel.
        case ExportFormat::Workbook: exportWorkbook(m_layout->document(), path); break;
        case ExportFormat::RichText: exportRichText(m_layout->document(), path); break;
        case ExportFormat::Pdf: {
            const Layout &layout = *m_layout;
            if (!writePages([&](const std::function<bool(int)> &written) { return exportPdf(layout, path, written); }))
                return false;  // cancelled: the file as it was
            break;
        }
        }
        // Emitted only when the file was written in full.
        emit exported(path);
        return true;
    } catch (const ReportError &e) {
        report(e.description());
    }
    return false;
}

} // namespace reportengine
