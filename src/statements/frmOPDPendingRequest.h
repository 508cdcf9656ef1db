#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace grid {
class ctlGrid;
}

namespace statements {

// True when the out-patient visit has no request pending in a department (the out-patient screen's
// check before every statement of its bar).
bool noPendingRequests(const QString &visitNumber);

// "WARNING!": the requests of an out-patient visit still pending in a department, which must be
// processed before its statement prints. The caller sets IDNum and PatientName and shows it modally;
// it loads when it shows, and can print the list.
class frmOPDPendingRequest : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString PatientName READ PatientName WRITE setPatientName)
public:
    explicit frmOPDPendingRequest(QWidget *parent = nullptr);

    void InitializeGrid();
    void LoadGridData();
    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &value) { m_idNum = value; }
    QString PatientName() const { return m_patientName; }
    void setPatientName(const QString &value) { m_patientName = value; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmdView_Click();

    QString m_idNum;
    QString m_patientName;
    QLabel *m_message;
    QGroupBox *m_dept;
    grid::ctlGrid *m_grid;
    QPushButton *m_view;
    QPushButton *m_close;
};

} // namespace statements
