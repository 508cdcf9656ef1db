/*
 * Builds the automatic computation dialog for one patient. It holds a category grid (Actual,
 * Medicare and Patient amounts) and a doctors' fee grid. Whether the trimmed m_idNum parses as a
 * whole number decides the in-patient layout, and that choice runs through loading, computing and
 * saving. On first show, Form_Load runs guarded steps: prepare the components, lay out the grids,
 * fill types, charges and case, compute, show the saved days, then load doctors. compute and
 * AllocateDoctorBenefit rewrite the Medicare cells from rates and pools. cmdSave_Click reads the
 * grid back and hands twelve amounts to SaveActualCharges.
 */
#include "frmMedComputation.h"

#include "GridEntry.h"
#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace computations {

namespace {

// Medicare, Patient and total cells use kAmountFormat through money(). Actual charges and doctors'
// fees use kActualFormat, which has one digit place fewer. Neither format groups digits, so
// leadingAmount reads the whole value back.
const QString kAmountFormat = QStringLiteral("#########0.00");
const QString kActualFormat = QStringLiteral("########0.00");

// The case-D rates: window-level values that outlive each showing.
struct CaseDRates {
    db::Money roomAndBoard;
    db::Money drugs;
    db::Money others;
};
// A function-local static, so the rates persist across dialogs and showings. CaseTypeD overwrites
// them only when a rates row is found; until then they hold default-constructed amounts.
CaseDRates &caseD()
{
    static CaseDRates rates;
    return rates;
}

// The module-wide components; one is created anew when its reference is empty.
template <typename Component>
Component &component(Component *&reference)
{
    // Each Component type has one static unique_ptr. A later null reference of that type replaces
    // it, destroying the one made before. Because the reference is set to the new object, later
    // calls through the same global reuse it without reconnecting.
    if (!reference) {
        static std::unique_ptr<Component> made;
        made = std::make_unique<Component>();
        made->SetConnection(core::g().DbConnectionString);
        reference = made.get();
    }
    return *reference;
}

// Formats an amount with kAmountFormat.
QString money(db::Money value) { return core::formatNumber(value, kAmountFormat); }

// A benefit is never more than the charges of its line: the Actual text stands in for a larger one.
void capAtActual(GridEntry &grid, int row, int actualCol, int benefitCol)
{
    // Compares leading amounts, so the texts of both cells may hold anything. Example: Actual
    // "500.00" and benefit "800.00" makes the benefit cell "500.00", copied as text. An empty
    // Actual reads 0, so any positive benefit becomes empty text.
    if (leadingAmount(grid.GetText(row, actualCol)) < leadingAmount(grid.GetText(row, benefitCol)))
        grid.SetText(row, benefitCol, grid.GetText(row, actualCol));
}

// Category rows: room and board only for an in-patient.
int rowOf(bool inPatient, companions::MedCategory category) { return inPatient ? category + 1 : category; }

} // namespace

