#pragma once

#include "BreakdownRules.h"

#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QDialog>
#include <QHash>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {
class ctlGrid;
}

namespace breakdowns {

// Writes the hospital-charge records of one admission into a group window's grid from row 1: a
// header row per run of one benefit category (its caption, its code and, when the category's benefit
// record comes first, its PhilHealth), a row per charge line below, a row of its own for a benefit
// record that is not first, and one empty row after the last line. `headerExcessOnly`: the detail
// rows' PhilHealth and excess cells stay empty.
void fillGroupedHospitalGrid(grid::ctlGrid &g, db::Recordset &rs, const HospitalColumns &c, const QString &others,
                             bool headerExcessOnly);

// The share breakdown family: an admission's hospital charges and professional fees, with the share
// the paying company or HMO takes of each line typed in the "HMO/Comp" column. The group window
// groups the hospital charges under PhilHealth category headers; the item window lists them per
// item. The opener sets the inputs and shows the window modally; it loads when first shown.
class ShareBreakdown : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString HospNumber READ HospNumber WRITE setHospNumber)
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
    Q_PROPERTY(QString AccountNum READ AccountNum WRITE setAccountNum)
    Q_PROPERTY(QString AccountName READ AccountName WRITE setAccountName)
    Q_PROPERTY(bool PrintSOA READ PrintSOA)
public:
    enum class Kind { Group, Item, HmoComputation, TwoCompany, Qav };

    QString HospNumber() const { return m_hospNumber; }
    void setHospNumber(const QString &v) { m_hospNumber = v; }
    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString &v) { m_admissionNumber = v; }
    QString AccountNum() const { return m_accountNum; }
    void setAccountNum(const QString &v) { m_accountNum = v; }
    QString AccountName() const { return m_accountName; }
    void setAccountName(const QString &v) { m_accountName = v; }
    bool PrintSOA() const { return m_printSOA; }

    // The opening steps; run once, when the window is first shown. False when a query failed (the
    // error was shown and the window closes).
    bool Form_Load();
    // Reloads both grids and recomputes the totals; throws db::DbError when a query fails.
    void Refresh_Data();
    void ComputeTotal();
    void ComputeTotalPersonal();
    db::Money GetIncrementalGross();

    // The stored split read at load.
    struct StoredSplit {
        db::Money PrimaryAmount;
        db::Money HospitalBillPrimary;
        db::Money ProfFeePrimary;
        QString Account1;
        db::Money Account1Amount;
        db::Money HospBill1;
        db::Money ProfFee1;
        bool NewPartition = true;
    };
    const StoredSplit &storedSplit() const { return m_split; }

    grid::ctlGrid *grdHospCharges = nullptr;
    grid::ctlGrid *grdProfFee = nullptr;
    QCheckBox *chkMultipleCompany = nullptr;
    QLineEdit *txtPrimaryAccountNum = nullptr;
    QLineEdit *txtPrimaryAccountName = nullptr;
    QLineEdit *txtPrimaryHB = nullptr;
    QLineEdit *txtPrimaryPF = nullptr;
    QLineEdit *txtHMOAmount = nullptr;
    QGroupBox *fraSecondary = nullptr;
    QLineEdit *txtAccount = nullptr;
    QPushButton *cmdBuild = nullptr;
    QLineEdit *txtCompany = nullptr;
    QLineEdit *txtSecondaryHB = nullptr;
    QLineEdit *txtSecondaryPF = nullptr;
    QLineEdit *txtExcess = nullptr;
    QLineEdit *txtHospitalBill = nullptr;
    QLineEdit *txtProfFee = nullptr;
    QLineEdit *txtExcessHB = nullptr;  // item window only
    QLineEdit *txtExcessPF = nullptr;  // item window only
    QVector<QRadioButton *> optOptions;
    QLineEdit *txtPrimaryIncremental = nullptr;  // two-company window only
    QLineEdit *txtSecondIncremental = nullptr;
    QLineEdit *txtHBExcess = nullptr;
    QLineEdit *txtPFExcess = nullptr;
    QLineEdit *txtTotalIncremental = nullptr;
    QLineEdit *txtTotalExcess = nullptr;
    QCheckBox *chkMedEstimated = nullptr;     // HMO computation window only
    QPushButton *cmdComputePHIC = nullptr;    // HMO computation window only

    // The statements a save runs, in order, for the grids and boxes as they stand (the partition and
    // the fee moves only when `partition` is true). Public for tests of the argument lists.
    QVector<db::Statement> saveStatements(bool partition) const;

