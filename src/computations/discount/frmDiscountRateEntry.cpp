/*
 * Edits the billing discount rates in a grid, changing cells through one line edit laid over the
 * current cell. The first show loads the rates from the database. Every show or activation puts
 * the editor back on the remembered cell, intCurrentRow and intCurrentCol. Typing writes straight
 * into that cell, and arrow and Enter keys move the editor with wrap-around. Save sends each row's
 * code and its five rate cells in one transaction and closes the window only when all of them went
 * through.
 */
#include "frmDiscountRateEntry.h"

#include "computations/WindowSupport.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <exception>

namespace computations {

namespace {
// Earlier columns never get the editor: column 0 is the fixed column, and grdEntry_Click refuses
// columns 1 and 2.
constexpr int kFirstRateCol = 3;
// Widths for the eight columns, in the grid's own units; the zero width keeps fixed column 0 out
// of sight. Form_Load takes the column count from this table's size.
const int kWidths[] = {0, 1200, 3500, 800, 800, 800, 800, 800};
} // namespace

frmDiscountRateEntry::frmDiscountRateEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDiscountRateEntry"));
    // Titled as its heading.
    setWindowTitle(QStringLiteral("Discount Rates Entry"));
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    for (const char *name : {"lblTitle", "lblSTitle"}) {
        auto *title = new QLabel(QStringLiteral("Discount Rates Entry"), this);
        title->setObjectName(QString::fromLatin1(name));
        layout->addWidget(title);
    }
    auto *hint = new QLabel(
        QStringLiteral("Click on the rows you want to edit then Click Save to save any changes or Exit to close form."), this);
    hint->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(hint);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    auto *frameLayout = new QVBoxLayout(m_frame);
    m_grid = new ui::FlexGrid(m_frame);
    m_grid->setObjectName(QStringLiteral("grdEntry"));
    frameLayout->addWidget(m_grid);
    m_entry = new QLineEdit(m_frame);
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->hide();
    layout->addWidget(m_frame, 1);

    auto *buttons = new QHBoxLayout;
    m_cmdSave = addButton(this, QStringLiteral("&Save"), "cmdSave");
    m_cmdClose = addButton(this, QStringLiteral("&Close"), "cmdClose");
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdClose);
    layout->addLayout(buttons);

    // The filter lets txtEntry_KeyDown take arrow and Enter keys before the line edit sees them.
    m_entry->installEventFilter(this);
    // What is typed reaches the cell at once, so a click or Save right after a key keeps it.
    connect(m_entry, &QLineEdit::textChanged, this, [this](const QString &text) {
        // m_positioning is set while PositionRateEditor loads a cell's text into the box, so that
        // load is not written back. The bounds check keeps a stale position from writing outside
        // the grid.
        if (!m_positioning && hasRows() && intCurrentRow < m_grid->Rows() && intCurrentCol < m_grid->Cols())
            m_grid->setTextMatrix(intCurrentRow, intCurrentCol, text);
    });
    connect(m_grid, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { grdEntry_Click(); }); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDiscountRateEntry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading runs on the first show only. Form_Activate runs on every show, so the editor lands
    // on the remembered cell each time the window appears.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
    }
    ui::guard([this] { Form_Activate(); });
}

bool frmDiscountRateEntry::event(QEvent *event)
{
    // Returning to the window lays the editor over the cell again; before the first load there is
    // no grid content to position on.
    if (event->type() == QEvent::WindowActivate && m_loaded)
        ui::guard([this] { Form_Activate(); });
    return QDialog::event(event);
}

void frmDiscountRateEntry::Form_Load()
{
    // Each load starts the editor at the first data row's first rate cell.
    intCurrentRow = 1;
    intCurrentCol = kFirstRateCol;
    const db::Recordset rates = connection().execute(db::Statement("Billing..sp_Billing_Load_DiscountRates"));
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setCols(int(std::size(kWidths)));
    for (int c = 0; c < int(std::size(kWidths)); ++c)
        m_grid->setColWidth(c, kWidths[c]);
    m_grid->setRecordset(rates);
}

bool frmDiscountRateEntry::hasRows() const { return m_grid->Rows() > m_grid->FixedRows(); }

