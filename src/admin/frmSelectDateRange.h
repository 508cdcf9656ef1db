#pragma once

#include "platform/ui/DatePicker.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace admin {

// The date-range prompt "Select Date Range", opened through the window seam
// (core::openDialog("frmSelectDateRange")): proposes the server's date for both ends; when it
// closes, StartDate and EndDate are the chosen dates as "MM/dd/yyyy", both empty when the clerk
// cancelled, pressed Escape or closed the window.
class frmSelectDateRange : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString StartDate READ StartDate)
    Q_PROPERTY(QString EndDate READ EndDate)
public:
    explicit frmSelectDateRange(QWidget *parent = nullptr);

    QString StartDate() const { return m_startDate; }
    QString EndDate() const { return m_endDate; }

    ui::DatePicker *dtpStartDate() const { return m_start; }
    ui::DatePicker *dtpEndDate() const { return m_end; }

    void reject() override;

private:
    void Form_Load();
    void cmdView_Click();

    QString m_startDate;
    QString m_endDate;
    ui::DatePicker *m_start;
    ui::DatePicker *m_end;
};

} // namespace admin
