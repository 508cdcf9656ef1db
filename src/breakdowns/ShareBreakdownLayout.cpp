/*
 * Builds the share breakdown window in one vertical stack: a hospital-charges grid, a
 * professional-fee grid, frames of amount boxes for the primary account, the secondary account,
 * the two-company excess totals and the balance, and a last row of option buttons. Each widget's
 * object name matches the member it is stored in. The window's kind predicates (groupLike,
 * isHmoComputation, isQav, isTwoCompany, isGroup and m_kind) choose captions, which boxes join a
 * row and which frames are hidden. Most members are created for every kind, even when hidden or
 * left out of a row, so they are non-null whatever the kind. The exception is the two deduction
 * boxes, which exist only for an item window.
 */
#include "ShareBreakdown.h"

#include "grid/ctlGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

// The share breakdown windows' controls and their places.

namespace breakdowns {

namespace {

// Makes a line edit owned by parent and named for lookup by name. Boxes default to read-only;
// passing false leaves the box editable, as the account and incremental-cost boxes are.
QLineEdit *field(QWidget *parent, const char *name, bool readOnly = true)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    return box;
}

// Appends an optional caption and then the widget to the row. An empty label adds only the widget,
// which is how the account number and name boxes sit without a caption.
void addLabelled(QHBoxLayout *row, QWidget *parent, const QString &label, QWidget *w)
{
    if (!label.isEmpty())
        row->addWidget(new QLabel(label, parent));
    row->addWidget(w);
}

// What a window manager's frame takes of the screen's width, at most.
constexpr int kFrameRoom = 16;

} // namespace

