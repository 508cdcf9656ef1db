/*
 * Lists discharge orders in a FlexGrid and prints the HBPS slip for the chosen admission. Typing
 * in txtSearch reloads the grid through LoadDischargeQueue with the typed text. The one-minute
 * timer, window activation and the end of each print call reloadQueue instead, which always passes
 * an empty search. So those reloads bring back the whole queue even while the search box holds
 * text. Printing first asks the database whether the admission is cleared. It then runs the right
 * check and three procedures inside core::inTransaction, and opens and shows the report only after
 * that returns.
 */
#include "frmCommunication.h"

#include "core/Globals.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace notices {

namespace {

// Fixed widths for grid columns 0 to 11, in the unit setColWidth takes. Any extra columns keep the
// widths the grid gives them.
const int kWidths[] = {200, 1000, 3000, 2000, 1000, 3000, 3000, 1000, 1000, 1200, 3000, 1000};

// Looked up again on every call, so it always uses the current user's connection.
db::Connection &connection() { return core::g().CurrentUser->SQLConnection(); }

// A DbError supplies its own description; any other exception shows its what() text, read as
// UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->description();
    return QString::fromUtf8(e.what());
}

} // namespace

frmCommunication::frmCommunication(QWidget *parent)
    : QDialog(parent), m_grid(new ui::FlexGrid), m_search(new QLineEdit), m_print(new QPushButton(QStringLiteral("&Print   "))),
      m_cancel(new QPushButton(QStringLiteral("&Cancel"))), m_timer(new QTimer(this)), m_keys(new ui::KeyPreview(this))
{
    setObjectName(QStringLiteral("frmCommunication"));
    setWindowTitle(QStringLiteral("Discharge Orders"));
    auto *layout = new QVBoxLayout(this);
    // Two labels with the same text are made; the second is hidden straight after.
    for (const char *name : {"lblTitle", "lblSTitle"}) {
        auto *title = new QLabel(QStringLiteral("Discharge Orders"));
        title->setObjectName(QString::fromLatin1(name));
        layout->addWidget(title);
    }
    findChild<QLabel *>(QStringLiteral("lblSTitle"))->hide();  // the title's shadow

    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Search"));
    searchLabel->setBuddy(m_search);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);

    auto *frame = new QGroupBox(QStringLiteral("Discharge Order's List"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_grid->setObjectName(QStringLiteral("grdDispWindow"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frameLayout->addWidget(m_grid);
    layout->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_print->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(1000, 520);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    // 60000 ms, so the queue is reloaded once a minute while the dialog exists.
    m_timer->setInterval(60000);
    connect(m_timer, &QTimer::timeout, this, &frmCommunication::reloadQueue);

    // The typed text follows the data-entry style: capitals, no apostrophe, Enter moves on.
    m_keys->setEscapeAction([this] { reject(); });
    m_keys->setDropApostrophe(true);
    // Each typed character is replaced by its upper-case code; for example 'a' (97) becomes 'A'
    // (65).
    m_keys->setFilter(m_search, [](int code) { return int(QChar(char16_t(code)).toUpper().unicode()); });
    ui::KeyPreview::keepEnter(m_grid);
    // Both widgets are filtered so that eventFilter can handle Down in the search box and Enter in
    // the grid.
    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);

    // Every change, even one character, runs the search procedure again with the full text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { ui::guard([&] { LoadDischargeQueue(text); }); });
    connect(m_print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click prints only when the queue has at least one order, the same condition as the
    // Print button.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_print->isEnabled())
            cmdPrint_Click();
    });

    // The first load runs before the timer starts, so the first tick comes a full minute after the
    // dialog opens.
    Form_Load();
    m_timer->start();
}

void frmCommunication::Form_Load()
{
    // Print starts disabled; LoadDischargeQueue enables it again if any row comes back.
    m_print->setEnabled(false);
    ui::guard([this] { LoadDischargeQueue(QString()); });
}

void frmCommunication::formatGrid()
{
    for (int c = 1; c < m_grid->Cols(); ++c)
        m_grid->setCellFontBold(0, c, true);
    // Row 0 is the header, so Rows() > 1 means at least one order. The cursor goes to column 1, or
    // to column 0 when the grid has only one column.
    if (m_grid->Rows() > 1)
        m_grid->setRowCol(1, std::min(1, m_grid->Cols() - 1));
    // The loop stops at whichever is shorter, the width table or the grid's column count.
    for (int c = 0; c < int(std::size(kWidths)) && c < m_grid->Cols(); ++c)
        m_grid->setColWidth(c, kWidths[c]);
    ui::widenColumnsToContents(*m_grid);
}

void frmCommunication::LoadDischargeQueue(const QString &search)
{
    const db::Recordset rows = connection().execute(db::Statement("Billing..sp_BILLING_SearchDischargeNotices ?").arg(search));
    m_grid->setRecordset(rows);
    formatGrid();
    // Print is enabled only when at least one data row is bound; the grid itself is always
    // re-enabled.
    m_print->setEnabled(m_grid->Rows() > 1);
    m_grid->setEnabled(true);
}

void frmCommunication::reloadQueue()
{
    try {
        // The empty search ignores whatever txtSearch holds.
        LoadDischargeQueue(QString());
    } catch (const std::exception &) {
        // The rows stay as they were until a later reload succeeds.
    }
}

void frmCommunication::cmdPrint_Click()
{
    ui::Hourglass hourglass;
    db::Connection &c = connection();
    try {
        // Column 1 of the current row holds the admission number that every statement below uses.
        m_admission = m_grid->TextMatrix(m_grid->Row(), 1);
        const db::Recordset test = c.execute(db::Statement("Select Billing.dbo.fn_IsPatientCleared( ? ) IsCleared").arg(m_admission));
        // Only an IsCleared of exactly 1 counts as cleared. No row, a null, 0 or any other number
        // all lead to the warning.
        const bool cleared = !test.eof() && !test.isNull(QStringLiteral("IsCleared")) && test.value(QStringLiteral("IsCleared")).toInt() == 1;
        if (!cleared) {
            // The busy cursor is restored before the message box so that the clerk can use the
            // dialog.
            hourglass.restore();
            ui::msgBox(QStringLiteral("Patient is not yet cleared by the Cost Centers.\n"
                                      "Execute AUTO CLEARING or CALL the Cost Centers to clear the patient."),
                       ui::Icon::Critical, QStringLiteral("Important!"));
        } else {
            // The right check runs first inside the transaction. If it or any of the three
            // procedures throws, control leaves for the catch below, and no report is opened.
            core::inTransaction(c, [&] {
                core::RequireRight(c, core::Save::Hbps);
                const QString employee = core::g().CurrentUser->employeecode();
                c.execute(db::Statement("Billing..sp_Billing_UpdatePrintingDate ?, ?").arg(m_admission).arg(employee));
                c.execute(db::Statement("Billing..sp_Billing_UpdateStatusHBPS ?").arg(m_admission));
                c.execute(db::Statement("Billing..sp_BILLING_AutoClearNotices ?, ?").arg(m_admission).arg(employee));
            });
            // The report file is found under the configured reports path; the admission number and
            // Address1 are passed in that order.
            reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\HBPSCommunication.rpt"),
                                {m_admission, core::g().Address1});
            hourglass.restore();
            reports::ShowReport(false, QStringLiteral("HBPS"), false, true);
        }
    } catch (const std::exception &e) {
        hourglass.restore();
        ui::msgBox(errorText(e), ui::Icon::Critical, QStringLiteral("Error"));
        // An error skips the reload, so the grid keeps its rows and the cursor as they were.
        return;
    }
    // The queue is reloaded after a print and also after the not-cleared warning.
    reloadQueue();
}

bool frmCommunication::event(QEvent *e)
{
    // Each activation reloads the whole queue before Qt handles the event.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

bool frmCommunication::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Down always moves focus to the grid when it has an order, and is consumed even when it
        // has none.
        if (watched == m_search && key == Qt::Key_Down) {
            if (m_grid->Rows() > 1)
                m_grid->setFocus();
            return true;
        }
        // Enter in the grid prints the current row, as a double-click does. The key is consumed
        // either way, so it never reaches the grid.
        if (watched == m_grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (m_print->isEnabled())
                cmdPrint_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace notices
