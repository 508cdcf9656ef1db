#include "ScreenFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

using testing_support::ScreenFixture;
using testing_support::shownOn;
using inpatient::frmInPatient;

TEST(InPatientConfirmation, MedicareTypeShownOnlyWhenTheAdmissionHasOne)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    // No member type: both labels stay as they were.
    frmInPatient *s = f.open(QStringLiteral("260301"));
    EXPECT_FALSE(shownOn(s, QStringLiteral("lblMedicareType(0)")));
    EXPECT_FALSE(shownOn(s, QStringLiteral("lblMedicareType(1)")));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QString());
    s = f.open(QStringLiteral("260302"));
    EXPECT_TRUE(shownOn(s, QStringLiteral("lblMedicareType(0)")));
    EXPECT_TRUE(shownOn(s, QStringLiteral("lblMedicareType(1)")));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(1)"))->text(), QStringLiteral("Medicare Type:"));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QStringLiteral("M"));
    // The same admission without its type, loaded again: the labels keep what they show.
    f.run(QStringLiteral("update Patient_Data..tbPatient2 set PHICMemberType = NULL where IDNum = '260302'"));
    s->LoadMedicareType();
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(), QStringLiteral("M"));
}

TEST(InPatientConfirmation, VatExemptCheckAsksTheLedgerOfTheAdmissionInTheBox)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260303"));
    EXPECT_FALSE(s->CheckIfVatExemptChargesExists());
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('I', '260303', '', 'VE1', 'VE', '', 120, 'C', 'D', '2026-03-16 09:00:00')"));
    EXPECT_TRUE(s->CheckIfVatExemptChargesExists());
    // Another admission's exemption is not this one's; the box is read without its blanks.
    s = f.open(QStringLiteral("260304"));
    EXPECT_FALSE(s->CheckIfVatExemptChargesExists());
    s->box(QStringLiteral("txtIDNum"))->setText(QStringLiteral(" 260303 "));
    EXPECT_TRUE(s->CheckIfVatExemptChargesExists());
    // Reversed (the lines net to nothing): a new exemption may be computed.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('I', '260303', '', 'VE2', 'VE', '', -120, 'C', 'D', '2026-03-16 10:00:00')"));
    EXPECT_FALSE(s->CheckIfVatExemptChargesExists());
}
