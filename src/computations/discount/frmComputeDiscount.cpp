/*
 * Lets a clerk enter a discount for each charge code of the admission open on the in-patient
 * screen, then save all rows together. On first show, Form_Load fetches the admission's saved
 * discount rows, or its actual charges when there are none, and fills the details grid. Discount
 * cells are edited through one floating line edit: PutTextBox places it over a cell and
 * commitEntry writes its amount back. Enter on the type or level code opens a pick list, and
 * intHelpMode tells grdHelpFile_Pick which pair of boxes the chosen row fills. Saving reads the
 * open admission again, refuses a zero total, and writes one row per grid row in one transaction.
 */
#include "frmComputeDiscount.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/BillingScreens.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace computations {

namespace {
// Columns of the details grid: 1 is the charge code, 3 the charges and 4 the discount.
// Set_GridDetails reads columns 3 and 4 from recordset fields 2 and 3.
constexpr int kCodeCol = 1, kChargesCol = 3, kDiscountCol = 4;
// Display pattern that core::formatNumber applies to every amount cell and to both totals.
const QString kAmountFormat = QStringLiteral("###,###.00");

QString amountText(db::Money amount) { return core::formatNumber(amount, kAmountFormat); }

// The admission and room of the in-patient screen, when it has an admission open.
struct OpenAdmission {
    QString idNum;
    QString room;
};
// Returns nothing both when no in-patient screen is open and when its admission number is blank or
// only whitespace, so callers treat the two cases alike.
std::optional<OpenAdmission> openAdmission()
{
    core::BillingScreen *screen = core::openBillingScreen(core::ScreenKind::InPatient);
    if (!screen)
        return std::nullopt;
    OpenAdmission open{screen->admissionNumberText(), screen->roomText()};
    if (open.idNum.trimmed().isEmpty())
        return std::nullopt;
    return open;
}

void noAdmissionMessage()
{
    ui::msgBox(QStringLiteral("Please open the patient's admission in the In-Patient screen first."), ui::Icon::Information,
               kMessage);
}
} // namespace

// Only builds the widgets. Data is loaded on first show. The four boxes in m_discountType
// alternate code and description and are laid out two per row, at row i/2 and column (i%2)*2; for
// example, i=3 goes to row 1, column 2.
frmComputeDiscount::frmComputeDiscount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComputeDiscount"));
    setWindowTitle(QStringLiteral("Discount Computation"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);

    auto *fields = new QGridLayout;
    const char *labels[] = {"Discount Type", "Description", "Discount Level", "Description"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "txtDiscountType(" + QByteArray::number(i) + ")";
        m_discountType[i] = addBox(this, fields, i / 2, (i % 2) * 2, QString::fromLatin1(labels[i]), name.constData(), false);
        m_discountType[i]->installEventFilter(this);
    }
    // The type code is 2 characters and the level code 1, matching the left(2) and left(1) slices
    // that grdHelpFile_Pick takes from a picked row.
    m_discountType[0]->setMaxLength(2);
    m_discountType[2]->setMaxLength(1);
    layout->addLayout(fields);

    auto *frame1 = new QGroupBox(QStringLiteral("Basis of Discount"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *basis = new QHBoxLayout(frame1);
    m_optAmount = new QRadioButton(QStringLiteral("Amount"), frame1);
    m_optAmount->setObjectName(QStringLiteral("optAmount"));
    m_optPercentage = new QRadioButton(QStringLiteral("Percentage"), frame1);
    m_optPercentage->setObjectName(QStringLiteral("optPercentage"));
    basis->addWidget(m_optAmount);
    basis->addWidget(m_optPercentage);
    layout->addWidget(frame1);

    m_frame2 = new QGroupBox(QStringLiteral("Details"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    auto *details = new QVBoxLayout(m_frame2);
    m_details = new ui::FlexGrid(m_frame2);
    m_details->setObjectName(QStringLiteral("grdDetails"));
    details->addWidget(m_details);
    // The single cell editor stays hidden until PutTextBox moves it over a discount cell. The
    // event filter catches its Enter key.
    m_entry = new QLineEdit(m_frame2);
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->hide();
    m_entry->installEventFilter(this);
    layout->addWidget(m_frame2, 1);

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Grand Total:"), this));
    m_txtTotalCharges = new QLineEdit(this);
    m_txtTotalCharges->setObjectName(QStringLiteral("txtTotalCharges"));
    m_txtTotalCharges->setReadOnly(true);
    m_txtTotalDiscount = new QLineEdit(this);
    m_txtTotalDiscount->setObjectName(QStringLiteral("txtTotalDiscount"));
    m_txtTotalDiscount->setReadOnly(true);
    totals->addWidget(m_txtTotalCharges);
    totals->addWidget(m_txtTotalDiscount);
    layout->addLayout(totals);

    auto *hint = new QLabel(QStringLiteral("Click Save button or Press ALT + S to save any changes. Click Close  or Press ALT + "
                                           "C to close form."),
                            this);
    hint->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    m_cmdRecompute = addButton(this, QStringLiteral("&Recompute"), "cmdRecompute");
    m_cmdSave = addButton(this, QStringLiteral("&Save"), "cmdSave");
    m_cmdClose = addButton(this, QStringLiteral("&Close"), "cmdClose");
    buttons->addWidget(m_cmdRecompute);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdClose);
    layout->addLayout(buttons);

    // The pick list of types or levels floats below the field it serves.
    m_help = new ui::FlexGrid(this);
    m_help->setObjectName(QStringLiteral("grdHelpFile"));
    m_help->setFixedRows(0);
    m_help->setFixedCols(0);
    m_help->hide();
    // The filter lets Enter pick the highlighted row as a click does.
    m_help->installEventFilter(this);

    connect(m_help, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { grdHelpFile_Pick(); }); });
    connect(m_details, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { grdDetails_Click(); }); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmComputeDiscount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The guard flag makes Form_Load run on the first show only, so showing the dialog again keeps
    // the grid's edits.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
    }
}

