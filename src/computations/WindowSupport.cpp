/*
 * Small helpers shared by the computation windows: the connection, the user's code, named widgets,
 * and the wording of failures.
 */
#include "WindowSupport.h"

#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace computations {

db::Connection &connection() { return core::userConnection(); }

QString employeeCode()
{
    const auto *user = core::g().CurrentUser;
    // Returns an empty code when no current user object is set.
    return user ? user->employeecode() : QString();
}

QLineEdit *addBox(QWidget *parent, QGridLayout *layout, int row, int col, const QString &label, const char *name,
                  bool displayOnly)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEnabled(!displayOnly);
    // The label goes in col and the box in col + 1; an empty label leaves col empty.
    if (!label.isEmpty())
        layout->addWidget(new QLabel(label, parent), row, col);
    layout->addWidget(box, row, col + 1);
    return box;
}

QPushButton *addButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The button is not auto-default, so pressing Enter in a box does not press it.
    button->setAutoDefault(false);
    return button;
}

QString describe(const std::exception &e)
{
    // Database errors are tried before program errors; anything else falls back to what(), read as
    // UTF-8.
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->description();
    if (const auto *appError = dynamic_cast<const core::AppError *>(&e))
        return appError->description();
    return QString::fromUtf8(e.what());
}

} // namespace computations
