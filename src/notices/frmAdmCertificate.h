#pragma once

#include <QDateTime>
#include <QDialog>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DatePicker;
class FlexGrid;
} // namespace ui

namespace notices {

// Entry of a room (kind 3) or drug (kind 4) certificate for an admission. The search fills a new
// certificate from an admission ("Search Patient" ticked) or loads a stored one to change it.
class frmAdmCertificate : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 ReportType READ ReportType WRITE setReportType)
public:
    explicit frmAdmCertificate(QWidget *parent = nullptr);

    qint16 ReportType() const { return m_kind; }
    // Switching an open window to the other kind clears it; the drug frame shows exactly for drugs.
    void setReportType(qint16 kind);

    bool Save_Cert();
    void ClearAll();
    void cmdSave_Click();
    void cmdSearch_Click();

    QString printedNumber() const { return m_number; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint16 m_kind = 0;
    QString m_number;
    QLineEdit *m_idNum, *m_pxName, *m_confinement, *m_room, *m_rate, *m_roomType, *m_unRoom, *m_drug, *m_company;
    QGroupBox *m_drugFrame;
    QWidget *m_roomRows;  // under the drug frame
    ui::DatePicker *m_date;
    QCheckBox *m_searchPatient;
    QLabel *m_rc;
    QPushButton *m_search, *m_save, *m_close;
};

// Admissions (patient mode) or stored certificates of a kind (certificate mode), narrowed as the
// clerk types; a double-click hands the row back, Print shows the current row's certificate again.
class frmSearchPCSOCert : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Drug MEMBER m_drug)
    Q_PROPERTY(QString SearchKey MEMBER m_searchKey)
    Q_PROPERTY(bool PxSearch MEMBER m_pxSearch)
    Q_PROPERTY(qint16 ReportType MEMBER m_kind)
    Q_PROPERTY(QString IDNum MEMBER m_idNum)
    Q_PROPERTY(QString PxName MEMBER m_pxName)
    Q_PROPERTY(QString ConfinementDate MEMBER m_confinement)
    Q_PROPERTY(QString Room MEMBER m_room)
    Q_PROPERTY(QString RoomRate MEMBER m_roomRate)
    Q_PROPERTY(QString RoomType MEMBER m_roomType)
    Q_PROPERTY(QString UnRoom MEMBER m_unRoom)
    Q_PROPERTY(QString Company MEMBER m_company)
    Q_PROPERTY(QDateTime TransDate MEMBER m_transDate)
    Q_PROPERTY(QString RecordCount MEMBER m_recordCount)
public:
    explicit frmSearchPCSOCert(QWidget *parent = nullptr);

    void LoadCertificate(const QString &search);
    void InitializePxGrid();
    void InitializeCertGrid();
    void InitializePxGridDrug();
    void InitializeCertGridDrug();
    void LoadDrugCertificate(const QString &search);
    void cmdSearch_Click();
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void PickRow();
    void layOut(int layout);
    void fill(const QString &key);

    QString m_drug, m_searchKey, m_idNum, m_pxName, m_confinement, m_room, m_roomRate, m_roomType, m_unRoom, m_company,
        m_recordCount;
    bool m_pxSearch = false;
    qint16 m_kind = 0;
    QDateTime m_transDate;
    QLineEdit *m_search;
    QPushButton *m_find, *m_print;
    ui::FlexGrid *m_grid;
    bool m_loaded = false;
};

} // namespace notices
