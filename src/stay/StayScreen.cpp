/*
 * Builds and runs one billing screen for a stay, shared by the in-patient and out-patient kinds;
 * the kind given at construction picks the queries, menu names, tab indexes and rights the screen
 * uses. Build helpers name each control they add, and later code finds controls by those names
 * through findChild, often with indexed names such as "cmdOption(3)". Key presses pass through
 * eventFilter, which tries previewKey, then Ctrl+PgUp/PgDn tab stepping, then turns F1–F12 into
 * numeric codes for Form_KeyDown and sharedKeyDown. While LoadStatementTab runs, its loaders share
 * one read of the stay's lines. Closing, recalling, entry modes and unloading each check the
 * billing date box, and most also check the database, before acting; StaySource hands the screen's
 * values to the statement commands.
 */
#include "StayScreen.h"

#include "ConfirmationList.h"
#include "StatementTab.h"
#include "StayRoutines.h"

#include "core/ApprovalPrompts.h"
#include "core/BillState.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Lookups.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "grid/ProfessionalFeeList.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "statements/StatementCommands.h"

#include <QAction>
#include <QScopeGuard>
#include <QScrollArea>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace stay {

namespace {

using statements::ReceivableRow;
using statements::ScreenKind;

// The values the statement commands read from a billing screen, and write back to it: the boxes
// both screens name alike and the stay header.
class StaySource : public statements::StatementSource {
public:
    // Holds only a reference to the screen, which owns this source through m_statementSource;
    // every getter reads the screen's state at the moment it is called, and every setter writes
    // straight back into it.
    explicit StaySource(StayScreen &screen) : m_screen(screen) {}

    ScreenKind kind() const override { return m_screen.kind(); }
    // IDNum and HospNum are the screen's loaded fields, while the txt variants below read the
    // boxes by object name on each call, so the two can differ if a box was edited.
    QString IDNum() const override { return m_screen.IDNum(); }
    QString HospNum() const override { return m_screen.hospNum(); }
    QString txtIDNum() const override { return text("txtIDNum"); }
    QString txtHospNum() const override { return text("txtHospNum"); }
    // What a statement prints of the bill (its account, the split, the hospital bill) is read from
    // the database when it prints, never taken from what the screen loaded: another station, or the
    // screen's own account change, may have changed the bill since.
    QString AccountNum() const override { return m_screen.billAccount().number; }
    // Each of these getters runs its own billAccount read, so the number and the name come from
    // two separate database reads.
    QString AccountName() const override { return m_screen.billAccount().company; }
    // The in-patient box's form (number, " - ", company); the out-patient statements print the account
    // as name and number.
    QString txtAccount() const override
    {
        // The out-patient screen falls back to the base class's account text.
        if (!in())
            return StatementSource::txtAccount();
        const core::StayAccount account = m_screen.billAccount();
        return account.number + QStringLiteral(" - ") + account.company;
    }
    QString PatientName() const override { return m_screen.PatientFullName; }
    // The index picks the name part: the discount dialog reads box 0 as the last name, 1 as the
    // first and 2 as the middle name.
    QString txtPatientName(int index) const override { return m_screen.boxText(QStringLiteral("txtPatientName(%1)").arg(index)); }
    QString PatientAddress() const override { return m_screen.PatientAddress; }
    QString Age() const override { return m_screen.PatientAge; }
    QString TelNumber() const override { return m_screen.PatientTelNumber; }
    QString AdmDate() const override { return text("txtAdmDate"); }
    QString DcrDate() const override { return text("txtDcrDate"); }
    QString BillingDate() const override { return text("txtBillingDate"); }
    QString AdmTime() const override { return m_screen.AdmissionTime; }
    QString DcrTime() const override { return m_screen.DischargeTime; }
    QString BillingTime() const override { return m_screen.BillingTime; }
    QString Room() const override { return text("txtRoom"); }
    // The out-patient screen has no room rate and no remark box.
    QString RoomRate() const override { return in() ? text("txtRoomRate") : QString(); }
    QString CreditLimit() const override { return text("txtCreditLimit"); }
    QString Remark() const override { return in() ? text("txtRemark") : QString(); }
    QString AttendingDoctor() const override { return m_screen.AttendingDoctor; }
    QString Doctor2() const override { return m_screen.SecondDoctor; }
    QString Doctor3() const override { return m_screen.ThirdDoctor; }
    QString PatientClass() const override { return m_screen.PatientClassification; }
    QString ServiceDescription() const override { return m_screen.ServiceDescription; }
    // Read from the label LoadMedicareType fills, so it is empty until that has run for this stay,
    // or when the label is missing.
    QString MedicareType() const override { return label("lblMedicareType(0)"); }
    QString ControlNum() const override { return label("lblControlNum"); }
    QString TotalHospBill() const override
    {
        // Computed from the stored amounts, not read from txtTotalHospBill, which showStaleDues
        // may have overwritten with the word "stale".
        return core::regionalAmount(core::stayAmounts(core::userConnection(), m_screen.IDNum()).hospital.due);
    }
    QString StartDate() const override { return m_screen.StartDate(); }
    void setStartDate(const QString &date) override { m_screen.setStartDate(date); }
    QString EndDate() const override { return m_screen.EndDate(); }
    void setEndDate(const QString &date) override { m_screen.setEndDate(date); }
    std::array<ReceivableRow, statements::ReceivableRows> Receivables() const override
    {
        // One stayAmounts read serves all rows; row i takes the ith account entry of that read.
        const core::StayAmounts amounts = core::stayAmounts(core::userConnection(), m_screen.IDNum());
        std::array<ReceivableRow, statements::ReceivableRows> rows;
        // Example: an amount of 12.345 becomes 12.35 on the in-patient screen and -12.345 becomes
        // -12.35 (half away from zero), while the out-patient screen passes the amount unrounded.
        for (size_t i = 0; i < rows.size(); ++i) {
            const core::AccountAmounts &row = amounts.accounts[i];
            // The in-patient screen's amounts are its boxes', to the centavo.
            rows[i] = {row.account, row.name, in() ? row.amount.rounded(2, db::Rounding::HalfAwayFromZero) : row.amount};
        }
        return rows;
    }
    bool DirectPrint() const override { return m_screen.DirectPrintSOA; }
    void setDirectPrint(bool on) override { m_screen.DirectPrintSOA = on; }
    QString StatementRemark() const override { return m_screen.StatementRemark; }
    void setStatementRemark(const QString &remark) override { m_screen.StatementRemark = remark; }
    QString ReportFile() const override { return m_screen.ReportFile; }
    void setReportFile(const QString &file) override { m_screen.ReportFile = file; }
    QString PackageName() const override { return m_screen.PackageName; }
    void setPackageName(const QString &name) override { m_screen.PackageName = name; }
    QString GetPackageName(const QString &idNum) override { return m_screen.GetPackageName(idNum); }
    void cmdRefresh_Click() override { m_screen.cmdRefresh_Click(); }
    bool CheckOPPendingRequests(const QString &visitNumber) override { return m_screen.CheckOPPendingRequests(visitNumber); }

private:
    // Decides every in/out-patient difference in this adapter.
    bool in() const { return m_screen.kind() == ScreenKind::InPatient; }
    QString text(const char *name) const { return m_screen.boxText(QString::fromLatin1(name)); }
    // An absent label reads as an empty string rather than failing.
    QString label(const char *name) const
    {
        QLabel *l = m_screen.control<QLabel>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }

    StayScreen &m_screen;
};

} // namespace

// Two layouts: m_outer holds the scroll area with stretch 1, and addStatusBar later appends the
// status bar below it, outside the scrolling part; m_column, inside the scrolled body, receives
// the header and the other blocks in the order they are built.
StayScreen::StayScreen(statements::ScreenKind kind, const char *name, const char *title, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(title));
    // The controls scroll when the window is smaller than they need (a small screen); the status
    // bar stays in sight under them.
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrScreen"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the body follow the area's width and height, so scroll bars appear
    // only when the window is smaller than the body's minimum size.
    scroll->setWidgetResizable(true);
    // The focus goes from control to control, never to the area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("picScreen"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(4, 4, 4, 4);
    scroll->setWidget(body);
    m_outer->addWidget(scroll, 1);
}

