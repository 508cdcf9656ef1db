/*
 * Shows and saves the bill claim slip notice for one admission. The opener passes the admission
 * number, patient name and room through setters. The slip is read from tbBillClaimSlip at the
 * first show, and read again when a later setIDNum brings a different admission. Save writes the
 * slip through a stored procedure inside core::inGatedTransaction and reports any refusal or
 * failure. Both Save and Close untick the claim-slip check box on the in-patient billing screen
 * before the window closes.
 */
#include "frmBillClaimSlip.h"

#include "CertificateWindows.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

namespace {

// Builds a small italic caption at 85% of the label's font size, used for the (time) and (date)
// hints under the boxes.
QLabel *hint(const char *text)
{
    auto *l = new QLabel(QString::fromLatin1(text));
    QFont f = l->font();
    f.setItalic(true);
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    return l;
}

// Plain text format, so values read from the database are never rendered as rich text.
QLabel *namedLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// The patient and room boxes are read-only and show what the opener sets. The patient box and the
// three time boxes are capped at 30 characters; maxLength 0 leaves a box's limit as it was.
frmBillClaimSlip::frmBillClaimSlip(QWidget *parent)
    : QWidget(parent), m_patient(box("txtPatientName", 30, true)), m_room(box("txtRoomNo", 0, true)),
      m_callTime(box("txtCallReceivedTime", 30)), m_callDate(box("txtCallReceivedDate", 0)), m_window(box("txtWindow", 0)),
      m_pickup(box("txtPickupTime", 30)), m_roomTime(box("txtRoomTime", 30)), m_status(namedLabel("lblStatus")),
      m_clerk(namedLabel("lblBillingClerk")), m_dateSent(namedLabel("lblDateSent")),
      m_save(certificateButton(QStringLiteral("&Save"), "cmdSave")), m_close(certificateButton(QStringLiteral("&Close"), "cmdClose"))
{
    setObjectName(QStringLiteral("frmBillClaimSlip"));
    setWindowTitle(QStringLiteral("BILL CLAIM SLIP NOTICE"));
    auto *layout = new QVBoxLayout(this);
    auto *letter = new QGridLayout;
    int r = 0;
    // Each call adds one letter row, pushed left by the trailing stretch, then moves down a row.
    auto line = [&](std::initializer_list<QWidget *> widgets) {
        auto *row = new QHBoxLayout;
        for (QWidget *w : widgets)
            row->addWidget(w);
        row->addStretch();
        letter->addLayout(row, r++, 0);
    };
    auto text = [](const char *t) { return new QLabel(QString::fromLatin1(t)); };
    line({text("Patient"), m_patient, text("Rm. No."), m_room});
    line({text("Per AMS Call Received at"), m_callTime, text("on"), m_callDate});
    line({hint("(time)"), hint("(date)")});
    line({text("you statement of account shall be ready for pick-up from ")});
    line({text("AMS Window"), m_window, text("at (time)"), m_pickup});
    line({text("You may stay in the room up to"), m_roomTime, hint("(time)")});
    line({text("after receipt of this notice. Thank you very much.")});
    layout->addLayout(letter);
    auto *status = new QHBoxLayout;
    status->addWidget(text("Status: "));
    status->addWidget(m_status);
    status->addWidget(text("Billing Clerk: "));
    status->addWidget(m_clerk);
    status->addWidget(text("Date Sent: "));
    status->addWidget(m_dateSent);
    status->addStretch();
    layout->addLayout(status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // Chains the editable boxes and the buttons in reading order.
    setTabOrder(m_callTime, m_callDate);
    setTabOrder(m_callDate, m_window);
    setTabOrder(m_window, m_pickup);
    setTabOrder(m_pickup, m_roomTime);
    setTabOrder(m_roomTime, m_save);
    setTabOrder(m_save, m_close);

    connect(m_save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(m_close, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdClose_Click(); }); });
}

// Every box except txtRoomNo gets the Enter filter, so Enter moves focus forward from it.
QLineEdit *frmBillClaimSlip::box(const char *name, int maxLength, bool locked)
{
    QLineEdit *e = certificateBox(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(locked);
    if (QLatin1String(name) != QLatin1String("txtRoomNo"))
        e->installEventFilter(this);
    return e;
}

// m_followOpener is true only right after a reload for a new admission; while it is true, the name
// and room setters also write into their boxes. Setting the same number again, or any number
// before the first show, only stores it and turns following off.
void frmBillClaimSlip::setIDNum(const QString &value)
{
    const bool other = value != m_idNum;
    m_idNum = value;
    m_followOpener = false;
    // Shown again for another admission: its own slip, never the old one under the new number.
    if (m_loaded && other) {
        // Reloads before the name and room setters run. Form_Load writes the stored name and room,
        // and the setters that follow overwrite them.
        ui::guard([this] { Form_Load(); });
        m_followOpener = true;
    }
}

void frmBillClaimSlip::setPatientName(const QString &value)
{
    m_patientName = value;
    if (m_followOpener)
        m_patient->setText(value);
}

void frmBillClaimSlip::setRoomNo(const QString &value)
{
    m_roomNo = value;
    if (m_followOpener)
        m_room->setText(value);
}

void frmBillClaimSlip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loads once, at the first show, using whatever m_idNum the opener has set by then.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
    }
}

