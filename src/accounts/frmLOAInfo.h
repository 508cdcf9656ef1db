#pragma once

#include "platform/companions/UserRights.h"
#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace ui {
class DatePicker;
}

namespace accounts {

// The letter of authorization of one admission or visit: approval number, receiver, dates, amount,
// coverage and remarks.
class frmLOAInfo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString PatientName READ PatientName WRITE setPatientName)
    Q_PROPERTY(QString AccountNum READ AccountNum WRITE setAccountNum)
    Q_PROPERTY(QString AccountName READ AccountName WRITE setAccountName)
    // The save of what opened it: the in-patient's Close/Open Account tab, or the out-patient's header
    // (Loa).
    Q_PROPERTY(companions::Save Save MEMBER m_gateSave)

public:
    explicit frmLOAInfo(QWidget *parent = nullptr);

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &v) { m_idNum = v; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &v) { m_hospNum = v; }
    QString PatientName() const { return m_patientName; }
    void setPatientName(const QString &v) { m_patientName = v; }
    QString AccountNum() const { return m_accountNum; }
    void setAccountNum(const QString &v) { m_accountNum = v; }
    QString AccountName() const { return m_accountName; }
    void setAccountName(const QString &v) { m_accountName = v; }

    // "mm/dd/yyyy h:mm:ss AM/PM": the date of one picker with the time of day of the other.
    static QString dateTimeText(const QDate &date, const QTime &time);
    db::Statement SaveStatement(const QString &employeeCode) const;
    // The typed LOA amount (an empty box is 0); nothing when the box holds no amount.
    std::optional<db::Money> LOAAmount() const;

    void Form_Load();
    void ClearAll();
    void LoadInfo();
    bool SaveData();
    void cmdSave_Click();

    QLineEdit *txtIDNum = nullptr, *txtHospNum = nullptr, *txtPatientName = nullptr, *txtAccountNum = nullptr,
              *txtAccountName = nullptr;
    QLineEdit *txtApprovalNum = nullptr, *txtReceiver = nullptr, *txtLOAAmount = nullptr, *txtRemarks = nullptr;
    ui::DatePicker *dtpDateInformed = nullptr, *dtpDateReceived = nullptr;
    QTimeEdit *dtpTimeInformed = nullptr, *dtpTimeReceived = nullptr;
    QRadioButton *optCovered = nullptr, *optUncovered = nullptr;
    QPushButton *cmdSave = nullptr, *cmdClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_idNum, m_hospNum, m_patientName, m_accountNum, m_accountName;
    companions::Save m_gateSave = companions::Save::Loa;
    bool m_loaded = false;
    QString m_saveError;
};

} // namespace accounts
