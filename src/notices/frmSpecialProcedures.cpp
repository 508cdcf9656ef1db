/*
 * Lists the special-procedure charges of one admission or visit and lets the clerk edit the
 * specification of a selected line. The list loads on the first show, and again when the admission
 * number changes after that. A click copies the row into the item panel, enables the specification
 * box and, for a row with a reference number, enables Save. A blank specification is refused when
 * focus would move from the box to the list or Save, caught both by a mouse-press filter and by
 * the application's focus-change signal. Save writes through a stored procedure inside a gated
 * transaction, then clears the panel and reloads the list.
 */
#include "frmSpecialProcedures.h"

#include "CertificateWindows.h"
#include "core/Globals.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

namespace {

// Display fields for the selected row, set to plain text so that grid contents are never read as
// rich text.
QLabel *itemLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

// The widgets are created without a parent; adding them to the layouts below reparents them to the
// dialog.
frmSpecialProcedures::frmSpecialProcedures(QWidget *parent)
    : QDialog(parent), m_grid(new ui::FlexGrid), m_item(new QGroupBox(QStringLiteral("Item Information"))),
      m_revenueId(itemLabel("lblRevenueID")), m_revenueName(itemLabel("lblRevenueName")), m_refNum(itemLabel("lblRefNum")),
      m_transDate(itemLabel("lblTransdate")), m_quantity(itemLabel("lblQuantity")), m_amount(itemLabel("lblAmount")),
      m_userId(itemLabel("lblUserID")), m_specification(certificateBox("txtSpecification")),
      m_save(certificateButton(QStringLiteral("&Save"), "cmdSave")), m_exit(certificateButton(QStringLiteral("E&xit"), "cmdExit"))
{
    setObjectName(QStringLiteral("frmSpecialProcedures"));
    setWindowTitle(QStringLiteral("Special Procedures / Materials Specification"));
    m_grid->setObjectName(QStringLiteral("mshList"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_item->setObjectName(QStringLiteral("frameItem"));
    // The box accepts at most 50 characters.
    m_specification->setMaxLength(50);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *fields = new QGridLayout(m_item);
    const std::pair<const char *, QWidget *> rows[] = {
        {"Revenue ID", m_revenueId}, {"Revenue Name", m_revenueName}, {"Ref. No.", m_refNum}, {"Trans. Date", m_transDate},
        {"Quantity", m_quantity},    {"Amount", m_amount},            {"Encoder", m_userId},  {"Specification", m_specification}};
    int r = 0;
    for (const auto &[caption, w] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(w);
        // Two caption and field pairs per layout row: entry r goes to row r/2, caption column
        // (r%2)*2. Example: Quantity, r=4, lands in row 2, columns 0 and 1; Amount, r=5, in row 2,
        // columns 2 and 3.
        fields->addWidget(label, r / 2, (r % 2) * 2);
        fields->addWidget(w, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    layout->addWidget(m_item);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);
    resize(1000, 520);

    // A click on the list or Save leaves the focus where it is, so the box's check runs first.
    m_grid->setFocusPolicy(Qt::TabFocus);
    m_save->setFocusPolicy(Qt::TabFocus);
    m_grid->viewport()->installEventFilter(this);
    m_save->installEventFilter(this);
    // Covers the keyboard path, such as Tab into the list or Save. A mouse click does not move the
    // focus there, so that path goes through the event filter instead.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old == m_specification && (now == m_grid || now == m_save))
            specificationValidates();
    });
    connect(m_grid, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { mshList_Click(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Starts with an empty list, a disabled item panel and a disabled Save; data loads on the
    // first show.
    InitializeGrid();
    ClearItem();
    m_save->setEnabled(false);
}

void frmSpecialProcedures::setAdmissionNumber(const QString &value)
{
    // Setting the same number again does nothing. Before the first show only the value is stored,
    // and showEvent loads it.
    const bool other = value != m_admission;
    m_admission = value;
    if (m_loaded && other)
        ui::guard([this] {
            ClearItem();
            m_save->setEnabled(false);
            InitializeGrid();
            LoadSpecialProcedures();
        });
}

void frmSpecialProcedures::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loads once; later shows keep the list, and a change of admission is handled by
    // setAdmissionNumber.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { LoadSpecialProcedures(); });
    }
}

bool frmSpecialProcedures::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true drops the press, so no row click or Save click happens while the focused box
    // is blank. The check has already warned and put the focus back in the box.
    if ((watched == m_grid->viewport() || watched == m_save)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && m_specification->hasFocus() && !specificationValidates())
        return true;
    return QDialog::eventFilter(watched, event);
}

bool frmSpecialProcedures::specificationValidates()
{
    // A disabled box, which means no row is picked, always passes.
    if (!m_specification->isEnabled() || !m_specification->text().trimmed().isEmpty())
        return true;
    ui::msgBox(QStringLiteral("Blank specification is not allowed."), ui::Icon::Critical, QStringLiteral("Warning"));
    m_specification->setFocus();
    return false;
}

void frmSpecialProcedures::InitializeGrid()
{
    m_grid->setCols(9);
    // Keeps at least one data row under the single fixed header row.
    if (m_grid->Rows() < 2)
        m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setFormatString(QStringLiteral(
        " Revenue ID | Ref. No. | Amount | User ID | Quantity | Revenue Name | Trans. Date | Specification | Request No. "));
    // Zero widths hide User ID, Revenue Name and Request No.; mshList_Click still reads them from
    // the hidden cells 3, 5 and 8.
    const int widths[] = {1200, 1200, 1200, 0, 800, 0, 1300, 4000, 0};
    for (int c = 0; c < 9; ++c)
        m_grid->setColWidth(c, widths[c]);
    // Right-aligns the Amount column, column 2, in the cells that exist now, so this has to run
    // again after each load.
    for (int row = 0; row < m_grid->Rows(); ++row)
        if (QTableWidgetItem *cell = m_grid->item(row, 2))
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmSpecialProcedures::LoadSpecialProcedures()
{
    ui::Hourglass hourglass;
    // Dereferences CurrentUser, so a current user must be set before the list loads.
    const db::Recordset rows = core::g().CurrentUser->SQLConnection().execute(
        db::Statement("Billing..spPars_SearchSpecialProcedures ?").arg(m_admission));
    if (rows.eof()) {
        // Nothing to list: one empty row stays.
        m_grid->setRows(2);
        for (int c = 0; c < m_grid->Cols(); ++c)
            m_grid->setTextMatrix(1, c, QString());
        return;
    }
    // setRecordset replaces the rows, so InitializeGrid runs after it to reapply the column count,
    // widths and alignment.
    m_grid->setRecordset(rows);
    InitializeGrid();
}

void frmSpecialProcedures::ClearItem()
{
    for (QLabel *l : {m_revenueId, m_revenueName, m_refNum, m_transDate, m_quantity, m_amount, m_userId})
        l->clear();
    // Clears the hidden request number too, so a later save cannot carry an earlier row's number.
    m_requestNumber.clear();
    m_specification->clear();
    m_specification->setEnabled(false);
    m_item->setEnabled(false);
}

void frmSpecialProcedures::mshList_Click()
{
    const int row = m_grid->Row();
    // Clicks on the header row are ignored.
    if (row < m_grid->FixedRows())
        return;
    auto cell = [&](int c) { return m_grid->TextMatrix(row, c); };
    m_revenueId->setText(cell(0));
    m_refNum->setText(cell(1));
    m_amount->setText(core::formatNumber(core::ToDouble(cell(2)), QStringLiteral("#,##0.00")));
    m_userId->setText(cell(3));
    m_quantity->setText(cell(4));
    m_revenueName->setText(cell(5));
    m_transDate->setText(cell(6));
    m_specification->setText(cell(7));
    m_requestNumber = cell(8);
    // The empty row of an admission without special procedures has nothing to save.
    m_save->setEnabled(!cell(1).isEmpty());
    m_specification->setEnabled(true);
    m_item->setEnabled(true);
    m_specification->setFocus();
}

void frmSpecialProcedures::cmdSave_Click()
{
    const QString specification = m_specification->text().trimmed();
    // A blank specification or no selected line ends the save without a message.
    if (specification.isEmpty() || m_refNum->text().isEmpty())
        return;
    {
        ui::Hourglass hourglass;
        db::Connection &c = core::g().CurrentUser->SQLConnection();
        // The gate is the Save property, so which right the save is checked against depends on the
        // entry that opened the window.
        core::inGatedTransaction(c, m_gateSave, [&] {
            c.execute(db::Statement("Billing..spPars_SaveSpecialProcedureSpecification ?,?,?,?,?,?")
                          .arg(m_admission)
                          .arg(m_refNum->text())
                          .arg(specification)
                          .arg(m_revenueId->text())
                          .num(core::ToDouble(m_amount->text()))
                          .arg(m_requestNumber));
        });
    }
    // Reached only when the transaction returns normally; the panel is then cleared and the list
    // reloaded to show the saved text.
    ui::msgBox(QStringLiteral("Specification is successfully saved."), ui::Icon::Information, QStringLiteral("Message"));
    ClearItem();
    InitializeGrid();
    LoadSpecialProcedures();
    m_save->setEnabled(false);
}

// The focus moves while the window is taken apart; its check must not run on a half-gone window.
frmSpecialProcedures::~frmSpecialProcedures() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

} // namespace notices
