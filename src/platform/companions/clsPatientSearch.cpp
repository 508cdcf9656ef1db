/*
 * Loads what the billing screens show of a patient: the master record by hospital number, one
 * in-patient admission, one out-patient visit, and whether a room code exists. clsPatientSearch
 * holds a connection pointer that it does not own, found by InitConnection among the connections
 * the program already opened. The three record objects hold a reference to that pointer, so each
 * load uses whatever InitConnection last set. Every load first resets its data part to defaults,
 * so a lookup that finds nothing leaves empty members rather than the previous record's. Every
 * query goes through require, which throws DbError while no connection has been found.
 */
#include "clsPatientSearch.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace companions {

namespace {

// Turns the shared pointer into a reference and throws before any statement is built when
// InitConnection has not set it or found no match.
db::Connection &require(db::Connection *c)
{
    if (!c)
        throw db::DbError(QStringLiteral("The patient-search component is not connected."));
    return *c;
}

// Whole years from birth to today, as text; empty when the birth date is invalid, as with a null
// column.
QString ageOn(const QDate &birth, const QDate &today)
{
    if (!birth.isValid())
        return QString();
    // Example: born on the 15th of a month and looked at on the 14th of that month 24 years later.
    // The year difference is 24, but the 24th birthday is still a day away, so the age is 23.
    int years = today.year() - birth.year();
    if (today < birth.addYears(years))
        --years;
    // A birth date after today gives a negative difference, which is shown as 0.
    return QString::number(std::max(0, years));
}

} // namespace

bool clsPatientMaster::LoadPatient(const QString &hospNum)
{
    // LEFT JOINs keep the patient when a zip code or coded value has no lookup row; the town,
    // province or description is then empty. The hospital number is bound to the one placeholder.
    db::Recordset rs = require(m_connection).execute(db::Statement(
        "SELECT m.*, a.Town, a.Province, cs.CivilStatus AS CivilStatusDesc, n.Nationality AS NationalityDesc,"
        " r.Religion AS ReligionDesc"
        " FROM Patient_Data..tbMaster m LEFT JOIN Build_File..tbCoAddress a ON a.ZipCode = m.ZipCode"
        " LEFT JOIN Build_File..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatus"
        " LEFT JOIN Build_File..tbCoNationality n ON n.NationalityID = m.Nationality"
        " LEFT JOIN Build_File..tbCoReligion r ON r.ReligionID = m.Religion"
        " WHERE m.HospNum = ?").arg(hospNum));
    // Resets only the PatientMasterData part; the connection reference is left alone. This runs
    // before the eof check, so a missing patient clears the last one's values.
    static_cast<PatientMasterData &>(*this) = PatientMasterData();
    if (rs.eof())
        return false;
    HospNum = rs.text(QStringLiteral("HospNum"));
    LastName = rs.text(QStringLiteral("LastName"));
    FirstName = rs.text(QStringLiteral("FirstName"));
    MiddleName = rs.text(QStringLiteral("MiddleName"));
    Sex = rs.text(QStringLiteral("Sex"));
    // Age is worked out at each load against the current date, not read from the table.
    Age = ageOn(rs.value(QStringLiteral("BirthDate")).toDateTime().date(), QDate::currentDate());
    TelNumber = rs.text(QStringLiteral("TelNumber"));
    Address.HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    Address.Barangay = rs.text(QStringLiteral("Barangay"));
    Address.ZipCode = rs.text(QStringLiteral("ZipCode"));
    Address.Town = rs.text(QStringLiteral("Town"));
    Address.Province = rs.text(QStringLiteral("Province"));
    auto text = [&](const char *c) { return rs.text(QString::fromLatin1(c)); };
    BirthDate = rs.value(QStringLiteral("BirthDate")).toDateTime();
    SSSGSIS = text("SSSGSIS");
    Occupation = text("Occupation");
    BarangayCaptain = text("BarangayCaptain");
    // Braced values follow the struct's member order: Code then Description here, and Name,
    // Address, TelNumber for the people below.
    CivilStatus = {text("CivilStatus"), text("CivilStatusDesc")};
    Nationality = {text("Nationality"), text("NationalityDesc")};
    Religion = {text("Religion"), text("ReligionDesc")};
    Spouse = {text("SpouseName"), text("SpouseAddress"), text("SpouseTelNumber")};
    Father = {text("FatherName"), text("FatherAddress"), text("FatherTelNumber")};
    Mother = {text("MotherName"), text("MotherAddress"), text("MotherTelNumber")};
    Employer = {text("EmployerName"), text("EmployerAddress"), text("EmployerTelNumber")};
    Contact = {text("ContactName"), text("ContactAddress"), text("ContactTelNumber"), text("ContactRelationship")};
    return true;
}

