/*
 * Builds the viewer's shared panel (the page view, the Print and More buttons and a hidden grid of
 * image buttons) and hosts it in a modal dialog or in a modeless widget. The panel plugs the print
 * and save dialogs into the view, shows the view's export and failure messages, and asks its host
 * to close through closeRequested. Each host holds the report by shared pointer and, in its
 * destructor, releases it as the current report only if it still is. Each host starts a pending
 * direct print once, on its first show.
 */
#include "frmReportViewer.h"

#include "ReportRoutines.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace reports {

using reportengine::ReportViewerWidget;

namespace {

// A flat button shows its frame while it holds the focus, so the clerk sees where Enter goes.
class FocusFrame : public QObject {
public:
    // Parented to the button, so the filter is deleted along with it.
    explicit FocusFrame(QToolButton *button) : QObject(button) { button->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Turning auto-raise off while the button has focus draws its frame; returning false lets
        // the button handle the focus events as usual.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            static_cast<QToolButton *>(watched)->setAutoRaise(event->type() == QEvent::FocusOut);
        return false;
    }
};

// Builds one row of the More panel: the icon button in column 0 and its label in column 1, with
// the label's text also used as the tooltip.
QToolButton *imageButton(QWidget *parent, QGridLayout *grid, int row, const char *name, const char *labelName,
                         const QIcon &icon, const QString &label)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    new FocusFrame(b);
    b->setToolTip(label);
    auto *l = new QLabel(label, parent);
    l->setObjectName(QLatin1String(labelName));
    l->setBuddy(b);
    grid->addWidget(b, row, 0);
    grid->addWidget(l, row, 1);
    return b;
}

// The report's title as a file name: characters no file name takes become blanks.
QString documentTitle(const reportengine::ReportDefinition &def)
{
    QString title = def.title.trimmed();
    if (title.isEmpty())
        title = QFileInfo(def.fileName).completeBaseName();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    title.replace(unsafe, QStringLiteral(" "));
    // Blanks left by replaced characters collapse, so Statement: May/June becomes Statement May
    // June.
    title = title.simplified();
    // A name that ends up empty or starts with a dot falls back to Report.
    return title.isEmpty() || title.startsWith(QLatin1Char('.')) ? QStringLiteral("Report") : title;
}

} // namespace

ReportViewerPanel::ReportViewerPanel(const reportengine::ReportDefinition &definition, QWidget *parent)
    : QWidget(parent), m_view(new ReportViewerWidget(this)), m_print(new QPushButton(tr("&Print"), this)),
      m_more(new QPushButton(tr("&More"), this)), m_panel(new QFrame(this))
{
    setObjectName(QStringLiteral("ReportViewerPanel"));
    m_view->setObjectName(QStringLiteral("CRViewer1"));
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_more->setObjectName(QStringLiteral("cmdMore"));
    m_panel->setObjectName(QStringLiteral("pctMore"));
    m_panel->setFrameShape(QFrame::StyledPanel);

    auto *grid = new QGridLayout(m_panel);
    QStyle *s = style();
    QToolButton *imgPrint = imageButton(m_panel, grid, 0, "imgPrint", "lblPrint", QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_FileIcon)),
                                        QStringLiteral("Print report without closing the report window"));
    QToolButton *imgExcel = imageButton(m_panel, grid, 1, "imgExcel", "lblExcel", QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"), s->standardIcon(QStyle::SP_DialogSaveButton)),
                                        QStringLiteral("Export Report to Microsoft Excel Document"));
    QToolButton *imgRTF = imageButton(m_panel, grid, 2, "imgRTF", "lblRTF", QIcon::fromTheme(QStringLiteral("x-office-document"), s->standardIcon(QStyle::SP_FileDialogDetailedView)),
                                      QStringLiteral("Export Report to Rich Text Format"));
    grid->setColumnStretch(1, 1);
    // Hidden until More toggles it.
    m_panel->setVisible(false);

    auto *buttons = new QHBoxLayout;
    // The More panel takes the free width on the left, and the two buttons sit at the bottom
    // right.
    buttons->addWidget(m_panel, 1);
    buttons->addStretch();
    buttons->addWidget(m_more, 0, Qt::AlignBottom);
    buttons->addWidget(m_print, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    // The print dialog and the save dialog go through the modal seam; a failure is shown.
    m_view->setPrinterChooser([this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("dlgPrint"));
        // True only when the clerk accepts the print dialog.
        return ui::execModal(dialog) == QDialog::Accepted;
    });
    // The title is worked out once, when the panel is built, and captured by value.
    m_view->setFileChooser([this, title = documentTitle(definition)](ReportViewerWidget::ExportFormat format) {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("dlgOpen1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QString suffix;
        switch (format) {
        case ReportViewerWidget::ExportFormat::Workbook:
            dialog.setNameFilter(QStringLiteral("Microsoft Excel (*.xlsx)"));
            suffix = QStringLiteral("xlsx");
            break;
        case ReportViewerWidget::ExportFormat::RichText:
            dialog.setNameFilter(QStringLiteral("Rich Text Format (*.rtf)"));
            suffix = QStringLiteral("rtf");
            break;
        case ReportViewerWidget::ExportFormat::Pdf:
            dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
            suffix = QStringLiteral("pdf");
            break;
        }
        dialog.setDefaultSuffix(suffix);
        // The documents folder, and a file named after the report.
        const QString folder = exportFolder();
        QDir().mkpath(folder);  // a new desktop account may not have it yet
        dialog.setDirectory(folder);
        // Preselects the documents folder and title.suffix, for example SOA.xlsx.
        dialog.selectFile(QDir(folder).filePath(title + QLatin1Char('.') + suffix));
        // Cancel gives an empty path.
        if (ui::execModal(dialog) != QDialog::Accepted)
            return QString();
        // value(0) gives an empty path when nothing is selected.
        return dialog.selectedFiles().value(0);
    });
    connect(m_view, &ReportViewerWidget::exported, this, [](const QString &path) {
        ui::msgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path), ui::Icon::Information,
                   QStringLiteral("Information"));
    });
    connect(m_view, &ReportViewerWidget::failed, this, [this](const QString &description) {
        // Read by cmdPrint_Click to tell whether this print failed.
        m_failed = true;
        ui::msgBox(description, ui::Icon::Critical, QStringLiteral("Error"));
    });

    // Every click runs under the event guard.
    connect(m_print, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdPrint_Click(); }); });
    connect(m_more, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdMore_Click(); }); });
    // Prints without asking the host to close, unlike cmdPrint.
    connect(imgPrint, &QToolButton::clicked, this, [this] { ui::guard([this] { print(); }); });
    connect(imgExcel, &QToolButton::clicked, this,
            [this] { ui::guard([this] { m_view->exportReport(ReportViewerWidget::ExportFormat::Workbook); }); });
    connect(imgRTF, &QToolButton::clicked, this,
            [this] { ui::guard([this] { m_view->exportReport(ReportViewerWidget::ExportFormat::RichText); }); });

    m_view->fitPageWidth();
}

