#pragma once

#include <QObject>
#include <QString>

#include "ReportMenuEntries.h"

#include <vector>


namespace shell {

class frmMain;

// How a main-menu report asks for its date before it prints.
enum class ReportPrompt {
    None,
    DateRange,   // frmSelectDateRange: two dates, nothing when cancelled
    OneDate,     // frmReportDate with the entry's title: its ReportDate
    Period,      // frmReportDateEntry with the entry's FormType: the main window's period
    DatePrints,  // frmReportDate with the entry's title, shown without waiting: it prints itself
};

// One value of a report's parameter list; every value is a text.
struct ReportValue {
    enum Kind { Address1, CompanyCapitals, EmployeeName, Date, StartDate, EndDate, Text } kind;
    const char *text = nullptr;  // Text
};

// A main-menu report: its menu entry, its prompt, the file it opens from the report folder, its
// parameter list in the report's field order, and how it is shown.
struct ReportEntry {
    const char *menu;
    ReportPrompt prompt;
    const char *title;  // OneDate, DatePrints: the dialog's ReportType
    qint16 formType;    // Period
    const char *file;
    std::vector<ReportValue> values;
    const char *caption;
    bool modal;
};

// The in-patient and out-patient report menus and "Patient Discharge Notice Status".
const std::vector<ReportEntry> &patientReportEntries();

// Wires the report entries of the main window's menus to their handlers; a confirmed report period
// becomes the main window's.
class ReportMenus : public QObject {
    Q_OBJECT
public:
    explicit ReportMenus(frmMain *main);

    // Runs one entry the way every main-menu report runs: ask, build the list, open, show.
    void run(const ReportEntry &entry);

private:
    void showDateDialog(const QString &reportType);
    // The period dialog with the FormType's proposal; OK keeps the period (and the cut-off flag) as
    // the main window's. False when the clerk cancelled.
    bool askMainWindowPeriod(qint16 formType, bool showCutoff);

    frmMain *m_main;
    ReportMenuHooks m_hooks;
};

} // namespace shell
