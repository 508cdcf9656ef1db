/*
 * Builds and runs the program's MDI main window: the menu bar from the main menu tree, a toolbar
 * with a Reports drop-down and a hidden pharmacy notice button, a row of notice panels, and the
 * polling timers. Menu entries, menus and buttons are found again by object name, through
 * m_entries, m_menus and findChild. Most commands go through runCommand, which looks the control
 * up in the dialogCommands table and opens its window. GetSelectedData copies the row selected in
 * the patient finder into the global selection that the transfer, HMO and consolidation commands
 * read. MDIForm_Load does the work that depends on the user and the client, and only it starts the
 * timers; MDIForm_Unload saves the printer and the window placement once.
 */
#include "frmMain.h"

#include "platform/ui/FlatButton.h"

#include "core/BillState.h"
#include "core/BillingScreens.h"
#include "core/Calculator.h"

#include "MenuTree.h"
#include "ReportMenus.h"
#include "finder/frmLookUp.h"
#include "core/Dialogs.h"
#include "core/ApprovalPrompts.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/Registry.h"
#include "core/Rights.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <optional>

namespace shell {

namespace {

// The window's base caption; updateTitle appends the maximized child's title to it.
const QString kTitle = QStringLiteral(" QUARIX - BILLING SYSTEM");
// Where the window's size and place at exit are kept.
const QString kPlacement = QStringLiteral("MainWindow");
// Printer names stored in the global PrinterName and compared exactly by checkPrinterMenu.
const QString kHpLaserJet = QStringLiteral("hp LaserJet 1320");
const QString kEpson = QStringLiteral("Epson FX-2180");
const QString kOtherPrinter = QStringLiteral("OtherPrinter");

// One toolbar entry. The key is both the action's Key property and the string that
// Toolbar1_ButtonClick matches on.
struct ToolbarButton {
    const char *key;  // nullptr: a separator
    const char *tip;
    QStyle::StandardPixmap icon;
    const char *shortcut;  // named in the tip
};

// Table order is toolbar order. Separator rows carry a null key, so their other fields are never
// read.
const ToolbarButton kToolbar[] = {
    {"Verification", "Verification", QStyle::SP_DialogApplyButton, "Ctrl+Shift+V"},
    {"Reports", "Reports", QStyle::SP_FileDialogDetailedView, "Ctrl+Shift+R"},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
    {"Discharge", "Discharge All Out Patients", QStyle::SP_DialogCloseButton, "Ctrl+Shift+D"},
    {"NoCredit", "Patients with balance higher than credit limit", QStyle::SP_MessageBoxWarning, "Ctrl+Shift+L"},
    {"RoomRates", "Room Rates", QStyle::SP_DirHomeIcon, "Ctrl+Shift+O"},
    {"DischargeStatus", "Discharge Notice Status", QStyle::SP_FileDialogInfoView, "Ctrl+Shift+S"},
    {"Consolidate", "Consolidate In Patient and OPD Charges", QStyle::SP_ArrowDown, "Ctrl+Shift+C"},
    {"Unconsolidate", "Unconsolidate OPD and InPatient Charges", QStyle::SP_ArrowUp, "Ctrl+Shift+X"},
    {nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
    {"AcctTransfer", "Partition Account", QStyle::SP_BrowserReload, "Ctrl+Shift+P"},
    {"keyPaymentRequest", "Request for Additional Partial Payment", QStyle::SP_DialogSaveButton, "Ctrl+Shift+Q"},
};

// The Reports button's drop-down: text and key.
const std::pair<const char *, const char *> kReportsDropDown[] = {
    {"Patient's Account Status", "AccountStatus"},
    {"Discharges With Open Bills", "Discharges"},
    {"Personal Accounts With Balances", "PersonalAccounts"},
    {"List of Admissions With Closed Bills", "Admissions"},
    {"List of Discharges for the Day", "DischargesForTheDay"},
    {"List of Daily Census", "DailyCensus"},
};

// The menu entry whose handler each drop-down key runs.
const std::pair<const char *, const char *> kDropDownHandlers[] = {
    {"AccountStatus", "mnuPatientAccountStatus"}, {"Discharges", "mnuDischargesWithOpenBills"},
    {"PersonalAccounts", "mnuPersonalAccounts"},  {"Admissions", "mnuAdmissions"},
    {"DischargesForTheDay", "mnuDischarges"},     {"DailyCensus", "mnuDailyCensus"},
};

// The notice button's highlight; it is also the first shade in blinkColour's palette.
const QColor kNoticeYellow(255, 255, 192);

// A window opened by a menu entry or notice button: its properties in the order they are set,
// whether the command waits for it, and the save made in it, whose right opens it (none: it opens
// for everyone).
struct DialogCommand {
    // Object name of the menu entry or tool button that runs the command, looked up by
    // wireCommands and runCommand.
    const char *control;
    // Window name handed to core::openDialog.
    const char *window;
    core::DialogProperties properties;
    core::OpenMode mode;
    std::optional<core::Save> save = std::nullopt;
};

// Built once. runCommand takes the first row whose control matches.
const std::vector<DialogCommand> &dialogCommands()
{
    using M = core::OpenMode;
    static const std::vector<DialogCommand> commands = {
        {"mnuVerification", "frmVerification", {}, M::Modal},
        {"mnuSubAllocationOfPayment", "frmShowAllocation", {{QStringLiteral("FormType"), QStringLiteral("P")}}, M::Modal, core::Save::UpdateBill},
        {"mnuAdjustmentCorrection", "frmShowAllocation", {{QStringLiteral("FormType"), QStringLiteral("A")}}, M::Modal, core::Save::UpdateBill},
        {"mnuUserSettings", "frmUserSettings", {{QStringLiteral("FormType"), QStringLiteral("BILLING")}}, M::Modeless},
        {"mnuPatientAccountStatus", "frmAccountStatusReport", {}, M::Modal},
        {"mnuiListofOverstayingPatients", "frmListOfOverStayingPatients", {}, M::Modal},
        {"mnuCert", "frmCertificate", {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(1)}}, M::Modal},
        {"mnuMRIProc", "frmCertificate", {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(2)}}, M::Modal},
        {"mnuRoom", "frmAdmCertificate", {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(3)}}, M::Modeless},
        {"mnuPharmacy", "frmAdmCertificate", {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(4)}}, M::Modeless},
        {"mnuBuildCoMaker", "frmCoMakerEntry", {}, M::Modal},
        {"mnuClearance", "frmClearanceTime", {}, M::Modal},
        {"mnuUserLogs", "frmPassEntry", {}, M::Modal},
        {"cmdCommunication", "frmCommunication", {}, M::Modal, core::Save::Hbps},
        {"cmdConsolidate", "frmForConsolidation", {}, M::Modeless, core::Save::Consolidation},
        {"cmdNotice", "frmNoticePharmacy", {}, M::Modal},
    };
    return commands;
}

