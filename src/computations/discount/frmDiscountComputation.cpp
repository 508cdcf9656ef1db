/*
 * Shows the stay and name of one patient and computes a single discount kind over the charges in a
 * 12-column grid. The kind, subtype, name and rate live in one function-local static Values that
 * every instance shares and that outlives the dialog; Form_Load and the resets clear parts of it.
 * The expected order is: Form_Load on first show fills the boxes and kind list, Go reads the kind,
 * loads earlier computed discounts and shows the boxes that kind needs, Compute rebuilds the grid
 * and runs ComputeDiscount, and Cancel resets everything. Kinds CF and PW use a fixed 0.2 rate and
 * show the VAT boxes; other kinds use the rate box unless the account has stored rates.
 */
#include "frmDiscountComputation.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/DiscountKinds.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace computations {

namespace {
const QString kImportant = QStringLiteral("Important");
const QString kTotalCaption = QStringLiteral("Total Computed Discount");
} // namespace

// Created on first call and shared by all windows of this class. Its fields keep their values
// after a dialog closes, until Form_Load or a reset clears them.
frmDiscountComputation::Values &frmDiscountComputation::values()
{
    static Values v;
    return v;
}

// Builds every widget. Many start hidden and are shown only by cmdGo_Click, depending on the kind.
// The grid is initialized last, so it has its header before the first show.
frmDiscountComputation::frmDiscountComputation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDiscountComputation"));
    setWindowTitle(QStringLiteral("Discount Computation"));
    resize(940, 620);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *frame4 = new QGroupBox(QStringLiteral("Admission Info"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *info = new QGridLayout(frame4);
    m_txtIDNum = addBox(frame4, info, 0, 0, QStringLiteral("Adm. #"), "txtIDNum", true);
    m_txtHospNum = addBox(frame4, info, 0, 2, QStringLiteral("Hosp. #"), "txtHospNum", true);
    m_txtRoom = addBox(frame4, info, 1, 0, QStringLiteral("Room #"), "txtRoom", true);
    m_txtAccount = addBox(frame4, info, 1, 2, QStringLiteral("Account #"), "txtAccount", true);
    top->addWidget(frame4, 1);
    auto *names = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto *nameLayout = new QGridLayout(names);
    const char *nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "txtPatientName(" + QByteArray::number(i) + ")";
        m_txtPatientName[i] = addBox(names, nameLayout, i, 0, QString::fromLatin1(nameLabels[i]), name.constData(), false);
        m_txtPatientName[i]->setReadOnly(true);
    }
    top->addWidget(names, 1);
    layout->addLayout(top);

    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("Discount Type"), this));
    m_cmbDiscount = new QComboBox(this);
    m_cmbDiscount->setObjectName(QStringLiteral("cmbDiscount"));
    m_cmbDiscount->setEditable(true);
    m_cmbDiscount->setMinimumWidth(280);
    // A typed kind is read from the text; it is not added to the list.
    m_cmbDiscount->setInsertPolicy(QComboBox::NoInsert);
    kindRow->addWidget(m_cmbDiscount);
    m_cmdGo = addButton(this, QStringLiteral("Go"), "cmdGo");
    kindRow->addWidget(m_cmdGo);
    const core::DiscountRateFrame rateFrame = core::makeDiscountRateFrame(this);
    m_fmeRate = rateFrame.frame;
    m_txtRate = rateFrame.rate;
    m_cmdRate = rateFrame.arrows;
    m_rateUp = rateFrame.up;
    m_rateDown = rateFrame.down;
    // The rate box starts read-only and is changed with the arrows; Form_Load makes it typeable
    // for one client. The validator allows digits only, so no fractional percentage can be typed.
    m_txtRate->setReadOnly(true);
    m_txtRate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_txtRate));
    m_txtRate->installEventFilter(this);
    ui::KeyPreview::keepEnter(m_txtRate);
    kindRow->addWidget(m_fmeRate);
    kindRow->addStretch(1);
    layout->addLayout(kindRow);

    auto *seniorRow = new QHBoxLayout;
    m_chkSeniorCitizen = new QCheckBox(QStringLiteral("Senior Citizen"), this);
    m_chkSeniorCitizen->setObjectName(QStringLiteral("chkSeniorCitizen"));
    m_chkSeniorCitizen->hide();
    seniorRow->addWidget(m_chkSeniorCitizen);
    m_txtSeniorCitizenID = new QLineEdit(this);
    m_txtSeniorCitizenID->setObjectName(QStringLiteral("txtSeniorCitizenID"));
    m_txtSeniorCitizenID->hide();
    m_txtSeniorCitizenID->setEnabled(false);
    // Leaving the rate box runs txtRate_Validate, which stores and applies a nonzero rate. Leaving
    // the senior ID box saves the ID under the hospital number.
    new ui::LeaveCheck(m_txtRate, [this] { return !txtRate_Validate(); });
    ui::onLeave(m_txtSeniorCitizenID, [this] { txtSeniorCitizenID_Validate(); });
    seniorRow->addWidget(m_txtSeniorCitizenID);
    m_chkVat = new QCheckBox(QStringLiteral("Include VAT"), this);
    m_chkVat->setObjectName(QStringLiteral("chkVat"));
    m_chkVat->hide();
    seniorRow->addWidget(m_chkVat);
    // Creates a hidden, read-only, right-aligned box holding 0.00. Only boxes made with shown set
    // to true are placed in the row. The others are in no layout and are only set back to 0.00 by
    // Compute and the resets.
    auto vatBox = [this, seniorRow](const char *name, bool shown) {
        auto *box = new QLineEdit(QStringLiteral("0.00"), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->hide();
        if (shown)
            seniorRow->addWidget(box);
        return box;
    };
    m_lblPH = new QLabel(QStringLiteral("PH VAT :"), this);
    m_lblPH->setObjectName(QStringLiteral("lblPH"));
    m_lblPH->hide();
    seniorRow->addWidget(m_lblPH);
    m_txtVat = vatBox("txtVat", true);
    m_lblCS = new QLabel(QStringLiteral("CS VAT :"), this);
    m_lblCS->setObjectName(QStringLiteral("lblCS"));
    m_lblCS->hide();
    seniorRow->addWidget(m_lblCS);
    m_txtCSVat = vatBox("txtCSVat", true);
    m_txtPNFVT = vatBox("txtPNFVT", false);
    m_txtNONPNFVT = vatBox("txtNONPNFVT", false);
    m_txtARSPVT = vatBox("txtARSPVT", false);
    m_txtPHSupplies = vatBox("txtPHSupplies", false);
    seniorRow->addStretch(1);
    m_txtTotalSenior = new QLineEdit(QStringLiteral("0.00"), this);
    m_txtTotalSenior->setObjectName(QStringLiteral("txtTotalSenior"));
    m_txtTotalSenior->setReadOnly(true);
    m_txtTotalSenior->setAlignment(Qt::AlignRight);
    m_txtTotalSenior->hide();
    seniorRow->addWidget(m_txtTotalSenior);
    layout->addLayout(seniorRow);

    m_lblDiscount = new QLabel(kTotalCaption, this);
    m_lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    layout->addWidget(m_lblDiscount);
    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSeniorDiscount"));
    layout->addWidget(m_grid, 1);
    m_txtEntry = new QLineEdit(this);
    m_txtEntry->setObjectName(QStringLiteral("txtEntry"));
    m_txtEntry->installEventFilter(this);
    ui::KeyPreview::keepEnter(m_txtEntry);
    m_txtEntry->hide();

    auto *totals = new QHBoxLayout;
    m_chkPerItem = new QCheckBox(QStringLiteral("Per Item"), this);
    m_chkPerItem->setObjectName(QStringLiteral("chkPerItem"));
    m_chkPerItem->hide();
    totals->addWidget(m_chkPerItem);
    auto *label1 = new QLabel(QStringLiteral("PROF. DISC.:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->hide();
    m_lblProfDiscount = label1;
    totals->addWidget(label1);
    m_txtProfDiscount = new QLineEdit(QStringLiteral("0.00"), this);
    m_txtProfDiscount->setObjectName(QStringLiteral("txtProfDiscount"));
    m_txtProfDiscount->setAlignment(Qt::AlignRight);
    m_txtProfDiscount->hide();
    totals->addWidget(m_txtProfDiscount);
    totals->addStretch(1);
    auto *label2 = new QLabel(QStringLiteral("GRAND TOTAL:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    totals->addWidget(label2);
    // Creates the three grand-total boxes, which are always visible and read-only.
    auto total = [this, totals](const char *name) {
        auto *box = new QLineEdit(QStringLiteral("0.00"), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(box);
        return box;
    };
    m_txtCharges = total("txtCharges");
    m_txtPHIC = total("txtPHIC");
    m_txtDiscount = total("txtDiscount");
    layout->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    m_cmdCompute = addButton(this, QStringLiteral("Compute"), "cmdCompute");
    m_cmdSave = addButton(this, QStringLiteral("&Save"), "cmdSaveDiscount");
    m_cmdPrint = addButton(this, QStringLiteral("Save/&Print"), "cmdPrintDiscount");
    m_cmdReprint = addButton(this, QStringLiteral("&Reprint"), "cmdReprintDiscount");
    m_cmdCancel = addButton(this, QStringLiteral("&Cancel"), "cmdCancelDiscount");
    for (QPushButton *b : {m_cmdCompute, m_cmdSave, m_cmdPrint, m_cmdReprint, m_cmdCancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    InitializeDiscountGrid();

    // Wraps a member handler in ui::guard for any sender and signal. The signal's arguments are
    // dropped, so a handler such as the senior toggle reads the box's state again itself.
    auto on = [this](auto *sender, auto signal, void (frmDiscountComputation::*handler)()) {
        connect(sender, signal, this, [this, handler] { ui::guard([this, handler] { (this->*handler)(); }); });
    };
    on(m_cmdGo, &QPushButton::clicked, &frmDiscountComputation::cmdGo_Click);
    // Enter on the kind (the box's own matching of the typed text done first) is Go; Enter in its
    // open list only picks the entry.
    connect(m_cmbDiscount->lineEdit(), &QLineEdit::returnPressed, m_cmdGo, &QPushButton::click);
    on(m_cmdCompute, &QPushButton::clicked, &frmDiscountComputation::cmdCompute_Click);
    on(m_cmdCancel, &QPushButton::clicked, &frmDiscountComputation::cmdCancelDiscount_Click);
    on(m_rateUp, &QToolButton::clicked, &frmDiscountComputation::cmdRate_UpClick);
    on(m_rateDown, &QToolButton::clicked, &frmDiscountComputation::cmdRate_DownClick);
    // A value set by the code runs the handler as a click does.
    on(m_chkSeniorCitizen, &QCheckBox::toggled, &frmDiscountComputation::chkSeniorCitizen_Click);
    connectSaving();
}

// Per Item counts as visible when the box is not explicitly hidden.
bool frmDiscountComputation::perItemVisible() const { return !m_chkPerItem->isHidden(); }

// Records the caller's choice so Form_Load, which shows Per Item for some clients, applies it
// again afterwards. The caller's choice wins whether it is made before or after the load.
void frmDiscountComputation::setPerItemVisible(bool on)
{
    m_perItemSet = true;
    m_perItemVisible = on;
    m_chkPerItem->setVisible(on);
}

void frmDiscountComputation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading runs only on the first show. The billed-on-open notice is queued with zero delay, so
    // it appears once the window is on screen.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
        // The clerk's first box is the discount's kind: the boxes above it only show the stay.
        m_cmbDiscount->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, this, [this] { ui::guard([this] { core::tellBilledOnOpen(m_idNum); }); });
    }
}

// Enter in the cell editor commits the cell. Enter in the rate box moves focus to the next widget
// instead of reaching the dialog.
bool frmDiscountComputation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_txtEntry && enter) {
            ui::guard([this] { txtEntry_Enter(); });
            return true;
        }
        if (watched == m_txtRate && enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A numeric admission number counts as in-patient; anything else counts as a visit.
bool frmDiscountComputation::isInPatient() const { return core::IsNumeric(m_txtIDNum->text()); }

// Counts whole years from the birth date to the server's date, falling back to the local date when
// the server date does not parse. Returns -1 when the patient row or birth date is missing. For
// example, born in August of year Y and checked in March of Y+60: years is first 60, but the
// birthday has not come yet, so it becomes 59.
int frmDiscountComputation::patientAge() const
{
    db::Recordset rs = connection().execute(db::Statement("Select BirthDate from Patient_Data..tbMaster where HospNum = ?").arg(m_hospNum));
    if (rs.eof() || rs.isNull(QStringLiteral("BirthDate")))
        return -1;
    const QDate born = rs.value(QStringLiteral("BirthDate")).toDateTime().date();
    core::RefreshServerDate();
    const auto server = core::parseDate(core::g().ServerDate);
    const QDate today = server ? server->date() : QDate::currentDate();
    int years = today.year() - born.year();
    if (today < born.addYears(years))
        --years;
    return years;
}

// ---- loading -----------------------------------------------------------------------------------

void frmDiscountComputation::Form_Load()
{
    // Copies the stay and name fields, set before the show, into the read-only boxes. The grid
    // stays disabled until InitializeDiscountGrid enables it again on Compute or Cancel.
    m_txtIDNum->setText(m_idNum);
    m_txtHospNum->setText(m_hospNum);
    m_txtRoom->setText(m_roomNo);
    m_txtAccount->setText(m_account);
    m_txtPatientName[0]->setText(m_lastName);
    m_txtPatientName[1]->setText(m_firstName);
    m_txtPatientName[2]->setText(m_middleName);
    m_grid->setEnabled(false);
    m_fmeRate->show();
    // Clears the shared kind so a kind left by an earlier window does not carry over to Go or
    // Compute.
    values().DiscountKind.clear();

    const auto &g = core::g();
    QString list = QStringLiteral("3");
    // This window's own patient: under 60 (by the birth date) is not offered the senior kind.
    if (g.ClientName == QLatin1String("ZELBAR")) {
        const int age = patientAge();
        // An unknown age (-1) keeps the default list.
        if (age >= 0 && age < 60)
            list = QStringLiteral("4");
    }
    // When loadDiscountTypes returns true, Compute and Reprint start disabled.
    if (core::loadDiscountTypes(m_cmbDiscount, list)) {
        m_cmdCompute->setEnabled(false);
        m_cmdReprint->setEnabled(false);
    }
    // Per Item and the professional-discount box are shown for one client, or whenever the bill is
    // itemized for an HMO.
    const bool perItem = g.ClientName == QLatin1String("KEPO") || g.isHMOItemized;
    if (perItem) {
        m_chkPerItem->show();
        m_txtProfDiscount->show();
        m_lblProfDiscount->show();
    }
    if (m_perItemSet)
        m_chkPerItem->setVisible(m_perItemVisible);
    // For this client the rate is typed rather than stepped: the box becomes editable and the
    // arrows are hidden.
    if (g.ClientName == QLatin1String("NEKLI")) {
        m_txtRate->setReadOnly(false);
        m_cmdRate->hide();
    }
}

// ---- Go ----------------------------------------------------------------------------------------

void frmDiscountComputation::cmdGo_Click()
{
    Values &v = values();
    v.DiscountKind = core::discountKindOf(m_cmbDiscount->currentText());
    v.DiscountSubType.clear();
    for (QWidget *w : std::initializer_list<QWidget *>{m_chkSeniorCitizen, m_txtSeniorCitizenID, m_txtVat, m_txtCSVat, m_chkVat,
                                                       m_txtTotalSenior, m_lblPH, m_lblCS})
        w->hide();
    // The trimmed kind drives the empty check and the queries. The CF and PW comparisons use the
    // stored, untrimmed kind.
    const QString kind = v.DiscountKind.trimmed();
    if (kind.isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose Discount Type first."), ui::Icon::Information, kImportant);
        m_cmbDiscount->setFocus();
        return;
    }
    LoadComputedDiscounts(kind);
    ui::widenColumnsToContents(*m_grid);
    m_lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + core::discountNameOf(m_cmbDiscount->currentText()));
    if (v.DiscountKind == QLatin1String("CF")) {
        m_fmeRate->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{m_chkSeniorCitizen, m_txtSeniorCitizenID, m_txtTotalSenior, m_chkVat,
                                                           m_txtVat, m_txtCSVat, m_lblPH, m_lblCS})
            w->show();
        includeVat();
        if (core::IsSeniorCitizen(m_idNum)) {
            // Checking the box here fires chkSeniorCitizen_Click only if the box was unchecked,
            // which writes the flag back for the stay.
            m_chkSeniorCitizen->setChecked(true);
            m_txtSeniorCitizenID->setEnabled(true);
            m_txtSeniorCitizenID->setText(core::GetSeniorCitizenID(m_hospNum));
            m_cmdCompute->setEnabled(true);
        } else {
            m_chkSeniorCitizen->setChecked(false);
            m_txtSeniorCitizenID->setEnabled(false);
            m_txtSeniorCitizenID->clear();
            m_cmdCompute->setEnabled(false);
        }
        return;
    }
    if (v.DiscountKind == QLatin1String("PW")) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_chkVat, m_txtVat, m_txtCSVat, m_lblCS, m_lblPH})
            w->show();
        includeVat();
        // The rate is the law's 20 %: nothing to type.
        m_fmeRate->hide();
        m_cmdCompute->setEnabled(true);
        return;
    }
    db::Recordset rates = connection().execute(
        db::Statement("BILLING..sp_Billing_LoadDiscountRates ?, ?, ?, ?").arg(kind).arg(m_account).arg("").arg(""));
    if (rates.eof()) {
        m_fmeRate->show();
        m_cmdCompute->setEnabled(true);
        m_txtRate->setFocus();
    } else {
        m_fmeRate->hide();
        m_cmdCompute->setEnabled(true);
    }
}

