#pragma once

#include "platform/companions/UserRights.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace breakdowns {

// The ten footer lines of an admission's statement of account, each with the user who last saved
// it. A save sends only the lines changed since they were loaded.
class frmSOAFooter : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER m_admissionNumber)
    // The save of what opened it: the statement's (Shares) or the Reports list's.
    Q_PROPERTY(companions::Save Save MEMBER m_gateSave)
public:
    explicit frmSOAFooter(QWidget *parent = nullptr);

    void LoadFooter();
    QLineEdit *txtFooter(int index) const { return m_lines[index]; }
    QLabel *lblUser(int index) const { return m_users[index]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdSave_Click();

    QString m_admissionNumber;
    companions::Save m_gateSave = companions::Save::Shares;
    QLineEdit *m_lines[10];
    QLabel *m_users[10];
    QStringList m_loaded;  // each line's text as last loaded
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace breakdowns