// Builds every widget by hand, then wires the signals. Each handler body runs inside ui::guard, as
// the loading steps do.
frmMedComputation::frmMedComputation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMedComputation"));
    setWindowTitle(QStringLiteral("Automatic Computation"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *fraType = new QGroupBox(QStringLiteral("Ty&pe"), this);
    fraType->setObjectName(QStringLiteral("fraType"));
    auto *typeLayout = new QVBoxLayout(fraType);
    m_cmbType = new QComboBox(fraType);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    // An editable combo box with a read-only line edit shows the type text but takes no typing;
    // the event filter blocks the keys as well.
    m_cmbType->setEditable(true);
    m_cmbType->lineEdit()->setReadOnly(true);
    typeLayout->addWidget(m_cmbType);
    top->addWidget(fraType, 2);

    auto *fraCase = new QGroupBox(QStringLiteral("Case Type"), this);
    fraCase->setObjectName(QStringLiteral("fraCaseType"));
    auto *caseLayout = new QHBoxLayout(fraCase);
    auto option = [&](const char *name, const QString &caption) {
        auto *button = new QRadioButton(caption, fraCase);
        button->setObjectName(QString::fromLatin1(name));
        caseLayout->addWidget(button);
        return button;
    };
    m_optOrdinary = option("optOrdinary", QStringLiteral("A"));
    m_optIntensive = option("optIntensive", QStringLiteral("B"));
    m_optCatastrophic = option("optCatastrophic", QStringLiteral("C"));
    m_optD = option("optD", QStringLiteral("D"));
    // Checked before the toggled handlers are connected, so this default triggers no computation.
    m_optOrdinary->setChecked(true);
    top->addWidget(fraCase, 2);

    m_fraConfinement = new QGroupBox(QStringLiteral("Confinement"), this);
    m_fraConfinement->setObjectName(QStringLiteral("fraConfinement"));
    auto *daysLayout = new QHBoxLayout(m_fraConfinement);
    // Starts at one day, so a fresh in-patient gets one day of room and board.
    m_txtDays = new QLineEdit(QStringLiteral("1"), m_fraConfinement);
    m_txtDays->setObjectName(QStringLiteral("txtDays"));
    m_txtDays->setAlignment(Qt::AlignRight);
    daysLayout->addWidget(m_txtDays);
    // Two tool buttons act as the spinner. They only rewrite txtDays, and its textChanged handler
    // then recomputes.
    auto *upDown = new QWidget(m_fraConfinement);
    upDown->setObjectName(QStringLiteral("UpDown"));
    auto *upDownLayout = new QVBoxLayout(upDown);
    upDownLayout->setContentsMargins(0, 0, 0, 0);
    upDownLayout->setSpacing(0);
    m_upButton = new QToolButton(upDown);
    m_upButton->setObjectName(QStringLiteral("UpDownUp"));
    m_upButton->setArrowType(Qt::UpArrow);
    m_downButton = new QToolButton(upDown);
    m_downButton->setObjectName(QStringLiteral("UpDownDown"));
    m_downButton->setArrowType(Qt::DownArrow);
    upDownLayout->addWidget(m_upButton);
    upDownLayout->addWidget(m_downButton);
    daysLayout->addWidget(upDown);
    daysLayout->addWidget(new QLabel(QStringLiteral("days"), m_fraConfinement));
    top->addWidget(m_fraConfinement, 1);
    layout->addLayout(top);

    auto *fraComputation = new QGroupBox(QStringLiteral("&Computation"), this);
    fraComputation->setObjectName(QStringLiteral("fraComputation"));
    auto *computeLayout = new QVBoxLayout(fraComputation);
    m_geCompute = new GridEntry(fraComputation);
    m_geCompute->setObjectName(QStringLiteral("geCompute"));
    computeLayout->addWidget(m_geCompute);
    layout->addWidget(fraComputation, 1);

    auto *fraDoctor = new QGroupBox(QStringLiteral("&Doctor's Professional Fee"), this);
    fraDoctor->setObjectName(QStringLiteral("fraDoctor"));
    auto *doctorLayout = new QVBoxLayout(fraDoctor);
    m_geDoctor = new GridEntry(fraDoctor);
    m_geDoctor->setObjectName(QStringLiteral("geDoctor"));
    // An amount typed and entered is taken with the first Enter.
    m_geCompute->setFirstValidationPending(false);
    m_geDoctor->setFirstValidationPending(false);
    doctorLayout->addWidget(m_geDoctor);
    layout->addWidget(fraDoctor, 1);

    m_mnuDoctors = new QMenu(QStringLiteral("Doctors"), this);
    m_mnuDoctors->setObjectName(QStringLiteral("mnuDoctors"));
    // The action order (Physician, Surgeon, Anesthesiologist) must match the letter lists "P",
    // "S", "A" used in the triggered handlers and in geDoctor_MouseDown, which pair them by index.
    m_mnuDoctors->addAction(QStringLiteral("Physician"))->setObjectName(QStringLiteral("mnuPhysician"));
    m_mnuDoctors->addAction(QStringLiteral("Surgeon"))->setObjectName(QStringLiteral("mnuSurgeon"));
    m_mnuDoctors->addAction(QStringLiteral("Anesthesiologist"))->setObjectName(QStringLiteral("mnuAnes"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdSave = addButton(this, QStringLiteral("&Save"), "cmdSave");
    m_cmdSave->setToolTip(QStringLiteral("Save Computation"));
    m_cmdCancel = addButton(this, QStringLiteral("&Close"), "cmdCancel");
    m_cmdCancel->setToolTip(QStringLiteral("Close Window"));
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);

    // The member type is chosen with the mouse only.
    m_cmbType->installEventFilter(this);
    // Keys reach the focused line edit, not the combo box itself, so both need the filter.
    m_cmbType->lineEdit()->installEventFilter(this);
    // Lets only digits and editing keys into the day count (see eventFilter).
    m_txtDays->installEventFilter(this);

    // activated is emitted only for the user's choice, so filling the combo in Form_Load does not
    // trigger this.
    connect(m_cmbType, &QComboBox::activated, this, [this] { ui::guard([this] { computeBenefit(); }); });
    for (QRadioButton *button : {m_optOrdinary, m_optIntensive, m_optCatastrophic, m_optD})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::guard([this] { computeBenefit(); });
        });
    // Recomputes with roomOnly set, so only the room-and-board row is rewritten from the rate,
    // unless a saved estimate exists. An invalid day text makes days() throw, and the guard
    // catches it.
    connect(m_txtDays, &QLineEdit::textChanged, this, [this] {
        ui::guard([this] {
            bool roomOnly = true;
            ComputeInPatientBenefit(roomOnly);
        });
    });
    connect(m_upButton, &QToolButton::clicked, this, [this] {
        // An empty day text reads 0, so Up gives "1".
        ui::guard([this] { m_txtDays->setText(QString::number(days() + 1)); });
    });
    connect(m_downButton, &QToolButton::clicked, this, [this] {
        ui::guard([this] {
            // Down stops at one day: 2 gives 1, while 1 and 0 stay as they are.
            const qint64 value = days();
            if (value >= 2)
                m_txtDays->setText(QString::number(value - 1));
        });
    });
    // close() goes through closeEvent and its exit question.
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });

    // Checkable so the menu can show the row's current type with a check mark.
    for (QAction *action : m_mnuDoctors->actions())
        action->setCheckable(true);
    const QList<QAction *> types = m_mnuDoctors->actions();
    const QStringList letters{QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("A")};
    for (int i = 0; i < types.size(); ++i)
        connect(types[i], &QAction::triggered, this, [this, letter = letters[i]] {
            if (m_geDoctor->Row() > 0 && m_geDoctor->Row() < m_geDoctor->Rows())
                m_geDoctor->SetText(m_geDoctor->Row(), 4, letter);
        });
    // The sharing runs once the menu has closed, chosen or not (after the chosen entry's type).
    connect(m_mnuDoctors, &QMenu::aboutToHide, this, [this] {
        // Reads the limit from the database again on every hide, then reshares both pools over all
        // rows.
        QTimer::singleShot(0, this, [this] { ui::guard([this] { AllocateDoctorBenefit(DoctorBenefitLimit()); }); });
    });
    connect(m_geDoctor, &GridEntry::EntryCompleted, this, [this] { ui::guard([this] { geDoctor_EntryCompleted(); }); });
    connect(m_geDoctor, &GridEntry::KeyDown, this, [this](int key) { ui::guard([this, key] { geDoctor_KeyDown(key); }); });
    // The shift state is ignored. The twips become pixels, which geDoctor_MouseDown maps from the
    // grid's viewport to the screen.
    connect(m_geDoctor, &GridEntry::MouseDown, this, [this](int button, int, int x, int y) {
        const QPoint at(ui::pixelsFromTwips(x), ui::pixelsFromTwips(y));
        ui::guard([this, button, at] { geDoctor_MouseDown(button, at); });
    });
    connect(m_geCompute, &GridEntry::Change, this, [this] { ui::guard([this] { geCompute_Change(); }); });
    // Setting cancel refuses the typed entry. The compute grid checks Medicare (column 2) against
    // Actual (column 1); the doctor grid checks column 3 against column 2.
    connect(m_geCompute, &grid::ctlGrid::ValidateEntry, this, [this](bool &cancel) {
        ui::guard([this, &cancel] { cancel = !benefitWithinLine(*m_geCompute, 1, 2); });
    });
    connect(m_geDoctor, &grid::ctlGrid::ValidateEntry, this, [this](bool &cancel) {
        ui::guard([this, &cancel] { cancel = !benefitWithinLine(*m_geDoctor, 2, 3); });
    });
}

