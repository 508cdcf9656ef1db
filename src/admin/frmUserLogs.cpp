/*
 * Implements a viewer for user login logs, built around Billing..sp_Billing_Search_User, whose
 * first argument picks the search: "3" with no user key over the boxed date range, "4" with the
 * search box's key over that range, and "2" with one grid row's key for its details. Each
 * non-spontaneous show lists the range in the two masked date boxes and then resets both boxes to
 * today. Clicking a row loads that log into five read-only boxes, and typing in the search box
 * selects the first row whose second column starts with the typed text. PRINT opens a hidden frame
 * whose three options pass mode "3", "1" or "2" to one report. Actions are written to the log file
 * through remark.
 */
#include "frmUserLogs.h"

#include "AdminSupport.h"

#include "core/ApprovalPrompts.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <limits>

namespace admin {

namespace {

// Appended to the end date's text so that the range covers the whole of its last day.
const QString kEndOfDay = QStringLiteral(" 23:59:59.99");

// Today by the workstation's clock, formatted to fit the date boxes' mask.
QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }

QLineEdit *dateBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // All eight digits are required: until they are filled, hasAcceptableInput is false, and '_'
    // marks the empty places.
    box->setInputMask(QStringLiteral("00/00/0000;_"));
    return box;
}

// "AB*" in the manner of the classic Like: the text, then anything.
bool startsLike(const QString &cell, const QString &prefix) { return cell.trimmed().toUpper().startsWith(prefix.toUpper()); }

} // namespace

