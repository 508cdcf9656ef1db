/*
 * Two dialogs that read one admission's billing data when they are shown.
 * frmStatementOfAccountViewing runs a stored procedure with the admission number and sort type
 * from its properties, then fills a grid and a record count. Its Print button passes the same two
 * values to a report. frmInPF builds a professional-fee grid for its IDNum property and shows the
 * three totals that the grid loader returns. Both dialogs load in showEvent, so their properties
 * must be set before the dialog is shown.
 */
#include "StatementLists.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "grid/FlexGrid.h"
#include "grid/ProfessionalFeeList.h"
#include "platform/db/Connection.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "reports/ReportRoutines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace breakdowns {

frmStatementOfAccountViewing::frmStatementOfAccountViewing(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatementOfAccountViewing"));
    // Titled as its heading.
    setWindowTitle(QStringLiteral("Statement of Accounts"));
    auto *layout = new QVBoxLayout(this);
    // Both title labels carry the same text, but lblSTitle is hidden right after the loop, so only
    // lblTitle shows.
    for (const char *name : {"lblTitle", "lblSTitle"}) {
        auto *title = new QLabel(QStringLiteral("Statement of Accounts"), this);
        title->setObjectName(QLatin1String(name));
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
    }
    findChild<QLabel *>(QStringLiteral("lblSTitle"))->setVisible(false);
    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdLookUp"));
    layout->addWidget(m_grid, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Total Records:"), this));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    row->addWidget(m_total);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Press <ESC>/Cancel to exit"), this));
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {print, close}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(print, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdPrint_Click(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *keys = new ui::KeyPreview(this);
    keys->setEscapeAction([this] { reject(); });
    resize(900, 500);
}

void frmStatementOfAccountViewing::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows started by the program reload the rows; a spontaneous show from the window
    // system, such as restoring a minimized window, keeps what is already loaded.
    if (!event->spontaneous())
        ui::guard([this] { Form_Load(); });
}

void frmStatementOfAccountViewing::Form_Load()
{
    static const int widths[10] = {100, 1700, 1020, 1020, 1500, 1020, 4000, 600, 1020, 1020};
    ui::Hourglass busy;
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("Billing..sp_PARS_RepStatementOfAccountViewing ?, ?").arg(m_admissionNumber).arg(m_sortType));
    // An empty result leaves the grid and the total as they were, so a fresh dialog keeps a blank
    // total.
    if (!rs.eof()) {
        m_grid->setRecordset(rs);
        m_total->setText(QString::number(rs.recordCount()));
    }
    // Widths are set for at most the first ten columns and never past the columns the recordset
    // gave, so with 7 columns only widths[0..6] are used.
    for (int c = 0; c < 10 && c < m_grid->Cols(); ++c)
        m_grid->setColWidth(c, widths[c]);
}

void frmStatementOfAccountViewing::cmdPrint_Click()
{
    ui::Hourglass busy;
    // The admission number and sort type go to the report in the same order as they go to the
    // stored procedure in Form_Load.
    reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\AccountViewing.rpt"), {m_admissionNumber, m_sortType});
    // The hourglass is restored before ShowReport, so the cursor is back to normal while the
    // report is up.
    busy.restore();
    reports::ShowReport(false, QStringLiteral("Patient's Statement of Account"), true, true);
}

frmInPF::frmInPF(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInPF"));
    setWindowTitle(QStringLiteral("Form1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("PROFESSIONAL FEES"), this));
    m_grid = new ui::BillGrid(QStringLiteral("grdPF"), this);
    layout->addWidget(m_grid, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("TOTAL PROFESSIONAL FEES"), this));
    // The three names follow the order of the values in showEvent: amount, PHIC, excess.
    const char *names[3] = {"txtAmountPF", "txtPHICPF", "txtExcessPF"};
    for (int i = 0; i < 3; ++i) {
        m_totals[i] = new QLineEdit(this);
        m_totals[i]->setObjectName(QLatin1String(names[i]));
        m_totals[i]->setReadOnly(true);
        m_totals[i]->setAlignment(Qt::AlignRight);
        row->addWidget(m_totals[i]);
    }
    layout->addLayout(row);
    resize(600, 360);
}

void frmInPF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::guard([this] {
        grid::InitPFGrid(*m_grid);
        // InitPFGrid must run first to lay out the grid that LoadPFGrid then fills; the loader
        // returns the totals shown below.
        const grid::FeeTotals t = grid::LoadPFGrid(*m_grid, core::userConnection(), m_idNum);
        const db::Money values[3] = {t.amount, t.phic, t.excess};
        // Each total is grouped with two decimals, so 1500 shows as 1,500.00.
        for (int i = 0; i < 3; ++i)
            m_totals[i]->setText(core::formatNumber(values[i], QStringLiteral("#,##0.00")));
    });
}

} // namespace breakdowns
