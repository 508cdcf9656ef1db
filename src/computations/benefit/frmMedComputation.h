#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace companions {
class MedType;
struct MedCaseRate;
} // namespace companions

namespace computations {

class GridEntry;

// "Automatic Computation": the estimated PhilHealth benefit of one admission or out-patient visit,
// per charge category (actual charges, PhilHealth share, patient share) by member type, case type
// and days, or the estimate saved before; and the doctors' professional fees.
class frmMedComputation : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString IDNum READ IDNum WRITE setIDNum)
    Q_PROPERTY(QString HospNum READ HospNum WRITE setHospNum)
    Q_PROPERTY(bool SavedEntry READ SavedEntry)
public:
    explicit frmMedComputation(QWidget *parent = nullptr);
    ~frmMedComputation() override;

    QString IDNum() const { return m_idNum; }
    void setIDNum(const QString &value) { m_idNum = value; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString &value) { m_hospNum = value; }
    bool SavedEntry() const { return m_savedEntry; }

    // Reads the case-D rates (those of member type 1); without a row the previous ones stay.
    void CaseTypeD();
    // "O", "I", "C" or "D" for the selected case; "" when none is selected.
    QString GetCase() const;
    // The stay's saved case category, "" when none.
    QString CaseType(const QString &idNum);

    // Stores the estimate (Billing..Medic_SaveActualComputation_Estimated); a failure is raised
    // again with the source "SaveActualCharges".
    void SaveActualCharges(const QString &strIDNum, const QString &strHospNum, db::Money dblActualRoomBoard,
                           db::Money dblActualDrug, db::Money dblActualOthers, db::Money dblActualOR,
                           db::Money dblMedRoomBoard, db::Money dblMedDrug, db::Money dblMedOthers, db::Money dblMedOR,
                           db::Money dblPatRoomBoard, db::Money dblPatDrug, db::Money dblPatOthers, db::Money dblPatOR,
                           const QString &strUserID, qint16 intOption = 1, qint16 intInOrOut = 1,
                           db::Money paramRUV = db::Money(), const QString &paramRVS = QString(), bool blnNew = true);

    // Shares the surgeons' and anesthesiologists' PhilHealth pools out over the typed doctor rows;
    // `limit` is the most a doctor with a recorded fee receives.
    void AllocateDoctorBenefit(db::Money limit);
    // The hospital's doctor benefit limit (Build_File..tbCoBenefitSetting).
    db::Money DoctorBenefitLimit();

    bool isInPatient() const;
    // The case-D rates in force (they carry over from one showing to the next).
    static db::Money caseDRoomAndBoard();
    static db::Money caseDDrugs();
    static db::Money caseDOthers();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void layoutComputeGrid();
    void layoutDoctorGrid();
    void loadDoctors();
    void computeBenefit();  // the patient kind's routine, RoomOnly False
    void ComputeInPatientBenefit(bool &RoomOnly);
    void ComputeOutPatientBenefit(bool &RoomOnly);
    void compute(bool inPatient, bool roomOnly);
    // The selected member type's rates of case A, B or C (0 to 2), or the case-D rates (3), read anew.
    companions::MedCaseRate rateOfCase(companions::MedType &type, int caseIndex);
    // With a saved estimate, the days box shows the days its room benefit is for.
    void showSavedDays();
    void selectCase(const QString &letter);
    qint64 days() const;
    bool confirmExit();
    void cmdSave_Click();
    void doctorLookup(const QString &text);
    void clearDoctorRow();
    void geDoctor_EntryCompleted();
    void geDoctor_KeyDown(int keyCode);
    void geDoctor_MouseDown(int button, const QPoint &at);
    void geCompute_Change();
    // A benefit typed into `benefitCol` is an amount from 0.00 to the row's `actualCol`; anything else
    // is told to the clerk and refused (false), the entry staying open on it.
    bool benefitWithinLine(GridEntry &grid, int actualCol, int benefitCol);

    QString m_idNum;
    QString m_hospNum;
    bool m_savedEntry = false;
    bool m_skipExitPrompt = false;
    bool m_loaded = false;
    bool m_closing = false;
    bool m_enterHandled = false;  // the commit that follows an Enter in the code column

    QComboBox *m_cmbType;
    QRadioButton *m_optOrdinary;
    QRadioButton *m_optIntensive;
    QRadioButton *m_optCatastrophic;
    QRadioButton *m_optD;
    QGroupBox *m_fraConfinement;
    QLineEdit *m_txtDays;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
    GridEntry *m_geCompute;
    GridEntry *m_geDoctor;
    QMenu *m_mnuDoctors;
    QPushButton *m_cmdSave;
    QPushButton *m_cmdCancel;
};

} // namespace computations
