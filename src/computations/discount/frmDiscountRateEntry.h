#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace computations {

// "Discount Rates Entry": five rates per code in one grid, edited through a box that floats over the
// current cell, saved row by row.
class frmDiscountRateEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmDiscountRateEntry(QWidget *parent = nullptr);

    // Makes the cell current and lays the editor over it, holding the cell's text, all selected.
    void PositionRateEditor(int intCol, int intRow);

    ui::FlexGrid *grdEntry() const { return m_grid; }
    QLineEdit *txtEntry() const { return m_entry; }
    int intCurrentRow = 1;
    int intCurrentCol = 3;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void grdEntry_Click();
    bool txtEntry_KeyDown(int key);
    void cmdSave_Click();
    bool hasRows() const;

    bool m_loaded = false;
    bool m_positioning = false;
    QFrame *m_frame;
    ui::FlexGrid *m_grid;
    QLineEdit *m_entry;
    QPushButton *m_cmdSave;
    QPushButton *m_cmdClose;
};

} // namespace computations
