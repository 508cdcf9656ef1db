/*
 * Two dialogs share one card lookup: a redeem dialog that checks a card and the points to apply
 * against a bill, and an inquiry dialog that only shows a patient card's holder and redeemable
 * points. Each builds its widgets in the constructor and resets them whenever it is shown.
 * LeaveCheck objects run the field checks, which call showCardLookup or loyalty::checkPoints. The
 * redeem dialog remembers what those checks last refused, so Accept can check again without
 * repeating a message. It then leaves its results in members the caller reads once the modal run
 * ends, and Escape takes the reject path through KeyPreview.
 */
#include "frmLoyaltyCardRedeem.h"

#include "platform/ui/LeaveCheck.h"
#include "LoyaltyPoints.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaType>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Every refusal of the points to apply is told through this one warning.
void tellPoints(const QString &text) { ui::msgBox(text, ui::Icon::Exclamation); }

// A box that only shows a value; when not focusable it is also disabled and dropped from the tab
// chain, as the redeem dialog does, while the inquiry dialog keeps its shown values reachable.
QLineEdit *displayField(QWidget *parent, const char *name, bool focusable)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    if (!focusable) {
        e->setEnabled(false);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

} // namespace

bool showCardLookup(const QString &loyaltyCode, const QString &cardNo, db::Money usedPoints, QLineEdit *holder, QLineEdit *points)
{
    // A database error is shown and refuses without touching either box.
    loyalty::CardLookup found;
    try {
        found = loyalty::lookUp(core::userConnection(), loyaltyCode, cardNo);
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    if (found.outcome == loyalty::CardLookup::NotOnFile) {
        ui::msgBox(loyalty::notOnFileMessage(cardNo), ui::Icon::Information);
        holder->clear();
        return false;
    }
    // The holder is written as soon as the lookup names one, and cleared again below when the card
    // has no points.
    if (found.holder)
        holder->setText(*found.holder);
    if (found.outcome == loyalty::CardLookup::NoPoints) {
        ui::msgBox(loyalty::noPointsMessage(), ui::Icon::Exclamation);
        holder->clear();
        return false;
    }
    // The points box changes only on success, from the card's points and the points already used,
    // as loyalty::redeemableText combines them.
    points->setText(loyalty::redeemableText(found.points, usedPoints));
    return true;
}

frmLoyaltyCardRedeem::frmLoyaltyCardRedeem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoyaltyCardRedeem"));
    setWindowTitle(QStringLiteral("Loyalty Card"));
    auto *layout = new QVBoxLayout(this);
    chkWithCard = new QCheckBox(QStringLiteral("With Loyalty Card"), this);
    chkWithCard->setObjectName(QStringLiteral("chkWithCard"));
    layout->addWidget(chkWithCard);
    auto *grid = new QGridLayout;
    txtCardNo = new QLineEdit(this);
    txtCardNo->setObjectName(QStringLiteral("txtCardNo"));
    txtCardHolder = displayField(this, "txtCardHolder", false);
    txtPoints = displayField(this, "txtPoints", false);
    txtChargeSlip = displayField(this, "txtChargeSlip", false);
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    const std::pair<const char *, QLineEdit *> rows[] = {{"Card No.:", txtCardNo},          {"Card Holder:", txtCardHolder},
                                                         {"Redeemable Points:", txtPoints}, {"Bill Amount:", txtChargeSlip},
                                                         {"Points to Apply:", txtAmount}};
    int row = 0;
    for (const auto &[label, box] : rows) {
        grid->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        grid->addWidget(box, row++, 1);
    }
    for (QLineEdit *e : {txtPoints, txtChargeSlip, txtAmount})
        e->setAlignment(Qt::AlignRight);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdAccept = new QPushButton(QStringLiteral("&Accept"), this);
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdReject = new QPushButton(QStringLiteral("&Reject"), this);
    cmdReject->setObjectName(QStringLiteral("cmdReject"));
    for (QPushButton *b : {cmdAccept, cmdReject}) {
        // Without auto-default, Return in a field does not press Accept or Reject.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The read-only boxes are disabled, so the tab chain covers only what the clerk types or
    // presses.
    setTabOrder(chkWithCard, txtCardNo);
    setTabOrder(txtCardNo, txtAmount);
    setTabOrder(txtAmount, cmdAccept);
    setTabOrder(cmdAccept, cmdReject);

    // Unticking the box disables the card number and ticking enables it; Form_Load relies on this
    // when it ticks the box.
    connect(chkWithCard, &QCheckBox::toggled, txtCardNo, &QWidget::setEnabled);
    connect(cmdAccept, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdAccept_Click(); }); });
    connect(cmdReject, &QPushButton::clicked, this, [this] { cmdReject_Click(); });
    new ui::LeaveCheck(txtCardNo, [this] { return txtCardNo_Validate(); }, {chkWithCard, cmdReject});
    new ui::LeaveCheck(txtAmount, [this] { return txtAmount_Validate(); }, {chkWithCard, cmdReject});
    // The filter selects the amount on entry and turns Return on the check box into a move to the
    // next field.
    txtAmount->installEventFilter(this);
    chkWithCard->installEventFilter(this);

    m_keys = std::make_unique<ui::KeyPreview>(this);
    m_keys->setEscapeAction([this] { cmdReject_Click(); });
}