// Deleted in the body so the commands are gone before the members, among them m_statementSource
// that they were built on, are destroyed; if left to the QWidget base, this child would be deleted
// only after those members.
StayScreen::~StayScreen() { delete m_statements; }

// Builds the control-array style name, e.g. indexed("cmdOption", 3) gives "cmdOption(3)".
QString StayScreen::indexed(const char *name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// Null when no descendant has the name; findChild searches the whole tree of children.
QLineEdit *StayScreen::box(const QString &name) const { return findChild<QLineEdit *>(name); }

QString StayScreen::boxText(const QString &name) const
{
    QLineEdit *b = box(name);
    return b ? b->text() : QString();
}

QString StayScreen::statusText() const
{
    QLabel *panel = control<QLabel>(QStringLiteral("StatusBar1(1)"));
    return panel ? panel->text() : QString();
}

// The option bar's buttons use the same indexes as their lblDischarge captions.
ui::FlatButton *StayScreen::optionButton(int index) const { return findChild<ui::FlatButton *>(indexed("cmdOption", index)); }

ui::FlatButton *StayScreen::statementButton(int index) const
{
    return findChild<ui::FlatButton *>(indexed("cmdStatementOfAccounts", index));
}

// Matches the "_menu" suffix addMenu gives each menu's object name.
QMenu *StayScreen::menu(const QString &name) const { return findChild<QMenu *>(name + QStringLiteral("_menu")); }

QAction *StayScreen::menuItem(const QString &name) const { return findChild<QAction *>(name); }

// The menu is parented to the screen and found later by name. Example: addMenu("mnuHMO", ...)
// makes a QMenu named "mnuHMO_menu", and on the in-patient screen its menu action is also named
// "mnuHMO", so menuItem and setShown reach it.
QMenu *StayScreen::addMenu(const char *name, const char *caption, std::initializer_list<MenuItem> items)
{
    auto *m = new QMenu(QString::fromLatin1(caption), this);
    m->setObjectName(QString::fromLatin1(name) + QStringLiteral("_menu"));
    // On the in-patient screen the menu's own item carries the menu's name too.
    if (m_kind == ScreenKind::InPatient)
        m->menuAction()->setObjectName(QString::fromLatin1(name));
    addItems(m, items);
    return m;
}

void StayScreen::addItems(QMenu *menu, std::initializer_list<MenuItem> items)
{
    for (const MenuItem &i : items) {
        // A caption of "-" adds a separator, and that entry's name is not used.
        if (QLatin1String(i.caption) == QLatin1String("-"))
            menu->addSeparator();
        else
            menu->addAction(QString::fromLatin1(i.caption))->setObjectName(QString::fromLatin1(i.name));
    }
}

// Needs the mnuRequestRefund and mnuRefundVoucher actions to exist already, since menuItem's
// result is used without a check.
void StayScreen::buildStatementMenus()
{
    const bool in = m_kind == ScreenKind::InPatient;
    // Hidden at design; shown for one client at load.
    menuItem(QStringLiteral("mnuRequestRefund"))->setVisible(false);
    // F11 runs the refund voucher through the key handler; the item only shows the key.
    menuItem(QStringLiteral("mnuRefundVoucher"))->setShortcut(QKeySequence(Qt::Key_F11));
    // With a widget context the shortcut fires only while its own widget has focus, so the key
    // reaches the screen through eventFilter instead.
    menuItem(QStringLiteral("mnuRefundVoucher"))->setShortcutContext(Qt::WidgetShortcut);

    addMenu("mnuSOAbyDate", in ? "SOA By Date" : "SOA by Date", {{"mnuOriginalbyDate", "Original Format"}});
    addMenu("mnuSOAByDept", "SOA By Dept",
            {{"mnuOriginalbyDept", "Original Format"},
             {"mnuSOAByDeptSpecific", "Specific Dept"},
             {"mnuSOAByDeptAll", "All Dept"},
             {"mnuSOAByDeptPackage", "Executive Plan"}});
    addMenu("mnuSOAbyUser", "SOA by User", {{"mnuOriginalbyUser", "Original Format"}});
    QMenu *options = addMenu("mnuSOAOptions", "SOA Options",
                             {{"mnuSOASummary1", "Tabular Format"}, {"mnuSOASummary2", "Departmental Format"}, {"mnuSOASummary3", "Format 3 (Original)"}});
    // The two kinds name their PHIC items differently (mnuPHICPackage or mnuEstimatedPHIC here,
    // mnuPHICSummary or mnuPHIC below), even where the caption is the same.
    if (in)
        addItems(options, {{"mnuPHICPackage", "PHIC Package"}});
    else
        addItems(options, {{"mnuEstimatedPHIC", "With Estimated PHIC"}});
    addItems(options, {{"mnuPrimaryAccount", "Primary Account"},
                       {"mnuCompany1", "Company 1"},
                       {"mnuCompany2", "Company 2"},
                       {"mnuCompany3", "Company 3"},
                       {"mnuCompany4", "Company 4"},
                       {"mnuCompany5", "Company 5"}});
    if (in)
        addItems(options, {{"mnuPHICSummary", "PHIC Summary"},
                           {"mnuSOAPackage", "Package Non-tabular Format"},
                           {"mnuPackageDealBreakdown", "Package Deal Breakdown"}});
    else
        addItems(options, {{"mnuPHIC", "PHIC Summary"}});
    // On the in-patient screen "mnuSOAPackage" is already taken by an options item, so the menu is
    // named mnuSOAPackageHead; names must stay distinct because the statement commands find items
    // by name.
    addMenu(in ? "mnuSOAPackageHead" : "mnuSOAPackage", "SOA Package", {{"mnuSOAPackage1", "Format 1"}, {"mnuSOAPackage2", "Format 2"}});
    addMenu("mnuHMO", "HMO", {{"mnuItemized", "Itemized"}, {"mnuDepartmental", "Departmental"}});
    addMenu("mnuUtilities", "Utilities", {{"mnuCalculator", "Calculator"}});
}

// ---- building the window --------------------------------------------------------------------------

QLineEdit *StayScreen::addBox(QWidget *parent, const QString &name, bool readOnly)
{
    // The box shows the start of its text, not the end, when the text is longer than the box.
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    ui::showStartOfText(*b);
    return b;
}

QGridLayout *StayScreen::addHeader(std::initializer_list<HeaderField> fields)
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraHeader"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 4, 4, 4);
    for (const HeaderField &f : fields) {
        grid->addWidget(new QLabel(QString::fromLatin1(f.caption), frame), f.row, f.col);
        // The account and attending doctor boxes span three grid columns. Example: a field at
        // column 0 puts its label in column 0 and its box across columns 1 to 3.
        const bool wide = QLatin1String(f.name) == QLatin1String("txtAccount") || QLatin1String(f.name) == QLatin1String("txtAttendingDr");
        grid->addWidget(addBox(frame, QString::fromLatin1(f.name)), f.row, f.col + 1, 1, wide ? 3 : 1);
    }
    m_column->addWidget(frame);
    return grid;
}

QWidget *StayScreen::newOptionBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picOptions"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    // The dark bar under white captions; lblDischargeHighlight turns the hovered caption yellow.
    palette.setColor(QPalette::Window, QColor(0, 64, 128));
    bar->setPalette(palette);
    return bar;
}

