/*
 * Holds MatchesLike, a wildcard matcher in the manner of the LIKE operator, and the help search
 * dialog that uses it. Form_Load fills the grid from the caller's command on the shared
 * connection; each change of the search box then runs Search, which moves to the first row whose
 * column 2 text, trimmed and upper-cased, matches the typed text followed by '*'. SelectItem takes
 * code and description from columns 1 and 2 and accepts, and showModal answers whether that
 * happened. The key filter lets Enter pick from box or grid, and moves focus between them with
 * Down and Up.
 */
#include "frmHelpSearch.h"

#include "LookupSupport.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace lookup {

namespace {

// One pattern element: a literal, '?', '#', '*' or a set.
struct Element {
    enum Kind { Literal, AnyOne, Digit, AnyRun, Set } kind = Literal;
    QChar ch;
    // Each range is stored as its first and last character; a single character is stored twice.
    QString set;  // pairs of first and last characters
    bool negated = false;
};

std::vector<Element> compile(const QString &pattern)
{
    std::vector<Element> out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Element e;
        if (c == u'*') {
            e.kind = Element::AnyRun;
        } else if (c == u'?') {
            e.kind = Element::AnyOne;
        } else if (c == u'#') {
            e.kind = Element::Digit;
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            const int close = pattern.indexOf(u']', i + 1);
            QString body = pattern.mid(i + 1, close - i - 1);
            e.kind = Element::Set;
            if (body.startsWith(u'!')) {
                e.negated = true;
                body.remove(0, 1);
            }
            // For example "[a-cx]" gives the set "acxx", and "[!0-9]" a negated "09".
            for (int k = 0; k < body.size(); ++k) {
                // A '-' with nothing after it is literal: "[a-]" gives "aa--".
                if (k + 2 < body.size() && body[k + 1] == u'-') {
                    e.set += body[k];
                    e.set += body[k + 2];
                    k += 2;
                } else {
                    e.set += body[k];
                    e.set += body[k];
                }
            }
            // Moves to the ']'; the loop's increment steps past it.
            i = close;
        } else {
            e.ch = c;
        }
        out.push_back(e);
    }
    return out;
}

bool matchesOne(const Element &e, QChar c)
{
    switch (e.kind) {
    case Element::Literal:
        return e.ch == c;
    case Element::AnyOne:
        return true;
    case Element::Digit:
        return c >= u'0' && c <= u'9';
    case Element::Set: {
        bool in = false;
        for (int k = 0; k + 1 < e.set.size(); k += 2)
            in = in || (c >= e.set[k] && c <= e.set[k + 1]);
        // Comparing with negated flips the answer for a '!' set.
        return in != e.negated;
    }
    case Element::AnyRun:
        // '*' is handled by MatchesLike and never matched here.
        break;
    }
    return false;
}

} // namespace

bool MatchesLike(const QString &text, const QString &pattern)
{
    // Matching is case-sensitive and anchored at both ends; it takes time proportional to the
    // pattern's elements times the text length.
    const std::vector<Element> elements = compile(pattern);
    // reach[i]: the first i characters of the text are matched by the elements seen so far.
    std::vector<char> reach(size_t(text.size()) + 1, 0);
    reach[0] = 1;
    for (const Element &e : elements) {
        std::vector<char> next(reach.size(), 0);
        if (e.kind == Element::AnyRun) {
            char carried = 0;
            for (size_t i = 0; i < reach.size(); ++i) {
                // A '*' consumes zero or more characters: every position at or after a reached one
                // is reached.
                carried = carried || reach[i];
                next[i] = carried;
            }
        } else {
            // Any other element consumes exactly one character, advancing each reached position by
            // one.
            for (size_t i = 0; i + 1 < reach.size(); ++i)
                if (reach[i] && matchesOne(e, text[qsizetype(i)]))
                    next[i + 1] = 1;
        }
        reach.swap(next);
    }
    // For "AB1" and "A?#" the reached position goes from 0 to 1, 2 and 3, the full length, so the
    // text matches; an empty pattern matches only an empty text.
    return reach.back() != 0;
}

