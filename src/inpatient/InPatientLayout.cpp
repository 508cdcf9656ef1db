// The in-patient screen's window: its menus, header, option bar, tabs and the controls on each,
// and the wiring of the keys and the tab control. What the screen does is in frmInPatient.cpp.
#include "frmInPatient.h"

#include "AccountFlags.h"

#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/TabControl.h"
#include "stay/ChargeEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace inpatient {

namespace {

// The option bar, top to bottom: button index and caption.
struct OptionEntry {
    // index is passed to addOption and picks the button's picture in buildOptionBar, so place on
    // the bar and index differ: Next Patient, index 6, sits on top.
    int index;
    const char *caption;
};
// The eight indexes 0 to 7 each appear once, and buildOptionBar's picture table has eight entries,
// so every index must stay below eight.
const OptionEntry kOptions[] = {
    {6, "Next Patient"}, {0, "Update Bill"}, {1, "Adjust Bill"}, {2, "Rvk Adm. Clearance"},
    {3, "Discharge (Close Bill)"}, {4, "Update Acct. #"}, {5, "Reports"}, {7, "Exit"},
};

// Tabs: caption and the name of the container on each.
struct TabEntry {
    const char *caption;
    // container is the object name given to the group box that fills the tab's page.
    const char *container;
};
// Order is tab order. buildTabs reads exactly eight entries and hands out the containers by
// position, so index 2 is Transaction Entry, the tab the selection handler guards.
const TabEntry kTabs[] = {
    {"S.O.A.", "FraOptions(0)"},          {"Clearance", "FraOptions(1)"},
    {"Transaction Entry", "FraOptions(2)"}, {"HBPS", "FraOptions(3)"},
    {"Close/Open Account", "FraOptions(4)"}, {"Request for Payment", "FraOptions(5)"},
    {"Acct Confirmation", "Frame4(2)"},    {"OR Approval Slip", "Frame4(0)"},
};

// Statement buttons of the S.O.A. tab: index, caption, menu dropped down (none for plain ones).
struct StatementEntry {
    // index is the number in cmdStatementOfAccounts(index) and the value emitted by
    // statementButtonPressed. menu names the menu the drop-down part pops up, or is null for a
    // plain button.
    int index;
    const char *caption;
    const char *menu;
};
// Index 7 is absent. Index 0 has an empty caption because lblBillingLetter stands in for it, and
// index 8 is built but hidden after the loop. The leading spaces of the Summary caption are part
// of the shown text.
const StatementEntry kStatementButtons[] = {
    {0, "", nullptr},
    {1, "by Date", "mnuSOAbyDate"},
    {2, "by Dept", "mnuSOAByDept"},
    {3, "by User", "mnuSOAbyUser"},
    {4, "        Summary", "mnuSOAOptions"},
    {5, "Exec. Plan", "mnuSOAPackageHead"},
    {6, "Specific Date", nullptr},
    {8, "Company", "mnuHMO"},
};

} // namespace

