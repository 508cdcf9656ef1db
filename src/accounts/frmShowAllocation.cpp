/*
 * Lists allocated payments (lump-sum deposits) from a stored procedure filtered by the O.R. number
 * box and the form type. Picking one records its account, company, amount, check and O.R. number.
 * A search by last name, hospital # or admission # then lists the patients under that account in a
 * PatientGrid, which reads its rows in batches. Select takes the picked deposit and the current
 * patient row, opens the allocation dialog modally with them, and reloads the deposit list when it
 * returns. m_gridState tracks whether the patient grid is unsearched, filled or found nothing, and
 * decides which message a failed pick shows. Enter in the last-name box, the deposit list and the
 * patient grid goes through the event filter, which moves the focus and runs the matching action.
 */
#include "frmShowAllocation.h"

#include "platform/ui/ColumnWidths.h"
#include "platform/ui/LeaveCheck.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "grid/ResultRows.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

// One deposit-list column: its heading, its width in twips (turned into pixels by
// ui::pixelsFromTwips) and the result field its cell text is read from.
struct DepositColumn {
    const char *header;
    int twips;
    const char *field;
};
// The order here is the column order of lvwLookUp. FormatLists and LoadData both loop over exactly
// eight entries, so the array must keep eight.
const DepositColumn kDepositColumns[] = {
    {"OR #", 1500, "ORNum"},      {"Account #", 1500, "AccountNum"}, {"Company", 3000, "Company"},
    {"Date", 1500, "TransDate"},  {"Check #", 1500, "CheckNum"},     {"Amount", 1500, "Amount"},
    {"Collector ID", 1500, "CollectorID"}, {"Company ID", 1000, "CompanyID"}};
// Positions in kDepositColumns read back by GetSelectedPayment; each must match its entry there,
// e.g. ColAmount = 5 is "Amount" and ColCompanyID = 7 is "Company ID".
enum DepositCol { ColOR = 0, ColAccount = 1, ColCheck = 4, ColAmount = 5, ColCompanyID = 7 };

// Shown both when no deposit row is current and when a patient search on the picked deposit found
// nothing.
const QString kPickDeposit = QStringLiteral("Please select Allocated Payment above!\nNote: Be sure you have searched records");
const QString kPickPatient = QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records");

// True only for a key press of Return or the keypad Enter; key releases and every other event
// answer false.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The rows of the patient grid: a blank fixed column, then the result's columns.
class PatientRows : public ui::ResultRows {
public:
    using ui::ResultRows::ResultRows;

    // Shown as the header row and one blank row until a search fills it.
    bool blank() const { return m_blank; }
    // The flag change is wrapped in a model reset so that attached views ask again for row counts
    // and cells; otherwise they would keep the old row count.
    void setBlank(bool blank)
    {
        beginResetModel();
        m_blank = blank;
        endResetModel();
    }
    // A blank grid reports one row, the empty row shown under the headings.
    int rows() const { return m_blank ? 1 : ResultRows::rowCount(); }
    // The procedure's eight columns; what follows them is its order, not shown.
    int columns() const { return kPatientColumns; }
    // Column 0 is the fixed column, so grid column n shows result column n - 1; e.g. cell(0, 2) is
    // resultText(0, 1).
    QString cell(int row, int column) const { return m_blank || column == 0 ? QString() : resultText(row, column - 1); }

    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : columns(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Section 0 and any section past the result's field count get an empty heading; e.g.
        // section 3 shows fieldName(2).
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section >= 1 && section <= fieldCount() ? fieldName(section - 1) : QString();
        return ResultRows::headerData(section, orientation, role);
    }

private:
    // The fixed column plus the procedure's eight columns; FormatLists sets widths for columns 0
    // through 8.
    static constexpr int kPatientColumns = 9;
    bool m_blank = true;
};

namespace {
// Rows read at a time; the first batch is at least a screenful.
constexpr int kFirstPatientRows = 64;
constexpr int kPatientBatchRows = 4096;
} // namespace

// The model is parented to the grid, so the grid's lifetime bounds it.
PatientGrid::PatientGrid(QWidget *parent) : QTableView(parent), m_rows(new PatientRows(this))
{
    setModel(m_rows);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list of rows to pick from: Tab goes on to the window's next control, never cell to cell.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Row height is the font height plus 4 pixels; read() divides the viewport by this same size
    // to count a screenful.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
}

