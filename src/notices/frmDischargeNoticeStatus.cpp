/*
 * Shows each admission with a discharge notice in a sortable tree list: one status column per
 * department, then one date column per department. The columns come from statusListDepartments()
 * and are rebuilt on each activation before the rows reload. LoadNotices calls the load procedure
 * with the trimmed search text. For each department it draws a tick or a cross, stores a key under
 * a custom role, and puts the date text in the matching date column. After loading it sorts by
 * patient name. Enter, double-click and Update open the frmClearNotices dialog modally for the
 * selected row. When that dialog closes, this window is reactivated and reloads.
 */
#include "frmDischargeNoticeStatus.h"

#include "CertificateWindows.h"
#include "ClearanceDeptCode.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace notices {

namespace {

// A row compares its texts without regard to case.
class NoticeItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Uses the tree's current sort column, or column 0 when the item is not in a tree. For
    // example, "abc" sorts before "ABD".
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Draws a 16x16 icon at run time: a green tick for cleared and a red cross otherwise.
QPixmap paintIcon(bool cleared)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (cleared) {
        p.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        p.setPen(QPen(QColor(210, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return pixmap;
}

// Holds the "Cleared"/"Uncleared" key of a status cell, separate from its icon and text.
const int kStatusKeyRole = Qt::UserRole + 1;

} // namespace

QIcon frmDischargeNoticeStatus::statusIcon(const QString &key)
{
    // Both icons are painted once, on the first call, and shared after that.
    static const QIcon cleared(paintIcon(true));
    static const QIcon uncleared(paintIcon(false));
    // Any key other than "Cleared", including an empty one, gets the cross.
    return key == QLatin1String("Cleared") ? cleared : uncleared;
}

frmDischargeNoticeStatus::frmDischargeNoticeStatus(QWidget *parent)
    : QWidget(parent), m_list(new QTreeWidget), m_search(new QLineEdit), m_find(new QPushButton(QStringLiteral("Search"))),
      m_progress(new QProgressBar)
{
    setObjectName(QStringLiteral("frmDischargeNoticeStatus"));
    setWindowTitle(QStringLiteral("Discharge Notice Status"));
    // The Window flag makes this a separate top-level window even when it has a parent.
    setWindowFlag(Qt::Window);
    auto *layout = new QVBoxLayout(this);
    for (const char *name : {"lblTitle", "lblSTitle"}) {
        auto *title = new QLabel(QStringLiteral("Discharge Notice Status"));
        title->setObjectName(QString::fromLatin1(name));
        // Only lblTitle is shown; lblSTitle is created hidden.
        title->setVisible(QLatin1String(name) == QLatin1String("lblTitle"));
        layout->addWidget(title);
    }
    auto *searchRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Search"));
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(m_search);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_find->setFlat(true);
    m_find->setAutoDefault(false);
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_find);
    layout->addLayout(searchRow);

    m_list->setObjectName(QStringLiteral("lvwData"));
    setUpReportList(m_list);
    layout->addWidget(m_list, 1);

    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setVisible(false);
    layout->addWidget(m_progress);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[] = {"&Update", "&Close"};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QPushButton(QString::fromLatin1(captions[i]));
        m_options[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        m_options[i]->setFlat(true);
        m_options[i]->setAutoDefault(false);
        connect(m_options[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
        buttons->addWidget(m_options[i]);
    }
    layout->addLayout(buttons);
    resize(1100, 600);

    // Each keystroke reloads with the trimmed text; cmdFind runs the same load again.
    connect(m_search, &QLineEdit::textChanged, this, [this] { ui::guard([this] { LoadNotices(m_search->text().trimmed()); }); });
    connect(m_find, &QPushButton::clicked, this, [this] { ui::guard([this] { LoadNotices(m_search->text().trimmed()); }); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvwData_ColumnClick(column); });
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    // Double-clicks on rows arrive at the viewport, not the tree, so both are filtered.
    m_list->viewport()->installEventFilter(this);
    buildColumns();
}

bool frmDischargeNoticeStatus::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        ui::guard([this] { Form_Activate(); });
    return QWidget::event(e);
}

bool frmDischargeNoticeStatus::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (watched == m_search && key == Qt::Key_Down) {
            if (m_list->isEnabled())
                m_list->setFocus();
            return true;
        }
        if (watched == m_list && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            ui::guard([this] { OpenClearance(); });
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && (watched == m_list->viewport() || watched == m_list)) {
        ui::guard([this] { lvwData_DblClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmDischargeNoticeStatus::buildColumns()
{
    // With N departments, columns 0 and 1 are the number and the name, 2 to N+1 are statuses, and
    // N+2 to 2N+1 are dates. For N = 3 that gives statuses in 2–4 and dates in 5–7.
    QStringList headers{QStringLiteral("Adm #"), QStringLiteral("Patient's Name")};
    QList<int> widths{1000, 3000};
    const auto departments = statusListDepartments();
    for (const ClearanceDeptCode &d : departments) {
        headers << QString::fromLatin1(d.statusHeader);
        widths << d.statusWidth;
    }
    for (const ClearanceDeptCode &d : departments) {
        headers << QString::fromLatin1(d.dateHeader);
        widths << 1000;
    }
    // Dropping to zero columns first means nothing is left over from an earlier build with a
    // different department count.
    m_list->setColumnCount(0);
    m_list->setColumnCount(int(headers.size()));
    m_list->setHeaderLabels(headers);
    for (int c = 0; c < widths.size(); ++c)
        m_list->setColumnWidth(c, ui::pixelsFromTwips(widths[c]));
}

void frmDischargeNoticeStatus::Form_Activate()
{
    // Columns are rebuilt before the rows so that the column positions LoadNotices uses match the
    // headers.
    buildColumns();
    LoadNotices(m_search->text().trimmed());
}

void frmDischargeNoticeStatus::LoadNotices(const QString &search)
{
    ui::Hourglass hourglass;
    // The list is enabled first and disabled again only when the procedure returns no rows.
    m_list->setEnabled(true);
    db::Recordset rows;
    try {
        rows = core::g().CurrentUser->SQLConnection().execute(db::Statement("Billing..sp_Billing_LoadDischargeNotices ?").arg(search));
    } catch (const std::exception &e) {
        // The list keeps the rows it had.
        hourglass.restore();
        const auto *d = dynamic_cast<const db::DbError *>(&e);
        ui::msgBox(d ? d->description() : QString::fromUtf8(e.what()), ui::Icon::Critical);
        return;
    }
    // With no rows the list is disabled. Then Down skips it, Update does nothing, and a
    // double-click shows the no-records message.
    if (rows.eof()) {
        m_list->clear();
        m_list->setEnabled(false);
    } else {
        m_list->clear();
        // The bar's range is the record count, and it moves one step per row while the list is
        // filled.
        m_progress->setRange(0, rows.recordCount());
        m_progress->setValue(0);
        m_progress->setVisible(true);
        const auto departments = statusListDepartments();
        const int dateBase = 2 + int(departments.size());
        QList<QTreeWidgetItem *> items;
        for (; !rows.eof(); rows.moveNext()) {
            auto *item = new NoticeItem;
            item->setText(0, rows.value(QStringLiteral("IDNum")).toString());
            item->setText(1, rows.value(QStringLiteral("PatientName")).toString());
            for (int i = 0; i < int(departments.size()); ++i) {
                // Each department names its own recordset field through column().
                const QVariant v = rows.value(departments[std::size_t(i)].column());
                const QString text = v.isNull() ? QString() : ui::gridText(v);
                // A null or empty value counts as Uncleared and any non-empty text as Cleared. For
                // department i, the icon goes in column 2+i and the text in column dateBase+i.
                const QString key = text.isEmpty() ? QStringLiteral("Uncleared") : QStringLiteral("Cleared");
                item->setIcon(2 + i, statusIcon(key));
                item->setData(2 + i, kStatusKeyRole, key);
                item->setText(dateBase + i, text);
            }
            items << item;
            m_progress->setValue(m_progress->value() + 1);
        }
        m_list->addTopLevelItems(items);
        if (m_list->isVisible())
            m_list->setFocus();
        m_progress->setVisible(false);
        // This flips the stored order on every load. It starts descending, so the first load sorts
        // ascending by name, and later loads alternate between descending and ascending.
        lvwData_ColumnClick(1);
    }
    // Focus ends in the search box whenever it is visible, after the list has briefly taken it.
    if (m_search->isVisible())
        m_search->setFocus();
}

void frmDischargeNoticeStatus::lvwData_ColumnClick(int column)
{
    // The order flips on every click, even when a different column is clicked.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortKey = column;
    m_list->sortItems(column, m_sortOrder);
}

void frmDischargeNoticeStatus::lvwData_DblClick()
{
    if (m_list->isEnabled())
        OpenClearance();
    else
        ui::msgBox(QStringLiteral("No records found!\nSorry you can't proceed!"), ui::Icon::Information);
}

void frmDischargeNoticeStatus::OpenClearance()
{
    // Nothing to open without a chosen row.
    QTreeWidgetItem *row = m_list->currentItem();
    // A row is opened only when the list is enabled and its current item is also selected.
    if (!m_list->isEnabled() || !row || !row->isSelected())
        return;
    // Column 0 holds the admission number, which is passed as the dialog's AdmissionNumber
    // property.
    m_admission = row->text(0);
    // The reactivation when it closes reloads the list with the same search.
    core::openDialog(QStringLiteral("frmClearNotices"), {{QStringLiteral("AdmissionNumber"), m_admission}}, core::OpenMode::Modal);
}

void frmDischargeNoticeStatus::cmdOptions_Click(int index)
{
    // Index 0 is Update; any other index closes the window.
    if (index == 0) {
        if (m_list->isEnabled())
            ui::guard([this] { OpenClearance(); });
    } else {
        close();
    }
}

} // namespace notices
