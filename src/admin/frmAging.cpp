/*
 * Builds the period and scope options for a list of admissions and prints it. Three choices set
 * the scope: all, one company account or one business class, each with a code box, a read-only
 * name box and a find button. Code checks run from the application's focus signal when the focus
 * leaves a code or name pair. A look-up either fills both boxes, or clears them, warns and puts
 * the focus back. OK checks the period and, only for the list of admissions report type, opens and
 * shows that report with reportParameters, leaving the dialog open.
 */
#include "frmAging.h"

#include "AdminSupport.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "lookup/clsSearch.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {

// A one-day period ending today passes; a start after the end, or an end a day after today, fails.
bool validReportPeriod(const QDate &start, const QDate &end, const QDate &today) { return start <= end && end <= today; }

frmAging::frmAging(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAging"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    addTitle(this, layout, QStringLiteral("Aging Report"));

    auto *period = new QGroupBox(QStringLiteral("Report Period"), this);
    auto *periodLayout = new QGridLayout(period);
    const char *labels[2] = {"Start Date ", "End Date "};
    for (int i = 0; i < 2; ++i) {
        m_period[i] = new ui::DatePicker(QStringLiteral("dtpPeriod(%1)").arg(i), period);
        // Both dates start as today, a period that passes the check.
        m_period[i]->setDate(QDate::currentDate());
        periodLayout->addWidget(new QLabel(QString::fromLatin1(labels[i]), period), i, 0);
        periodLayout->addWidget(m_period[i], i, 1);
    }
    layout->addWidget(period);

    auto *options = new QGroupBox(QStringLiteral("Report Options"), this);
    auto *grid = new QGridLayout(options);
    const char *captions[3] = {"All", "Company", "Class"};
    for (int i = 0; i < 3; ++i) {
        m_option[i] = new QRadioButton(QString::fromLatin1(captions[i]), options);
        m_option[i]->setObjectName(QStringLiteral("optOption(%1)").arg(i));
        grid->addWidget(m_option[i], i, 0);
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { optOption_Click(i); });
    }
    auto box = [options](const QString &name, bool locked) {
        auto *e = new QLineEdit(options);
        e->setObjectName(name);
        e->setReadOnly(locked);
        return e;
    };
    // Index 0 is the code box, index 1 its read-only name box.
    for (int i = 0; i < 2; ++i) {
        m_account[i] = box(QStringLiteral("txtAccount(%1)").arg(i), i == 1);
        m_class[i] = box(QStringLiteral("txtClass(%1)").arg(i), i == 1);
    }
    m_find = new QPushButton(QStringLiteral("..."), options);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_findClass = new QPushButton(QStringLiteral("..."), options);
    m_findClass->setObjectName(QStringLiteral("cmdClass"));
    grid->addWidget(m_account[0], 1, 1);
    grid->addWidget(m_find, 1, 2);
    grid->addWidget(m_account[1], 1, 3);
    grid->addWidget(m_class[0], 2, 1);
    grid->addWidget(m_findClass, 2, 2);
    grid->addWidget(m_class[1], 2, 3);
    layout->addWidget(options);

    // A find button puts the focus in its code box and moves it on, so that the box's check runs.
    auto findVia = [this](QLineEdit *code) {
        code->setFocus();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(code, &tab);
    };
    connect(m_find, &QPushButton::clicked, this, [this, findVia] { findVia(m_account[0]); });
    connect(m_findClass, &QPushButton::clicked, this, [this, findVia] { findVia(m_class[0]); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char *buttonCaptions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        b->setObjectName(QStringLiteral("optOptions(%1)").arg(i));
        b->setAutoDefault(false);
        // Enter in a date box takes the period shown: OK.
        b->setDefault(i == 0);
        b->setFlat(true);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { ui::guard([this, i] { optOptions_Click(i); }); });
    }
    layout->addLayout(buttons);

    // Keys are changed only in the code and name boxes and on the find buttons.
    auto *keys = new ui::KeyPreview(this);
    keys->setEnterMovesOn(false);
    keys->setEscapeAction([this] { reject(); });
    // Enter becomes a Tab sent to the same widget, so it moves on and runs the code check; Enter
    // and the apostrophe return 0, and other keys go through core::UpperCaseKey.
    for (QWidget *w : {static_cast<QWidget *>(m_account[0]), static_cast<QWidget *>(m_account[1]),
                       static_cast<QWidget *>(m_class[0]), static_cast<QWidget *>(m_class[1]),
                       static_cast<QWidget *>(m_find), static_cast<QWidget *>(m_findClass)}) {
        keys->setFilter(w, [w](int code) {
            if (code == ui::KeyEnter) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(w, &tab);
                return 0;
            }
            return code == '\'' ? 0 : core::UpperCaseKey(code);
        });
    }
    // The signal fires for focus changes anywhere in the application; focusChanged keeps only
    // those inside this visible window.
    connect(qApp, &QApplication::focusChanged, this, &frmAging::focusChanged);

    // Starting on All disables and empties both pairs; the handler is called directly because
    // setChecked does not emit clicked.
    m_option[0]->setChecked(true);
    optOption_Click(0);
}