frmLoyaltyCardRedeem::~frmLoyaltyCardRedeem() = default;

// Form_Load runs on every show, so each modal run starts from the inputs the caller set just
// before it.
void frmLoyaltyCardRedeem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Load();
}

bool frmLoyaltyCardRedeem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtAmount && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtAmount, [this] { txtAmount->selectAll(); });
    if (watched == chkWithCard && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed so Return on the check box never reaches the dialog's own key
            // handling.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLoyaltyCardRedeem::Form_Load()
{
    // The refusal memory is cleared so a text refused in an earlier run is checked and told again.
    m_accepted = false;
    m_refusedCard.clear();
    m_refusedPoints.clear();
    txtChargeSlip->setText(core::regionalAmount(m_chargeSlip));
    txtAmount->setText(core::regionalAmount(m_amount));
    // Nothing of an earlier card shows.
    txtCardHolder->clear();
    txtPoints->clear();
    chkWithCard->setChecked(false);
    // Re-enabled explicitly: unticking the box above disables the card field. A card number from
    // the caller only ticks the box, and the number itself has to be typed again.
    txtCardNo->setEnabled(true);
    txtCardNo->clear();
    if (!m_cardNo.isEmpty())
        chkWithCard->setChecked(true);
    setWindowTitle(m_loyaltyCode == QLatin1String("DL") ? QStringLiteral("Doctors' Loyalty Program") : QStringLiteral("Loyalty Card"));
}

bool frmLoyaltyCardRedeem::checkCard(bool tell, bool proposePoints)
{
    const QString typed = txtCardNo->text();
    // An empty card number passes here; whether a number is needed is decided by Accept from the
    // check box.
    if (typed.isEmpty())
        return true;
    // A text refused just now is refused again without a second lookup or message.
    if (!tell)
        return false;
    if (!showCardLookup(m_loyaltyCode, typed, m_usedPoints, txtCardHolder, txtPoints)) {
        // Remembered so Accept, seeing the same text, refuses it silently.
        m_refusedCard = typed;
        return false;
    }
    m_refusedCard.clear();
    // On leaving the card field the amount is replaced by the default points for the shown points
    // and bill; Accept passes false so the clerk's typed amount stays.
    if (proposePoints)
        txtAmount->setText(loyalty::defaultPoints(txtPoints->text(), txtChargeSlip->text()));
    return true;
}

bool frmLoyaltyCardRedeem::txtCardNo_Validate() { return checkCard(true, true); }

bool frmLoyaltyCardRedeem::checkPoints(bool tell)
{
    const loyalty::PointsCheck check = loyalty::checkPoints(txtPoints->text(), txtChargeSlip->text(), txtAmount->text());
    if (check == loyalty::PointsCheck::Passed) {
        m_refusedPoints.clear();
        return true;
    }
    if (tell)
        tellPoints(loyalty::message(check));
    // The text is remembered even when not told, so Accept stays silent about it too.
    m_refusedPoints = txtAmount->text();
    return false;
}

bool frmLoyaltyCardRedeem::txtAmount_Validate() { return checkPoints(true); }

void frmLoyaltyCardRedeem::cmdAccept_Click()
{
    if (chkWithCard->isChecked()) {
        const QString typed = txtCardNo->text();
        if (typed.isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter the card number."), ui::Icon::Exclamation);
            return;
        }
        // The card and the points are checked again: the check box lets the clerk leave both unchecked.
        // What a leaving check has just refused is not told twice.
        if (!checkCard(m_refusedCard != typed, false)) {
            txtCardNo->setEnabled(true);
            txtCardNo->setFocus();
            return;
        }
        if (!checkPoints(m_refusedPoints != txtAmount->text())) {
            txtAmount->setFocus();
            return;
        }
        m_accepted = true;
        m_cardNo = typed;
        m_amount = core::typedAmount(txtAmount->text()).value_or(db::Money());  // checked above
    } else {
        m_accepted = false;
        m_cardNo.clear();
        m_amount = db::Money();
    }
    accept();
}

void frmLoyaltyCardRedeem::cmdReject_Click()
{
    // The caller's card number is kept; only the acceptance and the amount are undone.
    m_accepted = false;
    m_amount = db::Money();
    reject();
}

frmLoyaltyCardInquiry::frmLoyaltyCardInquiry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoyaltyCardInquiry"));
    setWindowTitle(QStringLiteral("Loyalty Card"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    txtCardNo = new QLineEdit(this);
    txtCardNo->setObjectName(QStringLiteral("txtCardNo"));
    // Focusable here, unlike in the redeem dialog, so the tab order below can pass through the
    // holder and points.
    txtCardHolder = displayField(this, "txtCardHolder", true);
    txtPoints = displayField(this, "txtPoints", true);
    txtPoints->setAlignment(Qt::AlignRight);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Card No.:", txtCardNo}, {"Card Holder:", txtCardHolder}, {"Redeemable Points:", txtPoints}};
    int row = 0;
    for (const auto &[label, box] : rows) {
        grid->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        grid->addWidget(box, row++, 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdReject = new QPushButton(QStringLiteral("&Close"), this);
    cmdReject->setObjectName(QStringLiteral("cmdReject"));
    cmdReject->setAutoDefault(false);
    buttons->addWidget(cmdReject);
    layout->addLayout(buttons);
    setTabOrder(txtCardNo, txtCardHolder);
    setTabOrder(txtCardHolder, txtPoints);
    setTabOrder(txtPoints, cmdReject);
    connect(cmdReject, &QPushButton::clicked, this, [this] { cmdReject_Click(); });
    new ui::LeaveCheck(txtCardNo, [this] { return txtCardNo_Validate(); }, {cmdReject});
    m_keys = std::make_unique<ui::KeyPreview>(this);
    m_keys->setEscapeAction([this] { cmdReject_Click(); });
}

frmLoyaltyCardInquiry::~frmLoyaltyCardInquiry() = default;

void frmLoyaltyCardInquiry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Nothing is carried in from the caller except the used points, so every show starts empty.
    m_accepted = false;
    for (QLineEdit *e : {txtCardNo, txtCardHolder, txtPoints})
        e->clear();
}

bool frmLoyaltyCardInquiry::txtCardNo_Validate()
{
    if (txtCardNo->text().isEmpty())
        return true;
    // The inquiry always looks up patient cards, with the used points the caller set.
    return showCardLookup(QStringLiteral("VR"), txtCardNo->text(), m_usedPoints, txtCardHolder, txtPoints);
}

void frmLoyaltyCardInquiry::cmdReject_Click()
{
    m_accepted = false;
    reject();
}

} // namespace accounts
