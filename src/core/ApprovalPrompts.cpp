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

#include <optional>

namespace core {

namespace {

std::function<void(const UserLogsAccess &)> &userLogsOpener()
{
    static std::function<void(const UserLogsAccess &)> open;
    return open;
}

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

QLineEdit *passwordBox(QWidget *parent, char16_t mask)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtPassword"));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(int(mask)));
    return box;
}

// Whether the typed text matches the one stored-form value the statement returns; no row at all
// gives nothing. The stored value lives only inside this call.
std::optional<bool> matchesStored(const db::Statement &statement, const QString &column, const QString &typed)
{
    db::Recordset rs = userConnection().execute(statement);
    if (rs.eof())
        return std::nullopt;
    return companions::ApprovalPasswordMatches(typed, rs.text(column), companions::LetterCase::Exact);
}

} // namespace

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

    connect(m_ok, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdOk_Click(); }); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { cmdOk_Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPassEntry::setUserLogsOpener(std::function<void(const UserLogsAccess &)> open) { userLogsOpener() = std::move(open); }

void frmPassEntry::cmdOk_Click()
{
    const std::optional<bool> ok = matchesStored(db::Statement("SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo"),
                                                 QStringLiteral("OPDPassword"), m_password->text());
    if (!ok)
        return;  // no hospital settings: the prompt stays as it is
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
    setWindowTitle(QString());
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
    if (!event->spontaneous()) {
        m_accessGranted = false;
        m_password->setFocus();
    }
}

void frmAcctConfirmationPassword::cmdOK_Click()
{
    // The auditor password is compared in capitals; its stored hash is of the capitals.
    if (companions::ApprovalPasswordMatches(m_password->text(), m_stored, companions::LetterCase::Ignored)) {
        m_accessGranted = true;
        accept();
        return;
    }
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

void frmAcctConfirmationPassword::done(int result)
{
    m_stored.clear();
    m_password->clear();
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------

frmUserPassword::frmUserPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserPassword"));
    setWindowTitle(QStringLiteral("User Settings Password"));
    m_password = passwordBox(this, char16_t(183));
    (new QVBoxLayout(this))->addWidget(m_password);
    connect(m_password, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { txtPassword_Enter(); }); });
}

void frmUserPassword::setUserSettingsOpener(std::function<void(const QString &)> open) { userSettingsOpener() = std::move(open); }

void frmUserPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_password->setFocus();
}

void frmUserPassword::txtPassword_Enter()
{
    const std::optional<bool> ok = matchesStored(db::Statement("Select ReceivablePassword From Patient_Data..tbHospitalInfo"),
                                                 QStringLiteral("ReceivablePassword"), m_password->text());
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
