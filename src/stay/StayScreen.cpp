#include "StayScreen.h"

#include "StayRoutines.h"

#include "core/BillState.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/MessageBox.h"
#include "statements/StatementCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace inpatient {

namespace {

db::Connection &connection() { return core::userConnection(); }

QString indexed(const char *name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

using statements::ReceivableRow;
using statements::ScreenKind;

// The values the statement commands read from a billing screen, and write back to it: the boxes
// both screens name alike and the stay header.
class StaySource : public statements::StatementSource {
public:
    explicit StaySource(StayScreen &screen) : m_screen(screen) {}

    ScreenKind kind() const override { return m_screen.kind(); }
    QString IDNum() const override { return m_screen.IDNum(); }
    QString HospNum() const override { return m_screen.hospNum(); }
    QString txtIDNum() const override { return text("txtIDNum"); }
    QString txtHospNum() const override { return text("txtHospNum"); }
    QString AccountNum() const override
    {
        QLineEdit *account = m_screen.box(QStringLiteral("txtAccount"));
        return account ? account->property("Tag").toString() : QString();
    }
    QString AccountName() const override { return m_screen.AccountCompany; }
    // The out-patient statements print the account as name and number, whatever its box shows.
    QString txtAccount() const override { return in() ? text("txtAccount") : StatementSource::txtAccount(); }
    QString PatientName() const override { return m_screen.PatientFullName; }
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
    QString MedicareType() const override { return label("lblMedicareType(0)"); }
    QString ControlNum() const override { return label("lblControlNum"); }
    QString TotalHospBill() const override { return text("txtTotalHospBill"); }
    QString StartDate() const override { return m_screen.StartDate(); }
    void setStartDate(const QString &date) override { m_screen.setStartDate(date); }
    QString EndDate() const override { return m_screen.EndDate(); }
    void setEndDate(const QString &date) override { m_screen.setEndDate(date); }
    ReceivableRow Receivable(int index) const override
    {
        if (index < 0 || index >= statements::ReceivableRows)
            return {};
        const auto slot = size_t(index);
        return {m_screen.CompanyAccounts[slot], m_screen.CompanyNames[slot], m_screen.CompanyAmounts[slot]};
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
    bool in() const { return m_screen.kind() == ScreenKind::InPatient; }
    QString text(const char *name) const { return m_screen.boxText(QString::fromLatin1(name)); }
    QString label(const char *name) const
    {
        QLabel *l = m_screen.control<QLabel>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }

    StayScreen &m_screen;
};

} // namespace

StayScreen::StayScreen(statements::ScreenKind kind, QWidget *parent) : QWidget(parent), m_kind(kind) {}

StayScreen::~StayScreen() { delete m_statements; }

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

ui::FlatButton *StayScreen::optionButton(int index) const { return findChild<ui::FlatButton *>(indexed("cmdOption", index)); }

ui::FlatButton *StayScreen::statementButton(int index) const
{
    return findChild<ui::FlatButton *>(indexed("cmdStatementOfAccounts", index));
}

QMenu *StayScreen::menu(const QString &name) const { return findChild<QMenu *>(name + QStringLiteral("_menu")); }

QAction *StayScreen::menuItem(const QString &name) const { return findChild<QAction *>(name); }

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
        if (QLatin1String(i.caption) == QLatin1String("-"))
            menu->addSeparator();
        else
            menu->addAction(QString::fromLatin1(i.caption))->setObjectName(QString::fromLatin1(i.name));
    }
}

void StayScreen::buildStatementMenus()
{
    const bool in = m_kind == ScreenKind::InPatient;
    // Hidden at design; shown for one client at load.
    menuItem(QStringLiteral("mnuRequestRefund"))->setVisible(false);
    // F11 runs the refund voucher through the key handler; the item only shows the key.
    menuItem(QStringLiteral("mnuRefundVoucher"))->setShortcut(QKeySequence(Qt::Key_F11));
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
    addMenu(in ? "mnuSOAPackageHead" : "mnuSOAPackage", "SOA Package", {{"mnuSOAPackage1", "Format 1"}, {"mnuSOAPackage2", "Format 2"}});
    addMenu("mnuHMO", "HMO", {{"mnuItemized", "Itemized"}, {"mnuDepartmental", "Departmental"}});
    addMenu("mnuUtilities", "Utilities", {{"mnuCalculator", "Calculator"}});
}