void ShareBreakdown::buildLayout()
{
    const bool group = groupLike();
    // As designed, but no wider than the room the screen gives it (a 1,280-pixel screen shows it
    // whole, its last option too): the grids scroll instead.
    const int designed = group ? 1050 : 1350;
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    // With no screen, or an empty available area, the window takes its designed width. Otherwise a
    // 1,280-pixel area gives min(1350, 1280 - 16) = 1264 for a non-group window, while a
    // group-like one keeps 1050. The height is 700 in every case.
    resize(room.isEmpty() ? designed : qMin(designed, room.width() - kFrameRoom), 700);
    auto *main = new QVBoxLayout(this);

    // Both are created for every kind. They are placed in a row only for an HMO computation, and
    // the compute button stays hidden even then.
    chkMedEstimated = new QCheckBox(QStringLiteral("Include Estimated PHIC"), this);
    chkMedEstimated->setObjectName(QStringLiteral("chkMedEstimated"));
    cmdComputePHIC = new QPushButton(QStringLiteral("Compute Estimated PHIC Amount"), this);
    cmdComputePHIC->setObjectName(QStringLiteral("cmdComputePHIC"));
    if (isHmoComputation()) {
        auto *top = new QHBoxLayout;
        top->addWidget(chkMedEstimated);
        top->addWidget(cmdComputePHIC);
        top->addStretch();
        main->addLayout(top);
    }
    chkMedEstimated->setVisible(isHmoComputation());
    cmdComputePHIC->setVisible(false);

    auto *fraHosp = new QGroupBox(QStringLiteral("Hospital Charges"), this);
    fraHosp->setObjectName(QStringLiteral("fraHospCharges"));
    auto *hl = new QVBoxLayout(fraHosp);
    grdHospCharges = new grid::ctlGrid(fraHosp);
    grdHospCharges->setObjectName(QStringLiteral("grdHospCharges"));
    hl->addWidget(grdHospCharges);
    // Stretch factors 3 and 2 share spare height between the hospital and fee frames in a 3:2
    // ratio.
    main->addWidget(fraHosp, 3);

    auto *fraProf = new QGroupBox(QStringLiteral("Professional Fee"), this);
    fraProf->setObjectName(QStringLiteral("fraProfFee"));
    auto *pl = new QVBoxLayout(fraProf);
    grdProfFee = new grid::ctlGrid(fraProf);
    grdProfFee->setObjectName(QStringLiteral("grdProfFee"));
    pl->addWidget(grdProfFee);
    main->addWidget(fraProf, 2);

    // "Multiple Company" sits on the top edge of the primary-account frame, at its right end.
    chkMultipleCompany = new QCheckBox(QStringLiteral("Multiple Company"), this);
    chkMultipleCompany->setObjectName(QStringLiteral("chkMultipleCompany"));
    auto *boxRow = new QHBoxLayout;
    boxRow->addStretch();
    boxRow->addWidget(chkMultipleCompany);
    main->addLayout(boxRow);

    auto *fraPrimary = new QGroupBox(isQav() ? QStringLiteral("PERSONAL ACCOUNT") : QStringLiteral("PRIMARY ACCOUNT"), this);
    fraPrimary->setObjectName(QStringLiteral("fraPrimary"));
    auto *pr = new QHBoxLayout(fraPrimary);
    txtPrimaryAccountNum = field(fraPrimary, "txtPrimaryAccountNum");
    txtPrimaryAccountName = field(fraPrimary, "txtPrimaryAccountName");
    txtPrimaryHB = field(fraPrimary, "txtPrimaryHB");
    txtPrimaryPF = field(fraPrimary, "txtPrimaryPF");
    txtHMOAmount = field(fraPrimary, "txtHMOAmount");
    addLabelled(pr, fraPrimary, QString(), txtPrimaryAccountNum);
    addLabelled(pr, fraPrimary, QString(), txtPrimaryAccountName);
    addLabelled(pr, fraPrimary, QStringLiteral("HB:"), txtPrimaryHB);
    addLabelled(pr, fraPrimary, QStringLiteral("PF:"), txtPrimaryPF);
    addLabelled(pr, fraPrimary, isQav() ? QStringLiteral("TOTAL :") : QStringLiteral("TOTAL:"), txtHMOAmount);
    // Created editable for every kind, but added to the row and shown only for a two-company
    // window.
    txtPrimaryIncremental = field(fraPrimary, "txtPrimaryIncremental", false);
    if (isTwoCompany())
        addLabelled(pr, fraPrimary, QStringLiteral("Incremental Cost"), txtPrimaryIncremental);
    txtPrimaryIncremental->setVisible(isTwoCompany());
    main->addWidget(fraPrimary);

    fraSecondary = new QGroupBox(QStringLiteral("SECONDARY ACCOUNT"), this);
    fraSecondary->setObjectName(QStringLiteral("fraSecondary"));
    auto *sr = new QHBoxLayout(fraSecondary);
    txtAccount = field(fraSecondary, "txtAccount", false);
    cmdBuild = new QPushButton(QStringLiteral("..."), fraSecondary);
    cmdBuild->setObjectName(QStringLiteral("cmdBuild"));
    txtCompany = field(fraSecondary, "txtCompany");
    txtSecondaryHB = field(fraSecondary, "txtSecondaryHB");
    txtSecondaryPF = field(fraSecondary, "txtSecondaryPF");
    txtExcess = field(fraSecondary, "txtExcess");
    addLabelled(sr, fraSecondary, QString(), txtAccount);
    sr->addWidget(cmdBuild);
    addLabelled(sr, fraSecondary, QString(), txtCompany);
    addLabelled(sr, fraSecondary, QStringLiteral("HB:"), txtSecondaryHB);
    addLabelled(sr, fraSecondary, QStringLiteral("PF:"), txtSecondaryPF);
    addLabelled(sr, fraSecondary, QStringLiteral("TOTAL:"), txtExcess);
    txtSecondIncremental = field(fraSecondary, "txtSecondIncremental", false);
    if (isTwoCompany())
        addLabelled(sr, fraSecondary, QStringLiteral("Incremental Cost"), txtSecondIncremental);
    txtSecondIncremental->setVisible(isTwoCompany());
    // The secondary frame starts disabled; nothing in this method enables it.
    fraSecondary->setEnabled(false);
    main->addWidget(fraSecondary);

    auto *fraExcessTotals = new QGroupBox(QStringLiteral("EXCESS"), this);
    fraExcessTotals->setObjectName(QStringLiteral("fraExcessTotals"));
    auto *er = new QHBoxLayout(fraExcessTotals);
    txtHBExcess = field(fraExcessTotals, "txtHBExcess");
    txtPFExcess = field(fraExcessTotals, "txtPFExcess");
    txtTotalIncremental = field(fraExcessTotals, "txtTotalIncremental");
    txtTotalExcess = field(fraExcessTotals, "txtTotalExcess");
    addLabelled(er, fraExcessTotals, QStringLiteral("HB:"), txtHBExcess);
    addLabelled(er, fraExcessTotals, QStringLiteral("PF:"), txtPFExcess);
    addLabelled(er, fraExcessTotals, QStringLiteral("Incremental Cost:"), txtTotalIncremental);
    addLabelled(er, fraExcessTotals, QStringLiteral("TOTAL:"), txtTotalExcess);
    // The frame is always built but shown only for a two-company window.
    fraExcessTotals->setVisible(isTwoCompany());
    main->addWidget(fraExcessTotals);

    auto *bottom = new QHBoxLayout;
    auto *fraBalance = new QGroupBox(isTwoCompany() ? QStringLiteral("TOTAL BALANCE") : QStringLiteral("BALANCE"), this);
    fraBalance->setObjectName(QStringLiteral("fraBalance"));
    auto *br = new QHBoxLayout(fraBalance);
    txtHospitalBill = field(fraBalance, "txtHospitalBill");
    txtProfFee = field(fraBalance, "txtProfFee");
    addLabelled(br, fraBalance, QStringLiteral("HB:"), txtHospitalBill);
    addLabelled(br, fraBalance, QStringLiteral("PF:"), txtProfFee);
    // Only an item window gets deduction boxes; for other kinds txtExcessHB and txtExcessPF are
    // not assigned here.
    if (m_kind == Kind::Item) {
        // Shown and never written.
        txtExcessHB = field(fraBalance, "txtExcessHB");
        txtExcessPF = field(fraBalance, "txtExcessPF");
        br->addWidget(new QLabel(QStringLiteral("Deductions:"), fraBalance));
        addLabelled(br, fraBalance, QStringLiteral("HB:"), txtExcessHB);
        addLabelled(br, fraBalance, QStringLiteral("PF:"), txtExcessPF);
    }
    bottom->addWidget(fraBalance, 1);
    bottom->addStretch();
    // Captions by index: 0 is Save and 1 is Cancel, with trailing spaces for a QAV window. Index
    // 2, Save/Print, exists only for a group or two-company window, and each index becomes its
    // button's object-name suffix.
    QStringList captions{QStringLiteral("&Save"), isQav() ? QStringLiteral("&Cancel  ") : QStringLiteral("&Cancel")};
    if (isGroup() || isTwoCompany())
        captions << QStringLiteral("Save/&Print");
    // Hiding runs after every frame is built, so kinds differ in visibility rather than in which
    // members exist. The QAV and HMO-computation checks are independent, and both apply when both
    // predicates hold.
    if (isQav()) {
        for (QWidget *w : std::initializer_list<QWidget *>{chkMultipleCompany, fraSecondary, fraBalance})
            w->setVisible(false);
    }
    if (isHmoComputation()) {
        // No accounts, no totals.
        for (QWidget *w : std::initializer_list<QWidget *>{chkMultipleCompany, fraPrimary, fraSecondary, fraBalance})
            w->setVisible(false);
    }
    for (int i = 0; i < captions.size(); ++i) {
        auto *opt = new QRadioButton(captions.at(i), this);
        opt->setObjectName(QStringLiteral("optOptions_%1").arg(i));
        // With auto-exclusivity off, checking one option leaves the others as they are. Buttons go
        // into optOptions in caption order.
        opt->setAutoExclusive(false);
        optOptions << opt;
        bottom->addWidget(opt);
    }
    main->addLayout(bottom);
}

} // namespace breakdowns
