#pragma once

#include <QString>

namespace reportengine {

// The folder of report-definition files: the environment variable BILLING_REPORTS_DIR when set,
// else the folder REPORTS beside the program.
QString reportsFolder();

// A file's modification time (nanoseconds since the epoch) and size, as one look at it gives them;
// -1 for a file that cannot be looked at.
struct FileStamp {
    qint64 modified = -1;
    qint64 size = -1;
    bool known() const { return modified >= 0; }
    bool operator==(const FileStamp &) const = default;
};
// The stamp of the file at path (links followed).
FileStamp fileStamp(const QString &path);

// The file a caller names, found without regard to letter case: a bare name ("SOA.rpt",
// "\SOA.RPT") or a full path into the report folder; either separator. Empty when absent, and for
// any name that leads outside the report folder. stamp, when given, gets the stamp of the file found
// when the look that found it gave it (a plain file in the report folder), else stays unknown.
QString findReportFile(const QString &file, FileStamp *stamp = nullptr);

} // namespace reportengine
