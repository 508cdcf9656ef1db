#pragma once

#include "platform/db/Money.h"
#include "stay/StayScreen.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace ui {
class BillGrid;
class FlatButton;
}

namespace outpatient {

class DiscountTab;

// The out-patient billing screen: one visit's account. At most one is open; the patient finder sets
// the two numbers, then selects the first tab, which loads the screen.
class frmOutPatient : public stay::StayScreen {
    Q_OBJECT

public:
    explicit frmOutPatient(QWidget *parent = nullptr);
    ~frmOutPatient() override;

    void Form_Load() override;
    // Each time the window becomes the active one.
    void Form_Activate();
    void Form_Unload() override;

    // The visit's PHIC-exclusion flag into its box.
    void LoadPHIC();
    void ShowTab(int tab) override;
    void cmdOption_Click(int index) override;

    // Tabs, option bar, Save and Cancel, keys (OutPatientTabs.cpp).
    // Runs whenever the current tab changes, by the clerk or by ShowTab.
    void SSTab1_Click(int previousTab);
    void cmdCancel_Click();
    void cmdRefresh_Click() override;
    void Form_KeyDown(int &keyCode, int shift) override;

    // The Transaction Entry tab (OutPatientChargeEntry.cpp): the shared charge-entry editor on this
    // screen's grid, the grid's layout and cell handlers, Save and the posting of the slip.
    void InitializeRevenueGrid() override;
    // Posts the grid in one transaction; false (the failure shown) leaves nothing posted.
    bool SaveCharges(const QString &mode) override;

    // The Statement of Account tab (OutPatientStatementTab.cpp).
    // Enter in the fee grid posts the fee's difference for the row's doctor.
    void grdPF_KeyPress(int &keyAscii);
    // One doctor-fee line of the amount given, room "OPD".
    db::Money SaveDoctorCharge(const QString &doctorCode, db::Money fee);

    // True when the visit has no request still pending in a department; shows nothing.
    bool CheckOPPendingRequests(const QString &idNum) override;
    // The discount tab: its computation in hand is dropped; the grid stays.
    void ResetDiscountComputation();
    DiscountTab *discountTab() const { return m_discountTab; }

    // The Transaction Entry buttons that hand the visit to other windows, the PHIC exclusion and the
    // credit limit (VisitDialogs.cpp).
    void cmdDiscount_Click() override;
    void cmdPackage_Click() override;
    // Shown as "Vat-Exempt": refuses while a saved VAT exemption stands.
    void cmdRUVCompute_Click() override;
    void cmdSpecialProcedure_Click() override;
    // Writes the box's value as the visit's isPHIC; runs on every change of the box.
    void chkPHICOptional_Click();
    // Enter in the credit-limit box, or leaving it: a number is written as the credit line.
    void txtCreditLimit_Validate();

    // The HBPS tab (HbpsTab.cpp): entering it loads the discharge notice and order.
    void loadHbpsTab();

    // The letter that picks an item's price ("C" for an HMO visit, else "A").
    QString RateClass;

protected:
    // Enter in the fee grid posts its line; Escape unloads the screen.
    bool previewKey(QWidget *target, int key) override;
    // The closing and recall: no request still pending at a station, no recall of a visit
    // consolidated with an admission, the billing time kept for the statements, and one client's
    // control number.
    bool stationsCleared() override;
    bool mayRecall() override;
    void billRecalled() override;
    void billClosed(const QDateTime &server) override;
    bool entryGridShown() const override;
    // The doctors' fees left to pay beside the hospital bill.
    db::Money showAmountDue(db::Money hospitalBill, const StayAmountsRead &stay) override;

private:
    // Building the window (OutPatientLayout.cpp).
    void buildHeader();
    void buildOptionBar(QWidget *bar);
    void buildTabs();
    void buildMenus();
    void wireVisitDialogs();
    void buildHbpsTab(QWidget *frame);

    void InitializeOutPatient();
    bool OpenOutPatient();
    void LoadOutPatientVisit();
    void LoadPatientMaster();
    void applySwitches();
    void loadStatementTab() override;
    void wireChargeEntry();
    void openTransactionEntry();

    // The tab the handler last ran for (designed with tab 2 current).
    int m_shownTab = 2;

    DiscountTab *m_discountTab = nullptr;
};

// Registers the screen with the patient finder.
void registerOutPatientScreen();

} // namespace outpatient