void ReportViewerPanel::setShowGroupTree(bool show) { m_view->setShowGroupTree(show); }

// cmdPrint_Click does not use this result; it goes by m_failed instead.
bool ReportViewerPanel::print() { return m_view->printReport(); }

void ReportViewerPanel::cmdPrint_Click()
{
    // Cleared first, so that only a failure signalled while this print runs keeps the window open.
    m_failed = false;
    print();
    // A failed print was shown; the window stays so that the clerk can try again.
    if (!m_failed)
        emit closeRequested();
}

void ReportViewerPanel::cmdMore_Click() { m_panel->setVisible(!m_panel->isVisible()); }

// ---- modal ----

frmReportViewervbModal::frmReportViewervbModal(std::shared_ptr<reportengine::Report> report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_panel(new ReportViewerPanel(m_report->definition(), this))
{
    setObjectName(QStringLiteral("frmReportViewervbModal"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // Maximized; where no window manager maximizes it, it still opens at the size of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 0.95);
    // The 95% size set above is the size the dialog returns to when it is no longer maximized.
    setWindowState(Qt::WindowMaximized);
    // Rejecting ends the dialog's modal run, so ShowReport goes on to hide it and destroy it.
    connect(m_panel, &ReportViewerPanel::closeRequested, this, &QDialog::reject);
}

// Releases the report only while it is still the current one, so a newer report opened in the
// meantime stays.
frmReportViewervbModal::~frmReportViewervbModal() { releaseCurrentReport(m_report.get()); }

void frmReportViewervbModal::setShowGroupTree(bool show) { m_panel->setShowGroupTree(show); }

void frmReportViewervbModal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes again each time the dialog is shown; the focus move and the direct print
    // run only on the first.
    if (!m_loaded) {
        m_loaded = true;
        // The keys go to the pages (Page Down pages at once), not to the first box of the bar.
        m_panel->view()->focusPages();
        if (m_directPrint)
            ui::guard([this] { m_panel->print(); });
    }
}

// ---- modeless ----

frmReportViewer::frmReportViewer(std::shared_ptr<reportengine::Report> report, QWidget *parent)
    : QWidget(parent), m_report(std::move(report)), m_panel(new ReportViewerPanel(m_report->definition(), this))
{
    setObjectName(QStringLiteral("frmReportViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // Closes through closeViewer, which closes the workspace frame when there is one.
    connect(m_panel, &ReportViewerPanel::closeRequested, this, &frmReportViewer::closeViewer);
}

frmReportViewer::~frmReportViewer() { releaseCurrentReport(m_report.get()); }

void frmReportViewer::setShowGroupTree(bool show) { m_panel->setShowGroupTree(show); }

void frmReportViewer::closeViewer()
{
    // Inside the workspace the parent is the viewer's frame, which is closed instead; otherwise
    // the viewer closes as a top-level window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void frmReportViewer::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Made active before this child window goes, so that the workspace does not turn to another.
    if (m_returnTo && m_returnTo->isVisible() && m_returnTo->mdiArea())
        m_returnTo->mdiArea()->setActiveSubWindow(m_returnTo);
}

void frmReportViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape closes this viewer as it closes the modal one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeViewer();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmReportViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The same once-only start as the modal viewer, but without the focus move, which ShowReport
    // makes itself.
    if (!m_loaded) {
        m_loaded = true;
        if (m_directPrint)
            ui::guard([this] { m_panel->print(); });
    }
}

} // namespace reports
