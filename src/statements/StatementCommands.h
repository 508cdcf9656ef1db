#pragma once

#include "StatementReports.h"
#include "StatementSource.h"

#include "platform/db/Money.h"

#include <QList>
#include <QObject>
#include <QString>


#include <functional>
#include <optional>
#include <utility>

class QWidget;


namespace statements {

// The statement commands of one billing screen. The screen builds its statement-of-account bar and
// its statement menus with their items under the design's names; connect() wires each item found by
// name to its command. Every command runs through run(): the hourglass while it gathers its values,
// and any failure shown in the "Error" box with the screen left open.
class StatementCommands : public QObject {
    Q_OBJECT
public:
    explicit StatementCommands(StatementSource &source, ReportOutput &reports = engineReports(),
                               QObject *parent = nullptr);

    StatementSource &source() { return m_source; }
    ReportOutput &reports() { return m_reports; }
    bool isOutPatient() const { return m_source.isOutPatient(); }

    // Wires the screen's statement items (menu actions and buttons, found by object name) to their
    // commands. A menu item the screen lacks is added to its menu (found by name) in the order the
    // commands list them; an item whose menu is missing too is left out.
    void connect(QWidget *screen);

    // Runs a command as every statement command runs. Returns false when it failed.
    bool run(const std::function<void()> &command);

    // The statement-of-account bar: button `index` (in-patient 0 to 6 and 8, out-patient 1 to 6).
    // Blanks the screen's TIN and contact number first (out-patient always, in-patient for RUF); the
    // out-patient screen prints nothing while the visit has pending requests.
    void cmdStatementOfAccounts_Click(int index);
    // The buttons of this screen's bar.
    QList<int> barButtons() const;
    // Summary (4), package deal (5) and the company statement after its breakdown window.
    void PrintSummary();
    void PrintPackageDeal();
    void PrintCompany();

    // The summarized statement of one account of the receivable distribution ("SOA Options").
    void mnuPrimaryAccount_Click();
    void mnuCompany_Click(int n);  // n = 1 to 5
    void PrintAccountStatement(int row, const QString &caption);

    // The pop-ups of the by-Date, by-Dept and by-User buttons.
    void mnuOriginalbyDate_Click();
    void mnuOriginalbyDept_Click();
    void mnuOriginalbyUser_Click();
    void mnuSOAByDeptSpecific_Click();
    void mnuSOAByDeptAll_Click();
    void mnuSOAByDeptPackage_Click();
    void PrintOriginalByDate();
    void PrintOriginalByDept();
    void PrintOriginalByUser();
    void PrintSpecificDepartment();
    void PrintExecutivePlan();

    // The "HMO" menu: the shares per item or per charge group, then their statement, then the
    // screen's statement tab reloaded (also when the printing failed).
    void mnuItemized_Click();
    void mnuDepartmental_Click();

    // The ledger statements of the statement-of-account bar. Each reads the screen's values when it
    // runs; the letterhead answer is the bar's.
    void PrintBillingLetter();
    void PrintLedgerByDate(const QString &letterhead);
    void PrintLedgerByDepartment(const QString &letterhead);
    void PrintLedgerByUser(const QString &letterhead);
    // Asks for the period first (frmReportDateEntry); a cancelled dialog prints nothing.
    void PrintLedgerSpecificPeriod(const QString &letterhead);
    void PrintDetailedHMO();

    // The summarized statements: each prepares its rows in the database first (all but the plain
    // form), then shows the viewer modally, never printing at once.
    void PrintSOAColumns();
    void PrintSOABlock();
    void PrintSOAColumnsPackage();
    void PrintSOABlockPackage();
    // The bill's second HMO; prints nothing when the bill has none. Follows PrintSOAColumns.
    void PrintSOAHMO2();
    void PrintSOASummarized();

    // The "SOA Options" and "SOA Package" items.
    void mnuSOASummary1_Click();
    void mnuSOASummary2_Click();
    void mnuSOASummary3_Click();
    void mnuPHICPackage_Click();
    void mnuSOAPackage1_Click();
    void mnuSOAPackage2_Click();

