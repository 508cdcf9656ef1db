#pragma once

#include "platform/db/Statement.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace accounts {

// Shows and corrects the master-file information of a billing screen's patient: address, family,
// employer, contact and blocklisting. Modeless, one instance; given other numbers while open it
// shows the new patient.
class frmMasterFileRegistration : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)

public:
    explicit frmMasterFileRegistration(QWidget *parent = nullptr);

    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString &value);
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &value) { m_hospNum = value; }

    // The update of the master record: the hospital number and the 26 values that follow it.
    static db::Statement UpdateStatement(const QString &hospNum, const QStringList &values);
    // The values the save sends after the hospital number, in their order.
    QStringList updateValues() const;

    void Form_Load();
    void cmdSave_Click();
    void lookUp(int listingType);
    QString zipCode() const { return m_zipCode; }

    QLineEdit *txtStreet = nullptr, *txtBarangay = nullptr, *txtTown = nullptr, *txtTelNum = nullptr, *txtBirthDate = nullptr;
    QLineEdit *txtSSS = nullptr, *txtCivilStatus = nullptr, *txtNationality = nullptr, *txtReligion = nullptr;
    QLineEdit *txtOccupation = nullptr, *txtBarangayCaptain = nullptr;
    QRadioButton *optMale = nullptr, *optFemale = nullptr;
    QCheckBox *chkSenior = nullptr, *chkBlockListed = nullptr;
    QLineEdit *txtSpouseName = nullptr, *txtSpouseAddress = nullptr, *txtSpouseTelNum = nullptr;
    QLineEdit *txtFatherName = nullptr, *txtFatherAddress = nullptr, *txtFatherTelNum = nullptr;
    QLineEdit *txtMotherName = nullptr, *txtMotherAddress = nullptr, *txtMotherTelNum = nullptr;
    QLineEdit *txtEmployerName = nullptr, *txtEmployerAddress = nullptr, *txtEmployerTelNum = nullptr;
    QLineEdit *txtContactName = nullptr, *txtContactRelation = nullptr, *txtContactAddress = nullptr, *txtContactTelNum = nullptr;
    QPushButton *cmdZipcodeHelp = nullptr, *cmdCivilStatusHelp = nullptr, *cmdNationalityHelp = nullptr, *cmdReligionHelp = nullptr;
    QPushButton *cmdSave = nullptr, *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clearFields();
    void LoadMasterFile();
    void loadStatus();
    void loadSenior();
    void setSex(const QString &sex);
    void closeWindow();

    QString m_admissionNumber, m_hospNum;
    QString m_loadedAdmission, m_loadedHospNum;
    QString m_zipCode;
    bool m_loaded = false;
};

} // namespace accounts