// Sets only the Button role of the widget's palette; backColour reads that same role back.
void setBackColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
}

// The application-wide button colour, which tmrNotice_Timer toggles against to make the notice
// flash.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

} // namespace

// The order of construction matters. The workspace is registered with reports and dialogs first.
// buildMenus fills m_entries before ReportMenus looks its entries up. wireCommands runs last
// because it finds the cmdCommunication, cmdConsolidate and cmdNotice buttons made by buildToolbar
// and buildPanels.
frmMain::frmMain(QWidget *parent) : QMainWindow(parent), m_workspace(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    m_workspace->setObjectName(QStringLiteral("MDIWorkspace"));
    // A window opened over the maximized finder or screen keeps its own size.
    m_workspace->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A child window larger than the workspace (a small screen) is reached by scrolling.
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_workspace);
    // Modeless report viewers open as child windows here.
    reports::setWorkspace(m_workspace);
    core::setDialogWorkspace(m_workspace);
    // Dialogs call back through this when the main window becomes active again, which re-applies
    // the verification and report rights.
    core::setMainWindowActivate([this] { FormActivate(); });
    buildMenus();
    // Owned by this window through Qt's parent; no pointer is kept.
    new ReportMenus(this);
    buildToolbar();
    buildPanels();
    buildTimers();
    wireCommands();
    // Starting size only; showAsLastLeft later restores the saved geometry or maximizes the
    // window.
    resize(1024, 720);
}

frmMain::~frmMain()
{
    // Cleared first so that nothing calls FormActivate on a window being destroyed.
    core::setMainWindowActivate(nullptr);
    // The child windows going with the window change no menu bar.
    disconnect(m_workspace, nullptr, this, nullptr);
    for (QMdiSubWindow *sub : m_workspace->subWindowList())
        disconnect(sub, nullptr, this, nullptr);
    disconnect(this, &QWidget::windowTitleChanged, this, nullptr);
    // Leaves updateTitle returning early for any title change emitted while the children are torn
    // down.
    m_titling = true;
}

