/*
 * Keeps the company discount rates of one discount type. Choosing a type lists its rows in the
 * grid, and picking a row copies its department, rate and Net PHIC flag into the boxes above. Add
 * clears the boxes for a new entry, Update writes them for the chosen type through a stored
 * procedure, and Remove deletes the grid's current row. Both Update and Remove reload the grid
 * afterwards. Writes go through a gated transaction: a refusal is shown by its own show(), and any
 * other error is shown as a message. Print opens the rate list report for the chosen type.
 */
#include "frmDiscountRates.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "lookup/clsHELP.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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
// Column titles, applied in the constructor and again after every load.
const QString kHeader = QStringLiteral(
    "Type|<Company                          |<Department                       |<Rate               |<Net PHIC  |<Disc.Code        |Sub Type");
// Column positions in each bound row. Remove keys its delete on the type, account and revenue
// columns, and copyCurrentRow reads the revenue, department, rate and Net PHIC columns.
constexpr int kTypeCol = 0, kDepartmentCol = 2, kRateCol = 3, kNetPhicCol = 4, kAccountCol = 6, kRevenueCol = 7;
// A row is copied into the boxes only when the grid has at least this many columns, so every
// column read exists.
constexpr int kListCols = 8;
} // namespace

// Parses a typed rate, allowing one trailing percent sign, and rounds it to two decimals half away
// from zero: " 12.345% " becomes 12.35. It returns nothing when the text is not an amount; the 0
// to 100 range is left to the caller.
std::optional<db::Money> discountRateOf(const QString &text)
{
    QString typed = text.trimmed();
    if (typed.endsWith(QLatin1Char('%')))
        typed.chop(1);
    const std::optional<db::Money> rate = core::typedAmount(typed);
    if (!rate)
        return std::nullopt;
    return rate->rounded(2, db::Rounding::HalfAwayFromZero);
}