// Builds in this order: menus, the toolbar and header in m_column, then a row with the option bar
// left of the stretched tab control, then the bar's buttons and the tabs, then keys and the tab
// handler. The txtCheck box and m_txtRevenueEntry are created in buildTabs, so the key filters set
// on them must follow it.
frmInPatient::frmInPatient(QWidget *parent)
    : StayScreen(statements::ScreenKind::InPatient, "frmInPatient", "In-Patient Billing Procedures", parent)
{
    buildMenus();
    // The screen's own menu, shown in the main window's menu bar while the screen is active.
    core::setWindowMenus(this, {menu(QStringLiteral("mnuUtilities"))});

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_column->addWidget(m_toolbar);
    buildHeader();

    // The option bar stands left of the tabs.
    auto *body = new QHBoxLayout;
    m_column->addLayout(body, 1);
    // The bar joins the row now but gets its buttons only after the tab control is in place, from
    // buildOptionBar.
    QWidget *bar = newOptionBar();
    body->addWidget(bar);
    auto *tabs = new ui::TabControl(this);
    m_tabs = tabs;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    body->addWidget(m_tabs, 1);
    buildOptionBar(bar);
    buildTabs();
    wireSlips();
    wireScreenDialogs();
    addStatusBar();

    auto *keys = new ui::KeyPreview(this);
    keys->setEscapeAction([this] { ui::guard([this] { unloadScreen(); }); });
    keys->setDropApostrophe(true);
    // txtCheck_KeyPress is called for its effect alone; the key code is passed on unchanged.
    keys->setFilter(box(QStringLiteral("txtCheck")), [](int code) {
        txtCheck_KeyPress(code);
        return code;
    });
    // The entry box filters keys by its column's key type; Enter belongs to the entry itself.
    ui::KeyPreview::keepEnter(m_txtRevenueEntry);
    // Here the filtered code is whatever m_chargeEntry->keyPress returns, not the key as typed.
    keys->setFilter(m_txtRevenueEntry, [this](int code) { return m_chargeEntry->keyPress(code); });
    // The filter covers the whole application, and the destructor removes it again; the two must
    // stay paired.
    qApp->installEventFilter(this);
    wireAccountFields();

    wireStatements();

    // Selections before m_loaded is set, and reselection of the shown tab, are ignored, so
    // SSTab1_Click runs once per real change of tab.
    tabs->setSelectionHandler([this](int index) {
        if (!m_loaded || index == m_shownTab)
            return;
        // A slip typed and not saved stays on its tab unless the clerk gives it up.
        if (m_shownTab == 2 && !mayLeaveTypedSlip()) {
            m_tabs->setCurrentIndex(2);
            return;
        }
        // m_shownTab is set before SSTab1_Click runs, so a selection made while it runs is
        // compared with the new tab.
        m_shownTab = index;
        SSTab1_Click(index);
    });
    resize(1000, 680);
}

frmInPatient::~frmInPatient() { qApp->removeEventFilter(this); }

// Puts each caption in column 0 and its box in column 1 of successive rows from 0, and returns the
// next free row. Five boxes fill rows 0 to 4 and return 5, the row the LOA check box later takes.
int frmInPatient::addCaptionedBoxes(QGridLayout *grid, QWidget *parent, std::initializer_list<CaptionedBox> boxes)
{
    int row = 0;
    for (const CaptionedBox &b : boxes) {
        grid->addWidget(new QLabel(QString::fromLatin1(b.caption), parent), row, 0);
        grid->addWidget(addBox(parent, QString::fromLatin1(b.name), b.readOnly), row++, 1);
    }
    return row;
}

void frmInPatient::buildMenus()
{
    // Entries with an empty name and the caption "-" are separators.
    addMenu("mnuReports", "Reports",
            {{"mnuSC", "Senior Citizen Discount Form"},
             {"mnuSOAFooter", "SOA Footer"},
             {"mnuPromisoryNote", "Promissory Note"},
             {"mnuRequestRefund", "Request for Refund"},
             {"mnuRefundVoucher", "Refund Voucher"},
             {"", "-"},
             {"mnuHistory", "History Of Room Accomodation"},
             {"mnuConfinementBalances", "Confinement Balances"},
             {"", "-"},
             {"mnuPendingRequest", "List of Pending Requests"},
             {"mnuListofMedicines", "List of Medicines"},
             {"mnuListofRequestsOrders", "List of Orders/Requests"},
             {"mnuPatients", "Patient's Old Accounts"},
             {"mnuCloseOpenAccountHistory", "Close/Open History"},
             {"mnuCashBasisHistory", "Cash Basis History"},
             {"mnuListOfAdmission", "List Of Admissions With Closed Bills"},
             {"mnuListOfDischarges", "List of Discharges for the Day"},
             {"mnuCashBasisNotice", "Cash Basis Notice"},
             {"mnuWelcomeLetter", "Welcome Letter"}});
    buildStatementMenus();
}