protected:
    ShareBreakdown(Kind kind, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    // Escape and the close box close without saving; shares typed since the load are not dropped
    // without the clerk's word. "&Cancel" closes at once.
    void reject() override;

    bool isGroup() const { return m_kind == Kind::Group; }
    // The group window's hospital number compared with AccountNum; empty in the item window.
    virtual QString lockingHospNum() const { return QString(); }
    // The group window's hospital-charge procedure and the caption of other categories.
    virtual db::Statement hospitalChargeStatement() const;
    virtual QString othersCaption() const { return QStringLiteral("REVENUE CHARGES"); }

    bool isHmoComputation() const { return m_kind == Kind::HmoComputation; }
    bool isTwoCompany() const { return m_kind == Kind::TwoCompany; }
    bool isQav() const { return m_kind == Kind::Qav; }
    // Windows with the item grids, and windows with the grouped hospital grid.
    bool itemLike() const { return m_kind == Kind::Item || m_kind == Kind::Qav; }
    bool groupLike() const { return !itemLike(); }

public:
    void chkMultipleCompany_Click();
    void cmdBuild_Click();
    void txtAccount_Validate();
    void optOptions_Click(int index);

protected:

    QString m_hospNumber;
    QString m_admissionNumber;
    QString m_accountNum;
    QString m_accountName;
    bool m_printSOA = false;
    bool m_estimated = false;  // the Estimated of the item and HMO computation windows
    StoredSplit m_split;

private:
    // The controls and their places (ShareBreakdownLayout.cpp).
    void buildLayout();
    void InitGrids();
    void LoadProfFeeGrid();
    void LoadHospitalChargeGrid();
    void MarkGroupRows();
    void ComputeGroupSubtotal(const QString &code);
    void clearGrids();
    void readStoredSplit();
    void showTotals(const AccountTotals &t);
    CellText hospitalCells() const;
    CellText feeCells() const;

    void save(int index);
    bool secondAccountChanged() const;
    bool typedAmountsHold();
    bool sharesWithinRoom();
    // The save's statements by window kind (ShareBreakdownSave.cpp).
    struct StoredShareLine;
    struct StoredShares;
    // The group windows' lines stored for the stay, read when a save's statements are built.
    StoredShares readStoredGroupShares() const;
    void hospitalLineStatements(QVector<db::Statement> &out, const StoredShares &stored, const QString &typed, QStringList &written) const;
    void feeLineStatements(QVector<db::Statement> &out, bool partition, const StoredShares &stored, const QString &typed,
                           QStringList &written) const;
    void twoCompanyStatements(QVector<db::Statement> &out, const StoredShares &stored, const QString &typed, QStringList &written) const;
    // The stored lines with a share that no row of the grids wrote, written back as they stood.
    static void unshownLineStatements(QVector<db::Statement> &out, const QString &admission, const StoredShares &stored,
                                      const QStringList &written);
    // Refuses (core::Refusal) a save whose lines would put aside shares of the other window kind
    // (by charge group, or per item) in force for the stay, which this window does not show.
    void refuseOverOtherKindsShares() const;
    void qavStatements(QVector<db::Statement> &out) const;
    void loadSecondaryAccount();
    void incrementalChanged();

    // What each hospital department leaves for its shares (fn_ShareRooms), by revenue code, read at
    // load; a row's excess is that less the shares of the department's rows, an item's no more than
    // its own charges less its shares. A package deal's lines leave their part of what the package
    // leaves as a whole, which their amount less their discount and PhilHealth may not show.
    void loadHospitalRooms();
    db::Money hospitalExcess(int row) const;
    // The excess a row shows: a group row what its department leaves, an item's row its own
    // charges less its part of the department's deductions and its shares.
    db::Money shownExcess(int row) const;
    // The item window's rows of one department (upper-case code) take its deductions (what the
    // shares leave of its charges beyond what it leaves for them: its discount first, then
    // PhilHealth's part) in their order, each up to what its shares leave of its own charges, so that
    // the rows' excess adds up to what the department leaves; sets their Discount, PHIC and Excess.
    void spreadDeductions(const QString &code);
    db::Money rowShares(int row) const;
    // The stay's hospital bill after its discounts, the VAT exempted with them and PhilHealth,
    // estimated or credited (what the departments' rows leave before the shares), and the doctors'
    // fees as the share rule reads them (each fee line less its discount and PhilHealth): one read.
    struct AfterDeductions {
        db::Money hospitalBill;
        db::Money fees;
    };
    AfterDeductions billAfterDeductions() const;
    // Whether a fee row's item is one of the stay's doctors (a doctor's fee line of the stay names
    // it), as the stored shares' rule reads it.
    bool isStayDoctor(const QString &item) const;

    void hospEnterCell(bool &cancel);
    void hospAfterValidate();
    void feeAfterValidate();
    void validateShare(bool hospital, bool &cancel);

    Kind m_kind;
    QHash<QString, db::Money> m_hospitalRoom;  // by revenue code, upper case
    QHash<QString, db::Money> m_hospitalDiscount;  // what each department's discount takes, the same
    QStringList m_loadedShares;  // the share cells as loaded
    // Each row's share as loaded (hospital grid, fee grid), by row: a row whose share differs was
    // typed in this window.
    QVector<db::Money> m_loadedHospitalShares, m_loadedFeeShares;
    bool shareTyped(bool hospital, int row) const;
    // The account a share typed in this window is for: the primary account it shows, or the stay's
    // account as the save reads it when it shows none.
    QString typedAccount() const;
    // The account a row's share is stored under: the stored line's while the row's share is as
    // loaded, the window's for a share typed here or a line stored first now.
    static QString accountOfRow(const QString &storedAccount, bool typed, const QString &typedAccount);
    // The item windows' statements that name each line's account (their line procedures take none).
    void itemAccountStatements(QVector<db::Statement> &out, const QHash<QString, QString> &stored, const QString &typed) const;
    QHash<QString, QString> readStoredItemAccounts() const;
    // A row whose stored share another account holds than the window's is named after it in its
    // description (shown only: the save writes the description as loaded).
    void nameOtherAccountsShares();
    QHash<int, QString> m_hospitalOwner, m_feeOwner;  // by row: the text naming the account
    QString descriptionOf(bool hospital, int row) const;
    bool m_cancelChosen = false;
    QStringList shareTexts() const;
    bool sharesTyped() const;
    HospitalColumns m_hc;
    FeeColumns m_fc;
    bool m_loaded = false;
};

