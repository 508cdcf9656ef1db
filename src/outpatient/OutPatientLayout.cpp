// The out-patient screen's window: its menus, option bar, header, tabs and the controls on each,
// and the wiring of its keys, tab control and buttons. What the screen does is in frmOutPatient.cpp
// and the files of its tabs.
#include "frmOutPatient.h"

#include "DiscountTab.h"

#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/TabControl.h"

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
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace outpatient {

namespace {

// The option bar: captions by index.
const char *const kOptions[] = {"Update Bill", "Adjust Bill", "Discharge (Close Bill)", "Next Patient", "Exit", "Reports", "Update Acct. #"};

// Statement buttons of the Statement of Account tab: caption and the menu they drop down.
struct StatementEntry {
    // Button text, converted with fromLatin1 when the button is made.
    const char *caption;
    // Object name of the menu that pops up from the button's drop-down; it is looked up when the
    // drop-down fires.
    const char *menu;
};
// Six entries in button order: entry i-1 becomes the statement button indexed i in buildTabs, so
// index 6 is Company.
const StatementEntry kStatementButtons[] = {
    {"by Date", "mnuSOAbyDate"}, {"by Dept", "mnuSOAByDept"},      {"by User", "mnuSOAbyUser"},
    {"Summary", "mnuSOAOptions"}, {"Executive Plan", "mnuSOAPackage"}, {"Company", "mnuHMO"},
};

} // namespace

frmOutPatient::frmOutPatient(QWidget *parent)
    : StayScreen(statements::ScreenKind::OutPatient, "frmOutPatient", "Out Patient Billing Procedures", parent)
{
    // Menus are built first: the menus passed to setWindowMenus, and the statement buttons'
    // drop-downs, are found by name.
    buildMenus();
    // The screen's own menus, shown in the main window's menu bar while the screen is active.
    core::setWindowMenus(this, {menu(QStringLiteral("mnuUtilities")), menu(QStringLiteral("mnuSOAPackage")), menu(QStringLiteral("mnuHMO"))});

    // The option bar stands across the top, above the header.
    QWidget *bar = newOptionBar();
    m_column->addWidget(bar);
    // The bar is placed in the column before it is filled.
    buildOptionBar(bar);
    buildHeader();
    // The local keeps the TabControl type for setSelectionHandler below; the rest of the screen
    // goes through m_tabs.
    auto *tabs = new ui::TabControl(this);
    m_tabs = tabs;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_column->addWidget(m_tabs, 1);
    // buildTabs adds pages to m_tabs, so it must come after m_tabs is set.
    buildTabs();
    // Designed with the Transaction Entry tab current.
    m_tabs->setCurrentIndex(2);
    addStatusBar();

    wireChargeEntry();
    // The screen sees keys before its controls, the entry box's own handling included: the key
    // table (Escape, function keys) and Enter in the fee grid.
    qApp->installEventFilter(this);
    // The handler guards leaving Transaction Entry. Example: on tab 2, clicking tab 0 with an
    // unsaved slip the clerk keeps puts tab 2 back, leaves m_shownTab at 2 and runs no tab
    // handling.
    tabs->setSelectionHandler([this](int index) {
        // A slip typed and not saved stays on its tab unless the clerk gives it up.
        if (m_shownTab == 2 && index != 2 && !mayLeaveTypedSlip()) {
            m_tabs->setCurrentIndex(2);
            return;
        }
        const int previous = m_shownTab;
        m_shownTab = index;
        // SSTab1_Click gets the tab left behind, though its handling reads only the current index.
        SSTab1_Click(previous);
    });
    // These find buttons by name, so they come after buildTabs has made cmdCancel and cmdRefresh.
    onClicked("cmdCancel", &frmOutPatient::cmdCancel_Click);
    onClicked("cmdRefresh", &frmOutPatient::cmdRefresh_Click);

    wireStatements();
    // This looks up fraHeader, chkPHICOptional and txtCreditLimit, so it runs after the header and
    // tabs are built.
    wireVisitDialogs();
    resize(1000, 680);
}

frmOutPatient::~frmOutPatient() = default;

void frmOutPatient::buildMenus()
{
    addMenu("mnuReports", "Reports",
            {{"mnuSOAFooter", "SOA Footer"},
             {"mnuRequestRefund", "Request for Refund"},
             {"mnuRefundVoucher", "Refund Voucher"},
             {"mnuPromisoryNote", "Promisory Note"},
             {"", "-"},
             {"mnuConfinementBalances", "Confinement Balances"},
             {"mnuListOfDailyCensus", "List of Daily Census"},
             {"mnuListofRequestsOrders", "List of Requests / Orders"},
             {"mnuWelcomeLetter", "Welcome Letter"},
             {"mnuCashBasisNotice", "Cash Basis Notice"}});
    buildStatementMenus();
    // Shown beside the entry; the main window's own Calculator answers F12.
    menuItem(QStringLiteral("mnuCalculator"))->setShortcut(QKeySequence(Qt::Key_F12));
    // With widget context the item's F12 works only while the widget holding the action has focus,
    // so it does not compete with the main window's.
    menuItem(QStringLiteral("mnuCalculator"))->setShortcutContext(Qt::WidgetShortcut);
}

void frmOutPatient::buildOptionBar(QWidget *bar)
{
    // Left to right, each button centred over its caption.
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // One picture per caption, by the same index as kOptions.
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogApplyButton, QStyle::SP_ArrowForward,
        QStyle::SP_DialogCloseButton,   QStyle::SP_FileDialogListView,     QStyle::SP_DialogResetButton,
    };
    // Seven options: each index goes to addOption with its caption and picture, the same indexes
    // cmdOption_Click switches on.
    for (int i = 0; i < 7; ++i) {
        auto *cell = new QVBoxLayout;
        addOption(bar, cell, i, kOptions[i], pictures[i], Qt::AlignHCenter);
        row->addLayout(cell);
    }
    // The stretch keeps the buttons packed to the left.
    row->addStretch(1);
}

