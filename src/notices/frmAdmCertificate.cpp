/*
 * Enters room certificates (kind 3) and drug certificates (kind 4) for an admission, and searches
 * stored ones. frmAdmCertificate is the entry form: its kind arrives through the ReportType
 * property and decides which rows show and which save runs. Its search button opens
 * frmSearchPCSOCert by name, passing SearchKey, ReportType and PxSearch as properties. That dialog
 * loads its grid when first shown. On a double-click it copies the row's cells into its own
 * properties and accepts, and the form then refills its boxes from those properties. The grid's
 * headings, widths, result fields and picked properties all come from the single table kLayouts,
 * indexed by layout.
 */
#include "frmAdmCertificate.h"

#include "CertificateRecord.h"
#include "CertificateWindows.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

namespace {

// The four layouts of the search list: patient and certificate mode of rooms, then of drugs.
enum Layout { PxRoom, CertRoom, PxDrug, CertDrug };

// One column of a search-grid layout. A column with a null field stays blank when the grid is
// filled, and one with a null pick is not copied back on a double-click.
struct Column {
    const char *heading;
    int width;        // twips; 0 hides the column
    const char *field;  // result column written into the cell; nullptr for none
    const char *pick;   // property the pick fills from the cell; nullptr for none
};

// Every layout has exactly this many entries, and layOut always sets the grid to this many
// columns, whatever the kind.
constexpr int kColumns = 11;

// The search window's strip holding Print, and its designed height (the patient-mode height and
// the strip).
constexpr int kStrip = 48;
const int kDesignedHeight = ui::pixelsFromTwips(5565) + kStrip;

// Indexed [layout][column], where layout = (kind 4 ? 2 : 0) + (certificate mode ? 1 : 0); a drug
// certificate search gives 2 + 1 = 3, CertDrug. In every layout column 2 holds the admission
// number; in the certificate layouts column 1 holds the record number, which PickRow and
// cmdPrint_Click read. In PxRoom, Room reads result field RoomID and Room Type reads RoomClass,
// but they pick into Room and RoomType.
const Column kLayouts[4][kColumns] = {
    {{"", 250, nullptr, nullptr},
     {"", 0, nullptr, nullptr},
     {"Adm. #", 1500, "IDNum", "IDNum"},
     {"Patient Name", 3500, "PxName", "PxName"},
     {"Confinement Date", 2500, "ConfinementDate", "ConfinementDate"},
     {"Room", 1500, "RoomID", "Room"},
     {"Room Rate", 2000, "RoomRate", "RoomRate"},
     {"Room Type", 2500, "RoomClass", "RoomType"},
     {"", 0, nullptr, nullptr},
     {"", 0, nullptr, nullptr},
     {"", 0, nullptr, nullptr}},
    {{"", 250, nullptr, nullptr},
     {"Record #", 1000, "RecordCount", "RecordCount"},
     {"Adm. #", 1500, "IDNum", "IDNum"},
     {"Patient Name", 3500, "PxName", "PxName"},
     {"Confinement Date", 2500, "ConfinementDate", "ConfinementDate"},
     {"Room", 1500, "Room", "Room"},
     {"Room Rate", 2000, "RoomRate", "RoomRate"},
     {"Room Type", 2500, "RoomType", "RoomType"},
     {"Unavailable Room", 2000, "UnRoom", "UnRoom"},
     {"Company", 4500, "Company", "Company"},
     {"Transaction Date", 1500, "TransDate", "TransDate"}},
    {{"", 250, nullptr, nullptr},
     {"", 0, nullptr, nullptr},
     {"Adm. #", 1500, "IDNum", "IDNum"},
     {"Patient Name", 3500, "PxName", "PxName"},
     {"Confinement Date", 2500, "ConfinementDate", "ConfinementDate"},
     {"Room", 0, nullptr, nullptr},
     {"Room Rate", 0, nullptr, nullptr},
     {"Room Type", 0, nullptr, nullptr},
     {"", 0, nullptr, nullptr},
     {"", 0, nullptr, nullptr},
     {"", 0, nullptr, nullptr}},
    {{"", 250, nullptr, nullptr},
     {"Record #", 1000, "RecordCount", "RecordCount"},
     {"Adm. #", 1500, "IDNum", "IDNum"},
     {"Patient Name", 3500, "PxName", "PxName"},
     {"Confinement Date", 2500, "ConfinementDate", "ConfinementDate"},
     {"Unavailable Drug", 5000, "Drug", "Drug"},
     {"Room Rate", 0, nullptr, nullptr},
     {"Room Type", 0, nullptr, nullptr},
     {"Unavailable Room", 0, nullptr, nullptr},
     {"Company", 4500, "Company", "Company"},
     {"Transaction Date", 1500, "TransDate", "TransDate"}},
};

} // namespace

