/*
 * Drives charge entry inside a grid. A floating line edit is laid over the current cell, and Enter
 * runs a step chosen by column that checks and fills the row, then moves on to the next column not
 * marked in the skip vector. The skip, lookup and filter vectors live in shared state built by
 * layout and are changed by the steps as each row's department is chosen, so layout must run
 * before entry. Moves made by the code go through moveTo and bypass the grid's cell-change
 * handler. Hidden columns 8 to 14 hold per-row flags (items, editable price, inventory, location,
 * Dr/Cr, LGRP, remaining amount) that later steps and the gross total read.
 */
#include "ChargeEntry.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "lookup/SearchListing.h"
#include "lookup/clsDoctorBill.h"
#include "lookup/clsRevenueCode.h"
#include "platform/companions/Companions.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace stay {

namespace {

// Mode names compared against *m_state.mode; an empty mode means no entry session is running.
const QString kUpdateBill = QStringLiteral("UPDATE BILL");
const QString kAdjustBill = QStringLiteral("ADJUST BILL");
const QString kAmountFormat = QStringLiteral("#,##0.00");
const QString kOverReversal = QStringLiteral("Sorry you are not allowed to cancel more than you have posted!");

// Returns the shared code search. When none is connected, a function-local static becomes it and
// stays registered in the globals from then on.
companions::clsCodeSearch &codeSearch()
{
    auto &g = core::g();
    if (!g.CodeSearch) {
        static companions::clsCodeSearch own;
        g.CodeSearch = &own;
    }
    return *g.CodeSearch;
}

// Throws when no billing component is connected, before any revenue-code call is made.
lookup::clsRevenueCode &revenueCode()
{
    auto &g = core::g();
    if (!g.BillingClass)
        throw std::runtime_error("The billing component is not connected.");
    return lookup::BillingRevenueCode(*g.BillingClass);
}

// The exam listing of a department code (upper-cased), in the order the codes are tested.
struct ExamListing {
    // Comma-separated department codes that share one listing.
    const char *departments;
    qint32 type;
    // Pointer to the clsCodeSearch member that holds this listing's result after a search.
    companions::clsCodeSearch::ItemListing companions::clsCodeSearch::*record;
};
// examListing takes the first entry whose list holds the code, so HS and EL share the HS listing.
const ExamListing kExamListings[] = {
    {"HS,EL", lookup::HSExamListing, &companions::clsCodeSearch::HSExamRecord},
    {"LB", lookup::LABExamListing, &companions::clsCodeSearch::LABExamRecord},
    {"PT", lookup::PTExamListing, &companions::clsCodeSearch::PTExamRecord},
    {"US", lookup::UltraSoundListing, &companions::clsCodeSearch::UltraSoundRecord},
    {"XR", lookup::XRayExamListing, &companions::clsCodeSearch::XRayExamRecord},
    {"CT", lookup::CTExamListing, &companions::clsCodeSearch::CTExamRecord},
    {"NU", lookup::NuclearExamListing, &companions::clsCodeSearch::NuclearExamRecord},
    {"PA", lookup::RTSExamListing, &companions::clsCodeSearch::RTSExamRecord},
    {"AU", lookup::AudioExamListing, &companions::clsCodeSearch::AudioExamRecord},
};

// Matches the whole code, case-sensitively, so callers upper-case it first. A department with no
// exam listing, such as "RA", gets null.
const ExamListing *examListing(const QString &department)
{
    for (const ExamListing &l : kExamListings)
        if (QString::fromLatin1(l.departments).split(u',').contains(department))
            return &l;
    return nullptr;
}

// An item's price for the rate class, to two decimals; 0 for a class outside "A" to "H".
db::Money itemRate(const companions::clsCodeSearch::ItemListing &record, const QString &rateClass)
{
    return record.rate(rateClass).value_or(db::Money()).rounded(2, db::Rounding::HalfAwayFromZero);
}

} // namespace

