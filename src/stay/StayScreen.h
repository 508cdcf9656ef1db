#pragma once

#include "platform/db/Money.h"
#include "statements/StatementSource.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace statements {
class StatementCommands;
}

namespace inpatient {

// What a billing screen holds of the stay it shows, filled when it displays the stay and read by
// its tabs, dialogs and statement commands.
struct StayHeader {
    QString PatientFullName;  // "LAST, FIRST MIDDLE", each part trimmed
    QString PatientAddress;
    QString PatientAge;
    QString PatientTelNumber;
    QString AccountCompany;  // the company of the stay's account
    // The stay's dates as times ("Hh:Nn AM/PM"), empty when a date is not set.
    QString AdmissionTime;
    QString DischargeTime;
    QString BillingTime;
    QString AttendingDoctor;
    QString SecondDoctor;
    QString ThirdDoctor;
    QString PatientClassification;
    QString ServiceDescription;
    QString PackageName;
    // The receivable split by slot (slot 3 the primary account, 0, 1, 2, 4, 5 companies 1 to 5).
    std::array<QString, statements::ReceivableRows> CompanyAccounts;
    std::array<QString, statements::ReceivableRows> CompanyNames;
    std::array<db::Money, statements::ReceivableRows> CompanyAmounts;
    // Statement buttons print without a preview.
    bool DirectPrintSOA = false;
    // What the statement printing keeps on the screen between its steps.
    QString StatementRemark;
    QString ReportFile;
};

// What the in-patient and the out-patient billing screens are both made of: the stay's two
// numbers, its header, the look-up of controls by design name and the statement printing.
class StayScreen : public QWidget, public StayHeader {
    Q_OBJECT
    Q_PROPERTY(QString HospNum READ hospNum WRITE setHospNum)
    Q_PROPERTY(QString AdmissionNumber READ IDNum WRITE setAdmissionNumber)

public:
    StayScreen(statements::ScreenKind kind, QWidget *parent);
    ~StayScreen() override;

    statements::ScreenKind kind() const { return m_kind; }

    // The opener's two numbers, stored as given.
    void setHospNum(const QString &value) { m_hospNum = value; }
    void setAdmissionNumber(const QString &value) { m_idNum = value; }
    QString hospNum() const { return m_hospNum; }
    QString IDNum() const { return m_idNum; }

    // Controls by design name ("txtIDNum", "cmdOption(3)", "lblDischarge(3)").
    template <typename T>
    T *control(const QString &name) const { return findChild<T *>(name); }
    QLineEdit *box(const QString &name) const;
    // A box's text, empty when the screen has no such box.
    QString boxText(const QString &name) const;

    // The report period the date dialog writes ("MM/dd/yyyy"); only the in-patient screen keeps one.
    virtual QString StartDate() const { return {}; }
    virtual QString EndDate() const { return {}; }
    virtual void setStartDate(const QString &) {}
    virtual void setEndDate(const QString &) {}

    // What the statement commands read from this screen and write back to it.
    statements::StatementSource &statementSource() const { return *m_statementSource; }

    // The package of the stay whose number is given, empty when none.
    virtual QString GetPackageName(const QString &idNum) const = 0;
    // Selects the statement-of-account tab and reloads it.
    virtual void cmdRefresh_Click() = 0;
    // True when the visit has no request still pending in a department; an admission has none.
    virtual bool CheckOPPendingRequests(const QString &) { return true; }

protected:
    // Connects the statement commands to the screen's statement buttons and menu items; called once
    // the screen has built them.
    void wireStatements();

    QString m_hospNum;
    QString m_idNum;

private:
    statements::ScreenKind m_kind;
    std::unique_ptr<statements::StatementSource> m_statementSource;
    statements::StatementCommands *m_statements = nullptr;
};

} // namespace inpatient
