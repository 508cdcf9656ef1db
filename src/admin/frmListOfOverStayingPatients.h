#pragma once

#include <QDialog>

namespace ui {
class FlexGrid;
}

namespace admin {

// The overstaying (ZOD) patients: billed, not discharged, past their bill-up-to time. Read once when
// the window loads; with nobody on the list the clerk gets a message and no window.
class frmListOfOverStayingPatients : public QDialog {
    Q_OBJECT
public:
    explicit frmListOfOverStayingPatients(QWidget *parent = nullptr);

    ui::FlexGrid *grdMain() const { return m_grid; }
    // False when the list was empty (the window closes as soon as it shows).
    bool hasPatients() const { return !m_closeMark; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmdPrint_Click();

    ui::FlexGrid *m_grid;
    bool m_closeMark = false;
};

} // namespace admin
