/*
 * Sends statement reports either to the program's report routines or to a recorder. The base
 * prepare runs a preparation at once on the user connection; EngineReports instead holds it until
 * the next open and attaches it to the report just opened, and show drops any preparation not yet
 * taken. RecordingReports keeps each open, its subreports and its shows.
 */
#include "StatementReports.h"

#include "core/Globals.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportError.h"
#include "reports/ReportRoutines.h"

#include <QFileInfo>

#include <utility>

namespace statements {

void ReportOutput::prepare(const Preparation &preparation)
{
    if (preparation)
        preparation(core::userConnection());
}

void EngineReports::open(const QString &file, const QVariantList &values)
{
    // Taking the preparation out first means it goes to one report only, and is dropped even if
    // opening throws.
    Preparation preparation = std::exchange(m_preparation, {});
    reports::OpenReport(file, values);
    // Attached after opening because CurrentReport is then the report just opened.
    if (preparation)
        core::g().CurrentReport->setPreparation(std::move(preparation));
}

void EngineReports::prepare(const Preparation &preparation) { m_preparation = preparation; }

void EngineReports::subreport(const QString &name, const QVariantList &values) { reports::OpenSubReport(name, values); }

void EngineReports::show(bool groupTree, const QString &caption, bool directPrint, bool modal)
{
    // A preparation set but not followed by an open is discarded here.
    m_preparation = {};
    reports::ShowReport(groupTree, caption, directPrint, modal);
}

ReportOutput &engineReports()
{
    static EngineReports engine;
    return engine;
}

void RecordingReports::open(const QString &file, const QVariantList &values)
{
    // Backslashes become slashes so QFileInfo finds the bare name; "\Reports\SOA.rpt" is matched
    // as "SOA.rpt".
    const QString name = QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (missing.contains(name))
        throw reportengine::ReportError(QStringLiteral("Report file %1 was not found.").arg(file));
    opened.append({file, values, {}, {}});
}

void RecordingReports::subreport(const QString &name, const QVariantList &values)
{
    // Subreports and shows always attach to the last opened report, so one must exist.
    if (opened.isEmpty())
        throw reportengine::ReportError(QStringLiteral("There is no open report to fill a subreport of."));
    opened.last().subreports.append({name, values});
}

void RecordingReports::show(bool groupTree, const QString &caption, bool directPrint, bool modal)
{
    if (opened.isEmpty())
        throw reportengine::ReportError(QStringLiteral("There is no open report to show."));
    opened.last().shown.append({groupTree, caption, directPrint, modal});
}

const RecordingReports::Opened &RecordingReports::last() const
{
    // A static empty entry keeps the returned reference valid when nothing was opened.
    static const Opened none;
    return opened.isEmpty() ? none : opened.last();
}

QStringList RecordingReports::subreportNames() const
{
    QStringList names;
    for (const Subreport &s : last().subreports)
        names << s.name;
    return names;
}

} // namespace statements
