/*
 * Builds a patient's package deal across three lists. The details list holds the chosen package's
 * items. The actual package list holds the stay's charges counted under the package, and the other
 * charges list holds the stay's remaining charges. Choosing a package loads the lists, marks in
 * the details the items that some charge covers (a "*" in column 0), and derives the charged,
 * not-charged and income amounts from those marks and from the totals. Double-clicks move lines
 * between the two charge lists, with PlaceholderFilled shared by both directions. Save reverses
 * the earlier deal and writes the new one in one transaction. frmPassword sets the global
 * PackageEditUnlocked flag, which lets the floating editor change amounts and quantities.
 */
#include "frmPackageEntry.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "lookup/clsHELP.h"
#include "lookup/frmHelpSearch.h"
#include "core/ApprovalPrompts.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>

namespace computations {

namespace {

// A line's text is always built from ten cells, so lines keep their columns when moved between the
// charge lists.
constexpr int kChargeCols = 10;  // fixed column 0 and the nine columns of a charge line
// Column 6 means different things per list: the reference number in the charge lists and the group
// code in the details list. Column 9 is a charge line's group code.
constexpr int kAmountCol = 4, kQuantityCol = 5, kRefCol = 6, kGroupCol = 6, kDateCol = 8, kChargeGroupCol = 9;
// Colour values passed to ui::colorFromValue.
constexpr quint32 kLightGreen = 14349263, kCyan = 16776960, kLightRed = 8421631, kWhite = 16777215;
// Headers given to setFormatString after a load. The details header ends in the group code and the
// actual package header in the reference number.
const QString kDetailsHeader = QStringLiteral(
    "    |RevID | Code    | Description                                                      |Amount           |Qty |Group Code ");
const QString kActualHeader = QStringLiteral(
    "    |RevID | Code    | Description                                                      |Amount           |Qty | RefNum   ");

// Reads a cell as Money.
db::Money cellMoney(const ui::FlexGrid *grid, int row, int col) { return core::ToCurrency(grid->TextMatrix(row, col)); }
// Formats an amount with two decimals and no group separators, so leadingNumber and ToCurrency
// read it back whole.
QString twoDecimals(db::Money m) { return core::formatNumber(m, QStringLiteral("0.00")); }
// A blank code and "0" both mean the line has no group.
bool hasGroup(const QString &code) { return !code.isEmpty() && code != QLatin1String("0"); }
// "Holds one row": one data row below the header.
bool holdsOneRow(const ui::FlexGrid *grid) { return grid->Rows() == 2; }

// Joins the first ten cells with tabs, the row form AddItem takes. Columns the grid lacks come out
// empty.
QString rowText(const ui::FlexGrid *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < kChargeCols; ++c)
        cells << (c < grid->Cols() ? grid->TextMatrix(row, c) : QString());
    return cells.join(QLatin1Char('\t'));
}

// Blanks the cells of one row from fromCol to the last column.
void emptyRow(ui::FlexGrid *grid, int row, int fromCol)
{
    for (int c = fromCol; c < grid->Cols(); ++c)
        grid->setTextMatrix(row, c, QString());
}

// Removes a row; the only row of a list is emptied instead, from `fromCol` on.
void removeOrEmpty(ui::FlexGrid *grid, int row, int fromCol)
{
    // RemoveItem throws LastRowError when the row is the list's only data row, and the row is then
    // blanked instead.
    try {
        grid->RemoveItem(row);
    } catch (const ui::LastRowError &) {
        emptyRow(grid, row, fromCol);
    }
}

// A list with one fixed header row, one fixed column and a single empty data row.
ui::FlexGrid *newList(QWidget *parent, const char *name, int cols)
{
    auto *grid = new ui::FlexGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setCols(cols);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    return grid;
}

QLabel *newLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

frmPackageEntry::frmPackageEntry(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPackageEntry"));
    setWindowTitle(QStringLiteral(" All "));
    resize(1100, 720);
    // The window has no close button of its own: Escape closes it, from any of its controls.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    m_txtPackageCode = addBox(this, top, 0, 0, QStringLiteral("Package Code"), "txtPackageCode", false);
    m_cmdSearch = addButton(this, QStringLiteral("..."), "cmdSearch");
    top->addWidget(m_cmdSearch, 0, 2);
    m_txtPackageName = addBox(this, top, 0, 3, QStringLiteral("Package Name"), "txtPackageName", false);
    layout->addLayout(top);

    auto *listFrame = new QGroupBox(QStringLiteral("Package List"), this);
    auto *listLayout = new QVBoxLayout(listFrame);
    m_details = newList(listFrame, "grdDetails", 7);
    listLayout->addWidget(m_details);
    layout->addWidget(listFrame, 1);

    auto *charges = new QHBoxLayout;
    auto *actualFrame = new QGroupBox(QStringLiteral("Double Click Grid to Drop"), this);
    auto *actualLayout = new QVBoxLayout(actualFrame);
    actualLayout->addWidget(new QLabel(QStringLiteral("Actual Package"), actualFrame));
    m_package = newList(actualFrame, "grdPackage", kChargeCols);
    actualLayout->addWidget(m_package);
    // A floating editor placed over an amount or quantity cell by PositionPackageEditor. It stays
    // hidden until then.
    m_entry = new QLineEdit(actualFrame);
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255);"));
    m_entry->setFont(QFont(QStringLiteral("Arial")));
    m_entry->hide();
    // Shown by frmPassword once editing is unlocked.
    m_lblNote = newLabel(actualFrame, "lblNote", QStringLiteral("Note: Please press Enter Key for every changes to verify/confirm"));
    m_lblNote->hide();
    actualLayout->addWidget(m_lblNote);
    charges->addWidget(actualFrame, 1);

