#pragma once

#include "PartitionModel.h"

#include <QDialog>

#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class FlexGrid;
class KeyPreview;
}

namespace accounts {

// The partition window: divides the bill of one admission or visit between its own account and up
// to five company accounts, and moves doctors' fee lines between them.
class frmTransferAccount : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)

public:
    explicit frmTransferAccount(QWidget *parent = nullptr);
    ~frmTransferAccount() override;

    QString AdmissionNumber() const { return m_admissionNumber; }
    void setAdmissionNumber(const QString &value) { m_admissionNumber = value; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &value) { m_hospNum = value; }

    // Loads the header, the bill totals and the stored split (once; showing the window runs it).
    void Form_Load();

    // The account check of a panel's account box, run when the focus leaves it.
    void txtAccount_LostFocus(int panel);
    // A partition's typed hospital-bill part, taken when the focus leaves its box.
    // Reads the typed hospital-bill part; false (with the window's message) when it is refused.
    bool txtHospital_LostFocus(int panel);
    void cmdBuild_Click(int panel);
    void cmdAdd_Click(int partition);
    void cmdRemove_Click(int partition);
    void cmdAccountOK_Click();
    void cmdAccountCancel_Click();

    const PartitionModel &model() const { return m_model; }

    // Widgets by panel: 0 the primary, 1 to 5 the partitions (buttons of index 0 are null).
    QLineEdit *txtPatientName[3] = {};
    QLineEdit *txtIDNum = nullptr, *txtHospNum = nullptr, *txtAccountNum = nullptr;
    QLineEdit *txtAdmDate = nullptr, *txtDcrDate = nullptr, *txtBillingDate = nullptr;
    QLineEdit *txtHospBill = nullptr, *txtProfFee = nullptr;
    std::array<QLineEdit *, 6> txtAccount{}, txtCompany{}, txtTotal{}, txtHospital{}, txtTotalPF{};
    std::array<QPushButton *, 6> cmdBuild{}, cmdAdd{}, cmdRemove{};
    std::array<ui::FlexGrid *, 6> grdDoctor{};
    QTabWidget *SSTab1 = nullptr;
    QPushButton *cmdAccountOK = nullptr, *cmdAccountCancel = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    bool openStay();
    // The split's primary account for the stay's account number.
    QString primaryAccount(const QString &stayAccount) const;
    void loadBillTotals();
    void LoadPartitions();
    void LoadPartitionFees();
    void showPanel(int panel);
    void showAmounts();
    void setButtons(int partition, bool on);
    void refuseAccount(int panel);
    void acceptAccount(int panel);
    void log(const QString &remark);
    bool SavePartitions();

    QString m_admissionNumber;
    QString m_hospNum;
    PartitionModel m_model;
    std::unique_ptr<ui::KeyPreview> m_keys;
    bool m_loaded = false;
    bool m_closed = false;
    bool m_checking = false;
};

} // namespace accounts
