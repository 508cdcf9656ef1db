#pragma once

#include <QString>

namespace reportengine {

// The folder of report-definition files: the environment variable BILLING_REPORTS_DIR when set,
// else the folder REPORTS beside the program.
QString reportsFolder();

// The file a caller names, found without regard to letter case: a bare name ("SOA.rpt",
// "\SOA.RPT") or a full path into the report folder; either separator. Empty when absent, and for
// any name that leads outside the report folder.
QString findReportFile(const QString &file);

} // namespace reportengine
