#pragma once

#include "platform/db/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace db {
class Connection;
}

namespace companions {

struct AddressInfo {
    QString HouseStreet, Barangay, Town, Province, ZipCode;

    // The address on one line as paper shows it, "street barangay town, province zip", of the parts
    // the patient has: empty without any.
    QString line() const
    {
        return joined({joined({HouseStreet, Barangay, Town}, QStringLiteral(" ")), joined({Province, ZipCode}, QStringLiteral(" "))},
                      QStringLiteral(", "));
    }

    // Address parts joined by the separator, each trimmed, the empty ones left out: a missing part
    // leaves no lone comma behind.
    static QString joined(std::initializer_list<QString> parts, const QString &separator)
    {
        QStringList kept;
        for (const QString &part : parts)
            if (!part.trimmed().isEmpty())
                kept << part.trimmed();
        return kept.join(separator);
    }
    // "Town, Province" of the windows' town box.
    static QString townAndProvince(const QString &town, const QString &province)
    {
        return joined({town, province}, QStringLiteral(", "));
    }
};

struct CodedValue {
    QString Code, Description;
};
struct SpouseInfo {
    QString SpouseName, SpouseAddress, SpouseTelNumber;
};
struct FatherInfo {
    QString FatherName, FatherAddress, FatherTelNumber;
};
struct MotherInfo {
    QString MotherName, MotherAddress, MotherTelNumber;
};
struct EmployerInfo {
    QString EmployerName, EmployerAddress, EmployerTelNumber;
};
struct ContactInfo {
    QString ContactName, ContactAddress, ContactTelNumber, ContactRelationship;
};

struct PatientMasterData {
    QString HospNum, LastName, FirstName, MiddleName, Age, Sex, TelNumber;
    AddressInfo Address;
    QString HospitalNumber() const { return HospNum; }
    QDateTime BirthDate;  // invalid: none
    QString SSSGSIS, Occupation, BarangayCaptain;
    CodedValue CivilStatus, Nationality, Religion;
    SpouseInfo Spouse;
    FatherInfo Father;
    MotherInfo Mother;
    EmployerInfo Employer;
    ContactInfo Contact;
};

// A patient's master record.
class clsPatientMaster : public PatientMasterData {
public:
    explicit clsPatientMaster(db::Connection *&connection) : m_connection(connection) {}
    // Loads the master record of a hospital number; false when there is none.
    bool LoadPatient(const QString &hospNum);

private:
    db::Connection *&m_connection;
};

struct AccountInfo {
    QString AccountNumber, Company;
};
struct RoomInfo {
    QString RoomID, roomClassID;
    db::Money RoomRate;
};
struct DoctorInfo {
    QString DoctorID, CompleteName;
};
struct ServiceInfo {
    QString ServiceID, Description;
};
struct PersonName {
    QString LastName, FirstName, MiddleName;
};
// The patient of an admission: name, hospital number and address.
struct AdmissionPatient : PersonName {
    QString HospitalNumber;
    AddressInfo Address;
};
struct GuarantorInfo {
    QString GuarantorName, GuarantorAddress, GuarantorTelNumber, GuarantorEmployer;
};

struct AdmissionData {
    QString IDNum, HospNum;
    AccountInfo Account;
    RoomInfo Room;
    QDateTime AdmissionDate, DischargeDate, BillingDate;  // invalid: none
    DoctorInfo AttendingDoctor1;
    db::Money Creditline;
    QString BillingClerk, DischargeClerk, Remarks, PatientClass;
    ServiceInfo Service;
    bool Okeyph = false, okeyct = false, okeyhs = false, okeylab = false, okeynu = false, okeypt = false,
         okeycs = false, okeyultra = false, okeyxray = false, okeyau = false, okeyrts = false;
    bool cashbasis = false;
    AdmissionPatient Patient;
    GuarantorInfo Guarantor;
};

// An in-patient admission as the billing screen reads it.
class clsAdmission : public AdmissionData {
public:
    explicit clsAdmission(db::Connection *&connection) : m_connection(connection) {}
    // Loads the admission of this admission and hospital number; false when there is none.
    bool OpenAdmission(const QString &admissionNumber, const QString &hospNum);

private:
    db::Connection *&m_connection;
};

struct OutPatientData {
    QString IDNum, HospNum;
    QDateTime AdmissionDate, DischargeDate, BillingDate;  // invalid: none
    DoctorInfo Doctor1, Doctor2, Doctor3;                 // a missing doctor has an empty name
    AccountInfo Account;
    ServiceInfo Service1;
};

// An out-patient visit as the billing screen reads it.
class clsOutPatient : public OutPatientData {
public:
    explicit clsOutPatient(db::Connection *&connection) : m_connection(connection) {}
    // Loads the visit of this number; false when there is none (the members are then empty).
    bool OpenOutPatient(const QString &idNum);

private:
    db::Connection *&m_connection;
};

// The suite's patient-search component: master records, admissions and room codes.
class clsPatientSearch {
public:
    clsPatientSearch();
    // Ready when the connection text names the program's open connection.
    bool InitConnection(const QString &connectionText, const QString &mtsServerName);

    clsAdmission &Admission() { return m_admission; }
    clsPatientMaster &Patientmaster() { return m_master; }
    clsOutPatient &clsoutpatient() { return m_outPatient; }

    // True when the text is a known room; Room() then gives its code.
    bool validateroom(const QString &room);
    QString Room() const { return m_room; }

private:
    db::Connection *m_connection = nullptr;
    clsAdmission m_admission;
    clsPatientMaster m_master;
    clsOutPatient m_outPatient;
    QString m_room;
};

} // namespace companions
