/*
 * Takes a document reference number, checks that it exists whenever the focus leaves the box for
 * another control of the dialog, and on OK prints its list of transactions. The check listens to
 * the application-wide focusChanged signal, and m_checking keeps the message box and the refocus
 * it causes from starting a second check. The destructor drops that connection. OK opens the
 * report with the trimmed reference and the global Address1, closes the dialog, then shows the
 * report.
 */
#include "frmVerification.h"

#include "AdminSupport.h"

#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

frmVerification::frmVerification(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVerification"));
    // No title bar: the clerk leaves through the buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);

    auto *layout = new QVBoxLayout(this);
    addTitle(this, layout, QStringLiteral("Verification"));

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Reference #: "), this));
    m_refNum = new QLineEdit(this);
    m_refNum->setObjectName(QStringLiteral("txtRefNum"));
    m_refNum->setMaxLength(10);
    row->addWidget(m_refNum);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *captions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_options[i]->setObjectName(QStringLiteral("optOptions(%1)").arg(i));
        m_options[i]->setAutoDefault(false);
        buttons->addWidget(m_options[i]);
        connect(m_options[i], &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { optOptions_Click(i); }); });
    }
    layout->addLayout(buttons);

    // The key preview upper-cases keys typed into the reference box, drops apostrophes and turns
    // Escape into Cancel.
    m_keys = new ui::KeyPreview(this);
    m_keys->setDropApostrophe(true);
    m_keys->setEscapeAction([this] { reject(); });
    m_keys->setFilter(m_refNum, core::UpperCaseKey);
    connect(qApp, &QApplication::focusChanged, this, &frmVerification::focusChanged);
}

void frmVerification::focusChanged(QWidget *old, QWidget *now)
{
    // Only a move to another control of this dialog checks; a message box taking the focus does not.
    if (old != m_refNum || !now || now == m_refNum || !isAncestorOf(now) || m_checking || !isVisible())
        return;
    // Set before the check because its message box and the setFocus back to the box both move the
    // focus again, which would re-enter this handler.
    m_checking = true;
    try {
        if (!checkReference())
            m_refNum->setFocus();
    } catch (const db::DbError &e) {
        // On a database error the pointer is put back before the error box, and the focus stays
        // where it went.
        ui::restoreDefaultPointer();
        ui::msgBox(e.description(), ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Error"));
    }
    m_checking = false;
}

bool frmVerification::checkReference()
{
    ui::Hourglass busy;
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("Billing..sp_PARS_SearchRefNum ?").arg(m_refNum->text().trimmed()));
    // Restores the pointer before any not-found message is shown.
    busy.restore();
    if (!rs.eof())
        return true;
    ui::msgBox(QStringLiteral("Document doesn't exist!"), ui::Buttons::OK, ui::Icon::Information, QStringLiteral("Notification"));
    return false;
}

void frmVerification::optOptions_Click(int index)
{
    // Index 1 is Cancel; OK opens the report without calling checkReference itself.
    if (index == 1) {
        reject();
        return;
    }
    ui::Hourglass busy;
    reports::OpenReport(reportFile(QStringLiteral("Verification.rpt")), {m_refNum->text().trimmed(), core::g().Address1});
    // The dialog is accepted before the report is shown, so the report appears after this modal
    // has closed.
    accept();
    busy.restore();
    reports::ShowReport(false, QStringLiteral("List of Transactions"), false, true);
}

// The focus moves while the window is taken apart; its check must not run on a half-gone window.
frmVerification::~frmVerification() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

} // namespace admin
