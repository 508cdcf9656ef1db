// The out-patient screen's HBPS tab: the nurse station's discharge notice and order of the visit,
// and the printing and revoking of its hospital bill processing sheet.
#include "frmOutPatient.h"

#include "core/Globals.h"
#include "core/Rights.h"
#include "stay/StayRoutines.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace outpatient {

// Builds the tab's read-only view: three rows of group boxes in the frame's grid, then a button
// row. The buttons are wired last, after they have been created here.
void frmOutPatient::buildHbpsTab(QWidget *frame)
{
    auto *g = new QGridLayout(frame);
    // Creates a group box at the given cell of the outer grid and returns the grid inside it.
    auto group = [&](const char *caption, int row, int col, int colSpan = 1) {
        auto *f = new QGroupBox(QString::fromLatin1(caption), frame);
        g->addWidget(f, row, col, 1, colSpan);
        return new QGridLayout(f);
    };
    // A caption and the label beside it.
    auto labelled = [](QGridLayout *into, const char *caption, const char *name) {
        // The group box owns the new labels; each caption and label pair goes below the rows
        // already in the group.
        QWidget *owner = into->parentWidget();
        const int row = into->rowCount();
        into->addWidget(new QLabel(QString::fromLatin1(caption), owner), row, 0);
        auto *l = new QLabel(owner);
        l->setObjectName(QString::fromLatin1(name));
        into->addWidget(l, row, 1);
    };
    // A read-only line box spanning both columns at the given row.
    auto textBox = [](QGridLayout *into, const char *name, int row) {
        auto *b = new QLineEdit(into->parentWidget());
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(true);
        into->addWidget(b, row, 0, 1, 2);
        return b;
    };
    QGridLayout *notice = group("Notice", 0, 0);
    labelled(notice, "Date", "lblNoticeDate");
    labelled(notice, "Time", "lblNoticeTime");
    labelled(notice, "Nurse", "lblNoticeNurse");
    QGridLayout *ordered = group("Ordered", 0, 1);
    labelled(ordered, "Date", "lblOrderedDate");
    labelled(ordered, "Time", "lblOrderedTime");
    labelled(ordered, "EDP", "lblEDP");
    QGridLayout *billed = group("Billed", 0, 2);
    labelled(billed, "Date", "lblBilledDate");
    labelled(billed, "Time", "lblBilledTime");
    labelled(billed, "Billed up to", "lblBilledUpTo");
    QGridLayout *fees = group("Medical Fees", 1, 0);
    fees->addWidget(new QLabel(QStringLiteral("Doctor' Name                    Amount"), fees->parentWidget()), 0, 0, 1, 2);
    textBox(fees, "txtDoctorFees", 1);
    QGridLayout *diagnosis = group("Medical Diagnosis", 1, 1);
    textBox(diagnosis, "txtDiag", 0);
    QGridLayout *operation = group("Operation Information", 1, 2);
    labelled(operation, "Date", "lblOperationDate");
    // The procedure's caption and its box go on the next two free rows below the operation date.
    operation->addWidget(new QLabel(QStringLiteral("Procedure "), operation->parentWidget()), operation->rowCount(), 0, 1, 2);
    textBox(operation, "txtOperation", operation->rowCount());
    // Remarks spans the three columns of row 2, and the buttons sit on row 3.
    QGridLayout *remarks = group("Remarks", 2, 0, 3);
    textBox(remarks, "txtRemarks", 0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons are kept by object name only; their handlers are attached by wireHbpsButtons
    // once all three exist.
    for (const auto &[name, caption] : {std::pair{"cmdPrint", "&Print"}, std::pair{"cmdRevoke", "Revo&ke"}, std::pair{"cmdCancelHBPS", "&Cancel"}}) {
        auto *b = new QPushButton(QString::fromLatin1(caption), frame);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 3, 0, 1, 3);
    wireHbpsButtons();
}

void frmOutPatient::loadHbpsTab()
{
    // The procedure looks up the nurse station's order, and the callback fills the FraOptions(1)
    // frame with the record and enables Print. The buttons therefore change only when
    // loadDischargeOrder calls the callback. The frame must exist, since the pointer findChild
    // returns is dereferenced without a check.
    loadDischargeOrder("Billing..sp_billing_SearchNurseDischargeOrder ?", [this](const db::Recordset &rs) {
        stay::ShowDischargeOrder(*findChild<QWidget *>(QStringLiteral("FraOptions(1)")), rs, false);
        control<QPushButton>(QStringLiteral("cmdPrint"))->setEnabled(true);
        // Revoking stays the right of those who hold it.
        control<QPushButton>(QStringLiteral("cmdRevoke"))->setEnabled(core::MayOpen(core::Opening::RevokeHbpsButton));
    });
}

} // namespace outpatient
