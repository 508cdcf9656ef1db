#pragma once

#include "RefundVoucherStore.h"

#include <QString>
#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace accounts {

// "Refund Voucher": issues a numbered voucher for an excess payment of the admission or visit of
// the billing screen that opened it, or finds a voucher by its number to save its recipient again
// and reprint it. A successful Save / Print prints the voucher and closes the window.
class frmRefundVoucher : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString IDNum MEMBER m_idNumProperty)
    Q_PROPERTY(QString HospNum MEMBER m_hospNumProperty)
    Q_PROPERTY(QString AccountNum MEMBER m_accountProperty)
    Q_PROPERTY(db::Money HospitalBill MEMBER m_hospitalBill)
public:
    explicit frmRefundVoucher(QWidget *parent = nullptr);
    ~frmRefundVoucher() override;

Q_SIGNALS:
    // A new voucher of the stay was saved and its lines posted.
    void voucherIssued(const QString &idNum);

public:
    // Saves the voucher; on failure shows why and answers false.
    bool SaveRefundVoucher(const RefundVoucher &voucher);

    void cmdNew_Click();
    void cmdSearch_Click();
    void optRefundType_Click(int index);
    void cmdDoctorHelp_Click();
    void cmdIssue_Click();

    bool newMode() const { return m_newMode; }
    QString refundLetter() const { return m_letter; }
    QLineEdit *txtRvNum() const { return m_rvNum; }
    QLineEdit *txtAmount() const { return m_amount; }
    QLineEdit *txtDoctor() const { return m_doctor; }
    QLineEdit *txtPayment() const { return m_payment; }
    QLineEdit *txtWithHoldingTax() const { return m_withholding; }
    QLineEdit *txtSpecification() const { return m_specification; }
    QLineEdit *txtRecipient() const { return m_recipient; }
    QLineEdit *txtRelationship() const { return m_relationship; }
    QLabel *lblExcess() const { return m_excess; }
    QLabel *lblDoctor() const { return m_doctorName; }
    QRadioButton *optRefundType(int index) const { return m_types[index]; }
    QGroupBox *frameRefundType() const { return m_typeFrame; }
    QGroupBox *frameDoctor() const { return m_doctorFrame; }
    QPushButton *cmdNew() const { return m_new; }
    QPushButton *cmdSearch() const { return m_search; }
    QPushButton *cmdIssue() const { return m_issue; }
    QPushButton *cmdExit() const { return m_exit; }
    QPushButton *cmdDoctorHelp() const { return m_doctorHelp; }

    // The report file of the printer choice: the "HP_" one only for exactly "hp LaserJet 1320".
    static QString reportFileFor(const QString &printerName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Leaving the amount: 0 or less is refused and the net hospital bill put back (false).
    bool txtAmount_Validate();
    void readWithholding();
    void showWithholding();
    void selectOption(int index);
    void print(const QString &letter, const QString &idNum);
    bool refuseSave();

    QString m_idNumProperty, m_hospNumProperty, m_accountProperty;
    db::Money m_hospitalBill;

    // The voucher in hand.
    QString m_idNum, m_hospNum, m_accountNum;
    QString m_letter;
    QString m_foundNumber;  // the number of the voucher found last
    bool m_newMode = false;
    bool m_validating = false;
    // The doctor values of the last look-up, put back when a doctor type is chosen again.
    QString m_rememberedCode, m_rememberedName, m_rememberedPayment = QStringLiteral("0.00"),
                                                m_rememberedTax = QStringLiteral("0.00");
    bool m_lookedUp = false;            // a doctor look-up ran for the type in hand
    std::optional<double> m_rate;       // its withholding rate; none: nothing withheld
    std::optional<double> m_rememberedRate;
    bool m_rememberedLookedUp = false;

    QLineEdit *m_rvNum, *m_amount, *m_doctor, *m_payment, *m_withholding, *m_specification, *m_recipient, *m_relationship;
    QLabel *m_excess, *m_doctorName;
    QRadioButton *m_types[RefundTypeCount];
    QGroupBox *m_typeFrame, *m_doctorFrame;
    QPushButton *m_new, *m_search, *m_issue, *m_exit, *m_doctorHelp;
};

} // namespace accounts