    // The PhilHealth statements of "SOA Options": With Estimated PHIC (both screens), PHIC Summary
    // (mnuPHICSummary in-patient, mnuPHIC out-patient) and, in-patient only, Package Non-tabular Format.
    void mnuEstimatedPHIC_Click();
    void mnuPHICSummary_Click();
    void mnuPHIC_Click();
    void mnuSOAPackage_Click();
    void PrintEstimatedPHIC();
    void PrintPHICSummary();
    void PrintPackageNonTabular();

    // The "Reports" pop-up's account reports and letters (and the in-patient package-deal breakdown
    // of "SOA Options"), as one table run by one routine. `allowed` refuses before anything else;
    // `values` builds the list (and does what must come first), nothing printing when it gives none.
    struct AccountReport {
        QString item;
        QString file;
        QString caption;
        bool modal = true;
        bool hourglass = true;
        std::function<bool()> allowed;
        std::function<std::optional<QVariantList>()> values;
    };
    QList<AccountReport> accountReports();
    // Runs the report of a menu item; false when it failed (the "Error" box was shown).
    bool runAccountReport(const QString &item);
    // The senior-citizen form's details: filled by the database unless a row exists or the stay's
    // "CF" total is 0.
    void PrepareSeniorDiscountDetails();
    // The account name and address of a hospital number; empty texts when it has none.
    static std::pair<QString, QString> oldAccountName(const QString &hospNum);
    // The 19 values of the list of medicines.
    QVariantList medicinesList() const;
    // The three name boxes joined as "last, first middle", untrimmed.
    QString namesFromBoxes() const;

    // The utility commands.
    void mnuListOfDischarges_Click();
    void mnuCalculator_Click();
    void mnuSOAFooter_Click();
    void mnuPromisoryNote_Click();
    // The refund-voucher window (menu and F11): modeless, one instance.
    void mnuRefundVoucher_Click();

    // One wireable item: its object name, the menu it belongs to, its caption, its command.
    struct Item {
        QString name;
        QString menu;
        QString caption;
        std::function<void()> command;
    };
    // The items of this screen, in the order the menus list them.
    QList<Item> items();

private Q_SLOTS:
    // A refund voucher issued for the stay on screen: its statement tab shows the refund.
    void refundVoucherIssued(const QString &idNum);

private:
    void addMenuItems(QList<Item> &items);
    void addReportItems(QList<Item> &items);
    // The in-patient period dialog (FormType 1): false when the clerk cancelled it.
    bool askPeriod();
    // The four properties of a breakdown window, as the Company button and the HMO menu give them.
    QList<QPair<QString, QVariant>> breakdownProperties();

    // What the column and block lists share or differ in.
    struct Notice {
        QString billUpTo;
        db::Money hourlyRate;
    };
    Notice dischargeNotice(bool substituteNow);
    QString summaryRemark();
    // The bill's account, number and name, as the source reads it when the statement prints.
    struct Account {
        QString number;
        QString name;
    };
    Account billAccount();
    QVariantList columnList(const QString &letterhead, const Notice &notice, const QString &accountNum,
                            const QString &accountName, int length);
    QVariantList blockList(bool package, const Account &account);
    // While a discount standing on the stay is stale (by its charges or by its account) the bill as
    // the law has it is not known: no paper that states an amount due is printed until the discount
    // is computed again (the database's words, as the closing's). The report engine asks it as it
    // opens a paper that states the stay's money; a command asks it first where the clerk would
    // answer questions before.
    void refuseStaleDiscount();
    void prepare(const QString &procedure, const QString &accountNum, const QString &packageFlag = QString(),
                 const QString &estimateFlag = QString());
    QString creditLimitText() const;
    void showSummary(const QString &caption);

    StatementSource &m_source;
    ReportOutput &m_reports;
};

} // namespace statements