    auto *otherFrame = new QGroupBox(QStringLiteral("DoubleClick Grid to Return"), this);
    auto *otherLayout = new QVBoxLayout(otherFrame);
    otherLayout->addWidget(new QLabel(QStringLiteral("Other Charges"), otherFrame));
    m_others = newList(otherFrame, "MSHFlexGrid1", kChargeCols);
    otherLayout->addWidget(m_others);
    charges->addWidget(otherFrame, 1);
    layout->addLayout(charges, 1);

    auto *totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Actual Package Total P"), this), 0, 0);
    m_lblActualPackage = newLabel(this, "lblActualPackage");
    totals->addWidget(m_lblActualPackage, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Package Deal Total P"), this), 1, 0);
    m_lblPackageDeal = newLabel(this, "lblPackageDeal");
    totals->addWidget(m_lblPackageDeal, 1, 1);
    // These three labels stay hidden until the difference is computed. Label3 never shows, but it
    // holds the other charges' total.
    m_LblPackage = newLabel(this, "LblPackage");
    m_LblPackageDiff = newLabel(this, "LblPackageDiff");
    m_LblPackage->hide();
    m_LblPackageDiff->hide();
    totals->addWidget(m_LblPackage, 0, 2);
    totals->addWidget(m_LblPackageDiff, 1, 2);
    m_Label3 = newLabel(this, "Label3");
    m_Label3->hide();
    totals->addWidget(m_Label3, 2, 0);
    layout->addLayout(totals);

    // The breakdown panel holds the four amounts that Save posts from. The Breakdown button only
    // toggles whether it is visible.
    m_picBreakdown = new QWidget(this);
    m_picBreakdown->setObjectName(QStringLiteral("picBreakdown"));
    auto *breakdown = new QGridLayout(m_picBreakdown);
    m_txtActual = addBox(m_picBreakdown, breakdown, 0, 0, QStringLiteral("Package Amount"), "txtActual", false);
    m_txtCharged = addBox(m_picBreakdown, breakdown, 0, 2, QStringLiteral("Charged"), "txtCharged", false);
    m_txtNotCharged = addBox(m_picBreakdown, breakdown, 1, 0, QStringLiteral("Not charged"), "txtNotCharged", false);
    m_txtDiscount = addBox(m_picBreakdown, breakdown, 1, 2, QStringLiteral("Income (Discount)"), "txtDiscount", false);
    for (QLineEdit *box : {m_txtActual, m_txtCharged, m_txtNotCharged, m_txtDiscount})
        box->setText(QStringLiteral("0.00"));
    m_picBreakdown->hide();
    layout->addWidget(m_picBreakdown);

    auto *buttons = new QHBoxLayout;
    m_Command1 = addButton(this, QStringLiteral("Load All "), "Command1");
    m_cmdBreakdown = addButton(this, QStringLiteral("Breakdown"), "cmdBreakdown");
    m_cmdClearPackage = addButton(this, QStringLiteral("ClearAll Package"), "cmdClearPackage");
    m_cmdModify = addButton(this, QStringLiteral("Modify Package"), "cmdModify");
    m_Command2 = addButton(this, QStringLiteral("Save"), "Command2");
    for (QPushButton *b : {m_Command1, m_cmdBreakdown, m_cmdClearPackage, m_cmdModify, m_Command2})
        buttons->addWidget(b);
    // Neither is ever shown.
    m_cmdClearPackage->hide();
    m_cmdModify->hide();
    layout->addLayout(buttons);

    // The filters catch Enter in the code box, keys in the editor, and mouse events on the grids'
    // viewports, which are where a table's clicks arrive.
    m_txtPackageCode->installEventFilter(this);
    m_entry->installEventFilter(this);
    m_package->viewport()->installEventFilter(this);
    m_others->viewport()->installEventFilter(this);
    connect(m_cmdSearch, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    connect(m_Command1, &QPushButton::clicked, this, [this] { ui::guard([this] { Command1_Click(); }); });
    connect(m_cmdBreakdown, &QPushButton::clicked, this, [this] { m_picBreakdown->setVisible(!m_picBreakdown->isVisible()); });
    connect(m_Command2, &QPushButton::clicked, this, [this] { ui::guard([this] { Command2_Click(); }); });
    connect(m_cmdClearPackage, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdClearPackage_Click(); }); });
    connect(m_cmdModify, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdModify_Click(); }); });
    // Moving the current cell re-sums the actual package label, so a value committed from the
    // editor counts once the cell changes. The charged box is not touched here.
    connect(m_package, &QTableWidget::currentCellChanged, this, [this] {
        db::Money total;
        for (int r = 1; r < m_package->Rows(); ++r)
            total += cellMoney(m_package, r, kAmountCol);
        m_lblActualPackage->setText(twoDecimals(total));
    });
    // A click opens the editor only while the global edit lock is open.
    connect(m_package, &ui::FlexGrid::Click, this, [this] {
        if (core::g().PackageEditUnlocked)
            PositionPackageEditor();
    });
}