PatientGrid::~PatientGrid() = default;

bool PatientGrid::read(db::Connection &connection, const db::Statement &statement)
{
    // E.g. a 300-pixel viewport with 20-pixel rows gives 16, so the first batch is max(64, 16) =
    // 64 rows. The max(1, …) keeps a zero section size from dividing by zero.
    const int screenful = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
    const bool wasBlank = m_rows->blank();
    // Blank mode is left before reading so that read rows can show; any exception restores the
    // earlier blank flag and is rethrown to the caller.
    m_rows->setBlank(false);
    try {
        m_rows->read(connection, statement, std::max(kFirstPatientRows, screenful), kPatientBatchRows, [this] {
            // The callback makes the first row current at column 1, past the fixed column, and
            // repaints only a visible grid.
            setCurrentIndex(m_rows->index(0, 1));
            if (isVisible())
                viewport()->repaint();
        });
    } catch (...) {
        m_rows->setBlank(wasBlank);
        throw;
    }
    m_rows->showRead();
    // True only when at least one row was read.
    return m_rows->rowsRead() > 0;
}

// Clears the read rows, then returns to blank mode: the header row and one empty row.
void PatientGrid::empty()
{
    m_rows->clear();
    m_rows->setBlank(true);
}

// Counts the heading row as row 0, as the flex grid does, so an empty grid answers 2.
int PatientGrid::Rows() const { return 1 + m_rows->rows(); }
int PatientGrid::Cols() const { return m_rows->columns(); }

// Any row or column outside the grid throws std::out_of_range. Row 0 gives the headings; any other
// row r reads model row r - 1, e.g. TextMatrix(1, 2) is resultText(0, 1).
QString PatientGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("Subscript out of range");
    return row == 0 ? m_rows->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : m_rows->cell(row - 1, col);
}

// The current model row plus one. With no current index it answers 1, the first data row.
int PatientGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 1; }

// Rows outside 1 .. Rows() - 1 are ignored; the selection lands on column 1, not the fixed column.
void PatientGrid::setRow(int row)
{
    if (row >= 1 && row < Rows())
        setCurrentIndex(m_rows->index(row - 1, 1));
}

void PatientGrid::setColWidth(int col, int twips) { setColumnWidth(col, ui::pixelsFromTwips(twips)); }

