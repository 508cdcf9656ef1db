/*
 * Asks for the dates and options of the daily income-charges report, then opens it, exports it for
 * some hospitals and shows it. A revenue code typed under Specific is checked through a
 * replaceable lookup that every instance shares, by default a query against the revenue-code table
 * on the current user's connection. Some controls depend on the client code: the Net/Gross frame
 * appears only at RUF, the item code only at TNV under Specific, and the W/Tax box at RUF once
 * code 28 is looked up. On OK, choice() records the controls in an IncomeReportChoice, from which
 * the incomeReport functions derive the file, parameters and caption.
 */
#include "frmIncomeReportDate.h"

#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace admin {

namespace {

// Returns no record, without querying, when nobody is logged in or the code is blank; the code is
// trimmed before the lookup and only the first row is read.
std::optional<RevenueCodeRecord> lookUpRevenueCode(const QString &code)
{
    auto *user = core::g().CurrentUser;
    if (!user || code.trimmed().isEmpty())
        return std::nullopt;
    const db::Recordset rs = user->SQLConnection().execute(
        db::Statement("SELECT RevenueID, Revenue FROM Build_File..tbCoRevenueCode WHERE RevenueID = ?").arg(code.trimmed()));
    if (rs.eof())
        return std::nullopt;
    return RevenueCodeRecord{rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("Revenue"))};
}

// A function-local static, so one check serves every dialog, and a replacement set by
// setRevenueCodeCheck stays in force until it is set again.
RevenueCodeCheck &revenueCheck()
{
    static RevenueCodeCheck check = lookUpRevenueCode;
    return check;
}

QRadioButton *option(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}

ui::DatePicker *datePicker(const QString &name, QWidget *parent)
{
    // Each picker starts at the current date and time.
    auto *d = new ui::DatePicker(name, parent);
    d->setDateTime(QDateTime::currentDateTime());
    return d;
}

// An exact, case-sensitive match on the global client code.
bool isClient(const char *code) { return core::g().ClientName == QLatin1String(code); }

} // namespace

// An empty check puts the database lookup back instead of storing an empty function that would
// later be called.
void frmIncomeReportDate::setRevenueCodeCheck(RevenueCodeCheck check)
{
    revenueCheck() = check ? std::move(check) : RevenueCodeCheck(lookUpRevenueCode);
}

// Frameless, so the window has no title bar or close button of its own.
frmIncomeReportDate::frmIncomeReportDate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmIncomeReportDate"));
    setWindowTitle(QStringLiteral("Income Report Date"));

    auto *outer = new QVBoxLayout(this);
    // The title carries a small shadow.
    auto *title = new QLabel(QStringLiteral("Income Report Date"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    auto *shadow = new QGraphicsDropShadowEffect(title);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(0);
    shadow->setColor(Qt::gray);
    title->setGraphicsEffect(shadow);
    outer->addWidget(title);

    auto *dates = new QGridLayout;
    m_reportDate = datePicker(QStringLiteral("dtpReportDate"), this);
    m_endDate = datePicker(QStringLiteral("dtpEndDate"), this);
    dates->addWidget(new QLabel(QStringLiteral("Report Date"), this), 0, 0);
    dates->addWidget(m_reportDate, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Ending Date:"), this), 1, 0);
    dates->addWidget(m_endDate, 1, 1);
    outer->addLayout(dates);

    // Amount basis and, at the same place, the item code of hospital TNV.
    m_basisFrame = new QGroupBox(this);
    m_basisFrame->setObjectName(QStringLiteral("fmeDepartment(2)"));
    auto *basis = new QHBoxLayout(m_basisFrame);
    m_net = option(QStringLiteral("optNet"), QStringLiteral("Net"), m_basisFrame);
    m_gross = option(QStringLiteral("optGross"), QStringLiteral("Gross"), m_basisFrame);
    basis->addWidget(m_net);
    basis->addWidget(m_gross);
    // Gross is the default, and since the frame is hidden outside RUF, Net can only be chosen at
    // RUF.
    m_gross->setChecked(true);
    outer->addWidget(m_basisFrame);

    m_itemFrame = new QGroupBox(QStringLiteral(" Item Code"), this);
    m_itemFrame->setObjectName(QStringLiteral("fmeItemCode(3)"));
    auto *item = new QHBoxLayout(m_itemFrame);
    m_itemCode = new QLineEdit(m_itemFrame);
    m_itemCode->setObjectName(QStringLiteral("txtItemCode(2)"));
    item->addWidget(m_itemCode);
    // Stays hidden until Specific is chosen at TNV.
    m_itemFrame->hide();
    outer->addWidget(m_itemFrame);

    auto *layoutFrame = new QGroupBox(QStringLiteral(" Report Type "), this);
    layoutFrame->setObjectName(QStringLiteral("fmeDepartment(1)"));
    auto *layoutBox = new QHBoxLayout(layoutFrame);
    m_detailed = option(QStringLiteral("optButton(3)"), QStringLiteral("Detailed"), layoutFrame);
    m_summary = option(QStringLiteral("optButton(2)"), QStringLiteral("Summary"), layoutFrame);
    layoutBox->addWidget(m_detailed);
    layoutBox->addWidget(m_summary);
    outer->addWidget(layoutFrame);

    auto *revenueFrame = new QGroupBox(QStringLiteral(" Revenue Code "), this);
    revenueFrame->setObjectName(QStringLiteral("fmeDepartment(0)"));
    auto *revenue = new QGridLayout(revenueFrame);
    m_specific = option(QStringLiteral("optButton(1)"), QStringLiteral("Specific"), revenueFrame);
    m_all = option(QStringLiteral("optButton(0)"), QStringLiteral("All"), revenueFrame);
    m_revenue = new QLineEdit(revenueFrame);
    m_revenue->setObjectName(QStringLiteral("txtRevenue(0)"));
    m_revenueName = new QLineEdit(revenueFrame);
    m_revenueName->setObjectName(QStringLiteral("txtRevenue(1)"));
    m_lookup = new QPushButton(QStringLiteral("..."), revenueFrame);
    m_lookup->setObjectName(QStringLiteral("cmdRevenue(0)"));
    revenue->addWidget(m_specific, 0, 0);
    revenue->addWidget(m_all, 0, 1);
    revenue->addWidget(m_revenue, 1, 0);
    revenue->addWidget(m_lookup, 1, 1);
    revenue->addWidget(m_revenueName, 2, 0, 1, 2);
    outer->addWidget(revenueFrame);

    m_wtax = new QCheckBox(QStringLiteral("Include W/Tax"), this);
    m_wtax->setObjectName(QStringLiteral("chkWTax"));
    // Shown only after code 28 is looked up at RUF; choice() reads it either way, and it starts
    // unchecked.
    m_wtax->hide();
    outer->addWidget(m_wtax);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOptions(0)"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdOptions(1)"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    // Loading: all codes, detailed; the amount basis only at hospital RUF.
    m_all->setChecked(true);
    m_detailed->setChecked(true);
    // The code box, its name and the lookup button start disabled to match All.
    m_revenue->setEnabled(false);
    m_revenueName->setEnabled(false);
    m_lookup->setEnabled(false);
    if (!isClient("RUF"))
        m_basisFrame->hide();

    connect(m_all, &QRadioButton::clicked, this, [this] { ui::guard([this] { optButton_Click(0); }); });
    connect(m_specific, &QRadioButton::clicked, this, [this] { ui::guard([this] { optButton_Click(1); }); });
    connect(m_lookup, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdRevenue_Click(); }); });
    connect(m_revenue, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { cmdRevenue_Click(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdOptions_Click(0); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdOptions_Click(1); }); });
    // With no default or auto-default button, Enter in the code box runs only the lookup and never
    // presses OK.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    // Sized first so the centring uses the final size; with no primary screen the dialog is not
    // moved.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmIncomeReportDate::showFor(const QString &patientType, const QString &reportType)
{
    // The dialog lives on the stack for one modal run; PatientType and ReportType are set before
    // the run because choice() reads them at OK.
    frmIncomeReportDate dialog;
    dialog.PatientType = patientType;
    dialog.ReportType = reportType;
    ui::execModal(dialog);
}

