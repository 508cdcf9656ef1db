/*
 * Builds and runs the promissory-note dialog for one admission, with employee names, note number,
 * dates, amounts and deductions, a co-maker grid, and a checklist and additional lines that depend
 * on the client. Each non-spontaneous show resets every field, applies the client's captions,
 * loads the stored note or proposes a new number, fills the maker grid and the receivable balance,
 * and fits the window to the screen. m_loading is raised while fields are filled by the program,
 * so the running totals are not recomputed and the leave checks pass. Save/Print checks the right,
 * the amounts and the discount state, saves through PromissoryNoteStore in a transaction, prints
 * the note and, when professional fees exist, a doctors' note, and then accepts the dialog.
 */
#include "frmPromisory.h"

#include "StayRecords.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/ctlGrid.h"
#include "lookup/clsSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace accounts {

namespace {

// These boxes take only digits and the point as the clerk types.
const char *const kNumberBoxes[] = {"txtAmount", "txtPF", "txtTotal", "txtLOA", "txtCreditCard", "txtMBF"};
// The boxes the clerk types an amount or a rate into, in tab order.
const char *const kTypedAmounts[] = {"txtAmount", "txtPF", "txtInterestRate", "txtLOA", "txtCreditCard", "txtMBF"};

// What an amount box holds; a box that holds no amount (refused on leaving it) counts as 0 in the
// running totals only.
db::Money boxAmount(const QLineEdit *box) { return noteAmount(box->text()).value_or(db::Money()); }

// Empty when no user is signed in.
QString userName()
{
    const auto *user = core::g().CurrentUser;
    return user ? user->employeename() : QString();
}

// Keys of the window's own fields: letters become capitals (the apostrophe never reaches a field).
int capitalKey(int code)
{
    // Lower-case letters map to capitals by subtracting 32, e.g. 'b' (98) becomes 'B' (66). Every
    // other code passes unchanged.
    if (code >= 'a' && code <= 'z')
        return code - 32;
    return code;
}

int numberKey(int code)
{
    // Control codes below 32 (backspace, Tab, Enter) always pass. Any other key passes only if it
    // is a digit or the point, and 0 is returned for the rest.
    if (code < 32)
        return code;
    return QStringLiteral("1234567890.").contains(QChar(char16_t(code))) ? code : 0;
}

QDate serverDate()
{
    const std::optional<QDateTime> t = core::parseDate(core::g().ServerDate);
    // Falls back to the local date when the server date does not parse or is invalid.
    return t && t->isValid() ? t->date() : QDate::currentDate();
}

} // namespace

frmPromisory::frmPromisory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPromisory"));
    setWindowTitle(QStringLiteral("Promissory Note"));
    // No title bar and no close box: the window ends by its two buttons.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Everything is found later by object name through field(), so the names given in buildWindow
    // must be unique.
    buildWindow();
}

QLineEdit *frmPromisory::field(const QString &name) const { return findChild<QLineEdit *>(name); }

