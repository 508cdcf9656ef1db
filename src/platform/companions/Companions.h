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

// The suite's billing component: bill totals, closing and recall, revenue codes, company searches.
class clsBilling : public ConnectedComponent {
public:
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
