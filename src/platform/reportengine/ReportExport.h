#pragma once

#include "Report.h"
#include "ReportLayout.h"

#include <QString>

#include <functional>

class QPrinter;

namespace reportengine {

// Every output throws ReportError naming the report when it cannot be written.

// Told the pages written so far every so many pages while a report is written page by page (a PDF,
// the printer); false stops the writing.
using PagesWritten = std::function<bool(int pages)>;

// False when `written` stopped it: the file at `path` is then as it was.
bool exportPdf(const Layout &layout, const QString &path, const PagesWritten &written = {});

// Prints on the named printer without a dialog; an empty name is the default printer.
void printReport(const Layout &layout, const QString &printerName);
// Prints on a printer set up by the caller (a chosen printer, or PDF output in tests). False when
// `written` stopped it: the print job is then aborted.
bool printReport(const Layout &layout, QPrinter &printer, const PagesWritten &written = {});

// An Excel workbook: the report's lines in reading order, numbers as numbers, dates as dates.
void exportWorkbook(const Document &document, const QString &path);
// The same workbook, the data read for it: a streamable report's rows are written as they are read
// and never held whole; any other report is fetched first.
void exportWorkbook(const Report &report, db::Connection &connection, const QString &path,
                    const QDateTime &printDate = QDateTime::currentDateTime());

// A rich-text document with the report's lines and its page header and footer.
void exportRichText(const Document &document, const QString &path);

} // namespace reportengine