// Each option is a button over its caption label, both with the index in their names. Clicks run
// cmdOption_Click(index) inside ui::guard, mouse moves highlight the caption, and only index 5
// gets a drop-down arrow.
void StayScreen::addOption(QWidget *bar, QBoxLayout *into, int index, const char *caption, QStyle::StandardPixmap picture, Qt::Alignment align)
{
    auto *button = new ui::FlatButton(indexed("cmdOption", index), QString(), bar);
    button->setIcon(style()->standardIcon(picture));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setDropDownStyle(index == 5);
    auto *label = new QLabel(QString::fromLatin1(caption), bar);
    label->setObjectName(indexed("lblDischarge", index));
    label->setAlignment(Qt::AlignHCenter);
    // The bar keeps its width when a caption turns shorter ("Discharge (Close Bill)" to "Recall").
    label->setMinimumWidth(label->sizeHint().width());
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label->setPalette(p);
    into->addWidget(button, 0, align);
    into->addWidget(label);
    connect(button, &ui::FlatButton::clicked, this, [this, index] { ui::guard([this, index] { cmdOption_Click(index); }); });
    button->setCaption(label);
    connect(button, &ui::FlatButton::mouseMoved, this, [this, index] { lblDischargeHighlight(index); });
    if (index == 5)
        connect(button, &ui::FlatButton::dropDown, this, [this, button] { menu(QStringLiteral("mnuReports"))->popup(button->dropDownPoint()); });
}

// Adds a hidden label and box pair with fixed names, lblOPDNum and txtOPDNum, which later code
// shows by those names.
void StayScreen::addConsolidatedNumber(QGridLayout *grid, QWidget *parent, const QString &caption, int row, int col)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("lblOPDNum"));
    label->setVisible(false);
    grid->addWidget(label, row, col);
    QLineEdit *number = addBox(parent, QStringLiteral("txtOPDNum"));
    number->setVisible(false);
    grid->addWidget(number, row, col + 1);
}

// Labels are added in the given order; index 1 gets the "Medicare Type:" caption, index 2 gets
// "Control #:", and any other index is blank. LoadMedicareType writes the value into index 0. All
// of them, and the control number label added last, start hidden.
void StayScreen::addStayMarks(QBoxLayout *marks, QWidget *parent, std::initializer_list<int> order)
{
    for (int i : order) {
        auto *l = new QLabel(i == 1 ? QStringLiteral("Medicare Type:") : i == 2 ? QStringLiteral("Control #:") : QString(), parent);
        l->setObjectName(indexed("lblMedicareType", i));
        l->setVisible(false);
        marks->addWidget(l);
    }
    auto *number = new QLabel(parent);
    number->setObjectName(QStringLiteral("lblControlNum"));
    number->setVisible(false);
    marks->addWidget(number);
}

// The list and its Select All box are handed to ConfirmationList, which does the work; the tab
// only lays them out.
void StayScreen::buildConfirmationTab(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    auto *list = new QTreeWidget(page);
    list->setObjectName(QStringLiteral("lvwPxCharges"));
    list->setRootIsDecorated(false);
    column->addWidget(list);
    auto *all = new QCheckBox(QStringLiteral("Select All"), page);
    all->setObjectName(QStringLiteral("chkSelectAll"));
    column->addWidget(all);
    // The in-patient's tab opens with a right, the out-patient's for everyone: two saves.
    const core::Save save = m_kind == statements::ScreenKind::InPatient ? core::Save::Confirmation : core::Save::OutPatientConfirmation;
    // The stay number is passed as a lambda, so the list always reads the m_idNum of the stay
    // loaded at the time of use, not the one at build time.
    m_confirmation = new ConfirmationList(*list, *all, [this] { return m_idNum; }, save, this);
}

// Panel StatusBar1(1) is the one statusText reads and applyRights writes.
void StayScreen::addStatusBar()
{
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanel = new QLabel(status);
    m_statusPanel->setObjectName(QStringLiteral("StatusBar1(1)"));
    status->addWidget(m_statusPanel, 1);
    // The keys of the option bar, where the clerk reads them; F2 closes or recalls the bill at once,
    // as its button does.
    auto *keys = new QLabel(QStringLiteral("F2: Discharge (Close Bill) / Recall   F3: Update Bill   F4: Adjust Bill"), status);
    keys->setObjectName(QStringLiteral("StatusBar1(2)"));
    status->addPermanentWidget(keys);
    m_outer->addWidget(status);
}

// The named button must exist; its handler runs inside ui::guard like every other control's.
void StayScreen::onClicked(const char *buttonName, std::function<void()> handler)
{
    connect(control<QPushButton>(QString::fromLatin1(buttonName)), &QPushButton::clicked, this,
            [handler = std::move(handler)] { ui::guard(handler); });
}

void StayScreen::wireEntryButtons()
{
    // Each button name is paired with the member that handles its click; the loop below wires each
    // of them the same way.
    const std::pair<const char *, void (StayScreen::*)()> buttons[] = {
        {"cmdDiscount", &StayScreen::cmdDiscount_Click},
        {"cmdPackage", &StayScreen::cmdPackage_Click},
        {"cmdRUVCompute", &StayScreen::cmdRUVCompute_Click},
        {"cmdSpecialProcedure", &StayScreen::cmdSpecialProcedure_Click},
        {"cmdLOAInfo", &StayScreen::cmdLOAInfo_Click},
        {"cmdDeleteDoctor", &StayScreen::cmdDeleteDoctor_Click},
    };
    for (const auto &[name, handler] : buttons)
        onClicked(name, handler);
    // The two redeem buttons share one routine and differ only in the loyalty code they pass.
    onClicked("cmdRedeem", [this] { RedeemLoyaltyPoints(QStringLiteral("VR")); });
    onClicked("cmdRedeemDL", [this] { RedeemLoyaltyPoints(QStringLiteral("DL")); });
}

void StayScreen::wireHbpsButtons()
{
    onClicked("cmdPrint", &StayScreen::cmdPrint_Click);
    onClicked("cmdRevoke", &StayScreen::cmdRevoke_Click);
    onClicked("cmdCancelHBPS", &StayScreen::cmdCancelHBPS_Click);
}

// A menu action wins over a widget of the same name. Example: on the in-patient screen "mnuHMO"
// finds the menu's action, not the menu.
void StayScreen::setShown(const QString &name, bool on)
{
    if (QAction *a = menuItem(name))
        a->setVisible(on);
    else if (QWidget *w = findChild<QWidget *>(name))
        w->setVisible(on);
}

// ---- loading and unloading ----------------------------------------------------------------------

void StayScreen::selectFirstTab()
{
    // The first call loads the screen; later calls only switch to the first tab.
    if (!m_loaded)
        Form_Load();
    ShowTab(0);
}

// Returns false, leaving the screen open, when the user keeps a typed slip.
bool StayScreen::unloadScreen()
{
    if (!mayLeave())
        return false;
    Form_Unload();
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly; this
    // way neither this route nor closeEvent can run the leave callback twice.
    auto leave = std::move(m_leaveRegistry);
    m_leaveRegistry = nullptr;
    // Inside the workspace the sub-window frame is hidden and deleted, taking the screen with it;
    // otherwise the screen itself is.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->hide();
    // deleteLater keeps the object alive until control returns to the event loop, so the leave
    // callback below still runs against a live screen.
    frame->deleteLater();
    if (leave)
        leave();
    return true;
}

// A screen that never loaded, or has already unloaded, leaves without asking.
bool StayScreen::mayLeave() { return !m_loaded || m_unloaded || mayLeaveTypedSlip(); }

void StayScreen::closeEvent(QCloseEvent *event)
{
    // The close box: the same unload as every other route, once a slip typed and not saved is
    // given up.
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    // Form_Unload runs only for a loaded screen that has not unloaded yet, so closing after
    // unloadScreen does not unload again.
    if (m_loaded && !m_unloaded) {
        ui::guard([this] { Form_Unload(); });
        if (m_leaveRegistry) {
            auto leave = std::move(m_leaveRegistry);
            m_leaveRegistry = nullptr;
            leave();
        }
    }
    event->accept();
}

