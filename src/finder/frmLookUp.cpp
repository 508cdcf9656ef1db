/*
 * A patient finder window. The clerk types a search, picks a search kind and a patient type.
 * cmdFind_Click splits the text into a name, hospital number, admission number or room, and
 * LoadPatients runs one of three stored procedures chosen by the patient type, reading the result
 * into LookUpRows in batches. After a load the rows are sorted by last name and the first row
 * becomes current; a single result opens at once. OpenSelectedPatient opens the in-patient or
 * out-patient billing screen for the current row, unloading any screen of that kind that is
 * already open. refreshList repeats the last search kept in m_lastSearch, with m_refreshing
 * holding back the message and the automatic opening.
 */
#include "frmLookUp.h"

#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/ResultRows.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace finder {

namespace {

// The hint is the search box's starting text.
const QString kHint = QStringLiteral(
    "Enter Name (Last, First, Middle), Admission No., Hospital No. (prefix H) OR Room No. (prefix -).");
// Form_Load adds these to the combo in this order. cmdFind_Click compares the texts, and treats
// any kind other than the first four as a room search.
const char *const kKinds[] = {"Advanced", "Last Name", "Hospital #", "Admission #", "Room #"};
// kHeaders and kColumns run in parallel by column. In particular, column 0 is the admission
// number, 4 the billing date and 7 the hospital number, and the code below reads those positions.
const char *const kHeaders[] = {"Adm #", "Last Name", "First Name", "Middle Name", "Billing Date",
                                "Disc. Date", "Acct #", "Hosp #", "Room #"};
const char *const kColumns[] = {"IDNum", "LastName", "FirstName", "MiddleName", "BillingDate",
                                "dcrDate", "AccountNum", "HospNum", "RoomID"};
// These values are also the button IDs in the option group and the indexes into m_options.
enum { OptInPatient = 0, OptOutPatient = 1, OptBoth = 2 };

// Draws a filled 10-pixel circle on a transparent 12-pixel square. The same icons serve both the
// list and the legend.
QIcon dot(const QColor &colour)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(pm);
}

QIcon openIcon() { return dot(QColor(0, 160, 0)); }
QIcon billedIcon() { return dot(QColor(0, 0, 192)); }

constexpr int kColumnCount = 9;
// Rows of a search read at a time; the first batch is at least a screenful.
constexpr int kFirstBatchRows = 64;
constexpr int kBatchRows = 4096;

} // namespace

// The admissions a search found, as the list shows them (read in batches, a cell's text made only
// when the view asks: ui::ResultRows). A billed admission shows bold in blue with the billed dot, an
// open one the open dot. Sorting orders the rows by the column's text without regard to case, equal
// texts keeping their order.
class LookUpRows : public ui::ResultRows {
public:
    LookUpRows(const QFont &billedFont, QObject *parent)
        : ui::ResultRows(parent), m_billedFont(billedFont), m_open(openIcon()), m_billed(billedIcon())
    {
        // The columns are -1 until started() maps them to the result's fields.
        for (int &c : m_columnIndex)
            c = -1;
    }

