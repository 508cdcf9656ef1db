/*
 * Checks a typed approval password against the stored one and hosts three dialogs that ask for
 * such passwords. ApprovalPasswordMatches makes two database round trips: it fetches the salt and
 * iteration count for the password's name, builds a key, then asks the server whether that key
 * matches. frmPassEntry and frmUserPassword each open a follow-on screen through a callback kept
 * in a function-local static, which must be set before a correct entry for anything to open.
 * frmAcctConfirmationPassword opens nothing and records the outcome in m_accessGranted instead.
 */
#include "ApprovalPrompts.h"

#include "Globals.h"
#include "platform/companions/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>


namespace core {

namespace {

// One callback shared by every frmPassEntry. It stays empty until setUserLogsOpener is called, so
// cmdOk_Click tests it before calling.
std::function<void(const UserLogsAccess &)> &userLogsOpener()
{
    static std::function<void(const UserLogsAccess &)> open;
    return open;
}

// Shared by every frmUserPassword and set through setUserSettingsOpener. A correct entry calls it
// with "BILLING".
std::function<void(const QString &)> &userSettingsOpener()
{
    static std::function<void(const QString &)> open;
    return open;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter is handled by the password box itself, never by a default button.
    b->setAutoDefault(false);
    return b;
}

// The mask is passed to the style sheet as a code point, so u'*' is written as 42.
QLineEdit *passwordBox(QWidget *parent, char16_t mask)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtPassword"));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(int(mask)));
    return box;
}

// which is the name sent to the stored procedures. capitals uppercases the typed text before
// hashing. hospitalSettings picks the procedure pair.
struct KeptPassword {
    const char *which;
    bool capitals;
    bool hospitalSettings;  // Patient_Data..tbHospitalInfo, else Billing..tbBillPasswords
};

// Each enumerator maps to one record. Only a value outside the four cases reaches the final
// return.
KeptPassword kept(ApprovalPassword which)
{
    switch (which) {
    case ApprovalPassword::UserLogs: return {"OPDPassword", false, true};
    case ApprovalPassword::UserSettings: return {"ReceivablePassword", false, true};
    case ApprovalPassword::Auditor: return {"Auditor", true, false};
    case ApprovalPassword::PackageEdit: return {"PackageEdit", true, false};
    }
    return {"", false, false};
}

} // namespace

// Returns nullopt when either query yields no row, so callers can tell "no stored password" apart
// from "wrong password".
std::optional<bool> ApprovalPasswordMatches(ApprovalPassword which, const QString &typed)
{
    const KeptPassword k = kept(which);
    db::Connection &c = userConnection();
    db::Recordset salt = c.execute((k.hospitalSettings ? db::Statement("Patient_Data..sp_Billing_HospitalPasswordSalt ?")
                                                       : db::Statement("Billing..sp_Billing_ApprovalPasswordSalt ?"))
                                       .arg(k.which));
    if (salt.eof())
        return std::nullopt;
    // For Auditor and PackageEdit, "abc" and "ABC" produce the same key.
    const QString given = k.capitals ? typed.toUpper() : typed;
    const int iterations = salt.value(QStringLiteral("HashIterations")).toInt();
    const QString saltHex = salt.text(QStringLiteral("PasswordSalt"));
    // With 10000 iterations and salt "ab12", the key is "pbkdf2-sha256$10000$ab12$" followed by
    // the hash. With 0 or fewer iterations, the typed text itself is sent.
    const QString key = iterations > 0 ? QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                             .arg(iterations)
                                             .arg(saltHex, companions::PasswordHash(given, saltHex, iterations))
                                       : given;
    db::Recordset answer = c.execute((k.hospitalSettings ? db::Statement("Patient_Data..sp_Billing_HospitalPasswordMatches ?, ?")
                                                         : db::Statement("Billing..sp_Billing_ApprovalPasswordMatches ?, ?"))
                                         .arg(k.which)
                                         .arg(key));
    if (answer.eof())
        return std::nullopt;
    return answer.value(QStringLiteral("Matches")).toBool();
}

// ---------------------------------------------------------------------------------------------