frmMedComputation::~frmMedComputation() = default;

// "12345" or " 42 " counts as an in-patient; an empty id or "A12" counts as an out-patient.
bool frmMedComputation::isInPatient() const
{
    bool numeric = false;
    m_idNum.trimmed().toLongLong(&numeric);
    return numeric;
}

// These return the rates last read by CaseTypeD, shared by all dialogs.
db::Money frmMedComputation::caseDRoomAndBoard() { return caseD().roomAndBoard; }
db::Money frmMedComputation::caseDDrugs() { return caseD().drugs; }
db::Money frmMedComputation::caseDOthers() { return caseD().others; }

// Loading waits for the first show, so m_idNum and the other members set after construction are in
// place. The billed notice is queued so it appears over the shown dialog.
void frmMedComputation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        QTimer::singleShot(0, this, [this] { ui::guard([this] { core::tellBilledOnOpen(m_idNum); }); });
    }
}

void frmMedComputation::Form_Load()
{
    const bool inPatient = isInPatient();
    // Each showing starts with the exit question active and nothing saved.
    m_skipExitPrompt = false;
    m_savedEntry = false;
    m_fraConfinement->setEnabled(inPatient);
    auto &g = core::g();
    // Each step stands on its own: a failing one shows its message and the rest still load.
    ui::guard([&] { component(g.MedicareClass).ActualCharges().Prepare(m_idNum, g.EmployeeCode); });
    // Must precede any computation: compute returns at once while the grid has fewer than 4
    // columns.
    ui::guard([this] { layoutComputeGrid(); });
    ui::guard([&] {
        // The combo index doubles as the type code (index + 1), so the items must stay in the
        // order returned. The computation here runs before the Actual column is loaded; it runs
        // again once charges and case are in.
        const auto types = component(g.MedicareType).MemberTypes();
        m_cmbType->clear();
        for (const auto &type : types)
            m_cmbType->addItem(type.Description);
        if (!types.isEmpty()) {
            m_cmbType->setEditText(types.first().Description);
            m_cmbType->setCurrentIndex(0);
            computeBenefit();
        }
    });
    ui::guard([&] {
        auto &actual = component(g.MedicareClass).ActualCharges();
        // An in-patient's charges are loaded with employeeCode() and option 1; an out-patient's
        // with the global employee code and option 2.
        const QString employee = inPatient ? employeeCode() : g.EmployeeCode;
        // When loading fails, the Actual column keeps whatever it held.
        if (!actual.Load(m_idNum, employee, inPatient ? 1 : 2))
            return;
        // Room and board is category 0, so an out-patient starts at 1. rowOf shifts rows by one
        // for an in-patient: Drugs is row 2 there and row 1 for an out-patient.
        for (int c = inPatient ? 0 : 1; c < companions::MedCategoryCount; ++c) {
            const auto category = companions::MedCategory(c);
            m_geCompute->SetText(rowOf(inPatient, category), 1,
                                 core::formatNumber(actual.Amount(category), kActualFormat));
        }
    });
    ui::guard([this] {
        // The member's own case letter comes first. Its position in "OICD" picks the option: "I"
        // is index 1, giving "B". Any other text, or more than one character, leaves the option
        // unchanged.
        db::Recordset rs =
            connection().execute(db::Statement("Medicare..Medic_GetMemberCaseType ?").arg(m_idNum));
        if (!rs.eof()) {
            const QString letter = rs.text(QStringLiteral("CaseType"));
            const QString memberLetters = QStringLiteral("OICD");
            const qsizetype index = letter.size() == 1 ? memberLetters.indexOf(letter) : -1;
            if (index >= 0)
                selectCase(QString(QChar(char16_t(u'A' + index))));
        } else {
            // Without a member row, the patient's case text is passed as is. selectCase acts only
            // on "A" to "D".
            selectCase(CaseType(m_idNum));
        }
    });
    // Recomputes now that charges, type and case are all in place.
    ui::guard([this] { computeBenefit(); });
    ui::guard([this] { showSavedDays(); });
    ui::guard([this] {
        layoutDoctorGrid();
        loadDoctors();
    });
    // Widened after every loading step so the columns fit the final texts.
    ui::widenColumnsToContents(*m_geCompute->grid());
    ui::widenColumnsToContents(*m_geDoctor->grid());
}

