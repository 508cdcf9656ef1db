/*
 * Runs the caller's statement as a searchable list and returns columns of the row the clerk picks.
 * Before calling showModal, the caller sets a caption, a statement template, the criteria and
 * whether searching is disabled; showModal runs Form_Load and then shows the dialog. Each edit the
 * clerk types becomes the new criteria, and FillList reruns the statement built by
 * searchStatement. Moving through the grid copies column 1 of the current row into the box, and
 * m_filling suppresses that copy while the grid is being refilled. Pick stores column 2 as the
 * result code, plus extra columns for two captions, and sets m_valid; reject clears it.
 */
#include "frmSearch.h"

#include "LookupSupport.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lookup {

// Copies the SQL and each bound value in order. Only text values that contain "##" are rewritten,
// at every occurrence: with criteria "AB", the value "##%" becomes "AB%". Numbers and other kinds
// of value pass through unchanged.
db::Statement searchStatement(const db::Statement &query, const QString &criteria)
{
    db::Statement statement(query.sql());
    for (const db::SqlValue &v : query.values()) {
        if (v.kind() == db::SqlValue::Kind::Text && v.textValue().contains(QLatin1String("##")))
            statement.value(db::SqlValue::text(QString(v.textValue()).replace(QLatin1String("##"), criteria)));
        else
            statement.value(v);
    }
    return statement;
}

frmSearch::frmSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    m_sTitle = new QLabel(this);
    m_sTitle->setObjectName(QStringLiteral("lblSTitle"));
    m_sTitle->hide();  // the title's shadow
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    // The visible title is bold and 1.3 times the default point size.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    layout->addWidget(m_sTitle);
    layout->addWidget(m_title);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearchStr"));
    layout->addWidget(m_search);

    auto *frame = new QGroupBox(QStringLiteral("Records List"), this);
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_grid = addRecordGrid(frame, frameLayout, "grdDispWindow");
    layout->addWidget(frame, 1);

    std::tie(m_select, m_cancel) = addSelectCancel(this, layout, "cmdSelect", "cmdCancel");

    m_keys = pickListKeys(this, m_search);

    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
    // Only the clerk's own typing searches; text put in by moving through the list does not.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        ui::guard([this, text] {
            // Kept in m_criteria so that Criteria() still gives the last typed text after the
            // dialog closes.
            m_criteria = text;
            FillList();
        });
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // During FillList, setRecordset and setRowCol move the current cell; without this check
        // the refill would overwrite what the clerk is typing. Header rows are skipped as well.
        if (m_filling || row < m_grid->FixedRows())
            return;
        m_search->setText(cell(row, 1));
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A double-click picks only when rows exist (Select is enabled) and the click is on a data
        // row.
        if (m_select->isEnabled() && row >= m_grid->FixedRows())
            ui::guard([this] { Pick(); });
    });
    connect(m_select, &QPushButton::clicked, this, [this] { ui::guard([this] { Pick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &frmSearch::reject);
}

frmSearch::~frmSearch() = default;

frmSearch &frmSearch::instance() { return programInstance<frmSearch>(); }

bool frmSearch::showModal()
{
    Form_Load();
    ui::execModal(*this);
    return m_valid;
}

void frmSearch::Form_Load()
{
    // Only m_valid is reset; the result strings keep the previous pick until Pick overwrites them.
    m_valid = false;
    setWindowTitle(m_searchCaption);
    m_sTitle->setText(m_searchCaption);
    m_title->setText(m_searchCaption);
    // clear() does not emit textEdited, so no search runs here; the first list uses the criteria
    // the caller set.
    m_search->clear();
    m_search->setEnabled(!m_disableSearch);
    if (m_disableSearch) {
        // Nothing to pick from: no list of an earlier showing is left behind.
        m_filling = true;
        // Only the header row with one fixed column remains.
        m_grid->setFixedCols(1);
        m_grid->setRows(1);
        m_filling = false;
        m_select->setEnabled(false);
    } else {
        FillList();
    }
}

void frmSearch::FillList()
{
    // The query runs before m_filling is raised. If it throws, the grid keeps its earlier rows and
    // the flag stays false.
    const db::Recordset records = sharedConnection().execute(searchStatement(m_query, m_criteria));
    m_filling = true;
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setRecordset(records);
    m_grid->setColWidth(0, 240);
    ui::widenColumnsToContents(*m_grid);
    // Column 0 is the fixed column, so bolding of the header starts at column 1.
    for (int c = 1; c < m_grid->Cols(); ++c)
        m_grid->setCellFontBold(0, c, true);
    // Makes the first data row current, so Select picks the top row until the clerk moves. Because
    // m_filling is still set, the box keeps the typed text.
    if (hasRows() && m_grid->Cols() > 1)
        m_grid->setRowCol(1, 1);
    m_filling = false;
    m_select->setEnabled(hasRows());
}

bool frmSearch::hasRows() const { return m_grid->Rows() > m_grid->FixedRows(); }

QString frmSearch::cell(int row, int col) const
{
    // Out-of-range cells read as empty, so a list with fewer than four columns yields empty extra
    // results rather than a failure.
    if (row < 0 || row >= m_grid->Rows() || col < 0 || col >= m_grid->Cols())
        return QString();
    return m_grid->TextMatrix(row, col);
}

int frmSearch::firstVisibleRow() const
{
    // Finds the first data row that RowIsVisible reports and whose top is not above the viewport,
    // which is the top row of the scrolled view.
    for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r)
        if (m_grid->RowIsVisible(r) && m_grid->rowViewportPosition(r) >= 0)
            return r;
    // With no such row, for example an empty list, the first data row index is returned.
    return m_grid->FixedRows();
}

void frmSearch::Pick()
{
    if (!hasRows())
        return;
    const int row = m_grid->Row();
    m_resultCode = cell(row, 2);
    // Compared in upper case, so "List of Barangays" also fills the barangay results.
    const QString title = m_searchCaption.toUpper();
    if (title == QLatin1String("LIST OF BARANGAYS")) {
        m_barangay = cell(row, 1);
        m_collectorID = cell(row, 3);
    } else if (title == QLatin1String("LIST OF COLLECTORS")) {
        m_collectorName = cell(row, 1);
        m_functionType = cell(row, 3);
    }
    m_valid = true;
    accept();
}

void frmSearch::reject()
{
    // Cancel and every other path through reject leave Valid() false.
    m_valid = false;
    QDialog::reject();
}

void frmSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_disableSearch)
        m_grid->setFocus();
    else
        m_search->setFocus();
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::FocusIn) {
        // Selects all text on focus, so new typing replaces it. Returning false lets the focus
        // event continue.
        m_search->selectAll();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_search) {
        if (key->key() == Qt::Key_Down) {
            // Down moves into the list at the top visible row, keeping the current column.
            if (hasRows() && m_grid->Cols() > 1)
                m_grid->setRowCol(firstVisibleRow(), m_grid->Col());
            m_grid->setFocus();
            return true;
        }
        if (enter) {
            // Enter in the box picks the top visible row rather than the current one. With no
            // rows, the key is swallowed and nothing happens.
            if (hasRows()) {
                if (m_grid->Cols() > 1)
                    m_grid->setRowCol(firstVisibleRow(), m_grid->Col());
                ui::guard([this] { Pick(); });
            }
            return true;
        }
    } else if (watched == m_grid && enter) {
        // Enter on the list picks the current row only while Select is enabled; the key is
        // consumed either way.
        if (m_select->isEnabled())
            ui::guard([this] { Pick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