void frmPromisory::buildWindow()
{
    // The note's parts scroll when the screen is shorter than they are; the buttons stay in sight.
    auto *outer = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrNote"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the scroll area's width, and with the horizontal bar off only vertical
    // scrolling remains.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keys go to the note's boxes, never to the scrolling frame around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *body = new QWidget(m_scroll);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll, 1);
    auto *title = new QLabel(QStringLiteral("Promissory Note"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    layout->addWidget(title);

    // Creates a named line edit, optionally read-only; field() later finds it by that name.
    auto box = [this](const char *name, QWidget *parent, bool readOnly = false) {
        auto *b = new QLineEdit(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(readOnly);
        return b;
    };
    auto *employees = new QGroupBox(QStringLiteral("Hospital Employees"), this);
    auto *eg = new QGridLayout(employees);
    const char *employeeBoxes[] = {"txtApprovedBy", "txtAdmitting", "txtAR", "txtBilling"};
    const char *employeeCaptions[] = {"Approved By", "Admitting", "A / R ", "Billing"};
    for (int i = 0; i < 4; ++i) {
        m_employeeLabels[size_t(i)] = new QLabel(QString::fromLatin1(employeeCaptions[i]), employees);
        // Named Label18 to Label21; applyClientCaptions changes their text by position in
        // m_employeeLabels.
        m_employeeLabels[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(18 + i));
        eg->addWidget(m_employeeLabels[size_t(i)], i, 0);
        QLineEdit *b = box(employeeBoxes[i], employees);
        b->setMaxLength(40);
        eg->addWidget(b, i, 1);
    }
    layout->addWidget(employees);

    auto *info = new QGroupBox(QStringLiteral("PN Info"), this);
    auto *ig = new QGridLayout(info);
    auto add = [&](int row, int col, const char *caption, QWidget *w) {
        ig->addWidget(new QLabel(QString::fromLatin1(caption), info), row, col);
        ig->addWidget(w, row, col + 1);
    };
    QLineEdit *pn = box("txtPN", info, true);
    // The PN number is read-only on a pale background; the clerk cannot type into it.
    pn->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    add(0, 0, "PN Number", pn);
    m_dueDate = new ui::DatePicker(QStringLiteral("dtpDueDate"), info);
    m_dueDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    add(0, 2, "Due Date", m_dueDate);
    m_noticeDate = new ui::DatePicker(QStringLiteral("dtpNoticeDate"), info);
    m_noticeDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    add(0, 4, "Notice Date", m_noticeDate);
    add(1, 0, "Amount Due", box("txtAmount", info));
    add(1, 2, "PF", box("txtPF", info));
    QLineEdit *interest = box("txtInterestRate", info);
    add(1, 4, "Interest Rate", interest);
    QLineEdit *total = box("txtTotal", info);
    // Click focus keeps the total out of the Tab chain while it can still be clicked.
    total->setFocusPolicy(Qt::ClickFocus);
    add(2, 0, "Total Hosp", total);
    QLineEdit *ar = box("txtARBalance", info);
    ar->setFocusPolicy(Qt::ClickFocus);
    add(2, 2, "AR Balance", ar);
    auto *deductions = new QGroupBox(QStringLiteral("Deductions"), info);
    auto *dg = new QGridLayout(deductions);
    const char *deductionBoxes[] = {"txtLOA", "txtCreditCard", "txtMBF", "txtDeduction"};
    const char *deductionCaptions[] = {"LOA", "Credit Card", "MBF", "Total"};
    for (int i = 0; i < 4; ++i) {
        dg->addWidget(new QLabel(QString::fromLatin1(deductionCaptions[i]), deductions), i, 0);
        // The fourth box is the total deduction: read-only and never focused, because it is
        // computed from the three above it.
        QLineEdit *b = box(deductionBoxes[i], deductions, i == 3);
        if (i == 3)
            b->setFocusPolicy(Qt::NoFocus);
        dg->addWidget(b, i, 1);
    }
    // The deductions group spans rows 0 to 3 in columns 6 and 7 of the info grid.
    ig->addWidget(deductions, 0, 6, 4, 2);
    QLineEdit *collateral = box("txtCollateral", info);
    collateral->setMaxLength(300);
    add(3, 0, "Collateral", collateral);
    QLineEdit *terms = box("txtTermofPayment", info);
    terms->setMaxLength(300);
    add(3, 2, "Terms", terms);
    m_remarks = new QPlainTextEdit(info);
    m_remarks->setObjectName(QStringLiteral("txtRemarks"));
    m_remarks->setTabChangesFocus(true);
    m_remarks->setMaximumHeight(60);
    ig->addWidget(new QLabel(QStringLiteral("Remarks"), info), 4, 0);
    ig->addWidget(m_remarks, 4, 1, 1, 5);
    layout->addWidget(info);

    auto *maker = new QGroupBox(QStringLiteral("MAKER"), this);
    auto *mg = new QVBoxLayout(maker);
    m_grid = new grid::ctlGrid(maker);
    m_grid->setObjectName(QStringLiteral("grdMaker"));
    m_grid->setMinimumHeight(150);
    mg->addWidget(m_grid);
    layout->addWidget(maker);
    // Browsing in the grid picks a co-maker for the current row.
    connect(m_grid, &grid::ctlGrid::Browse, this, [this] { ui::guard([this] { grdMaker_Browse(); }); });

    m_checklist = new QGroupBox(this);
    m_checklist->setObjectName(QStringLiteral("Frame2"));
    auto *cg = new QHBoxLayout(m_checklist);
    const char *checks[] = {"chkTCT", "chkRCM", "chkCHM", "chkPostDated", "chkOthers"};
    const char *checkCaptions[] = {"TCT", "RCM", "CHM", "POSTDATED CHECKS", "OTHERS"};
    for (int i = 0; i < 5; ++i) {
        m_checks[size_t(i)] = new QCheckBox(QString::fromLatin1(checkCaptions[i]), m_checklist);
        m_checks[size_t(i)]->setObjectName(QString::fromLatin1(checks[i]));
        cg->addWidget(m_checks[size_t(i)]);
    }
    // Hidden until applyClientCaptions shows it for the one client that uses it.
    m_checklist->hide();
    layout->addWidget(m_checklist);

    m_additional = new QGroupBox(QStringLiteral("ADDITIONAL(S)"), this);
    m_additional->setObjectName(QStringLiteral("fraAdditional"));
    auto *ag = new QGridLayout(m_additional);
    for (int i = 1; i <= 6; ++i) {
        ag->addWidget(new QLabel(QStringLiteral("%1.").arg(i), m_additional), i - 1, 0);
        // The temporary byte array lives until the end of the statement, which is long enough for
        // box to copy the name.
        ag->addWidget(box(QStringLiteral("txtAdd%1").arg(i).toLatin1().constData(), m_additional), i - 1, 1);
        ag->addWidget(box(QStringLiteral("txtAddVal%1").arg(i).toLatin1().constData(), m_additional), i - 1, 2);
    }
    // Shown only by LoadPromisory, for clients the store sends additional lines for.
    m_additional->hide();
    layout->addWidget(m_additional);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char *captions[] = {"&Save / Print  ", "&Cancel  "};
    for (int i = 0; i < 2; ++i) {
        m_options[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_options[size_t(i)]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        // With auto-default off, Enter in a box does not press Save or Cancel.
        m_options[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(m_options[size_t(i)]);
        connect(m_options[size_t(i)], &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { cmdOptions_Click(i); }); });
    }
    outer->addLayout(buttons);

    // Tab order: employees (as they read, top to bottom), PN, dates, remarks, amounts, collateral, terms, buttons, grid, checklist
    // (from OTHERS back), the additional lines.
    QList<QWidget *> order;
    for (const char *n : {"txtApprovedBy", "txtAdmitting", "txtAR", "txtBilling", "txtPN"})
        order << field(QString::fromLatin1(n));
    order << m_dueDate << m_noticeDate << m_remarks;
    for (const char *n : {"txtAmount", "txtPF", "txtInterestRate", "txtLOA", "txtCreditCard", "txtMBF", "txtCollateral", "txtTermofPayment"})
        order << field(QString::fromLatin1(n));
    order << m_options[0] << m_options[1] << m_grid;
    // The checklist enters the Tab chain from OTHERS back to TCT.
    for (int i = 4; i >= 0; --i)
        order << m_checks[size_t(i)];
    for (int i = 1; i <= 6; ++i)
        order << field(QStringLiteral("txtAdd%1").arg(i)) << field(QStringLiteral("txtAddVal%1").arg(i));
    // Each widget is chained to the one before it.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Every key passes the window first: Enter moves on, the apostrophe is dropped, letters are
    // capitals; the amount boxes take digits and points only; the PN and deduction take none.
    auto *keys = new ui::KeyPreview(this);
    keys->setDropApostrophe(true);
    for (QLineEdit *b : findChildren<QLineEdit *>()) {
        // The grid's editors and the date pickers' inner line edits keep their own key handling.
        if (m_grid->isAncestorOf(b) || qobject_cast<ui::DatePicker *>(b->parentWidget()))
            continue;
        keys->setFilter(b, capitalKey);
    }
    keys->setFilter(m_remarks, capitalKey);
    // The number filters are set after the capital filter on the same boxes.
    for (const char *n : kNumberBoxes)
        keys->setFilter(field(QString::fromLatin1(n)), numberKey);
    for (const char *n : {"txtPN", "txtDeduction"})
        keys->setFilter(field(QString::fromLatin1(n)), [](int code) { return code < 32 ? code : 0; });

    // Changing a deduction rewrites txtDeduction, and that change in turn triggers recomputeTotal.
    for (const char *n : {"txtLOA", "txtCreditCard", "txtMBF"})
        connect(field(QString::fromLatin1(n)), &QLineEdit::textChanged, this, [this] { recomputeDeduction(); });
    for (const char *n : {"txtAmount", "txtDeduction"})
        connect(field(QString::fromLatin1(n)), &QLineEdit::textChanged, this, [this] { recomputeTotal(); });
    // A refusal says why and keeps the focus in the box.
    const auto refuse = [](const QString &message) {
        ui::msgBox(message, ui::Icon::Information);
        return false;
    };
    new ui::LeaveCheck(field(QStringLiteral("txtPN")), [this, refuse] {
        // While loading, the check always passes. Otherwise an empty PN number is refused.
        return m_loading || !field(QStringLiteral("txtPN"))->text().isEmpty() || refuse(QStringLiteral("Please enter PN Number"));
    });
    new ui::LeaveCheck(field(QStringLiteral("txtAmount")), [this, refuse] {
        // The amount due must hold an amount, whereas the other amounts may be empty, as
        // noteAmount allows.
        return m_loading || core::typedAmount(field(QStringLiteral("txtAmount"))->text()).has_value()
               || refuse(QStringLiteral("Please a valid enter amount"));
    });
    // The other amounts may stay empty (0); what they hold is an amount.
    for (const char *n : kTypedAmounts) {
        QLineEdit *box = field(QString::fromLatin1(n));
        // The amount due is skipped here because it has its stricter check above.
        if (box->objectName() != QLatin1String("txtAmount"))
            new ui::LeaveCheck(box, [this, box, refuse] {
                return m_loading || noteAmount(box->text()).has_value() || refuse(QStringLiteral("Please a valid enter amount"));
            });
    }
}

void frmPromisory::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimized, keep the clerk's edits; only a show by
    // the program reloads the note.
    if (!event->spontaneous()) {
        ui::guard([this] { Form_Load(); });
        // Run after the load, which may have shown the additional lines or the checklist and so
        // changed the height.
        keepOnScreen();
        // The clerk fills the note from its first box down.
        field(QStringLiteral("txtApprovedBy"))->setFocus(Qt::OtherFocusReason);
    }
}

void frmPromisory::keepOnScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // As tall as the note's parts the load shows (the additionals, the checklist), as far as the
    // screen allows, its top in sight: beyond, they scroll.
    QWidget *body = m_scroll->widget();
    // The layout is activated so the size hints reflect what the load just showed or hid.
    body->layout()->activate();
    const QRect area = screen->availableGeometry();
    // The height the frame adds around the client area, never below 0.
    const int decoration = std::max(0, frameGeometry().height() - height());
    // The height the outer layout uses besides the scroll area, such as the buttons and margins.
    const int around = layout()->sizeHint().height() - m_scroll->sizeHint().height();
    // The height left for the scroll area, at least 100. For example, a 768 screen with 0
    // decoration and 60 around leaves 708: a 900-tall body scrolls in 708 and gets room for the
    // bar, while a 500-tall body shows whole with no bar.
    const int room = std::max(100, area.height() - decoration - around);
    const int tall = body->sizeHint().height();
    const int bar = tall > room ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_scroll->setMinimumSize(body->sizeHint().width() + bar, std::min(tall, room));
    layout()->activate();
    // Never narrower than the layout needs and never taller than the screen area.
    resize(std::max(width(), minimumSizeHint().width()), std::min(area.height() - decoration, minimumSizeHint().height()));
    const QRect frame = frameGeometry();
    QPoint to = frame.topLeft();
    // The top-left corner is clamped so the frame lies inside the area. With the area from 0 to
    // 1919 and an 800-wide frame at x 1500, x becomes min(1500, 1120) = 1120.
    to.setX(std::max(area.left(), std::min(to.x(), area.right() + 1 - frame.width())));
    to.setY(std::max(area.top(), std::min(to.y(), area.bottom() + 1 - frame.height())));
    if (to != frame.topLeft())
        move(to);
}

void frmPromisory::applyClientCaptions()
{
    const QString &client = core::g().ClientName;
    const char *design[] = {"Approved By", "Admitting", "A / R ", "Billing"};
    // Each call starts from the design captions, so no earlier client's captions remain.
    for (int i = 0; i < 4; ++i)
        m_employeeLabels[size_t(i)]->setText(QString::fromLatin1(design[i]));
    m_checklist->setVisible(client == QLatin1String("VELK"));
    if (client == QLatin1String("TNV")) {
        m_employeeLabels[1]->setText(QStringLiteral("Verified by"));
        m_employeeLabels[3]->setText(QStringLiteral("Prepared by"));
        m_employeeLabels[2]->setText(QStringLiteral("Noted by"));
        // For this client the billing box defaults to the signed-in user; a stored note loaded
        // afterwards overwrites it.
        field(QStringLiteral("txtBilling"))->setText(userName());
    } else if (client == QLatin1String("PIW")) {
        m_employeeLabels[1]->setText(QStringLiteral("P.N. IN CHARGE"));
        m_employeeLabels[2]->setText(QStringLiteral("ACCOUNTANT"));
        m_employeeLabels[3]->setText(QStringLiteral("ADMIN. ASST."));
    }
}

void frmPromisory::Form_Load()
{
    // Each showing starts from the design contents.
    m_loading = true;
    for (QLineEdit *b : findChildren<QLineEdit *>())
        if (!m_grid->isAncestorOf(b) && !qobject_cast<ui::DatePicker *>(b->parentWidget()))
            b->clear();
    m_remarks->clear();
    // A new note's default interest rate.
    field(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("1.5"));
    for (QCheckBox *c : m_checks)
        c->setChecked(false);
    // The grid shrinks to the heading row before growing back to six rows: the heading plus five
    // makers.
    m_grid->setRows(1);
    m_grid->setRows(6);
    m_additional->hide();
    m_loading = false;

    // Captions go first so a stored note's employee names, loaded next, take the place of the
    // defaults set here.
    applyClientCaptions();
    LoadPromisory();
    InitMakerGrid();
}

void frmPromisory::InitMakerGrid()
{
    // Column 0 has width 0 and no heading. Column 1 holds the co-maker ID and is the only column
    // that browses; columns 2 to 9 are locked.
    static const char *headings[] = {"", "ID", "NAME", "ADDRESS", "TEL. NO.", "RELATIONSHIP", "EMPLOYER", "EMPLOYER'S ADDRESS",
                                     "EMPLOYER'S TEL. NO.", "REMARKS"};
    static const int widths[] = {0, 1500, 3000, 3000, 1500, 1500, 3000, 3000, 1500, 4000};
    m_grid->setCols(10);
    m_grid->setRows(6);
    for (int c = 0; c < 10; ++c) {
        m_grid->SetColWidth(c, widths[c]);
        m_grid->SetText(0, c, QString::fromLatin1(headings[c]));
        m_grid->SetColumnLock(c, c >= 2);
    }
    m_grid->SetColumnBrowse(1, true);
}

void frmPromisory::LoadPromisory()
{
    const QString &client = core::g().ClientName;
    if (PromissoryNoteStore::sendsAdditional(client))
        m_additional->show();
    PromissoryNoteStore store(core::userConnection());
    const std::optional<StoredNote> stored = store.load(m_admissionNumber);
    // The Reset guard lowers m_loading on every exit, including when showARBalance throws.
    m_loading = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_loading};
    if (stored) {
        const StoredNote &n = *stored;
        field(QStringLiteral("txtPN"))->setText(n.pnNumber);
        field(QStringLiteral("txtAmount"))->setText(n.amount);
        // A stored date that is invalid falls back to the server date.
        m_dueDate->setDate(n.dueDate.isValid() ? n.dueDate : serverDate());
        m_noticeDate->setDate(n.noticeDate.isValid() ? n.noticeDate : serverDate());
        m_remarks->setPlainText(n.remarks);
        const std::pair<const char *, QString> numbers[] = {{"txtInterestRate", n.interestRate}, {"txtDeduction", n.deduction},
                                                            {"txtTotal", n.hospBill},            {"txtPF", n.profFee},
                                                            {"txtLOA", n.loa},                   {"txtMBF", n.mbf},
                                                            {"txtCreditCard", n.creditCard}};
        for (const auto &[name, value] : numbers)
            field(QString::fromLatin1(name))->setText(value);
        const std::pair<const char *, QString> texts[] = {{"txtApprovedBy", n.approvedBy}, {"txtAdmitting", n.admitting},
                                                          {"txtBilling", n.billing},       {"txtAR", n.receivable},
                                                          {"txtCollateral", n.collateral}, {"txtTermofPayment", n.terms}};
        for (const auto &[name, value] : texts)
            field(QString::fromLatin1(name))->setText(value);
        if (PromissoryNoteStore::sendsAdditional(client)) {
            for (int i = 0; i < 6; ++i) {
                field(QStringLiteral("txtAdd%1").arg(i + 1))->setText(n.additional[size_t(i)]);
                field(QStringLiteral("txtAddVal%1").arg(i + 1))->setText(n.additionalValues[size_t(i)]);
            }
        }
        if (PromissoryNoteStore::sendsChecklist(client))
            for (int i = 0; i < 5; ++i)
                m_checks[size_t(i)]->setChecked(n.checklist[size_t(i)]);
        m_grid->setCols(10);
        m_grid->setRows(6);
        // Rows 1 to 5 receive the stored maker codes. A blank code leaves the rest of that row as
        // it is; any other code is looked up to fill columns 2 to 9.
        for (int row = 1; row <= 5; ++row) {
            const QString code = n.makerCodes[size_t(row - 1)];
            m_grid->SetText(row, 1, code);
            if (code.trimmed().isEmpty())
                continue;
            const CoMakerDetails d = LoadCoMakerDetails(code);
            const QString columns[] = {d.name, d.address, d.telNo, d.relationship, d.employerName, d.employerAddress, d.employerTelNo, d.remarks};
            for (int c = 0; c < 8; ++c)
                m_grid->SetText(row, c + 2, columns[c]);
        }
    } else {
        // A new note gets the store's proposed number and today's local date for both dates.
        field(QStringLiteral("txtPN"))->setText(store.proposeNumber());
        m_dueDate->setDate(QDate::currentDate());
        m_noticeDate->setDate(QDate::currentDate());
        InitMakerGrid();
    }
    showARBalance();
}

