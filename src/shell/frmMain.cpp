#include "frmMain.h"

#include "MenuTree.h"
#include "ReportMenus.h"
#include "finder/frmLookUp.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Registry.h"
#include "core/Rights.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/ui/EventGuard.h"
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
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace shell {

namespace {

const QString kHpLaserJet = QStringLiteral("hp LaserJet 1320");
const QString kEpson = QStringLiteral("Epson FX-2180");
const QString kOtherPrinter = QStringLiteral("OtherPrinter");

struct ToolbarButton {
    const char *key;  // nullptr: a separator
    const char *tip;
    QStyle::StandardPixmap icon;
};

const ToolbarButton kToolbar[] = {
    {"Verification", "Verification", QStyle::SP_DialogApplyButton},
    {"Reports", "Reports", QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"Discharge", "Discharge All Out Patients", QStyle::SP_DialogCloseButton},
    {"NoCredit", "Patients with balance higher than credit limit", QStyle::SP_MessageBoxWarning},
    {"RoomRates", "Room Rates", QStyle::SP_DirHomeIcon},
    {"DischargeStatus", "Discharge Notice Status", QStyle::SP_FileDialogInfoView},
    {"Consolidate", "Consolidate In Patient and OPD Charges", QStyle::SP_ArrowDown},
    {"Unconsolidate", "Unconsolidate OPD and InPatient Charges", QStyle::SP_ArrowUp},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"AcctTransfer", "Partition Account", QStyle::SP_BrowserReload},
    {"keyPaymentRequest", "Request for Additional Partial Payment", QStyle::SP_DialogSaveButton},
};

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent), m_workspace(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(" QUARIX - BILLING SYSTEM"));
    m_workspace->setObjectName(QStringLiteral("MDIWorkspace"));
    setCentralWidget(m_workspace);
    // Modeless report viewers open as child windows here.
    reports::setWorkspace(m_workspace);
    core::setDialogWorkspace(m_workspace);
    buildMenus();
    new ReportMenus(this);
    buildToolbar();
    buildPanels();
    for (const char *name : {"Timer1", "Timer2", "tmrConsolidation", "tmrConsolidation1", "tmrNotice"}) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
    }
    resize(1024, 720);
}

frmMain::~frmMain() = default;

void frmMain::buildMenus()
{
    for (const MenuEntry &e : mainMenuTree()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        const QString parentName = QString::fromLatin1(e.parent);
        QMenu *parentMenu = parentName.isEmpty() ? nullptr : m_menus.value(parentName);
        // An entry is a submenu when some later entry names it as parent.
        const bool isSubmenu = std::any_of(mainMenuTree().begin(), mainMenuTree().end(),
                                           [&](const MenuEntry &o) { return name == QLatin1String(o.parent); });
        QAction *action = nullptr;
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
        if (e.hiddenAtDesign)
            action->setVisible(false);
        m_entries.insert(name, action);
    }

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
    connect(m_entries.value(QStringLiteral("mnuExit")), &QAction::triggered, this, &QWidget::close);
    connect(m_menus.value(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this, &frmMain::updateWindowMenu);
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
        QAction *a = m_toolbar->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(core::toolbarButtonName(QString::fromLatin1(b.key)));
        a->setProperty("Key", QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
    }
    toolbarButton(QStringLiteral("Discharge"))->setEnabled(false);

    // The Reports button carries a drop-down of the commonest reports.
    auto *reports = new QMenu(this);
    reports->setObjectName(QStringLiteral("ReportsDropDown"));
    const std::pair<const char *, const char *> dropDown[] = {
        {"Patient's Account Status", "mnuPatientAccountStatus"}, {"Discharges With Open Bills", "mnuDischargesWithOpenBills"},
        {"Personal Accounts With Balances", "mnuPersonalAccounts"}, {"List of Admissions With Closed Bills", "mnuAdmissions"},
        {"List of Discharges for the Day", "mnuDischarges"},      {"List of Daily Census", "mnuDailyCensus"}};
    for (const auto &[text, handler] : dropDown) {
        QAction *a = reports->addAction(QString::fromLatin1(text));
        QAction *target = m_entries.value(QString::fromLatin1(handler));
        connect(a, &QAction::triggered, target, &QAction::trigger);
    }
    toolbarButton(QStringLiteral("Reports"))->setMenu(reports);

    auto *notice = new QToolButton(this);
    notice->setObjectName(QStringLiteral("cmdNotice"));
    notice->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_toolbar->addWidget(notice)->setVisible(false);
}

void frmMain::buildPanels()
{
    auto *panels = new QToolBar(QStringLiteral("Notices"), this);
    panels->setObjectName(QStringLiteral("NoticePanels"));
    panels->setMovable(false);
    addToolBar(Qt::TopToolBarArea, panels);
    auto makePanel = [&](const char *panel, const char *button, const char *label, const char *caption) {
        auto *box = new QWidget(panels);
        box->setObjectName(QString::fromLatin1(panel));
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(2, 0, 2, 0);
        if (button) {
            auto *b = new QToolButton(box);
            b->setObjectName(QString::fromLatin1(button));
            b->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
            b->setVisible(false);
            layout->addWidget(b);
        }
        auto *l = new QLabel(QString::fromLatin1(caption), box);
        l->setObjectName(QString::fromLatin1(label));
        layout->addWidget(l);
        panels->addWidget(box);
        return l;
    };
    makePanel("Picture1", "cmdCommunication", "lblCommunication", "Notice for Billing...");
    makePanel("Picture2", "cmdConsolidate", "lblForConsolidation", "For Consolidation...");
    makePanel("Picture3", nullptr, "lblVIP", "VIP")->setVisible(false);
}

QAction *frmMain::toolbarButton(const QString &key) const
{
    return findChild<QAction *>(core::toolbarButtonName(key));
}

void frmMain::MDIForm_Load()
{
    auto &g = core::g();
    core::ApplyMainMenuRights(this, g.CurrentUser ? g.CurrentUser->employeecode() : g.EmployeeCode, QStringLiteral("2"));
    checkPrinterMenu();
    applyClientRules();
    if (g.isHMOTabular) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
        a->setObjectName(core::toolbarButtonName(QStringLiteral("ComputeHMO")));
        a->setProperty("Key", QStringLiteral("ComputeHMO"));
    }
    showLookUpMaximized();
}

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
    const char *entry = p == kHpLaserJet ? "mnuhpLaserJet" : (p == kEpson ? "mnuEpsonFX2180" : "mnuOtherPrinter");
    m_entries.value(QString::fromLatin1(entry))->setChecked(true);
}