frmPackageEntry::~frmPackageEntry() = default;

void frmPackageEntry::setIDNum(const QString &value)
{
    // A numeric ID marks an in-patient. That decides the "I" or "O" posting, the reverse
    // procedure, and how Save finds the account.
    m_idNum = value;
    m_isInPatient = core::IsNumeric(value);
}

// --- Choosing a package and loading -----------------------------------------------------------

void frmPackageEntry::bindList(ui::FlexGrid *grid, const db::Recordset &records)
{
    // Amounts are rewritten with two decimals and no separators after binding. An empty result
    // leaves one blank row.
    if (records.recordCount() > 0) {
        grid->setRecordset(records);
        for (int r = 1; r < grid->Rows(); ++r)
            grid->setTextMatrix(r, kAmountCol, core::formatNumber(cellMoney(grid, r, kAmountCol), QStringLiteral("######0.00")));
    } else {
        grid->Clear();
        grid->setRows(2);
    }
    // A line moved between the lists always has its ten columns.
    if (grid != m_details && grid->Cols() < kChargeCols)
        grid->setCols(kChargeCols);
}

void frmPackageEntry::cmdSearch_Click()
{
    const QString code = m_txtPackageCode->text().trimmed();
    // The lookup object is made on first use and reused on later searches.
    if (!m_help)
        m_help = std::make_unique<lookup::clsHELP>();
    // Both queries take the typed code and the gender and differ only in their first argument.
    m_help->setSqlQuery(db::Statement("Build_file.dbo.Help_SearchAdmPackage ?, ?,?").arg("1").arg(code).arg(m_gender));
    m_help->setSQLQuerySearch(db::Statement("Build_file.dbo.Help_SearchAdmPackage ?, ?,?").arg("2").arg(code).arg(m_gender));
    m_help->setHelpCaption(QStringLiteral("List Of Packages "));
    // When nothing is picked the details are not reloaded, but the rest below still runs with the
    // current code.
    if (m_help->Help_FindItem(code, QString())) {
        m_txtPackageCode->setText(m_help->ItemCode());
        m_txtPackageName->setText(m_help->ItemDescription());
        Load_PackageDetails(m_help->ItemCode());
        m_details->setFormatString(kDetailsHeader);
    }
    // The order matters. The actual package and its totals come first, then the deal price.
    // ColorMyGrid marks the details that ShowPackageTotals leaves out, and ShowPackageDifference
    // reads all of these, so it comes last.
    Load_ActualPackage(m_idNum);
    LoadGridPack();
    grdDetailsLoad();
    ColorMyGrid();
    ColorGeneic();
    // The extra colouring runs only when the lookup window reports a confirmed selection.
    if (lookup::frmHelpSearch::instance().isSelectOk())
        ColorGenII();
    ShowPackageTotals();
    ShowPackageDifference();
}