// A senior citizen's or PWD's VAT is exempted on both screens: the box is ticked and stays so.
void frmDiscountComputation::includeVat()
{
    // The VAT box is checked and locked. Both VAT amount boxes are enabled, but they stay
    // read-only as built.
    m_chkVat->setChecked(true);
    m_chkVat->setEnabled(false);
    m_txtVat->setEnabled(true);
    m_txtCSVat->setEnabled(true);
}

// ---- the senior-citizen flag and ID ------------------------------------------------------------

void frmDiscountComputation::chkSeniorCitizen_Click()
{
    // Runs on every state change, including those cmdGo_Click makes, and writes the flag for the
    // stay each time. The ID box is refreshed from the stored ID. Unchecking leaves Compute as it
    // was. The ID box is enabled and focused only if it was still disabled.
    const bool senior = m_chkSeniorCitizen->isChecked();
    // A visit keeps its flag on the visit, an admission on its second admission row.
    core::SetSeniorCitizen(m_idNum, isInPatient(), senior);
    m_txtSeniorCitizenID->setText(core::GetSeniorCitizenID(m_hospNum));
    if (senior)
        m_cmdCompute->setEnabled(true);
    if (!m_txtSeniorCitizenID->isEnabled()) {
        m_txtSeniorCitizenID->setEnabled(true);
        m_txtSeniorCitizenID->setFocus();
    }
}

