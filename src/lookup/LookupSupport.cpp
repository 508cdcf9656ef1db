/*
 * Builds the common pieces of the pick-list dialogs and gives every look-up the current user's
 * database connection. Each builder creates its widgets with the given dialog or parent as Qt
 * parent, adds them to the given layout and returns them so the caller can connect their signals.
 */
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
    // The connection is reached through the current user object, so with no user there is nothing
    // to return and std::runtime_error is thrown instead.
    companions::clsCurrentUser *user = core::g().CurrentUser;
    if (!user)
        throw std::runtime_error("No user is logged in.");
    return user->SQLConnection();
}

int typedInCapitals(int code)
{
    // A QChar holds one UTF-16 unit, so zero, negative and larger codes pass through unchanged;
    // 'a' (0x61) comes back as 'A' (0x41).
    if (code <= 0 || code > 0xFFFF)
        return code;
    return QChar(char16_t(code)).toUpper().unicode();
}

ui::FlexGrid *addRecordGrid(QWidget *parent, QBoxLayout *layout, const char *name)
{
    auto *grid = new ui::FlexGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Stretch factor 1 gives the grid the layout's spare space, leaving the buttons added later at
    // their natural size.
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
        // With auto-default off, neither button becomes the dialog's default when it gets focus,
        // so Enter does not press it.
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
    // A null search box is allowed: the dialog then gets the Escape handling without any key
    // filter.
    if (search)
        keys->setFilter(search, typedInCapitals);
    return keys;
}

} // namespace lookup