void frmComputeDiscount::Form_Load()
{
    const auto open = openAdmission();
    if (!open) {
        noAdmissionMessage();
        // The reject is queued with zero delay rather than called directly, so the dialog closes
        // after showEvent has returned.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Saved discounts take precedence. The plain charges load only when that query returns no
    // rows, so reopening the dialog shows the earlier save.
    db::Recordset charges =
        connection().execute(db::Statement("Billing..sp_Billing_GetPatientExistingDiscount ?").arg(open->idNum));
    if (charges.eof())
        charges = connection().execute(db::Statement("Billing..sp_Billing_GetPatientActualCharges ?").arg(open->idNum));
    Set_GridDetails(charges);
    Recompute_Totals();
    // An intEditRow of 0 means no cell is being edited. grdDetails_Click and txtEntry_Enter check
    // this before committing.
    intEditRow = 0;
    intEditCol = 0;
    m_discountType[0]->setFocus();
}

void frmComputeDiscount::Set_GridDetails(const db::Recordset &records)
{
    // One fixed header row and one fixed column. Column 0 gets width 0, so it stays hidden.
    m_details->setFixedRows(1);
    m_details->setFixedCols(1);
    m_details->setCols(5);
    const int widths[] = {0, 1000, 3000, 1350, 1350};
    for (int c = 0; c < 5; ++c)
        m_details->setColWidth(c, widths[c]);
    m_details->setRecordset(records);
    // Amounts are rewritten after setRecordset so they follow the display pattern. Grid row r+1
    // holds record r because row 0 is the header.
    for (int r = 0; r < records.recordCount(); ++r)
        for (int c : {kChargesCol, kDiscountCol})
            m_details->setTextMatrix(r + 1, c, amountText(db::Money::fromVariant(records.valueAt(r, c - 1))));
}

// Loads the pick list with no fixed rows or columns, hides column 0 and shows column 1 wide. The
// current cell is set to row 0, column 1, so Enter picks the first row without a click.
void frmComputeDiscount::Set_Grid(const db::Recordset &records)
{
    m_help->setFixedRows(0);
    m_help->setFixedCols(0);
    m_help->setCols(2);
    m_help->setRecordset(records);
    m_help->setColWidth(0, 0);
    m_help->setColWidth(1, 6000);
    if (m_help->Rows() > 0)
        m_help->setRowCol(0, 1);
}

void frmComputeDiscount::Recompute_Totals()
{
    db::Money charges, discount;
    // Sums start at row 1 to skip the header. Every cell goes through ToCurrency, so the totals
    // follow the shown text, including edits; cells of 1,000.00 and 250.50 total 1,250.50.
    for (int r = 1; r < m_details->Rows(); ++r) {
        charges += core::ToCurrency(m_details->TextMatrix(r, kChargesCol));
        discount += core::ToCurrency(m_details->TextMatrix(r, kDiscountCol));
    }
    m_txtTotalCharges->setText(amountText(charges));
    m_txtTotalDiscount->setText(amountText(discount));
}

// Records the cell as the one being edited, then loads its shown text, selected, into the editor.
// The editor's origin is the grid's position plus the cell's offset. Its size is the cell shrunk
// by 20 twips in pixels, clamped at zero. Totals are recomputed each time, so an amount committed
// just before is included.
void frmComputeDiscount::PutTextBox(int intRow, int intCol)
{
    intEditRow = intRow;
    intEditCol = intCol;
    m_details->setRowCol(intRow, intCol);
    m_entry->setText(m_details->TextMatrix(intRow, intCol));
    m_entry->selectAll();
    const QRect cell = m_details->cellRect(intRow, intCol);
    const int inset = ui::pixelsFromTwips(20);
    m_entry->setGeometry(QRect(m_details->geometry().topLeft() + cell.topLeft(),
                               QSize(std::max(0, cell.width() - inset), std::max(0, cell.height() - inset))));
    m_entry->show();
    m_entry->raise();
    m_entry->setFocus();
    Recompute_Totals();
}

bool frmComputeDiscount::commitEntry(int row, int col)
{
    const QString typed = m_entry->text();
    const std::optional<db::Money> amount = core::typedAmount(typed);
    if (!amount) {
        ui::msgBox(QStringLiteral("Please enter a valid amount."), ui::Icon::Critical, kMessage);
        m_entry->setText(m_details->TextMatrix(row, col));
        m_entry->selectAll();
        return false;
    }
    // The cell takes the formatted amount rather than the typed text.
    m_details->setTextMatrix(row, col, amountText(*amount));
    return true;
}

void frmComputeDiscount::grdDetails_Click()
{
    const int row = m_details->Row();
    const int col = m_details->Col();
    // The cell being edited is committed before the grid moves, if one is being edited and its row
    // still exists in the grid.
    if (intEditRow != 0 && intEditRow < m_details->Rows() && !commitEntry(intEditRow, intEditCol)) {
        // The refused entry keeps its cell: the editor stays there.
        m_details->setRowCol(intEditRow, intEditCol);
        m_entry->setFocus();
        return;
    }
    // Only discount cells below the header open the editor. A click anywhere else hides it without
    // recomputing the totals.
    if (col == kDiscountCol && row >= 1) {
        m_entry->show();
        PutTextBox(row, col);
    } else {
        m_entry->hide();
    }
}

// Commits the cell and moves down one row in the same column, wrapping from the last row to row 1;
// with a header and 3 data rows, Enter on row 3 goes to row 1. Returns false, with the editor left
// in place, when no cell is being edited or the amount is refused.
bool frmComputeDiscount::txtEntry_Enter()
{
    if (intEditRow == 0 || !commitEntry(intEditRow, intEditCol))
        return false;
    const int lastRow = m_details->Rows() - 1;
    PutTextBox(intEditRow >= lastRow ? 1 : intEditRow + 1, intEditCol);
    return true;
}

// Places the pick list just under the field in dialog coordinates, 6300 twips wide and 160 pixels
// tall, above the other widgets.
void frmComputeDiscount::placeHelpBelow(QLineEdit *field)
{
    const QPoint below = field->mapTo(this, QPoint(0, field->height()));
    m_help->setGeometry(QRect(below, QSize(ui::pixelsFromTwips(6300), 160)));
    m_help->show();
    m_help->raise();
}

// Enter on the type code lists the types. Enter on the level code lists the levels for the type
// code currently in box 0. Enter on either description box does nothing. intHelpMode is set before
// the query so the pick knows which pair of boxes to fill. When no types come back, the list stays
// hidden and focus does not move.
void frmComputeDiscount::txtDiscountType_Enter(int index)
{
    if (index == 0) {
        intHelpMode = 1;
        const db::Recordset types = connection().execute(db::Statement("Billing..sp_Billing_DiscType ?,?").arg("1").arg(""));
        if (!types.eof()) {
            placeHelpBelow(m_discountType[0]);
            Set_Grid(types);
            m_help->setFocus();
        }
    } else if (index == 2) {
        intHelpMode = 2;
        const db::Recordset levels =
            connection().execute(db::Statement("Billing..sp_Billing_DiscType ?,?").arg("2").arg(m_discountType[0]->text()));
        // When the type has no levels, the level is skipped and focus goes to the Percentage
        // option.
        if (levels.eof()) {
            ui::msgBox(QStringLiteral("No Discount Level for the choosen Discount Type."), ui::Icon::Information,
                       QStringLiteral("Information"));
            m_optPercentage->setFocus();
        } else {
            placeHelpBelow(m_discountType[2]);
            Set_Grid(levels);
            m_help->setFocus();
        }
    }
}

// Fills the boxes by fixed character positions in the row's visible column. For a type, the first
// 2 characters are the code and the description starts at index 5. For a level, it is 1 character
// and index 4. Focus then moves to the next field and the list hides. An empty list, or one with
// fewer than two columns, is ignored.
void frmComputeDiscount::grdHelpFile_Pick()
{
    if (m_help->Rows() == 0 || m_help->Cols() < 2)
        return;
    const QString picked = m_help->TextMatrix(m_help->Row(), 1);
    if (intHelpMode == 1) {
        m_discountType[0]->setText(picked.left(2));
        m_discountType[1]->setText(picked.mid(5).trimmed());
        m_discountType[2]->setFocus();
    } else if (intHelpMode == 2) {
        m_discountType[2]->setText(picked.left(1));
        m_discountType[3]->setText(picked.mid(4).trimmed());
        m_optPercentage->setFocus();
    }
    m_help->hide();
}

// The filter consumes Enter for the editor, the pick list and the four type boxes. Every other key
// and event goes to the normal handling.
bool frmComputeDiscount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_entry) {
                ui::guard([this] { txtEntry_Enter(); });
                return true;
            }
            if (watched == m_help) {
                ui::guard([this] { grdHelpFile_Pick(); });
                return true;
            }
            for (int i = 0; i < 4; ++i)
                if (watched == m_discountType[i]) {
                    ui::guard([this, i] { txtDiscountType_Enter(i); });
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmComputeDiscount::ValidateComputedDiscount()
{
    // Reads the total box as Recompute_Totals last set it, on load and on each PutTextBox, rather
    // than summing the grid again.
    if (core::ToCurrency(m_txtTotalDiscount->text()).isZero()) {
        ui::msgBox(QStringLiteral("Cannot save zero(0) discount."), ui::Buttons::OK, ui::Icon::None, kMessage);
        return false;
    }
    return true;
}

void frmComputeDiscount::cmdSave_Click()
{
    if (!ValidateComputedDiscount())
        return;
    // The admission is read again at save time, so the rows go to whichever admission the
    // in-patient screen has open now.
    const auto open = openAdmission();
    if (!open) {
        noAdmissionMessage();
        return;
    }
    const QString type = m_discountType[0]->text();
    const QString description = m_discountType[1]->text().trimmed();
    // The basis is sent as the text True or False. False covers both Amount being checked and
    // neither option being checked.
    const QString basis = m_optPercentage->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    try {
        // Every row or none.
        core::inTransaction(connection(), [&] {
            // The right is checked inside the transaction, before any row is written.
            core::RequireRight(connection(), core::Save::Discount);
            // Makes one save call per data row, sending amounts as plain numbers. The fourth
            // argument is always 0 and the last always 1.
            for (int r = 1; r < m_details->Rows(); ++r)
                connection().execute(db::Statement("Billing..sp_Billing_Save_ComputedDiscount ?,?,?,?,?,?,?,?,?,?,?")
                                         .arg(open->idNum)
                                         .arg(type)
                                         .arg(m_details->TextMatrix(r, kCodeCol))
                                         .num(0)
                                         .arg(core::plainNumber(core::ToCurrency(m_details->TextMatrix(r, kChargesCol))))
                                         .arg(core::plainNumber(core::ToCurrency(m_details->TextMatrix(r, kDiscountCol))))
                                         .arg(employeeCode())
                                         .arg(open->room)
                                         .arg(description)
                                         .arg(basis)
                                         .arg("1"));
        });
    } catch (const core::Refusal &refusal) {
        // A Refusal shows its own message. Any other exception is described in a critical message
        // box.
        refusal.show();
    } catch (const std::exception &e) {
        ui::msgBox(describe(e), ui::Icon::Critical, kMessage);
    }
}

} // namespace computations
