/*
 * Builds and runs a tab that computes one kind of discount per department for the current visit,
 * lets the user adjust it, and posts it. Go shows the rate frame for rate kinds and enables
 * Compute. Compute checks eligibility, sets SelectedDiscountKind and SelectedDiscountName, loads
 * the department rows into the grid and marks a computation as in hand, and only that enables Save
 * and Save/Print. The rate arrows and the floating entry box over the DISCOUNT column change grid
 * cells in place. Saving reads the grid back row by row together with m_rows, which keeps each
 * row's doctor and exempt VAT at the same index. A successful save or a cancel clears the state
 * and returns the screen to its first tab.
 */
#include "DiscountTab.h"

#include "frmOutPatient.h"

#include "core/BillState.h"
#include "core/DiscountKinds.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>

namespace outpatient {

namespace {

// Grid columns. Column 0 holds the revenue code, is the one fixed column and is given width 0, yet
// its text is still read back when saving.
constexpr int kRevenueCol = 0, kDepartmentCol = 1, kGrossCol = 2, kDiscountCol = 3;
const QString kImportant = QStringLiteral("Important");
const QString kMessage = QStringLiteral("Message");
// Default caption of the total label; Compute replaces it with the chosen discount's name and
// ResetDiscountComputation puts it back.
const QString kTotalCaption = QStringLiteral("Total Computed Discount");

// Name of the signed-in employee for the discount form, or an empty string when no current user is
// set.
QString employeeName()
{
    const auto &g = core::g();
    return g.CurrentUser ? g.CurrentUser->employeename() : QString();
}

// Text of a grid amount cell, formatted with two decimals.
QString cell(db::Money amount) { return core::formatNumber(amount, QStringLiteral("0.00")); }

// An amount of a discount line: plain, a blank before a number that is not negative.
QString lineAmount(db::Money amount)
{
    const QString plain = amount.toPlainString();
    // For example, a plain text of 12.50 becomes " 12.50", while -12.50 is passed through
    // unchanged.
    return amount.isNegative() ? plain : QStringLiteral(" ") + plain;
}

// Kinds worked from a typed percentage: Go shows the rate frame for them, and Compute divides the
// typed rate by 100.
bool isRateKind(const QString &kind)
{
    static const QStringList kinds{"CE", "CG", "CI", "CK", "CL", "RC", "DS", "CH"};
    return kinds.contains(kind);
}
// Kinds that Compute allows only when IsEmployeeAccount confirms the visit's account for that
// kind.
bool isEmployeeKind(const QString &kind)
{
    static const QStringList kinds{"DC", "CQ", "ED", "36"};
    return kinds.contains(kind);
}
// Kinds computed with neither a rate nor an eligibility check.
bool isPlainKind(const QString &kind)
{
    static const QStringList kinds{"CX", "CW", "RW", "PD"};
    return kinds.contains(kind);
}

// Message for an error box: a DbError's own description, otherwise what() read as UTF-8.
QString describe(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->description();
    return QString::fromUtf8(e.what());
}

} // namespace

// Lays out the page, leaves Save and Save/Print disabled until a computation is in hand, and
// connects each control to its handler.
DiscountTab::DiscountTab(frmOutPatient &screen, QWidget *page) : QObject(page), m_screen(screen)
{
    auto *g = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("Discount Type"), page);
    label->setObjectName(QStringLiteral("Label37"));
    g->addWidget(label, 0, 0);
    m_cmbDiscount = new QComboBox(page);
    m_cmbDiscount->setObjectName(QStringLiteral("cmbDiscount"));
    m_cmbDiscount->setMinimumWidth(260);
    g->addWidget(m_cmbDiscount, 0, 1);
    m_cmdGo = new QPushButton(QStringLiteral("Go"), page);
    m_cmdGo->setObjectName(QStringLiteral("cmdGo"));
    g->addWidget(m_cmdGo, 0, 2);