// Row 0 is the header. An in-patient gets four category rows plus TOTAL in row 5; an out-patient
// gets three plus TOTAL in row 4. These rows must agree with rowOf and with the total rows in
// compute and geCompute_Change.
void frmMedComputation::layoutComputeGrid()
{
    const bool inPatient = isInPatient();
    GridEntry &grid = *m_geCompute;
    grid.setCols(4);
    grid.setRows(inPatient ? 6 : 5);
    grid.setFormatString(QStringLiteral("<Category |>Actual |>Medicare |>Patient"));
    QStringList labels{QStringLiteral("Drugs"), QStringLiteral("Xray/Lab/Others"), QStringLiteral("O.R.")};
    if (inPatient)
        labels.prepend(QStringLiteral("Room and Board"));
    labels << QStringLiteral("TOTAL:");
    for (int row = 1; row <= labels.size(); ++row)
        grid.SetText(row, 0, labels[row - 1]);
    // At least 400 pixels of width. The category column takes two fifths and each amount column
    // one fifth: 5000 twips gives 2000 and 1000 each.
    const int width = ui::twipsFromPixels(std::max(grid.width(), 400));
    grid.SetColWidth(0, width * 2 / 5);
    for (int col = 1; col <= 3; ++col)
        grid.SetColWidth(col, width / 5);
    // The actual charges are the ledger's and the patient's part what the benefit leaves of them.
    grid.SetColumnReadOnly(1, true);
    grid.SetColumnReadOnly(3, true);
    // labels.size() is the TOTAL row, so the clerk cannot type into the totals.
    grid.SetRowReadOnly(labels.size(), true);
    for (int col = 1; col <= 3; ++col)
        grid.SetColumnFilter(col, grid::ctlGrid::FilterSignedNumber);
    // Only the Medicare column takes typing, since columns 1 and 3 are read-only.
    grid.SetColumnMaxLength(2, 12);
    grid.SetColumnMaxLength(3, 12);
}

// Two rows: the header and one blank entry row for a first code.
void frmMedComputation::layoutDoctorGrid()
{
    GridEntry &grid = *m_geDoctor;
    grid.setCols(5);
    grid.grid()->setFixedCols(0);  // the code column takes typing
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<Code |<Doctor's Name |>Actual |>Medicare |"));
    for (int col = 0; col < 5; ++col)
        grid.SetText(1, col, QString());
    // In twips, w is a fifth of the width less 75. At 6000 twips w is 1125, so code 775, name
    // 2250, Actual and Medicare 1125 each, and type a fixed 500.
    const int w = ui::twipsFromPixels(std::max(grid.width(), 400)) / 5 - 75;
    grid.SetColWidth(0, w - 350);
    grid.SetColWidth(1, 2 * w);
    grid.SetColWidth(2, w);
    grid.SetColWidth(3, w);
    grid.SetColWidth(4, 500);
    // Name, fee and type are the program's; the code column takes typed codes and names to search.
    for (int col : {1, 2, 4})
        grid.SetColumnReadOnly(col, true);
    // Codes are taken upper-cased and at most four characters long.
    grid.SetColumnFilter(0, grid::ctlGrid::FilterUpperCase);
    grid.SetColumnMaxLength(0, 4);
    grid.SetColumnFilter(2, grid::ctlGrid::FilterSignedNumber);
    grid.SetColumnMaxLength(2, 8);
    grid.SetColumnFilter(3, grid::ctlGrid::FilterSignedNumber);
    grid.SetColumnMaxLength(3, 8);
}

// With no records, the blank entry row from layoutDoctorGrid stays. Otherwise the grid is cut to
// its header, and one row is appended per record with its fields in column order.
void frmMedComputation::loadDoctors()
{
    db::Recordset rs = connection().execute(db::Statement("Medicare..Medic_GetDoctorPF ?").arg(m_idNum));
    if (rs.eof())
        return;
    m_geDoctor->setRows(1);
    for (; !rs.eof(); rs.moveNext()) {
        const int row = m_geDoctor->Rows();
        m_geDoctor->setRows(row + 1);
        int col = 0;
        for (const char *field : {"DoctorID", "DoctorName", "Amount", "Medicare", "DocType"})
            m_geDoctor->SetText(row, col++, ui::gridText(rs.value(QString::fromLatin1(field))));
        // A loaded Medicare share larger than the fee shows the fee instead.
        capAtActual(*m_geDoctor, row, 2, 3);
    }
}