// Entries are processed in tree order, and a parent must come before its children, because
// parentMenu is looked up among the menus made so far. Every action gets the entry's name, so
// m_entries, menuEntry and the rights code can find it.
void frmMain::buildMenus()
{
    for (const MenuEntry &e : mainMenuTree()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        const QString parentName = QString::fromLatin1(e.parent);
        // An unknown parent name gives a null parent menu.
        QMenu *parentMenu = parentName.isEmpty() ? nullptr : m_menus.value(parentName);
        // An entry is a submenu when some later entry names it as parent.
        const bool isSubmenu = std::any_of(mainMenuTree().begin(), mainMenuTree().end(),
                                           [&](const MenuEntry &o) { return name == QLatin1String(o.parent); });
        QAction *action = nullptr;
        // A caption of a single dash becomes a separator in the parent menu.
        if (caption == QLatin1String("-")) {
            action = parentMenu->addSeparator();
        } else if (parentName.isEmpty() && !isSubmenu) {
            action = menuBar()->addAction(caption);
        } else if (isSubmenu || parentName.isEmpty()) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name + QStringLiteral("_menu"));
            m_menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu->addAction(caption);
        }
        action->setObjectName(name);
        if (e.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        // Entries hidden here can still be shown later by applyClientRules or by the rights code.
        if (e.hiddenAtDesign)
            action->setVisible(false);
        m_entries.insert(name, action);
    }

    // The group is exclusive, so checking one printer entry unchecks the other two.
    auto *printers = new QActionGroup(this);
    for (const char *n : {"mnuhpLaserJet", "mnuEpsonFX2180", "mnuOtherPrinter"}) {
        QAction *a = m_entries.value(QString::fromLatin1(n));
        a->setCheckable(true);
        printers->addAction(a);
    }
    connect(m_entries.value(QStringLiteral("mnuhpLaserJet")), &QAction::triggered, this, [this] { choosePrinter(kHpLaserJet); });
    connect(m_entries.value(QStringLiteral("mnuEpsonFX2180")), &QAction::triggered, this, [this] { choosePrinter(kEpson); });
    connect(m_entries.value(QStringLiteral("mnuOtherPrinter")), &QAction::triggered, this, [this] { choosePrinter(kOtherPrinter); });
    connect(m_entries.value(QStringLiteral("mnuPageSetUp")), &QAction::triggered, this, [this] { pageSetup(); });
    connect(m_entries.value(QStringLiteral("mnuCalculator")), &QAction::triggered, this, [this] { ui::guard([this] { startCalculator(); }); });
    connect(m_entries.value(QStringLiteral("mnuEditDiscountRates")), &QAction::triggered, this,
            [] { ui::guard([] { core::openDialog(QStringLiteral("frmDiscountRates")); }); });
    // Closing goes through closeEvent, which closes the child windows first.
    connect(m_entries.value(QStringLiteral("mnuExit")), &QAction::triggered, this, &QWidget::close);
    // The list of open windows is rebuilt each time the Window menu is about to show.
    connect(m_menus.value(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this, &frmMain::updateWindowMenu);
    // Both slots run on every activation: one swaps the child's menus into the menu bar, the other
    // tracks the active window and the title.
    connect(m_workspace, &QMdiArea::subWindowActivated, this, &frmMain::showChildMenus);
    connect(m_workspace, &QMdiArea::subWindowActivated, this, &frmMain::followActiveWindow);
    // The workspace writes a maximized child's title into the window's own; the window puts it
    // right again.
    connect(this, &QWidget::windowTitleChanged, this, &frmMain::updateTitle);
}

// A null activation, when no child is active, leaves m_lastActive as it was, so changeEvent can
// bring that child back.
void frmMain::followActiveWindow(QMdiSubWindow *active)
{
    if (active) {
        // UniqueConnection keeps repeated activations of the same child from connecting the title
        // slot more than once.
        connect(active, &QWidget::windowTitleChanged, this, &frmMain::updateTitle, Qt::UniqueConnection);
        connect(active, &QMdiSubWindow::windowStateChanged, this, &frmMain::updateTitle, Qt::UniqueConnection);
        // The finder turned to again (from a screen, by the Window menu or Ctrl+Tab) shows the
        // stays as they are now.
        const bool backToFinder = m_lookUp && active == m_lookUp->parentWidget() && m_lastActive != active;
        m_lastActive = active;
        if (backToFinder)
            m_lookUp->refreshList();
    }
    updateTitle();
}

// setWindowTitle emits windowTitleChanged, which is connected back to this slot. m_titling stops
// that recursion, and it stays set for good once the destructor has run.
void frmMain::updateTitle()
{
    if (m_titling)
        return;
    // The program's caption, and the maximized active child's after it; nothing of a window gone.
    QString title = kTitle;
    QMdiSubWindow *active = m_workspace->activeSubWindow();
    // A maximized child titled Billing gives kTitle followed by " - [Billing]". A child that is
    // hidden, not maximized or untitled adds nothing.
    if (active && active->isVisible() && active->isMaximized() && !active->windowTitle().isEmpty())
        title += QStringLiteral(" - [") + active->windowTitle() + QStringLiteral("]");
    // Returns when the title is already right, so a title equal to the current one sets nothing
    // and emits nothing.
    if (windowTitle() == title)
        return;
    m_titling = true;
    setWindowTitle(title);
    m_titling = false;
}

void frmMain::showChildMenus(QMdiSubWindow *active)
{
    // The child menu actions are held through QPointer, so actions of a child that is already
    // destroyed are skipped instead of removed.
    for (const QPointer<QAction> &a : std::as_const(m_childMenus))
        if (a)
            menuBar()->removeAction(a);
    m_childMenus.clear();
    if (!active || !active->widget())
        return;
    // The active child window's own menus stand before the Window menu.
    QAction *before = m_menus.value(QStringLiteral("mnuWindow"))->menuAction();
    // Each menu that core::windowMenus returns for the active child is inserted before the Window
    // menu and remembered for removal at the next activation.
    for (QMenu *menu : core::windowMenus(active->widget())) {
        menuBar()->insertAction(before, menu->menuAction());
        m_childMenus << menu->menuAction();
    }
}

void frmMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    for (const ToolbarButton &b : kToolbar) {
        if (!b.key) {
            m_toolbar->addSeparator();
            continue;
        }
        // Each button is named through core::toolbarButtonName(key), which is how toolbarButton
        // and the rights code find it again.
        QAction *a = m_toolbar->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(core::toolbarButtonName(QString::fromLatin1(b.key)));
        a->setProperty("Key", QString::fromLatin1(b.key));
        a->setShortcut(QKeySequence(QString::fromLatin1(b.shortcut)));
        // The tooltip names the shortcut in the platform's own notation, for example Reports
        // (Ctrl+Shift+R).
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(b.tip), a->shortcut().toString(QKeySequence::NativeText)));
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // Disabled from the start; Toolbar1_ButtonClick has no branch for Discharge.
    toolbarButton(QStringLiteral("Discharge"))->setEnabled(false);

    // The Reports button carries a drop-down of the commonest reports.
    auto *reports = new QMenu(this);
    reports->setObjectName(QStringLiteral("ReportsDropDown"));
    // Each drop-down item passes its key to Toolbar1_ButtonMenuClick, which maps it to a menu
    // entry through kDropDownHandlers.
    for (const auto &[text, key] : kReportsDropDown) {
        QAction *a = reports->addAction(QString::fromLatin1(text));
        a->setObjectName(QStringLiteral("ReportsDropDown_") + QString::fromLatin1(key));
        a->setProperty("Key", QString::fromLatin1(key));
        const QString k = QString::fromLatin1(key);
        connect(a, &QAction::triggered, this, [this, k] { Toolbar1_ButtonMenuClick(k); });
    }
    // Attaching the menu to the Reports action gives its tool button the drop-down.
    toolbarButton(QStringLiteral("Reports"))->setMenu(reports);

    // A widget, not a plain action, so its background colour can be set and toggled.
    // m_noticeAction is the toolbar's handle for it, and tmrNotice_Timer shows or hides the button
    // through that handle.
    auto *notice = new QToolButton(this);
    notice->setObjectName(QStringLiteral("cmdNotice"));
    notice->setToolTip(QStringLiteral("Pharmacy notices"));
    notice->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    notice->setAutoFillBackground(true);
    setBackColour(notice, kNoticeYellow);
    m_noticeAction = m_toolbar->addWidget(notice);
    m_noticeAction->setVisible(false);
}

void frmMain::buildPanels()
{
    auto *panels = new QToolBar(QStringLiteral("Notices"), this);
    panels->setObjectName(QStringLiteral("NoticePanels"));
    panels->setMovable(false);
    addToolBar(Qt::TopToolBarArea, panels);
    // Builds one panel from an optional flat button and a label, both hidden until showNotice
    // makes them visible; it returns the label.
    auto makePanel = [&](const char *panel, const char *button, const char *label, const char *caption) {
        auto *box = new QWidget(panels);
        box->setObjectName(QString::fromLatin1(panel));
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(2, 0, 2, 0);
        ui::FlatButton *b = nullptr;
        if (button) {
            b = new ui::FlatButton(QString::fromLatin1(button), QString(), box);
            b->setAutoRaise(false);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            b->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
            b->setAutoFillBackground(true);
            b->setVisible(false);
            layout->addWidget(b);
        }
        auto *l = new QLabel(QString::fromLatin1(caption), box);
        l->setObjectName(QString::fromLatin1(label));
        l->setVisible(false);
        layout->addWidget(l);
        if (b)
            b->setCaption(l);  // the caption clicks as the picture does
        panels->addWidget(box);
        return l;
    };
    makePanel("Picture1", "cmdCommunication", "lblCommunication", "Notice for Billing...");
    // The notice answers its key while it shows.
    auto *communication = findChild<ui::FlatButton *>(QStringLiteral("cmdCommunication"));
    // The shortcut is set on the button itself, so it answers only while the button is shown.
    communication->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    communication->setToolTip(QStringLiteral("Notice for Billing (%1)").arg(communication->shortcut().toString(QKeySequence::NativeText)));
    makePanel("Picture2", "cmdConsolidate", "lblForConsolidation", "For Consolidation...");
    // These two buttons are what Timer2 and tmrConsolidation1 make blink.
    m_communication = communication;
    m_consolidate = findChild<ui::FlatButton *>(QStringLiteral("cmdConsolidate"));
    makePanel("Picture3", nullptr, "lblVIP", "VIP");
}

QAction *frmMain::toolbarButton(const QString &key) const
{
    // Returns null for a key with no toolbar button of that name.
    return findChild<QAction *>(core::toolbarButtonName(key));
}

void frmMain::MDIForm_Load()
{
    auto &g = core::g();
    // The ComputeHMO button is added only for HMO-tabular setups. It goes at the end of the
    // toolbar, after the notice widget, and has no shortcut.
    if (g.isHMOTabular) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
        a->setObjectName(core::toolbarButtonName(QStringLiteral("ComputeHMO")));
        a->setProperty("Key", QStringLiteral("ComputeHMO"));
        connect(a, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("ComputeHMO")); });
    }
    // Rights are applied before the client rules, so a client rule's show or hide is the one that
    // stands for the entries it names.
    core::ApplyMainMenuRights(this, core::userEmployeeCode(), QStringLiteral("2"));
    checkPrinterMenu();
    applyClientRules();
    showLookUpMaximized();
    // The polls start now, so the first one comes a minute after load; the pharmacy poll stays off
    // in this edition ("DEMO").
    for (const char *t : {"Timer1", "tmrConsolidation", "Timer2", "tmrConsolidation1"})
        timer(QString::fromLatin1(t))->start();
}