void frmInPatient::buildHeader()
{
    // Entries give grid row, column, caption and box name. The consolidated-number box is added
    // after this at row 3, column 8, beside the Discharge Clerk at column 6.
    QGridLayout *grid = addHeader({
        {0, 0, "Hosp. #", "txtHospNum"},         {0, 2, "Adm. #", "txtIDNum"},
        {0, 4, "Last Name", "txtPatientName(0)"}, {0, 6, "First Name", "txtPatientName(1)"},
        {0, 8, "Middle Name", "txtPatientName(2)"},
        {1, 0, "Account", "txtAccount"},         {1, 4, "Room", "txtRoom"},
        {1, 6, "Orig. Rm.", "txtOriginalRoom"},  {1, 8, "Rate", "txtRoomRate"},
        {2, 0, "Adm. Date", "txtAdmDate"},       {2, 2, "Time", "txtAdmTime"},
        {2, 4, "Dcr. Date", "txtDcrDate"},       {2, 6, "Time", "txtDcrTime"},
        {2, 8, "Billing Date", "txtBillingDate"}, {2, 10, "Time", "txtBillingTime"},
        {3, 0, "Attending Dr.", "txtAttendingDr"}, {3, 4, "Billing Clerk", "txtBillingClerk"},
        {3, 6, "Discharge Clerk", "txtDischargeClerk"},
    });
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    addConsolidatedNumber(grid, grid->parentWidget(), QStringLiteral("Consolidated w/ OPD #"), 3, 8);
}

void frmInPatient::buildOptionBar(QWidget *bar)
{
    // Top to bottom, each button over its caption.
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    // Indexed by each button's kOptions index, not by its place on the bar: pictures[6] goes to
    // Next Patient at the top.
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogDetailedView, QStyle::SP_BrowserStop,
        QStyle::SP_DialogApplyButton,   QStyle::SP_DialogResetButton,      QStyle::SP_FileDialogListView,
        QStyle::SP_ArrowForward,        QStyle::SP_DialogCloseButton,
    };
    for (const OptionEntry &o : kOptions)
        addOption(bar, column, o.index, o.caption, pictures[o.index]);
    column->addStretch(1);
}

