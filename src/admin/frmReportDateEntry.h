#pragma once

#include "platform/ui/DatePicker.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace admin {

// Where the period dialog writes a confirmed period. The main window takes it as dates with the
// cut-off flag (every FormType but 1); the in-patient screen as "MM/dd/yyyy" texts (FormType 1).
// Each window registers its writer; with none registered the period goes nowhere.
using MainWindowPeriodWriter = std::function<void(const QDate &start, const QDate &end, qint16 cutoff)>;
using InPatientPeriodWriter = std::function<void(const QString &start, const QString &end)>;
void setMainWindowPeriodWriter(MainWindowPeriodWriter writer);
void setInPatientPeriodWriter(InPatientPeriodWriter writer);
InPatientPeriodWriter inPatientPeriodWriter();

struct Period {
    QDate start;
    QDate end;
};

// The period proposed for a FormType on a given day: 1 and 5 today; 2 the last seven days; 3 the
// half of the year today falls in (days after today included); 4 the month so far. Any other
// FormType proposes today to today.
Period proposedPeriod(qint16 formType, const QDate &today);

// The report period dialog "Enter Report Date". The caller sets FormType, may make chkCutoff
// visible, calls Show() and reads CloseForm: true when the clerk cancelled or closed the window,
// so that a caller never prints with the period of an earlier report.
class frmReportDateEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmReportDateEntry(QWidget *parent = nullptr);

    qint16 FormType() const { return m_formType; }
    void setFormType(qint16 formType) { m_formType = formType; }
    bool CloseForm() const { return m_closeForm; }
    void setCloseForm(bool closeForm) { m_closeForm = closeForm; }

    ui::DatePicker *dtStartDate() const { return m_start; }
    ui::DatePicker *dtEndDate() const { return m_end; }
    // Hidden and unticked at every showing unless the caller makes it visible before Show().
    QCheckBox *chkCutoff() const { return m_cutoff; }

    // Proposes the period by FormType (from the workstation's clock) and waits for the clerk.
    void Show();

    // Escape and the system's close command count as Cancel.
    void reject() override;

private:
    void Form_Load();
    void cmdOptions_Click(int index);

    qint16 m_formType = 0;
    bool m_closeForm = false;
    bool m_confirmed = false;
    ui::DatePicker *m_start;
    ui::DatePicker *m_end;
    QCheckBox *m_cutoff;
    QPushButton *m_options[2];
};

} // namespace admin
