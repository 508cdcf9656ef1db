// The out-patient screen's own ways with the Transaction Entry buttons that hand the visit to the
// windows of other areas, and the visit's PHIC exclusion and credit limit on the Statement of
// Account tab.
#include "frmOutPatient.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "core/Numbers.h"
#include "grid/FlexGrid.h"
#include "stay/StayRoutines.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>


namespace outpatient {

void frmOutPatient::wireVisitDialogs()
{
    // The LOA details stand in the header, outside the tabs.
    auto *header = findChild<QGroupBox *>(QStringLiteral("fraHeader"));
    auto *loa = new QPushButton(QStringLiteral("Additional LOA Information"), header);
    loa->setObjectName(QStringLiteral("cmdLOAInfo"));
    qobject_cast<QGridLayout *>(header->layout())->addWidget(loa, 2, 8, 1, 2);

    wireEntryButtons();

    // Every change of the box, the one made while the visit loads included.
    connect(control<QCheckBox>(QStringLiteral("chkPHICOptional")), &QCheckBox::stateChanged, this,
            [this] { ui::guard([this] { chkPHICOptional_Click(); }); });

    QLineEdit *credit = box(QStringLiteral("txtCreditLimit"));
    credit->setReadOnly(false);
    ui::KeyPreview::keepEnter(credit);
    connect(credit, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { txtCreditLimit_Validate(); }); });
    ui::onLeave(credit, [this] { txtCreditLimit_Validate(); });
}

// ---- windows of other areas ---------------------------------------------------------------------

void frmOutPatient::cmdDiscount_Click() { openDiscountComputation(accountNumber()); }

void frmOutPatient::cmdPackage_Click() { openPackageEntry(accountNumber()); }

void frmOutPatient::cmdRUVCompute_Click()
{
    if (stay::CheckIfVatExemptChargesExists(box(QStringLiteral("txtIDNum"))->text())) {
        ui::msgBox(QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new one. "
                                  "To reverse, please go to the ADJUST BILL option."),
                   ui::Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    core::openDialog(QStringLiteral("frmVatExempt"),
                     {{QStringLiteral("IDNum"), box(QStringLiteral("txtIDNum"))->text()}, {QStringLiteral("PatientName"), patientName()}},
                     core::OpenMode::Modal);
}

void frmOutPatient::cmdSpecialProcedure_Click()
{
    core::openDialog(QStringLiteral("frmSpecialProcedures"),
                     {{QStringLiteral("AdmissionNumber"), m_idNum}, {QStringLiteral("Save"), QVariant::fromValue(entrySave())}},
                     core::OpenMode::Modeless);
}

// ---- PHIC exclusion and credit limit ------------------------------------------------------------------

void frmOutPatient::chkPHICOptional_Click()
{
    auto *phic = control<QCheckBox>(QStringLiteral("chkPHICOptional"));
    const bool checked = phic->isChecked();
    db::Connection &c = core::userConnection();
    try {
        core::inGatedTransaction(c, core::Save::ExcludePhic, [&] {
            c.execute(db::Statement("Update Patient_Data..tbOutPatient set isPHIC = ? where IDNum = ?")
                          .arg(checked ? QStringLiteral("1") : QStringLiteral("0"))
                          .arg(box(QStringLiteral("txtIDNum"))->text().trimmed()));
        });
    } catch (const core::Refusal &refusal) {
        // Nothing written: the box shows what is stored.
        const QSignalBlocker quiet(phic);
        phic->setChecked(!checked);
        refusal.show();
    }
}

void frmOutPatient::txtCreditLimit_Validate()
{
    QLineEdit *credit = box(QStringLiteral("txtCreditLimit"));
    const std::optional<QString> number = core::numericText(credit->text());
    const std::optional<db::Money> amount = number ? db::Money::parse(*number) : std::nullopt;
    if (!amount) {
        credit->setText(QStringLiteral("0.00"));
        return;
    }
    // The box keeps the text as typed; the amount goes in as a number of two decimals.
    db::Connection &c = core::userConnection();
    try {
        core::inGatedTransaction(c, core::Save::OutPatientCredit, [&] {
            c.execute(db::Statement("Update Patient_Data..tbOutPatient Set CreditLine = ? WHERE IDNum = ?")
                          .num(amount->rounded(2, db::Rounding::HalfAwayFromZero))
                          .arg(m_idNum));
        });
    } catch (const core::Refusal &refusal) {
        refusal.show();
    }
}

} // namespace outpatient
