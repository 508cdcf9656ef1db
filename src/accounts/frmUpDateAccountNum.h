#pragma once

#include "platform/db/Statement.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace ui {
class KeyPreview;
}

namespace accounts {

// Puts the bill of one admission or out-patient visit under another account: a company or HMO
// account, or the patient's own hospital number (a personal account).
class frmUpDateAccountNum : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)

public:
    explicit frmUpDateAccountNum(QWidget *parent = nullptr);
    ~frmUpDateAccountNum() override;

    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &value) { m_hospNum = value; }
    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString &value) { m_admissionNumber = value; }

    // The save: the stay's new account, written by the employee.
    static db::Statement UpdateAccountStatement(const QString &idNum, const QString &account, const QString &employeeCode);

    void Form_Load();
    // The check of the new account, run when either account box loses the focus; true when the
    // account was taken.
    bool txtAccount_Validate();
    void cmdBuild_Click();
    void optSave_Click();
    void optCancel_Click();

    QLineEdit *txtHospNum = nullptr, *txtAccountNum = nullptr, *txtAccountType = nullptr, *txtCompany = nullptr;
    QLineEdit *txtIDNum = nullptr, *txtRoom = nullptr, *txtAdmDate = nullptr, *txtDcrDate = nullptr;
    QLineEdit *txtPatientName[3] = {};
    QLineEdit *txtAddress[4] = {};  // 0 house and street, 1 barangay, 3 town and province (2 unused)
    QLineEdit *txtZipCode = nullptr;
    QLineEdit *txtGuarantor[5] = {};
    QLineEdit *txtAccount[2] = {};
    QPushButton *cmdBuild = nullptr;
    QPushButton *optOptions[2] = {};

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadInPatientAccount();
    void LoadOutPatientAccount();
    void loadPatientFromMaster();
    void showAddress(const QString &house, const QString &barangay, const QString &town, const QString &province,
                     const QString &zip);
    bool SaveAccountNumber();
    void refuse();
    void log(const QString &remark);

    QString m_hospNum;
    QString m_admissionNumber;
    QString m_checkedText;  // txtAccount(0) as the last check left it
    bool m_checked = false;
    bool m_loaded = false;
    bool m_closed = false;
    bool m_checking = false;
    std::unique_ptr<ui::KeyPreview> m_keys;
};

} // namespace accounts