// Each rule compares ClientName exactly and runs in order. A later rule for the same entry
// overrides an earlier one; an entry that one client shows is hidden again for every other client.
// Every name listed must be an entry of the menu tree.
void frmMain::applyClientRules()
{
    auto &g = core::g();
    const QString &c = g.ClientName;  // exact: case-sensitive and untrimmed
    auto hide = [this](std::initializer_list<const char *> names) {
        for (const char *n : names)
            m_entries.value(QString::fromLatin1(n))->setVisible(false);
    };
    auto show = [this](std::initializer_list<const char *> names) {
        for (const char *n : names)
            m_entries.value(QString::fromLatin1(n))->setVisible(true);
    };
    if (c != QLatin1String("GOSPA") && c != QLatin1String("RUF"))
        hide({"mnuResident", "mnuPCSO", "mnuQOR"});
    if (c == QLatin1String("GOSPA"))
        hide({"mnuQORPart2"});
    if (c != QLatin1String("TNV"))
        hide({"mnuDailyReports", "mnuMonthlyReportsIn", "mnuDailyReportsOut", "mnuMonthlyReportsOut", "mnuListOfAccountBalance"});
    if (c == QLatin1String("VELK"))
        show({"mnuBilledPatients", "mnuAcct"});
    if (c != QLatin1String("VELK"))
        hide({"mnuAcct"});
    if (c != QLatin1String("QAV") && c != QLatin1String("RUF"))
        hide({"mnuCashDiscount", "mnuCash", "mnuInpatientDailyRoomChargesAll", "mnuDispensed"});
    if (c == QLatin1String("QAV") || c == QLatin1String("RUF"))
        hide({"mnuSummaryDiscount"});
    // Besides the menu changes, one client also sets the global export flag here.
    if (c == QLatin1String("RUF"))
        g.ClientExportFlag = true;
    if (c == QLatin1String("QAV"))
        show({"mnuDoctorBusinessVolume", "mnuLOA", "mnuListNotice"});
    if (c == QLatin1String("FROTEN"))
        hide({"mnuInpatientDailyRoomCharges"});
    if (c == QLatin1String("GOSPA"))
        show({"mnuDailyCharges"});
}

void frmMain::checkPrinterMenu()
{
    const QString &p = core::g().PrinterName;
    // Any name other than the two known printers checks the Other Printer entry.
    const char *entry = p == kHpLaserJet ? "mnuhpLaserJet" : (p == kEpson ? "mnuEpsonFX2180" : "mnuOtherPrinter");
    m_entries.value(QString::fromLatin1(entry))->setChecked(true);
}

void frmMain::choosePrinter(const QString &printer)
{
    // The choice is global and is saved by MDIForm_Unload.
    core::g().PrinterName = printer;
    checkPrinterMenu();
}

void frmMain::pageSetup()
{
    // Whatever the dialog does, cancelling included, is ignored.
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgCommonDialog"));
    dialog.setWindowTitle(QStringLiteral("Page Setup"));
    ui::execModal(dialog);
}

QString frmMain::calculatorProgram() const { return core::calculatorProgram(m_calculator); }

void frmMain::startCalculator() { core::startCalculator(m_calculator); }

void frmMain::updateWindowMenu()
{
    // Earlier list actions are removed from the menu and deleted with deleteLater, because the
    // menu may still be handling events when this runs.
    QMenu *menu = m_menus.value(QStringLiteral("mnuWindow"));
    for (QAction *a : std::as_const(m_windowListActions)) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    QList<QMdiSubWindow *> windows = m_workspace->subWindowList();
    // A frame hidden with its window is no open window.
    windows.removeIf([](const QMdiSubWindow *w) { return w->isHidden(); });
    // The separator is added only when at least one window is listed, and it is removed with the
    // list next time.
    if (!windows.isEmpty())
        m_windowListActions << menu->addSeparator();
    for (QMdiSubWindow *w : windows) {
        QAction *a = menu->addAction(w->widget() ? core::windowMenuText(w->widget()) : w->windowTitle());
        a->setCheckable(true);
        // Only the active child is checked; triggering an item activates that child.
        a->setChecked(w == m_workspace->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_workspace->setActiveSubWindow(w); });
        m_windowListActions << a;
    }
}

bool frmMain::GetSelectedData()
{
    auto &g = core::g();
    // Both fields are cleared first, so a failed call leaves no stale selection for the commands
    // that read them.
    g.SelectedHospNum.clear();
    g.SelectedAdmissionNumber.clear();
    QTreeView *list = m_lookUp ? m_lookUp->list() : nullptr;
    // The selected row, not merely the current one: a row the clerk unselected is no choice.
    const QModelIndexList selected = list && list->isEnabled() ? list->selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty()) {
        ui::msgBox(QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records"),
                   ui::Icon::Information);
        return false;
    }
    // Only the first selected row is used. Column 0 gives the admission number and column 7 the
    // hospital number.
    const int row = selected.first().row();
    g.SelectedAdmissionNumber = list->model()->index(row, 0).data().toString();
    g.SelectedHospNum = list->model()->index(row, 7).data().toString();
    return true;
}

void frmMain::FormActivate()
{
    // Back to what the user's rights allow, not simply on.
    core::ApplyVerificationAndReportsRights(this, core::userEmployeeCode(), QStringLiteral("2"));
}

// Disables verification and reports in the menu and on the toolbar; FormActivate turns them back
// on according to the user's rights.
void frmMain::FormDeActivate()
{
    for (const char *n : {"mnuVerification", "mnuReports"})
        m_entries.value(QString::fromLatin1(n))->setEnabled(false);
    for (const char *k : {"Verification", "Reports"})
        toolbarButton(QString::fromLatin1(k))->setEnabled(false);
}

