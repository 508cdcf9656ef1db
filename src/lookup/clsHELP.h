#pragma once

#include "platform/db/Money.h"
#include "platform/db/Statement.h"

#include <QString>

namespace lookup {

// Looks up one coded item (a department, a package, an exam) by the text a clerk typed: the exact
// statement takes it at once, otherwise the clerk picks it from the list statement's rows. The two
// statements carry what the clerk typed as bound values.
class clsHELP {
public:
    clsHELP();

    QString ItemAmount() const { return m_itemAmount; }
    void setItemAmount(const QString &amount) { m_itemAmount = amount; }
    QString HelpCaption() const { return m_helpCaption; }
    void setHelpCaption(const QString &caption) { m_helpCaption = caption; }
    db::Statement SQLQuerySearch() const { return m_listStatement; }
    void setSQLQuerySearch(const db::Statement &statement) { m_listStatement = statement; }
    db::Statement sqlQuery() const { return m_exactStatement; }
    void setSqlQuery(const db::Statement &statement) { m_exactStatement = statement; }
    QString ItemDescription() const { return m_itemDescription; }
    void setItemDescription(const QString &description) { m_itemDescription = description; }
    QString ItemCode() const { return m_itemCode; }
    void setItemCode(const QString &code) { m_itemCode = code; }
    QString ServerName() const { return m_serverName; }
    void setServerName(const QString &name) { m_serverName = name; }

    // True when an item was found or picked; then ItemCode, ItemDescription and, when a revenue
    // code is given, ItemAmount ("######0.00") hold it. False leaves the three empty.
    bool Help_FindItem(const QString &strItem = QString(), const QString &strRevenueID = QString());
    // Writes an exam's five professional fees; a failure is shown and gives false.
    bool Update_ProfFee(const QString &strRevenueID, const QString &strExamID, db::Money fltProfFeeA,
                        db::Money fltProfFeeB, db::Money fltProfFeeC, db::Money fltProfFeeD, db::Money fltProfFeeE);
    bool SectionExists(const QString &strGRevenueID, const QString &strGSectionID);
    // The exam's RateE as "######0.00"; "0.00" for an exam that is not there.
    QString GetAmount(const QString &strRevID, const QString &strCode);

private:
    QString m_itemAmount;
    QString m_helpCaption;
    db::Statement m_listStatement;
    db::Statement m_exactStatement;
    QString m_itemDescription;
    QString m_itemCode;
    QString m_serverName;
};

} // namespace lookup
