#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace db {
class Connection;
} // namespace db

namespace core {

// A discount-type entry of the discount lists reads as the kind's two letters, two separators and
// the name ("CF- SENIOR CITIZEN"). The kind is the first two characters, upper-cased; the name the
// text after the fourth, upper-cased (empty for a shorter entry).
QString discountKindOf(const QString &entry);
QString discountNameOf(const QString &entry);

// The two kinds the law fixes: "CF" senior citizen and "PW" person with disability. 20 % of the
// VAT-exclusive price with the VAT exempted; one of the two per stay.
bool isSeniorKind(const QString &kind);

// Who posts a discount's ledger lines and where: the fixed positions of every line of a save.
struct DiscountPoster {
    QString patientType;  // "I" or "O"
    QString idNum, hospNum, employeeCode, room;

    // One discount line (BILLING..sp_PARS_SaveCharges_Discount, the charge line's positions).
    void post(db::Connection &c, const QString &refNum, const QString &revenue, const QString &item, const QString &quantity,
              const QString &amount, const QString &drCr) const;
    // Takes back, each under its own reference, what is left of every save of the kind standing on
    // the stay: its discount line, then its doctors' shares and VAT lines (a part already reversed,
    // by a later save or through Adjust Bill, is not reversed again). The number of lines posted.
    int reverseStandingSaves(db::Connection &c, const QString &kind) const;
    // After the save's lines: the stay's saved PhilHealth estimate follows what the discount leaves
    // of each category (never above it).
    void followEstimate(db::Connection &c) const;
    // Records what a save was worked on: the charges (a senior citizen's or PWD's discount closes
    // only while they stand as they were) and the account the stay is under (a kind whose rates
    // differ by account stands only while the stay stays under it).
    void recordBasis(db::Connection &c, const QString &kind, const QString &refNum) const;
    // Refuses (core::Refusal) the save of a kind worked from an account's rates when the stay is no
    // longer under the account the rates were read for (where the kind's rates differ by account);
    // run inside the save's transaction.
    void refuseChangedAccount(db::Connection &c, const QString &kind, const QString &ratesAccount) const;
};

// The senior-citizen or PWD kind other than the one given when a discount of it stands on the stay
// (any line of a save of it: a patient gets one of the two); empty when none, or when the kind is
// neither.
QString standingOtherSeniorKind(db::Connection &c, const QString &idNum, const QString &kind);
// Tells the clerk that the other of the two kinds stands and must be reversed first.
void refuseSecondSeniorKind(const QString &other);
// Tells the clerk that a save left no discount on the bill: the earlier save of the kind and the VAT
// exempted with it taken back (tookBack), or nothing saved at all.
void tellNoDiscountSaved(bool tookBack);

// The VAT exemption the VAT-exempt window saved for the stay (0.00 when none).
db::Money standingVatExemption(db::Connection &c, const QString &idNum);

// The VAT a senior citizen's or PWD's discount exempts, line by line, for the discount window and
// the out-patient tab alike. The pharmacy VAT (PH lines) the VAT-exempt window already took off the
// stay is not exempted again: it comes off the PH lines in the order they are listed. A line's VAT
// stands only with its discount.
class VatExemption {
public:
    VatExemption(db::Connection &c, const QString &idNum);
    // The VAT a listed line may exempt: its VAT less what the earlier exemption took of it.
    db::Money ofLine(const QString &revenue, const db::Money &vat);
    // What of a line's VAT is exempted with the discount given to it: none without a discount.
    static db::Money withDiscount(const db::Money &vat, const db::Money &discount);

private:
    db::Money m_takenBefore;  // what is left of the earlier exemption
};

// Fills the box with a blank entry and then the discount types of the given list, the blank chosen.
// False, and the box left as it was, when the list holds no type.
bool loadDiscountTypes(QComboBox *box, const QString &list);

// The " Disc Rate " frame of the discount windows: the rate box (5 to start) and its up and down
// arrows.
struct DiscountRateFrame {
    QGroupBox *frame;
    QLineEdit *rate;
    QWidget *arrows;
    QToolButton *up;
    QToolButton *down;
};
DiscountRateFrame makeDiscountRateFrame(QWidget *parent);

// Moves the rate in the box one point up (step 1) or down (step -1). A step down below 0 or up above
// 100 is told to the clerk and the box keeps its rate (nullopt); otherwise the new rate, in percent.
std::optional<double> stepDiscountRate(QLineEdit *rate, int step);

// The senior-citizen flag of an admission (its second admission row) or of a visit.
void SetSeniorCitizen(const QString &idNum, bool inPatient, bool senior);
// Keeps the patient's senior-citizen ID; a blank ID is not written.
void SaveSeniorCitizenID(const QString &hospNum, const QString &id);

} // namespace core
