#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace lookup {
class clsRevenueCode;
class clsSearch;
}

namespace companions {

// The suite's code-search component: pick lists of doctors, exam items, addresses and other codes.
// Its searches come with the windows that use them.
class clsCodeSearch {
public:
    // What a listing search picked: its code and description (lookup::SearchListing fills them).
    struct ListingRecord {
        QString ResultCode;
        QString ResultDescription;
    };
    ListingRecord StationRecord;  // listing type 10
    struct AddressListing {
        QString ResultCode;  // the zip code
        QString Town, Province;
    };
    struct ReligionListing {
        QString ResultCode, Religion;
    };
    struct CompanyListing {
        QString AccountNumber, CompanyName;
    };
    struct NationalityListing {
        QString ResultCode, Nationality;
    };
    struct CivilStatusListing {
        QString ResultCode, CivilStatus;
    };
    // A doctor (listing 1), an exam of a department (listings 12 to 29) or another revenue item of
    // the section in OtherSectionID (listing 21): its code, names and prices per rate class.
    struct ItemListing {
        QString ResultCode;
        QString Description;
        QString LastName, FirstName;
        db::Money RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH;
        // The price of a rate class "A" to "H" (exact letter); nothing for any other text.
        std::optional<db::Money> rate(const QString &rateClass) const;
    };
    ItemListing DoctorRecord;        // 1
    ItemListing AudioExamRecord;     // 12
    ItemListing CTExamRecord;        // 14
    ItemListing HSExamRecord;        // 17
    ItemListing LABExamRecord;       // 18
    ItemListing NuclearExamRecord;   // 20
    ItemListing OtherRevenueRecord;  // 21
    ItemListing PTExamRecord;        // 23
    ItemListing RTSExamRecord;       // 25
    ItemListing UltraSoundRecord;    // 27
    ItemListing XRayExamRecord;      // 29
    QString OtherSectionID;
    AddressListing AddressRecord;          // listing type 0
    ReligionListing ReligionRecord;        // listing type 2
    CompanyListing CompanyRecord;          // listing type 3
    NationalityListing NationalityRecord;  // listing type 7
    CivilStatusListing CivilStatusRecord;  // listing type 13

    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;
    db::Connection *Connection = nullptr;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

// A component handed the connection text once at start-up; it shares the program's connection.
class ConnectedComponent {
public:
    virtual ~ConnectedComponent() = default;
    bool connectTo(const QString &connectionText);
    db::Connection *connection() const { return m_connection; }

protected:
    db::Connection &requireConnection() const;

private:
    db::Connection *m_connection = nullptr;
};

// The receivable figures of a bill: what is still owed on its hospital part and on its professional
// part (the summarized figures, which add up to the ledger balance).
class clsAccountsReceivable {
public:
    explicit clsAccountsReceivable(const ConnectedComponent &billing) : m_billing(billing) {}
    db::Money HospitalBill(const QString &idNum) const;
    db::Money MedicalFee(const QString &idNum) const;

private:
    const ConnectedComponent &m_billing;
};

// The suite's billing component: bill totals, closing and recall, revenue codes, company searches.
class clsBilling : public ConnectedComponent {
public:
    clsBilling() = default;
    clsBilling(const clsBilling &) = delete;
    clsBilling &operator=(const clsBilling &) = delete;
    // What is still owed on each part of a bill.
    clsAccountsReceivable clsAR{*this};

    bool InitConnection(const QString &connectionText) { return connectTo(connectionText); }
    // The revenue-code object; lookup::BillingRevenueCode() creates it on first use.
    std::shared_ptr<lookup::clsRevenueCode> clsRevenueCode;
    // The account searches; lookup::BillingSearch() creates them on first use.
    std::shared_ptr<lookup::clsSearch> clsSearch;

    // --- Bill totals of the share breakdowns ---
    // The hospital charges (ledger group 'H') and the professional fees (group 'F') of an admission
    // or visit, adjustments included; 0 for a number without lines.
    db::Money HospitalBill(const QString &idNum) const;
    db::Money MedicalFee(const QString &idNum) const;
    // --- end of the bill totals ---