// Checking an option fires its toggled handler, which recomputes. A letter outside "A" to "D"
// changes nothing.
void frmMedComputation::selectCase(const QString &letter)
{
    if (letter == QLatin1String("A"))
        m_optOrdinary->setChecked(true);
    else if (letter == QLatin1String("B"))
        m_optIntensive->setChecked(true);
    else if (letter == QLatin1String("C"))
        m_optCatastrophic->setChecked(true);
    else if (letter == QLatin1String("D"))
        m_optD->setChecked(true);
}

// Returns the letters of "OICD", whose positions compute and showSavedDays use as the case index;
// empty only if no option is checked.
QString frmMedComputation::GetCase() const
{
    if (m_optOrdinary->isChecked())
        return QStringLiteral("O");
    if (m_optIntensive->isChecked())
        return QStringLiteral("I");
    if (m_optCatastrophic->isChecked())
        return QStringLiteral("C");
    if (m_optD->isChecked())
        return QStringLiteral("D");
    return QString();
}

// The raw CaseType text of the first row, or empty when there is none.
QString frmMedComputation::CaseType(const QString &idNum)
{
    db::Recordset rs = connection().execute(db::Statement("Medicare..Medic_GetCaseType ?").arg(idNum));
    return rs.eof() ? QString() : rs.text(QStringLiteral("CaseType"));
}

// Overwrites the shared rates only when a category-D, type-1 row exists; otherwise the earlier
// rates stay.
void frmMedComputation::CaseTypeD()
{
    db::Recordset rs = connection().execute(
        db::Statement("Select * from Medicare..tbMedRates where Category = 'D' and Type = '1'"));
    if (rs.eof())
        return;
    // A rate without a value counts as 0.
    caseD() = {rs.money(QStringLiteral("RoomAndBoard")), rs.money(QStringLiteral("Drugs")),
               rs.money(QStringLiteral("Others"))};
}

// A blank text counts as 0 days. Text that does not parse throws, and the caller's guard reports
// it.
qint64 frmMedComputation::days() const
{
    const QString text = m_txtDays->text().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw core::AppError(core::AppErrorBase + 1, QStringLiteral("frmMedComputation"), QStringLiteral("The number of days is not valid."));
    return value;
}

// A full recomputation: every row, not just room and board.
void frmMedComputation::computeBenefit()
{
    bool roomOnly = false;
    if (isInPatient())
        ComputeInPatientBenefit(roomOnly);
    else
        ComputeOutPatientBenefit(roomOnly);
}

// RoomOnly is passed on by value; compute never changes the caller's flag.
void frmMedComputation::ComputeInPatientBenefit(bool &RoomOnly) { compute(true, RoomOnly); }

void frmMedComputation::ComputeOutPatientBenefit(bool &RoomOnly) { compute(false, RoomOnly); }

void frmMedComputation::compute(bool inPatient, bool roomOnly)
{
    using companions::MedCategory;
    GridEntry &grid = *m_geCompute;
    // Signals can fire before Form_Load lays the grid out.
    if (grid.Cols() < 4)
        return;  // not laid out yet
    grid.setCol(1);
    const int first = inPatient ? companions::RoomAndBoard : companions::Drugs;
    // The row after O.R.: 5 for an in-patient, 4 for an out-patient.
    const int totalRow = rowOf(inPatient, companions::OperatingRoom) + 1;
    auto &g = core::g();
    auto &medicare = component(g.MedicareClass);
    // A saved estimate wins over the type rates. Days, case and roomOnly are then not used, and
    // the saved amounts are capped at the current charges.
    if (medicare.LoadSavedEstimate(m_idNum)) {
        // The saved benefit, within the charges the ledger holds now.
        for (int c = first; c < companions::MedCategoryCount; ++c) {
            const int row = rowOf(inPatient, MedCategory(c));
            grid.SetText(row, 2, money(medicare.EstimateBenefit(MedCategory(c))));
            capAtActual(grid, row, 1, 2);
        }
    } else {
        auto &type = component(g.MedicareType);
        // The type code is the combo index plus one, so the first type is "1". If no type is
        // selected, nothing is written or capped.
        const QString code = QString::number(m_cmbType->currentIndex() + 1);
        if (type.Select(code)) {
            const QString letter = GetCase();
            // The case index is 0 to 3 for O, I, C and D. Case D reads its rates from the rates
            // table instead of the type.
            const int caseIndex = QStringLiteral("OICD").indexOf(letter);
            if (caseIndex >= 0) {
                const companions::MedCaseRate rate = rateOfCase(type, caseIndex);
                if (inPatient)
                    grid.SetText(rowOf(true, companions::RoomAndBoard), 2, money(rate.RoomAndBoard * days()));
                if (!roomOnly) {
                    grid.SetText(rowOf(inPatient, companions::Drugs), 2, money(rate.Drugs));
                    grid.SetText(rowOf(inPatient, companions::Others), 2, money(rate.Others));
                    // The O.R. row is written only when the type has at least one ceiling;
                    // ceilings are numbered from 1 by case.
                    if (type.ORCeilingCount() >= 1)
                        grid.SetText(rowOf(inPatient, companions::OperatingRoom), 2,
                                     money(type.ORCeiling(caseIndex + 1)));
                }
            }
            // A full run caps every row. A room-only in-patient run caps only room and board; a
            // room-only out-patient run gets -1, so the loop caps nothing.
            const int capLast = roomOnly ? (inPatient ? companions::RoomAndBoard : -1) : companions::OperatingRoom;
            for (int c = first; c <= capLast; ++c)
                capAtActual(grid, rowOf(inPatient, MedCategory(c)), 1, 2);
        }
    }
    // The patient's part is what the benefit leaves of the charges as they stand.
    for (int c = first; c < companions::MedCategoryCount; ++c) {
        const int row = rowOf(inPatient, MedCategory(c));
        // Patient = Actual − Medicare: 5000.00 − 3000.00 gives 2000.00. Every row is recomputed,
        // including rows a room-only run left alone.
        grid.SetText(row, 3, money(leadingAmount(grid.GetText(row, 1)) - leadingAmount(grid.GetText(row, 2))));
    }
    // Each of the three columns is summed into the TOTAL row, the Actual column included.
    for (int col = 1; col <= 3; ++col)
        grid.ColumnTotal(col, totalRow, col);
}