void frmMain::choosePrinter(const QString &printer)
{
    core::g().PrinterName = printer;
    checkPrinterMenu();
}

void frmMain::pageSetup()
{
    // Whatever the dialog does, cancelling included, is ignored.
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgCommonDialog"));
    dialog.setWindowTitle(QStringLiteral("Page Setup"));
    ui::execModal(dialog);
}

QString frmMain::calculatorProgram() const
{
    if (!m_calculator.isEmpty())
        return m_calculator;
    QSettings settings(db::DatabaseSettings::settingsFilePath(), QSettings::IniFormat);
    const QString configured = settings.value(QStringLiteral("Workstation/Calculator")).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    for (const char *candidate : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc", "calc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void frmMain::startCalculator()
{
    const QString program = calculatorProgram();
    // Started as a program of its own, never through a shell, and not waited for.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        ui::msgBox(QStringLiteral("No calculator program was found on this workstation."), ui::Icon::Exclamation);
}

void frmMain::updateWindowMenu()
{
    QMenu *menu = m_menus.value(QStringLiteral("mnuWindow"));
    for (QAction *a : std::as_const(m_windowListActions)) {
        menu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const auto windows = m_workspace->subWindowList();
    if (!windows.isEmpty())
        m_windowListActions << menu->addSeparator();
    for (QMdiSubWindow *w : windows) {
        QAction *a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == m_workspace->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_workspace->setActiveSubWindow(w); });
        m_windowListActions << a;
    }
}

bool frmMain::GetSelectedData()
{
    auto &g = core::g();
    g.SelectedHospNum.clear();
    g.SelectedAdmissionNumber.clear();
    QTreeWidget *list = m_lookUp ? m_lookUp->list() : nullptr;
    QTreeWidgetItem *row = list && list->isEnabled() ? list->currentItem() : nullptr;
    if (!row) {
        ui::msgBox(QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records"),
                   ui::Icon::Information);
        return false;
    }
    g.SelectedAdmissionNumber = row->text(0);
    g.SelectedHospNum = row->text(7);
    return true;
}

void frmMain::FormActivate()
{
    // Back to what the user's rights allow, not simply on.
    auto &g = core::g();
    core::ApplyVerificationAndReportsRights(this, g.CurrentUser ? g.CurrentUser->employeecode() : g.EmployeeCode, QStringLiteral("2"));
}

void frmMain::FormDeActivate()
{
    for (const char *n : {"mnuVerification", "mnuReports"})
        m_entries.value(QString::fromLatin1(n))->setEnabled(false);
    for (const char *k : {"Verification", "Reports"})
        toolbarButton(QString::fromLatin1(k))->setEnabled(false);
}

finder::frmLookUp *frmMain::lookUp()
{
    if (!m_lookUp) {
        m_lookUp = new finder::frmLookUp;
        QMdiSubWindow *sub = m_workspace->addSubWindow(m_lookUp);
        sub->setObjectName(QStringLiteral("frmLookUpWindow"));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_lookUp, &QObject::destroyed, this, [this] { m_lookUp = nullptr; });
    }
    return m_lookUp;
}

void frmMain::showLookUpMaximized()
{
    finder::frmLookUp *f = lookUp();
    if (QWidget *sub = f->parentWidget())
        sub->showMaximized();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The child windows close first; one that refuses keeps the program open.
    m_workspace->closeAllSubWindows();
    if (!m_workspace->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

void frmMain::MDIForm_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    ui::guard([] { core::SaveSetting(ui::programTitle(), QStringLiteral("SettingS"), QStringLiteral("PrinterName"), core::g().PrinterName); });
    if (m_unloadAction)
        ui::guard(m_unloadAction);
}

} // namespace shell