frmHelpSearch::frmHelpSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelpSearch"));
    setWindowTitle(QStringLiteral("Help Search"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = m_captionLabel->font();
    bold.setBold(true);
    m_captionLabel->setFont(bold);
    layout->addWidget(m_captionLabel);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search:"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);

    m_grid = addRecordGrid(this, layout, "gridRecord");

    std::tie(m_select, m_cancel) = addSelectCancel(this, layout, "cmdSelect", "cmdCancel");

    m_keys = pickListKeys(this, m_search);

    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &frmHelpSearch::Search);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Double-clicks on the header row are ignored.
        if (row >= m_grid->FixedRows())
            SelectItem();
    });
    connect(m_select, &QPushButton::clicked, this, &frmHelpSearch::SelectItem);
    connect(m_cancel, &QPushButton::clicked, this, &frmHelpSearch::reject);
}

frmHelpSearch::~frmHelpSearch() = default;

frmHelpSearch &frmHelpSearch::instance() { return programInstance<frmHelpSearch>(); }

std::optional<db::Recordset> frmHelpSearch::Load_GridRecord()
{
    db::Recordset records = sharedConnection().execute(m_command);
    // An empty answer gives no recordset, so Form_Load builds an empty three-column grid.
    if (records.recordCount() == 0)
        return std::nullopt;
    return records;
}

bool frmHelpSearch::showModal()
{
    Form_Load();
    ui::execModal(*this);
    return m_selectOk;
}

void frmHelpSearch::Form_Load()
{
    m_captionLabel->setText(m_caption);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setColWidth(0, 240);
    if (const std::optional<db::Recordset> records = Load_GridRecord()) {
        m_grid->setRecordset(*records);
    } else {
        // One header row and three columns keep Search willing to run, while the disabled Select
        // shows there is nothing to pick.
        m_grid->setRows(1);
        m_grid->setCols(3);
        m_grid->Clear();
    }
    for (int c = 1; c < m_grid->Cols(); ++c)
        m_grid->setCellFontBold(0, c, true);
    m_select->setEnabled(hasRows());
    // Setting the text runs the search, even when it is the text of the last use.
    const QString start = m_searchString.toUpper();
    if (m_search->text() == start)
        Search(start);
    else
        m_search->setText(start);
}

bool frmHelpSearch::hasRows() const { return m_grid->Rows() > m_grid->FixedRows(); }

void frmHelpSearch::Search(const QString &text)
{
    // A grid without column 2 has no text to match.
    if (m_grid->Cols() < 3)
        return;
    // The added '*' makes a prefix match, and wildcards typed by the clerk still work: "a?c"
    // becomes "A?C*" and matches "ABCDE".
    const QString pattern = text.toUpper() + u'*';
    for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r) {
        // The first matching row from the top wins; with no match the current row stays.
        if (MatchesLike(m_grid->TextMatrix(r, 2).trimmed().toUpper(), pattern)) {
            m_grid->setRowCol(r, 1);
            showCurrentRow();
            return;
        }
    }
}

void frmHelpSearch::showCurrentRow()
{
    if (!hasRows())
        return;
    m_grid->selectRow(m_grid->Row());
    m_grid->scrollTo(m_grid->model()->index(m_grid->Row(), 1), QAbstractItemView::PositionAtTop);
}

void frmHelpSearch::SelectItem()
{
    // An empty list has nothing to pick: the dialog stays open.
    if (!hasRows())
        return;
    const int row = m_grid->Row();
    // Code and description come back trimmed and upper-cased.
    m_code = m_grid->TextMatrix(row, 1).trimmed().toUpper();
    // A two-column grid gives an empty description.
    m_description = m_grid->Cols() > 2 ? m_grid->TextMatrix(row, 2).trimmed().toUpper() : QString();
    m_selectOk = true;
    accept();
}

void frmHelpSearch::reject()
{
    m_selectOk = false;
    QDialog::reject();
}

bool frmHelpSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_search) {
        if (enter) {
            // Enter in the box picks the current row, the one the last Search moved to.
            SelectItem();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_grid->setFocus();
            showCurrentRow();
            return true;
        }
    } else if (watched == m_grid) {
        if (enter) {
            SelectItem();
            return true;
        }
        // Up or Page Up on the first data row returns to the search box; elsewhere the grid moves
        // as usual.
        if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && m_grid->Row() == m_grid->FixedRows()) {
            m_search->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lookup
