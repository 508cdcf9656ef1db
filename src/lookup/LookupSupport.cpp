#include "LookupSupport.h"

#include "grid/FlexGrid.h"
#include "platform/ui/KeyPreview.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Routines.h"

#include <stdexcept>

namespace lookup {

db::Connection &sharedConnection()
{
    companions::clsCurrentUser *user = core::g().CurrentUser;
    if (!user)
        throw std::runtime_error("No user is logged in.");
    return user->SQLConnection();
}

int typedInCapitals(int code)
{
    if (code <= 0 || code > 0xFFFF)
        return code;
    return QChar(char16_t(code)).toUpper().unicode();
}

namespace {

void registerByMode(const QString &database, const QString &name, const QString &header, const QStringList &modes)
{
    db::registerNativeProcedure(database, name, header,
                                [database, name, modes](db::EmbeddedBackend &backend, const QVector<db::SqlValue> &arguments) {
                                    const QString mode = arguments.value(0).textValue().trimmed();
                                    // A mode the procedure does not know answers nothing.
                                    if (!modes.contains(mode))
                                        return db::Recordset();
                                    return backend.callProcedure(database, name + u'.' + mode, arguments);
                                });
}

} // namespace

void registerEmbeddedProcedures()
{
    static const bool done = [] {
        const QString revenueHeader = QStringLiteral("-- @Mode VARCHAR(2)\n-- @Code VARCHAR(60) = ''\n");
        for (const char *name : {"sp_PARS_SearchRevenue", "sp_PARS_SearchAllRevenues", "sp_BILLING_SearchRevenue"})
            registerByMode(QStringLiteral("Billing"), QString::fromLatin1(name), revenueHeader, {"0", "1", "2"});
        return true;
    }();
    (void)done;
}

ui::FlexGrid *addRecordGrid(QWidget *parent, QBoxLayout *layout, const char *name)
{
    auto *grid = new ui::FlexGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid, 1);
    return grid;
}

std::pair<QPushButton *, QPushButton *> addSelectCancel(QDialog *dialog, QBoxLayout *layout, const char *selectName,
                                                        const char *cancelName)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *select = new QPushButton(QStringLiteral("&Select"), dialog);
    select->setObjectName(QString::fromLatin1(selectName));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    for (QPushButton *b : {select, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    return {select, cancel};
}

ui::KeyPreview *pickListKeys(QDialog *dialog, QLineEdit *search)
{
    auto *keys = new ui::KeyPreview(dialog);
    keys->setEnterMovesOn(false);
    keys->setEscapeAction([dialog] { dialog->reject(); });
    if (search)
        keys->setFilter(search, typedInCapitals);
    return keys;
}

} // namespace lookup
