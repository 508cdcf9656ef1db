#pragma once

#include "platform/db/Connection.h"

#include <QString>

class QWidget;

namespace core {

// True when any one of the letters occurs in the user's rights letters (case-sensitive).
bool HasUserRight(const QString &letters);
bool HasUserRight(const QString &letters, const QString &userRights);

// Switch the guarded controls of a window on or off from the user's row of
// BILLING..tbFinancialUserSettings; with no row every one of them is off. The controls are found by
// name: menu entries ("mnuReports"), toolbar buttons ("Toolbar1_<key>"), option buttons
// ("cmdOption(5)"), buttons ("cmdRevoke") and the tabs of "SSTab1". Controls a window lacks are
// skipped, so any window carrying the names can be switched.
void ApplyMainMenuRights(QWidget *mainWindow, const QString &userCode, const QString &formType);
void ApplyInPatientRights(QWidget *screen, const QString &userCode, const QString &formType);
void ApplyOutPatientRights(QWidget *screen, const QString &userCode, const QString &formType);

// Switches only the main window's Verification and Reports commands, from the same row.
void ApplyVerificationAndReportsRights(QWidget *mainWindow, const QString &userCode, const QString &formType);

// One flag of the logged-in user's rights row of the billing module (FormType "2"), read afresh:
// false without a row, a column or a set flag, or while his login user is gone or disabled. A refused
// statement throws.
bool UserRightsFlag(const QString &column);

// Every save's check of its user, as it saves: his login user still there and active and his
// rights row holding the column's flag, read afresh on c. RightRefusal gives the refusal's text
// (empty when he may save); RequireRight throws it as a Refusal, as the first statement of the
// save's transaction; MayUserSave shows it and answers whether he may.
QString RightRefusal(db::Connection &c, const QString &column);
void RequireRight(db::Connection &c, const QString &column);
bool MayUserSave(const QString &column);

// The name of a toolbar button of the main window, by its key.
QString toolbarButtonName(const QString &key);

} // namespace core
