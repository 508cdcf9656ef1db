/*
 * Finds the parameter fields of a definition that name the stay or patient whose money it states.
 * It tokenizes every statement of every data set, skips blanks and comments, and scans the names.
 * Three findings are pooled across all statements: whether any money name is read, whether Balance
 * is compared, and which fields are bound beside IDNum or HospNum. Stay fields count only where
 * money is read, and patient fields only where Balance is compared as well.
 */
#include "StatedStays.h"

#include "platform/db/SqlLexer.h"
#include "platform/reportengine/ReportDefinition.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace reports {

namespace {

// What a stay owes or was discounted: the ledger's views (its lines by kind, its balance, its
// amounts, shares and discounts), the discount records, the rows the statement procedures prepare
// from them and what each account of the stay owes.
bool isStayMoney(const QString &name)
{
    // The pattern is anchored and case-insensitive, so the whole name must match: vwBillLines and
    // tbBillDiscount match, but vwBill alone does not, since \w+ needs at least one more
    // character.
    static const QRegularExpression money(QStringLiteral("^(vwBill\\w+|tbBill\\w*Discount\\w*|tbBillSOAPrepared|sp_BILLING_LoadStayAccounts)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return money.match(name).hasMatch();
}

struct Token {
    db::SqlToken token;
    QString value;   // a name's or keyword's text; a punctuation's
    int field = -1;  // a placeholder's parameter field
};

bool isName(const Token &t) { return t.token.type == db::SqlToken::Type::Word || t.token.type == db::SqlToken::Type::BracketName; }
bool isPlaceholder(const Token &t) { return t.token.type == db::SqlToken::Type::Placeholder; }
bool isPunct(const Token &t, QStringView punct) { return t.token.type == db::SqlToken::Type::Punct && t.value == punct; }

} // namespace

QVector<StatedStay> statedStays(const reportengine::ReportDefinition &definition)
{
    bool readsMoney = false, testsBalance = false;
    QSet<int> stays, patients;
    for (const reportengine::DataSet &set : definition.dataSets) {
        for (const reportengine::DataSet::Part &part : set.statements) {
            QVector<Token> tokens;
            int placeholder = 0;
            for (const db::SqlToken &t : db::tokenize(part.sql)) {
                if (t.type == db::SqlToken::Type::Space || t.type == db::SqlToken::Type::Comment)
                    continue;
                Token token{t, db::tokenValue(part.sql, t)};
                if (t.type == db::SqlToken::Type::Placeholder) {
                    // The n-th placeholder of the statement takes the n-th binding; a placeholder
                    // beyond the bindings gets -1 and is never counted.
                    token.field = placeholder < part.bindings.size() ? part.bindings[placeholder] : -1;
                    ++placeholder;
                }
                tokens.append(token);
            }
            // Returns null outside the token list, so looking around the first and last tokens
            // never indexes out of range.
            const auto at = [&](qsizetype i) -> const Token * { return i >= 0 && i < tokens.size() ? &tokens[i] : nullptr; };
            for (qsizetype i = 0; i < tokens.size(); ++i) {
                const Token &t = tokens[i];
                if (!isName(t))
                    continue;
                if (isStayMoney(t.value))
                    readsMoney = true;
                // Only an inequality or ordering test on Balance counts; Balance = 0 does not.
                if (t.value.compare(QLatin1String("Balance"), Qt::CaseInsensitive) == 0 && at(i + 1)
                    && at(i + 1)->token.type == db::SqlToken::Type::Punct
                    && QStringList{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">")}.contains(at(i + 1)->value))
                    testsBalance = true;
                const bool stay = t.value.compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0;
                const bool patient = t.value.compare(QLatin1String("HospNum"), Qt::CaseInsensitive) == 0;
                if (!stay && !patient)
                    continue;
                // `[alias.]Column = ?` or `? = [alias.]Column`
                int field = -1;
                if (at(i + 2) && isPunct(*at(i + 1), u"=") && isPlaceholder(*at(i + 2)))
                    field = at(i + 2)->field;
                // For a qualified column the '=' sits before the alias and the dot: in `? =
                // b.IDNum`, IDNum is token 4, so before is 1 and the placeholder is token 0.
                const qsizetype before = at(i - 1) && isPunct(*at(i - 1), u".") ? i - 3 : i - 1;
                if (field < 0 && at(before - 1) && isPunct(*at(before), u"=") && isPlaceholder(*at(before - 1)))
                    field = at(before - 1)->field;
                // Fields outside the definition's parameters are dropped, and the sets keep a
                // field used in several statements only once.
                if (field >= 0 && field < definition.parameters.size())
                    (stay ? stays : patients).insert(field);
            }
        }
    }
    QVector<StatedStay> out;
    if (!readsMoney)
        return out;
    for (int field : stays)
        out.append({StatedStay::Of::Stay, field});
    if (testsBalance)
        for (int field : patients)
            out.append({StatedStay::Of::Patient, field});
    // QSet order is undefined, so sorting returns the fields by position; a field bound to both
    // columns may appear once as each kind.
    std::sort(out.begin(), out.end(), [](const StatedStay &a, const StatedStay &b) { return a.field < b.field; });
    return out;
}

} // namespace reports
