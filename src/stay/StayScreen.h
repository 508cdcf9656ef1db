#pragma once

#include "ChargeEntry.h"

#include "core/Dialogs.h"
#include "platform/db/Money.h"
#include "statements/StatementSource.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace ui {
class FlatButton;
}

namespace statements {
class StatementCommands;
}

namespace inpatient {

// What a billing screen holds of the stay it shows, filled when it displays the stay and read by
// its tabs, dialogs and statement commands.
struct StayHeader {
    QString PatientFullName;  // "LAST, FIRST MIDDLE", each part trimmed
    QString PatientAddress;
    QString PatientAge;
    QString PatientTelNumber;
    QString AccountCompany;  // the company of the stay's account
    // The stay's dates as times ("Hh:Nn AM/PM"), empty when a date is not set.
    QString AdmissionTime;
    QString DischargeTime;
    QString BillingTime;
    QString AttendingDoctor;
    QString SecondDoctor;
    QString ThirdDoctor;
    QString PatientClassification;
    QString ServiceDescription;
    QString PackageName;
    // The receivable split by slot (slot 3 the primary account, 0, 1, 2, 4, 5 companies 1 to 5).
    std::array<QString, statements::ReceivableRows> CompanyAccounts;
    std::array<QString, statements::ReceivableRows> CompanyNames;
    std::array<db::Money, statements::ReceivableRows> CompanyAmounts;
    // Statement buttons print without a preview.
    bool DirectPrintSOA = false;
    // What the statement printing keeps on the screen between its steps.
    QString StatementRemark;
    QString ReportFile;
};

// What the in-patient and the out-patient billing screens are both made of: the stay's two
// numbers and header, loading and unloading, the look-up of controls by design name, the function
// keys both answer alike, the charge grid's state, the doctor-fee deletion, the loyalty points and
// the statement printing.
class StayScreen : public QWidget, public StayHeader {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ hospNum WRITE setHospNum)
    Q_PROPERTY(QString AdmissionNumber READ IDNum WRITE setAdmissionNumber)

public:
    StayScreen(statements::ScreenKind kind, QWidget *parent);
    ~StayScreen() override;

    statements::ScreenKind kind() const { return m_kind; }

    // The opener's two numbers, stored as given.
    void setHospNum(const QString &value) { m_hospNum = value; }
    void setAdmissionNumber(const QString &value) { m_idNum = value; }
    QString hospNum() const { return m_hospNum; }
    QString IDNum() const { return m_idNum; }

    // The opener's first touch of the tab control: loads the screen once, then selects tab 0.
    void selectFirstTab();
    bool isLoaded() const { return m_loaded; }
    virtual void Form_Load() = 0;
    // Runs once per loading, whatever the route.
    virtual void Form_Unload() = 0;
    // Unloads the screen and closes its window (Esc, Next Patient, Exit, the close box). The hook
    // set by the registration takes the screen out of the finder's registry.
    void unloadScreen();
    void setLeaveRegistry(std::function<void()> hook) { m_leaveRegistry = std::move(hook); }

    virtual void ShowTab(int index) = 0;
    virtual void cmdOption_Click(int index) = 0;
    // The screen's key preview: a function key's code is replaced by 48 where it acts.
    virtual void Form_KeyDown(int &keyCode, int shift) = 0;
    // Presses a statement button (its own handlers print).
    void cmdStatementOfAccounts_Click(int index);
    void mnuRefundVoucher_Click();
    // The option caption under the mouse shows yellow and underlined, the others white.
    void lblDischargeHighlight(int index);
    // The stay's PhilHealth membership type, shown when it has one.
    void LoadMedicareType();

