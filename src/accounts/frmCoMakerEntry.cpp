/*
 * Builds the co-maker file dialog from thirteen line edits, two grids and five buttons, and lets
 * stored procedures do all reading and writing. Typing in the search box reloads the co-maker
 * list. Choosing a list row copies it into the detail boxes, derives the town from the zip code,
 * and loads the patients whose notes name that code. The five buttons share one click handler
 * keyed by index, and Add, Save and Delete switch which buttons are enabled between browsing,
 * adding and editing. m_loading is raised while the code itself fills boxes or the list, so the
 * change signals that this filling raises do not reload the list or show a person.
 */
#include "frmCoMakerEntry.h"

#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "lookup/SearchListing.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The grid first shrinks to its header row, then grows by one row per record, and record r lands
// in grid row r + 1. For example, three records give four rows. At most `columns` fields are
// copied per row, and null fields show as empty text.
void fillList(ui::FlexGrid *grid, const db::Recordset &rs, int columns)
{
    grid->setRows(1);
    grid->setRows(1 + rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < columns && c < rs.fieldCount(); ++c)
            grid->setTextMatrix(r + 1, c, rs.isNullAt(r, c) ? QString() : rs.valueAt(r, c).toString());
}

} // namespace

frmCoMakerEntry::frmCoMakerEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCoMakerEntry"));
    setWindowTitle(QStringLiteral("Build File of Co-Maker"));
    // All thirteen boxes are created first, parented to the dialog. Later code moves boxes 1 to 12
    // into the maker and employer frames.
    for (int i = 0; i < 13; ++i) {
        m_boxes[size_t(i)] = new QLineEdit(this);
        m_boxes[size_t(i)]->setObjectName(QStringLiteral("txtFileValue(%1)").arg(i));
    }
    // Box 1 (town) and box 2 (code) are read-only. The town comes from the zip look-up, and the
    // code comes from the list or is set to "NEW" by Add.
    m_boxes[1]->setReadOnly(true);
    m_boxes[2]->setReadOnly(true);
    m_boxes[2]->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("SEARCH Code / Last Name "), this));
    search->addWidget(m_boxes[0], 1);
    layout->addLayout(search);
    auto *hint = new QLabel(QStringLiteral("Type Code / First Few letters of Co-Maker's Last Name to Search existing Co-Makers otherwise "
                                           "Click ADD button to ADD new Co-Maker."),
                            this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *listFrame = new QGroupBox(QStringLiteral(" List of Co-Makers "), this);
    auto *lf = new QVBoxLayout(listFrame);
    m_list = new ui::FlexGrid(listFrame);
    m_list->setObjectName(QStringLiteral("mshFileValue"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lf->addWidget(m_list);
    layout->addWidget(listFrame, 1);

    auto *details = new QHBoxLayout;
    auto *maker = new QGroupBox(QStringLiteral("MAKER'S INFO"), this);
    auto *mg = new QGridLayout(maker);
    const char *captions[] = {"Code ", "Last Name ", "First Name ", "Middle Name ", "Street / Brgy ", "Zip Code ", "Tel. No. ", "Relationship"};
    // Boxes 2 to 9 go in caption order under the eight maker captions, from Code to Relationship.
    // That places the zip box (7) in grid row 5, beside the look-up button added next.
    for (int i = 0; i < 8; ++i) {
        mg->addWidget(new QLabel(QString::fromLatin1(captions[i]), maker), i, 0);
        m_boxes[size_t(i + 2)]->setParent(maker);
        mg->addWidget(m_boxes[size_t(i + 2)], i, 1);
    }
    m_buttons[1] = new QPushButton(QStringLiteral("..."), maker);
    mg->addWidget(m_buttons[1], 5, 2);
    // The town box sits in row 8, below Relationship, with no caption of its own.
    m_boxes[1]->setParent(maker);
    mg->addWidget(m_boxes[1], 8, 1);
    details->addWidget(maker);
    auto *employer = new QGroupBox(QStringLiteral("EMPLOYER'S INFO"), this);
    auto *eg = new QGridLayout(employer);
    const char *employerCaptions[] = {"Name ", "Address", "Tel. No. "};
    // Employer name, address and telephone are boxes 10 to 12.
    for (int i = 0; i < 3; ++i) {
        eg->addWidget(new QLabel(QString::fromLatin1(employerCaptions[i]), employer), i, 0);
        m_boxes[size_t(i + 10)]->setParent(employer);
        eg->addWidget(m_boxes[size_t(i + 10)], i, 1);
    }
    details->addWidget(employer);
    layout->addLayout(details);

    auto *pxFrame = new QGroupBox(QStringLiteral(" List of Patient(s)"), this);
    auto *pf = new QVBoxLayout(pxFrame);
    m_patients = new ui::FlexGrid(pxFrame);
    m_patients->setObjectName(QStringLiteral("mshFlexPx"));
    m_patients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pf->addWidget(m_patients);
    layout->addWidget(pxFrame, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char *buttonCaptions[] = {"&Add New", "&Delete", "&Save", "&Close"};
    // Buttons 2 to 5 take the four captions in order. Button 1 is the look-up button already
    // placed in the maker frame.
    for (int i = 2; i <= 5; ++i) {
        m_buttons[size_t(i)] = new QPushButton(QString::fromLatin1(buttonCaptions[i - 2]), this);
        m_buttons[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(m_buttons[size_t(i)]);
    }
    layout->addLayout(buttons);
    for (int i = 1; i <= 5; ++i) {
        m_buttons[size_t(i)]->setObjectName(QStringLiteral("cmdFileValue(%1)").arg(i));
        // Each click goes through guard and passes the button's own index to cmdFileValue_Click.
        connect(m_buttons[size_t(i)], &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { cmdFileValue_Click(i); }); });
    }

    // The search, name, street and telephone boxes take capitals (an apostrophe becomes a
    // backquote); the relationship and employer boxes take keys as typed.
    auto *keys = new ui::KeyPreview(this);
    for (int i : {0, 3, 4, 5, 6, 8})
        keys->setFilter(m_boxes[size_t(i)], core::UpperCaseKey);
    // Enter is kept in the zip box so that the event filter below can act on it.
    ui::KeyPreview::keepEnter(m_boxes[7]);
    m_boxes[7]->installEventFilter(this);
    // Leaving the zip box is allowed when the box is blank or holds only spaces. Otherwise the
    // look-up must find the zip code.
    new ui::LeaveCheck(m_boxes[7], [this] { return core::TrimLen(m_boxes[7]->text()) == 0 || LookUpZipCode(); });

    connect(m_boxes[0], &QLineEdit::textChanged, this, [this] {
        // ClearCoMakerFields and list refills raise m_loading, so clearing the search box from
        // code does not reload the list.
        if (m_loading)
            return;
        ui::guard([this] {
            ApplyCoMakerListLayouts();
            LoadCoMakerList();
            ApplyCoMakerListLayouts();
        });
    });
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // Row 0 is the header, so only data rows are shown, and only when the current row actually
        // changes.
        if (!m_loading && row >= 1 && row != previous)
            ui::guard([this, row] { ShowCoMaker(row); });
    });
    // A click on the row that is already current raises no cell change, so the Click signal shows
    // that row again.
    connect(m_list, &ui::FlexGrid::Click, this, [this] {
        if (!m_loading && m_list->Row() >= 1)
            ui::guard([this] { ShowCoMaker(m_list->Row()); });
    });
    resize(1000, 640);
}