// ---- keys ---------------------------------------------------------------------------------------

bool StayScreen::sharedKeyDown(int &keyCode)
{
    // Returns true when the key is handled here. Several cases rewrite keyCode to 48, so that
    // eventFilter sees the code changed and swallows the key. By eventFilter's mapping, 112 is F1,
    // 116 F5, 117 F6, 118 F7, 120 F9, 121 F10 and 122 F11.
    switch (keyCode) {
    case 27:
        unloadScreen();
        return true;
    case 112:
        keyCode = 48;
        core::openDialog(QStringLiteral("frmMasterFileRegistration"),
                         {{QStringLiteral("HospNum"), m_hospNum}, {QStringLiteral("AdmissionNumber"), m_idNum}}, core::OpenMode::Modeless);
        return true;
    case 116:
    case 118:
    case 120:
    case 121: {
        // Example: F10 (121) presses statement button 4 with direct printing on; F7 (118) presses
        // button 1 with direct printing off.
        const int button = keyCode == 116 || keyCode == 121 ? 4 : 1;
        const bool direct = keyCode == 120 || keyCode == 121;
        keyCode = 48;
        // When the first tab is disabled the key is still swallowed, because keyCode was already
        // rewritten, but nothing prints.
        if (!m_tabs->isTabEnabled(0))
            return true;
        // Set before the click, because the statement commands read this flag through
        // StaySource::DirectPrint.
        DirectPrintSOA = direct;
        cmdStatementOfAccounts_Click(button);
        return true;
    }
    case 122:
        // The refund voucher is an entry of the Reports button's menu: a user without the Reports
        // right reaches it by no key either.
        if (optionOn(5))
            mnuRefundVoucher_Click();
        return true;
    case 117: {
        keyCode = 48;
        // As the mouse: a tab the user's rights switch off stays shut.
        const int hbps = m_kind == ScreenKind::InPatient ? 3 : 1;
        if (m_tabs->isTabEnabled(hbps))
            ShowTab(hbps);
        return true;
    }
    default:
        return false;
    }
}

// isEnabledTo takes the button's parents up to this screen into account; whether the button is
// visible does not matter.
bool StayScreen::optionOn(int index) const
{
    ui::FlatButton *b = optionButton(index);
    return b && b->isEnabledTo(this);
}

// Handles only key presses while the screen is loaded and not yet unloaded, and only when they are
// aimed at the screen, its workspace frame, or one of its controls.
bool StayScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_loaded || m_unloaded)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // The screen's frame in the workspace holds the keys as the screen opens, before a control of
    // it has them: they are the screen's too.
    const bool frame = target && target == parentWidget() && qobject_cast<QMdiSubWindow *>(target);
    if (!target || (target != this && !frame && !isAncestorOf(target)))
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    bool taken = false;
    ui::guard([&] { taken = previewKey(target, key); });
    if (taken)
        return true;
    // The tabs' keys, as on a tab control: Ctrl+PgDn the next tab the clerk may open, Ctrl+PgUp the one before.
    const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent *>(event)->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_PageDown || key == Qt::Key_PageUp) && modifiers == Qt::ControlModifier) {
        stepTab(key == Qt::Key_PageDown ? 1 : -1);
        return true;
    }
    if (key < Qt::Key_F1 || key > Qt::Key_F12)
        return false;
    // F1 maps to 112 and F12 to 123, e.g. F6 gives 117.
    int code = 112 + (key - Qt::Key_F1);
    const int before = code;
    // Form_KeyDown signals that it handled a key by changing the code it was given.
    ui::guard([&] { Form_KeyDown(code, 0); });
    // F11 keeps its code and acts once here: the menu item's own shortcut never sees it.
    return code != before || key == Qt::Key_F11;
}

// Tries every other tab in the step's direction, wrapping around, and stops at the first one that
// is enabled and visible; if there is none, the current tab stays.
void StayScreen::stepTab(int step)
{
    const int count = m_tabs->count();
    for (int i = 1; i < count; ++i) {
        // Example: with 5 tabs, stepping +1 from tab 4 gives (5 % 5 + 5) % 5 = 0, and stepping -1
        // from tab 0 gives (-1 % 5 + 5) % 5 = 4.
        const int index = ((m_tabs->currentIndex() + step * i) % count + count) % count;
        if (m_tabs->isTabEnabled(index) && m_tabs->isTabVisible(index)) {
            m_tabs->setCurrentIndex(index);
            return;
        }
    }
}

void StayScreen::cmdStatementOfAccounts_Click(int index)
{
    if (ui::FlatButton *button = statementButton(index))
        button->click();  // a hidden button still presses; a disabled one does not
}

// Triggering the action runs whatever the statement commands connected to it by name.
void StayScreen::mnuRefundVoucher_Click()
{
    if (QAction *item = menuItem(QStringLiteral("mnuRefundVoucher")))
        item->trigger();
}

// Caption labels 0 to 7 are checked, and missing ones are skipped. The hovered caption turns
// yellow and underlined, and every other caption goes back to plain white.
void StayScreen::lblDischargeHighlight(int index)
{
    for (int i = 0; i <= 7; ++i) {
        QLabel *label = control<QLabel>(indexed("lblDischarge", i));
        if (!label)
            continue;
        const bool on = i == index;
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, on ? QColor(255, 255, 0) : QColor(255, 255, 255));
        label->setPalette(p);
        QFont f = label->font();
        f.setUnderline(on);
        label->setFont(f);
    }
}

// ---- the stay -----------------------------------------------------------------------------------

void StayScreen::applyRights(const std::function<void()> &apply)
{
    {
        // The tab widget's signals are blocked while rights enable or disable tabs, so that no
        // tab-change handler runs. The tab the user was on is put back while the signals are still
        // blocked.
        const int current = m_tabs->currentIndex();
        QSignalBlocker quiet(m_tabs);
        apply();
        m_tabs->setCurrentIndex(current);
    }
    // Written after the inner block closes, once the tab signals flow again.
    m_statusPanel->setText(QStringLiteral("Press F1 FUNCTION Key to VIEW Patient Master File Information."));
}

void StayScreen::showMedicareTypeAndControlNum()
{
    // Shows the "Control #:" caption and the number after both loads, whether or not a control
    // number was found.
    LoadMedicareType();
    LoadControlNum();
    setShown(QStringLiteral("lblMedicareType(2)"), true);
    setShown(QStringLiteral("lblControlNum"), true);
}

void StayScreen::LoadControlNum()
{
    // The stay number comes from the txtIDNum box, trimmed; if no row is found the label keeps its
    // previous text.
    const char *admission = "select ControlNum from Patient_Data..tbPatient where idnum = ?";
    const char *visit = "select ControlNum from Patient_Data..tbOutPatient where idnum = ?";
    db::Recordset rs = core::userConnection().execute(
        db::Statement(m_kind == ScreenKind::InPatient ? admission : visit).arg(boxText(QStringLiteral("txtIDNum")).trimmed()));
    if (!rs.eof())
        control<QLabel>(QStringLiteral("lblControlNum"))->setText(rs.text(QStringLiteral("ControlNum")));
}

void StayScreen::GenerateControlNum()
{
    const core::StayKind stay = m_kind == ScreenKind::InPatient ? core::StayKind::Admission : core::StayKind::Visit;
    // Takes a new control number dated today for this stay and shows it at once.
    const QString number = core::TakeStayControlNumber(core::userConnection(), stay, boxText(QStringLiteral("txtIDNum")).trimmed(), QDate::currentDate());
    control<QLabel>(QStringLiteral("lblControlNum"))->setText(number);
}

