#pragma once

#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DatePicker;
class FlexGrid;
} // namespace ui

namespace notices {

// Entry of a procedure or MRI certificate (kind 1 or 2): saved, shown for printing, then cleared.
// A certificate loaded through the search is saved again under its number.
class frmCertificate : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint16 ReportType READ ReportType WRITE setReportType)
public:
    explicit frmCertificate(QWidget *parent = nullptr);

    qint16 ReportType() const { return m_kind; }
    void setReportType(qint16 kind) { m_kind = kind; }

    // Checks the amount, saves; false (with a message) when the amount is not a number or the
    // database refused the save.
    bool Save_Cert();
    void ClearAll();
    void cmdSave_Click();
    void cmdSearch_Click();

    QString printedNumber() const { return m_number; }

private:
    qint16 m_kind = 0;
    QString m_number;  // of the last save
    QLineEdit *m_last, *m_first, *m_middle, *m_procedure, *m_amount, *m_company;
    ui::DatePicker *m_date;
    QLabel *m_rc;
    QPushButton *m_search, *m_save, *m_close;
};

// The certificates of a kind, narrowed as the clerk types; a double-click hands the row back, Print
// shows the current row's certificate again.
class frmSearchCert : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint16 ReportType MEMBER m_kind)
    Q_PROPERTY(QString LastName MEMBER m_lastName)
    Q_PROPERTY(QString FirstName MEMBER m_firstName)
    Q_PROPERTY(QString MiddleName MEMBER m_middleName)
    Q_PROPERTY(QString Procedure MEMBER m_procedure)
    Q_PROPERTY(QString Amount MEMBER m_amount)
    Q_PROPERTY(QString Company MEMBER m_company)
    Q_PROPERTY(QDateTime TransDate MEMBER m_transDate)
    Q_PROPERTY(QString RecordCount MEMBER m_recordCount)
public:
    explicit frmSearchCert(QWidget *parent = nullptr);

    void LoadCertificate(const QString &search);
    void Initialize();
    void PickCertificate();
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    qint16 m_kind = 0;
    QString m_lastName, m_firstName, m_middleName, m_procedure, m_amount, m_company, m_recordCount;
    QDateTime m_transDate;
    QLineEdit *m_search;
    QPushButton *m_find, *m_print;
    ui::FlexGrid *m_grid;
    bool m_loaded = false;
};

} // namespace notices
