#pragma once

#include <QString>

namespace companions {
class clsBilling;
}

namespace lookup {

// The billing component's account searches: a code found exactly is taken at once; otherwise the
// clerk picks from a list narrowed by the typed text (an empty text lists every row). A search
// that finds nothing, or whose list is cancelled, answers False and leaves the results as they were.
class clsSearch {
public:
    bool SearchCompany(const QString &text);
    QString CompanyCode() const { return m_companyCode; }
    QString CompanyName() const { return m_companyName; }

    bool SearchBusinessClass(const QString &text);
    QString BusinessClassCode() const { return m_businessClassCode; }
    QString BusinessClass() const { return m_businessClass; }

    // An approving officer (an active user of the station) by the code typed, taken only when the
    // code is found exactly; ApprovedBy() and ApproveByName() then give the code and the name.
    bool SearchApprovedBy(const QString &code);
    QString ApprovedBy() const { return m_approvedBy; }
    QString ApproveByName() const { return m_approveByName; }
    // A co-maker of the build file: CoMakerCode() and CoMakerDesc() (the name on file).
    bool SearchCoMaker(const QString &text);
    QString CoMakerCode() const { return m_coMakerCode; }
    QString CoMakerDesc() const { return m_coMakerDesc; }

    // An out-patient visit of the patient not yet consolidated into an admission, picked from the
    // list of the patient's visits; IDNum() then gives the visit number.
    bool SearchOPDForConsolidation(const QString &hospNum);
    QString IDNum() const { return m_idNum; }

private:
    QString m_idNum;
    QString m_approvedBy;
    QString m_approveByName;
    QString m_coMakerCode;
    QString m_coMakerDesc;
    QString m_companyCode;
    QString m_companyName;
    QString m_businessClassCode;
    QString m_businessClass;
};

// The billing component's search object, created on first use and kept with the component.
clsSearch &BillingSearch(companions::clsBilling &billing);

} // namespace lookup
