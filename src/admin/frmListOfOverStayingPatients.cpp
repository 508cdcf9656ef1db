/*
 * Builds a dialog that lists the overstaying (ZOD) patients returned by a billing stored
 * procedure, with a Print button for the same list. The constructor lays out the grid and the
 * button and then runs Form_Load, so the query has already run before the window is ever shown.
 * When the procedure returns no rows, Form_Load shows a notice and sets m_closeMark, and showEvent
 * then queues a reject so the window closes right after it appears. Printing opens a report with
 * the company name and first address line as its parameters.
 */
#include "frmListOfOverStayingPatients.h"

#include "AdminSupport.h"

#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace admin {

frmListOfOverStayingPatients::frmListOfOverStayingPatients(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListOfOverStayingPatients"));
    setWindowTitle(QStringLiteral("List Of ZOD Patients"));
    auto *layout = new QVBoxLayout(this);
    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdMain"));
    layout->addWidget(m_grid);
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setFlat(true);
    print->setAutoDefault(false);
    layout->addWidget(print, 0, Qt::AlignRight);
    connect(print, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdPrint_Click(); }); });
    resize(800, 400);
    // Loading runs inside the constructor, so hasPatients already answers by the time the caller
    // gets the object back.
    Form_Load();
}

void frmListOfOverStayingPatients::Form_Load()
{
    ui::Hourglass busy;
    const db::Recordset rs = core::userConnection().execute(db::Statement("BILLING..sp_Billing_List_Of_Overstaying_Patients"));
    // The busy pointer is put back before any message box can appear.
    busy.restore();
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("There are no ZOD patients"), ui::Buttons::OK, ui::Icon::None, QStringLiteral("Notification"));
        // The dialog is not shown yet and cannot close here; the mark defers the closing to
        // showEvent.
        m_closeMark = true;
        return;
    }
    // Six columns of the procedure's, the first one the hidden key.
    m_grid->setFixedCols(0);
    m_grid->setRecordset(rs);
    m_grid->setFormatString(QStringLiteral("<Dumm|<Patient Name|>Adm. No.|>Admitted|>Billed|>Excess"));
    // A zero width hides column 0, the key; the loop also stops at the grid's own column count if
    // the procedure returns fewer than six.
    const int widths[6] = {0, 5000, 1200, 1200, 1200, 1200};
    for (int c = 0; c < 6 && c < m_grid->Cols(); ++c)
        m_grid->setColWidth(c, widths[c]);
    // The first patient's row highlighted across.
    m_grid->setRowCol(1, 1);
    // Row 1 is the first data row, and the eof check above guarantees it exists; columns 0 to 5
    // are selected across.
    m_grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 5), true);
}

void frmListOfOverStayingPatients::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_closeMark)
        QTimer::singleShot(0, this, [this] { reject(); });
}

void frmListOfOverStayingPatients::cmdPrint_Click()
{
    auto &gl = core::g();
    reports::OpenReport(reportFile(QStringLiteral("ListOfMGHorOverstayingPx.rpt")), {gl.Company, gl.Address1});
    // The default pointer is restored before the report viewer comes up.
    ui::restoreDefaultPointer();
    reports::ShowReport(false, QStringLiteral("List of ZOD"), false, true);
}

} // namespace admin