// A core::UserLogsAccess must be passed to build the window, but nothing is read from it here.
frmUserLogs::frmUserLogs(const core::UserLogsAccess &, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral("User Logs Viewer"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Login Date"), this), 0, 0, 1, 4);
    m_start = dateBox("txtStartDate", this);
    m_end = dateBox("txtEndDate", this);
    top->addWidget(new QLabel(QStringLiteral("FROM:"), this), 1, 0);
    top->addWidget(m_start, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("TO:"), this), 1, 2);
    top->addWidget(m_end, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Search by User ID:"), this), 2, 0);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    top->addWidget(m_search, 2, 1, 1, 2);
    m_searchButton = new QPushButton(QStringLiteral("SEARCH ID"), this);
    m_searchButton->setObjectName(QStringLiteral("cmdSearch"));
    top->addWidget(m_searchButton, 2, 3);
    layout->addLayout(top);

    layout->addWidget(new QLabel(QStringLiteral("To view details of the user logs, click on the item below."), this));
    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("gridLog"));
    layout->addWidget(m_grid, 1);

    auto *details = new QGridLayout;
    const char *names[5] = {"txtUserID", "txtName", "txtLogin", "txtLogout", "txtActivities"};
    const char *labels[5] = {"User ID", "User Name", "Login Date", "Logout Date", "Activities"};
    for (int i = 0; i < 5; ++i) {
        m_detail[i] = new QLineEdit(this);
        m_detail[i]->setObjectName(QLatin1String(names[i]));
        m_detail[i]->setReadOnly(true);
        // A long day's remarks are shown whole, past a box's usual 32,767 characters.
        m_detail[i]->setMaxLength(std::numeric_limits<int>::max());
        details->addWidget(new QLabel(QLatin1String(labels[i]), this), i, 0);
        details->addWidget(m_detail[i], i, 1);
    }
    layout->addLayout(details);

    auto *buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *clear = addButton("cmdClear", "CLEAR");
    // This button refreshes despite its object name: see its connection below.
    QPushButton *refresh = addButton("cmdClose", "REFRESH");
    QPushButton *print = addButton("cmdPrint", "PRINT");
    layout->addLayout(buttons);

    m_printFrame = new QGroupBox(QStringLiteral("PRINTING OPTIONS"), this);
    m_printFrame->setObjectName(QStringLiteral("frPrint"));
    auto *frame = new QVBoxLayout(m_printFrame);
    const char *optionNames[3] = {"optAll", "optUser", "optSelect"};
    const char *optionCaptions[3] = {"Print All User Logs", "Print User Logs", "Print Selected User Log"};
    for (int i = 0; i < 3; ++i) {
        m_printOption[i] = new QRadioButton(QLatin1String(optionCaptions[i]), m_printFrame);
        m_printOption[i]->setObjectName(QLatin1String(optionNames[i]));
        frame->addWidget(m_printOption[i]);
    }
    auto *frameButtons = new QHBoxLayout;
    auto *print1 = new QPushButton(QStringLiteral("PRINT"), m_printFrame);
    print1->setObjectName(QStringLiteral("cmdPrint1"));
    auto *cancel = new QPushButton(QStringLiteral("CANCEL"), m_printFrame);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    frameButtons->addWidget(print1);
    frameButtons->addWidget(cancel);
    frame->addLayout(frameButtons);
    // The print options stay hidden until PRINT shows them; the frame's CANCEL hides them again.
    m_printFrame->setVisible(false);
    layout->addWidget(m_printFrame);

    connect(m_searchButton, &QPushButton::clicked, this, [this] { ui::guard([this] { Search_Log(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear_Fields(); });
    connect(refresh, &QPushButton::clicked, this, [this] {
        ui::guard([this] {
            // The refresh is logged as " Cancel;" before the list is reloaded.
            remark(QStringLiteral(" Cancel;"));
            Form_Activate();
        });
    });
    connect(print, &QPushButton::clicked, m_printFrame, &QWidget::show);
    connect(cancel, &QPushButton::clicked, m_printFrame, &QWidget::hide);
    connect(print1, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdPrint1_Click(); }); });
    // A click on the grid loads the clicked row's details into the boxes below.
    connect(m_grid, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { SearchUserLogs(); }); });

    auto *keys = new ui::KeyPreview(this);
    // Keys typed in the search box go through incrementalSearch first, which returns the key to
    // pass on, or 0 where it takes the key itself.
    keys->setFilter(m_search, [this](int code) { return incrementalSearch(code); });
    // Focus leaving a date box triggers its check; the destructor breaks this connection.
    connect(qApp, &QApplication::focusChanged, this, &frmUserLogs::focusChanged);

    // Loading.
    remark(QStringLiteral("Open User Logs;"));
    // Both boxes start at today, so the first show lists today's logs.
    m_start->setText(today());
    m_end->setText(today());
}

void frmUserLogs::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only shows that the program itself triggers reload the list; shows the window system sends
    // on its own do not.
    if (!e->spontaneous())
        ui::guard([this] { Form_Activate(); });
}

void frmUserLogs::remark(const QString &text)
{
    // Without a Patients object the remark is not written anywhere.
    if (core::g().Patients)
        core::g().Patients->Update_LogFile(core::g().EmployeeCode, text);
}

void frmUserLogs::focusChanged(QWidget *old, QWidget *now)
{
    // Runs only when the focus moves from a date box to another widget of this window;
    // m_validating blocks a second check while the message box and setFocus move the focus again.
    if (m_validating || (old != m_start && old != m_end) || !now || now == old || !isAncestorOf(now))
        return;
    m_validating = true;
    // An invalid box takes the focus back, so the clerk cannot leave it until it is right.
    if (!validDateBox(static_cast<QLineEdit *>(old)))
        old->setFocus();
    m_validating = false;
}

bool frmUserLogs::validDateBox(QLineEdit *box)
{
    // Only an incomplete mask or an unparsable text shows the message here; the result of
    // IsValidDate is returned without a message of its own.
    if (!box->hasAcceptableInput() || !core::parseDate(box->text())) {
        ui::msgBox(QStringLiteral("Invalid date!"), ui::Buttons::OK, ui::Icon::Exclamation);
        return false;
    }
    return core::IsValidDate(box->text());
}