    QString text(int row, int column) const
    {
        // m_order maps a shown position to a row of the result; while it is empty the two are the
        // same.
        const int at = m_order.empty() ? row : m_order[size_t(row)];
        return resultText(at, m_columnIndex[column]);
    }
    // A row counts as billed when its Billing Date column has text.
    bool billed(int row) const { return !text(row, 4).isEmpty(); }
    // Whether the rows are already as an ascending sort on the column would put them.
    bool inOrder(int column) const
    {
        QString previous;
        for (int r = 0; r < rowCount(); ++r) {
            QString current = text(r, column);
            if (r > 0 && previous.compare(current, Qt::CaseInsensitive) > 0)
                return false;
            previous = std::move(current);
        }
        return true;
    }
    // The first row whose column holds the text exactly, or -1.
    int rowOf(int column, const QString &value) const
    {
        // The comparison is exact and case-sensitive, and the row found is a shown position.
        for (int r = 0; r < rowCount(); ++r)
            if (text(r, column) == value)
                return r;
        return -1;
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : kColumnCount; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(index.row(), index.column());
        case Qt::ForegroundRole:
            return billed(index.row()) ? QVariant(QBrush(QColor(0, 0, 192))) : QVariant();
        case Qt::FontRole:
            return billed(index.row()) ? QVariant(m_billedFont) : QVariant();
        case Qt::DecorationRole:
            // The dot appears only in the first column.
            return index.column() == 0 ? QVariant(billed(index.row()) ? m_billed : m_open) : QVariant();
        case Qt::UserRole:
            return index.column() == 0 ? QVariant(billed(index.row()) ? QStringLiteral("Billed") : QStringLiteral("Open")) : QVariant();
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
            return QString::fromLatin1(kHeaders[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= kColumnCount)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const int rows = rowCount();
        // The keys are read through the current order, so sorting again starts from what the list
        // shows and stable ties keep the current order.
        std::vector<QString> keys(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            keys[size_t(r)] = text(r, column);
        std::vector<int> byKey(static_cast<size_t>(rows));
        std::iota(byKey.begin(), byKey.end(), 0);
        std::stable_sort(byKey.begin(), byKey.end(), [&keys, order](int a, int b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
            // Descending also uses a strict comparison, so equal texts keep their order either
            // way.
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        std::vector<int> sorted(static_cast<size_t>(rows));
        std::vector<int> newRow(static_cast<size_t>(rows));
        // sorted joins the new order with the old m_order, so it still points at result rows,
        // while newRow maps each old position to its new one. For example, shown keys "b" and "a"
        // with m_order {3, 5} give byKey {1, 0}, sorted {5, 3} and newRow {1, 0}.
        for (int k = 0; k < rows; ++k) {
            const int was = byKey[size_t(k)];
            sorted[size_t(k)] = m_order.empty() ? was : m_order[size_t(was)];
            newRow[size_t(was)] = k;
        }
        m_order = std::move(sorted);
        // The current and selected rows move with their admissions.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after << index(newRow[size_t(i.row())], i.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

protected:
    // A cleared result drops the sort order, so the next result shows in the order it was read.
    void cleared() override { m_order.clear(); }
    void started() override
    {
        // The fields are looked up by name when each result starts, so a procedure may return them
        // in any order.
        for (int c = 0; c < kColumnCount; ++c)
            m_columnIndex[c] = fieldIndex(QString::fromLatin1(kColumns[c]));
    }

private:
    int m_columnIndex[kColumnCount];
    std::vector<int> m_order;  // the result's row shown at each position; empty: the result's order
    QFont m_billedFont;
    QIcon m_open;
    QIcon m_billed;
};

// Expects trimmed capital text. It returns 4 for a room (a leading "-"), 3 for an admission number
// (numeric, or numeric followed by "B"), 2 for a hospital number ("H" then numeric text) and 1 for
// a name. For example, "-201" gives 4, "H0042" gives 2 and "HERNANDEZ" gives 1.
int ClassifySearchText(const QString &text)
{
    if (text.startsWith(QLatin1Char('-')))
        return 4;
    if (core::IsNumeric(text))
        return 3;
    if (text.startsWith(QLatin1Char('H')))
        return core::IsNumeric(text.mid(1)) ? 2 : 1;
    if (text.endsWith(QLatin1Char('B')))
        return core::IsNumeric(text.left(text.size() - 1)) ? 3 : 1;
    return 1;
}

// The Out Patient filter becomes In Patient under any kind, and choosing "Room #" while on Both
// also gives In Patient. Every other case gives Both; for example, "Last Name" chosen while on In
// Patient gives Both.
int PatientTypeAfterKind(const QString &kind, int optionBefore)
{
    const bool room = kind == QLatin1String("Room #");
    if ((room && optionBefore == OptBoth) || optionBefore == OptOutPatient)
        return OptInPatient;
    return OptBoth;
}

frmLookUp::frmLookUp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLookUp"));
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QGroupBox(this);
    bar->setObjectName(QStringLiteral("Frame1"));
    auto *barLayout = new QHBoxLayout(bar);
    m_search = new QLineEdit(kHint, bar);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_kind = new QComboBox(bar);
    m_kind->setObjectName(QStringLiteral("cboSearch"));
    m_find = new QPushButton(QStringLiteral("Search"), bar);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    // Enter in the search box is handled by the event filter, not by this button.
    m_find->setAutoDefault(false);
    barLayout->addWidget(m_search, 1);
    barLayout->addWidget(new QLabel(QStringLiteral("Search By:"), bar));
    barLayout->addWidget(m_kind);
    barLayout->addWidget(m_find);
    layout->addWidget(bar);

    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame5"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeView(frame);
    m_list->setObjectName(QStringLiteral("lvwLookUp"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    QFont bold = m_list->font();
    bold.setBold(true);
    // The model is parented to the list, so it goes when the list does.
    m_rows = new LookUpRows(bold, m_list);
    m_list->setModel(m_rows);
    // A click on a caption sorts by that column.
    m_list->header()->setSectionsClickable(true);
    frameLayout->addWidget(m_list, 1);

    auto *below = new QHBoxLayout;
    auto *filter = new QGroupBox(QStringLiteral("Filter"), frame);
    auto *filterLayout = new QHBoxLayout(filter);
    m_optionGroup = new QButtonGroup(this);
    const char *const optionCaptions[] = {"In Patient", "Out Patient", "Both"};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(optionCaptions[i]), filter);
        m_options[i]->setObjectName(QStringLiteral("optPatientType(%1)").arg(i));
        m_optionGroup->addButton(m_options[i], i);
        filterLayout->addWidget(m_options[i]);
    }
    // Both is checked before Form_Load calls chooseSearchKind, which reads this choice.
    m_options[OptBoth]->setChecked(true);
    auto *legend = new QGroupBox(QStringLiteral("Legend"), frame);
    auto *legendLayout = new QHBoxLayout(legend);
    auto legendEntry = [&](const QIcon &icon, const char *text) {
        auto *i = new QLabel(legend);
        i->setPixmap(icon.pixmap(12, 12));
        legendLayout->addWidget(i);
        legendLayout->addWidget(new QLabel(QString::fromLatin1(text), legend));
    };
    legendEntry(openIcon(), "Open Bill");
    legendEntry(billedIcon(), "Billed");
    below->addWidget(filter);
    below->addWidget(legend);
    below->addStretch(1);
    frameLayout->addLayout(below);
    layout->addWidget(frame, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_date = new QLabel(m_status);
    m_time = new QLabel(m_status);
    m_status->addPermanentWidget(m_date);
    m_status->addPermanentWidget(m_time);
    layout->addWidget(m_status);
    // The clock ticks every second once showEvent starts it.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmLookUp::updateClock);

    // Every character typed is in capitals; the apostrophe never gets in.
    m_keys = new ui::KeyPreview(this);
    m_keys->setEnterMovesOn(false);
    m_keys->setDropApostrophe(true);
    // The apostrophe is returned unchanged here for the preview to drop. Sending it through
    // UpperCaseKey would turn it into a backquote.
    m_keys->setFilter(m_search, [](int code) { return code == '\'' ? code : core::UpperCaseKey(code); });

    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    // A disabled list gets no mouse events of its own; its viewport's filter still sees them.
    m_list->viewport()->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_find->setEnabled(true); });
    connect(m_find, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdFind_Click(); }); });
    connect(m_kind, qOverload<int>(&QComboBox::activated), this, &frmLookUp::chooseSearchKind);
    connect(m_list, &QTreeView::doubleClicked, this, [this] { listDoubleClicked(); });
    // sortByColumn counts columns from 1, so the section number is raised by one.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int section) { sortByColumn(section + 1); });

