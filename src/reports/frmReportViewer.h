#pragma once

#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFrame;
class QPushButton;
class QToolButton;

namespace reportengine {
class Report;
class ReportViewerWidget;
struct ReportDefinition;
} // namespace reportengine

namespace reports {

// What both viewer windows hold: the report view, "&Print" (prints, then the window closes),
// "&More" (shows or hides the panel of further commands) and the panel: print without closing,
// Excel export and rich-text export. Every command acts on the report this window shows, which the
// view is filled with (ReportViewerWidget::fill).
class ReportViewerPanel : public QWidget {
    Q_OBJECT
public:
    ReportViewerPanel(const reportengine::ReportDefinition &definition, QWidget *parent);

    reportengine::ReportViewerWidget *view() const { return m_view; }
    void setShowGroupTree(bool show);
    // The view's print command (the print dialog); false when cancelled or failed.
    bool print();

signals:
    // cmdPrint printed (or the clerk cancelled its dialog): the window closes.
    void closeRequested();

private:
    void cmdPrint_Click();
    void cmdMore_Click();

    reportengine::ReportViewerWidget *m_view;
    QPushButton *m_print;
    QPushButton *m_more;
    QFrame *m_panel;
    bool m_failed = false;
};

// The modal viewer: ShowReport waits until the clerk closes it.
class frmReportViewervbModal : public QDialog {
    Q_OBJECT
public:
    explicit frmReportViewervbModal(std::shared_ptr<reportengine::Report> report, QWidget *parent = nullptr);
    // Closing releases the current report when it is still the one shown here.
    ~frmReportViewervbModal() override;

    void setShowGroupTree(bool show);
    // True: the window prints the report when it first shows.
    void setDirectPrint(bool directPrint) { m_directPrint = directPrint; }
    ReportViewerPanel *panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::shared_ptr<reportengine::Report> m_report;
    ReportViewerPanel *m_panel;
    bool m_directPrint = false;
    bool m_loaded = false;
};

// The modeless viewer: a child window of the main window's workspace (or a window of its own when
// there is no main window); several can be open at once.
class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(std::shared_ptr<reportengine::Report> report, QWidget *parent = nullptr);
    ~frmReportViewer() override;

    void setShowGroupTree(bool show);
    void setDirectPrint(bool directPrint) { m_directPrint = directPrint; }
    ReportViewerPanel *panel() const { return m_panel; }
    // Closes the window, or its child window in the workspace.
    void closeViewer();
    // The workspace's child window it was opened over, made the active one again when it closes.
    void setReturnTo(QMdiSubWindow *window) { m_returnTo = window; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::shared_ptr<reportengine::Report> m_report;
    ReportViewerPanel *m_panel;
    QPointer<QMdiSubWindow> m_returnTo;
    bool m_directPrint = false;
    bool m_loaded = false;
};

} // namespace reports