// ---- loading and unloading ----------------------------------------------------------------------

void StayScreen::selectFirstTab()
{
    if (!m_loaded)
        Form_Load();
    ShowTab(0);
}

void StayScreen::unloadScreen()
{
    Form_Unload();
    auto leave = std::move(m_leaveRegistry);
    m_leaveRegistry = nullptr;
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    frame->hide();
    frame->deleteLater();
    if (leave)
        leave();
}

void StayScreen::closeEvent(QCloseEvent *event)
{
    // The close box: the same unload as every other route.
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
        const int button = keyCode == 116 || keyCode == 121 ? 4 : 1;
        const bool direct = keyCode == 120 || keyCode == 121;
        keyCode = 48;
        if (!m_tabs->isTabEnabled(0))
            return true;
        DirectPrintSOA = direct;
        cmdStatementOfAccounts_Click(button);
        return true;
    }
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

bool StayScreen::optionOn(int index) const
{
    ui::FlatButton *b = optionButton(index);
    return b && b->isEnabledTo(this);
}

bool StayScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_loaded || m_unloaded)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || (target != this && !isAncestorOf(target)))
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (previewKey(target, key))
        return true;
    if (key < Qt::Key_F1 || key > Qt::Key_F12)
        return false;
    int code = 112 + (key - Qt::Key_F1);
    const int before = code;
    ui::guard([&] { Form_KeyDown(code, 0); });
    // F11 keeps its code and acts once here: the menu item's own shortcut never sees it.
    return code != before || key == Qt::Key_F11;
}

void StayScreen::cmdStatementOfAccounts_Click(int index)
{
    if (ui::FlatButton *button = statementButton(index))
        button->click();  // a hidden button still presses; a disabled one does not
}

void StayScreen::mnuRefundVoucher_Click()
{
    if (QAction *item = menuItem(QStringLiteral("mnuRefundVoucher")))
        item->trigger();
}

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

void StayScreen::LoadMedicareType()
{
    db::Recordset rs = connection().execute(db::Statement("Billing..Billing_GetMedicareType ?").arg(boxText(QStringLiteral("txtIDNum")).trimmed()));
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
    db::Recordset rs = connection().execute(db::Statement(m_kind == ScreenKind::InPatient ? admission : visit).arg(idNum));
    return rs.eof() ? QString() : rs.text(QStringLiteral("Package"));
}

// ---- the Transaction Entry grid ------------------------------------------------------------------

void StayScreen::buildChargeEntry(ChargeEntry::Screen screen)
{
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
    connect(save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdUpdateBill_Click(); }); });
}

void StayScreen::InitializeRevenueGrid() { m_chargeEntry->layout(); }
void StayScreen::moveEntryCell(int row, int col) { m_chargeEntry->moveTo(row, col); }
void StayScreen::grdRevenueEntry_EnterCell() { m_chargeEntry->enterCell(); }
void StayScreen::grdRevenueEntry_LeaveCell() { m_chargeEntry->leaveCell(); }
void StayScreen::grdRevenueEntry_RowColChange() { m_chargeEntry->rowColChange(); }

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
    entryGrid->setEnabled(true);
    entryBox->setEnabled(true);
    LastDocNum.clear();
    control<QPushButton>(QStringLiteral("cmdUpdateBill"))->setEnabled(false);
    moveEntryCell(1, 1);
    grdRevenueEntry_EnterCell();
}

void StayScreen::cmdUpdateBill_Click()
{
    appendRemark(QStringLiteral("Click Save (Transaction Entry Tab);"));
    if (!boxText(QStringLiteral("txtBillingDate")).trimmed().isEmpty()) {
        core::billedRefusal().show();
        return;
    }
    if (!m_chargeEntry->ValidateExamAmounts())
        return;
    if (!SaveCharges(EntryMode))
        return;
    ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Icon::Information, QStringLiteral("Notification"));
    enableModesAfterSave();
    EntryMode.clear();
    m_chargeEntry->leaveCell();
    control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->Clear();
    ShowTab(0);
}

void StayScreen::enableModesAfterSave()
{
    // The option buttons follow the user's rights again.
    const auto &g = core::g();
    optionButton(0)->setEnabled(g.CanUpdateBill);
    optionButton(1)->setEnabled(g.CanAdjustBill);
}

// ---- windows of other areas ----------------------------------------------------------------------