void frmPackageEntry::Load_PackageDetails(const QString &strPackageID)
{
    bindList(m_details, connection().execute(db::Statement("BILLING..spPre_SearchPackageDetailsII ?").arg(strPackageID)));
    // A second procedure for the same package. Its result is not read.
    connection().execute(db::Statement("BILLING..spPre_SearchPackageDetails_WithUpdate ?").arg(strPackageID));
}

void frmPackageEntry::Load_ActualPackage(const QString &strPatientID)
{
    // Records the code the list was loaded for, then loads the stay's charges under that code.
    m_packageCodeCopy = m_txtPackageCode->text();
    bindList(m_package,
             connection().execute(db::Statement("BILLING..spPre_MyPackage ?,?").arg(strPatientID).arg(m_packageCodeCopy)));
}

void frmPackageEntry::LoadGridActual()
{
    // Reloads the actual package, puts back its header, and redoes its totals.
    Load_ActualPackage(m_idNum);
    m_package->setFormatString(kActualHeader);
    LoadGridPack();
}

void frmPackageEntry::LoadGridPack()
{
    // Sums the amount column into both the label and the charged box. For example, 100.00 and
    // 250.50 give 350.50.
    db::Money total;
    for (int r = 1; r < m_package->Rows(); ++r)
        total += cellMoney(m_package, r, kAmountCol);
    m_lblActualPackage->setText(twoDecimals(total));
    m_txtCharged->setText(core::regionalAmount(total));
}

void frmPackageEntry::grdDetailsLoad()
{
    const db::Recordset price = connection().execute(
        db::Statement("select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where packageid =?")
            .arg(m_txtPackageCode->text()));
    // A package with no item rows leaves the deal label and the package amount as they were.
    if (price.eof())
        return;
    const db::Money gross = price.money(QStringLiteral("PackageGross"));
    m_lblPackageDeal->setText(twoDecimals(gross));
    m_txtActual->setText(core::regionalAmount(gross));
}

void frmPackageEntry::colorRow(ui::FlexGrid *grid, int row, quint32 color)
{
    const QColor back = ui::colorFromValue(color);
    for (int c = 1; c < grid->Cols(); ++c) {
        grid->setCellBackColor(row, c, back);
        grid->setCellFontBold(row, c, true);
    }
}

void frmPackageEntry::ColorMyGrid()
{
    // Repaints are held back while many cells change and resumed at the end.
    m_details->setUpdatesEnabled(false);
    // Pass one marks, for each charge, the first detail with the same revenue and item ID.
    for (int a = 1; a < m_package->Rows(); ++a) {
        const QString revenue = m_package->TextMatrix(a, 1).trimmed();
        const QString item = m_package->TextMatrix(a, 2).trimmed();
        for (int d = 1; d < m_details->Rows(); ++d) {
            if (m_details->TextMatrix(d, 2).trimmed() == item && m_details->TextMatrix(d, 1).trimmed() == revenue) {
                colorRow(m_details, d, kLightGreen);
                m_details->setTextMatrix(d, 0, QStringLiteral("*"));
                break;
            }
        }
    }
    // Pass two marks every detail sharing a charge's group code. It can turn a pass-one row from
    // green to cyan.
    for (int a = 1; a < m_package->Rows(); ++a) {
        // The column check guards against a grid with fewer columns. A blank group skips the line.
        const QString group = m_package->Cols() > kChargeGroupCol ? m_package->TextMatrix(a, kChargeGroupCol).trimmed() : QString();
        if (!hasGroup(group))
            continue;
        for (int d = 1; d < m_details->Rows(); ++d)
            if (m_details->Cols() > kGroupCol && m_details->TextMatrix(d, kGroupCol).trimmed() == group) {
                colorRow(m_details, d, kCyan);
                m_details->setTextMatrix(d, 0, QStringLiteral("*"));
            }
    }
    m_details->setUpdatesEnabled(true);
}

void frmPackageEntry::ColorGeneic()
{
    // The charge lists always have ten columns (see bindList), so column 9 can be read without a
    // check.
    for (int a = 1; a < m_package->Rows(); ++a)
        if (hasGroup(m_package->TextMatrix(a, kChargeGroupCol).trimmed()))
            colorRow(m_package, a, kLightRed);
}

void frmPackageEntry::ColorGenII()
{
    // Skipped when the details list has no group column.
    if (m_details->Cols() <= kGroupCol)
        return;
    for (int a = 1; a < m_package->Rows(); ++a) {
        const QString group = m_package->TextMatrix(a, kChargeGroupCol).trimmed();
        for (int d = 1; d < m_details->Rows(); ++d) {
            const QString itemGroup = m_details->TextMatrix(d, kGroupCol).trimmed();
            // Colours only the first detail with the charge's group. No "*" mark is set, so the
            // not-charged sum is unaffected.
            if (hasGroup(itemGroup) && itemGroup == group) {
                colorRow(m_details, d, kLightGreen);
                break;
            }
        }
    }
}

