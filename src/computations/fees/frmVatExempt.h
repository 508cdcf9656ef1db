/*
 * Declares the VAT-exempt dialog. IDNum and PatientName must be set before it is first shown. The
 * grid, the total box and the exemption box are the state that the computing methods read.
 */
#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace grid {
class ctlGrid;
}

namespace computations {

// "VAT-EXEMPT COMPUTATION": lists the stay's pharmacy charges, takes the VAT out of their total and
// saves it as the patient's VAT exemption.
class frmVatExempt : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString PatientName READ PatientName WRITE setPatientName)
public:
    explicit frmVatExempt(QWidget *parent = nullptr);

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &value) { m_idNum = value; }
    QString PatientName() const { return m_patientName; }
    void setPatientName(const QString &value) { m_patientName = value; }

    // Resets the grid to its headers and one empty row.
    void InitializeGrid();
    void LoadCharges(const QString &strIDNum);
    // Sums the grid's amount column.
    db::Money GetTotalAmount() const;
    // The VAT of the total in the total box, so it depends on LoadCharges having run first.
    db::Money ComputeVatExempt() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmdRevoke_Click();

    QString m_idNum;
    QString m_patientName;
    // Makes the load run on the first show only.
    bool m_loaded = false;

    QLineEdit *m_txtIDNum;
    QLineEdit *m_txtPatientName;
    grid::ctlGrid *m_grdCharges;
    QLineEdit *m_txtTotalCharges;
    QLineEdit *m_txtVatExempt;
    QPushButton *m_cmdRevoke;
};

} // namespace computations