void frmInPatient::buildStatementTab(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    // Makes a flat tree list with the given headers and right-aligns the header text of the listed
    // columns; only the header cells are aligned here.
    auto list = [page](const char *name, QStringList headers, QList<int> rightAligned) {
        auto *l = new QTreeWidget(page);
        l->setObjectName(QString::fromLatin1(name));
        l->setRootIsDecorated(false);
        l->setHeaderLabels(headers);
        for (int c : rightAligned)
            l->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The charges list spans grid columns 0 to 3, and its three total boxes sit under its Amount,
    // PHIC and Excess columns in grid columns 1 to 3.
    grid->addWidget(list("lvwCharges", {QStringLiteral("Department"), QStringLiteral("Amount"), QStringLiteral("PHIC"), QStringLiteral("Excess")}, {1, 2, 3}),
                    0, 0, 1, 4);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(addBox(page, QString::fromLatin1(std::array{"txtAmountCharges", "txtPHICCharges", "txtExcessCharges"}[c])), 1, c + 1);
    // The payments list takes grid columns 4 and 5, with its total under Amount in column 5.
    grid->addWidget(list("lvwPayments", {QStringLiteral("OR #"), QStringLiteral("Amount"), QStringLiteral("Date")}, {1}), 0, 4, 1, 2);
    grid->addWidget(addBox(page, QStringLiteral("txtAmountPayments")), 1, 5);

    // Totals.
    auto *totals = new QGroupBox(QStringLiteral("TOTALS"), page);
    totals->setObjectName(QStringLiteral("fraTotals"));
    addCaptionedBoxes(new QGridLayout(totals), totals,
                      {{"Total Charges", "txtTotalCharges"},
                       {"PHIC", "txtTotalMedicare"},
                       {"Payments", "txtTotalPayment"},
                       {"Hospital Bill", "txtTotalHospBill"},
                       {"Prof. Fee", "txtProfFee"}});
    grid->addWidget(totals, 2, 0, 1, 2);

    // Receivable distribution: the primary account first, then companies 1 to 5.
    auto *split = new QGroupBox(QStringLiteral("RECEIVABLE DISTRIBUTION"), page);
    split->setObjectName(QStringLiteral("fraReceivable"));
    auto *s = new QGridLayout(split);
    s->addWidget(new QLabel(QStringLiteral("Account Name(s)"), split), 0, 1, 1, 2);
    s->addWidget(new QLabel(QStringLiteral("Amount"), split), 0, 3);
    // Each pair is a box index and a caption. The primary account uses index 3, so rows 1 to 6
    // show indexes 3, 0, 1, 2, 4, 5, and the row captioned "3." holds the boxes with index 2.
    const std::pair<int, const char *> rows[] = {{3, "Primary"}, {0, "1."}, {1, "2."}, {2, "3."}, {4, "4."}, {5, "5."}};
    int row = 1;
    for (const auto &[position, caption] : rows) {
        s->addWidget(new QLabel(QString::fromLatin1(caption), split), row, 0);
        s->addWidget(addBox(split, indexed("txtAccountTransfer", position)), row, 1);
        s->addWidget(addBox(split, indexed("txtCompany", position)), row, 2);
        s->addWidget(addBox(split, indexed("txtTransferAmount", position)), row, 3);
        ++row;
    }
    grid->addWidget(split, 2, 2, 1, 4);

    // The statement-of-account bar.
    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("picStatementBar"));
    auto *b = new QHBoxLayout(bar);
    b->setContentsMargins(0, 0, 0, 0);
    // Each button emits statementButtonPressed with its own index. Those with a menu get a
    // drop-down part, and the menu is looked up by name only when that part is pressed.
    for (const StatementEntry &e : kStatementButtons) {
        auto *button = new ui::FlatButton(indexed("cmdStatementOfAccounts", e.index), QString::fromLatin1(e.caption), bar);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setDropDownStyle(e.menu != nullptr);
        b->addWidget(button);
        const int index = e.index;
        connect(button, &ui::FlatButton::clicked, this, [this, index] { emit statementButtonPressed(index); });
        if (e.menu) {
            const QString menuName = QString::fromLatin1(e.menu);
            connect(button, &ui::FlatButton::dropDown, this, [this, menuName, button] { menu(menuName)->popup(button->dropDownPoint()); });
        }
    }
    // Index 8, Company, exists from the start but is hidden.
    statementButton(8)->setVisible(false);
    // The billing letter's button has no caption of its own: the label beside it is its caption,
    // and a click on it presses the button.
    auto *letter = new QLabel(QStringLiteral("Billing Letter"), bar);
    letter->setObjectName(QStringLiteral("lblBillingLetter"));
    // Position 1 is right after button 0, the first widget added to the bar.
    b->insertWidget(1, letter);
    statementButton(0)->setCaption(letter);
    // The label's text also gives the caption-less button its accessible name and tooltip.
    statementButton(0)->setAccessibleName(letter->text());
    statementButton(0)->setToolTip(letter->text());
    auto *refresh = new QPushButton(QStringLiteral("R&efresh"), bar);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdRefresh_Click(); }); });
    b->addWidget(refresh);
    b->addStretch(1);
    grid->addWidget(bar, 3, 0, 1, 6);

    // Medicare type and control number (one client), the professional-fee panel (another).
    auto *marks = new QHBoxLayout;
    addStayMarks(marks, page, {1, 0, 2});
    auto *pf = new QCheckBox(QStringLiteral("SHOW PROF. FEE CHARGES"), page);
    pf->setObjectName(QStringLiteral("chkPF"));
    pf->setVisible(false);
    marks->addWidget(pf);
    marks->addStretch(1);
    grid->addLayout(marks, 4, 0, 1, 6);

    auto *prof = new QGroupBox(QStringLiteral("PROFESSIONAL FEES"), page);
    prof->setObjectName(QStringLiteral("fraProf"));
    prof->setVisible(false);
    auto *p = new QGridLayout(prof);
    p->addWidget(new ui::BillGrid(QStringLiteral("grdPF"), prof), 0, 0, 1, 3);
    for (int c = 0; c < 3; ++c)
        p->addWidget(addBox(prof, QString::fromLatin1(std::array{"txtAmountPF", "txtPHICPF", "txtExcessPF"}[c])), 1, c);
    grid->addWidget(prof, 5, 0, 1, 6);
    // Both the check box and the panel start hidden. Checking chkPF shows fraProf, and unchecking
    // hides it.
    connect(pf, &QCheckBox::toggled, prof, &QWidget::setVisible);
}

