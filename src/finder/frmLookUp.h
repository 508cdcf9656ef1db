#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QTreeView;

namespace ui {
class KeyPreview;
}

namespace finder {

class LookUpRows;

// What a typed search text is: 1 name, 2 hospital number ("H" prefix), 3 admission or visit number,
// 4 room ("-" prefix).
int ClassifySearchText(const QString &text);

// The patient-type option after choosing a search kind: 0 In Patient, 1 Out Patient, 2 Both.
int PatientTypeAfterKind(const QString &kind, int optionBefore);

// The patient finder: the clerk's working list of admissions and visits.
class frmLookUp : public QWidget {
    Q_OBJECT
public:
    explicit frmLookUp(QWidget *parent = nullptr);
    ~frmLookUp() override;

    void setFormType(const QString &formType) { m_formType = formType; }
    QString AdmissionNumber() const { return m_admissionNumber; }
    QString HospNum() const { return m_hospNum; }
    bool Valid() const { return m_valid; }
    void setSearchCaption(const QString &caption) { m_searchCaption = caption; }
    void SizeControls(float &position);

    QTreeView *list() const { return m_list; }
    QLineEdit *searchBox() const { return m_search; }

    // The search bar's command.
    void cmdFind_Click();
    void LoadPatients(const QString &name, const QString &hospNum, const QString &admissionNumber, const QString &room);
    void OpenSelectedPatient();
    // The last search run again, the current row kept; nothing opens and nothing is said. The keys
    // go to the search box (the finder turned to again).
    void refreshList();
    void sortByColumn(int column);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void chooseSearchKind(int index);
    int selectedPatientType() const;
    void setPatientType(int option);
    void listDoubleClicked();
    void updateClock();

    QString m_formType;
    QString m_admissionNumber;
    QString m_hospNum;
    QString m_searchCaption;
    bool m_valid = false;
    QStringList m_lastSearch;  // name, hospital number, admission number, room
    bool m_refreshing = false;
    bool m_sortDescending[10] = {};

    QLineEdit *m_search;
    QComboBox *m_kind;
    QPushButton *m_find;
    QTreeView *m_list;
    LookUpRows *m_rows;
    QRadioButton *m_options[3];
    QButtonGroup *m_optionGroup;
    QStatusBar *m_status;
    QLabel *m_date;
    QLabel *m_time;
    QTimer *m_clock;
    ui::KeyPreview *m_keys;
};

} // namespace finder
