#pragma once

#include "PromissoryNoteStore.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace grid {
class ctlGrid;
}
namespace ui {
class DatePicker;
}

namespace accounts {

// A co-maker of the build file as a note shows it.
struct CoMakerDetails {
    QString name, address, telNo, relationship, employerName, employerAddress, employerTelNo, remarks;
};

// The promissory note of one admission or visit: the stored note or a new one with a proposed PN
// number; "&Save / Print" saves it (a new note takes its number then), prints it and closes.
class frmPromisory : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER m_admissionNumber)
    Q_PROPERTY(QString HospNum MEMBER m_hospNum)
    Q_PROPERTY(QString PatientName MEMBER m_patientName)
    Q_PROPERTY(QString Address MEMBER m_address)
    Q_PROPERTY(QString TelNum MEMBER m_telNum)
    Q_PROPERTY(QString dcrDate MEMBER m_dcrDate)
public:
    explicit frmPromisory(QWidget *parent = nullptr);

    // True when a note was stored for the stay at the last test.
    bool InfoCount(const QString &idNum);
    bool NoteExists() const { return m_noteExists; }
    // Saves the note as the fields show it; false (nothing stored) on a failure. A user gone,
    // disabled or without the Reports right as it saves, and a note given no number or another
    // stay's number, throw core::Refusal, nothing stored.
    bool UpdatePromisory(QString *error = nullptr);
    // The co-maker of a code, empty details when the build file has none.
    CoMakerDetails LoadCoMakerDetails(const QString &code);
    const CoMakerDetails &coMakerDetails() const { return m_details; }

    QLineEdit *field(const QString &name) const;
    grid::ctlGrid *grdMaker() const { return m_grid; }
    ui::DatePicker *dtpDueDate() const { return m_dueDate; }
    ui::DatePicker *dtpNoticeDate() const { return m_noticeDate; }
    QPlainTextEdit *txtRemarks() const { return m_remarks; }
    QCheckBox *checkBox(int index) const { return m_checks[size_t(index)]; }  // TCT, RCM, CHM, post-dated, others
    QPushButton *cmdOptions(int index) const { return m_options[size_t(index)]; }

    void cmdOptions_Click(int index);
    void grdMaker_Browse();

    // The 43 values of the note's report and the 4 of the doctors' note.
    QVariantList noteValues(bool reprint) const;
    QVariantList doctorsNoteValues() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void keepOnScreen();
    void buildWindow();
    void Form_Load();
    void LoadPromisory();
    void InitMakerGrid();
    void applyClientCaptions();
    void recomputeDeduction();
    void recomputeTotal();
    // The stay's receivable hospital bill as the billing component gives it now, into txtARBalance.
    void showARBalance();
    PromissoryNote note() const;
    void Print(bool reprint);

    QString m_admissionNumber, m_hospNum, m_patientName, m_address, m_telNum, m_dcrDate;
    bool m_noteExists = false;
    bool m_loading = false;
    CoMakerDetails m_details;

    ui::DatePicker *m_dueDate = nullptr;
    ui::DatePicker *m_noticeDate = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    grid::ctlGrid *m_grid = nullptr;
    QScrollArea *m_scroll = nullptr;
    QGroupBox *m_checklist = nullptr;
    QGroupBox *m_additional = nullptr;
    std::array<QCheckBox *, 5> m_checks{};
    std::array<QPushButton *, 2> m_options{};
    std::array<QLabel *, 4> m_employeeLabels{};
};

} // namespace accounts
