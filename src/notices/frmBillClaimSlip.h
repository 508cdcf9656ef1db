#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace notices {

// "BILL CLAIM SLIP NOTICE": when and at which window an in-patient's statement can be picked up and
// until when the room may be kept. Opened without waiting by the in-patient screen's "Send Claim
// Slip Notice" tick; Close and a successful save untick it.
class frmBillClaimSlip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString PatientName READ PatientName WRITE setPatientName)
    Q_PROPERTY(QString RoomNo READ RoomNo WRITE setRoomNo)
public:
    explicit frmBillClaimSlip(QWidget *parent = nullptr);

    QString IDNum() const { return m_idNum; }
    // While shown for one admission, another admission number loads that admission's slip; the
    // patient name and room set next then show too.
    void setIDNum(const QString &value);
    QString PatientName() const { return m_patientName; }
    void setPatientName(const QString &value);
    QString RoomNo() const { return m_roomNo; }
    void setRoomNo(const QString &value);

    void ClearAll();
    bool SaveTransaction(const QString &strIDNum, const QString &strBillingClerk, const QString &strCallReceivedTime,
                         const QString &strCallReceivedDate, const QString &strWindow, const QString &strPickUpTime,
                         const QString &strRoomTime);
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    QLineEdit *box(const char *name, int maxLength, bool locked = false);
    static void untickScreen();

    QString m_idNum, m_patientName, m_roomNo;
    QLineEdit *m_patient, *m_room, *m_callTime, *m_callDate, *m_window, *m_pickup, *m_roomTime;
    QLabel *m_status, *m_clerk, *m_dateSent;
    QPushButton *m_save, *m_close;
    bool m_loaded = false;
    bool m_followOpener = false;  // the boxes show the admission just set by the opener
    bool m_saved = false;
};

} // namespace notices
