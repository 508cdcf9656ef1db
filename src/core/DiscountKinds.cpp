/*
 * Helpers behind the discount windows: they split discount-type entries into kind and name, post,
 * reverse and record a save's ledger lines, refuse a second senior kind or a changed rates
 * account, track the VAT exemption of a stay, and build the rate frame. DiscountPoster holds the
 * stay-wide positions filled by the caller, and each method takes the caller's connection, so its
 * statements run wherever the caller runs them. A VatExemption is consumed line by line in list
 * order, so each ofLine result depends on the calls before it. The two patient-flag writers use
 * the user's connection, each in its own gated transaction.
 */
#include "DiscountKinds.h"

#include "Globals.h"
#include "Numbers.h"
#include "StayAmounts.h"
#include "BillState.h"
#include "Rights.h"
#include "TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace core {

// Only upper-cases, never trims: "cf- senior citizen" gives "CF"; an entry shorter than two
// characters gives the whole entry upper-cased.
QString discountKindOf(const QString &entry) { return entry.left(2).toUpper(); }

// For "CF- SENIOR CITIZEN" the first four characters "CF- " are skipped, giving "SENIOR CITIZEN";
// an entry of exactly four characters gives an empty name.
QString discountNameOf(const QString &entry) { return entry.size() > 4 ? entry.mid(4).toUpper() : QString(); }

// Exact, case-sensitive comparison: "cf" is not a senior kind, so pass a kind already upper-cased,
// as discountKindOf returns it.
bool isSeniorKind(const QString &kind) { return kind == QLatin1String("CF") || kind == QLatin1String("PW"); }

