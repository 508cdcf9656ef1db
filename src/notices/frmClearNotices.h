#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace notices {

// Records one admission's departmental clearance by hand: one box per department, saved in one
// statement. Opened modally from the discharge-notice status list with AdmissionNumber set; it fills
// itself as it opens.
class frmClearNotices : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber READ AdmissionNumber WRITE setAdmissionNumber)
public:
    explicit frmClearNotices(QWidget *parent = nullptr);

    QString AdmissionNumber() const { return m_admission; }
    void setAdmissionNumber(const QString &admission) { m_admission = admission; }

    // Reads the admission's notice into the boxes; with no notice they keep their state.
    void Form_Activate();
    // Sends the clearance statement; true when it ran.
    bool SaveClearance();
    void cmdOptions_Click(int index);
    void chkCheckAll_Click();

    QCheckBox *ChkOption(int index) const { return m_boxes.at(std::size_t(index)); }
    QCheckBox *chkCheckAll() const { return m_checkAll; }
    QPushButton *cmdOptions(int index) const { return m_options.at(std::size_t(index)); }
    QLineEdit *txtIDNum() const { return m_idNum; }
    QLineEdit *txtPxName() const { return m_name; }

protected:
    bool event(QEvent *event) override;

private:
    QString m_admission;
    std::array<QCheckBox *, 25> m_boxes{};
    QCheckBox *m_checkAll;
    std::array<QPushButton *, 2> m_options{};
    QLineEdit *m_idNum;
    QLineEdit *m_name;
};

} // namespace notices