void StayScreen::openDiscountComputation(const QString &account, const core::DialogProperties &more)
{
    core::DialogProperties p = {{QStringLiteral("IDNum"), boxText(QStringLiteral("txtIDNum"))},
                                {QStringLiteral("HospNum"), boxText(QStringLiteral("txtHospNum"))},
                                {QStringLiteral("RoomNo"), boxText(QStringLiteral("txtRoom"))},
                                {QStringLiteral("Account"), account},
                                {QStringLiteral("LastName"), boxText(QStringLiteral("txtPatientName(0)"))},
                                {QStringLiteral("FirstName"), boxText(QStringLiteral("txtPatientName(1)"))},
                                {QStringLiteral("MiddleName"), boxText(QStringLiteral("txtPatientName(2)"))}};
    core::openDialog(QStringLiteral("frmDiscountComputation"), p + more, core::OpenMode::Modal);
}

void StayScreen::openPackageEntry(const QString &account, const core::DialogProperties &more)
{
    db::Recordset rs = connection().execute(db::Statement("Select Sex from Patient_Data..tbmaster Where HospNum = ?").arg(m_hospNum));
    const QString sex = rs.eof() ? QString() : rs.text(QStringLiteral("Sex"));
    core::DialogProperties p = {{QStringLiteral("IDNum"), boxText(QStringLiteral("txtIDNum"))},
                                {QStringLiteral("Gender"), sex},
                                {QStringLiteral("Room"), boxText(QStringLiteral("txtRoom"))},
                                {QStringLiteral("HospNum"), boxText(QStringLiteral("txtHospNum"))},
                                {QStringLiteral("AccountNum"), account}};
    core::openDialog(QStringLiteral("frmPackageEntry"), p + more, core::OpenMode::Modeless);
}

// ---- doctor-fee deletion and loyalty points -------------------------------------------------------

void StayScreen::cmdDeleteDoctor_Click()
{
    const auto &g = core::g();
    appendRemark(QStringLiteral("Click Delete Medical Transaction (Transaction Entry Tab);"));
    if (ui::msgBox(QStringLiteral("This action cannot be undone. Are you sure?"), ui::Buttons::YesNo, ui::Icon::Critical,
                   QStringLiteral("Warning!"), 1)
        != ui::Answer::Yes)
        return;
    auto *button = control<QPushButton>(QStringLiteral("cmdDeleteDoctor"));
    if (!DeleteDoctorTransactions()) {
        ui::msgBox(QStringLiteral("No Record was deleted."));
        button->setEnabled(false);
        return;
    }
    ui::msgBox(QStringLiteral("Medical Transaction(s) has successfully been deleted."));
    // The mode buttons follow the user's rights, as after Cancel.
    optionButton(0)->setEnabled(g.CanUpdateBill);
    optionButton(1)->setEnabled(g.CanAdjustBill);
    button->setEnabled(false);
    EntryMode.clear();
    control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->Clear();
    ShowTab(0);
}

bool StayScreen::DeleteDoctorTransactions()
{
    // The in-patient screen stops at a paid doctor; the out-patient screen passes over it.
    const PaidDoctor paid = m_kind == ScreenKind::InPatient ? PaidDoctor::StopRun : PaidDoctor::SkipDoctor;
    return inpatient::DeleteDoctorTransactions(*control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry")), m_idNum, paid);
}

void StayScreen::RedeemLoyaltyPoints(const QString &loyaltyCode)
{
    LoyaltyStay stay;
    stay.patientType = m_kind == ScreenKind::InPatient ? QStringLiteral("I") : QStringLiteral("O");
    stay.idNum = boxText(QStringLiteral("txtIDNum"));
    stay.hospNum = boxText(QStringLiteral("txtHospNum"));
    stay.room = boxText(QStringLiteral("txtRoom"));
    stay.adjust = EntryMode == QLatin1String("ADJUST BILL");
    stay.showServices = m_kind == ScreenKind::OutPatient;
    inpatient::RedeemLoyaltyPoints(loyaltyCode, stay);
}

void StayScreen::wireStatements()
{
    // The statement printing wires the statement buttons and menu items by their names.
    m_statementSource = std::make_unique<StaySource>(*this);
    m_statements = new statements::StatementCommands(*m_statementSource, statements::engineReports(), this);
    m_statements->connect(this);
}

} // namespace inpatient