void frmPromisory::showARBalance()
{
    auto *billing = core::g().BillingClass;
    if (!billing)
        throw db::DbError(QStringLiteral("The billing component is not connected."));
    // Raises DbError when no billing component is connected, so the load or save stops there.
    field(QStringLiteral("txtARBalance"))->setText(numberArgument(billing->clsAR.HospitalBill(m_admissionNumber)));
}

CoMakerDetails frmPromisory::LoadCoMakerDetails(const QString &code)
{
    // Cleared first so a code that matches nobody returns empty details.
    m_details = {};
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Pars_Load_CoMakers ?").arg(code));
    // Only the person with this very code: a name that merely begins like the code is not the signer.
    if (rs.eof() || rs.text(QStringLiteral("Code")).trimmed().compare(code.trimmed(), Qt::CaseInsensitive) != 0)
        return m_details;
    auto joined = [&](std::initializer_list<std::pair<const char *, const char *>> parts) {
        QString out;
        for (const auto &[column, after] : parts) {
            // A null part empties the whole joined value. For example LastName "Cruz", FirstName
            // "Ana", MiddleName "Lim" gives "Cruz, Ana Lim", but a null MiddleName gives "".
            if (rs.isNull(QString::fromLatin1(column)))
                return QString();
            out += rs.text(QString::fromLatin1(column)) + QString::fromLatin1(after);
        }
        return out;
    };
    m_details.name = joined({{"LastName", ", "}, {"FirstName", " "}, {"MiddleName", ""}});
    m_details.address = joined({{"Barangay", " "}, {"ZipCode", ""}});
    m_details.telNo = rs.text(QStringLiteral("TelNo"));
    m_details.relationship = rs.text(QStringLiteral("Relationship"));
    m_details.employerName = rs.text(QStringLiteral("Employer Name"));
    m_details.employerAddress = rs.text(QStringLiteral("Employer Address"));
    m_details.employerTelNo = rs.text(QStringLiteral("Employer Tel. No."));
    m_details.remarks = rs.text(QStringLiteral("Remarks"));
    return m_details;
}

