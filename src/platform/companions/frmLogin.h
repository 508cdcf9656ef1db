#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace companions {

// The login dialog: user id and password, checked by the login component; three wrong tries end it.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    void setCheck(std::function<bool(const QString &, const QString &)> check) { m_check = std::move(check); }
    QLineEdit *userId() const { return m_user; }
    QLineEdit *password() const { return m_password; }
    void tryLogin();
    // Three wrong tries ended the dialog.
    bool refused() const { return m_failures >= 3; }

private:
    std::function<bool(const QString &, const QString &)> m_check;
    QLineEdit *m_user;
    QLineEdit *m_password;
    int m_failures = 0;
};

} // namespace companions
