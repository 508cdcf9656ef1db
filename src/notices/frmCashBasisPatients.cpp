/*
 * Lists the patients that one stored procedure returns, one row each with a cash-basis tick, and
 * writes each tick or untick at once through another stored procedure inside a gated transaction.
 * The row and heading pictures are painted only once, into a static icon list, and each cell also
 * keeps its picture key under a custom role so that pictureKey can read it back. The list loads
 * only on the first show. The load blocks the list's signals so that the ticks it sets are not
 * written, and it ends with one column click that sorts by last name ascending and puts an arrow
 * on that heading.
 */
#include "frmCashBasisPatients.h"

#include "CertificateWindows.h"
#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "grid/FlexGrid.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace notices {

namespace {

// Role above Qt::UserRole that holds each cell's picture key beside its icon, so that pictureKey
// can tell which picture a cell shows.
const int kPictureRole = Qt::UserRole + 1;
const char *const kTitle = "List of Patients With Balances Higher than Credit Limit";

// Paints a 16×16 picture. "Blank" stays transparent; "Open" and "Billed" get a bordered sheet,
// white or blue; any other key gets a grey triangle, which points up only for "ArrowUp".
QPixmap paintPicture(const QString &key)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (key == QLatin1String("Blank"))
        return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("Open") || key == QLatin1String("Billed")) {
        // A sheet: open bills white, billed ones filled.
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(key == QLatin1String("Open") ? QColor(Qt::white) : QColor(0, 120, 215));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        return pixmap;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::darkGray);
    const bool up = key == QLatin1String("ArrowUp");
    p.drawPolygon(up ? QPolygonF({QPointF(8, 4), QPointF(13, 11), QPointF(3, 11)})
                     : QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)}));
    return pixmap;
}

// Stores both the icon and the key. For a key that picture() does not know, the icon is empty but
// the key is still kept.
void setPicture(QTreeWidgetItem *item, int column, const QString &key)
{
    item->setIcon(column, frmCashBasisPatients::picture(key));
    item->setData(column, kPictureRole, key);
}

} // namespace

// The icons are painted on the first call and reused after that. A key's position in keys picks
// its icon, so the two lists must keep the same order. An unknown key gives a null QIcon.
QIcon frmCashBasisPatients::picture(const QString &key)
{
    static const QStringList keys{QStringLiteral("Open"), QStringLiteral("Billed"), QStringLiteral("ArrowUp"),
                                  QStringLiteral("ArrowDown"), QStringLiteral("Blank")};
    static const QList<QIcon> icons = [] {
        QList<QIcon> out;
        for (const QString &k : keys)
            out << QIcon(paintPicture(k));
        return out;
    }();
    const qsizetype i = keys.indexOf(key);
    return i < 0 ? QIcon() : icons[i];
}

QString frmCashBasisPatients::pictureKey(const QTreeWidgetItem *item, int column)
{
    return item->data(column, kPictureRole).toString();
}

// Builds the window: two bold titles at 1.3 times the font size, of which only lblTitle is shown,
// then the list, a hidden progress bar, a legend with the Open and Billed pictures, the
// instruction and Close, which rejects the dialog.
frmCashBasisPatients::frmCashBasisPatients(QWidget *parent)
    : QDialog(parent), m_list(new QTreeWidget), m_progress(new QProgressBar),
      m_close(certificateButton(QStringLiteral("&Close"), "cmdClose"))
{
    setObjectName(QStringLiteral("frmCashBasisPatients"));
    setWindowTitle(QString::fromLatin1(kTitle));
    auto *layout = new QVBoxLayout(this);
    for (const char *name : {"lblTitle", "lblSTitle"}) {
        auto *title = new QLabel(QString::fromLatin1(kTitle));
        title->setObjectName(QString::fromLatin1(name));
        QFont f = title->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        title->setFont(f);
        title->setVisible(QLatin1String(name) == QLatin1String("lblTitle"));
        layout->addWidget(title);
    }

    m_list->setObjectName(QStringLiteral("lvwPatients"));
    setUpReportList(m_list);
    layout->addWidget(m_list, 1);

    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setVisible(false);
    layout->addWidget(m_progress);

    auto *legend = new QHBoxLayout;
    auto *legendTitle = new QLabel(QStringLiteral("LEGEND:"));
    legendTitle->setObjectName(QStringLiteral("Label10"));
    legend->addWidget(legendTitle);
    const std::pair<const char *, const char *> legendRows[] = {{"Open", "Label4"}, {"Billed", "Label7"}};
    for (const auto &[key, name] : legendRows) {
        auto *icon = new QLabel;
        icon->setPixmap(picture(QString::fromLatin1(key)).pixmap(16, 16));
        legend->addWidget(icon);
        auto *caption = new QLabel(QLatin1String(key) == QLatin1String("Open") ? QStringLiteral("Open Bill") : QStringLiteral("Billed"));
        caption->setObjectName(QString::fromLatin1(name));
        legend->addWidget(caption);
    }
    legend->addStretch();
    layout->addLayout(legend);

    auto *instruction = new QLabel(QStringLiteral(
        "These patients have higher balnces than their credit limits.  Just indicate if patient is under CASH BASIS by "
        "<checking> the patient above or <unchecking> it if not."));
    instruction->setObjectName(QStringLiteral("Label5"));
    // Plain text keeps the words in angle brackets from being read as markup.
    instruction->setTextFormat(Qt::PlainText);
    instruction->setWordWrap(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(instruction, 1);
    m_close->setFlat(true);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    resize(900, 520);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvwPatients_ColumnClick(column); });
    // Only column 0 carries the tick, so changes to other columns are ignored here. The load also
    // blocks signals while it sets the ticks.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0)
            ui::guard([this, item] { lvwPatients_ItemCheck(item); });
    });
    InitializeColumns();
}

