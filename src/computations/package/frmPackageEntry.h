#pragma once

#include "platform/companions/UserRights.h"
#include "platform/db/Money.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Recordset;
}
namespace lookup {
class clsHELP;
}
namespace ui {
class FlexGrid;
}

namespace computations {

// The package deal window: a stay set against a priced package. The Package List holds the package's
// items, the Actual Package the stay's charge lines the package covers, Other Charges the rest;
// double-clicks move lines between the two charge lists, Save posts the deal.
class frmPackageEntry : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString Gender READ Gender WRITE setGender)
    Q_PROPERTY(QString Room READ Room WRITE setRoom)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString AccountNum READ AccountNum WRITE setAccountNum)
    // The save of the entry that opened it: Update Bill's or Adjust Bill's.
    Q_PROPERTY(companions::Save Save MEMBER m_gateSave)
public:
    explicit frmPackageEntry(QWidget *parent = nullptr);
    ~frmPackageEntry() override;

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &value);
    QString Gender() const { return m_gender; }
    void setGender(const QString &value) { m_gender = value; }
    QString Room() const { return m_room; }
    void setRoom(const QString &value) { m_room = value; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &value) { m_hospNum = value; }
    QString AccountNum() const { return m_accountNum; }
    void setAccountNum(const QString &value) { m_accountNum = value; }
    bool IsInPatient() const { return m_isInPatient; }

    void ColorMyGrid();
    void LoadGridActual();
    void LoadGridPack();
    void flexGridLoadPack();
    void grdDetailsLoad();
    void Load_PackageDetails(const QString &strPackageID);
    void Load_ActualPackage(const QString &strPatientID);
    void ColorGeneic();
    void ColorGenII();

    // The clerk's commands.
    void cmdSearch_Click();
    void Command1_Click();  // Load All
    void Command2_Click();  // Save
    void cmdClearPackage_Click();
    void cmdModify_Click();

    ui::FlexGrid *grdDetails() const { return m_details; }
    ui::FlexGrid *grdPackage() const { return m_package; }
    ui::FlexGrid *MSHFlexGrid1() const { return m_others; }
    QLineEdit *txtEntry() const { return m_entry; }
    bool PlaceholderFilled = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowPackageTotals();
    void ShowPackageDifference();
    void PositionPackageEditor();
    void dropToOtherCharges();
    void returnToActualPackage();
    void grdPackage_RightClick();
    void bindList(ui::FlexGrid *grid, const db::Recordset &records);
    void colorRow(ui::FlexGrid *grid, int row, quint32 color);
    void postChargeLine(const QString &slip, const QString &revenueID, const QString &itemID, const QString &quantity,
                        db::Money amount);

    QString m_idNum, m_gender, m_room, m_hospNum, m_accountNum;
    companions::Save m_gateSave = companions::Save::UpdateBill;
    bool m_isInPatient = false;
    QString m_packageCodeCopy;
    std::unique_ptr<lookup::clsHELP> m_help;

    QLineEdit *m_txtPackageCode;
    QLineEdit *m_txtPackageName;
    QPushButton *m_cmdSearch;
    ui::FlexGrid *m_details;
    ui::FlexGrid *m_package;
    ui::FlexGrid *m_others;
    QLineEdit *m_entry;
    QLabel *m_lblActualPackage;
    QLabel *m_lblPackageDeal;
    QLabel *m_LblPackage;
    QLabel *m_LblPackageDiff;
    QLabel *m_Label3;
    QLabel *m_lblNote;
    QWidget *m_picBreakdown;
    QLineEdit *m_txtActual, *m_txtCharged, *m_txtNotCharged, *m_txtDiscount;
    QPushButton *m_Command1, *m_cmdBreakdown, *m_Command2, *m_cmdClearPackage, *m_cmdModify;
};

// "Password Entry": the package-edit pass phrase. Loading it locks package editing; the right pass
// phrase (compared in capitals with the hospital's stored one) unlocks it for the rest of the run.
class frmPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    QLineEdit *txtPassword() const { return m_password; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdOK_Click();

    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace computations
