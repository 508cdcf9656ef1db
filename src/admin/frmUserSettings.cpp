/*
 * Edits one user's rights for one module as 43 check boxes spread over three tabs (CASHIER,
 * BILLING, PARS), of which only the FormType's tab is enabled. setFormType stores the module and
 * runs Form_Load, which shows that tab and leaves its boxes disabled. A search by ID or name loads
 * the first matching employee, enables the boxes and fills them from the settings table. The tab's
 * OK saves the boxes for that user inside a gated transaction, then clears the form back to its
 * disabled state. m_loadedUser ties each save to the search that loaded it, and the edit right is
 * checked on every showing and again on every save.
 */
#include "frmUserSettings.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace admin {

namespace {

// Where each box stands on its tab: column (0 left, 1 right) and row (1 the first under Check All).
struct Place {
    // Index into m_boxes and into the rightsBox table; kPlaces uses each of 0 to 42 exactly once.
    int index;
    int column;
    int row;
};
// With 43 entries, one per index, the constructor fills every slot of m_boxes. The tab is not
// stored here but found by tabOf, so pairs with the same column and row, such as indices 8, 9 and
// 26 at (0, 0), must fall on different tabs or they would share one grid cell.
const Place kPlaces[] = {
    {8, 0, 0}, {0, 1, 1}, {1, 1, 2}, {2, 0, 4}, {3, 1, 3}, {4, 0, 1}, {5, 0, 2}, {6, 0, 3}, {7, 1, 4},
    {9, 0, 0}, {10, 1, 4}, {11, 1, 8}, {12, 1, 7}, {13, 0, 3}, {14, 0, 4}, {15, 0, 5}, {16, 0, 6}, {17, 1, 5},
    {18, 1, 6}, {19, 0, 8}, {20, 0, 7}, {21, 1, 1}, {22, 1, 2}, {23, 1, 3}, {24, 0, 1}, {25, 0, 2}, {41, 0, 9},
    {42, 1, 9},
    {26, 0, 0}, {27, 1, 6}, {28, 0, 1}, {29, 0, 2}, {30, 0, 3}, {31, 0, 4}, {32, 1, 4}, {33, 1, 5}, {34, 0, 6},
    {35, 0, 5}, {36, 0, 7}, {37, 1, 1}, {38, 1, 2}, {39, 1, 3}, {40, 1, 7},
};

// Takes the tab of the first module whose resetRange holds the index; an index in no range lands
// on tab 0, CASHIER.
int tabOf(int index)
{
    for (const RightsModule &m : rightsModules())
        if (m.resetRange.contains(index))
            return m.tab;
    return 0;
}

} // namespace

// Reads the global current user on each call, so a change of login is seen; with nobody logged in
// it refuses and shows the message.
bool frmUserSettings::allowed()
{
    const auto *user = core::g().CurrentUser;
    if (user && user->CheckUserSettings())
        return true;
    ui::msgBox(QStringLiteral("You are not authorized to edit USER SETTINGS."), ui::Buttons::OK, ui::Icon::Information,
               QStringLiteral("Message"));
    return false;
}