// Case D rereads the table on every call, so a changed rate shows at once; the other cases come
// from the selected type.
companions::MedCaseRate frmMedComputation::rateOfCase(companions::MedType &type, int caseIndex)
{
    if (caseIndex == 3) {
        CaseTypeD();
        return {caseD().roomAndBoard, caseD().drugs, caseD().others};
    }
    return type.CaseRate(caseIndex);
}

// Acts only for an in-patient with a saved estimate that has a positive room benefit, a known
// case, a selectable type and a positive daily rate.
void frmMedComputation::showSavedDays()
{
    auto &g = core::g();
    auto &medicare = component(g.MedicareClass);
    if (!isInPatient() || !medicare.LoadSavedEstimate(m_idNum))
        return;
    const db::Money saved = medicare.EstimateBenefit(companions::RoomAndBoard);
    const int caseIndex = QStringLiteral("OICD").indexOf(GetCase());
    auto &type = component(g.MedicareType);
    if (caseIndex < 0 || saved <= db::Money() || !type.Select(QString::number(m_cmbType->currentIndex() + 1)))
        return;
    const db::Money perDay = rateOfCase(type, caseIndex).RoomAndBoard;
    if (perDay <= db::Money())
        return;
    // The fewest days whose room benefit reaches the saved one (a benefit capped at the charges
    // reads as the days that cover it). The saved benefit stands whatever the days show.
    const qint64 days = (saved.units() + perDay.units() - 1) / perDay.units();
    // Without blocking, textChanged would recompute the room row from the days.
    const QSignalBlocker blocker(m_txtDays);
    m_txtDays->setText(QString::number(days));
}

bool frmMedComputation::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every key press, release and shortcut on the combo box or its line edit is swallowed, except
    // Escape.
    if (watched == m_cmbType || watched == m_cmbType->lineEdit()) {
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Escape still reaches the window.
            if (key->key() == Qt::Key_Escape)
                return false;
            return true;
        }
        return false;
    }
    // A single typed digit passes, as do Escape, Backspace and keys that produce no text. "-", "a"
    // or "." is dropped. Key releases are not filtered.
    if (watched == m_txtDays && type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if (key->key() == Qt::Key_Escape)
            return false;
        if (typed.isEmpty())
            return false;  // arrows, Delete and the like
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QChar c = typed[0];
        return !(typed.size() == 1 && c >= u'0' && c <= u'9');
    }
    // Every other object and event goes to the base class.
    return QDialog::eventFilter(watched, event);
}

// After a successful save the flag is set, so the dialog closes without asking.
bool frmMedComputation::confirmExit()
{
    if (m_skipExitPrompt)
        return true;
    return ui::msgBox(QStringLiteral("Are you sure to exit this window?"), ui::Buttons::YesNo, ui::Icon::Question) ==
           ui::Answer::Yes;
}

// Escape comes here. Setting m_closing before QDialog::reject means no later close attempt asks
// again.
void frmMedComputation::reject()
{
    if (m_closing || confirmExit()) {
        m_closing = true;
        QDialog::reject();
    }
}

// Answering No ignores the event and keeps the dialog open.
void frmMedComputation::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    if (!confirmExit()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
}

// --- Doctors' professional fees ---

void frmMedComputation::doctorLookup(const QString &text)
{
    // A failed search leaves the row untouched. A found doctor fills the entry box and code cell,
    // the name, the fee (option 1) and the Medicare share (option 2), with the share then capped
    // at the fee.
    companions::Doctor &doctor = component(core::g().DoctorClass);
    if (!doctor.Search(text))
        return;
    GridEntry &grid = *m_geDoctor;
    const int row = grid.Row();
    const QString code = doctor.Code();
    grid.setTextEntry(code);
    grid.SetText(row, 0, code);
    grid.SetText(row, 1, doctor.Name());
    grid.SetText(row, 2, core::formatNumber(core::GetDoctorPF(m_idNum, code, 1), kActualFormat));
    grid.SetText(row, 3, core::formatNumber(core::GetDoctorPF(m_idNum, code, 2), kActualFormat));
    capAtActual(grid, row, 2, 3);
}

// Clears every column after the code, keeping the typed code, and moves to the name column.
void frmMedComputation::clearDoctorRow()
{
    GridEntry &grid = *m_geDoctor;
    for (int col = 1; col < grid.Cols(); ++col)
        grid.SetText(grid.Row(), col, QString());
    grid.setCol(1);
}

