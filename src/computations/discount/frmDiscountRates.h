#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lookup {
class clsHELP;
}
namespace ui {
class FlexGrid;
}

namespace computations {

// The rate typed for a discount, read as a typed amount with an optional trailing "%" ("1,000" is
// 1000, "12.5 %" is 12.5), to two decimals; nothing for other text ("abc").
std::optional<db::Money> discountRateOf(const QString &text);

// "Discount Rates": the percentage each discount type takes off a department's charges, and whether
// it applies to the charges less the PhilHealth share.
class frmDiscountRates : public QDialog {
    Q_OBJECT
public:
    explicit frmDiscountRates(QWidget *parent = nullptr);
    ~frmDiscountRates() override;

    void LoadDiscountType();
    void LoadDiscountDetails(const QString &strDiscountType);

    ui::FlexGrid *Grid1() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cboDiscountType_Click();
    void copyCurrentRow();
    void txtRevenueID_Enter();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();
    void cmdPrint_Click();
    void showError(const std::exception &e);

    bool m_loaded = false;
    bool m_loading = false;
    std::unique_ptr<lookup::clsHELP> m_help;

    QComboBox *m_cboDiscountType;
    QLineEdit *m_txtRevenueID;
    QLineEdit *m_txtRevenue;
    QLineEdit *m_txtRate;
    QCheckBox *m_chkNetPHIC;
    ui::FlexGrid *m_grid;
    QPushButton *m_cmdAdd, *m_cmdUpdate, *m_cmdRemove, *m_cmdPrint, *m_cmdClose;
};

} // namespace computations
