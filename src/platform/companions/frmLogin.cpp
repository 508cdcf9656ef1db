/*
 * Builds the login dialog's user and password fields and its OK and Cancel buttons, and passes
 * each OK to the check given by setCheck. A passing check accepts the dialog. A failing one shows
 * a warning, and the third failure rejects the dialog, which refused() then reports. The object
 * names let callers and tests find the widgets.
 */
#include "frmLogin.h"

#include "platform/ui/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace companions {

frmLogin::frmLogin(QWidget *parent) : QDialog(parent), m_user(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login - Billing"));
    m_user->setObjectName(QStringLiteral("txtUserID"));
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("User ID"), m_user);
    form->addRow(QStringLiteral("Password"), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmLogin::tryLogin);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void frmLogin::tryLogin()
{
    // With no check set, every try fails. The password is cleared whatever the result.
    const bool ok = m_check && m_check(m_user->text(), m_password->text());
    m_password->clear();
    if (ok) {
        accept();
        return;
    }
    // The message never says which of the two was wrong.
    ui::msgBox(QStringLiteral("Invalid user ID or password."), ui::Icon::Exclamation, QStringLiteral("Login"));
    // Failures are counted over the dialog's life and never reset. Until the third failure, focus
    // goes back to the password field for another try.
    if (++m_failures >= 3)
        reject();
    else
        m_password->setFocus();
}

} // namespace companions