void frmPromisory::grdMaker_Browse()
{
    auto *billing = core::g().BillingClass;
    if (!billing)
        throw db::DbError(QStringLiteral("The billing component is not connected."));
    lookup::clsSearch &search = lookup::BillingSearch(*billing);
    // A search that finds nothing leaves the row unchanged.
    if (!search.SearchCoMaker(QString())) {
        ui::msgBox(QStringLiteral("Co-Maker Code does not exist..."), ui::Icon::Critical);
        return;
    }
    const CoMakerDetails d = LoadCoMakerDetails(search.CoMakerCode());
    // The co-maker fills the grid's current row, with the name taken from the search's description
    // and the rest from the details.
    const int row = m_grid->Row();
    m_grid->SetText(row, 1, search.CoMakerCode());
    m_grid->SetText(row, 2, search.CoMakerDesc());
    m_grid->SetText(row, 4, d.telNo);
    m_grid->SetText(row, 3, d.address);
    m_grid->SetText(row, 5, d.relationship);
    m_grid->SetText(row, 6, d.employerName);
    m_grid->SetText(row, 7, d.employerAddress);
    m_grid->SetText(row, 8, d.employerTelNo);
    m_grid->SetText(row, 9, d.remarks);
}

void frmPromisory::recomputeDeduction()
{
    if (m_loading)
        return;
    // A box that holds no amount counts as 0 here.
    const db::Money sum = boxAmount(field(QStringLiteral("txtLOA"))) + boxAmount(field(QStringLiteral("txtCreditCard")))
                          + boxAmount(field(QStringLiteral("txtMBF")));
    field(QStringLiteral("txtDeduction"))->setText(sum.toPlainString());
}