    // Controls by design name ("txtIDNum", "cmdOption(3)", "lblDischarge(3)").
    template <typename T>
    T *control(const QString &name) const { return findChild<T *>(name); }
    QLineEdit *box(const QString &name) const;
    // A box's text, empty when the screen has no such box.
    QString boxText(const QString &name) const;
    QTabWidget *tabs() const { return m_tabs; }
    QString statusText() const;
    ui::FlatButton *optionButton(int index) const;
    ui::FlatButton *statementButton(int index) const;
    QMenu *menu(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    // The Transaction Entry grid's mode ("UPDATE BILL", "ADJUST BILL" or empty), the document number
    // typed last, and per column: passed over, Enter runs the item lookup, the key filter.
    QString EntryMode;
    QString LastDocNum;
    QVector<bool> SkipColumn;
    QVector<bool> LookupColumn;
    QVector<qint16> ColumnFilter;

    // The Transaction Entry grid: its layout, the entry box laid over the current cell, and the
    // charge-entry editor behind them.
    virtual void InitializeRevenueGrid();
    void grdRevenueEntry_EnterCell();
    void grdRevenueEntry_LeaveCell();
    void grdRevenueEntry_RowColChange();
    // Moves the current cell from the program: the move keeps its target and the cell events it
    // raises do not undo it.
    void moveEntryCell(int row, int col);
    ChargeEntry *chargeEntry() const { return m_chargeEntry; }
    // Save: refuses a billed stay, checks the amounts, posts the slip; on success the mode ends and
    // the statement tab shows.
    void cmdUpdateBill_Click();
    virtual bool SaveCharges(const QString &mode) = 0;

    // The discount computation (modal) and the package entry (modeless) of the stay, billed to the
    // account given; the screen's own properties follow the stay's.
    void openDiscountComputation(const QString &account, const core::DialogProperties &more = {});
    void openPackageEntry(const QString &account, const core::DialogProperties &more = {});

    // Deletes the fee lines of the grid's doctors after the clerk's confirmation, and says how it went.
    void cmdDeleteDoctor_Click();
    // True when the lines of at least one doctor were deleted.
    bool DeleteDoctorTransactions();
    // "VR" a patient card's points, "DL" a doctor's; reverses a redemption in Adjust Bill.
    void RedeemLoyaltyPoints(const QString &loyaltyCode);

    // The report period the date dialog writes ("MM/dd/yyyy"); only the in-patient screen keeps one.
    virtual QString StartDate() const { return {}; }
    virtual QString EndDate() const { return {}; }
    virtual void setStartDate(const QString &) {}
    virtual void setEndDate(const QString &) {}

    // What the statement commands read from this screen and write back to it.
    statements::StatementSource &statementSource() const { return *m_statementSource; }

    // The package of the stay whose number is given, empty when none.
    QString GetPackageName(const QString &idNum) const;
    // Selects the statement-of-account tab and reloads it.
    virtual void cmdRefresh_Click() = 0;
    // True when the visit has no request still pending in a department; an admission has none.
    virtual bool CheckOPPendingRequests(const QString &) { return true; }

protected:
    // Connects the statement commands to the screen's statement buttons and menu items; called once
    // the screen has built them.
    void wireStatements();
    // The charge-entry editor on the screen's grid, entry box, total and buttons; Save runs
    // cmdUpdateBill_Click.
    void buildChargeEntry(ChargeEntry::Screen screen);
    // A new slip in the grid, from row 1, column 1; a billed stay is refused and its grid shut.
    void openChargeGrid();
    // The option buttons' state after a posted slip.
    virtual void enableModesAfterSave();
    // A menu of the screen's own, by design name, with its items in order ("-" a separator).
    struct MenuItem {
        const char *name;
        const char *caption;
    };
    QMenu *addMenu(const char *name, const char *caption, std::initializer_list<MenuItem> items);
    void addItems(QMenu *menu, std::initializer_list<MenuItem> items);
    // The statement menus the statement bar drops down, HMO and Utilities, after the screen's own
    // Reports menu.
    void buildStatementMenus();
    // The keys both screens answer alike: Escape, F1, F5, F6 (the HBPS tab), F7, F9 and F10. False
    // for a key the screen answers itself.
    bool sharedKeyDown(int &keyCode);
    // A key acts only when the option button behind it is enabled for this user; a button hidden
    // by a client switch still answers.
    bool optionOn(int index) const;
    // A key the screen answers before its function keys; true when it took the key.
    virtual bool previewKey(QWidget *, int) { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The login-log remark of a button or tab; the out-patient screen keeps none.
    virtual void appendRemark(const QString &) {}

    QString m_hospNum;
    QString m_idNum;
    bool m_loaded = false;
    bool m_unloaded = false;
    std::function<void()> m_leaveRegistry;
    QTabWidget *m_tabs = nullptr;
    ChargeEntry *m_chargeEntry = nullptr;

private:
    statements::ScreenKind m_kind;
    std::unique_ptr<statements::StatementSource> m_statementSource;
    statements::StatementCommands *m_statements = nullptr;
};

} // namespace inpatient