void frmCoMakerEntry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore. Only shows made by the
    // program reload the form.
    if (!event->spontaneous())
        ui::guard([this] { Form_Load(); });
}

void frmCoMakerEntry::Form_Load()
{
    ClearCoMakerFields();
    ApplyCoMakerListLayouts();
    LoadCoMakerList();
    // Save (4) and Delete (3) start disabled and Add (2) enabled. ShowCoMaker or AddNew enable
    // Save later.
    m_buttons[4]->setEnabled(false);
    m_buttons[3]->setEnabled(false);
    m_buttons[2]->setEnabled(true);
    m_boxes[0]->setFocus();
}

void frmCoMakerEntry::ClearCoMakerFields()
{
    // Clearing the search box emits textChanged, and m_loading keeps that from reloading the list.
    m_loading = true;
    for (QLineEdit *b : m_boxes)
        b->clear();
    m_loading = false;
}

void frmCoMakerEntry::ApplyCoMakerListLayouts()
{
    m_list->setFixedCols(0);
    m_list->setFormatString(QStringLiteral(" CODE | LAST NAME | FIRST NAME | MIDDLE NAME | STREET | ZIP CODE | TEL NO | RELATIONSHIP | "
                                           "EMPLOYER'S NAME | EMPLOYER'S ADDRESS | EMPLOYER'S TEL. NO."));
    // Street and zip (columns 4 and 5) get width 0, which hides them. They are still filled, and
    // ShowCoMaker reads them into boxes 6 and 7.
    const int widths[] = {1000, 1500, 1500, 1500, 0, 0, 1500, 2000, 3000, 4000, 1500};
    for (int c = 0; c < 11; ++c)
        m_list->setColWidth(c, widths[c]);
    m_patients->setFixedCols(0);
    m_patients->setFormatString(QStringLiteral("IDNUM | PATIENT NAME | ADDRESS | CONTACT NUMBER | ADMISSION DATE | DISCHARGED DATE"));
    const int pxWidths[] = {1000, 3000, 3000, 2000, 1500, 1500};
    for (int c = 0; c < 6; ++c)
        m_patients->setColWidth(c, pxWidths[c]);
}