// Share entry by charge group ("Statement of Account").
class frmSOABreakDownPartition : public ShareBreakdown {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
public:
    explicit frmSOABreakDownPartition(QWidget *parent = nullptr);
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &v) { m_hospNum = v; }

protected:
    QString lockingHospNum() const override { return m_hospNum; }

private:
    QString m_hospNum;
};

// The HMO computation breakdown ("Statement of Account"): the group window without accounts, with the
// estimated PhilHealth benefit on request. Opened from the main window's toolbar.
class frmSOABreakDown : public ShareBreakdown {
    Q_OBJECT
    Q_PROPERTY(bool Estimated READ Estimated)
public:
    explicit frmSOABreakDown(QWidget *parent = nullptr);
    bool Estimated() const { return m_estimated; }
    void chkMedEstimated_Click();
    void cmdComputePHIC_Click();

protected:
    db::Statement hospitalChargeStatement() const override;
    QString othersCaption() const override { return QStringLiteral("CHARGES"); }
};

// Share entry by charge group split between a primary and a secondary company, with an incremental
// cost for each ("Statement of Account"; client VELK).
class frmSOABreakDownPartitionVer2 : public ShareBreakdown {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
public:
    explicit frmSOABreakDownPartitionVer2(QWidget *parent = nullptr);
    // Stored and never read back.
    QString HospNum() const { return QString(); }
    void setHospNum(const QString &) {}
};

// The patient's personal share per item ("Statement of Account per Item"; client QAV).
class frmSOABreakdownPerItem_QAV : public ShareBreakdown {
    Q_OBJECT
    Q_PROPERTY(bool Estimated READ Estimated)
public:
    explicit frmSOABreakdownPerItem_QAV(QWidget *parent = nullptr);
    bool Estimated() const { return m_estimated; }
};

// Share entry by charge item ("Statement of Account per Item").
class frmSOABreakdownPerItem : public ShareBreakdown {
    Q_OBJECT
    Q_PROPERTY(bool Estimated READ Estimated)
public:
    explicit frmSOABreakdownPerItem(QWidget *parent = nullptr);
    bool Estimated() const { return m_estimated; }
};

} // namespace breakdowns