    Form_Load();
}

frmLookUp::~frmLookUp() = default;

void frmLookUp::Form_Load()
{
    for (const char *k : kKinds)
        m_kind->addItem(QString::fromLatin1(k));
    m_kind->setCurrentIndex(0);
    // This applies the patient-type rule for "Advanced"; from Both it keeps Both.
    chooseSearchKind(0);

    m_rows->clear();
    // The three name columns (1 to 3) are wider than the rest.
    for (int c = 0; c < 9; ++c)
        m_list->setColumnWidth(c, (c >= 1 && c <= 3) ? 150 : 100);
    // The list stays disabled until a search finds rows; while it is disabled, a double-click
    // shows the "No records found" message.
    m_list->setEnabled(false);
    setWindowTitle(m_formType);
    updateClock();
}

void frmLookUp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_formType.isEmpty() || windowTitle() != m_formType)
        setWindowTitle(m_formType);
    // The clock starts here and not in the constructor.
    m_clock->start();
    // Shown again with the main window restored, the finder leaves the focus where the clerk was.
    if (!event->spontaneous() && m_search->isVisible() && m_search->isEnabled())
        m_search->setFocus();
}

bool frmLookUp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::FocusIn) {
        // Selecting all is deferred to a later turn of the event loop, so it runs after the box
        // has handled its own focus change.
        QTimer::singleShot(0, m_search, [this] { core::SelectAllText(m_search); });
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_list->viewport() && !m_list->isEnabled()) {
        listDoubleClicked();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter is always consumed on the search box, and on blank text it does nothing.
        if (enter && watched == m_search) {
            if (!m_search->text().trimmed().isEmpty())
                ui::guard([this] { cmdFind_Click(); });
            return true;
        }
        // Enter on the list opens the current row, and does nothing when there is none.
        if (enter && watched == m_list) {
            if (m_list->currentIndex().isValid())
                ui::guard([this] { OpenSelectedPatient(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int frmLookUp::selectedPatientType() const { return m_optionGroup->checkedId(); }

// option must be 0, 1 or 2, the index of a radio button.
void frmLookUp::setPatientType(int option) { m_options[option]->setChecked(true); }

void frmLookUp::chooseSearchKind(int index)
{
    setPatientType(PatientTypeAfterKind(m_kind->itemText(index), selectedPatientType()));
    if (m_search->isVisible())
        m_search->setFocus();
}

void frmLookUp::cmdFind_Click()
{
    // The numbers of the last row opened are cleared before every search.
    m_admissionNumber.clear();
    m_hospNum.clear();
    QString name, hosp, adm, room;
    const QString kind = m_kind->currentText();
    if (kind == QLatin1String("Advanced")) {
        // Only "Advanced" trims the text and makes it capitals. The other kinds pass it as typed,
        // and LoadPatients trims every part except the room.
        const QString text = m_search->text().trimmed().toUpper();
        switch (ClassifySearchText(text)) {
        case 2:
            hosp = text.mid(1);
            break;
        case 3:
            adm = text;
            break;
        case 4:
            room = text.mid(1);
            break;
        default:
            name = text;
            break;
        }
    } else if (kind == QLatin1String("Last Name")) {
        name = m_search->text();
    } else if (kind == QLatin1String("Hospital #")) {
        hosp = m_search->text();
    } else if (kind == QLatin1String("Admission #")) {
        adm = m_search->text();
    } else {
        room = m_search->text();
    }
    LoadPatients(name, hosp, adm, room);
}

void frmLookUp::LoadPatients(const QString &name, const QString &hospNum, const QString &admissionNumber, const QString &room)
{
    ui::Hourglass busy;
    // The search is kept before the query runs, so refreshList repeats it even when it failed or
    // found nothing.
    m_lastSearch = {name, hospNum, admissionNumber, room};
    m_list->setEnabled(true);
    db::Statement statement;
    const int option = selectedPatientType();
    // Only the in-patient procedure takes the room; the other two ignore it.
    if (option == OptOutPatient)
        statement = db::Statement("Billing..sp_Billing_LoadOutPatients ?,?,?").arg(name.trimmed()).arg(hospNum.trimmed()).arg(admissionNumber.trimmed());
    else if (option == OptInPatient)
        statement = db::Statement("Billing..sp_Billing_LoadInPatients ?,?,?, ?").arg(name.trimmed()).arg(hospNum.trimmed()).arg(admissionNumber.trimmed()).arg(room);
    else
        statement = db::Statement("Billing..sp_Billing_LoadMasterPatients ?,?,?").arg(name.trimmed()).arg(hospNum.trimmed()).arg(admissionNumber.trimmed());
    // The header's sort icons stay as the clerk's last header click left them.
    QHeaderView *header = m_list->header();
    const int section = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    const bool shown = header->isSortIndicatorShown();
    auto keepSortIcons = [&] {
        header->setSortIndicator(section, order);
        header->setSortIndicatorShown(shown);
    };
    // The rows are read in batches, the first about a screenful: when more follow, the list shows
    // that much at once, before the rest is read. The list reads only the rows in sight.
    const int screenful = m_list->viewport()->height() / std::max(1, m_list->fontMetrics().height()) + 1;
    const int firstBatch = std::max(kFirstBatchRows, screenful);
    try {
        m_rows->read(core::g().CurrentUser->SQLConnection(), statement, firstBatch, kBatchRows, [&] {
            // The callback passed to read puts the sort icons back and repaints the list, so the
            // rows read so far appear while the rest load.
            keepSortIcons();
            if (m_list->isVisible())
                m_list->viewport()->repaint();
        });
    } catch (...) {
        // Part of a result is no result: the list is left empty rather than showing it.
        m_rows->clear();
        m_list->setEnabled(false);
        throw;
    }

    // When nothing was read, the hourglass is restored before the message. A refresh that finds
    // nothing ends silently.
    if (m_rows->rowsRead() == 0) {
        m_rows->clear();
        m_list->setEnabled(false);
        busy.restore();
        if (m_refreshing)
            return;
        ui::msgBox(QStringLiteral("No patient was found that matches that criterion."), ui::Buttons::OK, ui::Icon::None,
                   QStringLiteral("Notification"));
        return;
    }
    m_list->setEnabled(true);
    m_rows->showRead();
    keepSortIcons();
    busy.restore();

    if (isVisible() && isEnabled() && m_list->isEnabled()) {
        m_list->setFocus();
        // The rows mostly come in order by last name already: then sorting them would change nothing.
        if (!m_rows->inOrder(1))
            m_rows->sort(1, Qt::AscendingOrder);
        header->setSortIndicator(section, order);
        header->setSortIndicatorShown(shown);
        // After this ascending sort by last name, the next click on the Last Name caption flips
        // this flag to true and sorts descending.
        m_sortDescending[2] = false;
        m_list->setCurrentIndex(m_rows->index(0, 0));
        // A lone result opens at once, except during a refresh.
        if (m_rows->rowCount() == 1 && !m_refreshing)
            OpenSelectedPatient();
    }
}

void frmLookUp::refreshList()
{
    // Turned to again, the finder has the keys in its search box (not on the list, where a number
    // typed and Enter would open the row last opened).
    const auto toSearchBox = qScopeGuard([this] {
        if (m_search->isVisible() && m_search->isEnabled())
            m_search->setFocus();
    });
    // A refresh needs a previous search (its four parts) and a list that is showing rows.
    if (m_lastSearch.size() != 4 || !m_list->isEnabled())
        return;
    const QModelIndex currentIndex = m_list->currentIndex();
    const QString current = currentIndex.isValid() ? m_rows->text(currentIndex.row(), 0) : QString();
    // m_refreshing holds back both the "no patient" message and the automatic opening of a lone
    // row.
    m_refreshing = true;
    // The search is copied because LoadPatients overwrites m_lastSearch.
    const QStringList search = m_lastSearch;
    ui::guard([this, &search] { LoadPatients(search[0], search[1], search[2], search[3]); });
    m_refreshing = false;
    // The row is found again by its admission number. When that admission is gone, the current row
    // stays where the reload left it.
    const int row = m_rows->rowOf(0, current);
    if (row >= 0)
        m_list->setCurrentIndex(m_rows->index(row, 0));
}

void frmLookUp::sortByColumn(int column)
{
    if (column < 1 || column > 9)
        return;
    // Each call flips that column's flag, so clicks on one caption alternate between descending
    // and ascending.
    const bool descending = !m_sortDescending[column];
    m_sortDescending[column] = descending;
    m_rows->sort(column - 1, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(column - 1, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmLookUp::listDoubleClicked()
{
    if (!m_list->isEnabled()) {
        ui::msgBox(QStringLiteral("No records found!\nSorry you can't proceed!"), ui::Icon::Information);
        return;
    }
    ui::guard([this] { OpenSelectedPatient(); });
}

void frmLookUp::OpenSelectedPatient()
{
    ui::Hourglass busy;
    const QModelIndex row = m_list->currentIndex();
    if (!row.isValid())
        return;
    // The numbers are taken from the shown row through the model, so they are right after any
    // sort.
    m_admissionNumber = m_rows->text(row.row(), 0);
    m_hospNum = m_rows->text(row.row(), 7);
    m_valid = true;

    auto &g = core::g();
    // An admission number that IsNumeric accepts opens the in-patient screen even under the Out
    // Patient or Both filter.
    const bool inPatient = selectedPatientType() == OptInPatient || core::IsNumeric(m_admissionNumber);
    const core::ScreenKind kind = inPatient ? core::ScreenKind::InPatient : core::ScreenKind::OutPatient;
    bool &isOpen = inPatient ? g.InPatientOpen : g.OutPatientOpen;
    if (!core::hasBillingScreen(kind))
        return;  // that billing screen is not part of this build yet
    // An open screen of the same kind is unloaded first. If it refuses, the clerk stays on it and
    // nothing new opens.
    if (isOpen) {
        // A slip typed on the open screen and kept leaves the clerk there.
        if (core::BillingScreen *open = core::openBillingScreen(kind); open && !open->unload())
            return;
        core::forgetBillingScreen(kind);
    }
    core::BillingScreen *screen = core::newBillingScreen(kind);
    screen->setAdmissionNumber(m_admissionNumber);
    screen->setHospNum(m_hospNum);
    screen->selectFirstTab();
    // The open flag is set before the screen is shown.
    isOpen = true;
    screen->showModeless();
}

void frmLookUp::SizeControls(float &position)
{
    // The margin is 1500 / 15 = 100. For example, a width of 800 keeps position between 100 and
    // 700, and any width under 200 fixes it at 100.
    const float margin = 1500.0f / 15.0f;
    position = std::clamp(position, margin, std::max(margin, float(width()) - margin));
}

void frmLookUp::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Both labels are made from the same moment, so the date and time always agree.
    m_date->setText(core::formatDate(now, QStringLiteral("MM/dd/yyyy")));
    m_time->setText(core::formatDate(now, QStringLiteral("hh:mm AM/PM")));
}

} // namespace finder