// m_loaded limits the load to the first show. A later hide and show keeps the list and its ticks
// as they are.
void frmCashBasisPatients::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { LoadPatientsList(); });
    }
}

void frmCashBasisPatients::InitializeColumns()
{
    // The widths are in twips and are turned into pixels below.
    const std::pair<const char *, int> columns[] = {{"Adm #", 1000},      {"Last Name", 1800},  {"First Name", 1800},
                                                    {"Middle Name", 1800}, {"Total Bill", 1100}, {"Credit Limit", 1100}};
    // Setting the count to zero first drops any columns left from before the six are set.
    m_list->setColumnCount(0);
    m_list->setColumnCount(int(std::size(columns)));
    QStringList headers;
    for (const auto &c : columns)
        headers << QString::fromLatin1(c.first);
    m_list->setHeaderLabels(headers);
    for (int c = 0; c < int(std::size(columns)); ++c)
        m_list->setColumnWidth(c, ui::pixelsFromTwips(columns[c].second));
    // The list stays disabled until LoadPatientsList enables it, and it is disabled again when the
    // query returns no rows.
    m_list->setEnabled(false);
}

void frmCashBasisPatients::LoadPatientsList()
{
    ui::Hourglass hourglass;
    m_list->setEnabled(true);
    db::Recordset rows =
        core::g().CurrentUser->SQLConnection().execute(db::Statement("Billing..sp_Billing_LoadPatientsWithBalancesHigherThanCreditLimit"));
    // Ticks set here are what is stored: nothing to write.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    if (rows.eof()) {
        m_list->setEnabled(false);
        return;
    }
    // The bar's range is the record count, and it moves up by one for each row read.
    m_progress->setRange(0, rows.recordCount());
    m_progress->setValue(0);
    m_progress->setVisible(true);
    QList<QTreeWidgetItem *> items;
    for (; !rows.eof(); rows.moveNext()) {
        m_progress->setValue(m_progress->value() + 1);
        auto *item = new QTreeWidgetItem;
        // Without this flag the row would show no tick box.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setText(0, rows.text(QStringLiteral("IDNum")));
        // A Null billing date counts as empty: the bill is open.
        setPicture(item, 0, rows.text(QStringLiteral("BillingDate")).isEmpty() ? QStringLiteral("Open") : QStringLiteral("Billed"));
        // The row is ticked only when AskCashBasis is not null and equals 1. Null, 0 or any other
        // number leaves it unticked.
        const bool cash = !rows.isNull(QStringLiteral("AskCashBasis")) && rows.value(QStringLiteral("AskCashBasis")).toInt() == 1;
        item->setCheckState(0, cash ? Qt::Checked : Qt::Unchecked);
        const char *columns[] = {"LastName", "FirstName", "MiddleName", "TotalBill", "CreditLimit"};
        // Columns 1 to 5 take the five fields in order; column 0 holds the admission number and
        // the tick.
        for (int c = 0; c < 5; ++c)
            item->setText(c + 1, ui::gridText(rows.value(QString::fromLatin1(columns[c]))));
        items << item;
    }
    // The rows are built first and added in one call.
    m_list->addTopLevelItems(items);
    if (m_list->isVisible())
        m_list->setFocus();
    m_progress->setVisible(false);
    // m_sortOrder starts descending, so this first flip makes it ascending and sorts by Last Name.
    lvwPatients_ColumnClick(1);
    // After the sort: the headings' sort marks count too.
    ui::widenColumnsToContents(*m_list);
}

// Runs after the tick has already changed, so ticked is the new state. It is written as 1 or 0 for
// the row's admission number in column 0, under the CashBasis save gate. A refusal or any other
// exception puts the tick back with signals blocked, so the revert is not written, and then shows
// the message.
void frmCashBasisPatients::lvwPatients_ItemCheck(QTreeWidgetItem *item)
{
    const bool ticked = item->checkState(0) == Qt::Checked;
    ui::Hourglass hourglass;
    // Nothing written: the tick goes back to what is stored.
    auto untick = [&] {
        // The cursor is restored before the message box appears.
        hourglass.restore();
        const QSignalBlocker quiet(m_list);
        item->setCheckState(0, ticked ? Qt::Unchecked : Qt::Checked);
    };
    try {
        db::Connection &c = core::g().CurrentUser->SQLConnection();
        core::inGatedTransaction(c, core::Save::CashBasis, [&] {
            c.execute(db::Statement("Billing..sp_Billing_UpdateCreditBasis ?, ?").arg(item->text(0)).num(ticked ? 1 : 0));
        });
    } catch (const core::Refusal &refusal) {
        untick();
        refusal.show();
    } catch (const std::exception &e) {
        untick();
        ui::msgBox(certificateErrorText(e), ui::Icon::Critical);
    }
}

// Every click flips the one shared order, whatever column is clicked, so a click on a new column
// also reverses direction. For example, after the load's ascending Last Name sort, a click on
// Total Bill sorts it descending. The clicked heading gets the arrow for the new order and every
// other heading gets the blank picture.
void frmCashBasisPatients::lvwPatients_ColumnClick(int column)
{
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_list->sortItems(column, m_sortOrder);
    QTreeWidgetItem *header = m_list->headerItem();
    const QSignalBlocker quiet(m_list);
    for (int c = 0; c < m_list->columnCount(); ++c)
        setPicture(header, c,
                   c != column ? QStringLiteral("Blank")
                               : (m_sortOrder == Qt::AscendingOrder ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown")));
}

} // namespace notices