void frmPromisory::recomputeTotal()
{
    if (m_loading)
        return;
    // Total is the receivable balance less the deductions: 10,000 less 2,500 gives 7,500. The
    // amount due does not enter it.
    const db::Money total = boxAmount(field(QStringLiteral("txtARBalance"))) - boxAmount(field(QStringLiteral("txtDeduction")));
    field(QStringLiteral("txtTotal"))->setText(total.toPlainString());
}

bool frmPromisory::InfoCount(const QString &idNum)
{
    // Kept in m_noteExists and returned.
    m_noteExists = PromissoryNoteStore(core::userConnection()).InfoCount(idNum);
    return m_noteExists;
}

PromissoryNote frmPromisory::note() const
{
    PromissoryNote n;
    n.idNum = m_admissionNumber;
    n.dueDate = m_dueDate->date();
    n.noticeDate = m_noticeDate->date();
    n.pnNumber = field(QStringLiteral("txtPN"))->text();
    n.amount = field(QStringLiteral("txtAmount"))->text();
    n.remarks = m_remarks->toPlainText();
    n.interestRate = field(QStringLiteral("txtInterestRate"))->text();
    n.deduction = field(QStringLiteral("txtDeduction"))->text();
    n.total = field(QStringLiteral("txtTotal"))->text();
    n.profFee = field(QStringLiteral("txtPF"))->text();
    n.arBalance = field(QStringLiteral("txtARBalance"))->text();
    n.loa = field(QStringLiteral("txtLOA"))->text();
    n.creditCard = field(QStringLiteral("txtCreditCard"))->text();
    n.mbf = field(QStringLiteral("txtMBF"))->text();
    n.hospNum = m_hospNum;
    n.dcrDate = m_dcrDate;
    n.approvedBy = field(QStringLiteral("txtApprovedBy"))->text();
    n.admitting = field(QStringLiteral("txtAdmitting"))->text();
    n.billing = field(QStringLiteral("txtBilling"))->text();
    n.receivable = field(QStringLiteral("txtAR"))->text();
    n.collateral = field(QStringLiteral("txtCollateral"))->text();
    n.terms = field(QStringLiteral("txtTermofPayment"))->text();
    // All five maker codes are stored, but names, addresses and telephone numbers only for the
    // first two makers.
    for (int row = 1; row <= 5; ++row)
        n.makerCodes[size_t(row - 1)] = m_grid->GetText(row, 1);
    for (int i = 0; i < 2; ++i) {
        n.makerNames[size_t(i)] = m_grid->GetText(i + 1, 2);
        n.makerAddresses[size_t(i)] = m_grid->GetText(i + 1, 3);
        n.makerTelNos[size_t(i)] = m_grid->GetText(i + 1, 4);
    }
    for (int i = 0; i < 6; ++i) {
        n.additional[size_t(i)] = field(QStringLiteral("txtAdd%1").arg(i + 1))->text();
        n.additionalValues[size_t(i)] = field(QStringLiteral("txtAddVal%1").arg(i + 1))->text();
    }
    for (int i = 0; i < 5; ++i)
        n.checklist[size_t(i)] = m_checks[size_t(i)]->isChecked();
    return n;
}