void StayScreen::LoadMedicareType()
{
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..Billing_GetMedicareType ?").arg(boxText(QStringLiteral("txtIDNum")).trimmed()));
    // With no row, both Medicare labels stay hidden.
    if (rs.eof())
        return;
    control<QLabel>(QStringLiteral("lblMedicareType(0)"))->setVisible(true);
    control<QLabel>(QStringLiteral("lblMedicareType(1)"))->setVisible(true);
    control<QLabel>(QStringLiteral("lblMedicareType(0)"))->setText(rs.text(QStringLiteral("MedicareType")));
}

QString StayScreen::GetPackageName(const QString &idNum) const
{
    // An admission's package is kept with the patient's admission, a visit's with the visit.
    const char *admission =
        "select Px.PackageID, P.Package from PATIENT_DATA..tbPatient2 Px left join BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID where Px.IDNum = ?";
    const char *visit =
        "select Px.PackageID, P.Package from PATIENT_DATA..tbOutPatient Px left join BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID where Px.IDNum = ?";
    db::Recordset rs = core::userConnection().execute(db::Statement(m_kind == ScreenKind::InPatient ? admission : visit).arg(idNum));
    // The left join keeps a stay whose package is missing from tbCoAdmPackage, so its name reads
    // as empty; a stay with no row at all also gives an empty name.
    return rs.eof() ? QString() : rs.text(QStringLiteral("Package"));
}

// ---- the Transaction Entry grid ------------------------------------------------------------------

void StayScreen::buildChargeEntry(ChargeEntry::Screen screen)
{
    screen.inPatient = m_kind == ScreenKind::InPatient;
    screen.admissionNumber = [this] { return m_idNum; };
    // The state holds pointers to the screen's own fields, so ChargeEntry reads and writes
    // SkipColumn, EntryMode, LastDocNum and the others in place.
    ChargeEntry::State state;
    state.skip = &SkipColumn;
    state.lookup = &LookupColumn;
    state.filter = &ColumnFilter;
    state.mode = &EntryMode;
    state.lastDocNumber = &LastDocNum;
    auto *save = control<QPushButton>(QStringLiteral("cmdUpdateBill"));
    m_chargeEntry = new ChargeEntry(*control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry")), *box(QStringLiteral("txtRevenueEntry")),
                                    *box(QStringLiteral("txtGross")), *save, control<QPushButton>(QStringLiteral("cmdDeleteDoctor")), state,
                                    std::move(screen), this);
    // The save button's click is wired here, alongside ChargeEntry, which is also given the
    // button.
    connect(save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdUpdateBill_Click(); }); });
}

void StayScreen::InitializeRevenueGrid() { m_chargeEntry->layout(); }
void StayScreen::moveEntryCell(int row, int col) { m_chargeEntry->moveTo(row, col); }
void StayScreen::grdRevenueEntry_EnterCell() { m_chargeEntry->enterCell(); }
void StayScreen::grdRevenueEntry_LeaveCell() { m_chargeEntry->leaveCell(); }
void StayScreen::grdRevenueEntry_RowColChange() { m_chargeEntry->rowColChange(); }

// A billed stay gets a message and a disabled grid and box. Otherwise the grid is cleared, laid
// out, widened to its contents and enabled; the last document number is reset; save stays off; and
// entry starts at cell (1, 1).
void StayScreen::openChargeGrid()
{
    auto *entryGrid = control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    QLineEdit *entryBox = box(QStringLiteral("txtRevenueEntry"));
    if (!boxText(QStringLiteral("txtBillingDate")).trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."),
                   ui::Buttons::OK, ui::Icon::None, QStringLiteral("Notification"));
        entryGrid->setEnabled(false);
        entryBox->setEnabled(false);
        return;
    }
    entryGrid->Clear();
    InitializeRevenueGrid();
    ui::widenColumnsToContents(*entryGrid);
    entryGrid->setEnabled(true);
    entryBox->setEnabled(true);
    LastDocNum.clear();
    control<QPushButton>(QStringLiteral("cmdUpdateBill"))->setEnabled(false);
    moveEntryCell(1, 1);
    grdRevenueEntry_EnterCell();
}

// The gross is recomputed after clearing, so txtGross shows the empty slip's total.
void StayScreen::blankChargeGrid()
{
    box(QStringLiteral("txtRevenueEntry"))->setVisible(false);
    control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->Clear();
    InitializeRevenueGrid();
    m_chargeEntry->ComputeGrossAmount();
    control<QPushButton>(QStringLiteral("cmdUpdateBill"))->setEnabled(false);
}

// Steps in order: log the click, refuse a billed stay, validate exam amounts, then save. A failed
// save is treated as a bill closed at another station: showClosedElsewhere shows its stored
// closing.
void StayScreen::cmdUpdateBill_Click()
{
    appendRemark(QStringLiteral("Click Save (Transaction Entry Tab);"));
    if (!boxText(QStringLiteral("txtBillingDate")).trimmed().isEmpty()) {
        core::billedRefusal().show();
        return;
    }
    if (!m_chargeEntry->ValidateExamAmounts())
        return;
    if (!SaveCharges(EntryMode)) {
        showClosedElsewhere();
        return;
    }
    ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Icon::Information, QStringLiteral("Notification"));
    enableModesAfterSave();
    // With the mode cleared, mayLeaveTypedSlip lets the screen close without asking.
    EntryMode.clear();
    m_chargeEntry->leaveCell();
    control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->Clear();
    ShowTab(0);
}

void StayScreen::restoreModes()
{
    const auto &g = core::g();
    // Option 0 is Update Bill and option 1 is Adjust Bill; each follows its own global right.
    optionButton(0)->setEnabled(g.CanUpdateBill);
    optionButton(1)->setEnabled(g.CanAdjustBill);
}

void StayScreen::enableModesAfterSave() { restoreModes(); }

core::Save StayScreen::entrySave() const
{
    // Any mode other than "ADJUST BILL", including none, saves under the Update Bill right.
    return EntryMode == QLatin1String("ADJUST BILL") ? core::Save::AdjustBill : core::Save::UpdateBill;
}

// Refuses without the right, and refuses a bill closed either in the box or in the database.
// Otherwise it disables both mode buttons so a second mode cannot start, records the mode and
// opens the entry tab, index 2.
void StayScreen::enterEntryMode(bool update)
{
    if (!core::HasUserRight(update ? core::Opening::UpdateBill : core::Opening::AdjustBill)) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to process this option"), ui::Icon::Information);
        return;
    }
    // A closed bill (here, or at another station since the screen opened) takes no slip: the
    // screen stays where it was.
    if (!boxText(QStringLiteral("txtBillingDate")).trimmed().isEmpty() || core::isBilled(core::userConnection(), m_idNum)) {
        core::billedRefusal().show();
        return;
    }
    ui::Hourglass busy;
    optionButton(0)->setEnabled(false);
    optionButton(1)->setEnabled(false);
    EntryMode = update ? QStringLiteral("UPDATE BILL") : QStringLiteral("ADJUST BILL");
    ShowTab(2);
}

// ---- windows of other areas ----------------------------------------------------------------------

void StayScreen::openDiscountComputation(const QString &account, const core::DialogProperties &more)
{
    // Without the discount right the dialog does not open, and nothing is shown.
    if (!core::MayUserSave(core::Save::Discount))
        return;
    core::DialogProperties p = {{QStringLiteral("IDNum"), boxText(QStringLiteral("txtIDNum"))},
                                {QStringLiteral("HospNum"), boxText(QStringLiteral("txtHospNum"))},
                                {QStringLiteral("RoomNo"), boxText(QStringLiteral("txtRoom"))},
                                {QStringLiteral("Account"), account},
                                {QStringLiteral("LastName"), boxText(QStringLiteral("txtPatientName(0)"))},
                                {QStringLiteral("FirstName"), boxText(QStringLiteral("txtPatientName(1)"))},
                                {QStringLiteral("MiddleName"), boxText(QStringLiteral("txtPatientName(2)"))}};
    // The caller's extra properties are appended after the standard seven.
    core::openDialog(QStringLiteral("frmDiscountComputation"), p + more, core::OpenMode::Modal);
}