// Saves whatever the box holds, including empty text, whenever focus leaves it.
void frmDiscountComputation::txtSeniorCitizenID_Validate() { core::SaveSeniorCitizenID(m_hospNum, m_txtSeniorCitizenID->text()); }

// ---- the rate ----------------------------------------------------------------------------------

void frmDiscountComputation::cmdRate_DownClick()
{
    // The grid is recomputed only when stepDiscountRate reports a step, using the rate as a
    // fraction (15 becomes 0.15). Unlike txtRate_Validate, the arrows do not store the rate in
    // values().
    if (core::stepDiscountRate(m_txtRate, -1))
        RecomputeDiscountTotals(core::ToDouble(m_txtRate->text()) / 100.0);
}

void frmDiscountComputation::cmdRate_UpClick()
{
    if (core::stepDiscountRate(m_txtRate, 1))
        RecomputeDiscountTotals(core::ToDouble(m_txtRate->text()) / 100.0);
}

// A rate that reads as zero returns true and changes nothing. A nonzero rate is stored as a
// fraction (12 becomes 0.12), the grid is recomputed, and the method returns false.
bool frmDiscountComputation::txtRate_Validate()
{
    const double r = core::ToDouble(m_txtRate->text());
    if (r == 0)
        return true;
    values().DiscountRate = r / 100.0;
    RecomputeDiscountTotals(values().DiscountRate);
    return false;
}