    const core::DiscountRateFrame rateFrame = core::makeDiscountRateFrame(page);
    m_fmeRate = rateFrame.frame;
    m_txtRate = rateFrame.rate;
    m_cmdRate = rateFrame.arrows;
    m_rateUp = rateFrame.up;
    m_rateDown = rateFrame.down;
    // The leave check gets the negation of txtRate_Validate, so it is true only when the typed
    // rate was accepted.
    new ui::LeaveCheck(m_txtRate, [this] { return !txtRate_Validate(); });
    g->addWidget(m_fmeRate, 0, 3);

    m_chkSeniorCitizen = new QCheckBox(QStringLiteral("Senior Citizen"), page);
    m_chkSeniorCitizen->setObjectName(QStringLiteral("chkSeniorCitizen"));
    g->addWidget(m_chkSeniorCitizen, 1, 0);
    m_txtSeniorCitizenID = new QLineEdit(page);
    m_txtSeniorCitizenID->setObjectName(QStringLiteral("txtSeniorCitizenID"));
    // The senior citizen ID is saved each time the box is left, whatever its text.
    ui::onLeave(m_txtSeniorCitizenID, [this] { txtSeniorCitizenID_Validate(); });
    g->addWidget(m_txtSeniorCitizenID, 1, 1);

    m_grid = new ui::FlexGrid(page);
    m_grid->setObjectName(QStringLiteral("grdSeniorDiscount"));
    g->addWidget(m_grid, 2, 0, 1, 4);
    // The entry box is parented to the page but not placed in the layout: it stays hidden until a
    // DISCOUNT cell is clicked and is then moved over that cell.
    m_txtEntry = new QLineEdit(page);
    m_txtEntry->setObjectName(QStringLiteral("txtEntry"));
    // Its Return and Enter keys are caught by eventFilter below.
    m_txtEntry->installEventFilter(this);
    ui::KeyPreview::keepEnter(m_txtEntry);
    m_txtEntry->hide();

    m_lblDiscount = new QLabel(kTotalCaption, page);
    m_lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    g->addWidget(m_lblDiscount, 3, 0, 1, 2);
    m_txtTotalSenior = new QLineEdit(page);
    m_txtTotalSenior->setObjectName(QStringLiteral("txtTotalSenior"));
    m_txtTotalSenior->setReadOnly(true);
    m_txtTotalSenior->setAlignment(Qt::AlignRight);
    g->addWidget(m_txtTotalSenior, 3, 2, 1, 2);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), page);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_cmdCompute = button("cmdCompute", "Compute   ");
    m_cmdSave = button("cmdSaveDiscount", "&Save   ");
    m_cmdPrint = button("cmdPrintDiscount", "Save/&Print");
    m_cmdReprint = button("cmdReprintDiscount", "R&eprint ");
    m_cmdCancel = button("cmdCancelDiscount", "&Cancel  ");
    g->addLayout(buttons, 4, 0, 1, 4);

    // Sets up the header and one blank row before any computation exists.
    InitializeDiscountGrid();
    setInHand(false);

    // Each signal runs its handler inside ui::guard, as do the Enter key in the entry box and the
    // printing of the form.
    auto on = [this](auto *sender, auto signal, void (DiscountTab::*handler)()) {
        connect(sender, signal, this, [this, handler] { ui::guard([this, handler] { (this->*handler)(); }); });
    };
    on(m_cmdGo, &QPushButton::clicked, &DiscountTab::cmdGo_Click);
    on(m_cmdCompute, &QPushButton::clicked, &DiscountTab::cmdCompute_Click);
    on(m_cmdSave, &QPushButton::clicked, &DiscountTab::cmdSaveDiscount_Click);
    on(m_cmdPrint, &QPushButton::clicked, &DiscountTab::cmdPrintDiscount_Click);
    on(m_cmdReprint, &QPushButton::clicked, &DiscountTab::cmdReprintDiscount_Click);
    on(m_cmdCancel, &QPushButton::clicked, &DiscountTab::cmdCancelDiscount_Click);
    on(m_rateUp, &QToolButton::clicked, &DiscountTab::cmdRate_UpClick);
    on(m_rateDown, &QToolButton::clicked, &DiscountTab::cmdRate_DownClick);
    on(m_grid, &ui::FlexGrid::Click, &DiscountTab::grdSeniorDiscount_Click);
    on(m_chkSeniorCitizen, &QCheckBox::clicked, &DiscountTab::chkSeniorCitizen_Click);
}