void StayScreen::openPackageEntry(const QString &account, const core::DialogProperties &more)
{
    // The sex is read by the screen's hospital number and is empty when the master has no row.
    db::Recordset rs = core::userConnection().execute(db::Statement("Select Sex from Patient_Data..tbmaster Where HospNum = ?").arg(m_hospNum));
    const QString sex = rs.eof() ? QString() : rs.text(QStringLiteral("Sex"));
    core::DialogProperties p = {{QStringLiteral("IDNum"), boxText(QStringLiteral("txtIDNum"))},
                                {QStringLiteral("Gender"), sex},
                                {QStringLiteral("Room"), boxText(QStringLiteral("txtRoom"))},
                                {QStringLiteral("HospNum"), boxText(QStringLiteral("txtHospNum"))},
                                {QStringLiteral("AccountNum"), account}};
    // The dialog saves under the same right as the current entry mode.
    p.append({QStringLiteral("Save"), QVariant::fromValue(entrySave())});
    core::openDialog(QStringLiteral("frmPackageEntry"), p + more, core::OpenMode::Modeless);
}

// Gives "last, first middle"; e.g. boxes holding "A", "B" and "C" give "A, B C".
QString StayScreen::patientName() const
{
    return boxText(QStringLiteral("txtPatientName(0)")) + QStringLiteral(", ") + boxText(QStringLiteral("txtPatientName(1)")) + QStringLiteral(" ")
           + boxText(QStringLiteral("txtPatientName(2)"));
}

// The database's account wins. Only when it has none does the account fall back to the txtAccount
// box's "Tag" property and the company held in AccountCompany.
core::StayAccount StayScreen::billAccount() const
{
    if (std::optional<core::StayAccount> account = core::stayAccount(core::userConnection(), m_idNum))
        return *account;
    QLineEdit *shown = box(QStringLiteral("txtAccount"));
    return {shown ? shown->property("Tag").toString() : QString(), AccountCompany};
}

QString StayScreen::accountNumber() const { return billAccount().number; }

std::array<QString, statements::ReceivableRows> StayScreen::receivableCompanies() const
{
    db::Connection &connection = core::userConnection();
    std::optional<core::StayAmounts> read;
    // The amounts are read only if readReceivableSplit asks for them, and then at most once.
    const std::optional<ReceivableSplit> split = readReceivableSplit(connection, m_idNum, [&]() -> const core::StayAmounts & {
        if (!read)
            read = core::stayAmounts(connection, m_idNum);
        return *read;
    });
    if (split)
        return split->names;
    // With no split, only slot 3, the primary account, gets a name: the bill's company.
    std::array<QString, statements::ReceivableRows> names;
    names[3] = billAccount().company;
    return names;
}

void StayScreen::cmdLOAInfo_Click()
{
    // The in-patient's button stands on the Close/Open Account tab, the out-patient's in the header.
    const core::Save save = m_kind == statements::ScreenKind::InPatient ? core::Save::AccountSettings : core::Save::Loa;
    core::openDialog(QStringLiteral("frmLOAInfo"),
                     {{QStringLiteral("IDNum"), boxText(QStringLiteral("txtIDNum"))},
                      {QStringLiteral("HospNum"), boxText(QStringLiteral("txtHospNum"))},
                      {QStringLiteral("PatientName"), patientName()},
                      {QStringLiteral("AccountName"), billAccount().company},
                      {QStringLiteral("AccountNum"), accountNumber()},
                      {QStringLiteral("Save"), QVariant::fromValue(save)}},
                     core::OpenMode::Modal);
}

void StayScreen::logRemark(const QString &remark)
{
    auto &g = core::g();
    // Nothing is logged when no patients component is connected.
    if (g.Patients)
        g.Patients->Update_LogFile(g.EmployeeCode, remark);
}

void StayScreen::openAccountNumberUpdate()
{
    logRemark(QStringLiteral("Click Update Acct.# ") + boxText(QStringLiteral("txtIDNum")) + QStringLiteral(";"));
    core::openDialog(QStringLiteral("frmUpDateAccountNum"), {{QStringLiteral("HospNum"), m_hospNum}, {QStringLiteral("AdmissionNumber"), m_idNum}},
                     core::OpenMode::Modal);
}

// ---- doctor-fee deletion and loyalty points -------------------------------------------------------

void StayScreen::cmdDeleteDoctor_Click()
{
    appendRemark(QStringLiteral("Click Delete Medical Transaction (Transaction Entry Tab);"));
    // Nothing is deleted unless the user answers Yes.
    if (ui::msgBox(QStringLiteral("This action cannot be undone. Are you sure?"), ui::Buttons::YesNo, ui::Icon::Critical,
                   QStringLiteral("Warning!"), 1)
        != ui::Answer::Yes)
        return;
    auto *button = control<QPushButton>(QStringLiteral("cmdDeleteDoctor"));
    // When nothing was deleted the button is disabled and the entry mode stays as it was.
    if (!DeleteDoctorTransactions()) {
        ui::msgBox(QStringLiteral("No Record was deleted."));
        button->setEnabled(false);
        return;
    }
    ui::msgBox(QStringLiteral("Medical Transaction(s) has successfully been deleted."));
    // The mode buttons follow the user's rights, as after Cancel.
    leaveEntry();
}

// With no entry mode, or a slip whose non-fixed cells are all blank, the user leaves without being
// asked. The scan stops at the first non-blank cell, and then the user decides.
bool StayScreen::mayLeaveTypedSlip()
{
    if (EntryMode.isEmpty())
        return true;
    auto *grid = control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    bool typed = false;
    for (int r = grid->FixedRows(); r < grid->Rows() && !typed; ++r)
        for (int c = grid->FixedCols(); c < grid->Cols() && !typed; ++c)
            typed = !grid->TextMatrix(r, c).trimmed().isEmpty();
    if (!typed)
        return true;
    return ui::msgBox(QStringLiteral("The charges typed on this slip are not saved yet. Leave them unsaved?"), ui::Buttons::YesNo,
                      ui::Icon::Question, QString(), 2)
           == ui::Answer::Yes;
}

void StayScreen::leaveEntry()
{
    // Puts the mode buttons back by rights, ends the mode, empties the slip, disables doctor
    // deletion, and returns to the first tab.
    restoreModes();
    EntryMode.clear();
    control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->Clear();
    control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->setEnabled(false);
    ShowTab(0);
}

