/*
 * Two dialogs share the certificate kind held in ReportType: frmCertificate enters one
 * certificate, and frmSearchCert lists the saved certificates of that kind. Save checks the
 * amount, saves the fields under the text shown in lblRC, reports success, prints by the number
 * the save returned and clears the form. The search button opens frmSearchCert by name, passing
 * the kind. When it comes back with a RecordCount, the form takes over that certificate's fields,
 * and lblRC carries its number into the next save. frmSearchCert fills its grid on the first show,
 * refills it on each keystroke or press of the find button, and hands the picked row back through
 * its properties.
 */
#include "frmCertificate.h"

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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

// The name row puts the search button between the last and first names, with captions beneath.
// Procedure, Amount, Date and Company follow, each with its label as buddy, then lblRC with
// Save/Print and Close. The tab order follows the same path.
frmCertificate::frmCertificate(QWidget *parent)
    : QDialog(parent), m_last(certificateBox("txtLname")), m_first(certificateBox("txtFname")), m_middle(certificateBox("txtMname")),
      m_procedure(certificateBox("txtPackageName")), m_amount(certificateBox("txtAmount")), m_company(certificateBox("txtCompany")),
      m_date(new ui::DatePicker(QStringLiteral("dtpDate"), nullptr)), m_rc(new QLabel),
      m_search(certificateButton(QStringLiteral("..."), "cmdSearch")), m_save(certificateButton(QStringLiteral("&Save/Print"), "cmdSave")),
      m_close(certificateButton(QStringLiteral("&Close"), "cmdClose"))
{
    setObjectName(QStringLiteral("frmCertificate"));
    setWindowTitle(QStringLiteral("Certificate"));
    m_rc->setObjectName(QStringLiteral("lblRC"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Patient Name:")), 0, 0);
    auto *names = new QHBoxLayout;
    names->addWidget(m_last);
    names->addWidget(m_search);
    names->addWidget(m_first);
    names->addWidget(m_middle);
    grid->addLayout(names, 0, 1);
    auto *captions = new QHBoxLayout;
    for (const char *c : {"(Lastname)", "(Firstname)", "(Middlename)"})
        captions->addWidget(new QLabel(QString::fromLatin1(c)));
    grid->addLayout(captions, 1, 1);
    const std::pair<const char *, QWidget *> rows[] = {
        {"Procedure:", m_procedure}, {"Amount:", m_amount}, {"Date:", m_date}, {"Company:", m_company}};
    int r = 2;
    for (const auto &[caption, w] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(w);
        grid->addWidget(label, r, 0);
        grid->addWidget(w, r++, 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_rc);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    setTabOrder(m_last, m_search);
    setTabOrder(m_search, m_first);
    setTabOrder(m_first, m_middle);
    setTabOrder(m_middle, m_procedure);
    setTabOrder(m_procedure, m_amount);
    setTabOrder(m_amount, m_date);
    setTabOrder(m_date, m_company);
    setTabOrder(m_company, m_save);
    setTabOrder(m_save, m_close);

    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_search, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSearch_Click(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The form starts out cleared: new-certificate label, empty boxes and today's date.
    ClearAll();
}

void frmCertificate::ClearAll()
{
    for (QLineEdit *e : {m_last, m_middle, m_first, m_procedure, m_amount, m_company})
        e->clear();
    // Replaces any number taken over from a search, so the next save does not reuse it.
    m_rc->setText(newCertificateLabel());
    m_date->setDate(QDate::currentDate());
}

// certificateAmount gives no value for text that is not a number; the Amount box then gets focus
// and nothing is saved. On success, the number that saveCertificate returns is kept in m_number
// for printing. On an exception, the cursor is restored before the error is shown.
bool frmCertificate::Save_Cert()
{
    const std::optional<db::Money> amount = certificateAmount(m_amount->text());
    if (!amount) {
        ui::msgBox(QStringLiteral("The amount must be a number."), ui::Icon::Exclamation);
        m_amount->setFocus();
        return false;
    }
    ui::Hourglass hourglass;
    try {
        m_number = saveCertificate(ProcedureCertificate{m_last->text(), m_first->text(), m_middle->text(), m_procedure->text(),
                                                        *amount, m_company->text(), m_date->date()},
                                   m_rc->text(), m_kind);
        return true;
    } catch (const std::exception &e) {
        hourglass.restore();
        ui::msgBox(certificateErrorText(e), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
}

// The form is cleared after a successful save even when printing throws. The print error is shown,
// but the entry stays saved.
void frmCertificate::cmdSave_Click()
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

// Only PickCertificate sets RecordCount, so an empty one means nothing was picked and the form is
// left as it was.
void frmCertificate::cmdSearch_Click()
{
    const core::DialogResult r =
        core::openDialog(QStringLiteral("frmSearchCert"), {{QStringLiteral("ReportType"), QVariant::fromValue<qint16>(m_kind)}});
    const QVariantMap &p = r.properties;
    if (p.value(QStringLiteral("RecordCount")).toString().isEmpty())
        return;
    m_rc->setText(p.value(QStringLiteral("RecordCount")).toString());
    m_last->setText(p.value(QStringLiteral("LastName")).toString());
    m_first->setText(p.value(QStringLiteral("FirstName")).toString());
    m_middle->setText(p.value(QStringLiteral("MiddleName")).toString());
    m_procedure->setText(p.value(QStringLiteral("Procedure")).toString());
    const QString amount = p.value(QStringLiteral("Amount")).toString();
    const auto value = certificateAmount(amount);
    // An amount that parses is shown again through the number pattern. Text that does not parse is
    // shown just as it came.
    m_amount->setText(value ? core::formatNumber(*value, QStringLiteral("##########00.00")) : amount);
    m_company->setText(p.value(QStringLiteral("Company")).toString());
    // A missing or invalid TransDate keeps the date already shown.
    const QDateTime issued = p.value(QStringLiteral("TransDate")).toDateTime();
    if (issued.isValid())
        m_date->setDate(issued.date());
}

// ---------------------------------------------------------------------------------------------

frmSearchCert::frmSearchCert(QWidget *parent)
    : QDialog(parent), m_search(new QLineEdit), m_find(certificateButton(QString(), "cmdSearch")),
      m_print(certificateButton(QStringLiteral("&Print"), "cmdPrint")), m_grid(new ui::FlexGrid)
{
    setObjectName(QStringLiteral("frmSearchCert"));
    m_print->setFlat(true);
    // layOutSearchWindow takes the search box, find button and grid with their caption and returns
    // the window's layout; the Print row is added below it.
    QVBoxLayout *layout = layOutSearchWindow(this, m_search, m_find, m_grid, QStringLiteral("Existing Certificates"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    layout->addLayout(buttons);
    resize(1000, 450);

    // Each keystroke runs a new query with the whole text typed so far.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { ui::guard([&] { LoadCertificate(t); }); });
    connect(m_find, &QPushButton::clicked, this, [this] { ui::guard([this] { LoadCertificate(m_search->text()); }); });
    // Row 0 holds the headings, so double-clicks on it are ignored. PickCertificate also skips the
    // blank row of a search without matches.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (row >= 1)
            PickCertificate();
    });
    connect(m_print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void frmSearchCert::showEvent(QShowEvent *event)
{
    // The properties are set after construction: the list is filled at the showing.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

// Clears the properties that are handed back, so a dialog closed without a pick returns an empty
// RecordCount. It then sets up the grid and lists every certificate of the kind by searching with
// empty text.
void frmSearchCert::Form_Load()
{
    m_lastName.clear();
    m_firstName.clear();
    m_middleName.clear();
    m_procedure.clear();
    m_amount.clear();
    m_company.clear();
    m_recordCount.clear();
    m_transDate = QDateTime();
    Initialize();
    ui::guard([this] { LoadCertificate(QString()); });
}

// Ten columns: column 0 is a narrow empty one, 1 to 8 hold the certificate's fields, and 9 holds
// the user id at width 0. The grid starts with two rows, the headings and one data row.
void frmSearchCert::Initialize()
{
    static const std::pair<const char *, int> columns[] = {
        {"", 250},          {"Record #", 1000},  {"LastName", 1500}, {"FirstName", 2000},         {"MiddleName", 1500},
        {"Procedure", 4000}, {"Amount", 1500},   {"Company", 4500},  {"Transaction Date", 1500}, {"", 0}};
    m_grid->setCols(10);
    m_grid->setRows(2);
    for (int c = 0; c < 10; ++c) {
        m_grid->setTextMatrix(0, c, QString::fromLatin1(columns[c].first));
        m_grid->setColWidth(c, columns[c].second);
    }
}

// Before each search the grid is cut back to the headings and one blank row, so rows from a longer
// earlier result go away. With no match, that blank row is made current. Otherwise grid row n
// holds the n-th record and the grid grows one row at a time. For example, three records fill rows
// 1 to 3 and leave Rows at 4.
void frmSearchCert::LoadCertificate(const QString &search)
{
    ui::Hourglass hourglass;
    // The search text and the kind fill the statement's two placeholders, in that order.
    const db::Recordset rs = core::g().CurrentUser->SQLConnection().execute(
        db::Statement(certificateSearchStatement()).arg(search).arg(QString::number(m_kind)));
    m_grid->setRows(2);
    for (int c = 0; c < m_grid->Cols(); ++c)
        m_grid->setTextMatrix(1, c, QString());
    if (rs.eof()) {
        m_grid->setRow(1);
        return;
    }
    // rs is const; the copy is the one that can be moved through.
    db::Recordset rows = rs;
    int n = 1;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++n) {
        if (n >= m_grid->Rows())
            m_grid->setRows(n + 1);
        m_grid->setTextMatrix(n, 1, rows.text(QStringLiteral("RecordCount")));
        m_grid->setTextMatrix(n, 2, rows.text(QStringLiteral("LastName")));
        m_grid->setTextMatrix(n, 3, rows.text(QStringLiteral("FirstName")));
        m_grid->setTextMatrix(n, 4, rows.text(QStringLiteral("MiddleName")));
        m_grid->setTextMatrix(n, 5, rows.text(QStringLiteral("ProcName")));
        m_grid->setTextMatrix(n, 6, core::formatNumber(rows.money(QStringLiteral("Amount")), QStringLiteral("#####0.00")));
        m_grid->setTextMatrix(n, 7, rows.text(QStringLiteral("Company")));
        m_grid->setTextMatrix(n, 8, certificateDateText(rows.value(QStringLiteral("TransDate"))));
        m_grid->setTextMatrix(n, 9, rows.text(QStringLiteral("UserId")));
    }
}

// Copies the current row's cells into the properties the opener reads and parses the date cell
// back. A date that does not parse comes back as an invalid QDateTime, which frmCertificate
// ignores.
void frmSearchCert::PickCertificate()
{
    const int r = m_grid->Row();
    // The empty row of a search without matches holds no certificate.
    if (r < 1 || m_grid->TextMatrix(r, 1).isEmpty())
        return;
    m_recordCount = m_grid->TextMatrix(r, 1);
    m_lastName = m_grid->TextMatrix(r, 2);
    m_firstName = m_grid->TextMatrix(r, 3);
    m_middleName = m_grid->TextMatrix(r, 4);
    m_procedure = m_grid->TextMatrix(r, 5);
    m_amount = m_grid->TextMatrix(r, 6);
    m_company = m_grid->TextMatrix(r, 7);
    const auto date = core::parseDate(m_grid->TextMatrix(r, 8));
    m_transDate = date ? *date : QDateTime();
    accept();
}

// Only kinds 1 and 2 print. For any other kind, for the heading row or for an empty row, nothing
// happens.
void frmSearchCert::cmdPrint_Click()
{
    if (m_kind != 1 && m_kind != 2)
        return;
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