// ---- Compute, Cancel and the resets ------------------------------------------------------------

void frmDiscountComputation::cmdCompute_Click()
{
    Values &v = values();
    if (v.DiscountKind == QLatin1String("CF") && m_txtSeniorCitizenID->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Senior Citizen ID is required for this Discount."));
        return;
    }
    const QString entry = m_cmbDiscount->currentText();
    v.DiscountKind = core::discountKindOf(entry);
    v.DiscountSubType.clear();
    v.DiscountName = core::discountNameOf(entry);
    if (v.DiscountKind.isEmpty()) {
        ui::msgBox(QStringLiteral("Please select discount type."), ui::Icon::Information, kImportant);
        // With no kind, the combo goes back to its first entry and is re-enabled, and the senior
        // total is zeroed.
        ResetDiscountType();
        m_txtTotalSenior->setText(QStringLiteral("0.00"));
        v.DiscountKind.clear();
        v.DiscountName.clear();
        return;
    }
    m_cmbDiscount->setEnabled(false);
    m_cmdCompute->setEnabled(false);
    m_lblDiscount->setText(QStringLiteral("TOTAL COMPUTED ") + v.DiscountName);
    InitializeDiscountGrid();
    if (v.DiscountKind == QLatin1String("CF") || v.DiscountKind == QLatin1String("PW")) {
        v.DiscountRate = 0.2;
        // The amount shown goes; the save still takes back the kind's earlier save.
        for (QLineEdit *box : {m_txtTotalSenior, m_txtVat, m_txtCSVat, m_txtPNFVT, m_txtNONPNFVT, m_txtARSPVT, m_txtPHSupplies})
            box->setText(QStringLiteral("0.00"));
    } else {
        // This overwrites any rate stored earlier by txtRate_Validate with the box's current
        // value.
        v.DiscountRate = core::ToDouble(m_txtRate->text()) / 100.0;
    }
    ComputeDiscount(v.DiscountKind, v.DiscountRate);
    ui::widenColumnsToContents(*m_grid);
}