void frmAging::setReportType(const QString &type)
{
    m_reportType = type;
    // The type also decides in optOptions_Click whether OK prints anything.
    setTitle(this, type);
}

void frmAging::optOption_Click(int index)
{
    const bool company = index == 1;
    const bool businessClass = index == 2;
    m_find->setEnabled(company);
    m_findClass->setEnabled(businessClass);
    for (int i = 0; i < 2; ++i) {
        m_account[i]->setEnabled(company);
        m_class[i]->setEnabled(businessClass);
        // The pair of a choice not taken is emptied, so reportParameters sends an empty code for
        // it.
        if (!company)
            m_account[i]->clear();
        if (!businessClass)
            m_class[i]->clear();
    }
    if (company)
        m_account[0]->setFocus();
    if (businessClass)
        m_class[0]->setFocus();
}

void frmAging::focusChanged(QWidget *old, QWidget *now)
{
    // The flag stops the check from re-running when its own message box or setFocus moves the
    // focus. A move into another window is ignored.
    if (m_validating || !old || !now || !isVisible() || !isAncestorOf(now))
        return;
    QLineEdit *code = nullptr;
    std::function<bool()> check;
    // Moving from the name box back to the code box runs no check; leaving either box for anywhere
    // else does, for example from the account code to OK.
    if ((old == m_account[0] || old == m_account[1]) && now != m_account[0]) {
        code = m_account[0];
        check = [this] { return txtAccount_Validate(); };
    } else if ((old == m_class[0] || old == m_class[1]) && now != m_class[0]) {
        code = m_class[0];
        check = [this] { return txtClass_Validate(); };
    } else {
        return;
    }
    m_validating = true;
    bool ok = true;
    ui::guard([&] { ok = check(); });
    // The flag is still set here, so this move back runs no second check.
    if (!ok)
        code->setFocus();
    m_validating = false;
}

bool frmAging::txtAccount_Validate()
{
    const QString text = m_account[0]->text();
    // A numeric text is kept as typed, with no look-up and the name box left unchanged.
    if (core::IsNumeric(text))
        return true;
    lookup::clsSearch &search = lookup::BillingSearch(*core::g().BillingClass);
    // A match rewrites the code box with the company's code and fills the name box.
    if (search.SearchCompany(text.trimmed())) {
        m_account[0]->setText(search.CompanyCode());
        m_account[1]->setText(search.CompanyName());
        return true;
    }
    m_account[0]->clear();
    m_account[1]->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Buttons::OK, ui::Icon::Critical);
    return false;
}

bool frmAging::txtClass_Validate()
{
    // With another choice the class boxes are empty and disabled, so nothing is checked.
    if (!m_option[2]->isChecked())
        return true;
    lookup::clsSearch &search = lookup::BillingSearch(*core::g().BillingClass);
    if (search.SearchBusinessClass(m_class[0]->text().trimmed())) {
        m_class[0]->setText(search.BusinessClassCode());
        m_class[1]->setText(search.BusinessClass());
        return true;
    }
    m_class[0]->clear();
    m_class[1]->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Buttons::OK, ui::Icon::Critical);
    return false;
}

QVariantList frmAging::reportParameters() const
{
    // In order: start and end as MM/dd/yyyy, the account code, the class code and the global
    // address; a scope not chosen gives an empty code.
    return {m_period[0]->date().toString(QStringLiteral("MM/dd/yyyy")), m_period[1]->date().toString(QStringLiteral("MM/dd/yyyy")),
            m_account[0]->text().trimmed(), m_class[0]->text().trimmed(), core::g().Address1};
}

void frmAging::optOptions_Click(int index)
{
    if (!validReportPeriod(m_period[0]->date(), m_period[1]->date(), QDate::currentDate())) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."));
        return;
    }
    if (index == 1) {
        accept();
        return;
    }
    // For any other report type OK does nothing after the period check.
    if (m_reportType.toUpper() != QLatin1String("LIST OF ADMISSIONS"))
        return;
    ui::Hourglass busy;
    reports::OpenReport(reportFile(QStringLiteral("ListofAdmissions.rpt")), reportParameters());
    // The busy cursor ends before the report is shown, and the dialog stays open for the next
    // list.
    busy.restore();
    reports::ShowReport(true, m_reportType, false, true);
}

// The focus moves while the window is taken apart; its check must not run on a half-gone window.
frmAging::~frmAging() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

} // namespace admin
