#pragma once

#include "ChargeEntry.h"

#include "core/Dialogs.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "platform/db/Money.h"
#include "statements/StatementSource.h"

#include <QString>
#include <QStyle>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QDateTime;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace companions {
class clsBilling;
}

namespace core {
struct StayAmounts;
struct StayLines;
}

namespace db {
class Recordset;
}

namespace ui {
class BillGrid;
class FlatButton;
}

namespace statements {
class StatementCommands;
}

namespace stay {

class ConfirmationList;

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
    // The receivable split by slot (slot 3 the primary account, 0, 1, 2, 4, 5 companies 1 to 5), as
    // the statement tab shows it; what prints or saves the split reads the bill afresh.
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
// numbers and header, loading and unloading, the look-up of controls by design name, the window's
// common pieces, the function keys both answer alike, the charge grid's state, the statement tab,
// the closing and recall of the bill, the HBPS sheet, the account confirmation, the doctor-fee
// deletion, the loyalty points and the statement printing. A screen's own behaviour comes in
// through the virtual members.
class StayScreen : public QWidget, public StayHeader {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ hospNum WRITE setHospNum)
    Q_PROPERTY(QString AdmissionNumber READ IDNum WRITE setAdmissionNumber)

public:
    // The window's design name and caption; its layout is one column with the given margins.
    StayScreen(statements::ScreenKind kind, const char *name, const char *title, QWidget *parent);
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
    // Unloads the screen and closes its window (Esc, Next Patient, Exit, the close box, another
    // patient opened from the finder), once a slip typed and not saved is given up: false, the
    // screen staying as it was, when the clerk keeps the slip. The hook set by the registration
    // takes the screen out of the finder's registry.
    bool unloadScreen();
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
    // The stay's control number into its label, and the next one taken for a stay that has none.
    void LoadControlNum();
    void GenerateControlNum();

