/*
 * Shows a stay's posted charges as a list with one check box per row and writes each tick the
 * clerk makes to the database straight away. initialize sets the headings and widths and leaves
 * the list disabled; load fills it from the stored procedure and records each row's stored
 * confirmation under StoredRole. The itemChanged handler compares the check box with that stored
 * value, so only a real change reaches itemCheck, and ticks the code sets itself are made with
 * signals blocked. Sorting is done by hand: Qt's own sorting stays off, and header clicks flip an
 * order kept in a dynamic property of the list.
 */
#include "ConfirmationList.h"

#include "core/Globals.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace stay {

namespace {

// The confirmation a row last read from or wrote to the database.
constexpr int StoredRole = Qt::UserRole + 1;

// Columns of the list: heading and width in twips (15 to a pixel).
struct Column {
    const char *heading;
    int twips;
};
// Widths are converted at 15 twips to a pixel in initialize, so 3000 twips gives a 200-pixel
// column.
const Column kColumns[] = {{"Department", 3000}, {"Date", 1100}, {"Ref #", 1100}, {"Description", 3000},
                           {"Qty", 500},         {"Amount", 1100}, {"Rev. Code", 1000}, {"Item Code", 1000}};
// Index of "Amount" in kColumns; that column is right-aligned both in the header and in every row.
constexpr int AmountColumn = 5;

// A row that never had StoredRole set reads as false, which is the same as unconfirmed.
bool stored(const QTreeWidgetItem *item) { return item->data(0, StoredRole).toBool(); }

// The list's sort key is its header's sort section; its order is kept apart.
constexpr const char *SortOrderProperty = "SortOrder";

// The order is saved in the property before sorting because columnClick reads it back to decide
// the next order; the indicator is set so the header shows the order actually used.
void sortList(QTreeWidget *list, int column, Qt::SortOrder order)
{
    list->setProperty(SortOrderProperty, int(order));
    list->sortItems(column, order);
    list->header()->setSortIndicator(column, order);
}

} // namespace

ConfirmationList::ConfirmationList(QTreeWidget &list, QCheckBox &selectAll, std::function<QString()> idNum, companions::Save save,
                                   QObject *parent)
    : QObject(parent), m_list(list), m_selectAll(selectAll), m_idNum(std::move(idNum)), m_save(save)
{
    // Qt's sorting is off so it neither re-sorts nor handles header clicks itself; clicks reach
    // columnClick through sectionClicked.
    list.setSortingEnabled(false);
    list.header()->setSectionsClickable(true);
    list.header()->setSortIndicatorShown(true);
    // Only the clerk's ticks reach the handler: the program's own are made with the signals blocked.
    connect(&list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // Only column 0 carries the check box. Setting StoredRole after a successful write also
        // raises itemChanged, but by then the check box and the stored value agree, so no second
        // write follows.
        if (column == 0 && (item->checkState(0) == Qt::Checked) != stored(item))
            ui::guard([this, item] { itemCheck(item); });
    });
    connect(list.header(), &QHeaderView::sectionClicked, this, [this](int column) { ui::guard([this, column] { columnClick(column); }); });
    connect(&selectAll, &QCheckBox::clicked, this, [this] { ui::guard([this] { selectAllClick(); }); });
}

// Clears the list and sets it up with signals blocked, so no handler runs while the list is
// rebuilt.
void ConfirmationList::initialize()
{
    QTreeWidget *list = &m_list;
    QSignalBlocker quiet(list);
    list->clear();
    QStringList headings;
    for (const Column &c : kColumns)
        headings << QString::fromLatin1(c.heading);
    list->setHeaderLabels(headings);
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        list->setColumnWidth(c, kColumns[c].twips / 15);
    list->headerItem()->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Stays disabled until load finds rows for the stay.
    list->setEnabled(false);
}