bool clsAdmission::OpenAdmission(const QString &admissionNumber, const QString &hospNum)
{
    // The admission number is bound twice, once for the rate function and once in WHERE, then the
    // hospital number. The arg calls must follow the order of the placeholders. Both numbers must
    // match, so an admission number filed under another patient finds no row.
    db::Recordset rs = require(m_connection).execute(db::Statement(
        "SELECT p.*, c.Company AS CompanyName, r.RoomClassID,"
        // A closed stay's rate as its close kept it: the rate it was charged, on its statements too.
        " (SELECT k.RoomRate FROM Billing..fn_StayRoomRates(?) k WHERE k.RoomID = p.RoomID) AS RoomRate, d.LastName AS DrLastName,"
        " d.FirstName AS DrFirstName, d.MiddleName AS DrMiddleName, s.Description AS ServiceDescription,"
        " m.LastName AS PxLastName, m.FirstName AS PxFirstName, m.MiddleName AS PxMiddleName,"
        " m.HouseStreet AS PxHouseStreet, m.Barangay AS PxBarangay, m.ZipCode AS PxZipCode, a.Town AS PxTown,"
        " a.Province AS PxProvince"
        " FROM Patient_Data..tbPatient p"
        " LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum"
        " LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = p.RoomID"
        " LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDoctor1"
        " LEFT JOIN Build_File..tbCoService s ON s.ServiceID = p.ServiceID"
        " LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
        " LEFT JOIN Build_File..tbCoAddress a ON a.ZipCode = m.ZipCode"
        " WHERE p.IDNum = ? AND p.HospNum = ?").arg(admissionNumber).arg(admissionNumber).arg(hospNum));
    static_cast<AdmissionData &>(*this) = AdmissionData();
    if (rs.eof())
        return false;
    auto text = [&](const char *c) { return rs.text(QString::fromLatin1(c)); };
    auto flag = [&](const char *c) { return rs.value(QString::fromLatin1(c)).toBool(); };
    IDNum = text("IDNum");
    HospNum = text("HospNum");
    Account.AccountNumber = text("AccountNum");
    Account.Company = text("CompanyName");
    Room.RoomID = text("RoomID");
    Room.roomClassID = text("RoomClassID");
    Room.RoomRate = rs.money(QStringLiteral("RoomRate"));
    AdmissionDate = rs.value(QStringLiteral("AdmDate")).toDateTime();
    DischargeDate = rs.value(QStringLiteral("DcrDate")).toDateTime();
    BillingDate = rs.value(QStringLiteral("BillingDate")).toDateTime();
    AttendingDoctor1.DoctorID = text("AttendingDoctor1");
    const QString first = text("DrFirstName");
    const QString middle = text("DrMiddleName");
    const QString last = text("DrLastName");
    // "Last, First Middle": last L, first F and middle M give "L, F M". With no middle name the
    // result is "L, F". With no last name, as when no doctor row joins, the name is empty even if
    // a first name was read.
    AttendingDoctor1.CompleteName = last.isEmpty() ? QString()
                                    : (QStringLiteral("%1, %2").arg(last, first) + (middle.isEmpty() ? QString() : QStringLiteral(" ") + middle));
    Creditline = rs.money(QStringLiteral("CreditLine"));
    BillingClerk = text("BillingClerk");
    DischargeClerk = text("DischargeClerk");
    Remarks = text("Remarks");
    PatientClass = text("PatientClass");
    Service.ServiceID = text("ServiceID");
    Service.Description = text("ServiceDescription");
    Okeyph = flag("Okeyph");
    okeyct = flag("okeyct");
    okeyhs = flag("okeyhs");
    okeylab = flag("okeylab");
    okeynu = flag("okeynu");
    okeypt = flag("okeypt");
    okeycs = flag("okeycs");
    okeyultra = flag("okeyultra");
    okeyxray = flag("okeyxray");
    okeyau = flag("okeyau");
    okeyrts = flag("okeyrts");
    cashbasis = flag("cashbasis");
    Patient.LastName = text("PxLastName");
    Patient.FirstName = text("PxFirstName");
    Patient.MiddleName = text("PxMiddleName");
    // Taken from the admission row itself, so it is set even when no master row joins.
    Patient.HospitalNumber = HospNum;
    // The order follows AddressInfo (street, barangay, town, province, zip), not the order of the
    // query's columns.
    Patient.Address = {text("PxHouseStreet"), text("PxBarangay"), text("PxTown"), text("PxProvince"), text("PxZipCode")};
    Guarantor = {text("GuarantorName"), text("GuarantorAddress"), text("GuarantorTelNumber"), text("GuarantorEmployer")};
    return true;
}

