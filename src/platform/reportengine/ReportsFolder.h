#pragma once

#include <QString>

namespace reportengine {

// The folder of report-definition files: the environment variable BILLING_REPORTS_DIR when set,
// else the folder REPORTS beside the program.
QString reportsFolder();

// The file a caller names, found without regard to letter case: a bare name ("SOA.rpt",
// "\SOA.RPT") in the report folder, a path in its own folder; either separator. Empty when absent.
QString findReportFile(const QString &file);

} // namespace reportengine
