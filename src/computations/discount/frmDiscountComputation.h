#pragma once

#include "core/DiscountKinds.h"
#include "platform/db/Money.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
}
namespace ui {
class FlexGrid;
}

namespace computations {

// "Discount Computation": one discount of one kind for the admission or visit handed in, worked out
// per charge line with the VAT taken off with it, adjusted by hand, saved as detail rows and ledger
// lines, and printed as the discount form.
class frmDiscountComputation : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(QString RoomNo READ RoomNo WRITE setRoomNo)
    Q_PROPERTY(QString Account READ Account WRITE setAccount)
    Q_PROPERTY(QString LastName READ LastName WRITE setLastName)
    Q_PROPERTY(QString FirstName READ FirstName WRITE setFirstName)
    Q_PROPERTY(QString MiddleName READ MiddleName WRITE setMiddleName)
    // The in-patient screen shows or hides the Per Item box by the rule of the window's loading.
    Q_PROPERTY(bool PerItemVisible READ perItemVisible WRITE setPerItemVisible)

public:
    explicit frmDiscountComputation(QWidget *parent = nullptr);

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &v) { m_idNum = v; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &v) { m_hospNum = v; }
    QString RoomNo() const { return m_roomNo; }
    void setRoomNo(const QString &v) { m_roomNo = v; }
    QString Account() const { return m_account; }
    void setAccount(const QString &v) { m_account = v; }
    QString LastName() const { return m_lastName; }
    void setLastName(const QString &v) { m_lastName = v; }
    QString FirstName() const { return m_firstName; }
    void setFirstName(const QString &v) { m_firstName = v; }
    QString MiddleName() const { return m_middleName; }
    void setMiddleName(const QString &v) { m_middleName = v; }
    bool perItemVisible() const;
    void setPerItemVisible(bool on);

    // The window's values: they outlive a closing of the window (Form_Load resets the kind only).
    struct Values {
        QString DiscountKind;
        QString DiscountName;
        double DiscountRate = 0;
        QString DiscountSubType;
        db::Money TotalCharges, TotalPHIC, TotalDiscount, TotalProfDiscount;
        QString DiscountRefNum;
    };
    static Values &values();

    void ResetDiscountComputation();

    // Handlers, by the controls' design names.
    void Form_Load();
    void cmdGo_Click();
    void cmdCompute_Click();
    void cmdCancelDiscount_Click();
    void cmdRate_UpClick();
    void cmdRate_DownClick();
    // Leaving the rate box; true when the leave is refused.
    bool txtRate_Validate();
    void chkSeniorCitizen_Click();
    void txtSeniorCitizenID_Validate();
    void ComputeDiscount(const QString &kind, double rate);
    void grdSeniorDiscount_Click();
    void txtEntry_Enter();
    void RecomputeDiscountTotals(double rate);
    void cmdSaveDiscount_Click();
    void cmdPrintDiscount_Click();
    void cmdReprintDiscount_Click();
    void LoadComputedDiscounts(const QString &kind);
    // Opens a report file into the current report, its tables read from the database named, with
    // the hospital's name alone (the form prints the address its definition holds).
    void OpenMainReportDB(const QString &strReportFileName, const QString &strDatabaseName, const QVariantList &strParameters);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The discount grid's columns.
    static constexpr int kRevenue = 0, kDepartment = 1, kGross = 2, kPhilHealth = 3, kReportItem = 4, kReportOrder = 5,
                         kDiscount = 6, kNetPHIC = 7, kRate = 8, kItem = 9, kLocation = 10, kWardRate = 11;

    void connectSaving();
    void commitDiscount(int row);
    void commitPhilHealth(int row);
    void moveOn(int row);
    // The save of both save buttons, in one transaction; false (the error shown, the grid kept)
    // when it failed.
    bool saveDiscount();
    void SaveDiscountDetails(db::Connection &c);
    void SaveDiscountCharges(db::Connection &c);
    void postLine(db::Connection &c, const QString &refNum, const QString &revenue, const QString &item, const QString &quantity,
                  const QString &amount, const QString &drCr);
    void afterSave();
    void InitializeDiscountGrid();
    void ResetDiscountType();
    bool isInPatient() const;
    void includeVat();
    // The fixed positions of this window's discount lines.
    core::DiscountPoster poster() const;
    // Whole years of this window's patient at the server's date; -1 without a birth date.
    int patientAge() const;

    QString m_idNum, m_hospNum, m_roomNo, m_account, m_lastName, m_firstName, m_middleName;
    // The VAT on each doctor's fee that the last computation exempts, by doctor.
    QList<QPair<QString, db::Money>> m_feeVat;
    // The VAT each grid row of the last computation exempts, and the line that posts it ("VT", a
    // split box's code, or "MD" and the doctor): a row left without a discount exempts none.
    struct RowVat {
        int row;
        QString line;
        db::Money vat;
    };
    QList<RowVat> m_rowVat;
    // The VAT the saved rows exempt on the given line: its box less the rows left without discount.
    db::Money vatOfDiscountedRows(const QString &line, db::Money box) const;
    // Whether the last save took back an earlier one of the kind.
    bool m_tookBack = false;
    // Whether the last save posted a discount (its main line or a doctor's share).
    bool discountSaved() const;
    bool m_loaded = false;
    bool m_perItemSet = false;
    bool m_perItemVisible = false;

    QLineEdit *m_txtIDNum, *m_txtHospNum, *m_txtRoom, *m_txtAccount;
    QLineEdit *m_txtPatientName[3];
    QComboBox *m_cmbDiscount;
    QPushButton *m_cmdGo;
    QGroupBox *m_fmeRate;
    QLineEdit *m_txtRate;
    QWidget *m_cmdRate;
    QToolButton *m_rateUp, *m_rateDown;
    QCheckBox *m_chkSeniorCitizen;
    QLineEdit *m_txtSeniorCitizenID;
    QLineEdit *m_txtTotalSenior;
    QCheckBox *m_chkVat;
    QLabel *m_lblPH, *m_lblCS;
    QLineEdit *m_txtVat, *m_txtCSVat, *m_txtPNFVT, *m_txtNONPNFVT, *m_txtARSPVT, *m_txtPHSupplies;
    QLabel *m_lblDiscount;
    ui::FlexGrid *m_grid;
    QLineEdit *m_txtEntry;
    QLineEdit *m_txtCharges, *m_txtPHIC, *m_txtDiscount, *m_txtProfDiscount;
    QLabel *m_lblProfDiscount;
    QCheckBox *m_chkPerItem;
    QPushButton *m_cmdCompute, *m_cmdSave, *m_cmdPrint, *m_cmdReprint, *m_cmdCancel;
};

} // namespace computations
