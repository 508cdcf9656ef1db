/*
 * Shows the posted-charge pick list and returns the chosen line. showModal runs Form_Load, which
 * executes the caller's statement on the shared connection and fills the grid, then runs the
 * dialog modally and answers m_valid. Pick copies columns 2 to 9 of the current row into the
 * results and accepts; reject clears m_valid. Keys pressed in the grid are filtered: Enter picks,
 * and printable characters build m_typed, which findTyped uses to move to a matching line.
 */
#include "frmChargeSearcher.h"

#include "LookupSupport.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace lookup {

namespace {
constexpr int kColumns = 10;  // the marker column and nine of the statement's
}

frmChargeSearcher::frmChargeSearcher(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChargeSearcher"));
    resize(720, 420);
    auto *layout = new QVBoxLayout(this);
    m_sTitle = new QLabel(this);
    m_sTitle->setObjectName(QStringLiteral("lblSTitle"));
    // Kept as a hidden label that carries the same caption as the title.
    m_sTitle->hide();  // the title's shadow
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    layout->addWidget(m_sTitle);
    layout->addWidget(m_title);

    auto *frame = new QGroupBox(QStringLiteral("Records List"), this);
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_grid = addRecordGrid(frame, frameLayout, "grdDispWindow");
    layout->addWidget(frame, 1);

    std::tie(m_select, m_cancel) = addSelectCancel(this, layout, "cmdSelect", "cmdCancel");

    m_keys = pickListKeys(this, nullptr);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Header-row clicks are ignored, and a disabled Select means the list has no lines.
        if (m_select->isEnabled() && row >= m_grid->FixedRows())
            ui::guard([this] { Pick(); });
    });
    connect(m_select, &QPushButton::clicked, this, [this] { ui::guard([this] { Pick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &frmChargeSearcher::reject);
}

frmChargeSearcher::~frmChargeSearcher() = default;

frmChargeSearcher &frmChargeSearcher::instance() { return programInstance<frmChargeSearcher>(); }

bool frmChargeSearcher::showModal()
{
    Form_Load();
    ui::execModal(*this);
    return m_valid;
}

void frmChargeSearcher::Form_Load()
{
    // Reset on each load because the single instance is reused.
    m_valid = false;
    m_typed.clear();
    const db::Recordset records = sharedConnection().execute(m_query);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setRecordset(records);
    m_select->setEnabled(hasRows());
    setWindowTitle(m_searchCaption);
    m_sTitle->setText(m_searchCaption);
    m_title->setText(m_searchCaption);
    // Set after the recordset so the grid ends with ten columns whatever the statement returned.
    m_grid->setCols(kColumns);
    m_grid->setColWidth(0, 240);
    for (int c = 1; c < kColumns; ++c) {
        m_grid->setCellFontBold(0, c, true);
        if (c != 7 && c != 8)
            m_grid->setColWidth(c, c == 3 ? 3600 : 1400);
    }
    // Room and requesting doctor get width zero, hidden from view but still read by Pick.
    m_grid->setColWidth(7, 0);
    m_grid->setColWidth(8, 0);
    ui::widenColumnsToContents(*m_grid);
    // Starts on the first data line, in the first non-fixed column.
    if (hasRows())
        m_grid->setRowCol(1, 1);
}

bool frmChargeSearcher::findTyped(const QString &text)
{
    m_typed = text;
    if (text.isEmpty())
        return true;
    // Every line's item code is tried before any name, so a code match further down beats a name
    // match higher up: with "AM" typed, a line coded AMX wins over an earlier line named
    // Amoxicillin.
    for (const int column : {2, 3})
        for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r)
            if (m_grid->TextMatrix(r, column).trimmed().startsWith(text, Qt::CaseInsensitive)) {
                m_grid->setRowCol(r, m_grid->Col());
                return true;
            }
    // A failed search forgets the typing, so the next key starts anew.
    m_typed.clear();
    return false;
}

bool frmChargeSearcher::hasRows() const { return m_grid->Rows() > m_grid->FixedRows(); }

void frmChargeSearcher::Pick()
{
    if (!hasRows())
        return;
    const int row = m_grid->Row();
    m_itemID = m_grid->TextMatrix(row, 2);
    m_itemName = m_grid->TextMatrix(row, 3);
    // Rounded to the nearest whole number under the current rounding mode, half to even by
    // default: a parsed 2.5 becomes 2.
    m_quantity = int(std::nearbyint(core::ToDouble(m_grid->TextMatrix(row, 4))));
    m_amount = core::ToCurrency(m_grid->TextMatrix(row, 5));
    m_refnum = m_grid->TextMatrix(row, 6);
    m_roomID = m_grid->TextMatrix(row, 7);
    m_requestDocID = m_grid->TextMatrix(row, 8);
    m_accountNum = m_grid->TextMatrix(row, 9);
    // Set before accept so showModal answers true.
    m_valid = true;
    accept();
}

void frmChargeSearcher::reject()
{
    m_valid = false;
    QDialog::reject();
}

void frmChargeSearcher::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the grid because the key filter is installed only there.
    m_grid->setFocus();
}

bool frmChargeSearcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_select->isEnabled())
                ui::guard([this] { Pick(); });
            // Enter is consumed even when there is nothing to pick.
            return true;
        }
        // A typed item code finds its line; a letter that no line follows starts the search anew.
        const auto *typed = static_cast<QKeyEvent *>(event);
        const QString text = typed->text();
        if (!(typed->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text.at(0).isPrint()) {
            // With "AB" typed and no line beginning "ABX", the X alone is searched.
            if (!findTyped(m_typed + text))
                findTyped(text);
            return true;
        }
        if (key == Qt::Key_Backspace && !m_typed.isEmpty()) {
            // If the shortened text finds no line, findTyped clears the typing.
            findTyped(m_typed.chopped(1));
            return true;
        }
        // Shift held for a capital is part of the typing.
        if (!ui::isModifierKey(key))
            m_typed.clear();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
