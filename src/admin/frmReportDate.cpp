/*
 * A one-date report dialog driven by setting ReportType. Setting it clears the previous result and
 * reloads the date picker, capped at the server's today, and the title. On OK the type is
 * upper-cased and looked up in kPrinted; a match opens the named report with parameters from
 * parametersOf and shows it, while any other type leaves the formatted date in m_reportDate for
 * the caller. Cancel, Escape and the close command all reach reject, which empties the date so the
 * caller prints nothing.
 */
#include "frmReportDate.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportRoutines.h"

#include "platform/ui/DatePicker.h"
#include <QFormLayout>
#include "core/Lookups.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

namespace {

// One report the dialog prints on its own: the upper-case type that selects it, its file under
// ReportsPath, and the viewer caption.
struct PrintedType {
    const char *type;  // in capitals
    const char *file;
    const char *caption;  // nullptr: the caller's ReportType as given
};

// Both discharge entries share one report file; parametersOf tells them apart by the last
// parameter, "1" for the in-patient list and "0" for OPD.
const PrintedType kPrinted[] = {
    {"PERSONAL ACCOUNTS WITH BALANCES", "PersonalAccountsWithBalances.rpt", "Personal Accounts With Balances"},
    {"REQUEST LIST", "RequestList.rpt", "Request List"},
    {"LIST OF BILLED PATIENTS", "ListOfBilledPatients.rpt", "List of Billed Patients"},
    {"DAILY DOCTORS PERFORMANCE REPORT", "DailyDoctorsPerformance.rpt", "Daily Doctors Performance Report"},
    {"LIST OF DAILY DISCHARGES", "DischargesForTheDay.RPT", nullptr},
    {"LIST OF OPD DAILY DISCHARGES", "DischargesForTheDay.RPT", nullptr},
};

// Builds the report parameters in the order each report expects; the three kPrinted types with no
// branch here (personal accounts, request list, billed patients) take the date and then the first
// address line.
QVariantList parametersOf(const QString &type, const QString &date)
{
    auto &gl = core::g();
    if (type == QLatin1String("DAILY DOCTORS PERFORMANCE REPORT"))
        return {date, date, gl.Company, gl.Address1, gl.CurrentUser ? gl.CurrentUser->employeename() : QString()};
    if (type == QLatin1String("LIST OF DAILY DISCHARGES"))
        return {gl.Address1, date, QStringLiteral("1")};
    if (type == QLatin1String("LIST OF OPD DAILY DISCHARGES"))
        return {gl.Address1, date, QStringLiteral("0")};
    return {date, gl.Address1};
}

} // namespace

frmReportDate::frmReportDate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportDate"));
    // Titled as the report it asks the date of; no close box: the clerk leaves through the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Report Date"));

    auto *layout = new QVBoxLayout(this);
    // Both labels carry the report type, set in Form_Load; only the first one is laid out.
    for (int i = 0; i < 2; ++i) {
        m_title[i] = new QLabel(this);
        m_title[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        m_title[i]->setAlignment(Qt::AlignCenter);
    }
    QFont font = m_title[0]->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    m_title[0]->setFont(font);
    // The second label is the title's shadow.
    m_title[1]->setVisible(false);
    layout->addWidget(m_title[0]);

    auto *form = new QFormLayout;
    m_date = new ui::DatePicker(QStringLiteral("dtpReportDate"), this);
    form->addRow(QStringLiteral("Report Date"), m_date);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_options[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        m_options[i]->setAutoDefault(false);
        buttons->addWidget(m_options[i]);
        // The index is captured by value, so each button passes its own: 0 for OK, 1 for Cancel.
        connect(m_options[i], &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { cmdOptions_Click(i); }); });
    }
    // Enter in the date box takes the date: OK.
    m_options[0]->setDefault(true);
    layout->addLayout(buttons);
}

void frmReportDate::Form_Load()
{
    // ServerDate is refreshed from the server before it is read; if it does not parse, the
    // workstation's date is used instead.
    core::RefreshServerDate();
    const auto server = core::parseDate(core::g().ServerDate);
    const QDate today = server ? server->date() : QDate::currentDate();
    // No report date after the server's today.
    m_date->setMaximumDate(today);
    m_date->setDate(today);
    for (QLabel *l : m_title)
        l->setText(m_reportType);
    // With an empty type the window keeps its default title.
    setWindowTitle(m_reportType.isEmpty() ? QStringLiteral("Report Date") : m_reportType);
}

void frmReportDate::setReportType(const QString &reportType)
{
    m_reportType = reportType;
    // However the window went before, only an OK of this showing leaves a date for the caller.
    m_reportDate.clear();
    m_confirmed = false;
    // Loading happens here rather than in the constructor, so each new type, including a second
    // opening of the modeless window, resets the picker to today.
    Form_Load();
}

void frmReportDate::reject()
{
    // Cancel, Escape and the close command all arrive here, so the date is emptied on every way
    // out except OK.
    m_reportDate.clear();
    QDialog::reject();
}

void frmReportDate::cmdOptions_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    ui::Hourglass busy;
    const QString date = core::formatDate(m_date->date().startOfDay(), QStringLiteral("MM/dd/yyyy"));
    // Matching is on the upper-cased type, so "Request List" and "REQUEST LIST" pick the same
    // entry.
    const QString type = m_reportType.toUpper();
    for (const PrintedType &p : kPrinted) {
        if (type != QLatin1String(p.type))
            continue;
        const QString caption = p.caption ? QString::fromLatin1(p.caption) : m_reportType;
        // The file name is joined onto ReportsPath with a backslash.
        reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\") + QString::fromLatin1(p.file), parametersOf(type, date));
        // A modeless dialog may be deleted once it closes: nothing of it is used after this.
        m_confirmed = true;
        accept();
        // The pointer is restored after the dialog has accepted and before the viewer is shown.
        busy.restore();
        reports::ShowReport(false, caption, false, true);
        return;
    }
    // An unmatched type prints nothing here; the caller reads the date back and acts on it.
    m_reportDate = date;
    m_confirmed = true;
    accept();
}

} // namespace admin
