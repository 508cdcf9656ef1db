/*
 * Declares the dialog that applies or corrects one allocation of an O.R. The caller gives it the
 * admission, remittance, check and document numbers, patient data, form type and company through
 * ten string properties, and each setter only stores the text. Form_Load, the amount box's leaving
 * check and cmdSave_Click are public, as are the widget pointers, so code outside the class can
 * call and reach them directly. The receivable read at opening is kept in m_receivableBalance and
 * returned by receivableBalance().
 */
#pragma once

#include "platform/db/Money.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class KeyPreview;
}

namespace accounts {

// Applies part of a deposit or company remittance (one O.R.) to one admission or visit ("P"), or
// corrects such an allocation ("A"): two allocation lines and the stay's receivable, in one
// transaction.
class frmAllocationPayment : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
    Q_PROPERTY(QString Remittance READ Remittance WRITE setRemittance)
    Q_PROPERTY(QString CheckNum READ CheckNum WRITE setCheckNum)
    Q_PROPERTY(QString DocNum READ DocNum WRITE setDocNum)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString AccountNum READ AccountNum WRITE setAccountNum)
    Q_PROPERTY(QString AdmDate READ AdmDate WRITE setAdmDate)
    Q_PROPERTY(QString PxName READ PxName WRITE setPxName)
    Q_PROPERTY(QString FormType READ FormType WRITE setFormType)
    Q_PROPERTY(QString CompanyID READ CompanyID WRITE setCompanyID)

public:
    explicit frmAllocationPayment(QWidget *parent = nullptr);
    // The destructor is defined out of line because m_keys holds a ui::KeyPreview that is only
    // forward-declared here. The unique_ptr's deleter needs the complete type wherever the
    // destructor is defined.
    ~frmAllocationPayment() override;

    // Each getter returns the stored string, and each setter replaces it with no check and no
    // signal, so an empty or stale value is passed on exactly as given.
    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString &v) { m_admissionNumber = v; }
    QString Remittance() const { return m_remittance; }
    void setRemittance(const QString &v) { m_remittance = v; }
    QString CheckNum() const { return m_checkNum; }
    void setCheckNum(const QString &v) { m_checkNum = v; }
    QString DocNum() const { return m_docNum; }
    void setDocNum(const QString &v) { m_docNum = v; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &v) { m_hospNum = v; }
    QString AccountNum() const { return m_accountNum; }
    void setAccountNum(const QString &v) { m_accountNum = v; }
    QString AdmDate() const { return m_admDate; }
    void setAdmDate(const QString &v) { m_admDate = v; }
    QString PxName() const { return m_pxName; }
    void setPxName(const QString &v) { m_pxName = v; }
    QString FormType() const { return m_formType; }
    void setFormType(const QString &v) { m_formType = v; }
    QString CompanyID() const { return m_companyId; }
    void setCompanyID(const QString &v) { m_companyId = v; }

    void Form_Load();
    // The amount box's check on leaving it; true when the clerk may leave.
    bool txtAmount_Validate();
    void cmdSave_Click();

    // hospital bill plus professional fee, as read at the opening
    db::Money receivableBalance() const { return m_receivableBalance; }

    // Each widget pointer starts null and stays null until it is assigned. cmdOptions holds two
    // button slots, both empty at first.
    QLabel *lblTitle = nullptr, *lblSTitle = nullptr;
    QLineEdit *txtIDNum = nullptr, *txtHospNum = nullptr, *txtAccount = nullptr, *txtPatientName = nullptr;
    QLineEdit *txtAdmDate = nullptr, *txtPaymentCode = nullptr, *txtRemittance = nullptr, *txtCheckNum = nullptr;
    QLineEdit *txtDocNum = nullptr, *txtHospBill = nullptr, *txtProfFee = nullptr, *txtAmount = nullptr;
    QGroupBox *fraDeposit = nullptr;
    QPushButton *cmdOptions[2] = {};

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool amountAcceptable(const QString &text, bool tell);
    void backToAmount();

    // The backing strings for the ten properties, one per property, in the order the properties
    // are declared.
    QString m_admissionNumber, m_remittance, m_checkNum, m_docNum, m_hospNum, m_accountNum, m_admDate, m_pxName,
        m_formType, m_companyId;
    db::Money m_receivableBalance;
    bool m_loaded = false;
    QString m_refusedText;  // the amount the leaving check refused last
    bool m_refused = false;
    // Owned by the dialog and released with it.
    std::unique_ptr<ui::KeyPreview> m_keys;
};

} // namespace accounts
