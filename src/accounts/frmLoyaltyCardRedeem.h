#pragma once

#include "platform/db/Money.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui {
class KeyPreview;
}

namespace accounts {

// Looks the typed card (or doctor) up and shows its holder and redeemable points: true when the card
// may be redeemed. A refusal is told, empties the holder and keeps the shown points.
bool showCardLookup(const QString &loyaltyCode, const QString &cardNo, db::Money usedPoints, QLineEdit *holder,
                    QLineEdit *points);

// Redeems loyalty points of a patient card ("VR") or of a doctor ("DL") against a bill: the caller
// sets the inputs, runs it modally and reads Accepted, CardNo and Amount back.
class frmLoyaltyCardRedeem : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CardNo READ CardNo WRITE setCardNo)
    Q_PROPERTY(db::Money Amount READ Amount WRITE setAmount)
    Q_PROPERTY(bool Accepted READ Accepted WRITE setAccepted)
    Q_PROPERTY(db::Money ChargeSlip READ ChargeSlip WRITE setChargeSlip)
    Q_PROPERTY(db::Money UsedPoints READ UsedPoints WRITE setUsedPoints)
    Q_PROPERTY(QString LoyaltyCode READ LoyaltyCode WRITE setLoyaltyCode)

public:
    explicit frmLoyaltyCardRedeem(QWidget *parent = nullptr);
    ~frmLoyaltyCardRedeem() override;

    QString CardNo() const { return m_cardNo; }
    void setCardNo(const QString &v) { m_cardNo = v; }
    db::Money Amount() const { return m_amount; }
    void setAmount(db::Money v) { m_amount = v; }
    bool Accepted() const { return m_accepted; }
    void setAccepted(bool v) { m_accepted = v; }
    db::Money ChargeSlip() const { return m_chargeSlip; }
    void setChargeSlip(db::Money v) { m_chargeSlip = v; }
    db::Money UsedPoints() const { return m_usedPoints; }
    void setUsedPoints(db::Money v) { m_usedPoints = v; }
    QString LoyaltyCode() const { return m_loyaltyCode; }
    void setLoyaltyCode(const QString &v) { m_loyaltyCode = v; }

    void Form_Load();
    // The checks on leaving the two typed fields; true when the clerk may leave.
    bool txtCardNo_Validate();
    bool txtAmount_Validate();
    void cmdAccept_Click();
    void cmdReject_Click();

    QCheckBox *chkWithCard = nullptr;
    QLineEdit *txtCardNo = nullptr, *txtCardHolder = nullptr, *txtPoints = nullptr, *txtChargeSlip = nullptr, *txtAmount = nullptr;
    QPushButton *cmdAccept = nullptr, *cmdReject = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // tell false: the text was refused just now, refuse it again silently.
    bool checkCard(bool tell, bool proposePoints);
    bool checkPoints(bool tell);

    QString m_cardNo;
    db::Money m_amount;
    bool m_accepted = false;
    db::Money m_chargeSlip;
    db::Money m_usedPoints;
    QString m_loyaltyCode;
    // What the leaving checks last refused, so that Accept does not tell it twice.
    QString m_refusedCard, m_refusedPoints;
    std::unique_ptr<ui::KeyPreview> m_keys;
};

// Shows the holder and the redeemable points of a patient loyalty card, redeeming nothing.
class frmLoyaltyCardInquiry : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Accepted READ Accepted WRITE setAccepted)
    Q_PROPERTY(db::Money UsedPoints READ UsedPoints WRITE setUsedPoints)

public:
    explicit frmLoyaltyCardInquiry(QWidget *parent = nullptr);
    ~frmLoyaltyCardInquiry() override;

    bool Accepted() const { return m_accepted; }
    void setAccepted(bool v) { m_accepted = v; }
    db::Money UsedPoints() const { return m_usedPoints; }
    void setUsedPoints(db::Money v) { m_usedPoints = v; }

    bool txtCardNo_Validate();
    void cmdReject_Click();

    QLineEdit *txtCardNo = nullptr, *txtCardHolder = nullptr, *txtPoints = nullptr;
    QPushButton *cmdReject = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_accepted = false;
    db::Money m_usedPoints;
    std::unique_ptr<ui::KeyPreview> m_keys;
};

} // namespace accounts
