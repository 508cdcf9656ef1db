#pragma once

#include <QDialog>

class QDateTimeEdit;
class QPushButton;

namespace notices {

// The hospital's clearance cut-off time: shown, changed and saved, each change logged with the
// server's time and the clerk. The window stays open after a save.
class frmClearanceTime : public QDialog {
    Q_OBJECT
public:
    explicit frmClearanceTime(QWidget *parent = nullptr);

    // The stored time and its log row, both or neither; true when they were written.
    bool SaveCutOffTime();
    void cmdSave_Click();

    QDateTimeEdit *dtpTime() const { return m_time; }
    QPushButton *cmdSave() const { return m_save; }

private:
    void Form_Load();

    QDateTimeEdit *m_time;
    QPushButton *m_save;
};

} // namespace notices