void frmIncomeReportDate::optButton_Click(int index)
{
    const bool specific = index == 1;
    // Index 0 is All and 1 is Specific. Switching to All keeps the code box's text, disabled, and
    // revenueParameter ignores it.
    if (index != 0 && index != 1)
        return;  // the layout buttons change nothing else
    m_revenue->setEnabled(specific);
    m_revenueName->setEnabled(specific);
    m_lookup->setEnabled(specific);
    // At TNV the item code is cleared on every switch, so an item code typed under Specific does
    // not survive a trip through All.
    if (isClient("TNV")) {
        m_itemFrame->setVisible(specific);
        m_itemCode->clear();
    }
}

void frmIncomeReportDate::cmdRevenue_Click()
{
    // Runs the shared check on the raw text; on a miss the code box is emptied and refocused,
    // while the name box keeps its old text.
    const std::optional<RevenueCodeRecord> found = revenueCheck()(m_revenue->text());
    if (!found) {
        ui::msgBox(QStringLiteral("Revenue Code entered is invalid!"), ui::Icon::Critical, QStringLiteral("Warning!"));
        m_revenue->clear();
        m_revenue->setFocus();
        return;
    }
    m_revenue->setText(found->RevenueID.trimmed());
    m_revenueName->setText(found->Revenue);
    // Compares the trimmed ID written back just above, so " 28" typed with a leading space, once
    // found, also shows W/Tax.
    if (isClient("RUF") && m_revenue->text() == QLatin1String("28"))
        m_wtax->show();
}

IncomeReportChoice frmIncomeReportDate::choice() const
{
    IncomeReportChoice c;
    c.net = m_net->isChecked();
    // Detailed unless Summary is checked, which matches the struct's default.
    c.detailed = !m_summary->isChecked();
    c.allRevenues = m_all->isChecked();
    c.revenueCode = m_revenue->text();
    c.itemCode = m_itemCode->text();
    c.withholdingTax = m_wtax->isChecked();
    c.reportDate = m_reportDate->date();
    c.endDate = m_endDate->date();
    c.patientType = PatientType;
    c.reportType = ReportType;
    c.clientName = core::g().ClientName;
    return c;
}

void frmIncomeReportDate::cmdOptions_Click(int index)
{
    if (index != 0) {
        reject();
        return;
    }
    const IncomeReportChoice c = choice();
    // The chosen name carries its own leading backslash and is appended directly to ReportsPath.
    const QString file = core::g().ReportsPath + incomeReportFile(c);
    {
        // The hourglass ends with this block right after accept, so the pointer is back before the
        // export and the display.
        ui::Hourglass busy;
        reports::OpenReport(file, incomeReportParameters(c));
        accept();
    }
    // QAV always exports to Excel; other hospitals export only when the export flag is set.
    if (isClient("QAV") || core::g().ClientExportFlag)
        reports::ExportReportToExcel(file);
    reports::ShowReport(false, incomeReportCaption(c), false, true);
}

} // namespace admin
