/*
 * Shows the totals from the pharmacy procedure in a read-only FlexGrid. The grid is reloaded once
 * a minute and on each window activation. The load in the constructor runs through ui::guard.
 * Reloads from the timer or from activation catch any std::exception and leave the earlier rows in
 * place. Escape and the Close button both reject the dialog.
 */
#include "frmNoticePharmacy.h"

#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace notices {

frmNoticePharmacy::frmNoticePharmacy(QWidget *parent)
    : QDialog(parent), m_grid(new ui::FlexGrid), m_cancel(new QPushButton(QStringLiteral("&Close"))), m_timer(new QTimer(this)),
      m_keys(new ui::KeyPreview(this))
{
    setObjectName(QStringLiteral("frmNoticePharmacy"));
    setWindowTitle(QStringLiteral("Pharmacy"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Pharmacy"));
    title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title);
    auto *frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_grid->setObjectName(QStringLiteral("grdDispWindow"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frameLayout->addWidget(m_grid);
    layout->addWidget(frame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(640, 420);

    m_keys->setEscapeAction([this] { reject(); });
    // Apostrophes typed into the dialog are dropped.
    m_keys->setDropApostrophe(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(60000);
    // The same reload serves the timer and activation, so both keep rows on failure.
    connect(m_timer, &QTimer::timeout, this, &frmNoticePharmacy::reload);

    ui::guard([this] { LoadPharmacyNotices(); });
    m_timer->start();
}

void frmNoticePharmacy::LoadPharmacyNotices()
{
    m_grid->setRecordset(core::g().CurrentUser->SQLConnection().execute(db::Statement("Billing..spBilling_ReportTotalPharmacy")));
    // Header row 0 is bold from column 1 onward.
    for (int c = 1; c < m_grid->Cols(); ++c)
        m_grid->setCellFontBold(0, c, true);
    // With at least one data row the cursor goes to row 1. With only the header row the selection
    // is cleared, so no stale cell stays highlighted.
    if (m_grid->Rows() > 1)
        m_grid->setRowCol(1, std::min(1, m_grid->Cols() - 1));
    else
        m_grid->clearSelection();
    // Only the first four columns get fixed widths; any further columns keep the widths the grid
    // gives them.
    const int widths[] = {200, 2000, 3000, 2000};
    for (int c = 0; c < 4 && c < m_grid->Cols(); ++c)
        m_grid->setColWidth(c, widths[c]);
}

void frmNoticePharmacy::reload()
{
    try {
        LoadPharmacyNotices();
    } catch (const std::exception &) {
        // The rows stay as they were.
    }
}

bool frmNoticePharmacy::event(QEvent *e)
{
    // Each activation reloads the grid before Qt handles the event.
    if (e->type() == QEvent::WindowActivate)
        reload();
    return QDialog::event(e);
}

} // namespace notices