void frmOutPatient::buildHeader()
{
    // The box names given here are the ones box() looks up later, such as txtPatientName(0) to (2)
    // in LoadPatientMaster.
    addHeader({
        {0, 0, "Hospital #", "txtHospNum"},      {0, 2, "Admission #", "txtIDNum"},      {0, 4, "Last Name", "txtPatientName(0)"},
        {0, 6, "First Name", "txtPatientName(1)"}, {0, 8, "Middle Name", "txtPatientName(2)"},
        {1, 0, "ADM. Date", "txtAdmDate"},        {1, 2, "DCR. Date", "txtDcrDate"},      {1, 4, "Billing Date", "txtBillingDate"},
        {1, 6, "Room", "txtRoom"},
        {2, 0, "Attending Dr.", "txtAttendingDr"}, {2, 4, "Account #", "txtAccount"},
    });
}

void frmOutPatient::buildTabs()
{
    // This order fixes the tab indexes that SSTab1_Click, ShowTab and setTabVisible use.
    const char *captions[] = {"Statement of Account", "HBPS", "Transaction Entry", "Discount Computation", "Acct Confirmation"};
    QWidget *pages[5] = {};
    for (int i = 0; i < 5; ++i) {
        // Pages are added empty first, so every tab's index is fixed before any page is filled.
        pages[i] = new QWidget;
        m_tabs->addTab(pages[i], QString::fromLatin1(captions[i]));
    }
    // The frames made here are named by tab index; ShowTab and SSTab1_Click enable only FraOptions
    // 0 to 2, each only on its own tab.
    auto frameOn = [](QWidget *page, int index) {
        auto *l = new QVBoxLayout(page);
        auto *frame = new QGroupBox(page);
        frame->setObjectName(indexed("FraOptions", index));
        l->addWidget(frame);
        return frame;
    };
    // Makes, names and lays out a button, then returns it so callers can hide or disable it.
    auto button = [](QWidget *parent, const char *name, const char *caption, QLayout *into) {
        auto *b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        into->addWidget(b);
        return b;
    };
    auto list = [](QWidget *parent, const char *name) {
        auto *l = new QTreeWidget(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setRootIsDecorated(false);
        return l;
    };

    // Statement of Account: lists, totals, statement buttons, the visit fields.
    {
        QWidget *page = pages[0];
        auto *g = new QGridLayout(page);
        auto *charges = list(page, "lvwCharges");
        charges->setHeaderLabels({QStringLiteral("Department"), QStringLiteral("Amount"), QStringLiteral("PHIC"), QStringLiteral("Excess")});
        // Charges take columns 0 to 2 and payments columns 3 and 4 of the same row.
        g->addWidget(charges, 0, 0, 1, 3);
        auto *payments = list(page, "lvwPayments");
        payments->setHeaderLabels({QStringLiteral("OR #"), QStringLiteral("Amount"), QStringLiteral("Date")});
        g->addWidget(payments, 0, 3, 1, 2);
        // Headers from column 1 are right-aligned for amounts, except the payments' Date column
        // (2), which is left-aligned.
        for (QTreeWidget *l : {charges, payments})
            for (int c = 1; c < l->columnCount(); ++c)
                l->headerItem()->setTextAlignment(c, c == 2 && l == payments ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        auto *totals = new QGridLayout;
        totals->addWidget(new QLabel(QStringLiteral("TOTAL CHARGES"), page), 0, 0);
        for (const char *name : {"txtAmountCharges", "txtPHICCharges", "txtExcessCharges"})
            totals->addWidget(addBox(page, QString::fromLatin1(name)), 0, totals->count());
        totals->addWidget(new QLabel(QStringLiteral("TOTAL PAYMENTS"), page), 0, 4);
        totals->addWidget(addBox(page, QStringLiteral("txtAmountPayments")), 0, 5);
        const std::pair<const char *, const char *> summary[] = {{"TOTAL CHARGES", "txtTotalCharges"},   {"TOTAL MEDICARE", "txtTotalMedicare"},
                                                                 {"TOTAL PAYMENTS", "txtTotalPayment"},  {"TOTAL HOSP. BILL", "txtTotalHospBill"},
                                                                 {"AMOUNT DUE", "txtTotalDue"}};
        int at = 0;
        // Three pairs to a row from row 1: at 0 to 2 fill row 1, and at 4 (AMOUNT DUE) lands on
        // row 2 with its label in column 2 and its box in column 3.
        for (const auto &[caption, name] : summary) {
            totals->addWidget(new QLabel(QString::fromLatin1(caption), page), 1 + at / 3, (at % 3) * 2);
            totals->addWidget(addBox(page, QString::fromLatin1(name)), 1 + at / 3, (at % 3) * 2 + 1);
            ++at;
        }
        g->addLayout(totals, 1, 0, 1, 5);
        auto *statementBar = new QHBoxLayout;
        // Runs 1 to 6 so button names are indexed from 1, while the table is read from 0.
        for (int i = 1; i <= 6; ++i) {
            const StatementEntry &e = kStatementButtons[i - 1];
            auto *b = new ui::FlatButton(indexed("cmdStatementOfAccounts", i), QString::fromLatin1(e.caption), page);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setDropDownStyle(true);
            statementBar->addWidget(b);
            const QString menuName = QString::fromLatin1(e.menu);
            // The menu name is copied into the lambda, and the menu pops up at the button's
            // drop-down point.
            connect(b, &ui::FlatButton::dropDown, this, [this, menuName, b] { menu(menuName)->popup(b->dropDownPoint()); });
        }
        auto *refresh = new QPushButton(QStringLiteral("R&efresh"), page);
        // The constructor wires cmdRefresh by this name.
        refresh->setObjectName(QStringLiteral("cmdRefresh"));
        statementBar->addWidget(refresh);
        statementBar->addStretch(1);
        g->addLayout(statementBar, 2, 0, 1, 5);

        auto *options = new QGroupBox(page);
        // Named like the frameOn frames, so the tab-0 enabling in ShowTab and SSTab1_Click covers
        // only this box, not the lists.
        options->setObjectName(QStringLiteral("FraOptions(0)"));
        auto *o = new QGridLayout(options);
        o->addWidget(new QLabel(QStringLiteral("CREDIT LIMIT"), options), 0, 0);
        // wireVisitDialogs later makes this box editable and saves it on Enter or on leaving.
        auto *credit = addBox(options, QStringLiteral("txtCreditLimit"));
        o->addWidget(credit, 0, 1);
        addConsolidatedNumber(o, options, QStringLiteral("Consolidated with Adm Number"), 1, 0);
        g->addWidget(options, 3, 0, 1, 2);

        // applySwitches hides this box for every client but RUF.
        auto *phic = new QCheckBox(QStringLiteral("Exclude PHIC (Summary of Accounts)"), page);
        phic->setObjectName(QStringLiteral("chkPHICOptional"));
        g->addWidget(phic, 3, 2);
        auto *marks = new QHBoxLayout;
        addStayMarks(marks, page, {0, 1, 2});
        marks->addStretch(1);
        g->addLayout(marks, 3, 3, 1, 2);
        auto *pf = new QGroupBox(QStringLiteral("PROFESSIONAL FEES"), page);
        auto *p = new QGridLayout(pf);
        auto *grdPF = new ui::BillGrid(QStringLiteral("grdPF"), pf);
        p->addWidget(grdPF, 0, 0, 1, 4);
        p->addWidget(new QLabel(QStringLiteral("TOTAL PROFESSIONAL FEES"), pf), 1, 0);
        int pfCol = 1;
        for (const char *name : {"txtAmountPF", "txtPHICPF", "txtExcessPF"})
            p->addWidget(addBox(pf, QString::fromLatin1(name)), 1, pfCol++);
        g->addWidget(pf, 4, 0, 1, 5);
    }
    // HBPS.
    buildHbpsTab(frameOn(pages[1], 1));
    // Transaction Entry.
    {
        // entryGridShown tests this frame's visibility.
        QGroupBox *frame = frameOn(pages[2], 2);
        auto *g = new QGridLayout(frame);
        auto *mode = new QLabel(frame);
        // Starts blank; openTransactionEntry writes the entry mode here.
        mode->setObjectName(QStringLiteral("Label1(1)"));
        g->addWidget(mode, 0, 0);
        auto *entryGrid = new ui::FlexGrid(frame);
        entryGrid->setObjectName(QStringLiteral("grdRevenueEntry"));
        g->addWidget(entryGrid, 1, 0, 1, 2);
        // Parented to the grid and left out of the layout, and it starts hidden.
        auto *entry = new QLineEdit(entryGrid);
        entry->setObjectName(QStringLiteral("txtRevenueEntry"));
        entry->setVisible(false);
        g->addWidget(new QLabel(QStringLiteral("Total"), frame), 2, 0);
        g->addWidget(addBox(frame, QStringLiteral("txtGross")), 2, 1);
        auto *row = new QHBoxLayout;
        button(frame, "cmdRedeem", "Redeem P&oints", row);
        button(frame, "cmdRedeemDL", "Doctor's Poi&nts", row);
        // Hidden at start; Update Bill shows it as Vat-Exempt for GOSPA, and Adjust Bill hides it
        // again.
        button(frame, "cmdRUVCompute", "RUV Comput&ation", row)->setVisible(false);
        button(frame, "cmdDiscount", "Compu&te Discount", row);
        button(frame, "cmdPackage", "&Package Entry", row);
        button(frame, "cmdSpecialProcedure", "Spec&ial Procedure", row);
        // Disabled at start; client FROTEN also hides it.
        button(frame, "cmdDeleteDoctor", "Delete &Medical Transaction", row)->setEnabled(false);
        button(frame, "cmdUpdateBill", "&Save", row);
        button(frame, "cmdCancel", "&Cancel", row);
        g->addLayout(row, 3, 0, 1, 2);
    }
    // Discount Computation.
    m_discountTab = new DiscountTab(*this, pages[3]);
    // applySwitches hides this tab for every client but VELK.
    buildConfirmationTab(pages[4]);
}

} // namespace outpatient
