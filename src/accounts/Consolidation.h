#pragma once

#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

namespace accounts {

// Moves the bill of one out-patient visit into the bill of the same patient's admission.
class frmConsolidation : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)

public:
    explicit frmConsolidation(QWidget *parent = nullptr);

    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString &value) { m_admissionNumber = value; }
    QString HospNum() const { return m_hospNum; }
    // The last input: an open window given other numbers loads them.
    void setHospNum(const QString &value);

    // The consolidation of a visit into an admission, with the amount carried over.
    static db::Statement ConsolidateStatement(const QString &admissionNumber, const QString &opdNumber, const QString &hospNum,
                                              db::Money amount, const QString &employeeCode);

    void Form_Load();
    void cmdSearch_Click();
    void cmdConsolidate_Click();
    // Consolidates as the clerk may at that moment: a clerk refused by the save's gate, in its
    // transaction, is refused by a Refusal thrown.
    bool ConsolidateBills(const QString &admissionNumber, const QString &opdNumber);

    QLineEdit *txtPxName[3] = {};
    QLineEdit *txtHospNum = nullptr, *txtBirthDate = nullptr, *txtAge = nullptr;
    QRadioButton *optSex[2] = {};
    QLineEdit *txtIDNum = nullptr, *txtAdmDate = nullptr, *txtDcrDate = nullptr, *txtBillingDate = nullptr, *txtCompany = nullptr;
    QLineEdit *txtHospitalBill = nullptr, *txtMedicalFee = nullptr, *txtTotalBill = nullptr;
    QLineEdit *txtOPDID = nullptr, *txtOPDAdmDate = nullptr, *txtOPDDcrDate = nullptr, *txtOPDBillingDate = nullptr;
    QLineEdit *txtOPDCompany = nullptr, *txtOPDHospBill = nullptr, *txtOPDMedFee = nullptr, *txtOPDTotalBill = nullptr;
    QPushButton *cmdSearch = nullptr;
    ui::FlexGrid *grdList = nullptr;
    QPushButton *cmdOptions[2] = {};

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearAll();
    void loadPatient();
    void LoadOPDCharges();

    QString m_admissionNumber;
    QString m_hospNum;
    QString m_loadedAdmission, m_loadedHospNum;
    bool m_loaded = false;
    QString m_refusal;  // why the database refused the last consolidation
};

// The out-patients whose bills wait to be consolidated into an admission.
class frmForConsolidation : public QWidget {
    Q_OBJECT

public:
    explicit frmForConsolidation(QWidget *parent = nullptr);

    void Form_Load();
    // The visits waiting, read afresh.
    void loadList();
    bool GetSelectedData();
    void cmdOK_Click();

    ui::FlexGrid *grdList = nullptr;
    QPushButton *cmdOK = nullptr, *cmdOptions = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

} // namespace accounts