// Keeps only references to the grid, box, gross field and Save button, so they must outlive this
// object; deleteDoctor may be null.
ChargeEntry::ChargeEntry(ui::FlexGrid &grid, QLineEdit &entry, QLineEdit &gross, QPushButton &save, QPushButton *deleteDoctor,
                         State state, Screen screen, QObject *parent)
    : QObject(parent), m_grid(grid), m_entry(entry), m_gross(gross), m_save(save), m_deleteDoctor(deleteDoctor), m_state(state),
      m_screen(std::move(screen))
{
    connect(&m_grid, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { enterCell(); }); });
    // Moves made through moveTo set m_programMove and are ignored here. The clerk's own moves
    // leave the old cell, apply the empty-cell rule, and place the box on the new cell.
    connect(&m_grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        if (m_programMove)
            return;
        ui::guard([this] {
            leaveCell();
            rowColChange();
            enterCell();
        });
    });
    // Pasted text passes the column's filter as typed keys do.
    connect(&m_entry, &QLineEdit::textEdited, this, [this](const QString &text) {
        // After a filter changes pasted text, the cursor is clamped to the shorter result.
        const QString allowed = filtered(m_grid.Col(), text);
        if (allowed != text) {
            const int cursor = std::min<int>(int(m_entry.cursorPosition()), int(allowed.size()));
            m_entry.setText(allowed);
            m_entry.setCursorPosition(cursor);
        }
    });
    m_entry.installEventFilter(this);
    m_grid.installEventFilter(this);
}