void frmUserLogs::bind(const db::Recordset &rows)
{
    m_grid->setFixedCols(0);
    m_grid->setRecordset(rows);
    // Zero widths hide columns 0, 4 and 5; column 0 holds the key that the detail lookup and
    // selected-log printing read back.
    const int widths[6] = {0, 1500, 4000, 4500, 0, 0};
    for (int c = 0; c < 6 && c < m_grid->Cols(); ++c)
        m_grid->setColWidth(c, widths[c]);
    ui::widenColumnsToContents(*m_grid);
}

void frmUserLogs::Form_Activate()
{
    // Today is taken once, before the query, and written back into both boxes at the end.
    m_today = today();
    // A half-typed box lists nothing; the clerk is told when the focus leaves it.
    if (m_start->hasAcceptableInput() && m_end->hasAcceptableInput()) {
        // Mode "3" with an empty key; an empty result leaves the grid's previous rows in place.
        const db::Recordset rows = core::userConnection().execute(
            db::Statement("Billing..sp_Billing_Search_User ?,?,?, ?").arg("3").arg("").value(core::dateValue(m_start->text()))
                .value(core::dateValue(m_end->text() + kEndOfDay)));
        if (!rows.eof())
            bind(rows);
    }
    // Whatever range was listed, both boxes go back to today afterwards.
    m_start->setText(m_today);
    m_end->setText(m_today);
}

void frmUserLogs::Search_Log()
{
    for (QLineEdit *box : {m_start, m_end}) {
        if (!validDateBox(box)) {
            box->setFocus();
            return;
        }
    }
    // Both boxes passed validDateBox, so both parses give a value here.
    if (core::parseDate(m_end->text())->date() < core::parseDate(m_start->text())->date()) {
        ui::msgBox(QStringLiteral("Please Check Date Range. StartDate is greater than EndDate!"), ui::Buttons::OK,
                   ui::Icon::Information, QStringLiteral("MESSAGE"));
        m_start->setFocus();
        return;
    }
    // Only leading spaces are removed from the key.
    const QString key = core::LTrim(m_search->text());
    const db::Recordset rows = core::userConnection().execute(
        db::Statement("Billing..sp_Billing_Search_User ?,?,?, ?").arg("4").arg(key).value(core::dateValue(m_start->text()))
            .value(core::dateValue(m_end->text() + kEndOfDay)));
    // When nothing is found, the grid keeps what it showed before and only the message appears.
    if (!rows.eof()) {
        bind(rows);
        return;
    }
    ui::msgBox(QStringLiteral("No Logs Found on the given date!"));
    m_start->setFocus();
}

void frmUserLogs::Clear_Fields()
{
    for (QLineEdit *box : m_detail)
        box->clear();
}

void frmUserLogs::SearchUserLogs()
{
    Clear_Fields();
    // Row 0 is the header, so a data row must exist and be current.
    if (m_grid->Row() < 1 || m_grid->Rows() < 2)
        return;
    const db::Recordset row = core::userConnection().execute(
        db::Statement("Billing..sp_Billing_Search_User ?,?,?,?").arg("2").arg(m_grid->TextMatrix(m_grid->Row(), 0).trimmed()).arg("").arg(""));
    if (row.eof())
        return;
    const char *columns[5] = {"EmployeeID", "Name", "LoginDate", "LogoutDate", "Remarks"};
    for (int i = 0; i < 5; ++i) {
        const QString c = QLatin1String(columns[i]);
        // A null column shows as an empty box.
        m_detail[i]->setText(row.isNull(c) ? QString() : row.text(c));
    }
}

void frmUserLogs::selectRow(int row)
{
    // The current cell goes to column 1 when there is one, the column the search matches.
    m_grid->setRowCol(row, m_grid->Cols() > 1 ? 1 : 0);
    m_grid->clearSelection();
    // The whole row is selected and scrolled to the top of the view.
    m_grid->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, m_grid->Cols() - 1), true);
    m_grid->scrollToItem(m_grid->item(row, 0), QAbstractItemView::PositionAtTop);
}