frmPassEntry::frmPassEntry(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassEntry"));
    setWindowTitle(QStringLiteral("Password Entry"));
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_password = passwordBox(frame, u'*');
    auto *label = new QLabel(QStringLiteral("&Password:"), frame);
    label->setObjectName(QStringLiteral("lblPassword"));
    label->setBuddy(m_password);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(label);
    row->addWidget(m_password, 1);
    m_ok = button(this, "cmdOk", QStringLiteral("Ok"));
    m_cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // OK and Enter both go through ui::guard to the same check. Cancel rejects without querying
    // anything.
    connect(m_ok, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdOk_Click(); }); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { cmdOk_Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces the callback for every frmPassEntry, including ones already open.
void frmPassEntry::setUserLogsOpener(std::function<void(const UserLogsAccess &)> open) { userLogsOpener() = std::move(open); }

void frmPassEntry::cmdOk_Click()
{
    const std::optional<bool> ok = ApprovalPasswordMatches(ApprovalPassword::UserLogs, m_password->text());
    if (!ok)
        return;  // no hospital settings: the prompt stays as it is
    // The box is cleared before accept so the next showing starts empty. The opener runs only
    // after the dialog has closed.
    if (*ok) {
        m_password->clear();
        accept();
        if (userLogsOpener())
            userLogsOpener()(UserLogsAccess());
        return;
    }
    // Style 96 names the information and the question flags together; the box shows the question.
    ui::msgBox(QStringLiteral("Invalid Password!"), ui::Icon::Question, QStringLiteral("Critical Error"));
    m_password->clear();
    m_password->setFocus();
}

// ---------------------------------------------------------------------------------------------

frmAcctConfirmationPassword::frmAcctConfirmationPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcctConfirmationPassword"));
    // Titled as its heading.
    setWindowTitle(QStringLiteral("Password Entry"));
    // The title and subtitle carry the same text. Only the title is bold and scaled by 1.4, so a
    // 10-point font becomes 14 points.
    m_title = new QLabel(QStringLiteral("  Password Entry"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_subTitle = new QLabel(QStringLiteral("  Password Entry"), this);
    m_subTitle->setObjectName(QStringLiteral("lblSTitle"));
    QFont heading = m_title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    m_title->setFont(heading);
    m_password = passwordBox(this, u'*');
    m_ok = button(this, "cmdOK", QStringLiteral("&OK"));
    m_cancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_subTitle);
    layout->addWidget(m_password);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdOK_Click(); }); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { cmdOK_Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &frmAcctConfirmationPassword::reject);
}

void frmAcctConfirmationPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show driven by the program resets the grant and focus. A spontaneous show, such as
    // restoring from minimized, keeps the current state.
    if (!event->spontaneous()) {
        m_accessGranted = false;
        m_password->setFocus();
    }
}

void frmAcctConfirmationPassword::cmdOK_Click()
{
    // No stored Auditor password counts as a mismatch here, and the error message is shown.
    if (ApprovalPasswordMatches(ApprovalPassword::Auditor, m_password->text()).value_or(false)) {
        m_accessGranted = true;
        accept();
        return;
    }
    // The button pressed in the message box is ignored. Selecting the text lets the next
    // keystrokes replace the wrong entry.
    ui::msgBox(QStringLiteral("Invalid Password!"), ui::Buttons::OKCancel, ui::Icon::Information);
    m_accessGranted = false;
    m_password->selectAll();
    m_password->setFocus();
}

void frmAcctConfirmationPassword::reject()
{
    // Cancel, Escape and the window's close box alike.
    m_accessGranted = false;
    QDialog::reject();
}

// QDialog::accept and reject both end here, so the typed password is cleared on every way out.
void frmAcctConfirmationPassword::done(int result)
{
    m_password->clear();
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------

frmUserPassword::frmUserPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserPassword"));
    setWindowTitle(QStringLiteral("User Settings Password"));
    // Uses a different mask character from the '*' of the other two dialogs.
    m_password = passwordBox(this, char16_t(183));
    (new QVBoxLayout(this))->addWidget(m_password);
    // This dialog has no buttons, so Enter is the only way to submit. Closing the window falls
    // back to QDialog's own reject.
    connect(m_password, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { txtPassword_Enter(); }); });
}

void frmUserPassword::setUserSettingsOpener(std::function<void(const QString &)> open) { userSettingsOpener() = std::move(open); }

void frmUserPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is taken on every show, spontaneous ones included.
    m_password->setFocus();
}

void frmUserPassword::txtPassword_Enter()
{
    // A missing stored password is treated like a wrong one.
    const std::optional<bool> ok = ApprovalPasswordMatches(ApprovalPassword::UserSettings, m_password->text());
    if (ok.value_or(false)) {
        m_password->clear();
        accept();
        if (userSettingsOpener())
            userSettingsOpener()(QStringLiteral("BILLING"));
        return;
    }
    ui::msgBox(QStringLiteral("Invalid Password!"), ui::Icon::Critical, QStringLiteral("Warning!"));
    m_password->clear();
    m_password->setFocus();
}

} // namespace core