    // Controls by design name ("txtIDNum", "cmdOption(3)", "lblDischarge(3)").
    template <typename T>
    T *control(const QString &name) const { return findChild<T *>(name); }
    QLineEdit *box(const QString &name) const;
    // A box's text, empty when the screen has no such box.
    QString boxText(const QString &name) const;
    // The stay's account as the database holds it now (the account the screen loaded when the stay is
    // gone), for the windows that save or print under it; accountNumber() is its bare number.
    core::StayAccount billAccount() const;
    QString accountNumber() const;
    // The companies of the receivable split by slot, as the database holds them now and as the
    // statement tab lays them out: the split's when the stay is split, else the stay's own company in
    // the primary slot.
    std::array<QString, statements::ReceivableRows> receivableCompanies() const;
    QTabWidget *tabs() const { return m_tabs; }
    QString statusText() const;
    ui::FlatButton *optionButton(int index) const;
    ui::FlatButton *statementButton(int index) const;
    QMenu *menu(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    // The Transaction Entry grid's mode ("UPDATE BILL", "ADJUST BILL" or empty), the document number
    // typed last, and per column: passed over, Enter runs the item lookup, the key filter.
    QString EntryMode;
    // The save of the entry's mode: what the entry tab and the windows it opens save under.
    core::Save entrySave() const;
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
    // The Transaction Entry buttons that hand the stay to other areas' windows.
    virtual void cmdDiscount_Click() = 0;
    virtual void cmdPackage_Click() = 0;
    virtual void cmdRUVCompute_Click() = 0;
    virtual void cmdSpecialProcedure_Click() = 0;
    // The LOA details of the stay's account.
    void cmdLOAInfo_Click();

    // Deletes the fee lines of the grid's doctors after the clerk's confirmation, and says how it went.
    void cmdDeleteDoctor_Click();
    // True when the lines of at least one doctor were deleted.
    bool DeleteDoctorTransactions();
    // "VR" a patient card's points, "DL" a doctor's; reverses a redemption in Adjust Bill.
    void RedeemLoyaltyPoints(const QString &loyaltyCode);

    // Closes the bill, or recalls it when it is closed, once the stations have cleared the stay.
    void ToggleCloseRecallBill();

    // The statement tab: charges by department, payments, the doctors' fee grid, the receivable
    // split into CompanyAccounts, CompanyNames and CompanyAmounts, and the summary block. The whole
    // tab is loaded by LoadStatementTab, its loaders sharing one reading of the stay's ledger lines;
    // a loader called on its own reads them itself.
    void LoadStatementTab();
    void LoadChargesSummary(const QString &idNum);
    void LoadPayments(const QString &idNum);
    void InitializeProfessionalFeeGrid();
    void LoadProfessionalFees(const QString &idNum);
    ui::BillGrid *professionalFeeGrid() const;
    // The split and then the summary block. The stay's amounts are read at most once, and only
    // when one of them asks for them.
    using StayAmountsRead = std::function<const core::StayAmounts &()>;
    void LoadReceivableAndTotals();
    void LoadReceivableDistribution(const StayAmountsRead &stay);
    void ComputeSummaryTotals(const StayAmountsRead &stay);
    // Each due of the tab shows "stale" while a discount on the stay is stale.
    void showStaleDues();

    // The HBPS tab's buttons: the sheet printed, revoked (back to the statement tab), or left.
    void cmdPrint_Click();
    void cmdRevoke_Click();
    void cmdCancelHBPS_Click();

    // The account-confirmation list: rows of the stay's posted charges; a tick by the clerk (or
    // Select All) stores that row's confirmation at once.
    void InitializeConfirmationList();
    void LoadCharges();
    void lvwPxCharges_ItemCheck(QTreeWidgetItem *item);
    void lvwPxCharges_ColumnClick(int column);
    void chkSelectAll_Click();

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
    // A displayed amount read back: its grouping dropped, two decimals.
    static db::Money valueOf(const QString &text);
    static db::Money valueOf(const QLineEdit *box);
    // The patient as "Last, First Middle", from the name boxes.
    QString patientName() const;
    // Out of the charge entry: the mode buttons back, the grid emptied, the first tab shown.
    void leaveEntry();
    // Whether the slip being typed may be left behind: with typed rows not yet saved, the clerk is
    // asked first (a tab changed by a key, the program closed); true with nothing typed.
    bool mayLeaveTypedSlip();
    // Every way out of the screen asks here: true when nothing typed is lost by leaving.
    bool mayLeave();

    // "name(index)", a control of an indexed design array.
    static QString indexed(const char *name, int index);

    // ---- building the window (both screens' common pieces) ----
    // A box of the screen, read-only unless asked.
    QLineEdit *addBox(QWidget *parent, const QString &name, bool readOnly = true);
    // The header's frame with its captioned boxes, added to the window's column; the account and
    // the attending doctor take three columns.
    struct HeaderField {
        int row, col;
        const char *caption;
        const char *name;
    };
    QGridLayout *addHeader(std::initializer_list<HeaderField> fields);
    // The option bar's dark frame, for the screen to place.
    QWidget *newOptionBar();
    // One option of the bar into the layout given: its button, aligned as given, and the caption
    // under it, wired to cmdOption_Click and the highlight; option 5 drops down the Reports menu.
    void addOption(QWidget *bar, QBoxLayout *into, int index, const char *caption, QStyle::StandardPixmap picture, Qt::Alignment align = {});
    // The caption and box of the consolidated stay's number, hidden until the stay has one.
    void addConsolidatedNumber(QGridLayout *grid, QWidget *parent, const QString &caption, int row, int col);
    // The PhilHealth type's and the control number's labels, hidden, in the order given.
    void addStayMarks(QBoxLayout *marks, QWidget *parent, std::initializer_list<int> order);
    // The account-confirmation list and its Select All on the page given.
    void buildConfirmationTab(QWidget *page);
    // The status bar at the foot of the window.
    void addStatusBar();
    // Runs the handler, under the event guard, when the named button is clicked.
    void onClicked(const char *buttonName, std::function<void()> handler);
    template <typename Screen>
    void onClicked(const char *buttonName, void (Screen::*handler)())
    {
        onClicked(buttonName, [this, handler] { (static_cast<Screen *>(this)->*handler)(); });
    }
    // The Transaction Entry buttons that open other windows, delete doctors' fees and redeem points.
    void wireEntryButtons();
    // The HBPS tab's Print, Revoke and Cancel.
    void wireHbpsButtons();

    // Connects the statement commands to the screen's statement buttons and menu items; called once
    // the screen has built them.
    void wireStatements();
    // The charge-entry editor on the screen's grid, entry box, total and buttons, for this screen's
    // stay and with the screen's prices given; Save runs cmdUpdateBill_Click.
    void buildChargeEntry(ChargeEntry::Screen screen);
    // A new slip in the grid, from row 1, column 1; a billed stay is refused and its grid shut.
    void openChargeGrid();
    // The Transaction Entry tab refused for want of a mode: an empty grid, no total to save, Save off.
    void blankChargeGrid();
    // The option buttons follow the user's rights again.
    void restoreModes();
    // The option buttons' state after a posted slip.
    virtual void enableModesAfterSave();
    // Update Bill or Adjust Bill: with the right to post, on a bill still open, the mode is set and
    // the entry tab opens.
    void enterEntryMode(bool update);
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
    // Shows or hides a menu item or control by design name.
    void setShown(const QString &name, bool on);
    // One client's PhilHealth type and control number on the statement tab.
    void showMedicareTypeAndControlNum();
    // The user's rights on the screen's controls, applied by the routine given: switching a tab
    // off must not select another one, so the screen stays where it is.
    void applyRights(const std::function<void()> &apply);
    // The keys both screens answer alike: Escape, F1, F5, F6 (the HBPS tab), F7, F9, F10 and F11. False
    // for a key the screen answers itself.
    bool sharedKeyDown(int &keyCode);
    // A key acts only when the option button behind it is enabled for this user; a button hidden
    // by a client switch still answers.
    bool optionOn(int index) const;
    // A key the screen answers before its function keys; true when it took the key.
    virtual bool previewKey(QWidget *, int) { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The next (1) or the previous (-1) tab that is shown and enabled, wrapping round.
    void stepTab(int step);
    void closeEvent(QCloseEvent *event) override;
    // The login-log remark of a button or tab; the out-patient screen keeps none.
    virtual void appendRemark(const QString &) {}
    // Writes a remark to the login log.
    void logRemark(const QString &remark);
    // Update Acct. #: the account-number window of the stay (the remark logged on both screens).
    void openAccountNumberUpdate();

    // ---- what the screens do their own way ----
    // The stations' clearance the close and the recall both wait for; false (the clerk told) stops.
    virtual bool stationsCleared() = 0;
    // A recall the screen refuses (the clerk told).
    virtual bool mayRecall() { return true; }
    // The closing itself, by the billing component unless the screen closes its own way.
    virtual bool closeBill(companions::clsBilling &billing, const QString &dcrDate, const QString &billingDate, const QString &employee);
    // After a recall, and after a close at the server's time given, once the date and caption show it.
    virtual void billRecalled() {}
    virtual void billClosed(const QDateTime &) {}
    // The header's closing (billing date, and what else the screen shows of it) as stored, at the
    // billing date given.
    virtual void showStoredClosing(const QDateTime &billingDate);
    // A bill closed at another station since the screen read it: the header shows it closed,
    // Recall offered and the entry grid shut, as after a closing here.
    void showClosedElsewhere();
    void shutEntryGrid();
    // True when the Transaction Entry grid is in view (a closed bill shuts it).
    virtual bool entryGridShown() const;
    // The amount due shown beside the hospital bill; the primary account carries what the five
    // companies do not of it.
    virtual db::Money showAmountDue(db::Money hospitalBill, const StayAmountsRead &stay) = 0;
    // Each screen's statement-tab loaders, in its own order (LoadStatementTab).
    virtual void loadStatementTab() = 0;
    // The HBPS tab's discharge notice and order, read by the statement given with the stay's
    // number and handed to show. Without one, Print and Revoke are shut and the clerk is told
    // (false).
    bool loadDischargeOrder(const char *statement, const std::function<void(const db::Recordset &)> &show);
    // The confirmation tab: the auditor's password first; refused, the statement tab shows.
    void openConfirmationTab();
    // A row of the receivable split, held for the statements and, where the screen shows the split,
    // in its boxes (the amount as the box shows it; none leaves the box empty).
    void setReceivableAccount(int slot, const QString &account, const QString &name);
    void setReceivableAmount(int slot, std::optional<db::Money> amount);

    QString m_hospNum;
    QString m_idNum;
    bool m_loaded = false;
    bool m_unloaded = false;
    std::function<void()> m_leaveRegistry;
    // The column of controls, inside the screen's scroll area.
    QVBoxLayout *m_column = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_statusPanel = nullptr;
    ChargeEntry *m_chargeEntry = nullptr;
    ConfirmationList *m_confirmation = nullptr;

private:
    QVBoxLayout *m_outer = nullptr;
    // The option the close and the recall stand behind.
    int closeOption() const;
    // The stay's ledger lines for the statement tab's loaders: read by the first of them during
    // LoadStatementTab and kept until it ends, else read at every call.
    const core::StayLines &statementLines(const QString &idNum);
    std::shared_ptr<const core::StayLines> m_lines;
    QString m_linesFor;
    bool m_sharingLines = false;

    statements::ScreenKind m_kind;
    std::unique_ptr<statements::StatementSource> m_statementSource;
    statements::StatementCommands *m_statements = nullptr;
};

} // namespace stay
