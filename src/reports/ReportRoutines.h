#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QMdiArea;

namespace db {
class Connection;
}

namespace reportengine {
class Layout;
class Report;
struct Document;
} // namespace reportengine

namespace reports {

// Opens a report file ("<ReportsPath>\SOA.rpt", "SOA.rpt") into the current report, releasing the
// one held before: the hospital's name and address go into its two report texts and value i of the
// list goes to its parameter field i (values past the fields are ignored, fields past the list get
// none). Its data runs on the user's open connection, in database Billing. Throws ReportError.
// A report that states what an open stay owes or was discounted (StatedStays.h) opens only while no
// discount standing on the stay is stale: core::Refusal in the database's words otherwise, and no
// report is current; a closed bill asks nothing.
void OpenReport(const QString &reportFile, const QVariantList &parameters);

// Fills the named subreport of the current report the same way (no hospital texts), and asks its
// stay the same question. Throws ReportError when no report is open or the report has no such
// subreport.
void OpenSubReport(const QString &subreportName, const QVariantList &parameters);

// Prints the current report at once, without a dialog (DirectPrint; the current report is released
// afterwards), or shows it in a new viewer: modal (returns when the clerk closes it; the current
// report is released then) or modeless as a child window of the main window (returns at once; the
// report stays current). Throws ReportError when no report is open or it cannot be filled.
void ShowReport(bool ShowGroupTree, const QString &Caption, bool DirectPrint, bool Modal);

// Asks, then writes the current report as an Excel workbook into the user's documents folder,
// named after the report file with the time of export, and tells where. Throws ReportError.
void ExportReportToExcel(const QString &reportFile);

// "<base name of the report file>.yyyy.MM.dd.hh.mm.ss.xlsx"
QString exportFileName(const QString &reportFile, const QDateTime &moment);
// The folder ExportReportToExcel writes into.
QString exportFolder();

// Fills a report on the user's connection (runs its statements); the viewers show the result.
std::shared_ptr<const reportengine::Document> fillReport(const reportengine::Report &report);
// Writes the report as an Excel workbook on the signed-in user's connection; a flat list's rows go
// into the file as they are read, never held whole. Throws ReportError as fillReport() does.
void exportReportToWorkbook(const reportengine::Report &report, const QString &path);

// Releases the current report when it is this one (a closing viewer leaves a newer report alone).
void releaseCurrentReport(const reportengine::Report *report);

// The main window's workspace, where modeless viewers open (set by the main window).
void setWorkspace(QMdiArea *workspace);
QMdiArea *workspace();

// Prints a filled report without a dialog; the default prints on the workstation's default printer.
// Tests send it elsewhere; nullptr restores the default.
using DirectPrinter = std::function<void(const reportengine::Layout &layout)>;
void setDirectPrinter(DirectPrinter printer);

} // namespace reports