bool clsOutPatient::OpenOutPatient(const QString &idNum)
{
    // Each doctor's names are aliased with the doctor's number (L1, F1, M1 and so on), so the
    // lambda below can build the column names from that number.
    db::Recordset rs = require(m_connection).execute(db::Statement(
        "SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate, o.AccountNum, c.Company AS CompanyName,"
        " o.ServiceID, s.Description AS ServiceDescription, o.DoctorID, o.DoctorID2, o.DoctorID3,"
        " d1.LastName AS L1, d1.FirstName AS F1, d1.MiddleName AS M1,"
        " d2.LastName AS L2, d2.FirstName AS F2, d2.MiddleName AS M2,"
        " d3.LastName AS L3, d3.FirstName AS F3, d3.MiddleName AS M3"
        " FROM Patient_Data..tbOutPatient o"
        " LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = o.AccountNum"
        " LEFT JOIN Build_File..tbCoService s ON s.ServiceID = o.ServiceID"
        " LEFT JOIN Build_File..tbCoDoctor d1 ON d1.DoctorID = o.DoctorID"
        " LEFT JOIN Build_File..tbCoDoctor d2 ON d2.DoctorID = o.DoctorID2"
        " LEFT JOIN Build_File..tbCoDoctor d3 ON d3.DoctorID = o.DoctorID3"
        " WHERE o.IDNum = ?").arg(idNum));
    static_cast<OutPatientData &>(*this) = OutPatientData();
    if (rs.eof())
        return false;
    auto text = [&](const QString &c) { return rs.text(c); };
    // Builds one doctor from its id column and numbered name columns, with the same name rule as
    // the admission's doctor. For example, n = 2 reads L2, F2 and M2.
    auto doctor = [&](const char *id, int n) {
        DoctorInfo d;
        d.DoctorID = text(QString::fromLatin1(id));
        const QString last = text(QStringLiteral("L%1").arg(n));
        const QString first = text(QStringLiteral("F%1").arg(n));
        const QString middle = text(QStringLiteral("M%1").arg(n));
        d.CompleteName = last.isEmpty() ? QString()
                                        : QStringLiteral("%1, %2").arg(last, first) + (middle.isEmpty() ? QString() : QStringLiteral(" ") + middle);
        return d;
    };
    IDNum = text(QStringLiteral("IDNum"));
    HospNum = text(QStringLiteral("HospNum"));
    AdmissionDate = rs.value(QStringLiteral("AdmDate")).toDateTime();
    DischargeDate = rs.value(QStringLiteral("DcrDate")).toDateTime();
    BillingDate = rs.value(QStringLiteral("BillingDate")).toDateTime();
    Account.AccountNumber = text(QStringLiteral("AccountNum"));
    Account.Company = text(QStringLiteral("CompanyName"));
    Service1.ServiceID = text(QStringLiteral("ServiceID"));
    Service1.Description = text(QStringLiteral("ServiceDescription"));
    Doctor1 = doctor("DoctorID", 1);
    Doctor2 = doctor("DoctorID2", 2);
    Doctor3 = doctor("DoctorID3", 3);
    return true;
}

// The record objects bind to this object's m_connection member, so whatever InitConnection sets
// reaches them without being passed on.
clsPatientSearch::clsPatientSearch() : m_admission(m_connection), m_master(m_connection), m_outPatient(m_connection) {}

// Opens nothing: it looks for an open connection with exactly this connection string. The second
// argument is ignored. On no match the pointer becomes null and every later load throws.
bool clsPatientSearch::InitConnection(const QString &connectionText, const QString &)
{
    m_connection = db::Connection::byConnectionString(connectionText);
    return m_connection != nullptr;
}

// Room() is cleared first, so a failed check leaves it empty. The input is trimmed, and Room()
// then gives the code as the table stores it.
bool clsPatientSearch::validateroom(const QString &room)
{
    m_room.clear();
    db::Recordset rs = require(m_connection).execute(
        db::Statement("SELECT RoomID FROM Build_File..tbCoRoom WHERE RoomID = ?").arg(room.trimmed()));
    if (rs.eof())
        return false;
    m_room = rs.text(QStringLiteral("RoomID"));
    return true;
}

} // namespace companions
