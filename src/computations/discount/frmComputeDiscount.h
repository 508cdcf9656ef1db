#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}

namespace computations {

// "Discount Computation": a discount entered by hand for each charge code of the admission open on
// the in-patient screen, under a discount type and level, saved one row per charge code.
class frmComputeDiscount : public QDialog {
    Q_OBJECT
public:
    explicit frmComputeDiscount(QWidget *parent = nullptr);

    void Set_GridDetails(const db::Recordset &records);
    void Set_Grid(const db::Recordset &records);
    void PutTextBox(int intRow, int intCol);
    void Recompute_Totals();

    ui::FlexGrid *grdDetails() const { return m_details; }
    ui::FlexGrid *grdHelpFile() const { return m_help; }
    QLineEdit *txtDiscountType(int index) const { return m_discountType[index]; }
    QLineEdit *txtEntry() const { return m_entry; }

    int intHelpMode = 0;
    int intEditRow = 0;
    int intEditCol = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void txtDiscountType_Enter(int index);
    void grdHelpFile_Pick();
    void grdDetails_Click();
    bool txtEntry_Enter();
    // Writes the entry into the cell being edited; false (with the message, the old value back) for
    // text that is not an amount.
    bool commitEntry(int row, int col);
    bool ValidateComputedDiscount();
    void cmdSave_Click();
    void placeHelpBelow(QLineEdit *field);

    bool m_loaded = false;
    QLineEdit *m_discountType[4];
    ui::FlexGrid *m_help;
    QRadioButton *m_optAmount;
    QRadioButton *m_optPercentage;
    QGroupBox *m_frame2;
    ui::FlexGrid *m_details;
    QLineEdit *m_entry;
    QLineEdit *m_txtTotalCharges;
    QLineEdit *m_txtTotalDiscount;
    QPushButton *m_cmdRecompute, *m_cmdSave, *m_cmdClose;
};

} // namespace computations