int frmUserLogs::incrementalSearch(int code)
{
    // Any key typed in the search box tints it and enables SEARCH ID.
    m_search->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    m_searchButton->setEnabled(true);
    // Keys outside digits, letters and ",.-/ " are dropped here and returned as 0.
    code = core::FilterKey(core::DigitChars() + core::LetterChars() + QStringLiteral(",.-/ "), code);
    if (code == 0)
        return 0;
    code = core::NameKeyFilter(m_search->text(), code);
    if (code == 0)
        return 0;
    // Enter runs the full search and goes no further.
    if (code == ui::KeyEnter) {
        ui::guard([this] { Search_Log(); });
        return 0;
    }
    const QChar key = QChar(char16_t(code));
    QString prefix;
    // A letter, digit or one of "-., " is not in the box yet, so it is added to the search text:
    // with "AB" in the box, typing 'C' searches for "ABC". Other keys, such as '/' or editing
    // keys, select row 1 when fewer than two non-space characters are in the box, and otherwise
    // search for the current text.
    if (key.isLetterOrNumber() || QStringLiteral("-., ").contains(key)) {
        prefix = m_search->text() + key;
    } else if (m_search->text().trimmed().size() < 2) {
        if (m_grid->Rows() > 1)
            selectRow(1);
        return code;
    } else {
        prefix = m_search->text();
    }
    // The first matching row wins; with no match the selection stays where it was, and a grid of
    // one column is never searched.
    for (int r = 1; r < m_grid->Rows() && m_grid->Cols() > 1; ++r) {
        if (startsLike(m_grid->TextMatrix(r, 1), prefix)) {
            selectRow(r);
            break;
        }
    }
    return code;
}

void frmUserLogs::print(const QString &mode, const QString &key, const QString &start, const QString &end)
{
    remark(QStringLiteral("Click print User Logs;"));
    auto &gl = core::g();
    // Parameters go in the order mode, key, start, end, company and first address line.
    reports::OpenReport(reportFile(QStringLiteral("listuserlogs.rpt")), {mode, key, start, end, gl.Company, gl.Address1});
    reports::ShowReport(false, QStringLiteral("User Logs"), false, true);
    m_printFrame->hide();
    // The closing viewer hands the window its activation back.
    Form_Activate();
}

void frmUserLogs::cmdPrint1_Click()
{
    remark(QStringLiteral(" Print User Logs;"));
    // With no option ticked, only the remark above is written.
    if (m_printOption[0]->isChecked()) {
        // Mode "3" prints the boxed range, with the end taken to the end of its day.
        print(QStringLiteral("3"), QString(), m_start->text(), m_end->text() + kEndOfDay);
    } else if (m_printOption[1]->isChecked()) {
        if (m_search->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Cannot Print Your Request because the User ID is blank."), ui::Buttons::OK, ui::Icon::None,
                       QStringLiteral("Message"));
            m_search->setFocus();
            m_printFrame->hide();
            return;
        }
        // Mode "1" prints by the trimmed user ID, with no dates.
        print(QStringLiteral("1"), m_search->text().trimmed(), QString(), QString());
    } else if (m_printOption[2]->isChecked()) {
        // The detail boxes are filled only by a grid click and emptied by CLEAR, so an empty ID
        // box means no log was chosen.
        if (m_detail[0]->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Cannot Print Your Request because you did not choose any user."), ui::Buttons::OK,
                       ui::Icon::None, QStringLiteral("Message"));
            m_printFrame->hide();
            return;
        }
        // Mode "2" takes the current row's key as it stands, without the trimming the detail
        // lookup applies.
        print(QStringLiteral("2"), m_grid->TextMatrix(m_grid->Row(), 0), QString(), QString());
    }
}

// The focus moves while the window is taken apart; its check must not run on a half-gone window.
frmUserLogs::~frmUserLogs() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

} // namespace admin
