#pragma once

#include "platform/db/Money.h"
#include "stay/StayScreen.h"

#include <QList>
#include <QVector>
#include <QPair>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;

namespace db {
class Connection;
}

namespace grid {
class ctlGrid;
}

namespace ui {
class FlexGrid;
class BillGrid;
class FlatButton;
}

namespace inpatient {

// The in-patient billing screen: one admission's account. At most one is open; the patient finder
// sets the two numbers, then selects the first tab, which loads the screen.
class frmInPatient : public stay::StayScreen {
    Q_OBJECT
    Q_PROPERTY(QString StartDate READ StartDate WRITE setStartDate)
    Q_PROPERTY(QString EndDate READ EndDate WRITE setEndDate)

public:
    explicit frmInPatient(QWidget *parent = nullptr);
    ~frmInPatient() override;

    // The report period the date dialog writes ("MM/dd/yyyy"); kept as given.
    QString StartDate() const override { return m_startDate; }
    QString EndDate() const override { return m_endDate; }
    void setStartDate(const QString &value) override { m_startDate = value; }
    void setEndDate(const QString &value) override { m_endDate = value; }

    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int &keyCode, int shift) override;
    // Character filter of the check-number box; sets the code to 0 to drop it.
    static void txtCheck_KeyPress(int &keyAscii);

    void OpenPatientInfo();
    // The header and account fields from the opened admission (also run alone after a recall).
    void DisplayAdmission();
    void ShowTab(int index) override;
    void cmdOption_Click(int index) override;
    void cmdRefresh_Click() override;

    // What is still owed on the bill, asked of the database each time; 0 after a failure, which is
    // shown.
    db::Money TotalBill(const QString &admissionNumber);
    db::Money HospitalBill(const QString &admissionNumber);
    db::Money MedicalFee(const QString &admissionNumber);
    // Revokes the admission clearance of an admission that owes nothing.
    void RevokeAdmissionClearance();
    // One client's own closing: its two questions, then the discharge procedure.
    bool CloseBill(const QString &admissionNumber, const QString &dcrDate, const QString &billingDate, const QString &hospNum);
    bool Discharge_InPatient(const QString &admissionNumber, const QString &hospNum = QString(), const QString &dcrDate = QString(),
                             const QString &hospBill = QString(), bool markARDate = true);
    void SendSMS();

    ui::FlexGrid *entryGrid() const { return m_grdRevenueEntry; }
    // Posts the grid as one charge slip in one transaction; false after a failure (shown, nothing
    // posted) or for a mode that is neither UPDATE BILL nor ADJUST BILL.
    bool SaveCharges(const QString &mode) override;
    // One doctor's fee line of the admission.
    bool SaveDoctorCharge(const QString &doctorCode, const QString &amount);
    // True when the revenue code is a doctor's fee (flag 'P', group 'F').
    bool CheckIfDoctor(const QString &strDept);
    // The items of a package into consecutive grid rows from the current one, one row added per item.
    void LoadPackageItems(const QString &packageCode);
    // True when no grid row but the given one holds the revenue code (exact letter case).
    bool IsRevenueCodeUnique(qint16 row, const QString &revenueID);

    // True while a saved VAT exemption of the admission stands (a new one must wait for its reversal).
    bool CheckIfVatExemptChargesExists();
    // The clearance slip under the next certificate number, and the OR approval slip of the
    // current row of the approval grid.
    void cmdClearanceSlip_Click();
    void cmdcancelClearanceslip_Click();
    void cmdAppPrint_Click();
    // The buttons that hand the admission to other areas' windows, the claim-slip notice and the
    // Cancel buttons (ScreenDialogs.cpp).
    void cmdDiscount_Click() override;
    void cmdPackage_Click() override;
    void cmdRUVCompute_Click() override;
    void cmdSpecialProcedure_Click() override;
    void chkClaimBillSlip_Click();
    void cmdCancel_Click();
    void cmdCancel2_Click();
    void InitializeApprovalGrid();
    void LoadScheduleOperation(const QString &admissionNumber);