bool frmPromisory::UpdatePromisory(QString *error)
{
    ui::Hourglass busy;
    // The note promises the bill as it stands when it is saved, whatever was owed when the window
    // opened: the receivable is read again and the total follows it.
    showARBalance();
    recomputeTotal();
    PromissoryNote n = note();
    db::Connection &c = core::userConnection();
    PromissoryNoteStore store(c);
    bool saved = false;
    bool refused = false;
    QString reason;
    try {
        // The right check and the write run in one transaction, so a refused right stores nothing.
        core::inTransaction(c, [&] {
            // The early check told the clerk at once; this one, as it saves, is what holds.
            core::RequireRight(c, core::Save::Voucher);
            saved = store.UpdatePromisory(n, core::g().ClientName, &reason, &refused);
        });
    } catch (const core::Refusal &) {
        throw;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    if (error)
        *error = reason;
    // A save the store refused is raised as a Refusal with its reason.
    if (!saved && refused)
        throw core::Refusal(reason, QStringLiteral("Error"), ui::Icon::Critical);
    if (!saved)
        return false;
    // The number the note was saved under, before it prints.
    field(QStringLiteral("txtPN"))->setText(n.pnNumber);
    return true;
}

QVariantList frmPromisory::noteValues(bool reprint) const
{
    // Client flags decide whether the checklist and the additional lines carry their values or
    // blanks.
    const bool checklist = PromissoryNoteStore::sendsChecklist(core::g().ClientName);
    const bool additional = PromissoryNoteStore::sendsAdditional(core::g().ClientName);
    auto text = [this](const char *name) { return field(QString::fromLatin1(name))->text(); };
    QVariantList v;
    // The position of each value is what the report reads, so the order must not change. Amounts
    // are Money, and dates are MM/dd/yyyy.
    v << m_admissionNumber << m_patientName << QVariant::fromValue(boxAmount(field(QStringLiteral("txtAmount"))))
      << m_noticeDate->date().toString(QStringLiteral("MM/dd/yyyy")) << m_dueDate->date().toString(QStringLiteral("MM/dd/yyyy"))
      << QVariant::fromValue(boxAmount(field(QStringLiteral("txtTotal")))) << text("txtApprovedBy") << text("txtAdmitting") << text("txtBilling") << text("txtAR")
      << m_address << m_telNum;
    // Name, address and telephone of the first two makers.
    for (int row = 1; row <= 2; ++row)
        v << m_grid->GetText(row, 2) << m_grid->GetText(row, 3) << m_grid->GetText(row, 4);
    v << text("txtCollateral") << m_remarks->toPlainText() << text("txtTermofPayment")
      << (reprint ? QStringLiteral("REPRINT") : QString()) << userName() << core::g().Company << core::g().Address1 << text("txtPN");
    // Each check is false when the client does not send the checklist.
    for (QCheckBox *c : m_checks)
        v << (checklist && c->isChecked());
    // All six txtAdd values, then all six txtAddVal values, blank when not sent. That gives 43
    // values in all.
    for (const char *prefix : {"txtAdd", "txtAddVal"})
        for (int i = 1; i <= 6; ++i)
            v << (additional ? field(QString::fromLatin1(prefix) + QString::number(i))->text() : QString());
    return v;
}

QVariantList frmPromisory::doctorsNoteValues() const
{
    return {m_admissionNumber, m_patientName, m_dueDate->date().toString(QStringLiteral("MM/dd/yyyy")), userName()};
}

void frmPromisory::Print(bool reprint)
{
    const QString folder = core::g().ReportsPath;
    {
        // The busy cursor covers only the opening and ends before the report is shown.
        ui::Hourglass busy;
        reports::OpenReport(folder + QStringLiteral("\\PromissoryNote.rpt"), noteValues(reprint));
    }
    reports::ShowReport(false, QStringLiteral("Promissory Note"), false, true);
    // The doctors' note is printed only when the professional-fee procedure returns a row for this
    // admission.
    const bool fees = !core::userConnection().execute(db::Statement("Billing..sp_Billing_LoadPF ?").arg(m_admissionNumber)).eof();
    if (!fees)
        return;
    {
        ui::Hourglass busy;
        reports::OpenReport(folder + QStringLiteral("\\DoctorsNote.rpt"), doctorsNoteValues());
    }
    reports::ShowReport(false, QStringLiteral("Doctors Note"), false, true);
}

void frmPromisory::cmdOptions_Click(int index)
{
    // Index 1 is Cancel and closes without saving.
    if (index == 1) {
        reject();
        return;
    }
    // The right of the screens' Reports menu, read afresh before the write.
    if (!core::MayUserSave(core::Save::Voucher))
        return;
    // Nothing is saved on a guess: the first box that holds no amount is refused.
    for (const char *n : kTypedAmounts) {
        QLineEdit *box = field(QString::fromLatin1(n));
        if (!noteAmount(box->text())) {
            // Checked here as well because a box the clerk never entered has not been through its
            // leave check.
            ui::msgBox(QStringLiteral("Please a valid enter amount"), ui::Icon::Information);
            box->setFocus();
            return;
        }
    }
    // A note promises the bill as the law has it: not while its discount waits to be computed again.
    const QString stale = StaleDiscountRefusal(core::userConnection(), m_admissionNumber, QStringLiteral("making a promissory note"));
    if (!stale.isEmpty()) {
        ui::msgBox(stale, ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    // Read before the save, so the print is marked as a reprint only when a note already existed.
    const bool reprint = InfoCount(m_admissionNumber);
    QString error;
    bool saved = false;
    try {
        saved = UpdatePromisory(&error);
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    }
    if (!saved) {
        // A full disk is said as every save says it.
        ui::msgBox(error == db::EmbeddedBackend::diskFullText() ? error : QStringLiteral("An error occured while saving the data!"),
                   ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    ui::msgBox(QStringLiteral("Data successfully saved"), ui::Icon::Information);
    // The note is saved whatever the printing does; the window closes after it.
    ui::guard([this, reprint] { Print(reprint); });
    accept();
}

} // namespace accounts
