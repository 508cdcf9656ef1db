// A figure is grouped by the key of what it is and named after it: a share by its account (never its
// slot), a fee or a patient by the code (never the name as it stands, which two may share). A parse of
// every report definition and database text finds each GROUP BY and PARTITION BY list and what it
// groups by.

#include "SqlTexts.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace sql_texts;

// The columns that name a person or a company, and the codes that are their keys.
const QSet<QString> &nameColumns()
{
    static const QSet<QString> names{"lastname", "firstname", "middlename", "company", "doctorname", "patientname"};
    return names;
}
const QSet<QString> &keyColumns()
{
    static const QSet<QString> keys{"itemid", "doctorid", "requestdocid", "drcode", "idnum", "hospnum", "accountnum", "userid", "employeeid"};
    return keys;
}

bool isWord(const Token &t) { return t.kind == Token::Word || t.kind == Token::Name; }

// The items of the grouping list that starts at `from`, split at their commas.
QVector<QVector<Token>> groupingList(const QVector<Token> &t, int from)
{
    static const QSet<QString> stops{"having", "order", "union", "select", "from", "where", "window", "limit", "rows", "range", "go",
                                     "option", "with", "insert", "update", "delete", "return", "begin", "if", "declare", "set",
                                     "except", "intersect", "create", "exec", "into", "values", "on", "join", "left", "inner", "cross"};
    QVector<QVector<Token>> items(1);
    int depth = 0, cases = 0;
    for (int k = from; k < t.size(); ++k) {
        const Token &tok = t[k];
        if (tok.kind == Token::Punct) {
            if (tok.text == u"(") {
                ++depth;
            } else if (tok.text == u")") {
                if (--depth < 0)
                    break;
            } else if (tok.text == u";" && depth == 0) {
                break;
            } else if (tok.text == u"," && depth == 0) {
                items.append(QVector<Token>());
                continue;
            }
        } else if (tok.kind == Token::Word && depth == 0) {
            if (tok.text == u"case")
                ++cases;
            else if (tok.text == u"end" && cases > 0)
                --cases;
            else if (tok.text == u"end" || (cases == 0 && stops.contains(tok.text)))
                break;
        }
        items.last().append(tok);
    }
    return items;
}

// What is wrong with one grouping list.
QStringList faultsOfList(const QVector<QVector<Token>> &items)
{
    QStringList faults;
    bool slot = false, account = false, key = false, bareName = false;
    for (const QVector<Token> &item : items) {
        bool named = false;
        for (const Token &tok : item) {
            if (!isWord(tok))
                continue;
            named = named || nameColumns().contains(tok.text);
            slot = slot || tok.text == u"slot";
            account = account || tok.text == u"accountnum";
            key = key || keyColumns().contains(tok.text);
        }
        if (item.size() == 1 && isWord(item[0]))
            bareName = bareName || named;
        else if (named)
            faults << QStringLiteral("groups by a name worked as a text, not by its code");
    }
    if (slot && !account)
        faults << QStringLiteral("groups by a share's slot, not its account");
    if (bareName && !key)
        faults << QStringLiteral("groups by a name without its code");
    return faults;
}

// The faults of every grouping of a text, each with its line.
QStringList faultsOf(const QVector<Token> &t)
{
    QStringList faults;
    for (int k = 0; k + 1 < t.size(); ++k) {
        if (!(t[k].kind == Token::Word && (t[k].text == u"group" || t[k].text == u"partition") && t[k + 1].kind == Token::Word
              && t[k + 1].text == u"by"))
            continue;
        for (const QString &fault : faultsOfList(groupingList(t, k + 2)))
            faults << QStringLiteral("%1: %2").arg(t[k].line).arg(fault);
    }
    return faults;
}

QStringList faultsOf(const char *sql) { return faultsOf(tokensOf(QString::fromLatin1(sql), 1)); }

} // namespace

TEST(GroupKeys, EveryTextGroupsAFigureByItsKey)
{
    QStringList offenders;
    int groupings = 0;
    for (const Text &text : everyText()) {
        if (text.view)
            continue;  // a view's definition is read with its whole text
        for (int k = 0; k + 1 < text.tokens.size(); ++k)
            groupings += text.tokens[k].text == u"group" && text.tokens[k + 1].text == u"by" ? 1 : 0;
        for (const QString &fault : faultsOf(text.tokens))
            offenders << text.where + QLatin1Char(':') + fault;
    }
    EXPECT_GT(groupings, 100);  // the reading found the groupings at all
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// The reading finds a grouping by a slot or a name, and lets pass one by the key.
TEST(GroupKeys, TheReadingTellsAKeyFromASlotOrAName)
{
    const struct {
        const char *sql;
        const char *fault;  // a part of the fault found, or "" for none
    } cases[] = {
        {"select max(V.AccountNum), sum(V.Owed) from vwBillHMOShares V group by V.Slot", "slot"},
        {"select V.AccountNum, sum(V.Owed) from vwBillHMOShares V group by V.AccountNum", ""},
        {"select sum(S.ShareUnits) over (partition by S.Slot order by S.LineID) from S", "slot"},
        {"select sum(S.ShareUnits) over (partition by S.Slot, S.AccountNum order by S.LineID) from S", ""},
        {"select sum(L.Amount) from L left join D on D.DoctorID = L.ItemID group by IsNull(D.LastName + ', ' + D.FirstName, L.ItemID)",
         "a name worked as a text"},
        {"select max(D.LastName), sum(L.Amount) from L left join D on D.DoctorID = L.ItemID group by L.ItemID", ""},
        {"select D.LastName, D.FirstName, sum(L.Amount) from L join D on D.DoctorID = L.ItemID group by D.LastName, D.FirstName",
         "without its code"},
        {"select sum(Amount) from B group by B.RequestDocID, D.LastName, D.FirstName, R.Revenue", ""},
        {"select C.Company, sum(Amount) from B join C on C.AccountNum = B.AccountNum group by C.Company", "without its code"},
        {"select case when L.Kind = 'Sale' then 'A' else 'B' end, sum(L.Due) from L "
         "group by case when L.Kind = 'Sale' then 'A' else 'B' end, L.RevenueID order by 1",
         ""},
    };
    for (const auto &c : cases) {
        const QString faults = faultsOf(c.sql).join(QLatin1Char('|'));
        if (*c.fault)
            EXPECT_TRUE(faults.contains(QLatin1String(c.fault))) << c.sql << " -> " << faults.toStdString();
        else
            EXPECT_TRUE(faults.isEmpty()) << c.sql << " -> " << faults.toStdString();
    }
}