void frmPackageEntry::ShowPackageTotals()
{
    db::Money notCharged;
    // Only details without a "*" mark are summed. With items of 500, 300 and 200 where the first
    // is marked, the result is 500.
    for (int d = 1; d < m_details->Rows(); ++d)
        if (m_details->TextMatrix(d, 0).isEmpty())
            notCharged += cellMoney(m_details, d, kAmountCol);
    m_txtNotCharged->setText(core::regionalAmount(notCharged));
}

void frmPackageEntry::ShowPackageDifference()
{
    m_LblPackage->show();
    m_LblPackageDiff->show();
    const db::Money actual = core::ToCurrency(m_lblActualPackage->text());
    const db::Money deal = core::ToCurrency(m_lblPackageDeal->text());
    // Actual 12,000.00 against a deal of 10,000.00 shows "Package Deal Discount" and "PO
    // P2000.00". The reverse shows "Package Deal Income" and "PK P2000.00". An equal pair shows
    // income with 0.00.
    if (actual > deal) {
        m_LblPackage->setText(QStringLiteral("Package Deal Discount"));
        m_LblPackageDiff->setText(QStringLiteral("PO P") + twoDecimals(actual - deal));
    } else {
        m_LblPackage->setText(QStringLiteral("Package Deal Income"));
        m_LblPackageDiff->setText(QStringLiteral("PK P") + twoDecimals(deal - actual));
    }
    // The income (a discount below zero) that brings the charged and the not-charged items to the
    // package price: the "EP" line of the save.
    m_txtDiscount->setText(core::regionalAmount(core::ToCurrency(m_txtActual->text()) - core::ToCurrency(m_txtCharged->text())
                                                - core::ToCurrency(m_txtNotCharged->text())));
}

void frmPackageEntry::Command1_Click()
{
    m_packageCodeCopy = m_txtPackageCode->text();
    // Loads every charge of the stay. The next loop removes those already in the actual package.
    bindList(m_others, connection().execute(db::Statement("BILLING..spLoadAllPackageII ?").arg(m_idNum.trimmed())));
    for (int a = 1; a < m_package->Rows(); ++a) {
        const QString revenue = m_package->TextMatrix(a, 1);
        const QString item = m_package->TextMatrix(a, 2);
        const QString date = m_package->TextMatrix(a, kDateCol);
        for (int o = 1; o < m_others->Rows(); ++o) {
            // A charge matches on its revenue ID, item ID and date, and only the first match is
            // removed. The loop breaks right after, so the changed row count never shifts the
            // scan.
            if (m_others->TextMatrix(o, 1) == revenue && m_others->TextMatrix(o, 2) == item && m_others->TextMatrix(o, kDateCol) == date) {
                try {
                    m_others->RemoveItem(o);
                } catch (const ui::LastRowError &) {
                    // The list keeps its only row.
                }
                break;
            }
        }
    }
}

// --- Moving lines between the two charge lists --------------------------------------------------

void frmPackageEntry::dropToOtherCharges()
{
    const int r = m_package->Row();
    // Row 0 is the header, so there is nothing to move.
    if (r < 1)
        return;
    // While the other list holds only its single blank row, the line fills that row rather than
    // being added below it. PlaceholderFilled then stops a second line from overwriting it.
    if (holdsOneRow(m_others) && !PlaceholderFilled) {
        for (int c = 0; c < kChargeCols; ++c)
            m_others->setTextMatrix(1, c, m_package->TextMatrix(r, c));
        // Row 1 of the package is blanked from column 1 on instead of removed. Other rows are
        // removed.
        if (r == 1)
            emptyRow(m_package, 1, 1);
        else
            m_package->RemoveItem(r);
        PlaceholderFilled = true;
    } else {
        m_others->AddItem(rowText(m_package, r));
        removeOrEmpty(m_package, r, 1);
    }
    // Both lists' totals and the difference follow every move.
    LoadGridPack();
    flexGridLoadPack();
    ShowPackageDifference();
}

