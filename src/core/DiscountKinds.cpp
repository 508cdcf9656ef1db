#include "DiscountKinds.h"

#include "Globals.h"
#include "Numbers.h"
#include "TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

QString discountKindOf(const QString &entry) { return entry.left(2).toUpper(); }

QString discountNameOf(const QString &entry) { return entry.size() > 4 ? entry.mid(4).toUpper() : QString(); }

bool isSeniorKind(const QString &kind) { return kind == QLatin1String("CF") || kind == QLatin1String("PW"); }

bool loadDiscountTypes(QComboBox *box, const QString &list)
{
    db::Recordset kinds = userConnection().execute(db::Statement("Billing..sp_Billing_DiscType ?, ?").arg(list).arg(""));
    if (kinds.eof())
        return false;
    box->clear();
    box->addItem(QString());
    for (; !kinds.eof(); kinds.moveNext())
        box->addItem(kinds.text(QStringLiteral("DiscountType")));
    box->setCurrentIndex(0);
    return true;
}

DiscountRateFrame makeDiscountRateFrame(QWidget *parent)
{
    DiscountRateFrame f{};
    f.frame = new QGroupBox(QStringLiteral(" Disc Rate "), parent);
    f.frame->setObjectName(QStringLiteral("fmeRate"));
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
    rate->setText(plainNumber(next));
    return next;
}

void SetSeniorCitizen(const QString &idNum, bool inPatient, bool senior)
{
    const char *update = inPatient ? "Update Patient_Data..tbPatient2 Set SeniorCitizen = ? Where IDNum = ?"
                                   : "Update Patient_Data..tbOutPatient Set SeniorCitizen = ? Where IDNum = ?";
    userConnection().execute(db::Statement(update).num(senior ? 1 : 0).arg(idNum));
}

void SaveSeniorCitizenID(const QString &hospNum, const QString &id)
{
    if (id.trimmed().isEmpty())
        return;
    userConnection().execute(db::Statement("Update Patient_Data..tbMaster Set SeniorCitizenID = ? Where HospNum = ?").arg(id).arg(hospNum));
}

} // namespace core
