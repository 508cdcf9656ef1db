/*
 * Edits the ten footer lines stored for one admission and saves only the lines that differ from
 * what was loaded. LoadFooter fills each line, keeps a copy of its loaded text, and records the
 * name and ID of the user who last saved it. cmdSave_Click compares the boxes against those copies
 * inside one transaction, after checking the right given by the Save property. It deletes the
 * whole footer when every line is blank, then reloads, so the copies match the database again.
 */
#include "frmSOAFooter.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Rights.h"
#include "core/Transaction.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace breakdowns {

frmSOAFooter::frmSOAFooter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSOAFooter"));
    setWindowTitle(QStringLiteral("Footer"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Footer"), this);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < 10; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), frame), i, 0);
        m_lines[i] = new QLineEdit(frame);
        // Object names carry the zero-based index, while the visible numbers and the FooterN
        // columns count from one.
        m_lines[i]->setObjectName(QStringLiteral("txtFooter(%1)").arg(i));
        m_lines[i]->setMaxLength(80);
        grid->addWidget(m_lines[i], i, 1);
        m_users[i] = new QLabel(frame);
        m_users[i]->setObjectName(QStringLiteral("lblUser(%1)").arg(i));
        grid->addWidget(m_users[i], i, 2);
        // One empty entry per line, so that m_loaded can be indexed 0..9 like the boxes.
        m_loaded << QString();
    }
    m_save = new QPushButton(QStringLiteral("&Save"), frame);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_close = new QPushButton(QStringLiteral("&Close"), frame);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {m_save, m_close})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    grid->addLayout(buttons, 10, 0, 1, 3);
    layout->addWidget(frame);

    // Any edit enables Save, including the setText calls made by LoadFooter.
    for (QLineEdit *line : m_lines)
        connect(line, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(true); });
    connect(m_save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    new ui::KeyPreview(this);  // Enter moves on as Tab does
}

void frmSOAFooter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guard([this] { LoadFooter(); });
}

void frmSOAFooter::LoadFooter()
{
    const db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_PARS_LoadSOAFooter ?").arg(m_admissionNumber));
    // No footer stored: the lines, what they were loaded with and the users are all empty, so that
    // a second save does not send the same lines again.
    for (int k = 1; k <= 10; ++k) {
        const QString footer = QStringLiteral("Footer%1").arg(k);
        // A missing row or a null FooterN column gives an empty line; for example, a null Footer3
        // leaves box 3 blank.
        const QString text = rs.eof() || rs.isNull(footer) ? QString() : rs.text(footer);
        m_lines[k - 1]->setText(text);
        m_loaded[k - 1] = text;
        m_users[k - 1]->setText(rs.eof() ? QString() : rs.text(QStringLiteral("UserName%1").arg(k)));
        // The user's ID is kept as a dynamic property on the label, beside the name it shows.
        m_users[k - 1]->setProperty("UserID", rs.eof() ? QString() : rs.text(QStringLiteral("UserID%1").arg(k)));
    }
}

void frmSOAFooter::cmdSave_Click()
{
    db::Connection &c = core::userConnection();
    const auto *user = core::g().CurrentUser;
    // With no current user object, the global employee code is sent instead.
    const QString employee = user ? user->employeecode() : core::g().EmployeeCode;
    // The changed lines and the delete stand or fall together, under the right of what opened the
    // window, asked as they are saved.
    try {
        core::inTransaction(c, [&] {
            core::RequireRight(c, m_gateSave);
            bool allBlank = true;
            for (int k = 1; k <= 10; ++k) {
                const QString text = m_lines[k - 1]->text().trimmed();
                allBlank = allBlank && text.isEmpty();
                if (text == m_loaded[k - 1].trimmed())
                    continue;
                c.execute(db::Statement("Billing..sp_PARS_UpdateFooterNew ?,?,?,?").arg(m_admissionNumber).arg(text).arg(employee).arg(QString::number(k)));
            }
            // Lines that were cleared have already been sent as empty above; the delete then
            // removes the footer row itself.
            if (allBlank)
                c.execute(db::Statement("Delete From Billing..tbBillFooter Where IDNum = ?").arg(m_admissionNumber));
        });
    } catch (const core::Refusal &refusal) {
        // On a refused right nothing is reloaded, so the typed lines stay in place and Save stays
        // enabled.
        refusal.show();
        return;
    }
    LoadFooter();
    // Save is disabled only after LoadFooter runs, because its setText calls would otherwise
    // enable it again.
    m_save->setEnabled(false);
    m_close->setFocus();
}

} // namespace breakdowns
