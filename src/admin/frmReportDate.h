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
//
// Opened through the window seam (core::openDialog("frmReportDate")): modal, the caller reads
// ReportDate back; modeless, one window that a second opening brings forward with the new type.
class frmReportDate : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ReportType READ ReportType WRITE setReportType)
    Q_PROPERTY(QString ReportDate READ ReportDate)
public:
    explicit frmReportDate(QWidget *parent = nullptr);

    QString ReportType() const { return m_reportType; }
    // Loads the dialog for the type: the server's date, its limit, the title.
    void setReportType(const QString &reportType);
    QString ReportDate() const { return m_reportDate; }

    ui::DatePicker *dtpReportDate() const { return m_date; }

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