void DiscountPoster::post(db::Connection &c, const QString &refNum, const QString &revenue, const QString &item, const QString &quantity,
                          const QString &amount, const QString &drCr) const
{
    // Arguments bind by position: the stay-wide fields come from the poster, the line fields from
    // the caller, and the last two positions are passed blank.
    c.execute(db::Statement("BILLING..sp_PARS_SaveCharges_Discount ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                  .arg(patientType)
                  .arg(idNum)
                  .arg(hospNum)
                  .arg(refNum)
                  .arg(revenue)
                  .arg(item)
                  .arg(quantity)
                  .arg(amount)
                  .arg(employeeCode)
                  .arg(room)
                  .arg(drCr)
                  .arg("")
                  .arg(""));
}

int DiscountPoster::reverseStandingSaves(db::Connection &c, const QString &kind) const
{
    int posted = 0;
    // An empty kind posts nothing and runs no search; the count stays 0.
    if (kind.isEmpty())
        return posted;
    const db::Recordset earlier = c.execute(db::Statement("Billing..sp_Billing_SearchStandingDiscountSaves ?, ?").arg(idNum).arg(kind));
    for (int i = 0; i < earlier.recordCount(); ++i) {
        const QString refNum = earlier.valueAt(i, earlier.fieldIndex(QStringLiteral("Refnum"))).toString();
        const db::Money amount = db::Money::fromVariant(earlier.valueAt(i, earlier.fieldIndex(QStringLiteral("Amount"))));
        // A zero amount means nothing of the discount line is left to reverse. Otherwise it is
        // posted negated, with quantity -1, under the kind as revenue, credit side: 500.00
        // standing posts -500.00.
        if (!amount.isZero()) {
            post(c, refNum, kind, QString(), QStringLiteral("-1"), (-amount).toPlainString(), QStringLiteral("C"));
            ++posted;
        }
        // The save's other lines (doctors' shares, VAT) come from a second search keyed by the
        // same reference.
        db::Recordset lines = c.execute(db::Statement("Billing..sp_Billing_SearchDiscountLines ?, ?").arg(idNum).arg(refNum));
        for (; !lines.eof(); lines.moveNext()) {
            // The kind's own line was handled above from the save's amount, so it is skipped here
            // to avoid reversing it twice.
            if (lines.text(QStringLiteral("RevenueID")) == kind)
                continue;
            // Each remaining line is posted negated with quantity -1, keeping its own revenue,
            // item and debit/credit side.
            post(c, refNum, lines.text(QStringLiteral("RevenueID")), lines.text(QStringLiteral("ItemID")), QStringLiteral("-1"),
                 (-db::Money::fromVariant(lines.value(QStringLiteral("Amount")))).toPlainString(), lines.text(QStringLiteral("DrCr")));
            ++posted;
        }
    }
    // Counts both discount lines and other lines, so a caller can tell whether anything was taken
    // back.
    return posted;
}

void DiscountPoster::followEstimate(db::Connection &c) const
{
    c.execute(db::Statement("Medicare..Medic_FollowEstimateToCharges ?").arg(idNum));
}

void DiscountPoster::recordBasis(db::Connection &c, const QString &kind, const QString &refNum) const
{
    // One row keyed by stay, kind and reference.
    c.execute(db::Statement("Billing..sp_Billing_SaveDiscountBasis ?, ?, ?").arg(idNum).arg(kind).arg(refNum));
}

void DiscountPoster::refuseChangedAccount(db::Connection &c, const QString &kind, const QString &ratesAccount) const
{
    // Senior kinds are not checked against the account at all.
    if (isSeniorKind(kind))
        return;
    const std::optional<StayAccount> account = stayAccount(c, idNum);
    // Nothing to refuse when the stay has no account row or its number matches the rates account,
    // ignoring surrounding spaces and case.
    if (!account || account->number.trimmed().compare(ratesAccount.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    // Both accounts read the general rates of the kind: the same discount.
    const db::Recordset own = c.execute(db::Statement("SELECT count(*) AS n FROM Build_File..tbCoDiscountRates "
                                                      "WHERE DiscountType = ? AND AccountNum <> '' AND (AccountNum = ? OR AccountNum = ?)")
                                            .arg(kind)
                                            .arg(ratesAccount.trimmed())
                                            .arg(account->number.trimmed()));
    // The refusal goes ahead only when at least one of the two accounts has rate rows of its own
    // for the kind.
    if (own.eof() || own.value(QStringLiteral("n")).toInt() == 0)
        return;
    // A blank account number reads as "a personal account" in the message.
    const auto name = [](const QString &number) {
        return number.trimmed().isEmpty() ? QStringLiteral("a personal account") : number.trimmed();
    };
    // Thrown rather than shown: the message, its title and icon travel with the Refusal to whoever
    // catches it.
    throw Refusal(QStringLiteral("The discount was computed at the rates of %1, but the bill is now under %2. "
                                 "Compute the discount again.")
                      .arg(name(ratesAccount), name(account->number)),
                  QStringLiteral("Information"), ui::Icon::Information);
}

QString standingOtherSeniorKind(db::Connection &c, const QString &idNum, const QString &kind)
{
    if (!isSeniorKind(kind))
        return QString();
    // CF maps to PW; PW maps to CF.
    const QString other = kind == QLatin1String("CF") ? QStringLiteral("PW") : QStringLiteral("CF");
    // A save of the other kind stands while any of its lines stands, a discount of fees alone too.
    const db::Recordset rs = c.execute(db::Statement("Billing..sp_Billing_SearchStandingDiscountSaves ?, ?").arg(idNum).arg(other));
    // Any row of the other kind's standing saves counts, and its code is returned for
    // refuseSecondSeniorKind.
    return rs.eof() ? QString() : other;
}

void refuseSecondSeniorKind(const QString &other)
{
    // The label comes from the code: "CF" reads "senior citizen", any other value reads "PWD";
    // shown as a warning.
    ui::msgBox(QStringLiteral("A %1 discount (%2) is already saved for this patient. A patient gets either the senior citizen or the "
                              "PWD discount, never both: reverse the %2 discount first.")
                   .arg(other == QLatin1String("CF") ? QStringLiteral("senior citizen") : QStringLiteral("PWD"), other),
               ui::Icon::Exclamation, QStringLiteral("Information"));
}

void tellNoDiscountSaved(bool tookBack)
{
    // Information when a standing discount was taken back; a critical message only when nothing
    // was saved at all.
    if (tookBack)
        ui::msgBox(QStringLiteral("The discount saved before, and any VAT exempted with it, was taken back: no discount stands on this bill."),
                   ui::Icon::Information, QStringLiteral("Information"));
    else
        ui::msgBox(QStringLiteral("No computed discount was saved."), ui::Icon::Critical, QStringLiteral("Information"));
}

db::Money standingVatExemption(db::Connection &c, const QString &idNum)
{
    // The stay number is trimmed here, so callers may pass it padded.
    db::Recordset rs = c.execute(db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(idNum.trimmed()));
    // No row gives a default Money.
    return rs.eof() ? db::Money() : db::Money::fromVariant(rs.value(QStringLiteral("VatExempt")));
}

VatExemption::VatExemption(db::Connection &c, const QString &idNum)
    : m_takenBefore(std::max(standingVatExemption(c, idNum), db::Money()))
{
}

db::Money VatExemption::ofLine(const QString &revenue, const db::Money &vat)
{
    // Lines outside PH pass their VAT through unchanged and leave the tally alone.
    if (revenue != QLatin1String("PH"))
        return vat;
    // Example with 30.00 taken before: a PH line with VAT 20.00 takes 20.00 and exempts 0.00,
    // leaving 10.00; the next PH line with 25.00 takes 10.00 and exempts 15.00. A negative VAT
    // takes nothing and is returned as is.
    const db::Money taken = std::min(m_takenBefore, std::max(vat, db::Money()));
    m_takenBefore -= taken;
    return vat - taken;
}

db::Money VatExemption::withDiscount(const db::Money &vat, const db::Money &discount)
{
    // Only a zero discount drops the VAT; any nonzero discount, even a negative one, keeps all of
    // it.
    return discount.isZero() ? db::Money() : vat;
}

bool loadDiscountTypes(QComboBox *box, const QString &list)
{
    db::Recordset kinds = userConnection().execute(db::Statement("Billing..sp_Billing_DiscType ?, ?").arg(list).arg(""));
    // Checked before clearing, so an empty result leaves the box's items and choice untouched.
    if (kinds.eof())
        return false;
    box->clear();
    // The blank entry sits at index 0, ahead of every type, and index 0 is chosen below.
    box->addItem(QString());
    for (; !kinds.eof(); kinds.moveNext())
        box->addItem(kinds.text(QStringLiteral("DiscountType")));
    box->setCurrentIndex(0);
    return true;
}

DiscountRateFrame makeDiscountRateFrame(QWidget *parent)
{
    // Brace-initialised so every pointer starts null; each is then set below.
    DiscountRateFrame f{};
    f.frame = new QGroupBox(QStringLiteral(" Disc Rate "), parent);
    f.frame->setObjectName(QStringLiteral("fmeRate"));
    // Each widget is parented to the frame or to the arrow holder, so the Qt parent chain owns all
    // of them. The object names let windows find them by name.
    auto *row = new QHBoxLayout(f.frame);
    f.rate = new QLineEdit(QStringLiteral("5"), f.frame);
    f.rate->setObjectName(QStringLiteral("txtRate"));
    f.rate->setAlignment(Qt::AlignRight);
    row->addWidget(f.rate);
    f.arrows = new QWidget(f.frame);
    f.arrows->setObjectName(QStringLiteral("cmdRate"));
    auto *arrows = new QVBoxLayout(f.arrows);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    f.up = new QToolButton(f.arrows);
    f.up->setObjectName(QStringLiteral("cmdRateUp"));
    f.up->setArrowType(Qt::UpArrow);
    f.down = new QToolButton(f.arrows);
    f.down->setObjectName(QStringLiteral("cmdRateDown"));
    f.down->setArrowType(Qt::DownArrow);
    arrows->addWidget(f.up);
    arrows->addWidget(f.down);
    row->addWidget(f.arrows);
    return f;
}

std::optional<double> stepDiscountRate(QLineEdit *rate, int step)
{
    // Example: 99 plus 1 gives 100 and is accepted; 100 plus 1 gives 101 and is refused.
    const double next = ToDouble(rate->text()) + step;
    // Each arrow minds its own bound only: down from above 100 still moves.
    if (step < 0 && next < 0) {
        ui::msgBox(QStringLiteral("Discount rate cannot be lesser than Zero(0)."), ui::Icon::Critical, QStringLiteral("Message"));
        return std::nullopt;
    }
    if (step > 0 && next > 100) {
        ui::msgBox(QStringLiteral("Discount rate cannot be greater than 100 Percent."), ui::Icon::Critical,
                   QStringLiteral("Message"));
        return std::nullopt;
    }
    // The box is rewritten only after both bound checks pass, so a refused step leaves its text as
    // it was.
    rate->setText(plainNumber(next));
    return next;
}

void SetSeniorCitizen(const QString &idNum, bool inPatient, bool senior)
{
    // In-patients are flagged on the admission table, out-patients on the visit table; the flag is
    // bound as 1 or 0.
    const char *update = inPatient ? "Update Patient_Data..tbPatient2 Set SeniorCitizen = ? Where IDNum = ?"
                                   : "Update Patient_Data..tbOutPatient Set SeniorCitizen = ? Where IDNum = ?";
    db::Connection &c = userConnection();
    // Runs as a gated transaction of the discount save kind.
    inGatedTransaction(c, Save::Discount, [&] { c.execute(db::Statement(update).num(senior ? 1 : 0).arg(idNum)); });
}

void SaveSeniorCitizenID(const QString &hospNum, const QString &id)
{
    // A blank or all-space ID returns before any connection is taken, so no user connection is
    // needed for it.
    if (id.trimmed().isEmpty())
        return;
    db::Connection &c = userConnection();
    inGatedTransaction(c, Save::Discount, [&] {
        c.execute(db::Statement("Update Patient_Data..tbMaster Set SeniorCitizenID = ? Where HospNum = ?").arg(id).arg(hospNum));
    });
}

} // namespace core