void frmCoMakerEntry::LoadCoMakerList()
{
    // The search box text is the procedure's only argument, passed as it stands, including when it
    // is empty.
    const db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Pars_Load_CoMakers ?").arg(m_boxes[0]->text()));
    // Refilling can move the current cell, and m_loading stops that move from showing a person
    // halfway through the load.
    m_loading = true;
    // No match empties the list, so that it never shows persons the text does not find.
    fillList(m_list, rs, 11);
    m_loading = false;
}

void frmCoMakerEntry::LoadCoMakerPatients()
{
    // The patients are looked up by the code in box 2.
    const db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Pars_Load_PxProm ?").arg(m_boxes[2]->text()));
    fillList(m_patients, rs, 6);
    // Columns 4 and 5 (admission and discharge) are rewritten from the raw record values as
    // MM/dd/yyyy, and a value that is not a valid date shows as empty. Grid row r reads record r -
    // 1.
    for (int r = 1; r < m_patients->Rows(); ++r)
        for (int c : {4, 5}) {
            const QDateTime t = rs.valueAt(r - 1, c).toDateTime();
            m_patients->setTextMatrix(r, c, t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy")) : QString());
        }
}

void frmCoMakerEntry::ShowCoMaker(int row)
{
    if (row < 1 || row >= m_list->Rows())
        return;
    m_loading = true;
    // Columns 0 to 5 fill boxes 2 to 7, from code to zip. The zip must be in place before the town
    // is derived from it.
    for (int c = 0; c < 6; ++c)
        m_boxes[size_t(c + 2)]->setText(m_list->TextMatrix(row, c));
    // The description comes as "Town, Province" whatever is missing: joined again without a lone comma.
    const QString place = core::GetZipCodeDesc(m_boxes[7]->text());
    // lastIndexOf splits at the final ", ", so "A, B, C" gives town "A, B" and province "C". With
    // no comma, the whole description is used.
    const qsizetype comma = place.lastIndexOf(QStringLiteral(", "));
    m_boxes[1]->setText(comma < 0 ? place : companions::AddressInfo::townAndProvince(place.left(comma), place.mid(comma + 2)));
    // Columns 6 to 10 fill boxes 8 to 12: telephone, relationship and the three employer fields.
    for (int c = 6; c < 11; ++c)
        m_boxes[size_t(c + 2)]->setText(m_list->TextMatrix(row, c));
    // m_loading is cleared before the patients load, because that load touches only the patient
    // grid.
    m_loading = false;
    LoadCoMakerPatients();
    m_buttons[4]->setEnabled(true);
    m_buttons[3]->setEnabled(true);
}

bool frmCoMakerEntry::LookUpZipCode()
{
    companions::clsCodeSearch *codes = core::g().CodeSearch;
    // The missing code search is thrown rather than returned as false, so callers cannot mistake
    // it for an unknown zip code.
    if (!codes)
        throw db::DbError(QStringLiteral("The code search is not available."));
    if (!lookup::SearchListing(*codes, m_boxes[7]->text(), lookup::AddressListing)) {
        m_boxes[1]->clear();
        return false;
    }
    // A found zip replaces the typed text with the code the search returned.
    m_boxes[7]->setText(codes->AddressRecord.ResultCode);
    m_boxes[1]->setText(companions::AddressInfo::townAndProvince(codes->AddressRecord.Town, codes->AddressRecord.Province));
    return true;
}

bool frmCoMakerEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_boxes[7] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter runs the look-up and is consumed, so the key goes no further than the zip box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guard([this] { LookUpZipCode(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCoMakerEntry::cmdFileValue_Click(int index)
{
    ui::Hourglass busy;
    switch (index) {
    case 1:
        LookUpZipCode();
        return;
    case 2:
        AddNew();
        return;
    case 3:
        Delete();
        return;
    case 4:
        Save();
        return;
    case 5:
        // Close asks for confirmation and accepts only on Yes. On No the dialog stays open with
        // its boxes as they are.
        if (ui::msgBox(QStringLiteral("Are you sure?"), ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Warning"), 1) == ui::Answer::Yes)
            accept();
        return;
    default:
        return;
    }
}

void frmCoMakerEntry::AddNew()
{
    ClearCoMakerFields();
    // "NEW" marks an unsaved person. Delete refuses it, and Save sends it as the code. Save is
    // enabled and Add disabled until the save finishes.
    m_boxes[2]->setText(QStringLiteral("NEW"));
    m_boxes[3]->setFocus();
    m_buttons[4]->setEnabled(true);
    m_buttons[2]->setEnabled(false);
}

void frmCoMakerEntry::Save()
{
    // The checks run in order, last and first names first, then street, and each failing check
    // puts focus on the box to fill.
    if (m_boxes[3]->text().isEmpty() || m_boxes[4]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Last Name and First Name."), ui::Icon::Information, QStringLiteral("Important"));
        m_boxes[3]->setFocus();
        return;
    }
    if (m_boxes[6]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Street and Barangay."), ui::Icon::Information, QStringLiteral("Important"));
        m_boxes[6]->setFocus();
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to save this data?"), ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Warning"), 1)
        != ui::Answer::Yes) {
        m_boxes[3]->setFocus();
        return;
    }
    // The build-file right, read afresh before the write.
    if (!core::MayUserSave(core::Save::BuildFile))
        return;
    const auto *user = core::g().CurrentUser;
    // The twelve parameters are, in order: boxes 2 to 8 (code through telephone), the current
    // user's employee code (empty when there is no user), then boxes 9 to 12 (relationship and
    // employer).
    db::Statement save("Billing..sp_Pars_Save_CoMaker ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    for (int i = 2; i <= 8; ++i)
        save.arg(m_boxes[size_t(i)]->text());
    save.arg(user ? user->employeecode() : QString());
    for (int i = 9; i <= 12; ++i)
        save.arg(m_boxes[size_t(i)]->text());
    db::Connection &c = core::userConnection();
    // The write runs through inGatedTransaction under the same build-file right checked above.
    core::inGatedTransaction(c, core::Save::BuildFile, [&] { c.execute(save); });
    ui::msgBox(QStringLiteral("Data succesfully saved."), ui::Icon::Information, QStringLiteral("Message"));
    // Clearing also empties the search box, so the list reloads with empty search text.
    ClearCoMakerFields();
    LoadCoMakerList();
    ApplyCoMakerListLayouts();
    m_buttons[4]->setEnabled(false);
    m_buttons[2]->setEnabled(true);
}

void frmCoMakerEntry::Delete()
{
    // The code is read before any prompt, and the deletion sends that code.
    const QString code = m_boxes[2]->text();
    // Only a person chosen from the list can be deleted.
    if (code.trimmed().isEmpty() || code.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        ui::msgBox(QStringLiteral("Please choose a Co-Maker from the list first."), ui::Icon::Information, QStringLiteral("Important"));
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to delete this Co-Maker?"), ui::Buttons::YesNo, ui::Icon::Critical,
                   QStringLiteral("Warning"), 1)
        != ui::Answer::Yes)
        return;
    if (!core::MayUserSave(core::Save::BuildFile))
        return;
    db::Connection &c = core::userConnection();
    core::inGatedTransaction(c, core::Save::BuildFile, [&] { c.execute(db::Statement("Billing..sp_Pars_Delete_CoMaker ?").arg(code)); });
    ui::msgBox(QStringLiteral("Co-Maker was successfully deleted"), ui::Icon::Information, QStringLiteral("Message"));
    ClearCoMakerFields();
    ApplyCoMakerListLayouts();
    LoadCoMakerList();
    ApplyCoMakerListLayouts();
    m_buttons[3]->setEnabled(false);
    // After a deletion the code reads "NEW" and Delete is disabled, so a second Delete needs a
    // fresh choice from the list.
    m_boxes[2]->setText(QStringLiteral("NEW"));
    m_boxes[0]->setFocus();
}

} // namespace accounts
