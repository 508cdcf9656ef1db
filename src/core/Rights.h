#pragma once

#include "Transaction.h"
#include "platform/companions/UserRights.h"
#include "platform/db/Connection.h"

#include <QString>

class QWidget;

namespace core {

using companions::Opening;
using companions::Save;

// True when any one of the letters occurs in the user's rights letters (case-sensitive).
bool HasUserRight(const QString &letters);
bool HasUserRight(const QString &letters, const QString &userRights);
// The letters that open a window or tab (companions::openingRight), tested as above.
bool HasUserRight(Opening opening);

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

// Whether the logged-in user holds the right of an opening now, read afresh: false without a row, a
// column, a set flag or the letters, or while his login user is gone or disabled. A refused
// statement throws.
bool MayOpen(Opening opening);

// The gate every write of a clerk's screen passes. The saves and the opening of each one's window,
// whose right it asks, are stated once, beside the gate (companions::Save, kSaveRights in
// platform/companions/UserRights.cpp); a save whose window opens for everyone still needs its login
// user there and active. RequireRight is the gate: the first statement of the save's transaction on
// c, it reads his login user, his letters and his rights row afresh there and throws the refusal as
// a Refusal; passed, the connection lets the transaction's writes through to its end. A write sent outside it (and outside the kinds of writes
// the gate does not need, UngatedWrite) on the signed-in user's connection is refused there, nothing
// written (db::Connection::requireGate), and fails the tests' recorder (tests/support/TestMain.cpp).
// RightRefusal gives the refusal's text (empty when he may save) without passing the gate;
// MayUserSave shows it, for a window that asks before the clerk types.

// The login the station signed in as (the login component's connection's): empty before a login.
db::SignedLogin signedLogin();
QString RightRefusal(db::Connection &c, Save save);
void RequireRight(db::Connection &c, Save save);
bool MayUserSave(Save save);
// The save's own transaction, its gate first: f's statements run once the gate let them by.
template <typename F>
auto inGatedTransaction(db::Connection &c, Save save, F &&f) -> decltype(f())
{
    return inTransaction(c, [&] {
        RequireRight(c, save);
        return f();
    });
}

using companions::Ungated;
using companions::UngatedWrite;

// The name of a toolbar button of the main window, by its key.
QString toolbarButtonName(const QString &key);

} // namespace core