bool DiscountTab::eventFilter(QObject *watched, QEvent *event)
{
    // Return or Enter in the entry box commits the typed amount and is consumed so nothing else
    // acts on it; every other event goes to QObject's default handling.
    if (event->type() == QEvent::KeyPress && watched == m_txtEntry) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guard([this] { txtEntry_Enter(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- entering, Go and Compute ------------------------------------------------------------------

void DiscountTab::enterTab()
{
    // Each visit to the tab starts with no selected kind, and the combo is refilled.
    SelectedDiscountKind.clear();
    // Compute stays disabled until Go accepts a kind.
    if (core::loadDiscountTypes(m_cmbDiscount, QStringLiteral("3"))) {
        m_cmdCompute->setEnabled(false);
        // The tab gives no PWD discount (the discount window does): the kind is not offered here.
        for (int i = m_cmbDiscount->count() - 1; i > 0; --i)
            if (core::discountKindOf(m_cmbDiscount->itemText(i)) == QLatin1String("PW"))
                m_cmbDiscount->removeItem(i);
    }
}

void DiscountTab::cmdGo_Click()
{
    // Go only prepares Compute; nothing is selected until Compute reads the combo again.
    const QString kind = core::discountKindOf(m_cmbDiscount->currentText());
    if (isRateKind(kind)) {
        m_fmeRate->show();
        m_cmdCompute->setEnabled(true);
        m_txtRate->setFocus();
    } else if (kind.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose Discount Type first."), ui::Icon::Information, kImportant);
        m_cmbDiscount->setFocus();
    } else {
        // Any other non-empty kind needs no rate, so the frame is hidden.
        m_cmdCompute->setEnabled(true);
        m_fmeRate->hide();
    }
}

void DiscountTab::cmdCompute_Click()
{
    // Compute reads the combo afresh, so the kind used is the one shown when Compute was pressed.
    const QString entry = m_cmbDiscount->currentText();
    SelectedDiscountKind = core::discountKindOf(entry);
    SelectedDiscountName = core::discountNameOf(entry);
    const QString &kind = SelectedDiscountKind;
    if (!kind.isEmpty()) {
        // The combo and Compute are locked while a computation is in hand; ResetDiscountType
        // unlocks the combo when a check fails.
        m_cmbDiscount->setEnabled(false);
        m_cmdCompute->setEnabled(false);
        m_lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + SelectedDiscountName);
        // Only CF is checked against the senior citizen register here.
        if (kind == QLatin1String("CF") && !core::IsSeniorCitizen(m_screen.IDNum())) {
            ui::msgBox(QStringLiteral("Patient is not a senior citizen. Please refer to admitting section. "), ui::Icon::Information);
            ResetDiscountType();
            return;
        }
        if (isEmployeeKind(kind) && !core::IsEmployeeAccount(m_screen.IDNum(), kind)) {
            ui::msgBox(QStringLiteral("Patient's account is not under an employee account."), ui::Icon::Information,
                       QStringLiteral("Information"));
            ResetDiscountType();
            return;
        }
        // Kinds outside these four groups fall through to the "Please select" message, as does an
        // empty kind.
        if (kind == QLatin1String("CF") || isEmployeeKind(kind) || isPlainKind(kind) || isRateKind(kind)) {
            // The total box shows the database function's figure for the kind, not the sum of the
            // grid rows, which is kept separately in DiscountTotal.
            m_txtTotalSenior->setText(core::formatNumber(GetSeniorDiscount(), QStringLiteral("#,##0.00")));
            InitializeDiscountGrid();
            // A typed rate of 20 gives 0.2; kinds outside the rate group pass 0.
            DiscountRate = isRateKind(kind) ? core::ToDouble(m_txtRate->text()) / 100.0 : 0.0;
            LoadDiscountBreakdown(kind, DiscountRate);
            setInHand(true);
            return;
        }
    }
    // Reached for an empty or unlisted kind; the selection and total are cleared and m_inHand is
    // left as it was.
    ui::msgBox(QStringLiteral("Please select discount type."), ui::Icon::Information, kImportant);
    ResetDiscountType();
    m_txtTotalSenior->setText(QStringLiteral("0.00"));
    SelectedDiscountKind.clear();
    SelectedDiscountName.clear();
}

// Refills the grid from the breakdown procedure and rebuilds m_rows in step with it; DiscountTotal
// ends as the sum of the loaded discounts.
void DiscountTab::LoadDiscountBreakdown(const QString &kind, double rate)
{
    DiscountTotal = db::Money();
    // Index 0 stands for the header row, so m_rows[r] belongs to grid row r.
    m_rows = {RowLine{}};
    // The procedure reads the rates of the account the visit is under now.
    const std::optional<core::StayAccount> account = core::stayAccount(core::userConnection(), m_screen.IDNum());
    // An empty account number is kept when the visit has no stay account.
    m_ratesAccount = account ? account->number : QString();
    const bool senior = core::isSeniorKind(kind);
    std::optional<core::VatExemption> exemption;
    // The exemption object is built only for senior kinds, and ofLine is called only under the
    // same flag.
    if (senior)
        exemption.emplace(core::userConnection(), m_screen.IDNum());
    db::Recordset rows = core::userConnection().execute(
        db::Statement("Billing..sp_BILLING_SeniorDiscount ?, ?, ?").arg(m_screen.IDNum()).arg(kind).num(rate));
    // Grid row r receives record r. The grid starts with one blank row and gains one per record,
    // so a blank last row remains after the data: 3 records fill rows 1 to 3 of 5.
    for (int r = 1; !rows.eof(); rows.moveNext(), ++r) {
        // The revenue code decides whether a row is a doctor's fee. For MD, the record's ItemID is
        // kept as the doctor; other rows get an empty doctor and go to the hospital line on save.
        const QString revenue = rows.text(QStringLiteral("RevenueID"));
        // A senior citizen's or PWD's VAT taken out of the discount's base is exempted with it.
        RowLine line{revenue == QLatin1String("MD") ? rows.text(QStringLiteral("ItemID")) : QString(),
                     senior ? exemption->ofLine(revenue, db::Money::fromVariant(rows.value(QStringLiteral("Vat")))) : db::Money()};
        m_rows.append(line);
        m_grid->setRows(m_grid->Rows() + 1);
        // A missing amount counts as 0.
        const db::Money gross = db::Money::fromVariant(rows.value(QStringLiteral("Gross")));
        const db::Money discount = db::Money::fromVariant(rows.value(QStringLiteral("Discount")));
        m_grid->setTextMatrix(r, kRevenueCol, revenue);
        m_grid->setTextMatrix(r, kDepartmentCol, rows.text(QStringLiteral("Department")));
        m_grid->setTextMatrix(r, kGrossCol, cell(gross));
        m_grid->setTextMatrix(r, kDiscountCol, cell(discount));
        DiscountTotal += discount;
    }
}

db::Money DiscountTab::GetSeniorDiscount()
{
    // Uses SelectedDiscountKind, so Compute sets that before calling it.
    db::Recordset rs = core::userConnection().execute(
        db::Statement("Select Billing.dbo.fn_GetSeniorDiscount(?, ?) as Discount").arg(m_screen.IDNum()).arg(SelectedDiscountKind));
    // No row yields a zero amount.
    return rs.eof() ? db::Money() : db::Money::fromVariant(rs.value(QStringLiteral("Discount")));
}

void DiscountTab::InitializeDiscountGrid()
{
    // Also empties the data; callers reload rows afterwards when needed.
    m_grid->Clear();
    m_grid->setFixedCols(1);
    m_grid->setFixedRows(1);
    m_grid->setCols(4);
    m_grid->setRows(2);
    // Widths are in the grid's own units; the revenue column gets no width.
    const int widths[] = {0, 4000, 2000, 2000};
    const char *headers[] = {"", "DEPARTMENT", "GROSS AMOUNT", "DISCOUNT"};
    for (int c = 0; c < 4; ++c) {
        m_grid->setColWidth(c, widths[c]);
        m_grid->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    }
    // Row 1 is left blank; with Rows() == 2, ApplyDiscountRate treats the grid as empty.
    for (int c = 0; c < 4; ++c)
        m_grid->setTextMatrix(1, c, QString());
}

// ---- the rate ----------------------------------------------------------------------------------

void DiscountTab::cmdRate_DownClick()
{
    // Nothing is applied when stepDiscountRate returns no value; otherwise the new percentage
    // becomes a fraction, e.g. 10 to 0.1.
    if (const auto rate = core::stepDiscountRate(m_txtRate, -1))
        ApplyDiscountRate(*rate / 100.0);
}

void DiscountTab::cmdRate_UpClick()
{
    if (const auto rate = core::stepDiscountRate(m_txtRate, 1))
        ApplyDiscountRate(*rate / 100.0);
}

bool DiscountTab::txtRate_Validate()
{
    // A rate below 1, such as 0.5, is refused and 1 itself is accepted. A refused rate resets the
    // box to 5 and disables Compute until a valid rate is left in it.
    if (core::ToDouble(m_txtRate->text()) >= 1) {
        m_cmdCompute->setEnabled(true);
        return false;
    }
    ui::msgBox(QStringLiteral("Please enter valid discount rate."), ui::Icon::Critical, kImportant);
    m_txtRate->setText(QStringLiteral("5"));
    m_cmdCompute->setEnabled(false);
    return true;
}

void DiscountTab::ApplyDiscountRate(double rate)
{
    DiscountRate = rate;
    // Two rows mean only the header and the blank row, so only the rate is stored.
    if (m_grid->Rows() == 2)
        return;
    // Every row's discount is recomputed from its gross, replacing amounts typed into the cells
    // earlier.
    for (int r = 1; r < m_grid->Rows(); ++r)
        m_grid->setTextMatrix(r, kDiscountCol, cell(core::discountOf(core::ToCurrency(m_grid->TextMatrix(r, kGrossCol)), rate)));
}

// ---- editing a department's discount -----------------------------------------------------------

void DiscountTab::grdSeniorDiscount_Click()
{
    // Clicking outside the DISCOUNT column or on the header closes the editor and resets the
    // restore value.
    const int row = m_grid->Row();
    if (m_grid->Col() != kDiscountCol || row < 1) {
        m_txtEntry->setText(QStringLiteral("0.00"));
        m_entryTag = QStringLiteral("0.00");
        m_txtEntry->hide();
        return;
    }
    // m_entryTag keeps the cell's text so a refused entry can put it back.
    m_txtEntry->setText(m_grid->TextMatrix(row, kDiscountCol));
    m_entryTag = m_txtEntry->text();
    const QRect area = m_grid->cellRect(row, kDiscountCol);
    // The cell's rectangle is in grid coordinates and is mapped into the entry box's parent before
    // the box is placed over it.
    const QPoint origin = m_grid->mapTo(m_txtEntry->parentWidget(), area.topLeft());
    m_txtEntry->setGeometry(QRect(origin, area.size()));
    m_txtEntry->show();
    m_txtEntry->raise();
    // Pending events, including the show and move, are handled before the text is selected and
    // focused.
    QApplication::processEvents();
    m_txtEntry->selectAll();
    m_txtEntry->setFocus();
}

void DiscountTab::txtEntry_Enter()
{
    // Enter does nothing if the current cell has left the DISCOUNT column.
    if (m_grid->Col() != kDiscountCol)
        return;
    const int row = m_grid->Row();
    const QString typed = m_txtEntry->text();
    auto refuse = [this](const QString &text) {
        ui::msgBox(text, ui::Icon::Critical, kMessage);
        m_txtEntry->setText(m_entryTag);
        m_txtEntry->selectAll();
        m_txtEntry->setFocus();
    };
    // Text that typedAmount cannot read is refused, and the cell's previous text is restored.
    const std::optional<db::Money> amount = core::typedAmount(typed);
    if (!amount) {
        refuse(QStringLiteral("Please enter a valid amount."));
        return;
    }
    const db::Money entered = *amount;
    // An amount equal to the gross is allowed: with a gross of 1,500.00, 1500 is accepted and 1600
    // refused.
    if (entered > core::ToCurrency(m_grid->TextMatrix(row, kGrossCol))) {
        refuse(QStringLiteral("Discount cannot be greater than total charges."));
        return;
    }
    // Only the cell changes; the amount is read back from the grid on save.
    m_grid->setTextMatrix(row, kDiscountCol, cell(entered));
    m_txtEntry->setText(QStringLiteral("0.00"));
    m_entryTag = QStringLiteral("0.00");
    // Enter walks down the column: the next row becomes current and the click handler reopens the
    // editor on it; on the last row the editor closes.
    if (row < m_grid->Rows() - 1) {
        m_grid->setRowCol(row + 1, kDiscountCol);
        grdSeniorDiscount_Click();
        if (m_txtEntry->isVisible())
            m_txtEntry->setFocus();
    } else {
        m_txtEntry->hide();
    }
}

// ---- saving and printing -----------------------------------------------------------------------

bool DiscountTab::saveComputation()
{
    const QString idNum = m_screen.IDNum();
    // A numeric ID gives type I, any other O.
    const QString type = core::IsNumeric(idNum) ? QStringLiteral("I") : QStringLiteral("O");
    const core::DiscountPoster poster{type, idNum, m_screen.hospNum(), core::userEmployeeCode(), QStringLiteral("OPD")};
    // The save runs in one transaction, and its results are copied to members only after it
    // commits. A failed save therefore leaves DiscountRefNum, DiscountTotal and m_tookBack
    // unchanged.
    db::Money saved;
    QString refNum;
    bool tookBack = false;
    try {
        db::Connection &c = core::userConnection();
        // A senior citizen's and a PWD's discount never both: the one saved is reversed first.
        if (const QString other = core::standingOtherSeniorKind(c, idNum, SelectedDiscountKind); !other.isEmpty()) {
            // Checked before the transaction; the pointer is restored before
            // refuseSecondSeniorKind is called.
            ui::restoreDefaultPointer();
            core::refuseSecondSeniorKind(other);
            return false;
        }
        core::inTransaction(c, [&] {
            // The right to save a discount is required inside the transaction, before any write.
            core::RequireRight(c, core::Save::Discount);
            // A discount worked from an account's rates is not saved under another account.
            poster.refuseChangedAccount(c, SelectedDiscountKind, m_ratesAccount);
            // The reference is D followed by the taken control number; every detail row and posted
            // line of this save carries it.
            refNum = QStringLiteral("D") + core::plainNumber(core::TakeControlNumber(c));
            // The visit's earlier detail rows are deleted before the grid is written again.
            c.execute(db::Statement("Billing..sp_BILLING_DeleteExistingDiscountDetails ?").arg(idNum));
            // The hospital's part goes on the discount line; a doctor's on his share ("FD") of it.
            db::Money hospital, hospitalVat;
            QList<QPair<QString, QPair<db::Money, db::Money>>> fees;
            for (int r = 1; r < m_grid->Rows(); ++r) {
                const QString department = m_grid->TextMatrix(r, kDepartmentCol);
                const QString discount = m_grid->TextMatrix(r, kDiscountCol);
                // Rows with a blank department or discount, such as the trailing blank row, are
                // skipped.
                if (department.trimmed().isEmpty() || discount.trimmed().isEmpty())
                    continue;
                const db::Money amount = core::ToCurrency(discount);
                c.execute(db::Statement("BILLING..sp_BILLING_SaveDiscountDetails ?, ?, ?, ?, ?, ?, ?")
                              .arg(idNum)
                              .arg(SelectedDiscountKind)
                              .arg(m_grid->TextMatrix(r, kRevenueCol))
                              .arg(department)
                              .num(amount)
                              .num(core::ToCurrency(m_grid->TextMatrix(r, kGrossCol)))
                              .arg(refNum));
                // saved sums every written discount, zero rows included, and becomes
                // DiscountTotal.
                saved += amount;
                // value() gives an empty RowLine for a row beyond m_rows, which then counts as a
                // hospital row with no VAT.
                const RowLine line = m_rows.value(r);
                const db::Money vat = core::VatExemption::withDiscount(line.vat, amount);
                // Rows with no doctor are pooled into one hospital amount and VAT. Each doctor's
                // row stays separate, so two rows of one doctor give two pairs of lines.
                if (line.doctor.isEmpty()) {
                    hospital += amount;
                    hospitalVat += vat;
                } else {
                    fees.append({line.doctor, {amount, vat}});
                }
            }
            // The kind's earlier saves go back whole, each under its own reference (their VAT
            // lines and doctors' shares too), as the discount window takes them back.
            tookBack = poster.reverseStandingSaves(c, SelectedDiscountKind) > 0;
            // Lines are posted after the reversal, each only when its amount is not zero: first
            // the hospital VAT, then each doctor's VAT and FD share, then the hospital discount
            // under the selected kind.
            if (!hospitalVat.isZero())
                poster.post(c, refNum, QStringLiteral("VT"), QString(), QStringLiteral("1"), lineAmount(hospitalVat), QStringLiteral("C"));
            for (const auto &[doctor, amounts] : fees) {
                if (!amounts.second.isZero())
                    poster.post(c, refNum, QStringLiteral("VT"), doctor, QStringLiteral("1"), lineAmount(amounts.second), QStringLiteral("C"));
                if (!amounts.first.isZero())
                    poster.post(c, refNum, QStringLiteral("FD"), doctor, QStringLiteral("1"), lineAmount(amounts.first), QStringLiteral("P"));
            }
            if (!hospital.isZero())
                poster.post(c, refNum, SelectedDiscountKind, QString(), QStringLiteral("1"), lineAmount(hospital), QStringLiteral("C"));
            poster.followEstimate(c);
            poster.recordBasis(c, SelectedDiscountKind, refNum);
        });
    } catch (const core::Refusal &refusal) {
        ui::restoreDefaultPointer();
        refusal.show();
        return false;
    } catch (const std::exception &e) {
        ui::restoreDefaultPointer();
        ui::msgBox(describe(e), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    DiscountRefNum = refNum;
    DiscountTotal = saved;
    m_tookBack = tookBack;
    return true;
}

void DiscountTab::afterSave()
{
    // Clears the tab after a save, selects the first combo entry (or none for an empty combo), and
    // returns to the first tab.
    ui::restoreDefaultPointer();
    m_cmbDiscount->setCurrentIndex(m_cmbDiscount->count() > 0 ? 0 : -1);
    ResetDiscountComputation();
    m_fmeRate->hide();
    m_cmbDiscount->setEnabled(true);
    InitializeDiscountGrid();
    setInHand(false);
    m_screen.ShowTab(0);
}

void DiscountTab::cmdSaveDiscount_Click()
{
    if (!m_inHand)
        return;
    {
        // The hourglass lives only for the save, so it is gone before the message boxes.
        ui::Hourglass busy;
        if (!saveComputation())
            return;
    }
    // A zero total, e.g. all rows at 0.00, still saves the details but is reported through
    // tellNoDiscountSaved, together with whether earlier saves were reversed.
    if (!DiscountTotal.isZero())
        ui::msgBox(QStringLiteral("Discount Successfully Saved!"), ui::Icon::Information);
    else
        core::tellNoDiscountSaved(m_tookBack);
    afterSave();
}

void DiscountTab::cmdPrintDiscount_Click()
{
    if (!m_inHand)
        return;
    // Here the hourglass lasts through the report and is restored just before afterSave.
    ui::Hourglass busy;
    if (!saveComputation())
        return;
    // The form is printed only for a non-zero saved total.
    if (!DiscountTotal.isZero()) {
        ui::msgBox(QStringLiteral("Discount Successfully Saved!"), ui::Icon::Information);
        // The save stands whatever the printing does.
        ui::guard([this] { showDiscountForm(SelectedDiscountKind, SelectedDiscountName); });
    } else {
        core::tellNoDiscountSaved(m_tookBack);
    }
    busy.restore();
    afterSave();
}

void DiscountTab::cmdReprintDiscount_Click()
{
    // Reprint prints the kind selected in the combo now, without saving and without needing a
    // computation in hand.
    const QString entry = m_cmbDiscount->currentText();
    showDiscountForm(core::discountKindOf(entry), core::discountNameOf(entry));
}

void DiscountTab::showDiscountForm(const QString &kind, const QString &name)
{
    // Report parameters in order: visit ID, kind, employee name and kind name.
    reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\DiscountForm.rpt"),
                        QVariantList{m_screen.IDNum(), kind, employeeName(), name});
    reports::ShowReport(false, QStringLiteral("Discount Form"), false, true);
}

void DiscountTab::cmdCancelDiscount_Click()
{
    // Cancel clears the selection and disables saving but leaves the combo's state and the grid
    // rows as they are.
    ResetDiscountComputation();
    setInHand(false);
    m_screen.ShowTab(0);
}

void DiscountTab::ResetDiscountComputation()
{
    m_lblDiscount->setText(kTotalCaption);
    SelectedDiscountKind.clear();
    SelectedDiscountName.clear();
    m_txtTotalSenior->setProperty("tag", QString());
    m_txtTotalSenior->setText(QStringLiteral("0.00"));
    m_txtEntry->setText(QStringLiteral("0.00"));
    m_entryTag = QStringLiteral("0.00");
    m_txtEntry->hide();
    m_chkSeniorCitizen->hide();
    m_txtSeniorCitizenID->clear();
    m_txtSeniorCitizenID->hide();
}

void DiscountTab::ResetDiscountType()
{
    // An empty combo keeps no selection; either way the combo is unlocked after Compute locked it.
    if (m_cmbDiscount->count() > 0)
        m_cmbDiscount->setCurrentIndex(0);
    m_cmbDiscount->setEnabled(true);
}

void DiscountTab::setInHand(bool inHand)
{
    // The one place that keeps m_inHand and the Save and Save/Print buttons in step.
    m_inHand = inHand;
    m_cmdSave->setEnabled(inHand);
    m_cmdPrint->setEnabled(inHand);
}

// ---- senior-citizen fields ---------------------------------------------------------------------

void DiscountTab::chkSeniorCitizen_Click()
{
    const bool senior = m_chkSeniorCitizen->isChecked();
    // The checked state is stored for the visit first; the ID is then reloaded for the hospital
    // number.
    core::SetSeniorCitizen(m_screen.IDNum(), false, senior);
    m_txtSeniorCitizenID->setText(core::GetSeniorCitizenID(m_screen.hospNum()));
    // Checking enables Compute; unchecking leaves it as it was.
    if (senior)
        m_cmdCompute->setEnabled(true);
    // The ID box is enabled and focused only if it was disabled.
    if (!m_txtSeniorCitizenID->isEnabled()) {
        m_txtSeniorCitizenID->setEnabled(true);
        m_txtSeniorCitizenID->setFocus();
    }
}

// Called whenever the ID box is left; the text is saved as it stands.
void DiscountTab::txtSeniorCitizenID_Validate() { core::SaveSeniorCitizenID(m_screen.hospNum(), m_txtSeniorCitizenID->text()); }

} // namespace outpatient
