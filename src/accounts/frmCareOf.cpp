/*
 * Builds and runs the care-of company dialog: an account box with a browse button, a read-only
 * name box beneath it, an amount box, and OK and Cancel. Leaving the account box runs the company
 * search through the global code search, and a found company fills both boxes. The browse button
 * raises the global BrowseAllCompanies flag and moves focus on, so the same leaving check searches
 * with empty text. OK parses the amount with noteAmount and, when it parses, records the company
 * name and amount and accepts. Cancel clears Valid and rejects.
 */
#include "frmCareOf.h"

#include "platform/ui/LeaveCheck.h"
#include "PromissoryNoteStore.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "lookup/SearchListing.h"
#include "platform/companions/Companions.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

frmCareOf::frmCareOf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCareOf"));
    setWindowTitle(QStringLiteral("C/O Company"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("C/O Company"), this);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) {
        txtAccount[i] = new QLineEdit(this);
        txtAccount[i]->setObjectName(QStringLiteral("txtAccount(%1)").arg(i));
    }
    // The second box holds the company name. The search fills it, and OK reports its text as
    // Company, so the clerk cannot type a name that was never looked up.
    txtAccount[1]->setReadOnly(true);
    cmdA = new QPushButton(QStringLiteral("..."), this);
    cmdA->setObjectName(QStringLiteral("cmdA(2)"));
    cmdA->setAutoDefault(false);
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    auto *label1 = new QLabel(QStringLiteral("Account #:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("Amount:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(txtAccount[0], 0, 1);
    grid->addWidget(cmdA, 0, 2);
    grid->addWidget(txtAccount[1], 1, 1, 1, 2);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(txtAmount, 2, 1);
    layout->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *const captions[] = {"&OK       ", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOptions[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        cmdOptions[i]->setAutoDefault(false);
        buttons->addWidget(cmdOptions[i]);
    }
    layout->addLayout(buttons);
    // Tab runs account, browse, name, amount, OK, Cancel. Tabbing out of the account box is what
    // triggers its leaving check.
    setTabOrder(txtAccount[0], cmdA);
    setTabOrder(cmdA, txtAccount[1]);
    setTabOrder(txtAccount[1], txtAmount);
    setTabOrder(txtAmount, cmdOptions[0]);
    setTabOrder(cmdOptions[0], cmdOptions[1]);

    connect(cmdA, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Runs txtAccount_Validate whenever focus tries to leave the first account box. A false result
    // is the signal, per the header, that the clerk may not leave.
    new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); });

    m_keys = std::make_unique<ui::KeyPreview>(this);
    // Apostrophes are dropped from typed keys. Both account boxes map keys through
    // core::UpperCaseKey, and the amount box has a filter of its own.
    m_keys->setDropApostrophe(true);
    for (QLineEdit *e : {txtAccount[0], txtAccount[1]})
        m_keys->setFilter(e, [](int code) { return core::UpperCaseKey(code); });
    // Control codes below 32, such as backspace (8), pass unchanged. Every printable key other
    // than a digit or a point maps to 0. For example, '-' (45) becomes 0 and '5' stays '5'.
    m_keys->setFilter(txtAmount, [](int code) {
        if (code >= 32 && !QStringLiteral("1234567890.").contains(QChar(code)))
            return 0;
        return code;
    });
}

frmCareOf::~frmCareOf() = default;

bool frmCareOf::txtAccount_Validate()
{
    core::Globals &g = core::g();
    // After a browse click the search gets empty text, so the company listing is not narrowed by
    // whatever the box holds.
    const QString text = g.BrowseAllCompanies ? QString() : txtAccount[0]->text();
    bool found = false;
    // The code treats guard's false as the search not having completed, for instance when no code
    // search exists and the lambda throws. In that case the clerk stays in the box.
    const bool ran = ui::guard([&] {
        if (!g.CodeSearch)
            throw std::runtime_error("The code search is not available.");
        found = lookup::SearchListing(*g.CodeSearch, text, lookup::CompanyListing);
    });
    // The flag is cleared after every attempt, whether it succeeded, failed or threw, so the next
    // ordinary leaving searches with the typed text.
    g.BrowseAllCompanies = false;
    if (!ran)
        return false;
    // A found company replaces the typed text with its account number and puts its name in the
    // read-only box.
    if (found) {
        txtAccount[0]->setText(g.CodeSearch->CompanyRecord.AccountNumber);
        txtAccount[1]->setText(g.CodeSearch->CompanyRecord.CompanyName);
        return true;
    }
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Icon::Critical);
    return false;
}

void frmCareOf::cmdBrowse_Click()
{
    // Raising the flag before moving focus is what makes the leaving check run with the whole list
    // rather than the typed code.
    core::g().BrowseAllCompanies = true;
    txtAccount[0]->setFocus(Qt::OtherFocusReason);
    // The focus moves on, so that the box's check runs with the whole list.
    focusNextChild();
}

void frmCareOf::cmdOK_Click()
{
    // An empty box is no amount (0); any other text is an amount or is refused.
    const std::optional<db::Money> amount = noteAmount(txtAmount->text());
    if (!amount) {
        ui::msgBox(QStringLiteral("Please check the amount entered!"), ui::Icon::Critical);
        txtAmount->setFocus();
        return;
    }
    // Valid becomes true only on this path, after the amount has parsed. Company comes from the
    // name box, which holds only what a search put there.
    m_valid = true;
    m_company = txtAccount[1]->text();
    m_amount = *amount;
    accept();
}

void frmCareOf::cmdCancel_Click()
{
    m_valid = false;
    reject();
}

} // namespace accounts