// The finder is created on the first call, and again whenever m_lookUp reads as null. Its frame is
// deleted when closed.
finder::frmLookUp *frmMain::lookUp()
{
    if (!m_lookUp) {
        m_lookUp = new finder::frmLookUp;
        core::setWindowMenuText(m_lookUp, QStringLiteral("Patient Finder"));
        QMdiSubWindow *sub = m_workspace->addSubWindow(m_lookUp);
        sub->setObjectName(QStringLiteral("frmLookUpWindow"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    return m_lookUp;
}

void frmMain::showLookUpMaximized()
{
    finder::frmLookUp *f = lookUp();
    // Back from a screen: the finder is the active window again, and so shows the stays as they
    // are now (a bill closed there, say).
    auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    if (!sub)
        return;
    sub->showMaximized();
    // Activating the finder runs followActiveWindow through the activation signal. When it is
    // already active, that slot is called directly, so the list still refreshes if another window
    // was in use last.
    if (m_workspace->activeSubWindow() != sub)
        m_workspace->setActiveSubWindow(sub);
    else if (m_lastActive != sub)
        followActiveWindow(sub);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The window minimized leaves its children inactive, and active again or restored the workspace
    // does not always make one active: the child in use last is made active again, in front and with
    // the keys, once the workspace is done with the event.
    const bool restored = event->type() == QEvent::WindowStateChange && !isMinimized();
    if ((event->type() == QEvent::ActivationChange && isActiveWindow()) || restored)
        QTimer::singleShot(0, this, [this] {
            ui::guard([this] {
                if (isActiveWindow() && !isMinimized() && !m_workspace->activeSubWindow() && m_lastActive && m_lastActive->isVisible())
                    m_workspace->setActiveSubWindow(m_lastActive);
            });
        });
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The child windows close first; one that refuses keeps the program open.
    m_workspace->closeAllSubWindows();
    if (!m_workspace->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Reached only when every child window has closed.
    MDIForm_Unload();
    event->accept();
}

void frmMain::showAsLastLeft()
{
    // The geometry is stored in the settings as Base64 text. If none is saved, or it cannot be
    // restored, the window opens maximized.
    const QByteArray saved = QByteArray::fromBase64(core::GetSetting(ui::programTitle(), QStringLiteral("Settings"), kPlacement).toLatin1());
    if (saved.isEmpty() || !restoreGeometry(saved))
        setWindowState(windowState() | Qt::WindowMaximized);
    show();
}

void frmMain::MDIForm_Unload()
{
    // m_unloaded makes the unload run once, whether it comes from closeEvent or elsewhere.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Each save runs in its own guard, so a failure in one does not stop the next.
    ui::guard([] { core::SaveSetting(ui::programTitle(), QStringLiteral("SettingS"), QStringLiteral("PrinterName"), core::g().PrinterName); });
    // The next start opens the window as it is left now.
    if (isVisible())
        ui::guard([this] {
            core::SaveSetting(ui::programTitle(), QStringLiteral("Settings"), kPlacement, QString::fromLatin1(saveGeometry().toBase64()));
        });
    // The unload action runs last, after both settings are written.
    if (m_unloadAction)
        ui::guard(m_unloadAction);
}

void frmMain::wireCommands()
{
    // Each control is connected as a menu entry when one has that name, otherwise as a tool button
    // of that name. A control that is neither stays unconnected.
    for (const DialogCommand &c : dialogCommands()) {
        const QString control = QString::fromLatin1(c.control);
        if (QAction *entry = m_entries.value(control))
            connect(entry, &QAction::triggered, this, [this, control] { runCommand(control); });
        else if (auto *button = findChild<QToolButton *>(control))
            connect(button, &QToolButton::clicked, this, [this, control] { runCommand(control); });
    }
}

void frmMain::Toolbar1_ButtonClick(const QString &key)
{
    // The whole dispatch runs inside ui::guard, so an error in any command is handled there.
    ui::guard([&] {
        auto &g = core::g();
        if (key == QLatin1String("Verification")) {
            runCommand(QStringLiteral("mnuVerification"));
        } else if (key == QLatin1String("NoCredit")) {
            core::openDialog(QStringLiteral("frmCashBasisPatients"), {}, core::OpenMode::Modal);
        } else if (key == QLatin1String("RoomRates")) {
            printRoomRates();
        } else if (key == QLatin1String("DischargeStatus")) {
            core::openDialog(QStringLiteral("frmDischargeNoticeStatus"), {}, core::OpenMode::Modeless);
        } else if (key == QLatin1String("Consolidate")) {
            consolidate();
        } else if (key == QLatin1String("Unconsolidate")) {
            unconsolidate();
        } else if (key == QLatin1String("AcctTransfer")) {
            // The transfer dialog opens only when a finder row is selected, and it gets that row's
            // admission and hospital numbers.
            if (GetSelectedData())
                core::openDialog(QStringLiteral("frmTransferAccount"),
                                 {{QStringLiteral("AdmissionNumber"), g.SelectedAdmissionNumber},
                                  {QStringLiteral("HospNum"), g.SelectedHospNum}},
                                 core::OpenMode::Modal);
        } else if (key == QLatin1String("keyPaymentRequest")) {
            core::openDialog(QStringLiteral("frmPaymentRequest"), {}, core::OpenMode::Modeless);
        } else if (key == QLatin1String("ComputeHMO")) {
            ShowHMOComputation();
        }
        // The Reports button's face and the disabled Discharge button run nothing.
    });
}

void frmMain::Toolbar1_ButtonMenuClick(const QString &key)
{
    // Triggering the menu entry makes a drop-down item run exactly the handler connected to that
    // entry.
    for (const auto &[k, handler] : kDropDownHandlers)
        if (key == QLatin1String(k))
            m_entries.value(QString::fromLatin1(handler))->trigger();
}

void frmMain::ShowHMOComputation()
{
    auto &g = core::g();
    // The window saves the HMO and company shares the statements print.
    if (!core::MayUserSave(core::Save::Shares))
        return;
    if (GetSelectedData())
        core::openDialog(QStringLiteral("frmSOABreakDown"),
                         {{QStringLiteral("AdmissionNumber"), g.SelectedAdmissionNumber},
                          {QStringLiteral("HospNumber"), g.SelectedHospNum}},
                         core::OpenMode::Modal);
}

void frmMain::printRoomRates()
{
    ui::Hourglass hourglass;
    reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\ListOfRoomRates.rpt"), {core::g().Address1});
    // The hourglass is restored before ShowReport, so the report does not appear under the wait
    // cursor.
    hourglass.restore();
    reports::ShowReport(false, QStringLiteral("List of Rooms"), false, false);
}

namespace {

const QString kOpdRefusal = QStringLiteral("Sorry, you are not allowed to use this option to OPD");

// True when the procedure returns at least one row for the admission.
bool isConsolidated(const QString &admission)
{
    return !core::g().CurrentUser->SQLConnection()
                .execute(db::Statement("Billing..sp_Billing_CheckIfConsolidated ?").arg(admission))
                .eof();
}

} // namespace

void frmMain::consolidate()
{
    auto &g = core::g();
    if (!GetSelectedData())
        return;
    // An admission number that IsNumeric rejects gets the OPD refusal.
    if (!core::IsNumeric(g.SelectedAdmissionNumber)) {
        ui::msgBox(kOpdRefusal, ui::Icon::Critical);
        return;
    }
    if (isConsolidated(g.SelectedAdmissionNumber)) {
        ui::msgBox(QStringLiteral("The patient has already been consolidated"), ui::Icon::Information);
        return;
    }
    core::openDialog(QStringLiteral("frmConsolidation"),
                     {{QStringLiteral("AdmissionNumber"), g.SelectedAdmissionNumber},
                      {QStringLiteral("HospNum"), g.SelectedHospNum}},
                     core::OpenMode::Modeless);
}

void frmMain::unconsolidate()
{
    auto &g = core::g();
    if (!GetSelectedData())
        return;
    if (!core::IsNumeric(g.SelectedAdmissionNumber)) {
        ui::msgBox(kOpdRefusal, ui::Icon::Critical);
        return;
    }
    if (!isConsolidated(g.SelectedAdmissionNumber)) {
        ui::msgBox(QStringLiteral("The patient was not consolidated with OPD bill!"), ui::Icon::Information);
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to unconsolidate OPD with In patient bill?"), ui::Buttons::YesNo,
                   ui::Icon::Question) == ui::Answer::No)
        return;
    // The hourglass stays up from here until each path restores it before its message.
    ui::Hourglass hourglass;
    // The stays whose bills change: the admission and the visits consolidated into it.
    QStringList stays = {g.SelectedAdmissionNumber.trimmed()};
    // The stays are gathered before the unconsolidation runs, and their billing screens are
    // refreshed only after it succeeds.
    for (db::Recordset rs = g.CurrentUser->SQLConnection().execute(
             db::Statement("select IDNum from Patient_Data..tbOutPatient where AdmNum = ?").arg(g.SelectedAdmissionNumber));
         !rs.eof(); rs.moveNext())
        stays << rs.text(QStringLiteral("IDNum")).trimmed();
    QString reason;
    bool done = false;
    try {
        done = core::UnconsolidateBill(&reason);
    } catch (const core::Refusal &refusal) {
        // Restored before the refusal shows, so the message is not under the wait cursor.
        hourglass.restore();
        refusal.show();
        return;
    }
    hourglass.restore();
    if (done) {
        ui::msgBox(QStringLiteral("In patient charges has been successfully unconsolidated with OPD charges"), ui::Icon::Information);
        core::refreshBillingScreensOf(stays);
        return;
    }
    // The database's reason follows, so the clerk knows what to mend.
    QString text = QStringLiteral("An error occurred while unconsolidating the patients");
    // With no reason from the database, only the general message shows.
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    ui::msgBox(text, ui::Icon::Critical);
}

void frmMain::runCommand(const QString &control)
{
    const auto &commands = dialogCommands();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const DialogCommand &c) { return control == QLatin1String(c.control); });
    // A control with no row in the table does nothing.
    if (it == commands.end())
        return;
    ui::guard([&] {
        const QString window = QString::fromLatin1(it->window);
        if (control == QLatin1String("mnuUserSettings") && !(core::g().CurrentUser && core::g().CurrentUser->CheckUserSettings())) {
            ui::msgBox(QStringLiteral("You are not authorized to edit USER SETTINGS."), ui::Icon::Information, QStringLiteral("Message"));
            return;
        }
        // The notice button's row is handled by cmdNotice_Click, so its table mode is not used.
        if (control == QLatin1String("cmdNotice")) {
            cmdNotice_Click();
            return;
        }
        // Read afresh as it opens, as its save reads it again.
        if (it->save && !core::MayUserSave(*it->save))
            return;
        core::openDialog(window, it->properties, it->mode);
        // After opening the pharmacy certificate window, its fraDrug frame is made visible.
        if (control == QLatin1String("mnuPharmacy")) {
            if (QWidget *w = core::openWindow(window))
                if (auto *frame = w->findChild<QWidget *>(QStringLiteral("fraDrug")))
                    frame->setVisible(true);
        }
    });
}

void frmMain::cmdNotice_Click()
{
    QTimer *notice = timer(QStringLiteral("tmrNotice"));
    // The notice poll is stopped while the modal list is open.
    notice->stop();
    // The poll comes back on even when the list fails to open.
    struct Restart {
        frmMain *main;
        QTimer *timer;
        // Runs on every way out of this method, an exception included. It polls once at once, then
        // restarts the timer.
        ~Restart()
        {
            main->tmrNotice_Timer();
            timer->start();
        }
    } restart{this, notice};
    core::openDialog(QStringLiteral("frmNoticePharmacy"), {}, core::OpenMode::Modal);
}

void frmMain::buildTimers()
{
    // Intervals are in milliseconds: 60000 is a one-minute poll and 50 is the blink step. Timers
    // are created stopped.
    const std::tuple<const char *, int, void (frmMain::*)()> timers[] = {
        {"Timer1", 60000, &frmMain::Timer1_Timer},
        {"Timer2", 50, &frmMain::Timer2_Timer},
        {"tmrConsolidation", 60000, &frmMain::tmrConsolidation_Timer},
        {"tmrConsolidation1", 50, &frmMain::tmrConsolidation1_Timer},
        {"tmrNotice", 60000, &frmMain::tmrNotice_Timer},
    };
    for (const auto &[name, interval, tick] : timers) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, tick);
    }
}

