#include "ReportRoutines.h"

#include "frmReportViewer.h"
#include "StatedStays.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>

namespace reports {

using reportengine::ReportError;

namespace {

QPointer<QMdiArea> &workspaceStore()
{
    static QPointer<QMdiArea> area;
    return area;
}

DirectPrinter &directPrinterStore()
{
    static DirectPrinter printer;
    return printer;
}

reportengine::Report &currentReport(const char *what)
{
    if (!core::g().CurrentReport)
        throw ReportError(QStringLiteral("There is no open report to %1.").arg(QLatin1String(what)));
    return *core::g().CurrentReport;
}

} // namespace

namespace {

// The stays and patients the current report was asked about, so that its subreports of the same
// stay are not asked again.
struct Asked {
    const reportengine::Report *report = nullptr;
    QSet<QString> keys;
};

Asked &asked()
{
    static Asked store;
    return store;
}

// A report that states what an open stay owes or was discounted opens only while no discount
// standing on the stay is stale: the database's words otherwise. A closed bill asks nothing.
void refuseStaleDiscount(const reportengine::Report &report, const reportengine::ReportDefinition &part,
                         const std::function<QVariant(int)> &value)
{
    auto &gl = core::g();
    const QVector<StatedStay> stated = statedStays(part);
    if (stated.isEmpty() || !gl.CurrentUser)
        return;
    Asked &a = asked();
    if (a.report != &report)
        a = Asked{&report, {}};
    const QString before = QStringLiteral("printing the statement");
    for (const StatedStay &s : stated) {
        const QString number = value(s.field).toString().trimmed();
        const QString key = (s.of == StatedStay::Of::Stay ? QStringLiteral("stay ") : QStringLiteral("patient ")) + number;
        if (number.isEmpty() || a.keys.contains(key))
            continue;
        db::Connection &c = gl.CurrentUser->SQLConnection();
        const QString refusal = s.of == StatedStay::Of::Stay ? core::staleDiscountRefusal(c, number, before)
                                                             : core::patientStaleDiscountRefusal(c, number, before);
        if (!refusal.isEmpty())
            throw core::Refusal(refusal);
        a.keys.insert(key);
    }
}

} // namespace

void OpenReport(const QString &reportFile, const QVariantList &parameters)
{
    auto &gl = core::g();
    gl.CurrentReport.reset();
    std::shared_ptr<reportengine::Report> report = reportengine::Report::open(reportFile);
    report->setHospitalTexts(gl.Company, gl.Address1);
    report->setParameters(parameters);
    asked() = Asked{};
    refuseStaleDiscount(*report, report->definition(), [&report](int field) { return report->parameterValue(field); });
    gl.CurrentReport = std::move(report);
}

void OpenSubReport(const QString &subreportName, const QVariantList &parameters)
{
    reportengine::Report &report = currentReport("fill a subreport of");
    report.openSubreport(subreportName, parameters);
    if (const reportengine::ReportDefinition *part = report.definition().subreport(subreportName)) {
        try {
            refuseStaleDiscount(report, *part, [&](int field) { return report.subreportParameterValue(subreportName, field); });
        } catch (...) {
            // Nothing of a refused paper stays open.
            core::g().CurrentReport.reset();
            throw;
        }
    }
}

namespace {

// The connection a report is filled from: the signed-in clerk's.
db::Connection &fillingConnection(const reportengine::Report &report)
{
    auto &gl = core::g();
    if (!gl.CurrentUser)
        throw ReportError(QStringLiteral("Report %1 cannot be filled: there is no database connection.").arg(report.fileName()));
    return gl.CurrentUser->SQLConnection();
}

} // namespace

std::shared_ptr<const reportengine::Document> fillReport(const reportengine::Report &report)
{
    db::Connection &connection = fillingConnection(report);
    ui::Hourglass busy;
    return std::make_shared<reportengine::Document>(report.fetch(connection));
}

void exportReportToWorkbook(const reportengine::Report &report, const QString &path)
{
    db::Connection &connection = fillingConnection(report);
    ui::Hourglass busy;
    reportengine::exportWorkbook(report, connection, path);
}

void releaseCurrentReport(const reportengine::Report *report)
{
    auto &gl = core::g();
    if (report && gl.CurrentReport.get() == report)
        gl.CurrentReport.reset();
}

void ShowReport(bool ShowGroupTree, const QString &Caption, bool DirectPrint, bool Modal)
{
    std::shared_ptr<reportengine::Report> report = core::g().CurrentReport;
    if (!report)
        throw ReportError(QStringLiteral("There is no open report to show."));

    if (DirectPrint) {
        std::shared_ptr<const reportengine::Document> document = fillReport(*report);
        {
            ui::Hourglass busy;
            const reportengine::Layout layout(document);
            if (directPrinterStore())
                directPrinterStore()(layout);
            else
                reportengine::printReport(layout, QString());
        }
        releaseCurrentReport(report.get());
        return;
    }

    db::Connection &connection = fillingConnection(*report);

    // The window shows first and the report fills it as its rows are read; a report that fails
    // closes its window, and the failure goes to the caller.
    if (Modal) {
        // Shown (and made active) before it is waited for: the clerk goes back where he was when it
        // closes, once the window system has made that window active again.
        struct ReturnTo {
            QPointer<QWidget> window = QApplication::activeWindow();
            QPointer<QWidget> focus = QApplication::focusWidget();
            ~ReturnTo()
            {
                ui::returnFocus(window, focus);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                ui::returnFocus(window, focus);
            }
        } returnTo;
        frmReportViewervbModal viewer(report);
        viewer.setShowGroupTree(ShowGroupTree);
        viewer.setWindowTitle(Caption);
        viewer.setDirectPrint(false);
        viewer.setWindowModality(Qt::ApplicationModal);
        viewer.show();
        bool filled = false;
        {
            ui::Hourglass busy;
            filled = viewer.panel()->view()->fill(*report, connection);
        }
        if (filled)
            ui::execModal(viewer);
        viewer.hide();
        return;  // the closed viewer releases the report
    }

    auto *viewer = new frmReportViewer(report);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setShowGroupTree(ShowGroupTree);
    viewer->setWindowTitle(Caption);
    viewer->setDirectPrint(false);
    QPointer<QWidget> window = viewer;
    // In front of the finder and the screens, the active window with the keys in its pages, before
    // its first page shows.
    if (QMdiArea *area = workspace()) {
        viewer->setReturnTo(area->activeSubWindow());
        QMdiSubWindow *sub = area->addSubWindow(viewer);
        sub->setObjectName(QStringLiteral("frmReportViewerWindow"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(Caption);
        sub->showMaximized();
        area->setActiveSubWindow(sub);
        window = sub;
    } else {
        viewer->showMaximized();
    }
    window->window()->raise();
    window->window()->activateWindow();
    viewer->panel()->view()->focusPages();
    try {
        ui::Hourglass busy;
        // A reading the clerk cancelled leaves no empty window behind.
        if (!viewer->panel()->view()->fill(*report, connection) && window)
            window->close();
    } catch (...) {
        if (window)
            delete window.data();
        throw;
    }
}

QString exportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString exportFileName(const QString &reportFile, const QDateTime &moment)
{
    QString file = reportFile;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("%1.%2.xlsx").arg(QFileInfo(file).completeBaseName(),
                                            core::formatDate(moment, QStringLiteral("yyyy.MM.dd.hh.mm.ss")));
}

void ExportReportToExcel(const QString &reportFile)
{
    const reportengine::Report &report = currentReport("export");
    const QString folder = exportFolder();
    const QString path = QDir(folder).filePath(exportFileName(reportFile, QDateTime::currentDateTime()));
    if (ui::msgBox(QStringLiteral("Do you wish to export the report?"), ui::Buttons::YesNo, ui::Icon::None,
                   QStringLiteral("Export Report to Disk")) != ui::Answer::Yes)
        return;
    // A new desktop account may not have its documents folder yet.
    QDir().mkpath(folder);
    exportReportToWorkbook(report, path);
    ui::msgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path), ui::Icon::Information,
               QStringLiteral("Information"));
}

void setWorkspace(QMdiArea *workspace) { workspaceStore() = workspace; }

QMdiArea *workspace() { return workspaceStore(); }

void setDirectPrinter(DirectPrinter printer) { directPrinterStore() = std::move(printer); }

} // namespace reports