    // The HBPS, Close/Open Account and Request for Payment tabs (AccountTabs.cpp): their loads,
    // buttons and entry fields, and the VIP marker's blinking.
    void loadHbpsTab();
    void loadAccountTab();
    void loadPaymentRequestTab();
    // The Request for Payment tab's figures of the bill as the billing component gives them now, into
    // their boxes; "For Deposit:" too when preset (the clerk's amount otherwise stays).
    void showPaymentRequestFigures(bool presetDeposit);
    void cmdSave_Click();
    void chkCashBasis_Click();
    void chkLOADate_Click();
    void chkPHICOptional_Click();
    void cmdFind_Click();
    void txtApproved_Validate(int index);
    // False when the room is refused: the focus stays in the box.
    bool txtOriginalRoom_Validate();
    void dtpLOADate_LostFocus();
    void timerB_Timer();
    // The tabs' buttons (AccountTabButtons.cpp).
    void cmdRequestForPayment_Click();
    void cmdCancelRequestForPament_Click();
    void cmdVerify_Click();
    void cmdTransfer_Click();
    void cmdUpdateBilled_Click();

    // Form-level state of the admission beyond the stay header, written by the admission display and
    // read by the screen's other parts.
    QString RoomClass;
    QString AdmissionRemarks;
    QString PatientSex;
    QString BaseCreditLimit;
    // The 37 account settings in load order: (flag name, value).
    QList<QPair<QString, bool>> AccountSettingFlags;
    bool accountSetting(const QString &flag) const;
    db::Money SurgicalFee;
    db::Money AnesthesiologyFee;

    QToolBar *toolbar() const { return m_toolbar; }

signals:
    // Raised when a statement button is pressed, by the clerk or a key (the statement printing
    // connects to the buttons themselves).
    void statementButtonPressed(int index);

private:
    // Building the window (InPatientLayout.cpp).
    void buildHeader();
    void buildOptionBar(QWidget *bar);
    void buildTabs();
    void buildStatementTab(QWidget *page);
    void buildMenus();
    // Caption and box pairs down the grid's first two columns from row 0; returns the next row.
    struct CaptionedBox {
        const char *caption;
        const char *name;
        bool readOnly = true;
    };
    int addCaptionedBoxes(QGridLayout *grid, QWidget *parent, std::initializer_list<CaptionedBox> boxes);
    void wireChargeEntry();
    // After a posted slip both mode buttons are enabled again.
    void enableModesAfterSave() override;
    // Adds the clearance tab's and the approval slip's own controls and connects their handlers.
    void wireSlips();
    void wireScreenDialogs();

    bool LoadAdmission();
    void LoadPatientMaster();
    void ShowForm1Status();
    QString GetAccountDescription(const QString &accountNum) const;
    void applyClientSwitches(int first, int last);
    void SSTab1_Click(int index);
    void loadStatementTab() override;
    // The bill still owed; ok false when it could not be read (the failure was shown).
    db::Money billOwed(const QString &admissionNumber, bool &ok);
    // The closing and recall: the nurse's discharge notice first, one client's own closing, the
    // display reloaded after a recall, and after a close the cash basis, the text message and one
    // client's control number.
    bool stationsCleared() override;
    bool closeBill(companions::clsBilling &billing, const QString &dcrDate, const QString &billingDate, const QString &employee) override;
    void billRecalled() override;
    void billClosed(const QDateTime &server) override;
    void showStoredClosing(const QDateTime &billingDate) override;
    // The doctors' fees still owed beside the hospital bill.
    db::Money showAmountDue(db::Money hospitalBill, const StayAmountsRead &stay) override;
    void setMainVipLabel(bool visible);
    QLabel *mainVipLabel() const;
    void buildAccountTabs(QWidget *hbps, QWidget *account, QWidget *payment);
    void wireAccountFields();
    bool m_loadingAccountTab = false;
    void appendRemark(const QString &remark) override;

    QString m_startDate;
    QString m_endDate;
    int m_shownTab = 0;
    // When the clearance tab's dates and times were preset (the screen's opening).
    QDateTime m_clearancePreset;
    // The clearance's times the clerk left as preset follow the server's clock, read now.
    void refreshClearanceTimes();

    QToolBar *m_toolbar = nullptr;
    grid::ctlGrid *m_grdAppSlip = nullptr;
    ui::FlexGrid *m_grdRevenueEntry = nullptr;
    QLineEdit *m_txtRevenueEntry = nullptr;
};

// Takes the next IPD control number for an admission that has none and stores it, counter and
// admission in one transaction (a missing counter row is created); the admission's number when it
// has one already.
QString takeIPDControlNumber(db::Connection &connection, const QString &admissionNumber, const QDate &today);

// Registers the screen with the patient finder.
void registerInPatientScreen();
// Registers the screen's own dialogs (the bill-up-to dialog).
void registerAccountTabWindows();

} // namespace inpatient
