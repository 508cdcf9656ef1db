#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <memory>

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
    // first) or not on file; false then.
    bool CloseBill(const QString &idNum, const QString &dischargeDateText, const QString &billingDateText,
                   const QString &hospNum, const QString &employeeCode);
    // Reopens a billed stay: clears its billing date and clerk, in one transaction. Refused, with a
    // message, when the stay is open already; false then.
    bool RecallBill(const QString &idNum, const QString &dischargeDateText, const QString &billingDateText,
                    const QString &serverDate, const QString &employeeCode);
    // --- end of the billing screens' members ---
};

// PhilHealth computations, member types and case rates, and the doctor search they use.
class clsMedicare : public ConnectedComponent {
public:
    bool SetConnection(const QString &connectionText) { return connectTo(connectionText); }
};
class MedType : public ConnectedComponent {
public:
    bool SetConnection(const QString &connectionText) { return connectTo(connectionText); }
};
class Doctor : public ConnectedComponent {
public:
    bool SetConnection(const QString &connectionText) { return connectTo(connectionText); }
};

} // namespace companions
