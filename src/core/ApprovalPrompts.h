#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

// The hospital's approval passwords guard a few actions apart from the user's own login. Each is
// kept in the hospital settings, hashed (billing-db password) or in the suite's own form; an empty or
// missing stored password refuses every entry.
enum class ApprovalPassword {
    UserLogs,      // OPDPassword, exact letter case
    UserSettings,  // ReceivablePassword, exact letter case
    Auditor,       // any letter case
    PackageEdit,   // any letter case
};

// Whether the typed text is the approval password, asked of the database at the moment of asking:
// it answers how the key is derived (a hashed password's salt and count) and whether the key is the
// stored one, never the stored value. Nothing when the settings row is missing.
std::optional<bool> ApprovalPasswordMatches(ApprovalPassword which, const QString &typed);

// "Password Entry": the user-log viewer's password (OPDPassword), compared exactly. When it is
// right the prompt closes and opens the viewer.
class frmPassEntry;

// The grant the user-log password prompt hands to the viewer it opens: only the prompt can make
// one, so the viewer cannot be opened any other way.
class UserLogsAccess {
    friend class frmPassEntry;
    UserLogsAccess() = default;
};

class frmPassEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmPassEntry(QWidget *parent = nullptr);

    // How the user-log viewer is shown (modally); the viewer registers it. Until one is registered
    // an accepted password only closes the prompt.
    static void setUserLogsOpener(std::function<void(const UserLogsAccess &)> open);

    QLineEdit *txtPassword() const { return m_password; }
    QPushButton *cmdOk() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancel; }

private:
    void cmdOk_Click();

    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The account-confirmation prompt: the caller shows it modally and reads AccessGranted. The typed
// text is checked as the auditor password, in any letter case. AccessGranted starts False at every
// showing; closing the window is a Cancel.
class frmAcctConfirmationPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmAcctConfirmationPassword(QWidget *parent = nullptr);

    bool AccessGranted() const { return m_accessGranted; }

    QLineEdit *txtPassword() const { return m_password; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancel; }

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();

    bool m_accessGranted = false;
    QLabel *m_title;
    QLabel *m_subTitle;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// "User Settings Password": the user-settings password (ReceivablePassword), compared exactly;
// Enter confirms. When it is right the prompt closes and opens the rights editor on its BILLING page.
class frmUserPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmUserPassword(QWidget *parent = nullptr);

    // How the rights editor is shown (without waiting), given its page ("BILLING"); the editor
    // registers it. Until one is registered an accepted password only closes the prompt.
    static void setUserSettingsOpener(std::function<void(const QString &formType)> open);

    qint16 intFormType = 0;    // kept for the caller
    bool PasswordOK = false;   // False when the prompt loads; the prompt never sets it otherwise

    QLineEdit *txtPassword() const { return m_password; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtPassword_Enter();

    QLineEdit *m_password;
};

} // namespace core