bool StayScreen::DeleteDoctorTransactions()
{
    // The in-patient screen stops at a paid doctor; the out-patient screen passes over it.
    const PaidDoctor paid = m_kind == ScreenKind::InPatient ? PaidDoctor::StopRun : PaidDoctor::SkipDoctor;
    // The right is chosen the same way as in entrySave.
    const core::Save right = EntryMode == QLatin1String("ADJUST BILL") ? core::Save::AdjustBill : core::Save::UpdateBill;
    return stay::DeleteDoctorTransactions(*control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry")), m_idNum, paid, right);
}

void StayScreen::RedeemLoyaltyPoints(const QString &loyaltyCode)
{
    LoyaltyStay stay;
    // The patient type is "I" for the in-patient screen and "O" for the out-patient screen; the
    // services list is shown only for the out-patient screen.
    stay.patientType = m_kind == ScreenKind::InPatient ? QStringLiteral("I") : QStringLiteral("O");
    stay.idNum = boxText(QStringLiteral("txtIDNum"));
    stay.hospNum = boxText(QStringLiteral("txtHospNum"));
    stay.room = boxText(QStringLiteral("txtRoom"));
    stay.adjust = EntryMode == QLatin1String("ADJUST BILL");
    stay.showServices = m_kind == ScreenKind::OutPatient;
    stay::RedeemLoyaltyPoints(loyaltyCode, stay);
}

// ---- closing and recalling the bill ---------------------------------------------------------------

int StayScreen::closeOption() const { return m_kind == ScreenKind::InPatient ? 3 : 2; }

bool StayScreen::closeBill(companions::clsBilling &billing, const QString &dcrDate, const QString &billingDate, const QString &employee)
{
    return billing.CloseBill(m_idNum, dcrDate, billingDate, m_hospNum, employee);
}

// Tab 2 is the Transaction Entry tab that enterEntryMode opens.
bool StayScreen::entryGridShown() const { return m_tabs->currentIndex() == 2; }

// Does nothing unless stationsCleared allows it, and throws when no billing component is
// connected. A filled billing date box means the bill is recalled; an empty one means it is
// closed.
void StayScreen::ToggleCloseRecallBill()
{
    auto &g = core::g();
    if (!stationsCleared())
        return;
    companions::clsBilling *billing = g.BillingClass;
    if (!billing)
        throw db::DbError(QStringLiteral("The billing component is not connected."));
    QLineEdit *billingDate = box(QStringLiteral("txtBillingDate"));
    QLineEdit *dcrDate = box(QStringLiteral("txtDcrDate"));
    QLabel *caption = control<QLabel>(indexed("lblDischarge", closeOption()));
    const QString notification = QStringLiteral("Notification");
    // The billing date written and compared is the server's, read now.
    core::RefreshServerDate();
    const QString employee = core::userEmployeeCode();

    if (!billingDate->text().trimmed().isEmpty()) {
        // Stops quietly when recall is not allowed or the component refuses it; the box and
        // caption are left as they were.
        if (!mayRecall() || !billing->RecallBill(m_idNum, dcrDate->text(), billingDate->text(), g.ServerDate, employee))
            return;
        ui::msgBox(QStringLiteral("The patient's financial account has been opened."), ui::Buttons::OK, ui::Icon::None, notification);
        billingDate->clear();
        caption->setText(QStringLiteral("Discharge (Close Bill)"));
        billRecalled();
        return;
    }

    // A failed close is treated as a close made at another station, which showClosedElsewhere
    // shows if the database has one.
    if (!closeBill(*billing, dcrDate->text(), billingDate->text(), employee)) {
        showClosedElsewhere();
        return;
    }
    ui::msgBox(QStringLiteral("The patient's financial account has been closed."), ui::Buttons::OK, ui::Icon::None, notification);
    // If the server date does not parse, the local clock is used instead, for both the box and
    // billClosed.
    const QDateTime server = core::parseDate(g.ServerDate).value_or(QDateTime::currentDateTime());
    billingDate->setText(core::formatDate(server, QStringLiteral("MM/dd/yyyy")));
    caption->setText(QStringLiteral("Recall"));
    billClosed(server);
    shutEntryGrid();
}

// Only a grid that is on screen needs disabling; openChargeGrid already refuses a billed stay when
// the tab opens later.
void StayScreen::shutEntryGrid()
{
    if (entryGridShown()) {
        findChild<QWidget *>(QStringLiteral("grdRevenueEntry"))->setEnabled(false);
        box(QStringLiteral("txtRevenueEntry"))->setEnabled(false);
    }
}

void StayScreen::showStoredClosing(const QDateTime &billingDate)
{
    box(QStringLiteral("txtBillingDate"))->setText(stay::shownDate(billingDate));
    // The statements print the box's date and this time together.
    BillingTime = stay::shownTime(billingDate);  // the statements print both
}

// Acts only when the box still shows no closing and the database holds a billing time. It then
// shows that stored time, switches the caption to Recall and shuts the entry grid.
void StayScreen::showClosedElsewhere()
{
    if (!boxText(QStringLiteral("txtBillingDate")).trimmed().isEmpty())
        return;
    const std::optional<QDateTime> billed = core::billedAt(core::userConnection(), m_idNum);
    if (!billed)
        return;
    showStoredClosing(*billed);
    control<QLabel>(indexed("lblDischarge", closeOption()))->setText(QStringLiteral("Recall"));
    shutEntryGrid();
}

// ---- the statement tab ------------------------------------------------------------------------------

void StayScreen::LoadStatementTab()
{
    // The scope guard clears the flag and drops the cached lines even when loadStatementTab
    // throws; outside this call, statementLines always reads afresh.
    m_sharingLines = true;
    const auto done = qScopeGuard([this] {
        m_sharingLines = false;
        m_lines.reset();
    });
    loadStatementTab();
}

const core::StayLines &StayScreen::statementLines(const QString &idNum)
{
    const QString id = idNum.trimmed();
    // The cache is used only while sharing is on, lines are present and they belong to the same
    // trimmed number, e.g. " 123" and "123" share one read.
    if (!m_sharingLines || !m_lines || m_linesFor != id) {
        m_lines = std::make_shared<const core::StayLines>(core::stayLines(core::userConnection(), id));
        m_linesFor = id;
    }
    // The reference stays valid until the cache is replaced or reset, so callers must not keep it
    // beyond the current load.
    return *m_lines;
}

void StayScreen::LoadChargesSummary(const QString &idNum)
{
    ui::Hourglass busy;
    QTreeWidget &list = *control<QTreeWidget>(QStringLiteral("lvwCharges"));
    list.setEnabled(true);
    // Charges, PHIC and excess totals come from one pass over the shared lines.
    const ChargeTotals totals = fillChargesSummary(list, statementLines(idNum));
    box(QStringLiteral("txtAmountCharges"))->setText(core::regionalAmount(totals.amount));
    box(QStringLiteral("txtPHICCharges"))->setText(core::regionalAmount(totals.phic));
    box(QStringLiteral("txtExcessCharges"))->setText(core::regionalAmount(totals.excess));
}

void StayScreen::LoadPayments(const QString &idNum)
{
    ui::Hourglass busy;
    // The out-patient list leaves the date empty.
    const bool withDate = m_kind == ScreenKind::InPatient;
    QTreeWidget &list = *control<QTreeWidget>(QStringLiteral("lvwPayments"));
    list.setEnabled(true);
    // The payment total is written to the box in regional format.
    const db::Money total = fillPayments(list, statementLines(idNum), withDate);
    box(QStringLiteral("txtAmountPayments"))->setText(core::regionalAmount(total));
}

ui::BillGrid *StayScreen::professionalFeeGrid() const { return control<ui::BillGrid>(QStringLiteral("grdPF")); }

void StayScreen::InitializeProfessionalFeeGrid() { grid::InitPFGrid(*professionalFeeGrid()); }

void StayScreen::LoadProfessionalFees(const QString &idNum)
{
    // The fee grid reads its own rows rather than the shared lines, and its three totals fill the
    // PF boxes.
    const grid::FeeTotals totals = grid::LoadPFGrid(*professionalFeeGrid(), core::userConnection(), idNum);
    box(QStringLiteral("txtAmountPF"))->setText(core::regionalAmount(totals.amount));
    box(QStringLiteral("txtPHICPF"))->setText(core::regionalAmount(totals.phic));
    box(QStringLiteral("txtExcessPF"))->setText(core::regionalAmount(totals.excess));
}

db::Money StayScreen::valueOf(const QString &text) { return core::ToCurrency(text).rounded(2, db::Rounding::HalfAwayFromZero); }

db::Money StayScreen::valueOf(const QLineEdit *box) { return valueOf(box->text()); }

void StayScreen::LoadReceivableAndTotals()
{
    std::optional<core::StayAmounts> read;
    // The amounts are read at most once, and only if a step asks for them; they combine the lines'
    // amounts with readAccounts.
    const StayAmountsRead stay = [&]() -> const core::StayAmounts & {
        if (!read) {
            read = statementLines(m_idNum).amounts;
            core::readAccounts(core::userConnection(), m_idNum, *read);
        }
        return *read;
    };
    // The distribution must come first, because ComputeSummaryTotals subtracts the company amounts
    // it fills in.
    LoadReceivableDistribution(stay);
    ComputeSummaryTotals(stay);
}

void StayScreen::LoadReceivableDistribution(const StayAmountsRead &stay)
{
    const std::optional<ReceivableSplit> split = readReceivableSplit(core::userConnection(), m_idNum, stay);
    // Companies 1 to 5 fill the slots given by companySlot. Slot 3, the primary account, is named
    // after the loop, and its amount is set in ComputeSummaryTotals.
    for (int n = 1; n <= 5; ++n) {
        const int slot = companySlot(n);
        setReceivableAccount(slot, split ? split->accounts[slot] : QString(), split ? split->names[slot] : QString());
        setReceivableAmount(slot, split ? std::optional(split->amounts[slot]) : std::nullopt);
        // The out-patient screen tests the account as stored: a few blanks count as an account.
        const QString account = split ? split->accounts[slot] : QString();
        // Example: an account of two blanks counts as held on the out-patient screen but not on
        // the in-patient screen.
        const bool held = m_kind == ScreenKind::InPatient ? !account.trimmed().isEmpty() : !account.isEmpty();
        menuItem(QStringLiteral("mnuCompany%1").arg(n))->setEnabled(split && held);
    }
    if (split)
        setReceivableAccount(3, split->accounts[3], split->names[3]);
}

void StayScreen::setReceivableAccount(int slot, const QString &account, const QString &name)
{
    // The fields are updated even when the slot has no box on screen.
    CompanyAccounts[size_t(slot)] = account;
    CompanyNames[size_t(slot)] = name;
    if (QLineEdit *shown = box(indexed("txtAccountTransfer", slot)))
        shown->setText(account);
    if (QLineEdit *shown = box(indexed("txtCompany", slot)))
        shown->setText(name);
}

void StayScreen::setReceivableAmount(int slot, std::optional<db::Money> amount)
{
    QLineEdit *shown = box(indexed("txtTransferAmount", slot));
    if (!shown) {
        // Without a box, the raw amount is kept, or zero when there is none.
        CompanyAmounts[size_t(slot)] = amount.value_or(db::Money());
        return;
    }
    shown->setText(amount ? core::regionalAmount(*amount) : QString());
    // The amount as the box shows it.
    CompanyAmounts[size_t(slot)] = valueOf(shown);
}

void StayScreen::ComputeSummaryTotals(const StayAmountsRead &stay)
{
    // The totals boxes copy the figures the charges and payments loaders wrote.
    box(QStringLiteral("txtTotalCharges"))->setText(boxText(QStringLiteral("txtAmountCharges")));
    box(QStringLiteral("txtTotalPayment"))->setText(boxText(QStringLiteral("txtAmountPayments")));
    box(QStringLiteral("txtTotalMedicare"))->setText(boxText(QStringLiteral("txtPHICCharges")));
    // Hospital bill is excess charges minus payments, e.g. 5,000.00 minus 1,200.00 gives 3,800.00.
    const db::Money hospitalBill = valueOf(box(QStringLiteral("txtExcessCharges"))) - valueOf(box(QStringLiteral("txtAmountPayments")));
    box(QStringLiteral("txtTotalHospBill"))->setText(core::regionalAmount(hospitalBill));
    // The primary account carries what the five companies do not.
    db::Money primary = showAmountDue(hospitalBill, stay);
    for (int slot : {0, 1, 2, 4, 5})
        primary -= CompanyAmounts[size_t(slot)];
    setReceivableAmount(3, primary);
    // Runs last, because it may overwrite the amounts just written with the word "stale".
    showStaleDues();
}

void StayScreen::showStaleDues()
{
    // While a discount standing on the stay is stale the bill as the law has it is not known: each
    // due says so where its figure stands, the reason in its tip, as the papers and the close ask.
    const QString stale = core::staleDiscountRefusal(core::userConnection(), m_idNum, QStringLiteral("stating the amount due"));
    QStringList dues{QStringLiteral("txtTotalHospBill"), QStringLiteral("txtProfFee"), QStringLiteral("txtTotalDue")};
    for (int slot = 0; slot < 6; ++slot)
        dues << indexed("txtTransferAmount", slot);
    for (const QString &name : dues) {
        QLineEdit *due = box(name);
        if (!due)
            continue;
        // The tip is set even when empty, which clears a reason left from an earlier load.
        due->setToolTip(stale);
        // Only boxes that show a figure are replaced.
        if (!stale.isEmpty() && !due->text().isEmpty())
            due->setText(QStringLiteral("stale"));
    }
}

// ---- the HBPS tab ------------------------------------------------------------------------------------

bool StayScreen::loadDischargeOrder(const char *statement, const std::function<void(const db::Recordset &)> &show)
{
    ui::Hourglass busy;
    db::Recordset rs = core::userConnection().execute(db::Statement(statement).arg(m_idNum));
    if (rs.eof()) {
        // The fields keep what they showed.
        control<QPushButton>(QStringLiteral("cmdPrint"))->setEnabled(false);
        control<QPushButton>(QStringLiteral("cmdRevoke"))->setEnabled(false);
        busy.restore();
        ui::msgBox(QStringLiteral("Patient has no discharge notice yet."), ui::Buttons::OK, ui::Icon::None, QStringLiteral("Notification"));
        return false;
    }
    show(rs);
    return true;
}

void StayScreen::cmdPrint_Click()
{
    appendRemark(QStringLiteral("Click Print (HPBS Tab);"));
    PrintHbpsSheet(m_idNum);
}

void StayScreen::cmdRevoke_Click()
{
    appendRemark(QStringLiteral("Click Revoke (HPBS Tab);"));
    // Returns to the first tab only when the revoke succeeds.
    if (RevokeHbpsSheet(m_idNum))
        ShowTab(0);
}

void StayScreen::cmdCancelHBPS_Click()
{
    appendRemark(QStringLiteral("Click Cancel (HPBS Tab);"));
    ShowTab(0);
}

// ---- the account confirmation -------------------------------------------------------------------------

void StayScreen::openConfirmationTab()
{
    // The tab loads only after the password prompt grants access; otherwise the screen goes back
    // to the first tab.
    core::frmAcctConfirmationPassword prompt(this);
    ui::execModal(prompt);
    if (!prompt.AccessGranted()) {
        ShowTab(0);
        return;
    }
    InitializeConfirmationList();
    LoadCharges();
}

// These members forward to ConfirmationList, which keeps the list's state.
void StayScreen::InitializeConfirmationList() { m_confirmation->initialize(); }
void StayScreen::LoadCharges() { m_confirmation->load(); }
void StayScreen::lvwPxCharges_ItemCheck(QTreeWidgetItem *item) { m_confirmation->itemCheck(item); }
void StayScreen::lvwPxCharges_ColumnClick(int column) { m_confirmation->columnClick(column); }
void StayScreen::chkSelectAll_Click() { m_confirmation->selectAllClick(); }

// ---- the statement printing ------------------------------------------------------------------------

void StayScreen::wireStatements()
{
    // The statement printing wires the statement buttons and menu items by their names.
    m_statementSource = std::make_unique<StaySource>(*this);
    m_statements = new statements::StatementCommands(*m_statementSource, statements::engineReports(), this);
    // Wiring is by name, so the statement buttons and menu items must already be built when this
    // runs.
    m_statements->connect(this);
    // The keys behind the option and statement buttons, where the clerk looks for them.
    const std::pair<ui::FlatButton *, const char *> tips[] = {
        {optionButton(0), "Update Bill (F3)"},
        {optionButton(1), "Adjust Bill (F4)"},
        {optionButton(closeOption()), "Discharge (Close Bill) / Recall (F2)"},
        {statementButton(1), "by Date: F7 to preview, F9 to print"},
        {statementButton(4), "Summary: F5 to preview, F10 to print"},
    };
    // Buttons that are missing on a kind get no tip.
    for (const auto &[button, tip] : tips)
        if (button)
            button->setToolTip(QString::fromLatin1(tip));
}

} // namespace stay