// Builds the widgets of all three modules at once; which tab is usable is settled later by
// setFormType, and without a FormType that rightsModule knows, a search still fills the name but
// loads and saves nothing.
frmUserSettings::frmUserSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserSettings"));
    setWindowTitle(QStringLiteral("Financial User Settings"));
    auto *layout = new QVBoxLayout(this);

    auto *user = new QGroupBox(QStringLiteral(" USER INFO "), this);
    user->setObjectName(QStringLiteral("fmeUser"));
    auto *userRow = new QHBoxLayout(user);
    auto *label = new QLabel(QStringLiteral(" User ID"), user);
    label->setObjectName(QStringLiteral("Label1"));
    m_id = new QLineEdit(user);
    m_id->setObjectName(QStringLiteral("txtFileValue(0)"));
    auto *find = new QPushButton(QStringLiteral("..."), user);
    find->setObjectName(QStringLiteral("cmdSearch"));
    find->setAutoDefault(false);
    m_name = new QLineEdit(user);
    m_name->setObjectName(QStringLiteral("txtFileValue(1)"));
    m_name->setReadOnly(true);
    userRow->addWidget(label);
    userRow->addWidget(m_id);
    userRow->addWidget(find);
    userRow->addWidget(m_name, 1);
    layout->addWidget(user);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabSettings"));
    QGridLayout *grids[3];
    for (const char *caption : {"CASHIER", "BILLING", "PARS"}) {
        auto *page = new QWidget(m_tabs);
        // grids is indexed by the tab count before addTab, so grids[0], [1] and [2] match tab
        // indices 0 CASHIER, 1 BILLING and 2 PARS.
        grids[m_tabs->count()] = new QGridLayout(page);
        m_tabs->addTab(page, QLatin1String(caption));
    }
    // Sized before placing so each kPlaces index can be stored directly; box() uses value(), which
    // gives null for an index outside the list.
    m_boxes.resize(43);
    for (const Place &p : kPlaces) {
        const int tab = tabOf(p.index);
        auto *b = new QCheckBox(QLatin1String(rightsBox(p.index)->caption), m_tabs->widget(tab));
        b->setObjectName(QStringLiteral("chkCashier(%1)").arg(p.index));
        m_boxes[p.index] = b;
        grids[tab]->addWidget(b, p.row, p.column);
    }
    // Check All drives its group through toggled, so it also fires when code calls setChecked on
    // it, as okClicked does.
    for (const RightsModule &m : rightsModules()) {
        const int index = m.checkAll;
        connect(m_boxes[index], &QCheckBox::toggled, this, [this, index] { checkAllClicked(index); });
    }
    const int okTab[3] = {1, 0, 2};  // OK and Cancel: 0-1 BILLING, 2-3 CASHIER, 4-5 PARS
    for (int pair = 0; pair < 3; ++pair) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        for (int k = 0; k < 2; ++k) {
            const int i = pair * 2 + k;
            m_options[i] = new QPushButton(k == 0 ? QStringLiteral("&OK    ") : QStringLiteral("&Cancel"), m_tabs->widget(okTab[pair]));
            m_options[i]->setObjectName(QStringLiteral("optOptions(%1)").arg(i));
            m_options[i]->setFlat(true);
            m_options[i]->setAutoDefault(false);
            row->addWidget(m_options[i]);
        }
        const int tab = okTab[pair];
        // Each OK passes its own tab, so okClicked can ignore a click that does not come from the
        // FormType's tab.
        connect(m_options[pair * 2], &QPushButton::clicked, this, [this, tab] { ui::guard([this, tab] { okClicked(tab); }); });
        connect(m_options[pair * 2 + 1], &QPushButton::clicked, this, &QDialog::reject);
        // Row 10, spanning both columns, puts the buttons below the last row of boxes, row 9.
        grids[tab]->addLayout(row, 10, 0, 1, 2);
    }
    layout->addWidget(m_tabs);
    auto *hint = new QLabel(QStringLiteral("Select the desired options by clicking on the Check Box then Click OK or Press Alt + O to save "
                                           "changes otherwise Click Cancel or Press Alt + C to Close Form."), this);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    connect(m_id, &QLineEdit::returnPressed, this, [this] { ui::guard([this] { searchUser(); }); });
    connect(find, &QPushButton::clicked, this, [this] { ui::guard([this] { searchUser(); }); });
    // Emptying the ID disables and unchecks the boxes and forgets the loaded user; m_name is
    // watched too, but only the ID's text decides.
    connect(m_id, &QLineEdit::textChanged, this, [this] { idChanged(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { idChanged(); });
}

void frmUserSettings::setFormType(const QString &formType)
{
    m_formType = formType;
    Form_Load();
}

void frmUserSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Whoever opens it, the right is checked at every showing.
    if (!allowed()) {
        // The close is queued with a zero timer instead of happening inside the show event, so the
        // showing completes first.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    m_id->setFocus();
}

void frmUserSettings::Form_Load()
{
    // With no known FormType every tab stays disabled and BILLING stays current.
    for (int t = 0; t < 3; ++t)
        m_tabs->setTabEnabled(t, false);
    m_tabs->setCurrentIndex(1);
    if (const RightsModule *m = rightsModule(m_formType)) {
        m_tabs->setTabEnabled(m->tab, true);
        m_tabs->setCurrentIndex(m->tab);
    }
    // clear() emits textChanged only when the box held text, so the explicit reset below still
    // runs when the ID was already empty.
    m_id->clear();
    ResetUserSettings(false);
}

void frmUserSettings::ResetUserSettings(bool enable)
{
    // Only the module's resetRange is touched; boxes on the other tabs keep their state, unseen
    // while those tabs are disabled.
    if (const RightsModule *m = rightsModule(m_formType)) {
        for (int i : m->resetRange) {
            m_boxes[i]->setEnabled(enable);
            m_boxes[i]->setChecked(false);
        }
    }
    // All three OK buttons follow enable whatever the module is; okClicked refuses the two that
    // are not on the module's tab.
    m_options[0]->setEnabled(enable);
    // A save needs a loaded user on every tab.
    m_options[2]->setEnabled(enable);
    m_options[4]->setEnabled(enable);
    // Only a disable forgets the user; searchUser records m_loadedUser after its enabling reset,
    // so that reset cannot wipe it.
    if (!enable)
        m_loadedUser.clear();
}

void frmUserSettings::checkAllClicked(int index)
{
    // Looks the module up by its Check All index; if several matched, the last would win.
    const RightsModule *module = nullptr;
    for (const RightsModule &m : rightsModules())
        if (m.checkAll == index)
            module = &m;
    const bool on = m_boxes[index]->isChecked();
    // Copies the Check All state onto the whole group: unchecking it clears every group box, even
    // those checked one by one.
    for (int i : module->group)
        m_boxes[i]->setChecked(on);
}

void frmUserSettings::idChanged()
{
    if (m_id->text().trimmed().isEmpty()) {
        m_name->clear();
        ResetUserSettings(false);
    }
}

void frmUserSettings::searchUser()
{
    const RightsModule *m = rightsModule(m_formType);
    // The search procedure gets selector 47 for the CASHIER module and 2 for any other module, or
    // when no module is set.
    const QString selector = m && QLatin1String(m->formType) == QLatin1String("CASHIER") ? QStringLiteral("47") : QStringLiteral("2");
    if (m_id->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter Employee ID or First Few Letters of Last Name to Search."), ui::Buttons::OK,
                   ui::Icon::Information, QStringLiteral("Information"));
        m_id->setFocus();
        return;
    }
    // The ID text goes to the procedure untrimmed; the emptiness check above trims only to test.
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("BILLING..spBilling_SearchFinancialUsers ?,?").arg(selector).arg(m_id->text()));
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("Employee(s) not found."), ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Message"));
        m_id->clear();
        m_id->setFocus();
        return;
    }
    // Only the first returned row is used, so a search by the first letters of a last name loads
    // whichever employee comes first, and its EmployeeID replaces the typed text.
    m_id->setText(rs.text(QStringLiteral("EmployeeID")));
    m_name->setText(rs.text(QStringLiteral("employeename")));
    // The enabling reset unchecks the tab's boxes first, so a user with no stored row shows every
    // box off; m_loadedUser is set last, from the ID as just rewritten.
    ResetUserSettings(true);
    LoadUserSettings(m_id->text());
    m_loadedUser = m_id->text();
}