    // --- Billing screens: payments, the bill still owed, closing and recall ---
    // The payments of an admission or visit (its settlement lines).
    db::Money TotalPayment(const QString &idNum) const;
    // What is still owed: the hospital part plus the professional part of the summarized bill,
    // which add up to the ledger balance.
    db::Money TotalBill(const QString &idNum) const;
    // Closes the bill: the stay's billing date (the server's time) and billing clerk, in one
    // transaction. Refused, with a message, when the stay is already billed (another station was
    // first) or not on file, or when the login signed in on the connection may no longer close
    // bills; false then. employeeCode is recorded as the billing clerk.
    bool CloseBill(const QString &idNum, const QString &dischargeDateText, const QString &billingDateText,
                   const QString &hospNum, const QString &employeeCode);
    // Reopens a billed stay: clears its billing date and clerk, in one transaction. Refused, with a
    // message, when the stay is open already or the login signed in may no longer recall bills;
    // false then.
    bool RecallBill(const QString &idNum, const QString &dischargeDateText, const QString &billingDateText,
                    const QString &serverDate, const QString &employeeCode);
    // --- end of the billing screens' members ---
};

// Tells the clerk that a close changed nothing: the stay was billed already, perhaps at another
// station (the component's close and a screen's own close say it alike).
void tellAlreadyClosed(const QString &idNum);

// PhilHealth computations, member types and case rates, and the doctor search they use.
// --- Benefit window: actual charges, saved estimate, member types, case rates, doctor search ---
// The four PhilHealth benefit categories, in the order the benefit window lists them.
enum MedCategory { RoomAndBoard = 0, Drugs = 1, Others = 2, OperatingRoom = 3, MedCategoryCount = 4 };

// A stay's charges per PhilHealth benefit category (the revenue code's category 1 to 4), net of
// their adjustments.
class clsActualCharges {
public:
    explicit clsActualCharges(const ConnectedComponent &owner) : m_owner(owner) {}
    virtual ~clsActualCharges() = default;
    // Nothing to prepare here; true.
    virtual bool Prepare(const QString &idNum, const QString &employeeCode);
    // True when the stay has charge lines in a category; then Amount() holds the four sums.
    // patientKind: 1 in-patient, 2 out-patient.
    virtual bool Load(const QString &idNum, const QString &employeeCode, int patientKind);
    db::Money Amount(MedCategory category) const { return m_amounts[category]; }

protected:
    const ConnectedComponent &m_owner;
    db::Money m_amounts[MedCategoryCount];
};

class clsMedicare : public ConnectedComponent {
public:
    clsMedicare();
    ~clsMedicare() override;
    bool SetConnection(const QString &connectionText) { return connectTo(connectionText); }

    // The actual-charges object.
    virtual clsActualCharges &ActualCharges();
    // True when an estimate of the stay was saved (its RB, DM, XL or OR rows); then the PhilHealth
    // and patient shares per category hold it, a missing group reading 0.
    virtual bool LoadSavedEstimate(const QString &idNum);
    db::Money EstimateBenefit(MedCategory category) const { return m_benefit[category]; }
    db::Money EstimatePatientShare(MedCategory category) const { return m_patientShare[category]; }

protected:
    std::unique_ptr<clsActualCharges> m_actual;
    db::Money m_benefit[MedCategoryCount];
    db::Money m_patientShare[MedCategoryCount];
};

// One case's rates for a member type: room and board per day and the two ceilings.
struct MedCaseRate {
    db::Money RoomAndBoard;
    db::Money Drugs;
    db::Money Others;
};

class MedType : public ConnectedComponent {
public:
    bool SetConnection(const QString &connectionText) { return connectTo(connectionText); }

    struct MemberType {
        QString Code;
        QString Description;
    };
    // The member types in code order (Medicare..tbMedMemberType), read at each call.
    virtual QList<MemberType> MemberTypes() const;
    // Selects the member type at the 1-based position the code gives and reads its rates; false for
    // a code that is no position of the list (nothing changes then).
    virtual bool Select(const QString &code);
    // The selected type's rates of the cases A to C (index 0 to 2); a missing rate row reads 0.
    MedCaseRate CaseRate(int caseIndex) const { return m_caseRates[caseIndex]; }
    // The O.R. ceilings of the cases A to D, entries 1 to 4; empty before a selection.
    int ORCeilingCount() const { return int(m_orCeilings.size()); }
    db::Money ORCeiling(int entry) const { return m_orCeilings.value(entry - 1); }

protected:
    MedCaseRate m_caseRates[3];
    QList<db::Money> m_orCeilings;
};

class Doctor : public ConnectedComponent {
public:
    bool SetConnection(const QString &connectionText) { return connectTo(connectionText); }

    // Lets the clerk pick a doctor starting from the typed text; true with the code and name of the
    // pick. The area that owns the pick lists installs it.
    using PickList = std::function<bool(const QString &text, QString &code, QString &name)>;
    static void setPickList(PickList pickList);

    // An exact doctor code finds its doctor at once; any other text (the empty text too) opens the
    // pick list. False leaves Code and Name as they were.
    virtual bool Search(const QString &text);
    QString Code() const { return m_code; }
    QString Name() const { return m_name; }

protected:
    QString m_code;
    QString m_name;
};
// --- end of the benefit window's members ---

} // namespace companions
