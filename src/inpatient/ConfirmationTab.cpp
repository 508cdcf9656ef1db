/*
 * Connects the in-patient screen to its account-confirmation list. Each list, select-all and
 * loading handler passes straight through to one ConfirmationList built over the lvwPxCharges tree
 * and the chkSelectAll box. That list reads m_idNum through a callback each time it needs it, not
 * as a copy taken here.
 */
#include "frmInPatient.h"

#include "stay/ConfirmationList.h"
#include "stay/StayRoutines.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace inpatient {

bool frmInPatient::CheckIfVatExemptChargesExists()
{
    return inpatient::CheckIfVatExemptChargesExists(box(QStringLiteral("txtIDNum"))->text());
}

void frmInPatient::InitializeConfirmationList() { m_confirmation->initialize(); }
void frmInPatient::LoadCharges() { m_confirmation->load(); }
void frmInPatient::lvwPxCharges_ItemCheck(QTreeWidgetItem *item) { m_confirmation->itemCheck(item); }
void frmInPatient::lvwPxCharges_ColumnClick(int column) { m_confirmation->columnClick(column); }
void frmInPatient::chkSelectAll_Click() { m_confirmation->selectAllClick(); }

void frmInPatient::wireConfirmationAndSlips()
{
    // The handlers above all dereference m_confirmation, so this must run before any of them is
    // called.
    m_confirmation = new ConfirmationList(*control<QTreeWidget>(QStringLiteral("lvwPxCharges")), *control<QCheckBox>(QStringLiteral("chkSelectAll")),
                                          [this] { return m_idNum; }, this);
    wireSlips();
}

} // namespace inpatient
