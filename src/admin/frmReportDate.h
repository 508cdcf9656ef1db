#pragma once

#include "platform/ui/DatePicker.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace admin {

// The one-date report dialog. ReportType is its title and says what OK does: six report types
// (matched without regard to case) are printed by the dialog itself; for any other the chosen date
// is handed back as ReportDate ("MM/dd/yyyy"), which is empty after Cancel, Escape or the system's
// close command, so that the caller prints nothing.
class frmReportDate : public QDialog {
    Q_OBJECT
public:
    explicit frmReportDate(QWidget *parent = nullptr);

    QString ReportType() const { return m_reportType; }
    void setReportType(const QString &reportType) { m_reportType = reportType; }
    QString ReportDate() const { return m_reportDate; }

    ui::DatePicker *dtpReportDate() const { return m_date; }

    // Loads (server date, its limit, the title) and shows the dialog: modal waits until it closes.
    void Show(bool modal);
    void reject() override;

private:
    void Form_Load();
    void cmdOptions_Click(int index);

    QString m_reportType;
    QString m_reportDate;
    bool m_confirmed = false;
    ui::DatePicker *m_date;
    QLabel *m_title[2];
    QPushButton *m_options[2];
};

} // namespace admin