// cmdFind[1] finds deposits by O.R. number and cmdFind[0] finds patients; the indexes also appear
// in the object names "cmdFind(0)" and "cmdFind(1)".
frmShowAllocation::frmShowAllocation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowAllocation"));
    setWindowTitle(QStringLiteral("List of Lumpsum Deposits"));
    resize(900, 620);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("List of Lumpsum Deposits"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);
    layout->addWidget(title);

    auto *payments = new QGroupBox(QStringLiteral("List of Payments"), this);
    auto *paymentsLayout = new QVBoxLayout(payments);
    auto *orRow = new QHBoxLayout;
    orRow->addWidget(new QLabel(QStringLiteral("OR #:"), this));
    txtORNum = new QLineEdit(this);
    txtORNum->setObjectName(QStringLiteral("txtORNum"));
    orRow->addWidget(txtORNum);
    cmdFind[1] = new QPushButton(QStringLiteral("Find"), this);
    orRow->addWidget(cmdFind[1]);
    orRow->addStretch();
    paymentsLayout->addLayout(orRow);
    lvwLookUp = new QTreeWidget(this);
    lvwLookUp->setObjectName(QStringLiteral("lvwLookUp"));
    lvwLookUp->setRootIsDecorated(false);
    lvwLookUp->setAllColumnsShowFocus(true);
    lvwLookUp->setSortingEnabled(false);
    lvwLookUp->header()->setSectionsClickable(true);
    paymentsLayout->addWidget(lvwLookUp);
    layout->addWidget(payments);

    auto *patients = new QGroupBox(QStringLiteral("List of Patients"), this);
    auto *patientsLayout = new QVBoxLayout(patients);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search by"), this));
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #"), QStringLiteral("Admission #")});
    // Index 1: the search starts set to "Hospital #".
    cboSearch->setCurrentIndex(1);
    searchRow->addWidget(cboSearch);
    txtLastName = new QLineEdit(this);
    txtLastName->setObjectName(QStringLiteral("txtLastName"));
    searchRow->addWidget(txtLastName);
    cmdFind[0] = new QPushButton(QStringLiteral("Find"), this);
    searchRow->addWidget(cmdFind[0]);
    searchRow->addStretch();
    patientsLayout->addLayout(searchRow);
    lvwPatients = new PatientGrid(this);
    lvwPatients->setObjectName(QStringLiteral("lvwPatients"));
    patientsLayout->addWidget(lvwPatients);
    layout->addWidget(patients);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdSelect, cmdCancel}) {
        // No button is auto-default, so Enter never presses one; the event filter gives Enter its
        // meaning instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    for (int i = 0; i < 2; ++i) {
        cmdFind[i]->setObjectName(QStringLiteral("cmdFind(%1)").arg(i));
        cmdFind[i]->setAutoDefault(false);
        // The Find buttons take no focus, so Tab skips them and clicking one leaves the focus
        // where it was.
        cmdFind[i]->setFocusPolicy(Qt::NoFocus);
    }

    connect(cmdFind[1], &QPushButton::clicked, this, [this] { ui::guard([this] { cmdFindPayments_Click(); }); });
    connect(cmdFind[0], &QPushButton::clicked, this, [this] { ui::guard([this] { cmdFindPatients_Click(); }); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSelect_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvwLookUp, &QTreeWidget::itemClicked, this, [this] { ui::guard([this] { pickDeposit(); }); });
    // Moving through the deposit list keeps the O.R. box showing the current row's O.R. number; a
    // null current item leaves the box as it is.
    connect(lvwLookUp, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            txtORNum->setText(current->text(ColOR));
    });
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column); });
    connect(lvwPatients, &QTableView::doubleClicked, this, [this] { ui::guard([this] { cmdSelect_Click(); }); });
    // Leaving the O.R. box reloads the deposits filtered by its text and always answers true, so
    // the focus may go.
    new ui::LeaveCheck(txtORNum, [this] {
        cmdFindPayments_Click();
        return true;
    });

    // Both text boxes drop apostrophes and pass keys through core::UpperCaseKey; Escape closes the
    // dialog through reject().
    m_keys = std::make_unique<ui::KeyPreview>(this);
    m_keys->setDropApostrophe(true);
    m_keys->setEscapeAction([this] { reject(); });
    for (QLineEdit *e : {txtORNum, txtLastName})
        m_keys->setFilter(e, [](int code) { return core::UpperCaseKey(code); });
    // keepEnter and the event filter together let Enter in these three widgets reach eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *>{txtLastName, lvwLookUp, lvwPatients}) {
        ui::KeyPreview::keepEnter(w);
        w->installEventFilter(this);
    }
}

frmShowAllocation::~frmShowAllocation() = default;

void frmShowAllocation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Form_Activate runs on the first show only; later shows skip it, and cmdSelect_Click calls it
    // itself after the allocation dialog.
    if (!m_shown) {
        m_shown = true;
        ui::guard([this] { Form_Activate(); });
    }
}

bool frmShowAllocation::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        // Enter moves on, and the control still acts on it.
        focusNextChild();
        if (watched == txtLastName)
            ui::guard([this] { cmdFindPatients_Click(); });
        else if (watched == lvwLookUp)
            ui::guard([this] { pickDeposit(); });
        else if (watched == lvwPatients)
            ui::guard([this] { cmdSelect_Click(); });
        // Answering true swallows the Enter, so the widget does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The list is disabled, emptied and given its headings; LoadData re-enables it and disables it
// again when nothing is found.
void frmShowAllocation::Form_Activate()
{
    lvwLookUp->setEnabled(false);
    FormatLists(QString());
    LoadData();
}