void frmPackageEntry::returnToActualPackage()
{
    const int r = m_others->Row();
    if (r < 1)
        return;
    // The mirror of the drop: the line fills the package's single blank row the first time.
    if (holdsOneRow(m_package) && !PlaceholderFilled) {
        for (int c = 0; c < kChargeCols; ++c)
            m_package->setTextMatrix(1, c, m_others->TextMatrix(r, c));
        removeOrEmpty(m_others, r, 0);
        PlaceholderFilled = true;
    } else {
        m_package->AddItem(rowText(m_others, r));
        // Returning row 1 blanks it and clears PlaceholderFilled, so the next drop may fill that
        // row again.
        if (r == 1) {
            emptyRow(m_others, 1, 0);
            m_others->viewport()->update();
            PlaceholderFilled = false;
        } else {
            m_others->RemoveItem(r);
        }
    }
    LoadGridPack();
    flexGridLoadPack();
    ShowPackageDifference();
}

void frmPackageEntry::flexGridLoadPack()
{
    db::Money total;
    // The amounts are written without separators, so leadingNumber reads each one whole.
    for (int r = 1; r < m_others->Rows(); ++r)
        total += db::Money::fromDouble(core::leadingNumber(m_others->TextMatrix(r, kAmountCol)));
    m_Label3->setText(core::plainNumber(total));
}

void frmPackageEntry::grdPackage_RightClick()
{
    const int r = m_package->Row();
    // Acts on the grid's current row. A row past the end or the header does nothing.
    if (r < 1 || r >= m_package->Rows())
        return;
    const QColor white = ui::colorFromValue(kWhite);
    for (int c = 1; c < m_package->Cols(); ++c)
        m_package->setCellBackColor(r, c, white);
    // Besides clearing the colour, sets the line's reference number to "0", which Save writes with
    // the line.
    m_package->setTextMatrix(r, kRefCol, QStringLiteral("0"));
}

void frmPackageEntry::PositionPackageEditor()
{
    const int col = m_package->Col();
    // Only the amount and quantity cells can be edited.
    if (col != kAmountCol && col != kQuantityCol)
        return;
    if (m_package->Row() == 0)
        m_package->setRow(1);
    const int row = m_package->Row();
    const QRect cell = m_package->cellRect(row, col);
    // The editor shares the grid's parent frame, so the grid's geometry plus the cell rectangle
    // places it over the cell, nudged by a small twip offset.
    const QPoint topLeft = m_package->geometry().topLeft() + cell.topLeft()
                           - QPoint(ui::pixelsFromTwips(20), ui::pixelsFromTwips(10));
    m_entry->setGeometry(QRect(topLeft, cell.size()));
    m_entry->setText(m_package->TextMatrix(row, col));
    m_entry->show();
    m_entry->raise();
    m_entry->setFocus();
}