// Clears the grid, then returns the combo to its first entry and re-enables it, hides the rate
// frame, and finally zeroes the totals and clears the kind and the senior widgets.
void frmDiscountComputation::cmdCancelDiscount_Click()
{
    InitializeDiscountGrid();
    ResetDiscountType();
    m_fmeRate->hide();
    ResetDiscountComputation();
}

// An empty list leaves the index alone. The combo is re-enabled either way, which undoes the lock
// that Compute sets.
void frmDiscountComputation::ResetDiscountType()
{
    if (m_cmbDiscount->count() > 0)
        m_cmbDiscount->setCurrentIndex(0);
    m_cmbDiscount->setEnabled(true);
}

// Zeroes every amount box, including the cell editor. Clears the senior total's Tag and sets the
// editor's Tag to 0.00. Disables Reprint and hides the senior and VAT widgets. The rate frame is
// left as it is.
void frmDiscountComputation::ResetDiscountComputation()
{
    Values &v = values();
    m_lblDiscount->setText(kTotalCaption);
    v.DiscountKind.clear();
    v.DiscountName.clear();
    for (QLineEdit *box : {m_txtTotalSenior, m_txtVat, m_txtCSVat, m_txtPNFVT, m_txtNONPNFVT, m_txtARSPVT, m_txtPHSupplies, m_txtCharges,
                           m_txtPHIC, m_txtDiscount, m_txtEntry, m_txtProfDiscount})
        box->setText(QStringLiteral("0.00"));
    m_txtTotalSenior->setProperty("Tag", QString());
    m_txtEntry->setProperty("Tag", QStringLiteral("0.00"));
    m_txtEntry->hide();
    m_cmdReprint->setEnabled(false);
    m_chkSeniorCitizen->hide();
    m_txtSeniorCitizenID->clear();
    m_txtSeniorCitizenID->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtTotalSenior, m_chkVat, m_txtVat, m_txtCSVat, m_lblCS, m_lblPH})
        w->hide();
}

