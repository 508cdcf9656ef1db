/*
 * Declares the RUV Computation dialog. Six string properties carry the patient into it and must be
 * set before it is first shown. The dialog keeps the grid widgets and the two running fee totals.
 */
#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class ctlGrid;
}

namespace computations {

// "RUV Computation": the relative-unit-value fees of the stay's operating-room procedures, put onto
// the O.R. charges and the surgeons' fees on Save.
class frmRUVComputation : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString LastName READ LastName WRITE setLastName)
    Q_PROPERTY(QString FirstName READ FirstName WRITE setFirstName)
    Q_PROPERTY(QString MiddleName READ MiddleName WRITE setMiddleName)
    Q_PROPERTY(QString Room READ Room WRITE setRoom)
public:
    explicit frmRUVComputation(QWidget *parent = nullptr);

    // Each setter only stores the value. The boxes take the values on the first show.
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &v) { m_hospNum = v; }
    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &v) { m_idNum = v; }
    QString LastName() const { return m_lastName; }
    void setLastName(const QString &v) { m_lastName = v; }
    QString FirstName() const { return m_firstName; }
    void setFirstName(const QString &v) { m_firstName = v; }
    QString MiddleName() const { return m_middleName; }
    void setMiddleName(const QString &v) { m_middleName = v; }
    QString Room() const { return m_room; }
    void setRoom(const QString &v) { m_room = v; }

    // Empties only the six admission boxes and leaves the grid as it is.
    void ClearAll();
    // Rebuilds the grid from the database for the given stay and recomputes the totals.
    void LoadORCharges(const QString &strIDNum);
    // Resets the grid to its headers and one empty row.
    void InitializeGrid();
    // Updates one charge; throws when the database refuses it.
    void ProcessTransaction(const QString &strIDNum, const QString &strRefNum, const QString &strItemID, db::Money dblRate,
                            const QString &strDoctorID, db::Money dblDoctorsFee);

    // Gives outside code access to the charges grid.
    grid::ctlGrid *grdCharges() const { return m_grdCharges; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void ComputeRUVTotals();
    void cmdRemove_Click();
    void cmdSave_Click();

    // The values set through the properties. Form_Load copies them into the boxes, and m_idNum
    // selects the charges to load.
    QString m_hospNum, m_idNum, m_lastName, m_firstName, m_middleName, m_room;
    // Becomes true on the first show, so the load never runs twice.
    bool m_loaded = false;
    // Sums of the O.R. fee and doctor's fee columns over the rows that have a reference number.
    db::Money m_totalRate;
    db::Money m_totalDoctorRate;

    QLineEdit *m_txtIDNum, *m_txtHospNum, *m_txtLastName, *m_txtFirstName, *m_txtMiddleName, *m_txtRoom;
    grid::ctlGrid *m_grdCharges;
    QLabel *m_lblTotalRate;
    QLabel *m_lblDoctorRate;
    QPushButton *m_cmdRemove, *m_cmdSave, *m_cmdCancel;
};

} // namespace computations