void frmMedComputation::geDoctor_EntryCompleted()
{
    GridEntry &grid = *m_geDoctor;
    if (m_enterHandled && grid.enterKeyActive())
        return;  // Enter in the code column has looked up or cleared the row already, without the sharing
    // Outside the Medicare column: typed text is looked up, an emptied cell with a code clears the
    // row, and an empty row is searched with empty text. In every case the pools are then
    // reshared.
    const QString text = grid.GetText(grid.Row(), grid.Col());
    // An amount typed into the Medicare column is no doctor to look up.
    if (grid.Col() != 3 || text.isEmpty()) {
        if (!text.isEmpty())
            doctorLookup(text);
        else if (!grid.GetText(grid.Row(), 0).isEmpty())
            clearDoctorRow();
        else
            doctorLookup(QString());
    }
    // Rows of type S or A get their Medicare cell rewritten by the sharing, so a typed amount
    // stands only on other rows.
    AllocateDoctorBenefit(DoctorBenefitLimit());
}

void frmMedComputation::geDoctor_KeyDown(int keyCode)
{
    GridEntry &grid = *m_geDoctor;
    // Reset on every key, so the flag marks only the latest key.
    m_enterHandled = false;
    // Only Enter (13) in the code column is handled here, using the entry box text before the grid
    // commits it.
    if (keyCode != 13 || grid.Col() != 0)
        return;
    m_enterHandled = true;
    const QString text = grid.TextEntry();
    if (!text.isEmpty())
        doctorLookup(text);
    else
        clearDoctorRow();
}

void frmMedComputation::geDoctor_MouseDown(int button, const QPoint &at)
{
    GridEntry &grid = *m_geDoctor;
    // Only the right button (2), on a data row that has a doctor name, opens the menu.
    if (button != 2 || grid.Row() < 1 || grid.Row() >= grid.Rows() || grid.GetText(grid.Row(), 1).isEmpty())
        return;
    const QString type = grid.GetText(grid.Row(), 4);
    const QStringList letters{QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("A")};
    // An unknown type leaves the entries checked as they were.
    if (letters.contains(type)) {
        const QList<QAction *> entries = m_mnuDoctors->actions();
        for (int i = 0; i < entries.size(); ++i)
            entries[i]->setChecked(letters[i] == type);
    }
    m_mnuDoctors->popup(grid.grid()->viewport()->mapToGlobal(at));
}

db::Money frmMedComputation::DoctorBenefitLimit()
{
    // The surgeons' pool where the hospital has not set it.
    const db::Recordset rs = connection().execute(db::Statement("Select DoctorBenefitLimit from Build_File..tbCoBenefitSetting"));
    // The first row of the setting table; 16000 when it has none.
    return rs.eof() ? db::Money::fromInt(16000) : db::Money::fromVariant(rs.value(0));
}

bool frmMedComputation::benefitWithinLine(GridEntry &grid, int actualCol, int benefitCol)
{
    const int row = grid.Row();
    // Checks only a commit into the benefit column of a data row with non-blank entry text;
    // anything else passes.
    if (grid.Col() != benefitCol || row < 1 || grid.TextEntry().trimmed().isEmpty())
        return true;
    // A typed text that is no amount, a negative amount or one above the row's Actual is refused
    // with a message. Example: Actual "500.00" and typed "600" is refused.
    const std::optional<db::Money> typed = core::typedAmount(grid.TextEntry());
    if (!typed) {
        ui::msgBox(QStringLiteral("Please enter a valid amount."), ui::Icon::Information);
        return false;
    }
    if (typed->isNegative()) {
        ui::msgBox(QStringLiteral("The PhilHealth share cannot be less than 0.00."), ui::Icon::Information);
        return false;
    }
    const db::Money actual = leadingAmount(grid.GetText(row, actualCol));
    if (*typed > actual) {
        ui::msgBox((&grid == m_geDoctor ? QStringLiteral("The PhilHealth share cannot be more than the doctor's fee (%1).")
                                        : QStringLiteral("The PhilHealth share cannot be more than the actual charges of the line (%1)."))
                       .arg(core::regionalAmount(actual)),
                   ui::Icon::Information);
        return false;
    }
    return true;
}

void frmMedComputation::geCompute_Change()
{
    // Same TOTAL rows as layoutComputeGrid: 5 or 4.
    const int totalRow = isInPatient() ? 5 : 4;
    // An edited Medicare cell (within the row's charges, as typing it was checked): the Patient cell of
    // its row is what the Actual cell leaves.
    const int row = m_geCompute->Row();
    if (m_geCompute->Col() == 2 && row >= 1 && row < totalRow)
        m_geCompute->SetText(row, 3, money(leadingAmount(m_geCompute->GetText(row, 1)) - leadingAmount(m_geCompute->GetText(row, 2))));
    // Only the Medicare and Patient totals change here; Actual is read-only.
    m_geCompute->ColumnTotal(2, totalRow, 2);
    m_geCompute->ColumnTotal(3, totalRow, 3);
}