// An empty text formats the deposit list and drops its rows. Any other text only sets the patient
// grid's column widths and leaves its rows.
void frmShowAllocation::FormatLists(const QString &text)
{
    if (text.isEmpty()) {
        lvwLookUp->clear();
        lvwLookUp->setColumnCount(8);
        QStringList headers;
        for (const DepositColumn &c : kDepositColumns)
            headers << QLatin1String(c.header);
        lvwLookUp->setHeaderLabels(headers);
        for (int i = 0; i < 8; ++i)
            lvwLookUp->setColumnWidth(i, ui::pixelsFromTwips(kDepositColumns[i].twips));
        return;
    }
    // Column 0 is the narrow fixed column. GetSelectedPatient reads column 1 as the hospital
    // number and column 2 as the name.
    lvwPatients->setColWidth(0, 100);
    lvwPatients->setColWidth(1, 1000);
    lvwPatients->setColWidth(2, 3000);
    for (int col = 3; col <= 8; ++col)
        lvwPatients->setColWidth(col, 1000);
}

void frmShowAllocation::LoadData()
{
    ui::Hourglass wait;
    lvwLookUp->setEnabled(true);
    lvwLookUp->clear();
    try {
        // The O.R. box text is passed as typed, empty included, together with the form type.
        db::Recordset rs = core::userConnection().execute(
            db::Statement("Billing..sp_PARS_SearchAllocatedPayments ?, ? ").arg(txtORNum->text()).arg(m_formType));
        // No deposits: the list stays empty and disabled, so GetSelectedPayment finds no row.
        if (rs.eof()) {
            lvwLookUp->setEnabled(false);
            return;
        }
        for (; !rs.eof(); rs.moveNext()) {
            auto *item = new QTreeWidgetItem;
            for (int i = 0; i < 8; ++i)
                item->setText(i, ui::gridText(rs.value(QLatin1String(kDepositColumns[i].field))));
            lvwLookUp->addTopLevelItem(item);
        }
        ui::widenColumnsToContents(*lvwLookUp);
        // The first deposit is made current, and the currentItemChanged handler copies its O.R.
        // number into the box.
        lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
        lvwLookUp->setFocus();
    } catch (const db::DbError &e) {
        // The hourglass is put back before the message box appears.
        wait.restore();
        ui::msgBox(e.description());
    }
}

// A filled grid falls back to NotSearched; NoneFound is kept, so a later Select still shows
// kPickDeposit.
void frmShowAllocation::emptyPatients()
{
    lvwPatients->empty();
    if (m_gridState == GridState::Filled)
        m_gridState = GridState::NotSearched;
}

// After a reload that finds deposits, the first one is picked, which records it and moves to the
// last-name box.
void frmShowAllocation::cmdFindPayments_Click()
{
    emptyPatients();
    lvwLookUp->setEnabled(false);
    FormatLists(QString());
    LoadData();
    if (lvwLookUp->topLevelItemCount() > 0) {
        pickDeposit();
        txtLastName->setFocus();
    }
}

// The order flips on every header click, whatever the column. It starts Descending, so the first
// click sorts ascending.
void frmShowAllocation::sortBy(int column)
{
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    lvwLookUp->header()->setSortIndicatorShown(true);
    lvwLookUp->header()->setSortIndicator(column, m_sortOrder);
    lvwLookUp->sortItems(column, m_sortOrder);
    ui::widenColumnsToContents(*lvwLookUp);  // the heading now carries the sort mark
}

void frmShowAllocation::pickDeposit()
{
    if (GetSelectedPayment()) {
        emptyPatients();
        txtLastName->setFocus();
    }
}

bool frmShowAllocation::GetSelectedPayment()
{
    // Cleared first, so a failed pick leaves no deposit and no account key behind.
    m_deposit = {};
    m_accountKey.clear();
    QTreeWidgetItem *row = lvwLookUp->topLevelItemCount() > 0 ? lvwLookUp->currentItem() : nullptr;
    if (!row) {
        ui::msgBox(kPickDeposit, ui::Icon::Information);
        return false;
    }
    m_accountKey = row->text(ColAccount);
    m_deposit.account = row->text(ColAccount);
    m_deposit.companyId = row->text(ColCompanyID);
    m_deposit.remaining = row->text(ColAmount);
    m_deposit.checkNum = row->text(ColCheck);
    m_deposit.orNumber = row->text(ColOR);
    // The picked row's O.R. number goes back into the box, so a later reload filters on it.
    txtORNum->setText(m_deposit.orNumber);
    return true;
}

