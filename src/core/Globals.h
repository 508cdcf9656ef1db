#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace companions {
class clsCurrentUser;
class clsCodeSearch;
class clsPatientSearch;
class clsBilling;
class clsMedicare;
class MedType;
class Doctor;
class clsAdmission;
} // namespace companions

namespace db {
class Connection;
}

namespace reportengine {
class Report;
}

namespace core {

class clsPatients;

// The module-wide state shared by every window: filled by start-up, read everywhere. Names are the
// system's own; every value starts empty before start-up runs.
struct Globals {
    // Companion objects, created once by start-up and kept for the whole run.
    companions::clsCurrentUser *CurrentUser = nullptr;
    companions::clsCodeSearch *CodeSearch = nullptr;
    companions::clsPatientSearch *PatientSearch = nullptr;
    companions::clsBilling *BillingClass = nullptr;
    companions::clsMedicare *MedicareClass = nullptr;
    companions::MedType *MedicareType = nullptr;
    companions::Doctor *DoctorClass = nullptr;
    companions::clsAdmission *Admission = nullptr;
    clsPatients *Patients = nullptr;
    // The report opened last; viewers hold their own reference to the report they show.
    std::shared_ptr<reportengine::Report> CurrentReport;

    // The hospital settings, copied once at start-up.
    QString Company;
    QString Address1;
    QString TIN;
    QString ContactNo;
    // Set by the statement bars: from then on the statements of that screen carry a single blank
    // for TIN and ContactNo, until the program ends. The settings themselves are kept.
    bool InPatientContactsBlanked = false;
    bool OutPatientContactsBlanked = false;
    QString ServerDate;  // the server's date and time, as general-date text
    QString MTSServerName;
    QString FinanceOfficer;
    QString HeadBilling;
    QString ClientName;  // compared exactly: never trimmed or re-cased
    QString Administrator;
    bool isChargeUnusedPackageItems = false;
    bool isHMOItemized = false;
    bool isHMOTabular = false;
    bool isLoyaltyCard = false;
    bool isSOAColumnar = false;
    bool IsAllowSendSMS = false;
    qint16 ActivatePHICPNF = 0;

    // Other module-wide values.
    QString EmployeeCode;
    QString ReportsPath;
    QString PrinterName;
    QString LoginTime;
    QString LoginRemark;
    QString DbConnectionString;
    bool InPatientOpen = false;
    bool OutPatientOpen = false;
    bool CanUpdateBill = false;
    bool CanAdjustBill = false;
    QString SelectedAdmissionNumber;
    QString SelectedHospNum;
    bool ClientExportFlag = false;
    bool PHICPackageSOA = false;
    QString CurrentPatientAge;
    bool BrowseAllCompanies = false;
    bool PackageEditUnlocked = false;
    QVariant SelectedDoctorBillID;
};

// The one instance.
Globals &g();
// Back to the empty state (tests, and a start-up that gave up).
void resetGlobals();

// The login component's connection (CurrentUser.SQLConnection); throws DbError when there is none.
db::Connection &userConnection();

// The signed-in clerk's employee code: the login component's, else the one kept at sign-in.
QString userEmployeeCode();

} // namespace core