// m_kind starts at 0. Until setReportType runs, Save_Cert saves nothing and the search dialog
// receives ReportType 0, so it sets up no columns and loads nothing.
frmAdmCertificate::frmAdmCertificate(QWidget *parent)
    : QWidget(parent), m_idNum(certificateBox("txtIDNum")), m_pxName(certificateBox("txtPxName")), m_confinement(certificateBox("txtConfinementDate")),
      m_room(certificateBox("txtRoomNumber")), m_rate(certificateBox("txtRate")), m_roomType(certificateBox("txtRoomType")), m_unRoom(certificateBox("txtUnRoom")),
      m_drug(certificateBox("txtDrug")), m_company(certificateBox("txtCompany")), m_drugFrame(new QGroupBox),
      m_date(new ui::DatePicker(QStringLiteral("dtpDate"), nullptr)), m_searchPatient(new QCheckBox(QStringLiteral("Search Patient"))),
      m_rc(new QLabel), m_search(certificateButton(QStringLiteral("..."), "cmdSearch")), m_save(certificateButton(QStringLiteral("&Save/Print"), "cmdSave")),
      m_close(certificateButton(QStringLiteral("&Close"), "cmdClose"))
{
    setObjectName(QStringLiteral("frmAdmCertificate"));
    setWindowTitle(QStringLiteral("Certificate"));
    m_searchPatient->setObjectName(QStringLiteral("chkSearch"));
    m_rc->setObjectName(QStringLiteral("lblRC"));
    m_drugFrame->setObjectName(QStringLiteral("fraDrug"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Patient:")), 0, 0);
    auto *patient = new QHBoxLayout;
    patient->addWidget(m_idNum);
    patient->addWidget(m_search);
    patient->addWidget(m_pxName, 1);
    grid->addLayout(patient, 0, 1);
    auto *captions = new QHBoxLayout;
    captions->addWidget(new QLabel(QStringLiteral("(Admission Number)")));
    captions->addWidget(new QLabel(QStringLiteral("(Name)")), 1);
    grid->addLayout(captions, 1, 1);
    auto *confinementLabel = new QLabel(QStringLiteral("Confinement Date:"));
    confinementLabel->setBuddy(m_confinement);
    grid->addWidget(confinementLabel, 2, 0);
    grid->addWidget(m_confinement, 2, 1);

    // The room rows, and the drug frame laid over them.
    auto *roomRows = m_roomRows = new QWidget;
    auto *roomGrid = new QGridLayout(roomRows);
    roomGrid->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, QLineEdit *> rooms[] = {
        {"Room Number:", m_room}, {"Rate:", m_rate}, {"Room Type:", m_roomType}, {"Unavailable Room Type:", m_unRoom}};
    int r = 0;
    for (const auto &[caption, w] : rooms) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(w);
        roomGrid->addWidget(label, r, 0);
        roomGrid->addWidget(w, r++, 1);
    }
    auto *drugLayout = new QHBoxLayout(m_drugFrame);
    auto *drugLabel = new QLabel(QStringLiteral("Unavailable Drug:"));
    drugLabel->setBuddy(m_drug);
    drugLayout->addWidget(drugLabel);
    drugLayout->addWidget(m_drug, 1);
    // The frame shares a grid cell with the room rows. Filling its background lets it paint over
    // those rows instead of showing them through.
    m_drugFrame->setAutoFillBackground(true);
    grid->addWidget(roomRows, 3, 0, 1, 2);
    // Same cell (row 3, both columns) as the room rows. The two are alternatives, and
    // setReportType shows exactly one of them.
    grid->addWidget(m_drugFrame, 3, 0, 1, 2);
    // Hidden until setReportType picks kind 4, so a window with no kind yet shows the room rows.
    m_drugFrame->hide();

    const std::pair<const char *, QWidget *> rest[] = {{"Company:", m_company}, {"Date of Issuance:", m_date}};
    // Row 4 follows the shared room/drug cell at row 3.
    r = 4;
    for (const auto &[caption, w] : rest) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(w);
        grid->addWidget(label, r, 0);
        grid->addWidget(w, r++, 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_searchPatient);
    buttons->addWidget(m_rc);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    QWidget *order[] = {m_idNum, m_search, m_pxName, m_confinement, m_room, m_rate, m_roomType, m_unRoom, m_drug,
                        m_company, m_date, m_searchPatient, m_save, m_close};
    // Chains each widget to the next, so Tab runs down the form in the array's order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Enter moves on in these, as Tab does.
    for (QWidget *w : std::initializer_list<QWidget *>{m_idNum, m_pxName, m_confinement, m_room, m_rate, m_roomType, m_unRoom,
                                                        m_company, m_date})
        w->installEventFilter(this);

    // Unlike the search, Save runs without ui::guard. Save_Cert and cmdSave_Click catch
    // std::exception themselves and report it in a message box.
    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_search, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    connect(m_close, &QPushButton::clicked, this, [this] {
        // In the workspace the frame closes, and the window with it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    // Switching between patient and certificate search drops whatever an earlier search filled in
    // and restores the new-certificate label.
    connect(m_searchPatient, &QCheckBox::toggled, this, [this] { ClearAll(); });
    // The form starts empty, dated today, with the new-certificate label in lblRC.
    ClearAll();
}

// Clears only when an already-set kind changes. For example, 3 to 4 clears the form, while 0 to 3
// or 3 to 3 keeps what was entered.
void frmAdmCertificate::setReportType(qint16 kind)
{
    if (m_kind != 0 && kind != m_kind)
        ClearAll();
    m_kind = kind;
    m_drugFrame->setVisible(kind == 4);
    m_roomRows->setVisible(kind != 4);
}

// Installed on the boxes and the date picker listed in the constructor. Return or Enter moves
// focus forward and is consumed, so the box never sees it; every other event passes on unchanged.
bool frmAdmCertificate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAdmCertificate::ClearAll()
{
    // lblRC's text goes to saveCertificate as the certificate number. newCertificateLabel marks a
    // new certificate, and cmdSearch_Click replaces it with a stored record's number in
    // certificate mode.
    m_rc->setText(newCertificateLabel());
    for (QLineEdit *e : {m_idNum, m_pxName, m_confinement, m_room, m_rate, m_roomType, m_unRoom, m_company, m_drug})
        e->clear();
    m_date->setDate(QDate::currentDate());
}

// Returns true only when a kind 3 or kind 4 save went through. m_number then holds
// saveCertificate's result, which cmdSave_Click prints. Any other kind returns false without a
// message.
bool frmAdmCertificate::Save_Cert()
{
    std::optional<db::Money> rate;
    // Only room certificates carry a rate. The rate is checked before the hourglass and the save,
    // so a bad rate leaves the form untouched, with focus on Rate.
    if (m_kind == 3) {
        rate = certificateAmount(m_rate->text());
        if (!rate) {
            ui::msgBox(QStringLiteral("The rate must be a number."), ui::Icon::Exclamation);
            m_rate->setFocus();
            return false;
        }
    }
    ui::Hourglass hourglass;
    try {
        if (m_kind == 3)
            m_number = saveCertificate(RoomCertificate{m_idNum->text(), m_confinement->text(), m_room->text(), *rate, m_roomType->text(),
                                                       m_unRoom->text(), m_company->text(), m_date->date()},
                                       m_rc->text());
        else if (m_kind == 4)
            m_number = saveCertificate(DrugCertificate{m_idNum->text(), m_confinement->text(), m_drug->text(), m_company->text(), m_date->date()},
                                       m_rc->text());
        else
            return false;
        return true;
    } catch (const std::exception &e) {
        // Restores the normal cursor before the error box, so the message is not shown under the
        // busy cursor.
        hourglass.restore();
        ui::msgBox(certificateErrorText(e), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
}

// The steps run in order: save, confirm, print the saved number, then clear. A print failure is
// reported, but the form still clears because the save already succeeded.
void frmAdmCertificate::cmdSave_Click()
{
    if (!Save_Cert())
        return;
    ui::msgBox(QStringLiteral("Entry Successfully Saved!"), ui::Icon::Information, QStringLiteral("MESSAGE"));
    try {
        printCertificate(m_kind, m_number);
    } catch (const std::exception &e) {
        ui::msgBox(certificateErrorText(e), ui::Icon::Critical, QStringLiteral("Error"));
    }
    ClearAll();
}

// Opens the search with the trimmed ID box as key. An empty IDNum coming back means nothing was
// picked, and the form is left as it is. In patient mode only admission data is copied; the record
// number, unavailable room, drug, company and date keep their values.
void frmAdmCertificate::cmdSearch_Click()
{
    const bool patients = m_searchPatient->isChecked();
    const core::DialogResult r = core::openDialog(QStringLiteral("frmSearchPCSOCert"),
                                                  {{QStringLiteral("SearchKey"), m_idNum->text().trimmed()},
                                                   {QStringLiteral("ReportType"), QVariant::fromValue<qint16>(m_kind)},
                                                   {QStringLiteral("PxSearch"), patients}});
    const QVariantMap &p = r.properties;
    const auto text = [&](const char *name) { return p.value(QString::fromLatin1(name)).toString(); };
    if (text("IDNum").isEmpty())
        return;
    if (!patients)
        m_rc->setText(text("RecordCount"));
    m_idNum->setText(text("IDNum"));
    m_pxName->setText(text("PxName"));
    m_confinement->setText(text("ConfinementDate"));
    if (m_kind == 3) {
        m_room->setText(text("Room"));
        const auto rate = certificateAmount(text("RoomRate"));
        // A rate that parses is rewritten in the pattern's two-decimal form. Text that does not
        // parse is shown as it came.
        m_rate->setText(rate ? core::formatNumber(*rate, QStringLiteral("##########00.00")) : text("RoomRate"));
        m_roomType->setText(text("RoomType"));
        if (!patients)
            m_unRoom->setText(text("UnRoom"));
    } else if (m_kind == 4 && !patients) {
        m_drug->setText(text("Drug"));
    }
    if (!patients) {
        m_company->setText(text("Company"));
        // TransDate travels as a QDateTime property. An invalid value, which PickRow leaves when
        // the cell did not parse, keeps the picker's current date.
        const QDateTime issued = p.value(QStringLiteral("TransDate")).toDateTime();
        if (issued.isValid())
            m_date->setDate(issued.date());
    }
}

// ---------------------------------------------------------------------------------------------

frmSearchPCSOCert::frmSearchPCSOCert(QWidget *parent)
    : QDialog(parent), m_search(new QLineEdit), m_find(certificateButton(QString(), "cmdSearch")),
      m_print(certificateButton(QStringLiteral("&Print"), "cmdPrint")), m_grid(new ui::FlexGrid)
{
    setObjectName(QStringLiteral("frmSearchPCSOCert"));
    m_print->setFlat(true);
    QVBoxLayout *layout = layOutSearchWindow(this, m_search, m_find, m_grid, QStringLiteral("List of Admitted Patient"));
    // The Print button lies in a strip below the list, at a fixed place: a window cut to the
    // patient-mode height leaves it outside.
    m_print->setParent(this);
    // Print is a direct child placed by resizeEvent, not by the layout, so it needs its own size
    // here.
    m_print->resize(m_print->sizeHint());
    // The bottom margin reserves the strip under the list where resizeEvent places Print.
    layout->setContentsMargins(9, 9, 9, kStrip);
    resize(1100, kDesignedHeight);

    // textChanged fires on every edit, including clearing the box. Each edit runs a fresh query
    // through cmdSearch_Click with the box's untrimmed text.
    connect(m_search, &QLineEdit::textChanged, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    connect(m_find, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    // Row 0 is the heading row, so a double-click on it picks nothing.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 1)
            PickRow();
    });
    connect(m_print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void frmSearchPCSOCert::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Example: in patient mode the window is cut to pixelsFromTwips(5565), so bottom stays at
    // kDesignedHeight and Print is centred in a strip below the visible area. At that height or
    // taller, Print sits centred in the bottom 48 pixels, 12 pixels from the right edge.
    const int bottom = std::max(height(), kDesignedHeight);
    m_print->move(width() - m_print->width() - 12, bottom - kStrip + (kStrip - m_print->height()) / 2);
}

void frmSearchPCSOCert::showEvent(QShowEvent *event)
{
    // The opener sets the properties after construction: the window loads at its showing.
    if (!m_loaded) {
        // Set before Form_Load, so showing the dialog again neither reloads the grid nor resets
        // the picks.
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmSearchPCSOCert::Form_Load()
{
    // Clears the pick properties, so a dialog closed without a pick hands back empty strings.
    // frmAdmCertificate reads an empty IDNum as "nothing picked".
    for (QString *s : {&m_idNum, &m_pxName, &m_confinement, &m_room, &m_roomRate, &m_roomType, &m_unRoom, &m_company, &m_drug,
                       &m_recordCount})
        s->clear();
    m_transDate = QDateTime();
    if (m_pxSearch) {
        // Cuts off the strip with the Print button.
        layout()->setContentsMargins(9, 9, 9, 9);
        resize(width(), ui::pixelsFromTwips(5565));
    }
    // A kind other than 3 or 4 sets up no columns, and the load below runs nothing for it.
    if (m_kind == 3)
        m_pxSearch ? InitializePxGrid() : InitializeCertGrid();
    else if (m_kind == 4)
        m_pxSearch ? InitializePxGridDrug() : InitializeCertGridDrug();
    ui::guard([this] {
        if (m_kind == 3)
            LoadCertificate(m_searchKey);
        else if (m_kind == 4)
            LoadDrugCertificate(m_searchKey);
    });
}

// Writes the headings into row 0 and sets the widths from kLayouts. A width of 0 hides the column,
// as with the record-number column in the patient layouts.
void frmSearchPCSOCert::layOut(int layout)
{
    m_grid->setCols(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        m_grid->setTextMatrix(0, c, QString::fromLatin1(kLayouts[layout][c].heading));
        m_grid->setColWidth(c, kLayouts[layout][c].width);
    }
}

void frmSearchPCSOCert::InitializePxGrid() { layOut(PxRoom); }
void frmSearchPCSOCert::InitializeCertGrid() { layOut(CertRoom); }
void frmSearchPCSOCert::InitializePxGridDrug() { layOut(PxDrug); }
void frmSearchPCSOCert::InitializeCertGridDrug() { layOut(CertDrug); }

void frmSearchPCSOCert::fill(const QString &key)
{
    ui::Hourglass hourglass;
    // Same index as kLayouts. For example, a room certificate search (kind 3, not patient mode)
    // gives 0 + 1 = 1, CertRoom.
    const int layout = (m_kind == 4 ? 2 : 0) + (m_pxSearch ? 0 : 1);
    db::Statement statement;
    if (m_pxSearch)
        statement = db::Statement(m_kind == 3 ? "Billing..sp_Bill_PCSOCertRoom ?" : "Billing..sp_Bill_DrugPCSOCertRoom ?").arg(key);
    else
        statement = db::Statement(certificateSearchStatement()).arg(key).arg(QString::number(m_kind));
    db::Recordset rows = core::g().CurrentUser->SQLConnection().execute(statement);
    // Cuts the grid back to the heading row and one blank row on every search, dropping the old
    // results. A search without matches leaves that blank row current.
    m_grid->setRows(2);
    for (int c = 0; c < m_grid->Cols(); ++c)
        m_grid->setTextMatrix(1, c, QString());
    if (rows.eof()) {
        m_grid->setRow(1);
        return;
    }
    const QString ratePattern = m_pxSearch ? QStringLiteral("#######0.00") : QStringLiteral("#####0.00");
    int n = 1;
    for (; !rows.eof(); rows.moveNext(), ++n) {
        // Grows by one row per record, so grid row n holds the n-th record.
        if (n >= m_grid->Rows())
            m_grid->setRows(n + 1);
        // Columns with a null field stay blank, which covers every hidden column.
        for (int c = 0; c < kColumns && c < m_grid->Cols(); ++c) {
            const char *field = kLayouts[layout][c].field;
            if (!field)
                continue;
            const QString name = QString::fromLatin1(field);
            QString cell;
            // RoomRate is formatted with the mode's pattern and TransDate goes through
            // certificateDateText. Every other field is copied as text.
            if (name == QLatin1String("RoomRate"))
                cell = core::formatNumber(rows.money(name), ratePattern);
            else if (name == QLatin1String("TransDate"))
                cell = certificateDateText(rows.value(name));
            else
                cell = rows.text(name);
            m_grid->setTextMatrix(n, c, cell);
        }
    }
}

void frmSearchPCSOCert::LoadCertificate(const QString &search) { fill(search); }
void frmSearchPCSOCert::LoadDrugCertificate(const QString &search) { fill(search); }

void frmSearchPCSOCert::cmdSearch_Click()
{
    if (m_kind == 3)
        LoadCertificate(m_search->text());
    else if (m_kind == 4)
        LoadDrugCertificate(m_search->text());
}

// Copies the current row into the dialog's properties, using the names in kLayouts' pick entries,
// for the opener to read back. TransDate is parsed into a QDateTime and left invalid when the text
// does not parse.
void frmSearchPCSOCert::PickRow()
{
    if (m_kind != 3 && m_kind != 4)
        return;
    const int layout = (m_kind == 4 ? 2 : 0) + (m_pxSearch ? 0 : 1);
    const int r = m_grid->Row();
    // The empty row of a search without matches holds nothing to pick.
    const int key = m_pxSearch ? 2 : 1;
    if (r < 1 || m_grid->TextMatrix(r, key).isEmpty())
        return;
    for (int c = 0; c < kColumns; ++c) {
        const char *pick = kLayouts[layout][c].pick;
        if (!pick)
            continue;
        const QString text = m_grid->TextMatrix(r, c);
        if (qstrcmp(pick, "TransDate") == 0) {
            const auto date = core::parseDate(text);
            m_transDate = date ? *date : QDateTime();
        } else {
            setProperty(pick, text);
        }
    }
    // Accepts only after every property is set, so the opener sees the complete row.
    accept();
}

// Prints the stored certificate whose record number is in column 1 of the current row. In patient
// mode that column has no field and stays empty, so Print does nothing.
void frmSearchPCSOCert::cmdPrint_Click()
{
    if (m_kind != 3 && m_kind != 4)
        return;
    // The cell is read before the row is checked; the check below then rejects both the heading
    // row and an empty cell.
    const QString number = m_grid->TextMatrix(m_grid->Row(), 1);
    if (m_grid->Row() < 1 || number.isEmpty())
        return;
    try {
        printCertificate(m_kind, number);
    } catch (const std::exception &e) {
        ui::msgBox(certificateErrorText(e), ui::Icon::Critical, QStringLiteral("Error"));
    }
}

} // namespace notices
