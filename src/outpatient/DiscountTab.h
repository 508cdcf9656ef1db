#pragma once

#include "platform/db/Money.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {
class FlexGrid;
}

namespace outpatient {

class frmOutPatient;

// The "Discount Computation" tab of the out-patient screen: a discount of one kind for the visit
// per department, adjustable by rate or by department, saved as detail rows and discount lines in
// one transaction, and its discount form.
class DiscountTab : public QObject {
    Q_OBJECT
public:
    DiscountTab(frmOutPatient &screen, QWidget *page);

    // Run each time the tab becomes the current one.
    void enterTab();

    void cmdGo_Click();
    void cmdCompute_Click();
    void cmdSaveDiscount_Click();
    void cmdPrintDiscount_Click();
    void cmdReprintDiscount_Click();
    void cmdCancelDiscount_Click();
    void cmdRate_UpClick();
    void cmdRate_DownClick();
    // Leaving the rate box; true when the leave is refused.
    bool txtRate_Validate();
    void grdSeniorDiscount_Click();
    void txtEntry_Enter();
    void chkSeniorCitizen_Click();
    void txtSeniorCitizenID_Validate();

    void ResetDiscountComputation();

    QString SelectedDiscountKind;
    QString SelectedDiscountName;
    double DiscountRate = 0;
    db::Money DiscountTotal;
    QString DiscountRefNum;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitializeDiscountGrid();
    void LoadDiscountBreakdown(const QString &kind, double rate);
    db::Money GetSeniorDiscount();
    void ApplyDiscountRate(double rate);
    void ResetDiscountType();
    void setInHand(bool inHand);
    // The save of K.1 to K.3 in one transaction; false (with the error shown) when it failed.
    bool saveComputation();
    void afterSave();
    void showDiscountForm(const QString &kind, const QString &name);

    frmOutPatient &m_screen;
    bool m_inHand = false;
    // Per grid row of the computation in hand: the doctor of a fee's row ("MD") and the VAT the row
    // exempts with its discount (a senior citizen's or PWD's kind).
    struct RowLine {
        QString doctor;
        db::Money vat;
    };
    QList<RowLine> m_rows;
    bool m_tookBack = false;
    QString m_entryTag;
    // The account the visit was under when its rates were read for the computation in hand.
    QString m_ratesAccount;

    QComboBox *m_cmbDiscount;
    QPushButton *m_cmdGo;
    QGroupBox *m_fmeRate;
    QLineEdit *m_txtRate;
    QWidget *m_cmdRate;
    QToolButton *m_rateUp, *m_rateDown;
    QCheckBox *m_chkSeniorCitizen;
    QLineEdit *m_txtSeniorCitizenID;
    ui::FlexGrid *m_grid;
    QLineEdit *m_txtEntry;
    QLabel *m_lblDiscount;
    QLineEdit *m_txtTotalSenior;
    QPushButton *m_cmdCompute, *m_cmdSave, *m_cmdPrint, *m_cmdReprint, *m_cmdCancel;
};

} // namespace outpatient
