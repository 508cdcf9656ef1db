/*
 * Lets the clerk pick one bill of a doctor from a list filled by a stored procedure, and hands the
 * bill's identifier to the rest of the program through the global SelectedDoctorBillID. Form_Load
 * clears that global and runs a first search with the doctor code held in m_lookupType and the
 * preset search text. The Search button, or Enter in the box, reruns SearchDoctorBills with the
 * typed text, which refills the grid and enables the grid and Select only when rows came back.
 * SelectBill copies column 2 of the current row into the global and accepts. The event filter
 * sends keys pressed in the box to the search, and keys pressed in the list to listKey.
 */
#include "frmLookupDocBill.h"

#include "LookupSupport.h"
#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace lookup {

frmLookupDocBill::frmLookupDocBill(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLookupDocBill"));
    resize(560, 400);
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    searchRow->addWidget(m_search, 1);
    m_searchButton = new QPushButton(QStringLiteral("Search"), this);
    m_searchButton->setObjectName(QStringLiteral("cmdSearch"));
    searchRow->addWidget(m_searchButton);
    layout->addLayout(searchRow);

    m_grid = addRecordGrid(this, layout, "grdLookup");

    std::tie(m_select, m_cancel) = addSelectCancel(this, layout, "cmdOptions(1)", "cmdOptions(0)");
    // Keeps the Search button from becoming the default button when it has focus; Enter in the
    // search box is turned into a search by the event filter instead.
    m_searchButton->setAutoDefault(false);

    m_keys = pickListKeys(this, m_search);

    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    // A click on the header row is ignored; a click on a data row picks that bill at once.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= m_grid->FixedRows())
            SelectBill();
    });
    connect(m_select, &QPushButton::clicked, this, &frmLookupDocBill::SelectBill);
    connect(m_cancel, &QPushButton::clicked, this, &frmLookupDocBill::reject);
}

frmLookupDocBill::~frmLookupDocBill() = default;

void frmLookupDocBill::Form_Load()
{
    blnExactMatch = false;
    // Cleared up front, so closing with Cancel leaves the identifier empty.
    core::g().SelectedDoctorBillID = QString();
    setWindowTitle(QStringLiteral("Professional Fee"));
    m_search->setText(m_searchString);
    // The doctor code is sent as its decimal text, in the same form cmdSearch_Click uses.
    SearchDoctorBills(QString::number(m_lookupType), m_searchString);
}

bool frmLookupDocBill::SearchDoctorBills(const QString &doctorCode, const QString &searchText)
{
    // Emptied before the call, so a failed call leaves no rows of the previous search in
    // m_records.
    m_records = db::Recordset();
    try {
        m_records = sharedConnection().execute(
            db::Statement("Build_File..sp_Bui_SearchDoctorBill ?, ?").arg(doctorCode).arg(searchText));
    } catch (const std::exception &e) {
        // A DbError shows the database's own description; any other exception shows its what()
        // text.
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        ui::msgBox(dbError ? dbError->description() : QString::fromUtf8(e.what()), ui::Buttons::OK);
        // The list of an earlier search does not answer this one: nothing is left to pick.
        m_grid->setRows(m_grid->FixedRows());
        setListEnabled(false);
        return false;
    }
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setRecordset(m_records);
    for (int c = 0; c < m_grid->Cols(); ++c)
        m_grid->setCellFontBold(0, c, true);
    // With zero rows the grid and Select are disabled and false is returned, and cmdSearch_Click
    // then sends focus back to the search box.
    const bool found = m_records.recordCount() > 0;
    setListEnabled(found);
    return found;
}

void frmLookupDocBill::setListEnabled(bool on)
{
    m_grid->setEnabled(on);
    m_select->setEnabled(on);
}

void frmLookupDocBill::cmdSearch_Click()
{
    if (SearchDoctorBills(QString::number(m_lookupType), m_search->text()))
        m_grid->setFocus();
    else
        m_search->setFocus();
}

void frmLookupDocBill::SelectBill()
{
    // Enter on the list and a cell click both reach here; a disabled Select button marks a list
    // with nothing to pick, so nothing happens.
    if (!m_select->isEnabled())
        return;
    const int row = m_grid->Row();
    // Column 2 holds the bill identifier. If the header row is current, or the list has fewer than
    // three columns, nothing is chosen and the dialog stays open.
    if (row < m_grid->FixedRows() || m_grid->Cols() < 3)
        return;
    core::g().SelectedDoctorBillID = m_grid->TextMatrix(row, 2);
    accept();
}

void frmLookupDocBill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base showEvent, so the box gets it each time the dialog appears.
    m_search->setFocus();
}

bool frmLookupDocBill::listKey(int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        SelectBill();
        return true;
    }
    // Backspace in the list edits the search box without searching: for example "ABC " is trimmed
    // to "ABC" and becomes "AB".
    if (key == Qt::Key_Backspace) {
        QString text = m_search->text().trimmed();
        text.chop(1);
        m_search->setText(text);
        return true;
    }
    const QString upper = text.toUpper();
    // A single letter typed in the list starts a new search text: 'm' replaces the box's text with
    // "M" and leaves the cursor after it. Digits and other keys fall through.
    if (upper.size() == 1 && upper[0] >= u'A' && upper[0] <= u'Z') {
        m_search->setFocus();
        m_search->setText(upper);
        m_search->setCursorPosition(1);
        return true;
    }
    // Arrows and other keys are left to the grid's own handling.
    return false;
}

bool frmLookupDocBill::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_search) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The Search button is the default while the search box has the focus.
            ui::guard([this] { cmdSearch_Click(); });
            return true;
        }
        // Down moves from the box into the list.
        if (key->key() == Qt::Key_Down) {
            m_grid->setFocus();
            return true;
        }
    } else if (watched == m_grid) {
        return listKey(key->key(), key->text());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