// Looks only at direct children, which are the timers buildTimers created by name.
QTimer *frmMain::timer(const QString &name) const { return findChild<QTimer *>(name, Qt::FindDirectChildrenOnly); }

// True when the procedure returns rows and false when it returns none. It gives no answer when
// there is no current user or the query throws.
std::optional<bool> frmMain::poll(const char *procedure) const
{
    // A poll that fails (lost connection, missing procedure) leaves everything as it was and says
    // nothing: the next tick tries again.
    auto *user = core::g().CurrentUser;
    if (!user)
        return std::nullopt;
    try {
        return !user->SQLConnection().execute(db::Statement(procedure)).eof();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void frmMain::showNotice(const char *button, const char *label, const char *procedure)
{
    const std::optional<bool> rows = poll(procedure);
    if (!rows)
        return;
    // The button and label show exactly when the poll found rows; a name with no widget is
    // skipped.
    for (const char *name : {button, label})
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setVisible(*rows);
}

void frmMain::Timer1_Timer() { showNotice("cmdCommunication", "lblCommunication", "Billing..sp_BILLING_CheckDischargeNotices"); }

void frmMain::tmrConsolidation_Timer()
{
    showNotice("cmdConsolidate", "lblForConsolidation", "Billing..sp_BILLING_CheckPatientsForConsolidation");
}

void frmMain::tmrNotice_Timer()
{
    const std::optional<bool> rows = poll("BILLING..spBilling_ReportTotalPharmacy");
    if (!rows)
        return;
    // No rows hides the notice button and stops here, so the colour is toggled only while it
    // shows.
    m_noticeAction->setVisible(*rows);
    if (!*rows)
        return;
    auto *notice = findChild<QToolButton *>(QStringLiteral("cmdNotice"));
    // Each tick swaps the colour: button face becomes yellow, and yellow, or any other colour,
    // becomes button face.
    setBackColour(notice, backColour(notice) == buttonFace() ? kNoticeYellow : buttonFace());
}

QColor frmMain::blinkColour(int step)
{
    static const QColor colours[] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 0}, {192, 192, 0}, {128, 128, 0}, {64, 64, 0}};
    // The step is taken mod 12. Indices 0 to 5 walk the six shades forward and 6 to 11 walk back
    // (6 gives 5, 11 gives 0), so the colour rises and falls.
    const int i = step % 12;
    return colours[i < 6 ? i : 11 - i];
}

QColor frmMain::backColour(const QWidget *button) { return button->palette().color(QPalette::Button); }

void frmMain::blink(QWidget *button)
{
    // m_blinkStep is shared by both blinking buttons, so a tick from either timer advances the
    // same counter.
    setBackColour(button, blinkColour(m_blinkStep));
    m_blinkStep = qint16((m_blinkStep + 1) % 12);
}

void frmMain::Timer2_Timer() { blink(m_communication); }

void frmMain::tmrConsolidation1_Timer() { blink(m_consolidate); }

} // namespace shell