bool ChargeEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_entry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down are consumed here and passed on as the codes 38 and 40 that keyDown expects.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            ui::guard([this, key] { keyDown(key == Qt::Key_Up ? 38 : 40); });
            return true;
        }
    } else if (watched == &m_entry && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only focus gained by mouse or Tab runs the skip rules, and only after the focus change
        // settles. enterCell's own setFocus does not qualify, since enterCell calls gotFocus
        // itself.
        if (!m_entry.isHidden() && (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            QTimer::singleShot(0, this, [this] { ui::guard([this] { gotFocus(); }); });
    } else if (watched == &m_grid && event->type() == QEvent::FocusIn) {
        reenterLater();
    }
    return QObject::eventFilter(watched, event);
}

// ---- layout and cell events ---------------------------------------------------------------------

void ChargeEntry::layout()
{
    // Every column starts unskipped, without a lookup and unfiltered; the settings below then open
    // or close columns for the grid's life or until a step changes them.
    skip() = QVector<bool>(Columns, false);
    *m_state.lookup = QVector<bool>(Columns, false);
    *m_state.filter = QVector<qint16>(Columns, 0);
    // Blocks grid signals so the rebuild does not run the cell-change handler.
    QSignalBlocker quiet(m_grid);
    m_grid.setFixedCols(1);
    m_grid.setFixedRows(1);
    m_grid.setCols(Columns);
    m_grid.setRows(EntryRows);
    // Widths in twips; 0 hides the column. Doc. Num keeps its design width.
    const std::pair<int, int> widths[] = {{0, 0}, {1, 1000}, {2, 1300}, {4, 4200}, {5, 1100}, {6, 900}, {7, 1200}, {15, 1000}};
    for (const auto &[col, twips] : widths)
        m_grid.setColWidth(col, twips);
    // Only a Doc. Num column that the design left hidden (zero width) is given 1300 twips.
    if (m_grid.ColWidth(3) == 0)
        m_grid.setColWidth(3, 1300);
    for (int col = 8; col <= 14; ++col)
        m_grid.setColWidth(col, 0);
    const std::pair<int, const char *> headings[] = {{1, "Dept. Code"}, {2, "Item Code"}, {3, "Doc. Num"}, {4, "Description"},
                                                     {5, "Price"}, {6, "Quantity"}, {7, "Amount"}, {15, "Req. Doc."}};
    for (const auto &[col, heading] : headings)
        m_grid.setTextMatrix(0, col, QString::fromLatin1(heading));
    // Filter types: 1 upper-cases and 2 keeps numeric characters. Type 3, on Price, matches no
    // branch in filtered or keyPress, so Price text passes unchanged.
    for (int col : {1, 2, 15})
        (*m_state.filter)[col] = 1;
    (*m_state.filter)[6] = 2;
    (*m_state.filter)[5] = 3;
    // Description, Price and the flag columns start skipped; stepDeptCode reopens Price by
    // department.
    for (int col : {4, 5, 8, 9, 10, 11, 12, 13, 14})
        skip()[col] = true;
    (*m_state.lookup)[2] = true;
    if (m_screen.inPatient)
        (*m_state.lookup)[3] = true;
    // The total is the grid's: nothing yet on a grid a save or a cancel emptied.
    ComputeGrossAmount();
}

// The flag is raised only for the duration of the move, so the cell-change handler returns early.
void ChargeEntry::moveTo(int row, int col)
{
    m_programMove = true;
    m_grid.setRowCol(row, col);
    m_programMove = false;
}

// Skipped, hidden and out-of-range columns leave the box hidden. An empty Quantity defaults to 1,
// and an empty Doc. Num to the last one entered.
void ChargeEntry::enterCell()
{
    const int col = m_grid.Col();
    if (col < 0 || col >= skip().size() || skip()[col] || m_grid.ColWidth(col) == 0)
        return;
    const int row = m_grid.Row();
    m_entry.setText(m_grid.TextMatrix(row, col));
    m_grid.scrollToItem(m_grid.item(row, col));
    m_entry.setGeometry(m_grid.cellRect(row, col));
    m_entry.setVisible(true);
    m_entry.raise();
    if (m_entry.text().isEmpty()) {
        if (col == 6)
            m_entry.setText(QStringLiteral("1"));
        else if (col == 3)
            m_entry.setText(*m_state.lastDocNumber);
    }
    m_entry.selectAll();
    m_entry.setFocus();
    // The box takes the focus back from the grid: the skip rules of that cell apply.
    if (m_boxLeft) {
        m_boxLeft = false;
        gotFocus();
    }
}

// m_boxLeft tells the next enterCell to run gotFocus, so the skip rules apply on return.
void ChargeEntry::leaveCell()
{
    // The grid takes the focus before the box goes: hiding the focused box would have the toolkit
    // pass the focus on as a Tab does, which in the grid moves the current cell.
    m_grid.setFocus();
    m_entry.setVisible(false);
    m_boxLeft = true;
}

void ChargeEntry::rowColChange()
{
    // The clerk moved onto an empty cell: a fresh row begins at Dept. Code.
    const int row = m_grid.Row();
    // Row 0 is the header, and Dept. Code itself is exempt. For example, clicking an empty Price
    // on row 4 lands on row 4, Dept. Code.
    if (row >= 1 && m_grid.Col() != 1 && m_grid.TextMatrix(row, m_grid.Col()).isEmpty())
        moveTo(row, 1);
}

// The grid's focus handler: the entry box back on the current cell once the running step is done,
// unless the step placed it already.
void ChargeEntry::reenterLater()
{
    QTimer::singleShot(0, this, [this] {
        if (m_entry.isHidden() && m_grid.isVisible() && m_grid.isEnabled() && m_entry.isEnabled() && !m_state.mode->isEmpty())
            ui::guard([this] { enterCell(); });
    });
}

// Hides the box, moves to the next open cell, and shows the box there.
void ChargeEntry::advance()
{
    leaveCell();
    MoveToNextEntryCell();
    enterCell();
}

// ---- keys ---------------------------------------------------------------------------------------

QString ChargeEntry::filtered(int col, const QString &text) const
{
    // Applies to whole strings what keyPress does per key. In-patient screens drop apostrophes in
    // every column, type 2 keeps digits, ".", "+", "-" and control characters, and type 1
    // upper-cases. For example, Quantity "1a2" becomes "12".
    const int type = col >= 0 && col < m_state.filter->size() ? (*m_state.filter)[col] : 0;
    QString out;
    for (QChar c : text) {
        if (m_screen.inPatient && c == u'\'')
            continue;
        if (type == 1)
            out += c.toUpper();
        else if (type == 2 && c.unicode() >= 32 && !QStringLiteral("1234567890.+-").contains(c))
            continue;
        else
            out += c;
    }
    return out;
}

// Takes a key code and returns the code to insert, or 0 to swallow the key; 13 runs the Enter step
// and 27 escapes.
int ChargeEntry::keyPress(int code)
{
    if (code == 13) {
        ui::guard([this] { enterStep(); });
        return 0;
    }
    if (code == 27) {
        escape();
        return 0;
    }
    const int col = m_grid.Col();
    const int type = col >= 0 && col < m_state.filter->size() ? (*m_state.filter)[col] : 0;
    if (type == 1)
        return core::UpperCaseKey(code);
    if (type == 2 && code >= 32 && !QStringLiteral("1234567890.+-").contains(QChar(char16_t(code))))
        return 0;
    return code;
}

// Because enterCell reloads the grid's text, whatever was typed in the box is dropped when it
// comes back on the same cell.
void ChargeEntry::escape()
{
    leaveCell();
    reenterLater();
}

void ChargeEntry::keyDown(int key)
{
    const int row = m_grid.Row();
    int to = row;
    // 38 moves up and 40 moves down, clamped to rows 1 through lastRow; at either edge nothing
    // happens.
    if (key == 38 && row > 1)
        to = row - 1;
    else if (key == 40 && row < lastRow())
        to = row + 1;
    if (to == row)
        return;
    leaveCell();
    m_grid.setRow(to);  // the clerk's move: the grid's empty-cell rule applies
    enterCell();
}

// Skip rules checked when the box arrives. Price is passed by when column 9 is "N" (price not
// editable). Amount is passed by on rows with items (column 8 "Y") unless Dr/Cr is "P".
void ChargeEntry::gotFocus()
{
    const int col = m_grid.Col();
    if (col == 5 && cell(9) == QLatin1String("N"))
        advance();
    else if (col == 7 && cell(12) != QLatin1String("P") && cell(8) == QLatin1String("Y"))
        advance();
}

// ---- the Enter steps ----------------------------------------------------------------------------

QString ChargeEntry::cell(int col) const { return m_grid.TextMatrix(m_grid.Row(), col); }
// Reads and writes apply to the current row only.
void ChargeEntry::setCell(int col, const QString &text) { m_grid.setTextMatrix(m_grid.Row(), col, text); }
int ChargeEntry::lastRow() const { return m_grid.Rows() - 1; }

// Dispatches on the current column. Item Code reaches the default branch through its lookup flag,
// and a column without a lookup simply moves on.
void ChargeEntry::enterStep()
{
    switch (m_grid.Col()) {
    case 1:
        stepDeptCode();
        break;
    case 3:
        stepDocNum();
        break;
    case 5:
    case 7:
        stepAmount(m_grid.Col());
        break;
    case 6:
        stepQuantity();
        break;
    case 15:
        stepReqDoc();
        break;
    default:
        if (m_grid.Col() < m_state.lookup->size() && (*m_state.lookup)[m_grid.Col()]) {
            QString text = m_entry.text();
            // A Dr/Cr of "P" marks the row as a professional fee, which switches the lookup to
            // doctors.
            LookupItemCode(text, cell(12) == QLatin1String("P"));
        } else {
            advance();
        }
        break;
    }
}

// An invalid code puts the box back on Dept. Code of the same row. A valid code fills the
// description and the hidden flags. Adjust Bill then loads a posted charge to reverse; other modes
// choose which of Item Code, Doc. Num and Price the row stops at.
void ChargeEntry::stepDeptCode()
{
    const int row = m_grid.Row();
    lookup::clsRevenueCode &code = revenueCode();
    // Adjust Bill takes back a VAT exemption that stands, as the VAT-exempt window tells the clerk to.
    const bool vatExemptReversal = *m_state.mode == kAdjustBill && code.ValidateVatExemptReversal(m_entry.text(), m_screen.admissionNumber());
    if (!vatExemptReversal && !code.ValidateBillingRevenue(m_entry.text())) {
        moveTo(row, 1);
        enterCell();
        return;
    }
    setCell(1, code.RevenueID().trimmed());
    setCell(4, code.Revenue());
    setCell(8, code.WithItems());
    setCell(9, QStringLiteral("N"));
    setCell(10, code.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
    setCell(11, code.LocationID());
    setCell(12, code.DrCr());
    setCell(13, code.LGRP());

    if (*m_state.mode == kAdjustBill) {
        int target = 1;
        if (code.ValidatePostedTransactions(m_screen.inPatient ? QStringLiteral("I") : QStringLiteral("O"), cell(1),
                                            m_screen.admissionNumber())) {
            const db::Money amount = code.Amount();
            const int quantity = code.Quantity();
            setCell(2, code.ItemID());
            // The row names the charge picked, not only its department.
            if (!code.ItemName().trimmed().isEmpty())
                setCell(4, code.ItemName());
            setCell(6, QString::number(quantity));
            // Unit price is amount divided by quantity, with quantity 0 treated as 1; for example,
            // 1,000.00 over 3 gives 333.33.
            setCell(5, core::formatNumber(amount.divided(quantity == 0 ? 1 : quantity, db::Rounding::HalfAwayFromZero), kAmountFormat));
            setCell(7, core::formatNumber(amount, kAmountFormat));
            setCell(3, code.Refnum());
            setCell(15, code.RequestDocID());
            // What is left of the picked charge: no reversal may exceed it.
            setCell(14, core::plainNumber(amount));
            // In-patients land on Amount and out-patients on Quantity. Without a posted charge,
            // the box returns to Dept. Code.
            target = m_screen.inPatient ? 7 : 6;
        }
        moveTo(row, target);
        enterCell();
        return;
    }

    // Rows with items go to Item Code with Price open. Fee rows go to Item Code. Exam departments
    // go to Item Code with Price closed. All others skip Item Code and go to Doc. Num with Price
    // open.
    int target = 2;
    if (code.WithItems() == QLatin1String("Y")) {
        skip()[5] = false;
        skip()[2] = false;
    } else if (code.DrCr() == QLatin1String("P")) {
        skip()[2] = false;
    } else if (IsExamDepartment(code.RevenueID())) {
        skip()[5] = true;
        skip()[2] = false;
    } else {
        // For XAMP in-patients, RA rows take the screen's room rate as their price, and Amount is
        // skipped.
        if (m_screen.inPatient && core::g().ClientName == QLatin1String("XAMP") && cell(1) == QLatin1String("RA")) {
            setCell(5, m_screen.roomRate ? m_screen.roomRate() : QString());
            skip()[7] = true;
        }
        skip()[5] = false;
        skip()[2] = true;
        target = 3;
    }
    // The delete-doctor button is enabled on MD rows, when such a button was given.
    if (code.RevenueID().trimmed() == QLatin1String("MD") && m_deleteDoctor)
        m_deleteDoctor->setEnabled(true);
    moveTo(row, target);
    enterCell();
}

// Exam departments without items go to Quantity, and in-patient MD rows without items run the
// doctor-bill lookup. All others go to Price.
void ChargeEntry::stepDocNum()
{
    const int row = m_grid.Row();
    lookup::clsRevenueCode &code = revenueCode();
    const bool withItems = code.WithItems() == QLatin1String("Y");
    const bool mdRow = m_screen.inPatient && cell(1) == QLatin1String("MD");
    int target;
    if (!withItems && IsExamDepartment(code.RevenueID())) {
        skip()[5] = true;
        target = 6;
    } else if (!withItems && mdRow) {
        (*m_state.lookup)[3] = true;
        QString text = m_entry.text();
        LookupItemCode(text, cell(12) == QLatin1String("P"));
        return;
    } else {
        skip()[5] = false;
        target = 5;
    }
    moveTo(row, target);
    // MD rows move on from the target without storing Doc. Num or updating the remembered number.
    if (mdRow) {
        advance();
        return;
    }
    // The stored number becomes the default for the next empty Doc. Num.
    setCell(3, m_entry.text());
    *m_state.lastDocNumber = m_entry.text();
    enterCell();
}

void ChargeEntry::again(int row, int col)
{
    leaveCell();
    moveTo(row, col);
    enterCell();
}

QString ChargeEntry::amountMessage(int row) const
{
    return QStringLiteral("Enter the AMOUNT for the exam ") + m_grid.TextMatrix(row, 2) + QStringLiteral(".");
}

// Only in Adjust Bill: the remaining amount in column 14, or 0 when that text is unreadable; other
// modes have no limit.
std::optional<db::Money> ChargeEntry::reversalLimit() const
{
    if (*m_state.mode != kAdjustBill)
        return std::nullopt;
    return core::typedAmount(cell(14)).value_or(db::Money());
}

void ChargeEntry::stepAmount(int col)
{
    const int row = m_grid.Row();
    // A refusal keeps the entry box on the cell with the cell's text (the skip rules do not apply:
    // the box never left).
    const std::optional<db::Money> typed = core::typedAmount(m_entry.text());
    if (!typed) {
        ui::msgBox(amountMessage(row));
        enterCell();
        return;
    }
    const std::optional<db::Money> limit = col == 7 ? reversalLimit() : std::nullopt;
    if (limit && *typed > *limit) {
        ui::msgBox(kOverReversal);
        enterCell();
        return;
    }
    setCell(col, core::formatNumber(*typed, kAmountFormat));
    // A reversal typed as an amount takes the units that amount is worth at the price charged, when
    // it is worth whole units; else it takes back money and no unit.
    if (limit) {
        const db::Money price = core::ToCurrency(cell(5));
        // For example, a price of 250.00 with 750.00 typed gives 3 units, while 600.00 typed is
        // not whole units and gives 0.
        const bool wholeUnits = price > db::Money() && typed->units() % price.units() == 0;
        setCell(6, QString::number(wholeUnits ? typed->units() / price.units() : 0));
    }
    // Only the Amount column changes the total, so only it recomputes the gross.
    if (col == 7)
        ComputeGrossAmount();
    advance();
}

// Quantity must be non-empty and must parse. In Adjust Bill it may not exceed the quantity already
// in column 6, for example posted 3 with 4 typed is refused.
void ChargeEntry::stepQuantity()
{
    const int row = m_grid.Row();
    const std::optional<int> typed = core::typedQuantity(m_entry.text());
    if (!IsQuantityEntered() || !typed) {
        ui::msgBox(QStringLiteral("Input quantity."), ui::Buttons::OK, ui::Icon::Exclamation);
        again(row, 6);
        return;
    }
    const std::optional<db::Money> limit = reversalLimit();
    if (limit && core::typedQuantity(cell(6)).value_or(0) < *typed) {
        ui::msgBox(kOverReversal);
        again(row, 6);
        return;
    }
    setCell(6, m_entry.text());
    // Amount is price times quantity, before the reversal cap.
    ComputeLineAmount();
    // The unit price is rounded: all that is left is the most a reversal takes.
    if (limit && core::ToCurrency(cell(7)) > *limit)
        setCell(7, core::formatNumber(*limit, kAmountFormat));
    ComputeGrossAmount();
    advance();
}

void ChargeEntry::stepReqDoc()
{
    // Searches by the cell's stored text, not the box's. A found doctor's code replaces that text,
    // and the box moves on either way.
    companions::clsCodeSearch &search = codeSearch();
    search.SearchMode = true;
    if (lookup::SearchListing(search, cell(15), lookup::DoctorListing))
        setCell(15, search.DoctorRecord.ResultCode);
    advance();
}

// ---- moving, amounts and checks -----------------------------------------------------------------

void ChargeEntry::MoveToNextEntryCell()
{
    // Takes the next unskipped column to the right; past the last, the first unskipped column of
    // the next row. On the last row a limit message shows and the box stays put. Save is enabled
    // on every path.
    const int row = m_grid.Row();
    for (int col = m_grid.Col() + 1; col < Columns; ++col) {
        if (!skip()[col]) {
            moveTo(row, col);
            m_save.setEnabled(true);
            return;
        }
    }
    int first = 1;
    while (first < Columns && skip()[first])
        ++first;
    if (row >= lastRow()) {
        ui::msgBox(m_screen.inPatient ? QStringLiteral("Data entry is limited to 40 items only.")
                                      : QStringLiteral("Data entry is limited to 15 items only."),
                   ui::Buttons::OK, ui::Icon::Information);
        m_save.setEnabled(true);
        return;
    }
    if (first < Columns)
        moveTo(row + 1, first);
    m_save.setEnabled(true);
}

bool ChargeEntry::IsQuantityEntered() const { return !m_entry.text().isEmpty(); }

void ChargeEntry::ComputeLineAmount()
{
    // leadingNumber reads the numeric start of the text; for example, price 125.50 with quantity 2
    // gives 251.00.
    const db::Money quantity = db::Money::fromDouble(core::leadingNumber(cell(6)));
    const db::Money price = core::ToCurrency(cell(5));
    setCell(7, core::formatNumber(price.multiplied(quantity, db::Rounding::HalfAwayFromZero), kAmountFormat));
}

void ChargeEntry::ComputeGrossAmount()
{
    db::Money total;
    for (int row = 1; row <= lastRow(); ++row) {
        const db::Money amount = core::ToCurrency(m_grid.TextMatrix(row, 7));
        const QString drCr = m_grid.TextMatrix(row, 12);
        // Credits ("C") and fee rows ("P") subtract, except fee rows whose column 13 is "F", which
        // add; every other row adds. For example, a debit of 500.00 and a credit of 100.00 total
        // 400.00.
        if (drCr == QLatin1String("C") || (drCr == QLatin1String("P") && m_grid.TextMatrix(row, 13) != QLatin1String("F")))
            total -= amount;
        else
            total += amount;
    }
    m_gross.setText(core::formatNumber(total, kAmountFormat));
}

bool ChargeEntry::IsDuplicateItem(int row, const QString &revenueID, const QString &itemID) const
{
    // Grid repaints are held off during the scan. The row being entered is left out of the
    // comparison.
    m_grid.setUpdatesEnabled(false);
    bool found = false;
    for (int r = 1; r <= lastRow() && !found; ++r)
        found = r != row && m_grid.TextMatrix(r, 1) == revenueID && m_grid.TextMatrix(r, 2) == itemID;
    m_grid.setUpdatesEnabled(true);
    return found;
}

bool ChargeEntry::ValidateExamAmounts()
{
    // Checks every row that has a Dept. Code. The first failure puts the box on that row's Dept.
    // Code and returns false. Zero is allowed only on "P" rows, and negative amounts are refused.
    for (int row = 1; row <= lastRow(); ++row) {
        if (m_grid.TextMatrix(row, 1).isEmpty())
            continue;
        // Text that is no amount is refused like a missing one, on a doctor's fee too.
        const std::optional<db::Money> typed = core::typedAmount(m_grid.TextMatrix(row, 7));
        const db::Money amount = typed.value_or(db::Money()).rounded(2, db::Rounding::HalfAwayFromZero);
        QString message;
        if (!typed || (amount.isZero() && m_grid.TextMatrix(row, 12) != QLatin1String("P")))
            message = amountMessage(row);
        else if (amount.isNegative())
            message = QStringLiteral("You are not allowed to enter a negative amount for the exam.") + m_grid.TextMatrix(row, 2)
                + QStringLiteral(".");
        if (!message.isEmpty()) {
            ui::msgBox(message);
            leaveCell();
            moveTo(row, 1);
            enterCell();
            return false;
        }
    }
    return true;
}

// ---- item-code lookups --------------------------------------------------------------------------

bool ChargeEntry::IsExamDepartment(const QString &code)
{
    // Holds the same codes as kExamListings.
    static const QStringList departments = {QStringLiteral("XR"), QStringLiteral("LB"), QStringLiteral("US"), QStringLiteral("CT"),
                                            QStringLiteral("AU"), QStringLiteral("PT"), QStringLiteral("NU"), QStringLiteral("PA"),
                                            QStringLiteral("HS"), QStringLiteral("EL")};
    return departments.contains(code);
}

void ChargeEntry::LookupItemCode(QString &text, bool isProfessionalFee)
{
    // A professional-fee row passes over Price and Quantity and may stop at Amount while the lookup
    // runs; the flags are put back whatever happens.
    struct Flags {
        QVector<bool> &skip;
        bool active;
        bool saved[3] = {};
        Flags(QVector<bool> &s, bool on) : skip(s), active(on)
        {
            if (!active)
                return;
            for (int i = 0; i < 3; ++i)
                saved[i] = skip[5 + i];
            skip[5] = true;
            skip[6] = true;
            skip[7] = false;
        }
        ~Flags()
        {
            if (active)
                for (int i = 0; i < 3; ++i)
                    skip[5 + i] = saved[i];
        }
    } flags(skip(), isProfessionalFee);

    const int col = m_grid.Col();
    // Item Code runs a doctor lookup on fee rows and an exam or revenue lookup on all others. A
    // failed exam lookup shows no message here, and the box stays in place.
    if (col == 2) {
        if (isProfessionalFee) {
            if (LookupDoctorCode(text))
                advance();
            else
                ui::msgBox(QStringLiteral("Invalid Code"));
        } else if (LookupExamCode(text)) {
            advance();
        }
        return;
    }
    // Beyond Item Code, acts only on in-patient MD rows at Doc. Num that already have a doctor
    // code.
    if (col != 3 || !m_screen.inPatient || cell(1) != QLatin1String("MD") || cell(2).isEmpty())
        return;
    if (m_entry.text().trimmed().isEmpty()) {
        m_entry.setText(QString());
        advance();
    } else if (core::g().ClientName != QLatin1String("QZB")) {
        lookup::clsDoctorBill bill;
        if (bill.SearchDocBill(cell(2), m_entry.text())) {
            setCell(3, QString::number(bill.DocCode()));
            setCell(5, bill.Amount().toPlainString());
            setCell(7, bill.Amount().toPlainString());
            advance();
        }
    } else {
        setCell(3, text);
        setCell(5, QStringLiteral("0"));
        setCell(7, QStringLiteral("0"));
        advance();
    }
}

// Fills the code and "DR. last, first". Out-patients get Price and Quantity cleared. In-patient
// codes starting with S or A take the screen's surgical or anesthesiology fee as a price that
// cannot be edited, and other codes get Quantity cleared.
bool ChargeEntry::LookupDoctorCode(QString &text)
{
    companions::clsCodeSearch &search = codeSearch();
    search.SearchMode = true;
    if (!lookup::SearchListing(search, text, lookup::DoctorListing))
        return false;
    const auto &doctor = search.DoctorRecord;
    setCell(2, doctor.ResultCode);
    setCell(4, QStringLiteral("DR. ") + doctor.LastName + QStringLiteral(", ") + doctor.FirstName);
    if (!m_screen.inPatient) {
        setCell(5, QString());
        setCell(6, QString());
        return true;
    }
    const QString code = cell(2);
    if (code.startsWith(u'S') || code.startsWith(u'A')) {
        const db::Money fee = code.startsWith(u'S') ? m_screen.surgicalFee() : m_screen.anesthesiologyFee();
        setCell(5, core::formatNumber(fee, QStringLiteral("0.00")));
        setCell(9, QStringLiteral("N"));
    } else {
        setCell(6, QString());
    }
    return true;
}

// Searches the department's exam listing first, then the other-revenue listing filtered by Dept.
// Code. A hit in the second replaces the first and leaves the price editable. An exam price is
// editable only when its rate is zero.
bool ChargeEntry::LookupExamCode(QString &text)
{
    companions::clsCodeSearch &search = codeSearch();
    search.SearchMode = true;
    const QString department = cell(1).toUpper();
    const QString rateClass = m_screen.rateClass ? m_screen.rateClass() : QString();
    bool found = false;
    bool priceEditable = false;
    QString code, description;
    db::Money rate;
    if (const ExamListing *listing = examListing(department)) {
        if (lookup::SearchListing(search, text, listing->type)) {
            const auto &record = search.*(listing->record);
            found = true;
            code = record.ResultCode;
            description = record.Description;
            rate = itemRate(record, rateClass);
            priceEditable = rate.isZero();
        }
    }
    search.OtherSectionID = cell(1);
    if (lookup::SearchListing(search, text, lookup::OtherRevenueListing)) {
        const auto &record = search.OtherRevenueRecord;
        found = true;
        code = record.ResultCode;
        description = record.Description;
        rate = itemRate(record, rateClass);
        priceEditable = true;
    }
    if (!found)
        return false;
    // The same department and code on another row is refused, and Item Code is cleared.
    if (IsDuplicateItem(m_grid.Row(), cell(1), code)) {
        ui::msgBox(QStringLiteral("Exam already selected."), ui::Buttons::OK, ui::Icon::Exclamation, QStringLiteral("Warning"));
        leaveCell();
        setCell(2, QString());
        enterCell();
        return false;
    }
    setCell(2, code);
    setCell(4, description);
    setCell(5, core::formatNumber(rate, kAmountFormat));
    // Column 9 decides whether gotFocus passes Price by.
    setCell(9, priceEditable ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}

} // namespace stay
