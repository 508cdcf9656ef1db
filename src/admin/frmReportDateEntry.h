#pragma once

#include "platform/ui/DatePicker.h"

#include <QDate>
#include <QDialog>
#include <QString>


class QCheckBox;
class QLabel;
class QPushButton;

namespace admin {

struct Period {
    QDate start;
    QDate end;
};

// The period proposed for a FormType on a given day: 1 and 5 today; 2 the last seven days; 3 the
// half of the year today falls in (days after today included); 4 the month so far. Any other
// FormType proposes today to today.
Period proposedPeriod(qint16 formType, const QDate &today);

// The report period dialog "Enter Report Date", opened through the window seam
// (core::openDialog("frmReportDateEntry")). The caller sets FormType (the period proposed from the
// workstation's clock) and ShowCutoff, and reads back CloseForm: true unless the clerk confirmed
// with OK, so that a caller never prints with the period of an earlier report. After OK, StartDate
// and EndDate are the chosen dates and Cutoff is 1 when the shown box was ticked; the caller keeps
// them where it needs them (the main window as dates, the in-patient statement as "MM/dd/yyyy").
class frmReportDateEntry : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint16 FormType READ FormType WRITE setFormType)
    Q_PROPERTY(bool ShowCutoff READ ShowCutoff WRITE setShowCutoff)
    Q_PROPERTY(bool CloseForm READ CloseForm)
    Q_PROPERTY(QDate StartDate READ StartDate)
    Q_PROPERTY(QDate EndDate READ EndDate)
    Q_PROPERTY(qint16 Cutoff READ Cutoff)
public:
    explicit frmReportDateEntry(QWidget *parent = nullptr);

    qint16 FormType() const { return m_formType; }
    // Proposes the period of the FormType.
    void setFormType(qint16 formType);
    bool ShowCutoff() const { return m_showCutoff; }
    void setShowCutoff(bool show);
    bool CloseForm() const { return !m_confirmed; }
    QDate StartDate() const { return m_startDate; }
    QDate EndDate() const { return m_endDate; }
    qint16 Cutoff() const { return m_cutoffTicked; }

    ui::DatePicker *dtStartDate() const { return m_start; }
    ui::DatePicker *dtEndDate() const { return m_end; }
    // Hidden unless the caller shows it (ShowCutoff).
    QCheckBox *chkCutoff() const { return m_cutoff; }

    // Escape and the system's close command count as Cancel.
    void reject() override;

private:
    void cmdOptions_Click(int index);

    qint16 m_formType = 0;
    bool m_showCutoff = false;
    bool m_confirmed = false;
    QDate m_startDate;
    QDate m_endDate;
    qint16 m_cutoffTicked = 0;
    ui::DatePicker *m_start;
    ui::DatePicker *m_end;
    QCheckBox *m_cutoff;
    QPushButton *m_options[2];
};

} // namespace admin
