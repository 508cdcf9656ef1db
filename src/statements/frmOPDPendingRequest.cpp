/*
 * Warns that an out-patient visit still has requests pending in some departments, lists those
 * departments in a grid, and can print the list. The constructor only builds the label, grid and
 * buttons. The data loads when the program shows the dialog, so IDNum and PatientName must be set
 * before showing it. The yes/no check noPendingRequests and the grid fill run the same
 * stored-procedure query, so the check and the list agree.
 */
#include "frmOPDPendingRequest.h"

#include "StatementReports.h"

#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace statements {

namespace {

// A single query by visit number, shared by the check and by LoadGridData.
db::Recordset pendingRequests(const QString &visitNumber)
{
    return core::userConnection().execute(db::Statement("Billing..Billing_CheckOPPendingRequests ?").arg(visitNumber));
}

} // namespace

// Runs the query again on each call and reports true when it returns no records.
bool noPendingRequests(const QString &visitNumber) { return pendingRequests(visitNumber).recordCount() < 1; }

frmOPDPendingRequest::frmOPDPendingRequest(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOPDPendingRequest"));
    setWindowTitle(QStringLiteral("WARNING!"));
    auto *layout = new QVBoxLayout(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    m_dept = new QGroupBox(QStringLiteral("DEPARTMENT(S)"), this);
    m_dept->setObjectName(QStringLiteral("fraDept"));
    auto *frame = new QVBoxLayout(m_dept);
    m_grid = new grid::ctlGrid(m_dept);
    m_grid->setObjectName(QStringLiteral("grdPendingCharges"));
    frame->addWidget(m_grid);
    layout->addWidget(m_dept, 1);

    auto *buttons = new QHBoxLayout;
    m_view = new QPushButton(QStringLiteral("&View Details"), this);
    m_view->setObjectName(QStringLiteral("cmdView"));
    m_close = new QPushButton(QStringLiteral("&Close  "), this);
    m_close->setObjectName(QStringLiteral("cmdFileValue"));
    // Both buttons are flat, and autoDefault is off so neither becomes the dialog's default
    // button.
    for (QPushButton *b : {m_view, m_close}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(430, 320);

    connect(m_view, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    // Close rejects the dialog, so a modal exec returns Rejected.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOPDPendingRequest::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after a restore. Loading
    // only on non-spontaneous ones keeps the query and grid setup to the program's own show.
    if (!event->spontaneous())
        ui::guard([this] { Form_Load(); });
}

void frmOPDPendingRequest::Form_Load()
{
    m_message->setText(QStringLiteral("There are still pending request(s) for Patient ") + m_patientName
                       + QStringLiteral(" in the following Department(s) listed below. ")
                       + QStringLiteral("Please inform the concerned department(s) to process all the request(s) "
                                        "before you can proceed with the SOA Printing."));
    InitializeGrid();
    LoadGridData();
}

// Sets a header row plus one empty data row and four locked columns, with widths in twips; column
// 0 is a narrow, unlabeled margin.
void frmOPDPendingRequest::InitializeGrid()
{
    m_grid->setRows(2);
    m_grid->setCols(4);
    const int widths[] = {300, 1200, 3500, 800};
    const char *captions[] = {"", "RevenueID", "Department", "#"};
    for (int c = 0; c < 4; ++c) {
        m_grid->SetColWidth(c, widths[c]);
        m_grid->SetText(0, c, QString::fromLatin1(captions[c]));
        m_grid->SetColumnLock(c, true);
    }
    // Every column in sight beside the list's scroll bar.
    ui::FlexGrid *list = m_grid->grid();
    // Minimum width is both frame edges, the vertical scroll bar, and the four column widths
    // converted from twips to pixels.
    int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 4; ++c)
        width += ui::pixelsFromTwips(widths[c]);
    list->setMinimumWidth(width);
}

// Fills the grid from row 1 and adds a row whenever the records run past the grid; for example,
// three records grow it from 2 to 4 rows. With no records, the empty data row stays.
void frmOPDPendingRequest::LoadGridData()
{
    db::Recordset rs = pendingRequests(m_idNum);
    int row = 1;
    while (!rs.eof()) {
        if (row >= m_grid->Rows())
            m_grid->setRows(m_grid->Rows() + 1);
        m_grid->SetText(row, 1, rs.text(QStringLiteral("RevenueID")));
        m_grid->SetText(row, 2, rs.text(QStringLiteral("RevenueName")));
        m_grid->SetText(row, 3, rs.text(QStringLiteral("RequestsNumber")));
        ++row;
        rs.moveNext();
    }
}

void frmOPDPendingRequest::cmdView_Click()
{
    // A failure is told in the error box; the window stays open.
    ui::guard([this] {
        ui::Hourglass busy;
        const auto &g = core::g();
        // The printed list receives the visit ID, the patient name, and the company name and
        // address from the globals.
        ReportOutput &reports = engineReports();
        reports.open(g.ReportsPath + QStringLiteral("\\ListofOPDPendingRequests.rpt"),
                     {m_idNum, m_patientName, g.Company, g.Address1});
        // The hourglass is lifted before the preview opens, so it does not stay over the preview.
        ui::restoreDefaultPointer();
        reports.show(false, QStringLiteral("List of OPD Pending Requests"), false, true);
    });
}

} // namespace statements
