#pragma once

#include "platform/companions/UserRights.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace admin {

using companions::RightsBox;
using companions::RightsModule;
using companions::rightsBox;
using companions::rightsBoxes;
using companions::rightsColumns;
using companions::rightsModule;
using companions::rightsModules;

// Edits one user's rights for one module (FormType). Only a user with the user-settings right may
// open it or save; it saves only the user its search loaded.
class frmUserSettings : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString FormType READ FormType WRITE setFormType)
public:
    explicit frmUserSettings(QWidget *parent = nullptr);

    QString FormType() const { return m_formType; }
    void setFormType(const QString &formType);

    // The user-settings right of whoever is logged in; says so when it is missing.
    static bool allowed();

    void ResetUserSettings(bool enable);
    void LoadUserSettings(const QString &userID);
    bool SaveUserSettings();

    QCheckBox *box(int index) const { return m_boxes.value(index); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void searchUser();
    void idChanged();
    void checkAllClicked(int index);
    void okClicked(int tab);

    QString m_formType;
    QString m_loadedUser;  // the EmployeeID the last search loaded; empty when none
    QLineEdit *m_id;
    QLineEdit *m_name;
    QTabWidget *m_tabs;
    QList<QCheckBox *> m_boxes;
    QPushButton *m_options[6];
};

} // namespace admin
