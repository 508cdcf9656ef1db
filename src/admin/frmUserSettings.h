#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace admin {

// One check box of the rights editor: its index, caption and the flag column it shows (none for a
// tab's Check All box).
struct RightsBox {
    int index;
    const char *caption;
    const char *column;
};

// A module's tab: its boxes, its Check All box, its stored code and search selector.
struct RightsModule {
    const char *formType;  // "CASHIER", "BILLING", "PARS"
    int tab;
    const char *code;
    const char *selector;
    int checkAll;
    QList<int> group;       // the boxes Check All sets, in order
    QList<int> resetRange;  // every box of the tab, Check All included
    const char *saved;      // the confirmation
};
const RightsModule *rightsModule(const QString &formType);
const QList<RightsBox> &rightsBoxes();
// The 30 flag columns of a rights row, in the order the save procedure takes them.
const QStringList &rightsColumns();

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