// The stay id is taken from m_idNum at each call, so the list follows whichever stay the screen
// shows at that moment.
void ConfirmationList::load()
{
    QTreeWidget *list = &m_list;
    ui::Hourglass busy;
    list->setEnabled(true);
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Billing_LoadAccountConfirmation ?").arg(m_idNum()));
    // Ticks set here show what is stored; they write nothing.
    QSignalBlocker quiet(list);
    list->clear();
    // A stay with no rows leaves the list empty and disabled again.
    if (rs.eof()) {
        list->setEnabled(false);
        return;
    }
    for (; !rs.eof(); rs.moveNext()) {
        auto *item = new QTreeWidgetItem(list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setText(0, rs.text(QStringLiteral("Department")));
        const QVariant confirmed = rs.value(QStringLiteral("Confirmed"));
        // A null Confirmed, or any value other than 1, shows as unticked.
        const bool ticked = !confirmed.isNull() && confirmed.toInt() == 1;
        // This is the baseline that the itemChanged handler and itemCheck compare against.
        item->setData(0, StoredRole, ticked);
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        const QVariant when = rs.value(QStringLiteral("TransDate"));
        // The date goes through core::generalDate only when the driver returns a QDateTime; any
        // other value is shown as its raw text.
        item->setText(1, when.metaType() == QMetaType::fromType<QDateTime>() ? core::generalDate(when.toDateTime())
                                                                             : rs.text(QStringLiteral("TransDate")));
        item->setText(2, rs.text(QStringLiteral("Refnum")));
        item->setText(3, rs.text(QStringLiteral("Description")));
        item->setText(4, rs.text(QStringLiteral("Quantity")));
        item->setText(AmountColumn, core::regionalAmount(rs.money(QStringLiteral("Amount"))));
        item->setTextAlignment(AmountColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(6, rs.text(QStringLiteral("RevenueID")));
        item->setText(7, rs.text(QStringLiteral("ItemID")));
    }
    if (list->isVisible())
        list->setFocus();
    // Every load sorts on Department ascending, which drops any order the clerk chose earlier.
    sortList(list, 0, Qt::AscendingOrder);
}

// Writes this row's current tick with the stay id, item code (column 7), reference number (column
// 2), the user's employee code and 1 or 0, inside a transaction gated by m_save.
void ConfirmationList::itemCheck(QTreeWidgetItem *item)
{
    const bool ticked = item->checkState(0) == Qt::Checked;
    const QString employee = core::userEmployeeCode();
    try {
        ui::Hourglass busy;
        db::Connection &c = core::userConnection();
        core::inGatedTransaction(c, m_save, [&] {
            c.execute(db::Statement("Billing..sp_Billing_ConfirmCharges ?,  ?,  ?,  ?, ?")
                          .arg(m_idNum())
                          .arg(item->text(7))
                          .arg(item->text(2))
                          .arg(employee)
                          .num(ticked ? 1 : 0));
        });
        // The baseline moves only after the transaction returns without throwing, so a failure
        // leaves the old stored value in place.
        item->setData(0, StoredRole, ticked);
    } catch (const std::exception &e) {
        // Refused: the row shows what is stored again, so that ticking it once more retries.
        {
            QSignalBlocker quiet(item->treeWidget());
            item->setCheckState(0, stored(item) ? Qt::Checked : Qt::Unchecked);
        }
        ui::restoreDefaultPointer();
        ui::msgBox(QStringLiteral("The confirmation of %1 %2 was not stored:\n").arg(item->text(2), item->text(7)) + QString::fromUtf8(e.what()),
                   ui::Icon::Critical, QStringLiteral("Error"));
    }
}

void ConfirmationList::columnClick(int column)
{
    QTreeWidget *list = &m_list;
    // The order is the list's own: the header flips its indicator by itself on a click.
    const Qt::SortOrder order = list->property(SortOrderProperty).toInt() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortList(list, column, order);
}

void ConfirmationList::selectAllClick()
{
    QTreeWidget *list = &m_list;
    // A partly checked box counts as a tick.
    const bool tick = m_selectAll.checkState() != Qt::Unchecked;
    const int rows = list->topLevelItemCount();
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        {
            QSignalBlocker quiet(list);
            // The tick is set with signals blocked and itemCheck is called directly, so every row
            // is written, including rows that already matched.
            item->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
        }
        itemCheck(item);
        // A refused row was shown; the rows after it keep what is stored.
        if (stored(item) != tick)
            return;
    }
}

} // namespace stay