void frmMedComputation::AllocateDoctorBenefit(db::Money limit)
{
    GridEntry &grid = *m_geDoctor;
    // Each pool is shared out from the top: a grant is the doctor's fee (or, without a recorded fee,
    // the kind's share), at most the kind's limit and never more than is left in the pool, so that
    // the grants of a pool add up to no more than the pool.
    db::Money surgeonsPool = db::Money::fromInt(16000);
    db::Money anesthesiologistsPool = db::Money::fromInt(5000);
    // 30% of the limit, rounded half-even: a limit of 16000.00 gives 4800.00.
    const db::Money anesthesiologistsLimit = (limit * 3).divided(10, db::Rounding::HalfEven);
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString type = grid.GetText(row, 4);
        // Rows without a type or a doctor name are skipped. So are types other than S and A, for
        // example P.
        if (type.isEmpty() || grid.GetText(row, 1).isEmpty())
            continue;
        const bool surgeon = type == QLatin1String("S");
        if (!surgeon && type != QLatin1String("A"))
            continue;
        db::Money &pool = surgeon ? surgeonsPool : anesthesiologistsPool;
        const db::Money kindLimit = surgeon ? limit : anesthesiologistsLimit;
        const db::Money actual = leadingAmount(grid.GetText(row, 2));
        // Example with limit 16000: a surgeon with fee 10000 gets 10000, leaving 6000. A second
        // with fee 9000 gets 6000, leaving 0. A third gets 0. An anesthesiologist without a fee
        // asks 4800 and gets it.
        const db::Money asked = actual > db::Money() ? std::min(actual, kindLimit) : kindLimit;
        // Never below zero, even if a limit reads negative.
        const db::Money grant = std::max(std::min(asked, pool), db::Money());
        // A fee within the limit and the pool is shown as recorded; any other grant as an amount.
        if (actual > db::Money() && grant == actual)
            grid.SetText(row, 3, grid.GetText(row, 2));
        else
            grid.SetText(row, 3, core::formatNumber(grant, actual > db::Money() ? QStringLiteral("##########0.00") : kActualFormat));
        // Rows further down share what is left.
        pool -= grant;
    }
}

// --- Saving the estimate ---

void frmMedComputation::SaveActualCharges(const QString &strIDNum, const QString &strHospNum,
                                          db::Money dblActualRoomBoard, db::Money dblActualDrug,
                                          db::Money dblActualOthers, db::Money dblActualOR, db::Money dblMedRoomBoard,
                                          db::Money dblMedDrug, db::Money dblMedOthers, db::Money dblMedOR,
                                          db::Money dblPatRoomBoard, db::Money dblPatDrug, db::Money dblPatOthers,
                                          db::Money dblPatOR, const QString &strUserID, qint16 intOption,
                                          qint16 intInOrOut, db::Money paramRUV, const QString &paramRVS, bool)
{
    // Nineteen placeholders: the two ids, twelve amounts, user, option, in/out, RUV and RVS, bound
    // in that order. The last bool parameter is not used.
    db::Statement statement("Billing..Medic_SaveActualComputation_Estimated ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?");
    statement.arg(strIDNum).arg(strHospNum);
    // Actual, then Medicare, then Patient, each in the order room and board, drugs, others, O.R.
    for (const db::Money amount : {dblActualRoomBoard, dblActualDrug, dblActualOthers, dblActualOR, dblMedRoomBoard,
                                   dblMedDrug, dblMedOthers, dblMedOR, dblPatRoomBoard, dblPatDrug, dblPatOthers, dblPatOR})
        statement.arg(core::plainNumber(amount));
    statement.arg(strUserID)
        .arg(QString::number(intOption))
        .arg(QString::number(intInOrOut))
        .num(paramRUV)
        .arg(paramRVS);
    try {
        db::Connection &c = connection();
        // The rights check and the save run in one transaction.
        core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::PhilHealthEstimate);
            c.execute(statement);
        });
    } catch (const core::Refusal &) {
        // A Refusal passes unchanged so the caller can show it. Any other exception is rethrown as
        // an AppError from "SaveActualCharges", keeping its number when it already was one and 0
        // otherwise.
        throw;
    } catch (const std::exception &e) {
        int number = 0;
        if (const auto *app = dynamic_cast<const core::AppError *>(&e))
            number = app->number();
        throw core::AppError(number, QStringLiteral("SaveActualCharges"), describe(e));
    }
}

void frmMedComputation::cmdSave_Click()
{
    const bool inPatient = isInPatient();
    GridEntry &grid = *m_geCompute;
    // Actual, Medicare and Patient of room and board, drugs, others and O.R.; room and board 0 for
    // an out-patient.
    db::Money amounts[3][companions::MedCategoryCount];
    // Rows come from rowOf, so an out-patient's room-and-board entries stay default-constructed.
    for (int col = 1; col <= 3; ++col)
        for (int c = inPatient ? 0 : 1; c < companions::MedCategoryCount; ++c)
            amounts[col - 1][c] = leadingAmount(grid.GetText(rowOf(inPatient, companions::MedCategory(c)), col));
    try {
        // Option 1, in/out 1 or 2, an empty RUV and no RVS.
        SaveActualCharges(m_idNum, m_hospNum, amounts[0][0], amounts[0][1], amounts[0][2], amounts[0][3], amounts[1][0],
                          amounts[1][1], amounts[1][2], amounts[1][3], amounts[2][0], amounts[2][1], amounts[2][2],
                          amounts[2][3], core::g().EmployeeCode, 1, inPatient ? 1 : 2, db::Money(), QString(), true);
    } catch (const core::Refusal &refusal) {
        // A refusal is shown and the dialog stays open. Other errors go on to the save button's
        // guard.
        refusal.show();
        return;
    }
    // The dialog then closes with no exit question.
    m_savedEntry = true;
    m_skipExitPrompt = true;
    close();
}

} // namespace computations