bool frmPackageEntry::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_txtPackageCode && enter) {
            ui::guard([this] { cmdSearch_Click(); });
            return true;
        }
        if (watched == m_entry) {
            // While locked, Enter, Up and Down are swallowed, so typing reaches the editor but can
            // never be committed or moved.
            if (!core::g().PackageEditUnlocked)
                return enter || key == Qt::Key_Up || key == Qt::Key_Down;
            const int col = m_package->Col();
            if (enter) {
                // Enter writes the editor's text into the cell and leaves the editor open. The
                // totals are not redone here.
                if (col == kAmountCol || col == kQuantityCol)
                    m_package->setTextMatrix(m_package->Row(), col, m_entry->text());
                return true;
            }
            if (key == Qt::Key_Up) {
                m_package->setFocus();
                // Moves up, stopping at row 1. Moving down stops at the last row. Either way the
                // editor follows the cell.
                m_package->setRowCol(std::max(1, m_package->Row() - 1), col);
                PositionPackageEditor();
                return true;
            }
            if (key == Qt::Key_Down) {
                if (m_package->Row() < m_package->Rows() - 1) {
                    m_package->setFocus();
                    m_package->setRowCol(m_package->Row() + 1, col);
                    PositionPackageEditor();
                }
                return true;
            }
        }
    } else if (type == QEvent::MouseButtonDblClick) {
        // A double-click on the package drops a line to other charges, and a double-click on other
        // charges returns one. The event is consumed.
        if (watched == m_package->viewport()) {
            ui::guard([this] { dropToOtherCharges(); });
            return true;
        }
        if (watched == m_others->viewport()) {
            ui::guard([this] { returnToActualPackage(); });
            return true;
        }
    } else if (type == QEvent::MouseButtonPress && watched == m_package->viewport()
               && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        grdPackage_RightClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Saving ---------------------------------------------------------------------------------------

void frmPackageEntry::postChargeLine(const QString &slip, const QString &revenueID, const QString &itemID,
                                     const QString &quantity, db::Money amount)
{
    // Posts one charge line under the slip. In-patients post as "I" and others as "O". The amount
    // goes with two decimals, together with the employee, room, account and package code.
    connection().execute(db::Statement("BILLING..sp_PARS_SaveCharges  ?, ? ,  ?, ?, ? ,  ?, ?, ?,  ?, ?,  ?, ?,?, ?, ?, ?")
                             .arg(m_isInPatient ? "I" : "O")
                             .arg(m_idNum)
                             .arg(m_hospNum)
                             .arg(slip)
                             .arg(revenueID)
                             .arg(itemID)
                             .arg(quantity)
                             .arg(twoDecimals(amount))
                             .arg(employeeCode())
                             .arg(m_room)
                             .arg("D")
                             .arg("")
                             .arg("")
                             .arg(m_accountNum)
                             .arg("PK")
                             .arg(m_txtPackageCode->text()));
}

void frmPackageEntry::Command2_Click()
{
    QString slip;
    // Worked out from the labels before the transaction. For an actual total of 12,000.00 against
    // a deal of 10,000.00, it is -2,000.00.
    const db::Money dealMinusActual = core::ToCurrency(m_lblPackageDeal->text()) - core::ToCurrency(m_lblActualPackage->text());
    const QString idNum = m_idNum.trimmed();
    const QString packageCode = m_txtPackageCode->text().trimmed();
    const bool chargeUnused = core::g().isChargeUnusedPackageItems;
    try {
        // The earlier deal is reversed and the new one written together, or not at all.
        core::inTransaction(connection(), [&] {
            // The deal's lines are postings to the bill: the right of the entry that opened the window,
            // asked as it saves.
            core::RequireRight(connection(), m_gateSave);
            // Refuses a stay that is already billed, before any slip number is taken.
            core::refuseBilledStay(connection(), idNum);
            // The slip's number with the save: a refused save takes none.
            slip = core::ChargeSlipNumberText(core::TakeChargeSlipCounter(connection()), true, core::g().ClientName);
            // The lines go under the account the bill stands under now, whatever it was when the
            // window opened: an admission's primary account of its split, a visit's own account.
            if (m_isInPatient) {
                // For an in-patient, the account is read fresh from the stay's amounts. For
                // others, it is kept only when stayAccount returns one.
                m_accountNum = core::stayAmounts(connection(), idNum).accounts[3].account;
            } else if (const std::optional<core::StayAccount> account = core::stayAccount(connection(), idNum)) {
                m_accountNum = account->number;
            }
            // The reverse and clear steps remove the earlier deal before the lists are written
            // again.
            connection().execute(db::Statement(m_isInPatient ? "BILLING..spPre_SavePDeal_Reverse ?, ?"
                                                             : "BILLING..spPre_SavePDealOut_Reverse ?, ?")
                                     .arg(idNum)
                                     .arg(employeeCode()));
            connection().execute(db::Statement("BILLING..spPre_ClearPackageUnused ?").arg(idNum));
            for (int r = 1; r < m_details->Rows(); ++r) {
                // Only details without a "*" are saved as unused items. These are the same rows
                // ShowPackageTotals sums.
                if (!m_details->TextMatrix(r, 0).isEmpty())
                    continue;
                connection().execute(db::Statement("BILLING..spPre_SavePackageUnused ?, ?, ?, ?, ?, ?, ? ")
                                         .arg(idNum)
                                         .arg(m_details->TextMatrix(r, 1).trimmed())
                                         .arg(m_details->TextMatrix(r, 2).trimmed())
                                         .arg(m_details->TextMatrix(r, 3).trimmed())
                                         .arg(m_details->TextMatrix(r, kAmountCol).trimmed())
                                         .arg(m_details->TextMatrix(r, kQuantityCol).trimmed())
                                         .arg(packageCode));
                // With the flag set, each unused item is also charged on its own, and the lump PK
                // line below is not posted.
                if (chargeUnused)
                    // The ledger counts whole units: the quantity goes as a plain number.
                    postChargeLine(slip, m_details->TextMatrix(r, 1), m_details->TextMatrix(r, 2),
                                   core::plainNumber(cellMoney(m_details, r, kQuantityCol)), cellMoney(m_details, r, kAmountCol));
            }
            connection().execute(db::Statement("BILLING..spPre_ClearPackage ?").arg(idNum));
            for (int r = 1; r < m_package->Rows(); ++r) {
                const QString when = m_package->TextMatrix(r, kDateCol);
                const auto date = core::parseDate(when);
                // A parsed date is written as "mm/dd/yyyy hh:mm:ss". Unparsed text is passed as it
                // stands. Either way it is cut to 23 characters.
                const QString dateText = (date ? core::formatDate(*date, QStringLiteral("mm/dd/yyyy hh:mm:ss")) : when).left(23);
                connection().execute(db::Statement("BILLING..spPre_SavePackage ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                                         .arg(idNum)
                                         .arg(m_package->TextMatrix(r, 1).trimmed())
                                         .arg(m_package->TextMatrix(r, 2).trimmed())
                                         .arg(m_package->TextMatrix(r, 3).trimmed())
                                         .arg(m_package->TextMatrix(r, kAmountCol).trimmed())
                                         .arg(m_package->TextMatrix(r, kQuantityCol).trimmed())
                                         .arg(packageCode)
                                         .arg(m_package->TextMatrix(r, kRefCol).trimmed())
                                         .arg("")
                                         .value(date ? db::SqlValue::dateTime(dateText, *date) : db::SqlValue::text(dateText)));
            }
            // Two summary lines follow the charges: the actual package total, then the deal minus
            // actual. Using the example above, these are 12000.00 and -2000.00.
            for (const db::Money amount : {core::ToCurrency(m_lblActualPackage->text()), dealMinusActual})
                connection().execute(db::Statement("BILLING..spPre_SavePackage ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                                         .arg(idNum)
                                         .arg("")
                                         .arg("")
                                         .arg(m_txtPackageName->text().trimmed())
                                         .arg(twoDecimals(amount))
                                         .arg("")
                                         .arg(packageCode)
                                         .arg("")
                                         .arg("")
                                         .arg(""));
            if (!chargeUnused)
                postChargeLine(slip, QStringLiteral("PK"), QString(), QStringLiteral("1"), core::ToCurrency(m_txtNotCharged->text()));
            // The income line from the breakdown is always posted. Then the bill is told of the
            // package.
            postChargeLine(slip, QStringLiteral("EP"), QString(), QStringLiteral("1"), core::ToCurrency(m_txtDiscount->text()));
            connection().execute(db::Statement("BILLING..sp_Bill_SavePackage ?,?").arg(m_txtPackageCode->text()).arg(m_idNum));
        });
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    } catch (const std::exception &e) {
        ui::msgBox(describe(e), ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Icon::Information);
    // The window closes only after a save that went through.
    close();
}

void frmPackageEntry::cmdClearPackage_Click()
{
    try {
        core::inTransaction(connection(), [&] {
            core::RequireRight(connection(), m_gateSave);
            // Removes every package line of the stay under the save right. Errors other than a
            // refusal go up to the ui::guard that ran this.
            connection().execute(db::Statement("Delete Billing..tbPackage_Transaction Where IDNum = ?").arg(m_idNum));
        });
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    }
    // Reloads the empty actual package, then reloads the other charges so that all of them show.
    LoadGridActual();
    Command1_Click();
}

// Opens frmPassword without blocking this window.
void frmPackageEntry::cmdModify_Click() { core::openDialog(QStringLiteral("frmPassword"), {}, core::OpenMode::Modeless); }

// --- The edit lock ------------------------------------------------------------------------------

frmPassword::frmPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password Entry"));
    auto *layout = new QVBoxLayout(this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // Uses '*' as the echo character through the style sheet.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(int(u'*')));
    layout->addWidget(m_password);
    auto *buttons = new QHBoxLayout;
    m_ok = addButton(this, QStringLiteral("&OK"), "cmdOK");
    m_cancel = addButton(this, QStringLiteral("&Cancel"), "cmdCancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    m_password->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdOK_Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show started by the program, not a spontaneous one such as a restore, locks editing
    // again until the password is entered.
    if (!event->spontaneous()) {
        core::g().PackageEditUnlocked = false;
        m_password->setFocus();
    }
}

bool frmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guard([this] { cmdOK_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPassword::cmdOK_Click()
{
    // A password check that gives no answer counts as a mismatch.
    if (core::ApprovalPasswordMatches(core::ApprovalPassword::PackageEdit, m_password->text()).value_or(false)) {
        m_password->clear();
        core::g().PackageEditUnlocked = true;
        // Shows the note on the package window that openWindow returns, if that window has one.
        if (QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry")))
            if (auto *note = package->findChild<QLabel *>(QStringLiteral("lblNote")))
                note->show();
        accept();
        return;
    }
    ui::msgBox(QStringLiteral("Unauthorized access!"), ui::Icon::Exclamation, QStringLiteral("MESSAGE"));
    m_password->clear();
    // Focus moves to Cancel after a wrong password, so a second Enter in the box is not needed to
    // leave.
    m_cancel->setFocus();
}

} // namespace computations
