#pragma once

// Whether a stay's bill is closed, read where it is written: writers that add or re-price charges
// read it again inside their own transaction, so a bill closed at another station after the screen
// was opened refuses them.

#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace db {
class Connection;
}

namespace core {

// A save refused for a reason the clerk is told in the screen's own words; nothing was written.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString &text, const QString &title = QString(), ui::Icon icon = ui::Icon::None)
        : std::runtime_error(text.toStdString()), m_text(text), m_title(title), m_icon(icon) {}
    const QString &text() const { return m_text; }
    const QString &title() const { return m_title; }
    // Shows the refusal (OK only).
    void show() const;

private:
    QString m_text;
    QString m_title;
    ui::Icon m_icon;
};

// "The patient's account was already closed (BILLED). ..." with its title "Notification".
QString billedMessage();
Refusal billedRefusal();

// The billing date the stay (an admission, or a visit: digits followed by "B") carries now; none
// while its bill is open.
std::optional<QDateTime> billedAt(db::Connection &c, const QString &idNum);
// True when the stay carries a billing date now.
bool isBilled(db::Connection &c, const QString &idNum);

// Why an amount due may not be stated, nor money paid out, promised, split or allocated on a stay
// now, in the database's words; empty when it may. A discount standing on an open bill is stale by
// its charges or by its account; a closed bill asks nothing. `before` names what waits for the
// discount ("printing the statement").
QString staleDiscountRefusal(db::Connection &c, const QString &idNum, const QString &before);
// The same asked of every stay of a patient (by hospital number): the first refusal, if any.
QString patientStaleDiscountRefusal(db::Connection &c, const QString &hospNum, const QString &before);

// Throws billedRefusal() when the stay is billed; run inside the writer's transaction.
void refuseBilledStay(db::Connection &c, const QString &idNum);

// For a window that edits what a closed bill's statements print (split, shares, estimate, discount
// details), once it is shown: tells the clerk the bill is closed before anything is typed. The
// window stays open for reading and printing; the database refuses its saves. True when told.
bool tellBilledOnOpen(const QString &idNum);

} // namespace core