void frmDiscountRateEntry::Form_Activate()
{
    // An empty list leaves nothing to edit.
    if (!hasRows()) {
        m_entry->hide();
        return;
    }
    m_entry->show();
    PositionRateEditor(intCurrentCol, intCurrentRow);
}

void frmDiscountRateEntry::PositionRateEditor(int intCol, int intRow)
{
    // The flag is restored when this returns, including when an exception leaves it.
    const QScopedValueRollback<bool> positioning(m_positioning, true);
    m_grid->setRowCol(intRow, intCol);
    intCurrentRow = intRow;
    intCurrentCol = intCol;
    const QRect cell = m_grid->cellRect(intRow, intCol);
    // The cell rectangle is shifted by the grid's place in the frame, because the editor is a
    // child of the frame rather than of the grid.
    m_entry->setGeometry(QRect(m_grid->geometry().topLeft() + cell.topLeft(), cell.size()));
    m_entry->raise();
    m_entry->setText(m_grid->TextMatrix(intRow, intCol));
    m_entry->selectAll();
    m_entry->setFocus();
}

void frmDiscountRateEntry::grdEntry_Click()
{
    const int col = m_grid->Col();
    // Clicks on columns 1 and 2, or on an empty list, leave the editor where it was.
    if (col == 1 || col == 2 || !hasRows())
        return;
    m_entry->show();
    PositionRateEditor(col, m_grid->Row());
}

bool frmDiscountRateEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entry && event->type() == QEvent::KeyPress)
        return txtEntry_KeyDown(static_cast<QKeyEvent *>(event)->key());
    return QDialog::eventFilter(watched, event);
}

bool frmDiscountRateEntry::txtEntry_KeyDown(int key)
{
    if (!hasRows())
        return false;
    const int lastRow = m_grid->Rows() - 1;
    const int lastCol = m_grid->Cols() - 1;
    int row = intCurrentRow;
    int col = intCurrentCol;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Moves wrap. Down from the last row goes to row 1, and Up from row 1 goes to the last
        // row. With eight columns, Right from column 7 returns to column 3, and Left from column 3
        // goes to column 7.
        row = row >= lastRow ? 1 : row + 1;
        break;
    case Qt::Key_Up:
        row = row <= 1 ? lastRow : row - 1;
        break;
    case Qt::Key_Right:
        col = col >= lastCol ? kFirstRateCol : col + 1;
        break;
    case Qt::Key_Left:
        col = col <= kFirstRateCol ? lastCol : col - 1;
        break;
    default:
        // Any other key reaches the line edit as ordinary typing.
        return false;
    }
    // The box's text is stored before the move, so the cell keeps it even if textChanged skipped
    // the write.
    m_grid->setTextMatrix(intCurrentRow, intCurrentCol, m_entry->text());
    PositionRateEditor(col, row);
    return true;
}

void frmDiscountRateEntry::cmdSave_Click()
{
    // Declared outside the transaction so that, after a failure, it names the row whose update
    // threw, and the editor is put back there; a failure before the loop leaves it at row 1.
    int row = 1;
    try {
        // Every row or none: a refused row leaves the rates as they were.
        core::inGatedTransaction(connection(), core::Save::Discount, [&] {
            for (; row < m_grid->Rows(); ++row)
                connection().execute(db::Statement("Billing..sp_Billing_Update_DiscountRates ?,?,?,?,?,?")
                                         .arg(m_grid->TextMatrix(row, 1))
                                         .arg(m_grid->TextMatrix(row, 3))
                                         .arg(m_grid->TextMatrix(row, 4))
                                         .arg(m_grid->TextMatrix(row, 5))
                                         .arg(m_grid->TextMatrix(row, 6))
                                         .arg(m_grid->TextMatrix(row, 7)));
        });
    } catch (const std::exception &) {
        ui::msgBox(QStringLiteral("Error encountered while saving data. Please check the data entered."), ui::Buttons::OK,
                   ui::Icon::None, QStringLiteral("Message"));
        m_entry->show();
        PositionRateEditor(kFirstRateCol, row);
        return;
    }
    ui::msgBox(QStringLiteral("Successfully saved."), ui::Buttons::OK, ui::Icon::None, QStringLiteral("Message"));
    // Reached only when every row was saved.
    accept();
}

} // namespace computations
