#include "StayScreen.h"

#include "statements/StatementCommands.h"

#include <QLabel>
#include <QLineEdit>

namespace inpatient {

namespace {

using statements::ReceivableRow;
using statements::ScreenKind;

// The values the statement commands read from a billing screen, and write back to it: the boxes
// both screens name alike and the stay header.
class StaySource : public statements::StatementSource {
public:
    explicit StaySource(StayScreen &screen) : m_screen(screen) {}

    ScreenKind kind() const override { return m_screen.kind(); }
    QString IDNum() const override { return m_screen.IDNum(); }
    QString HospNum() const override { return m_screen.hospNum(); }
    QString txtIDNum() const override { return text("txtIDNum"); }
    QString txtHospNum() const override { return text("txtHospNum"); }
    QString AccountNum() const override
    {
        QLineEdit *account = m_screen.box(QStringLiteral("txtAccount"));
        return account ? account->property("Tag").toString() : QString();
    }
    QString AccountName() const override { return m_screen.AccountCompany; }
    // The out-patient statements print the account as name and number, whatever its box shows.
    QString txtAccount() const override { return in() ? text("txtAccount") : StatementSource::txtAccount(); }
    QString PatientName() const override { return m_screen.PatientFullName; }
    QString txtPatientName(int index) const override { return m_screen.boxText(QStringLiteral("txtPatientName(%1)").arg(index)); }
    QString PatientAddress() const override { return m_screen.PatientAddress; }
    QString Age() const override { return m_screen.PatientAge; }
    QString TelNumber() const override { return m_screen.PatientTelNumber; }
    QString AdmDate() const override { return text("txtAdmDate"); }
    QString DcrDate() const override { return text("txtDcrDate"); }
    QString BillingDate() const override { return text("txtBillingDate"); }
    QString AdmTime() const override { return m_screen.AdmissionTime; }
    QString DcrTime() const override { return m_screen.DischargeTime; }
    QString BillingTime() const override { return m_screen.BillingTime; }
    QString Room() const override { return text("txtRoom"); }
    // The out-patient screen has no room rate and no remark box.
    QString RoomRate() const override { return in() ? text("txtRoomRate") : QString(); }
    QString CreditLimit() const override { return text("txtCreditLimit"); }
    QString Remark() const override { return in() ? text("txtRemark") : QString(); }
    QString AttendingDoctor() const override { return m_screen.AttendingDoctor; }
    QString Doctor2() const override { return m_screen.SecondDoctor; }
    QString Doctor3() const override { return m_screen.ThirdDoctor; }
    QString PatientClass() const override { return m_screen.PatientClassification; }
    QString ServiceDescription() const override { return m_screen.ServiceDescription; }
    QString MedicareType() const override { return label("lblMedicareType(0)"); }
    QString ControlNum() const override { return label("lblControlNum"); }
    QString TotalHospBill() const override { return text("txtTotalHospBill"); }
    QString StartDate() const override { return m_screen.StartDate(); }
    void setStartDate(const QString &date) override { m_screen.setStartDate(date); }
    QString EndDate() const override { return m_screen.EndDate(); }
    void setEndDate(const QString &date) override { m_screen.setEndDate(date); }
    ReceivableRow Receivable(int index) const override
    {
        if (index < 0 || index >= statements::ReceivableRows)
            return {};
        const auto slot = size_t(index);
        return {m_screen.CompanyAccounts[slot], m_screen.CompanyNames[slot], m_screen.CompanyAmounts[slot]};
    }
    bool DirectPrint() const override { return m_screen.DirectPrintSOA; }
    void setDirectPrint(bool on) override { m_screen.DirectPrintSOA = on; }
    QString StatementRemark() const override { return m_screen.StatementRemark; }
    void setStatementRemark(const QString &remark) override { m_screen.StatementRemark = remark; }
    QString ReportFile() const override { return m_screen.ReportFile; }
    void setReportFile(const QString &file) override { m_screen.ReportFile = file; }
    QString PackageName() const override { return m_screen.PackageName; }
    void setPackageName(const QString &name) override { m_screen.PackageName = name; }
    QString GetPackageName(const QString &idNum) override { return m_screen.GetPackageName(idNum); }
    void cmdRefresh_Click() override { m_screen.cmdRefresh_Click(); }
    bool CheckOPPendingRequests(const QString &visitNumber) override { return m_screen.CheckOPPendingRequests(visitNumber); }

private:
    bool in() const { return m_screen.kind() == ScreenKind::InPatient; }
    QString text(const char *name) const { return m_screen.boxText(QString::fromLatin1(name)); }
    QString label(const char *name) const
    {
        QLabel *l = m_screen.control<QLabel>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }

    StayScreen &m_screen;
};

} // namespace

StayScreen::StayScreen(statements::ScreenKind kind, QWidget *parent) : QWidget(parent), m_kind(kind) {}

StayScreen::~StayScreen() { delete m_statements; }

QLineEdit *StayScreen::box(const QString &name) const { return findChild<QLineEdit *>(name); }

QString StayScreen::boxText(const QString &name) const
{
    QLineEdit *b = box(name);
    return b ? b->text() : QString();
}

void StayScreen::wireStatements()
{
    // The statement printing wires the statement buttons and menu items by their names.
    m_statementSource = std::make_unique<StaySource>(*this);
    m_statements = new statements::StatementCommands(*m_statementSource, statements::engineReports(), this);
    m_statements->connect(this);
}

} // namespace inpatient
