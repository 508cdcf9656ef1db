#pragma once

#include <QDialog>
#include <QVariantList>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DatePicker;
class KeyPreview;
}

namespace admin {

// A report period is valid when it starts on or before its end and ends on or before today.
bool validReportPeriod(const QDate &start, const QDate &end, const QDate &today);

// Options of the list of admissions of a period: all, one company account or one business class.
// It stays open after printing, so that several lists can be printed in a row.
class frmAging : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ReportType READ ReportType WRITE setReportType)
    Q_PROPERTY(QString PatientType READ PatientType WRITE setPatientType)
public:
    explicit frmAging(QWidget *parent = nullptr);
    ~frmAging() override;

    QString ReportType() const { return m_reportType; }
    void setReportType(const QString &type);
    QString PatientType() const { return m_patientType; }
    void setPatientType(const QString &type) { m_patientType = type; }

    // The five values of the list for the window's present choices.
    QVariantList reportParameters() const;

private:
    void optOption_Click(int index);
    void optOptions_Click(int index);
    // The look-ups run when the focus leaves a code box; False keeps the focus there.
    bool txtAccount_Validate();
    bool txtClass_Validate();
    void focusChanged(QWidget *old, QWidget *now);

    QString m_reportType;
    QString m_patientType;
    ui::DatePicker *m_period[2];
    QRadioButton *m_option[3];
    QLineEdit *m_account[2];
    QLineEdit *m_class[2];
    QPushButton *m_find;
    QPushButton *m_findClass;
    bool m_validating = false;
};

} // namespace admin