void frmInPatient::buildTabs()
{
    // containers keeps each page's group box by tab index so the blocks below fill the right page.
    // Indexes 3, 4 and 5 are also handed to buildAccountTabs.
    QWidget *containers[8] = {};
    // Runs exactly eight times over kTabs, which must keep at least eight entries.
    for (int i = 0; i < 8; ++i) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        auto *frame = new QGroupBox(page);
        frame->setObjectName(QString::fromLatin1(kTabs[i].container));
        layout->addWidget(frame);
        containers[i] = frame;
        m_tabs->addTab(page, QString::fromLatin1(kTabs[i].caption));
    }
    buildStatementTab(containers[0]);

    // Clearance: effectivity and the stay-until date and time.
    {
        auto *g = new QGridLayout(containers[1]);
        g->addWidget(new QLabel(QStringLiteral("Effectivity:"), containers[1]), 0, 0);
        g->addWidget(new ui::DatePicker(QStringLiteral("dtpDate"), containers[1]), 0, 1);
        g->addWidget(addBox(containers[1], QStringLiteral("txtTime"), false), 0, 2);
        // Row 1 takes the remarks (SlipPrinting.cpp), under the effectivity they belong to.
        g->addWidget(new QLabel(QStringLiteral("The patient can stay in his/her room until:"), containers[1]), 2, 0);
        g->addWidget(new ui::DatePicker(QStringLiteral("dtpRoomDate"), containers[1]), 2, 1);
        g->addWidget(new ui::TimeBox(QStringLiteral("dtpRoomTime"), containers[1]), 2, 2);
    }
    // Transaction entry: mode, hourly rate and the entry buttons.
    {
        auto *g = new QGridLayout(containers[2]);
        auto *mode = new QLabel(QStringLiteral("ADJUST BILL"), containers[2]);
        mode->setObjectName(QStringLiteral("Label1(1)"));
        g->addWidget(mode, 0, 0);
        auto *hourly = new QLabel(containers[2]);
        hourly->setObjectName(QStringLiteral("lblHourlyRate"));
        g->addWidget(hourly, 0, 1, 1, 3);
        // SaveCharges, LoadPackageItems and IsRevenueCodeUnique all use m_grdRevenueEntry, so they
        // depend on this block having run.
        m_grdRevenueEntry = new ui::FlexGrid(containers[2]);
        m_grdRevenueEntry->setObjectName(QStringLiteral("grdRevenueEntry"));
        g->addWidget(m_grdRevenueEntry, 1, 0, 1, 4);
        // The entry box is a child of the grid's viewport and starts hidden. It exists before
        // wireChargeEntry runs at this block's end and before the constructor sets its key filter.
        m_txtRevenueEntry = addBox(m_grdRevenueEntry->viewport(), QStringLiteral("txtRevenueEntry"), false);
        m_txtRevenueEntry->setVisible(false);
        g->addWidget(new QLabel(QStringLiteral("Total"), containers[2]), 2, 0);
        QLineEdit *gross = addBox(containers[2], QStringLiteral("txtGross"));
        g->addWidget(gross, 2, 1);
        // Each entry is object name, caption and initial visibility; Compute Discount, Delete
        // Medical Transaction and both point buttons start hidden. The & before a letter marks the
        // button's keyboard mnemonic.
        const std::tuple<const char *, const char *, bool> buttons[] = {
            {"cmdUpdateBill", "&Save", true},
            {"cmdCancel", "&Cancel", true},
            {"cmdDiscount", "Compu&te Discount", false},
            {"cmdTransfer", "Room &Upgrade", true},
            {"cmdRUVCompute", "RUV Comput&ation", true},
            {"cmdSpecialProcedure", "Spec&ial Procedure", true},
            {"cmdDeleteDoctor", "Delete &Medical Transaction", false},
            {"cmdRedeem", "Redeem P&oints", false},
            {"cmdRedeemDL", "Doctor's Poi&nts", false},
        };
        auto *row = new QHBoxLayout;
        for (const auto &[name, caption, visible] : buttons) {
            auto *b = new QPushButton(QString::fromLatin1(caption), containers[2]);
            b->setObjectName(QString::fromLatin1(name));
            b->setVisible(visible);
            row->addWidget(b);
        }
        g->addLayout(row, 3, 0, 1, 4);
        // Row 1, the grid, takes all extra height.
        g->setRowStretch(1, 1);
        wireChargeEntry();
    }
    // Close/Open account: the cost-centre settings, credit limit and guarantees.
    {
        auto *g = new QGridLayout(containers[4]);
        int i = 0;
        // Flags fill columns of 13 rows: flag i goes to row i % 13, column i / 13, so i = 13
        // starts column 1 at row 0. Columns 0 to 2 hold at most 39 flags before column 3, where
        // the money boxes go. Each box keeps its flag string in the "flag" property.
        for (const AccountFlag &f : kAccountFlags) {
            auto *c = new QCheckBox(QString::fromLatin1(f.caption), containers[4]);
            c->setObjectName(QString::fromLatin1(f.box));
            c->setProperty("flag", QString::fromLatin1(f.flag));
            g->addWidget(c, i % 13, i / 13);
            ++i;
        }
        auto *money = new QGridLayout;
        // r is the row after the five boxes, 5, so the LOA check box and date share that row.
        const int r = addCaptionedBoxes(money, containers[4],
                                        {{"Credit Limit", "txtCreditLimit", false},
                                         {"Check", "txtCheck", false},
                                         {"Card", "txtCard", false},
                                         {"LOA", "txtLOA", false},
                                         {"Remarks", "txtRemark", false}});
        auto *loa = new QCheckBox(QStringLiteral("LOA Date:"), containers[4]);
        loa->setObjectName(QStringLiteral("chkLOADate"));
        money->addWidget(loa, r, 0);
        money->addWidget(new ui::DatePicker(QStringLiteral("dtpLOADate"), containers[4]), r, 1);
        g->addLayout(money, 0, 3, 13, 1);
    }
    // Request for payment: the notice kinds two clients use.
    {
        auto *g = new QVBoxLayout(containers[5]);
        // All three payment options start hidden, with the first checked.
        const char *options[] = {"Request for Payment", "Notice to Patient", "Notice to Doctor"};
        for (int i = 0; i < 3; ++i) {
            auto *o = new QRadioButton(QString::fromLatin1(options[i]), containers[5]);
            o->setObjectName(indexed("optPaymentOption", i));
            o->setChecked(i == 0);
            o->setVisible(false);
            g->addWidget(o);
        }
        auto *notices = new QGroupBox(containers[5]);
        notices->setObjectName(QStringLiteral("fraNotices"));
        notices->setVisible(false);
        auto *n = new QVBoxLayout(notices);
        // Notice box names count from 1, Final Notice starts checked, and the whole group starts
        // hidden.
        const char *kinds[] = {"First Notice", "Second Notice", "Final Notice"};
        for (int i = 0; i < 3; ++i) {
            auto *o = new QRadioButton(QString::fromLatin1(kinds[i]), notices);
            o->setObjectName(indexed("optNotice", i + 1));
            o->setChecked(i == 2);
            n->addWidget(o);
        }
        g->addWidget(notices);
        g->addStretch(1);
    }
    // The account tabs get the HBPS, Close/Open and Request-for-Payment pages after this function
    // has laid out pages 4 and 5 itself.
    buildConfirmationTab(containers[6]);
    buildAccountTabs(containers[3], containers[4], containers[5]);
    // OR approval slips.
    {
        auto *g = new QGridLayout(containers[7]);
        // The cast relies on every container being the group box made in the first loop.
        static_cast<QGroupBox *>(containers[7])->setTitle(QStringLiteral("Scheduled Operation"));
        m_grdAppSlip = new grid::ctlGrid(containers[7]);
        m_grdAppSlip->setObjectName(QStringLiteral("grdAppSlip"));
        g->addWidget(m_grdAppSlip, 0, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Procedure:"), containers[7]), 1, 0);
        g->addWidget(addBox(containers[7], QStringLiteral("txtProcedure")), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Schedule Date:"), containers[7]), 1, 2);
        g->addWidget(addBox(containers[7], QStringLiteral("txtSchedDate")), 1, 3);
        auto *print = new QPushButton(QStringLiteral("&Print"), containers[7]);
        print->setObjectName(QStringLiteral("cmdAppPrint"));
        g->addWidget(print, 2, 3);
        // Moving to a row copies its column 4 into txtProcedure and its column 2 into
        // txtSchedDate.
        connect(m_grdAppSlip, &grid::ctlGrid::FocusEntry, this, [this] {
            // Until the tab's loading lays the grid out it has none of the slip's columns.
            if (m_grdAppSlip->Cols() <= 4)
                return;
            ui::guard([this] {
                box(QStringLiteral("txtProcedure"))->setText(m_grdAppSlip->GetText(m_grdAppSlip->Row(), 4));
                box(QStringLiteral("txtSchedDate"))->setText(m_grdAppSlip->GetText(m_grdAppSlip->Row(), 2));
            });
        });
    }
}

} // namespace inpatient