// Return or Enter in a filtered box moves focus forward and is consumed; every other event passes
// on unchanged.
bool frmBillClaimSlip::eventFilter(QObject *watched, QEvent *event)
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

void frmBillClaimSlip::ClearAll()
{
    for (QLineEdit *e : {m_callTime, m_callDate, m_window, m_pickup, m_roomTime})
        e->clear();
}

void frmBillClaimSlip::Form_Load()
{
    ClearAll();
    for (QLabel *l : {m_status, m_clerk, m_dateSent})
        l->clear();
    m_patient->setText(m_patientName);
    m_room->setText(m_roomNo);
    ui::Hourglass hourglass;
    // Status comes back as '' when null. Every other column is shown through ui::gridText.
    const db::Recordset slip = core::g().CurrentUser->SQLConnection().execute(
        db::Statement("select isnull(Status,'') as Status, TransDate, BillingClerk, CallReceivedTime, CallReceivedDate, Window,"
                      " PickUpTime, RoomTime from Billing..tbBillClaimSlip where IDNum = ?")
            .arg(m_idNum));
    // With no stored slip the form stays blank except the call date, which defaults to today in
    // M/d/yyyy.
    if (slip.eof()) {
        m_callDate->setText(QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
        return;
    }
    auto shown = [&](const char *column) { return ui::gridText(slip.value(QString::fromLatin1(column))); };
    m_callTime->setText(shown("CallReceivedTime"));
    m_callDate->setText(shown("CallReceivedDate"));
    m_window->setText(shown("Window"));
    m_pickup->setText(shown("PickUpTime"));
    m_roomTime->setText(shown("RoomTime"));
    m_status->setText(shown("Status"));
    m_clerk->setText(shown("BillingClerk"));
    m_dateSent->setText(shown("TransDate"));
}

// Returns the outcome and also stores it in m_saved. A core::Refusal clears m_saved and is
// rethrown to the caller; any other std::exception is swallowed and shows only as false.
bool frmBillClaimSlip::SaveTransaction(const QString &strIDNum, const QString &strBillingClerk, const QString &strCallReceivedTime,
                                       const QString &strCallReceivedDate, const QString &strWindow, const QString &strPickUpTime,
                                       const QString &strRoomTime)
{
    ui::Hourglass hourglass;
    try {
        db::Connection &c = core::g().CurrentUser->SQLConnection();
        core::inGatedTransaction(c, core::Save::ClaimSlip, [&] {
            c.execute(db::Statement("sp_Bill_InsertBillClaimSlip ?, ?, ?, ?, ?, ?, ?")
                          .arg(strIDNum)
                          .arg(strBillingClerk)
                          .arg(strCallReceivedTime)
                          .arg(strCallReceivedDate)
                          .arg(strWindow)
                          .arg(strPickUpTime)
                          .arg(strRoomTime));
        });
        m_saved = true;
    } catch (const core::Refusal &) {
        m_saved = false;
        throw;
    } catch (const std::exception &) {
        m_saved = false;
    }
    return m_saved;
}

// Finds the in-patient billing screen through openBillingScreen and unticks its chkClaimBillSlip
// box. If any step comes back null, nothing changes.
void frmBillClaimSlip::untickScreen()
{
    if (core::BillingScreen *screen = core::openBillingScreen(core::ScreenKind::InPatient))
        if (QWidget *w = screen->window())
            if (auto *box = w->findChild<QCheckBox *>(QStringLiteral("chkClaimBillSlip")))
                box->setChecked(false);
}

// Saves under the global EmployeeCode as the billing clerk. A refusal is shown and a failed save
// is reported, and in both cases the window stays open. Only a successful save unticks the box and
// closes.
void frmBillClaimSlip::cmdSave_Click()
{
    try {
        SaveTransaction(m_idNum, core::g().EmployeeCode, m_callTime->text(), m_callDate->text(), m_window->text(), m_pickup->text(),
                        m_roomTime->text());
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    }
    if (!m_saved) {
        ui::msgBox(QStringLiteral("An error occurred while saving!"), ui::Icon::Critical);
        return;
    }
    ui::msgBox(QStringLiteral("Bill Claim Slip has been successfully saved!"), ui::Icon::Information);
    untickScreen();
    close();
}

// Closing without saving also unticks the billing screen's claim-slip box.
void frmBillClaimSlip::cmdClose_Click()
{
    untickScreen();
    close();
}

} // namespace notices