void frmShowAllocation::cmdFindPatients_Click()
{
    // The key is the picked deposit's account, or column 5 of the patient row picked last.
    LoadAllocationPatients(m_accountKey);
    if (m_gridState == GridState::Filled)
        lvwPatients->setFocus();
}

void frmShowAllocation::LoadAllocationPatients(const QString &accountKey)
{
    FormatLists(QStringLiteral("patients"));
    ui::Hourglass wait;
    const QString kind = cboSearch->currentText();
    const QString text = txtLastName->text();
    // Only the parameter matching the search kind gets the typed text. E.g. "Hospital #" with
    // "123" passes account, "", "123", "", form type, O.R. number.
    auto given = [&](const char *k) { return kind == QLatin1String(k) ? text : QString(); };
    lvwPatients->setEnabled(true);
    bool found = false;
    try {
        found = lvwPatients->read(core::userConnection(),
                                  db::Statement("Billing..sp_Billing_ListOfPatientsForAllocatedAccount ?, ?, ?, ?,  ?, ?")
                                      .arg(accountKey)
                                      .arg(given("Last Name"))
                                      .arg(given("Hospital #"))
                                      .arg(given("Admission #"))
                                      .arg(m_formType)
                                      .arg(m_deposit.orNumber));
    } catch (const db::DbError &e) {
        wait.restore();
        ui::msgBox(e.description());
        return;
    }
    // Nothing found: the grid is blanked and disabled, and NoneFound makes GetSelectedPatient show
    // kPickDeposit.
    if (!found) {
        lvwPatients->empty();
        lvwPatients->setEnabled(false);
        m_gridState = GridState::NoneFound;
        return;
    }
    ui::widenColumnsToContents(*lvwPatients);
    // Row 1 is the first data row, under the headings.
    lvwPatients->setRow(1);
    m_gridState = GridState::Filled;
    lvwPatients->setFocus();
}

bool frmShowAllocation::GetSelectedPatient()
{
    // The deposit's account stays the key of the next search when no patient row is picked.
    m_patient = {};
    switch (m_gridState) {
    case GridState::Filled: {
        const int row = lvwPatients->Row();
        // Grid column n is result column n - 1, so columns 6, 1, 5, 2 and 7 are the result's
        // columns 5, 0, 4, 1 and 6.
        m_patient.admissionNumber = lvwPatients->TextMatrix(row, 6);
        m_patient.hospNum = lvwPatients->TextMatrix(row, 1);
        m_accountKey = lvwPatients->TextMatrix(row, 5);
        m_patient.name = lvwPatients->TextMatrix(row, 2);
        m_patient.admDate = lvwPatients->TextMatrix(row, 7);
        return true;
    }
    case GridState::NoneFound:
        ui::msgBox(kPickDeposit, ui::Icon::Information);
        return false;
    case GridState::NotSearched:
        break;
    }
    ui::msgBox(kPickPatient, ui::Icon::Information);
    return false;
}

void frmShowAllocation::cmdSelect_Click()
{
    // The deposit is read again first, so a failed deposit pick stops before any patient is
    // checked.
    if (!GetSelectedPayment() || !GetSelectedPatient())
        return;
    core::openDialog(QStringLiteral("frmAllocationPayment"),
                     {{QStringLiteral("AdmissionNumber"), m_patient.admissionNumber},
                      {QStringLiteral("HospNum"), m_patient.hospNum},
                      {QStringLiteral("AccountNum"), m_deposit.account},
                      {QStringLiteral("CompanyID"), m_deposit.companyId},
                      {QStringLiteral("PxName"), m_patient.name},
                      {QStringLiteral("AdmDate"), m_patient.admDate},
                      {QStringLiteral("Remittance"), m_deposit.remaining},
                      {QStringLiteral("CheckNum"), m_deposit.checkNum},
                      {QStringLiteral("DocNum"), m_deposit.orNumber},
                      {QStringLiteral("FormType"), m_formType}},
                     core::OpenMode::Modal);
    // Back from the dialog the window is active again: the deposits are read afresh.
    Form_Activate();
}

} // namespace accounts
