#pragma once

#include <QString>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace core {

// A discount-type entry of the discount lists reads as the kind's two letters, two separators and
// the name ("CF- SENIOR CITIZEN"). The kind is the first two characters, upper-cased; the name the
// text after the fourth, upper-cased (empty for a shorter entry).
QString discountKindOf(const QString &entry);
QString discountNameOf(const QString &entry);

// The two kinds the law fixes: "CF" senior citizen and "PW" person with disability. 20 % of the
// VAT-exclusive price with the VAT exempted; one of the two per stay.
bool isSeniorKind(const QString &kind);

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