void frmUserSettings::LoadUserSettings(const QString &userID)
{
    const RightsModule *m = rightsModule(m_formType);
    if (!m)
        return;
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("Select * From Billing..tbFinancialUserSettings Where UserID = ? and FormType = ?").arg(userID).arg(QLatin1String(m->code)));
    // No stored row leaves the boxes as the caller left them, which after searchUser means all
    // unchecked.
    if (rs.eof())
        return;
    for (int i : m->group) {
        const QString column = QLatin1String(rightsBox(i)->column);
        // A NULL column counts as unchecked.
        m_boxes[i]->setChecked(!rs.isNull(column) && rs.value(column).toBool());
    }
}

bool frmUserSettings::SaveUserSettings()
{
    const RightsModule *m = rightsModule(m_formType);
    if (!m)
        return false;
    // The tab's boxes checked, by the column they keep; every other flag is sent as 0.
    QSet<QString> checked;
    for (int i : m->group)
        if (m_boxes[i]->isChecked())
            checked.insert(QLatin1String(rightsBox(i)->column));
    // A core::Refusal is shown through its own show() and a db::DbError by its description; both
    // give false, and any other exception passes on to the caller.
    try {
        db::Connection &c = core::userConnection();
        core::inGatedTransaction(c, core::Save::UserRights, [&] {
            // The statement gets the signed-in login, the loaded user, the module and the set of
            // checked column names.
            c.execute(companions::saveRightsStatement(core::signedLogin(), m_loadedUser, *m, checked));
        });
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return false;
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Warning!"));
        return false;
    }
    return true;
}

void frmUserSettings::okClicked(int tab)
{
    const RightsModule *m = rightsModule(m_formType);
    // The right is checked again at save time, and an OK on any tab other than the FormType's does
    // nothing.
    if (!m || m->tab != tab || !allowed())
        return;
    // Refuses when the ID box no longer holds the user the last search loaded, e.g. after loading
    // E001 and typing E002 without pressing Enter.
    if (m_loadedUser.isEmpty() || m_id->text() != m_loadedUser) {
        ui::msgBox(QStringLiteral("Press Enter to load the user before saving."), ui::Buttons::OK, ui::Icon::Information,
                   QStringLiteral("Message"));
        m_id->setFocus();
        return;
    }
    if (!SaveUserSettings())
        return;
    ui::msgBox(QLatin1String(m->saved), ui::Buttons::OK, ui::Icon::Information, QStringLiteral("Message"));
    const auto *user = core::g().CurrentUser;
    // The main window's own rights follow a save of one's own BILLING row.
    if (user && m_loadedUser == user->employeecode() && QLatin1String(m->code) == QLatin1String("2"))
        if (QMdiArea *workspace = core::dialogWorkspace())
            core::ApplyMainMenuRights(workspace->window(), m_loadedUser, QLatin1String(m->code));
    // Clearing the ID already resets through idChanged; Check All is unchecked so its toggle
    // clears its group, and the last reset covers a Check All that was already off.
    m_id->clear();
    m_name->clear();
    m_boxes[m->checkAll]->setChecked(false);
    ResetUserSettings(false);
    m_id->setFocus();
}

} // namespace admin