frmDiscountRates::frmDiscountRates(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDiscountRates"));
    setWindowTitle(QStringLiteral("Discount Rates"));
    resize(900, 520);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Discount Type"), this), 0, 0);
    m_cboDiscountType = new QComboBox(this);
    m_cboDiscountType->setObjectName(QStringLiteral("cboDiscountType"));
    fields->addWidget(m_cboDiscountType, 0, 1, 1, 2);
    m_txtRevenueID = addBox(this, fields, 1, 0, QStringLiteral("Department   :"), "txtRevenueID", false);
    m_txtRevenue = new QLineEdit(this);
    m_txtRevenue->setObjectName(QStringLiteral("txtRevenue"));
    fields->addWidget(m_txtRevenue, 1, 2);
    m_txtRate = addBox(this, fields, 2, 0, QStringLiteral("Rate (% Disc.) :"), "txtRate", false);
    fields->addWidget(new QLabel(QStringLiteral("Net PHIC         :"), this), 3, 0);
    m_chkNetPHIC = new QCheckBox(this);
    m_chkNetPHIC->setObjectName(QStringLiteral("chkNetPHIC"));
    fields->addWidget(m_chkNetPHIC, 3, 1);
    layout->addLayout(fields);

    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setFixedCols(0);
    m_grid->setCols(kListCols);
    // One header row and one blank row, so the grid has a row to show before any type is chosen.
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFormatString(kHeader);
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    m_cmdAdd = addButton(this, QStringLiteral("&Add"), "cmdAdd");
    m_cmdUpdate = addButton(this, QStringLiteral("Update"), "cmdUpdate");
    m_cmdRemove = addButton(this, QStringLiteral("&Remove"), "cmdRemove");
    m_cmdPrint = addButton(this, QStringLiteral("&Print"), "cmdPrint");
    m_cmdClose = addButton(this, QStringLiteral("&Close"), "cmdClose");
    for (QPushButton *b : {m_cmdAdd, m_cmdUpdate, m_cmdRemove, m_cmdPrint, m_cmdClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_txtRevenueID->installEventFilter(this);
    m_txtRate->installEventFilter(this);
    // activated fires only for the clerk's choice, not for the index set in LoadDiscountType, so
    // loading the types lists no rates.
    connect(m_cboDiscountType, &QComboBox::activated, this, [this] { ui::guard([this] { cboDiscountType_Click(); }); });
    // Both moving the current cell and clicking copy that row into the boxes; copyCurrentRow skips
    // the copy while a load is binding.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { copyCurrentRow(); });
    connect(m_grid, &ui::FlexGrid::Click, this, [this] { copyCurrentRow(); });
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(m_cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(m_cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmDiscountRates::~frmDiscountRates() = default;

void frmDiscountRates::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Discount types are read on the first show only; later shows keep the list.
    if (!m_loaded) {
        m_loaded = true;
        try {
            LoadDiscountType();
        } catch (const std::exception &e) {
            showError(e);
        }
    }
}

void frmDiscountRates::showError(const std::exception &e)
{
    ui::msgBox(QStringLiteral("error : ") + describe(e), ui::Icon::Critical, kMessage);
}

void frmDiscountRates::LoadDiscountType()
{
    db::Recordset types = connection().execute(db::Statement("Build_file..sp_Build_SearchDiscountType"));
    for (; !types.eof(); types.moveNext())
        m_cboDiscountType->addItem(types.text(QStringLiteral("DiscountType")));
    // No type is left chosen, so the grid stays empty until the clerk picks one.
    m_cboDiscountType->setCurrentIndex(-1);
}

void frmDiscountRates::LoadDiscountDetails(const QString &strDiscountType)
{
    // Binding moves the current cell; that is no choice of the clerk's.
    const QScopedValueRollback<bool> loading(m_loading, true);
    m_grid->Clear();
    // Leaves one blank data row when the type has no rates, since the recordset is bound only when
    // it holds records.
    m_grid->setRows(2);
    const db::Recordset rates =
        connection().execute(db::Statement("Build_file..sp_Build_SearchDiscountRates ?").arg(strDiscountType));
    if (rates.recordCount() > 0)
        m_grid->setRecordset(rates);
    m_grid->setFormatString(kHeader);
}

void frmDiscountRates::cboDiscountType_Click()
{
    try {
        // The type code is the first two characters of the combo text.
        LoadDiscountDetails(m_cboDiscountType->currentText().left(2));
    } catch (const std::exception &e) {
        showError(e);
    }
    // Focus goes to the department box even when the load failed.
    m_txtRevenueID->setFocus();
}

void frmDiscountRates::copyCurrentRow()
{
    const int row = m_grid->Row();
    // Skipped during a load, on the header row, past the last row, and when fewer than kListCols
    // columns are bound.
    if (m_loading || row < m_grid->FixedRows() || row >= m_grid->Rows() || m_grid->Cols() < kListCols)
        return;
    m_txtRevenueID->setText(m_grid->TextMatrix(row, kRevenueCol));
    m_txtRevenue->setText(m_grid->TextMatrix(row, kDepartmentCol));
    m_txtRate->setText(m_grid->TextMatrix(row, kRateCol));
    // Only the exact text "True" checks Net PHIC; anything else, an empty cell included, clears
    // it.
    m_chkNetPHIC->setChecked(m_grid->TextMatrix(row, kNetPhicCol) == QLatin1String("True"));
}

bool frmDiscountRates::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the department box runs the lookup. Enter in the rate box only moves focus to
        // Update, so the clerk still presses it to save. Both keys are consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_txtRevenueID) {
                txtRevenueID_Enter();
                return true;
            }
            if (watched == m_txtRate) {
                m_cmdUpdate->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDiscountRates::txtRevenueID_Enter()
{
    try {
        // Created on the first lookup and kept for later ones.
        if (!m_help)
            m_help = std::make_unique<lookup::clsHELP>();
        const QString code = m_txtRevenueID->text().trimmed();
        // The two queries get the same typed code and differ only in their first argument.
        m_help->setSqlQuery(db::Statement("Build_file.dbo.Help_SearchRevenueCode ?, ?").arg("5D").arg(code));
        m_help->setSQLQuerySearch(db::Statement("Build_file.dbo.Help_SearchRevenueCode ?,?").arg("6D").arg(code));
        m_help->setHelpCaption(QStringLiteral(" List of Department"));
        // On a match, the code and name are filled in and focus moves to the rate; with no match,
        // the boxes stay as typed.
        if (m_help->Help_FindItem(code, QString())) {
            m_txtRevenueID->setText(m_help->ItemCode());
            m_txtRevenue->setText(m_help->ItemDescription());
            m_txtRate->setFocus();
        }
    } catch (const std::exception &e) {
        showError(e);
    }
}

void frmDiscountRates::cmdAdd_Click()
{
    m_txtRevenueID->clear();
    m_txtRevenue->clear();
    m_txtRate->clear();
    // A new entry starts with Net PHIC checked; nothing is written until Update.
    m_chkNetPHIC->setChecked(true);
    m_txtRevenueID->setFocus();
}

void frmDiscountRates::cmdUpdate_Click()
{
    try {
        const QString type = m_cboDiscountType->currentText().trimmed().left(2);
        const QString department = m_txtRevenueID->text().trimmed();
        // Without a department, nothing is saved and no message is shown.
        if (department.isEmpty())
            return;
        const std::optional<db::Money> typed = discountRateOf(m_txtRate->text());
        if (!typed) {
            ui::msgBox(QStringLiteral("Please enter valid discount rate."), ui::Icon::Critical, kMessage);
            m_txtRate->setFocus();
            return;
        }
        const db::Money rate = *typed;
        // The rate must lie from 0 to 100 inclusive. A value such as 150 or -5 is refused with a
        // message, and nothing is written; 0 and 100 pass.
        if (rate > db::Money::fromInt(100)) {
            ui::msgBox(QStringLiteral("Discount rate cannot be greater than 100 Percent."), ui::Icon::Critical, kMessage);
            return;
        }
        if (rate.isNegative()) {
            ui::msgBox(QStringLiteral("Discount rate cannot be lesser than Zero(0)."), ui::Icon::Critical, kMessage);
            return;
        }
        db::Connection &c = connection();
        // The procedure gets the type twice and empty strings in its second and last places; Net
        // PHIC goes as 1 or 0.
        core::inGatedTransaction(c, core::Save::DiscountRates, [&] {
            c.execute(db::Statement("Build_File..sp_Bui_UpdateBillingDiscountRates ?, ?, ?, ?, ?, ?,?")
                          .arg(type)
                          .arg(QString())
                          .arg(department)
                          .num(rate)
                          .num(m_chkNetPHIC->isChecked() ? 1 : 0)
                          .arg(type)
                          .arg(QString()));
        });
        // The list is reloaded by the type just saved, so the change shows at once.
        LoadDiscountDetails(type);
    } catch (const core::Refusal &refusal) {
        refusal.show();
    } catch (const std::exception &e) {
        showError(e);
    }
}

void frmDiscountRates::cmdRemove_Click()
{
    if (ui::msgBox(QStringLiteral("Do you want to remove?"), ui::Buttons::YesNo, ui::Icon::Question, kMessage) != ui::Answer::Yes)
        return;
    try {
        const int row = m_grid->Row();
        // A row or column missing from the grid gives an empty value instead of a read outside it.
        auto cell = [&](int col) {
            return row < m_grid->Rows() && col < m_grid->Cols() ? m_grid->TextMatrix(row, col) : QString();
        };
        db::Connection &c = connection();
        core::inGatedTransaction(c, core::Save::DiscountRates, [&] {
            // isnull lets a stored row with no account match the empty account text from the grid.
            c.execute(db::Statement("Delete From BUILD_FILE..tbCoDiscountRates Where DiscountType = ? and "
                                    "isnull(AccountNum,'') = ? and RevenueID = ?")
                          .arg(cell(kTypeCol))
                          .arg(cell(kAccountCol))
                          .arg(cell(kRevenueCol)));
        });
        // Reloads by the same two-character code that cboDiscountType_Click uses.
        LoadDiscountDetails(m_cboDiscountType->currentText().left(2));
    } catch (const core::Refusal &refusal) {
        refusal.show();
    } catch (const std::exception &e) {
        showError(e);
    }
    // Focus returns to the department box after the attempt, whether it failed or not.
    m_txtRevenueID->setFocus();
}

void frmDiscountRates::cmdPrint_Click()
{
    try {
        // The report gets the two-character type code and the global Address1.
        const QVariantList parameters{m_cboDiscountType->currentText().trimmed().left(2), core::g().Address1};
        // The report file is looked up under the configured reports path.
        reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\ListReportDiscountRates.rpt"), parameters);
        reports::ShowReport(false, QStringLiteral("List of Discount Rates"), false, true);
    } catch (const std::exception &e) {
        showError(e);
    }
}

} // namespace computations