// Empties the per-fee VAT map and rebuilds the grid with 12 columns: one header row and one blank
// data row. Columns 4, 5, 7 and 8 and the three named ITEMID, LOCATIONID and WARD RATE start at
// width 0.
void frmDiscountComputation::InitializeDiscountGrid()
{
    m_feeVat.clear();
    // Enables the grid again after Form_Load disabled it.
    m_grid->setEnabled(true);
    m_grid->Clear();
    m_grid->setFixedCols(0);
    m_grid->setFixedRows(1);
    m_grid->setCols(12);
    m_grid->setRows(2);
    struct Column {
        const char *caption;
        int width;
    };
    static const Column columns[] = {{"REVENUEID ID", 700}, {"DEPARTMENT", 3500}, {"GROSS AMOUNT", 1500}, {"PHILHEALTH", 1500},
                                     {"", 0},              {"", 0},             {"DISCOUNT", 1500},     {"", 0},
                                     {"", 0},              {"ITEMID", 0},       {"LOCATIONID", 0},      {"WARD RATE", 0}};
    for (int c = 0; c < 12; ++c) {
        m_grid->setColWidth(c, columns[c].width);
        m_grid->setTextMatrix(0, c, QString::fromLatin1(columns[c].caption));
        m_grid->setTextMatrix(1, c, QString());
    }
    ui::widenColumnsToContents(*m_grid);
}

} // namespace computations
