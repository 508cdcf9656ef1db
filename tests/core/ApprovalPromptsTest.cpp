/*
 * Tests for the stored-password format and for the three approval prompts: frmPassEntry for user
 * logs, frmUserPassword for user settings and frmAcctConfirmationPassword for account
 * confirmation. The fixture seeds one hospital-info row and one bill-passwords row with hashed
 * passwords. It swaps each prompt's static opener hook for a lambda that only records the call, so
 * accepting a prompt opens no form. A ScriptedPrompter records the messages the prompts raise. The
 * tests type into the dialogs with QTest key and mouse events, then check visibility, dialog
 * result, the grant flag, the recorded messages and, where enabled, the connection's statement
 * log.
 */
#include "core/ApprovalPrompts.h"
#include "core/Globals.h"
#include "platform/companions/PasswordHash.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"
#include "platform/db/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::ScriptedPrompter;
using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

// A stored form with few iterations, to keep the tests quick.
QString stored(const QString &password)
{
    // The fixed salt means the same password always yields the same stored string. The format is
    // scheme$iterations$salt$hash, four parts split by '$'.
    const QString salt = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    // The 1000 in the prefix must equal the count passed to PasswordHash, or the parsed value
    // would derive a different key and no typed password would match.
    return QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(salt, companions::PasswordHash(password, salt, 1000));
}

// Matching is exact here: "secret1" against a value made from "Secret1" fails, and so does an
// empty entry.
TEST(StoredPassword, OnlyAWellFormedValueCanMatch)
{
    const QString good = stored(QStringLiteral("Secret1"));
    EXPECT_TRUE(companions::StoredPasswordMatches(QStringLiteral("Secret1"), good));
    EXPECT_FALSE(companions::StoredPasswordMatches(QStringLiteral("secret1"), good));
    EXPECT_FALSE(companions::StoredPasswordMatches(QString(), good));

    // section(u'$', 3) is the fourth part, the hash itself, so each malformed value below keeps a
    // real hash and breaks only one other part.
    const QString hash = good.section(u'$', 3);
    // The "x" iteration count is not a number, and the short case cuts the hash to 62 characters.
    const QString malformed[] = {
        QString(), QStringLiteral("Secret1"),                                       // empty, or kept in clear
        QStringLiteral("pbkdf2-sha1$1000$a1b2$") + hash,                           // another scheme
        QStringLiteral("pbkdf2-sha256$0$a1b2$") + hash,                            // no iterations
        QStringLiteral("pbkdf2-sha256$x$a1b2$") + hash,
        QStringLiteral("pbkdf2-sha256$1000$$") + hash,                             // no salt
        QStringLiteral("pbkdf2-sha256$1000$zz$") + hash,                           // salt not hex
        QStringLiteral("pbkdf2-sha256$1000$a1b2$") + hash.left(62),                // short hash
        QStringLiteral("pbkdf2-sha256$1000$a1b2$") + hash + QStringLiteral("$x"),  // too many parts
    };
    // Each malformed value must fail to parse and must refuse both the empty entry and the right
    // password, so a damaged stored value never opens a prompt.
    for (const QString &m : malformed) {
        EXPECT_FALSE(companions::ParseStoredPassword(m).has_value()) << m.toStdString();
        EXPECT_FALSE(companions::StoredPasswordMatches(QString(), m)) << m.toStdString();
        EXPECT_FALSE(companions::StoredPasswordMatches(QStringLiteral("Secret1"), m)) << m.toStdString();
    }
}

// Shared setup for the prompt tests. Updates in the tests rely on the single rows inserted here.
class ApprovalPrompts : public ::testing::Test {
protected:
    // Per the where() table below, the hospital row keeps the user-logs password in OPDPassword
    // and the user-settings password in ReceivablePassword. The bill-passwords row keeps the
    // auditor's password.
    void SetUp() override
    {
        db.run(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, OPDPassword, ReceivablePassword) "
                              "VALUES ('TEST HOSPITAL', 'TARLAC CITY', '%1', '%2');"
                              "INSERT INTO Billing.tbBillPasswords (Auditor) VALUES ('%3');")
                   .arg(stored(QStringLiteral("UserLogs1")), stored(QStringLiteral("Receivable1")), stored(QStringLiteral("AUDIT1"))));
        // The lambdas capture this, so they may live only as long as this fixture.
        core::frmPassEntry::setUserLogsOpener([this](const core::UserLogsAccess &) { ++userLogsOpened; });
        core::frmUserPassword::setUserSettingsOpener([this](const QString &formType) { settingsOpened << formType; });
    }
    // The openers are static hooks; resetting them keeps a later test from calling into a
    // destroyed fixture.
    void TearDown() override
    {
        core::frmPassEntry::setUserLogsOpener(nullptr);
        core::frmUserPassword::setUserSettingsOpener(nullptr);
    }
    // Clearing first makes a retry replace the text instead of appending to it. keyClicks sends
    // real key events, so the box's editing handlers run.
    static void type(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }

    // Members are built in declaration order, and signedIn takes db, so db must stay declared
    // first.
    TestDatabase db;
    SignedIn signedIn{db};
    ScriptedPrompter prompter;
    int userLogsOpened = 0;
    QStringList settingsOpened;
};

// Each approval password is asked of the database: it says how to derive the key and whether the
// key matches, and no statement reads the stored value. Hashed or in the suite's own form; the
// auditor's and the package pass phrase in any letter case, the others exactly; nothing stored
// refuses everything.
TEST_F(ApprovalPrompts, TheDatabaseAnswersOnlyWhetherATypedPasswordMatches)
{
    using core::ApprovalPassword;
    // The table and column where one approval password is kept; the loop below writes each case's
    // stored value there.
    struct Kept {
        const char *table, *column;
    };
    auto where = [](ApprovalPassword which) {
        switch (which) {
        case ApprovalPassword::UserLogs: return Kept{"Patient_Data..tbHospitalInfo", "OPDPassword"};
        case ApprovalPassword::UserSettings: return Kept{"Patient_Data..tbHospitalInfo", "ReceivablePassword"};
        case ApprovalPassword::Auditor: return Kept{"Billing..tbBillPasswords", "Auditor"};
        case ApprovalPassword::PackageEdit: return Kept{"Billing..tbBillPasswords", "PackageEdit"};
        }
        // Keeps every path through the lambda returning a value.
        return Kept{};
    };
    const QString secret = stored(QStringLiteral("Secret1"));
    // The auditor cases below match mixed-case entries against this hash of the capitals, so the
    // typed text must be brought to capitals before the key is derived.
    const QString capitals = stored(QStringLiteral("SECRET1"));
    // The leading space counts: " plovmit" matches and "plovmit" does not, so the phrase is not
    // trimmed.
    const QString phrase = stored(QStringLiteral(" PLOVMIT"));
    struct Case {
        ApprovalPassword which;
        QString stored;  // empty: NULL
        QString typed;
        bool matches;
    };
    // A blank stored value counts as nothing stored, so "   " typed against "   " is refused.
    const Case cases[] = {
        {ApprovalPassword::UserLogs, secret, QStringLiteral("Secret1"), true},
        {ApprovalPassword::UserLogs, secret, QStringLiteral("secret1"), false},
        {ApprovalPassword::UserLogs, secret, QString(), false},
        {ApprovalPassword::UserLogs, QStringLiteral("Secret1"), QStringLiteral("Secret1"), true},  // the suite's own form
        {ApprovalPassword::UserSettings, QStringLiteral("Secret1"), QStringLiteral("SECRET1"), false},
        {ApprovalPassword::UserSettings, QStringLiteral("Secret1"), QStringLiteral("Secret1 "), false},
        {ApprovalPassword::UserSettings, QStringLiteral("Secret1"), QStringLiteral("Secret"), false},
        {ApprovalPassword::UserSettings, secret, QStringLiteral("Secret1"), true},
        {ApprovalPassword::Auditor, capitals, QStringLiteral("sEcReT1"), true},  // the hash holds the capitals
        {ApprovalPassword::Auditor, capitals, QStringLiteral("Secret2"), false},
        {ApprovalPassword::Auditor, QStringLiteral("Secret1"), QStringLiteral("sECRET1"), true},
        {ApprovalPassword::Auditor, QStringLiteral("Secret1"), QStringLiteral("Secret"), false},
        {ApprovalPassword::PackageEdit, phrase, QStringLiteral(" plovmit"), true},
        {ApprovalPassword::PackageEdit, phrase, QStringLiteral("plovmit"), false},
        {ApprovalPassword::PackageEdit, QStringLiteral("Pass9"), QStringLiteral("PASS9"), true},
        // Nothing stored, or blanks: nothing opens, the empty entry included.
        {ApprovalPassword::UserLogs, QString(), QString(), false},
        {ApprovalPassword::UserSettings, QStringLiteral("   "), QStringLiteral("   "), false},
        {ApprovalPassword::Auditor, QStringLiteral(""), QString(), false},
        {ApprovalPassword::PackageEdit, QString(), QStringLiteral("x"), false},
    };
    // The statement log records each statement the connection runs, so the loop can check what a
    // match sends.
    db::Connection &c = signedIn.connection();
    c.setStatementLog(true);
    for (const Case &k : cases) {
        const Kept at = where(k.which);
        // The UPDATE has no WHERE clause; it rewrites the single seeded row. For PackageEdit it
        // also sets a column SetUp left empty.
        c.execute(db::Statement(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(at.table), QLatin1String(at.column)))
                      .value(k.stored.isNull() ? db::SqlValue::null() : db::SqlValue::text(k.stored)));
        // Clearing after the UPDATE leaves only the statements issued by the match in the log.
        c.clearStatementLog();
        const std::optional<bool> answer = core::ApprovalPasswordMatches(k.which, k.typed);
        const std::string what = std::string(at.column) + " / " + k.stored.left(20).toStdString() + " / '" + k.typed.toStdString() + "'";
        // Even with nothing stored, there must be an answer, false, rather than no answer.
        ASSERT_TRUE(answer.has_value()) << what;
        EXPECT_EQ(*answer, k.matches) << what;
        // Two calls, how to derive the key and whether it matches; neither names the column.
        const QStringList log = c.statementLog();
        // Exactly two statements per check, first the derivation, then the comparison. The column
        // is passed as a quoted argument.
        ASSERT_EQ(log.size(), 2) << what;
        EXPECT_TRUE(log[0].contains(QStringLiteral("PasswordSalt '%1'").arg(QLatin1String(at.column)))) << log[0].toStdString();
        EXPECT_TRUE(log[1].contains(QStringLiteral("PasswordMatches '%1', ").arg(QLatin1String(at.column)))) << log[1].toStdString();
        // The derivation's answer holds a count and a salt, never the hash.
        const db::Recordset salt = c.execute(db::Statement(log[0]));
        EXPECT_EQ(salt.fieldCount(), 2);
        // For a value in the suite's own form such as "Secret1" there is no '$', so the hash is
        // empty and the check below passes trivially.
        const QString hash = k.stored.section(u'$', 3);
        for (int i = 0; i < salt.fieldCount(); ++i)
            EXPECT_TRUE(hash.isEmpty() || !salt.value(i).toString().contains(hash)) << what;
        // A wrong entry's key is no copy of the stored value either.
        if (!k.matches && k.stored.startsWith(QStringLiteral("pbkdf2"))) {
            EXPECT_FALSE(log[1].contains(k.stored)) << log[1].toStdString();
        }
    }
}

TEST_F(ApprovalPrompts, UserLogsPasswordIsComparedExactly)
{
    core::frmPassEntry dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Password Entry"));

    // Another letter case is a wrong password: the message, an empty box, the prompt stays.
    type(dlg.txtPassword(), QStringLiteral("userlogs1"));
    // A different letter case alone is refused. The prompt shows "Invalid Password!" under
    // "Critical Error" with the Question icon and empties the box.
    QTest::mouseClick(dlg.cmdOk(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Invalid Password!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Critical Error"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(dlg.txtPassword()->text(), QString());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(userLogsOpened, 0);

    // Enter in the box does what Ok does.
    type(dlg.txtPassword(), QStringLiteral("UserLogs1"));
    // Return in the box accepts just as Ok does, with no further message.
    QTest::keyClick(dlg.txtPassword(), Qt::Key_Return);
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The box is emptied after success too, and the opener runs once.
    EXPECT_EQ(dlg.txtPassword()->text(), QString());
    EXPECT_EQ(userLogsOpened, 1);
}

TEST_F(ApprovalPrompts, UserLogsPromptWithoutSettingsDoesNothingAndCancelOpensNothing)
{
    // With no hospital row at all, Ok neither shows a message nor closes. The prompt stays open
    // silently.
    db.run(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo"));
    core::frmPassEntry dlg;
    dlg.show();
    type(dlg.txtPassword(), QStringLiteral("UserLogs1"));
    QTest::mouseClick(dlg.cmdOk(), Qt::LeftButton);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    // Cancel rejects the dialog and never reaches the opener.
    QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(userLogsOpened, 0);
}

TEST_F(ApprovalPrompts, EmptyStoredPasswordRefusesEveryEntry)
{
    // Null, empty or blank: no typed text opens anything, the empty one included.
    for (const char *value : {"NULL", "''", "'   '"}) {
        // The value is pasted in as an SQL literal, so NULL stays unquoted while the empty and
        // blank values are quoted strings.
        db.run(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET OPDPassword = %1, ReceivablePassword = %1;"
                              "UPDATE Billing.tbBillPasswords SET Auditor = %1;")
                   .arg(QString::fromLatin1(value)));
        // Both the empty entry and the previously right password are tried.
        for (const QString &typed : {QString(), QStringLiteral("UserLogs1")}) {
            core::frmPassEntry logs;
            logs.show();
            type(logs.txtPassword(), typed);
            QTest::mouseClick(logs.cmdOk(), Qt::LeftButton);
            EXPECT_TRUE(logs.isVisible()) << value;

            core::frmUserPassword settings;
            settings.show();
            type(settings.txtPassword(), typed);
            QTest::keyClick(settings.txtPassword(), Qt::Key_Return);
            EXPECT_TRUE(settings.isVisible()) << value;

            core::frmAcctConfirmationPassword confirm;
            confirm.show();
            type(confirm.txtPassword(), typed);
            // The confirmation prompt reports through AccessGranted rather than an opener hook.
            QTest::mouseClick(confirm.cmdOK(), Qt::LeftButton);
            EXPECT_FALSE(confirm.AccessGranted()) << value;
            EXPECT_TRUE(confirm.isVisible()) << value;
        }
    }
    EXPECT_EQ(userLogsOpened, 0);
    EXPECT_TRUE(settingsOpened.isEmpty());
    // 3 stored values × 2 typed entries × 3 prompts = 18 refusals, each raising one message.
    EXPECT_EQ(prompter.messages.size(), 18);
}

TEST_F(ApprovalPrompts, PasswordsInTheSuitesOwnFormAreComparedAsEachPromptDoes)
{
    // Values in the suite's own form, unhashed. Logs and settings compare exactly; confirmation
    // ignores case.
    db.run(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET OPDPassword = 'UserLogs1', ReceivablePassword = 'Receivable1';"
                          "UPDATE Billing.tbBillPasswords SET Auditor = 'Audit1';"));
    core::frmPassEntry logs;
    logs.show();
    type(logs.txtPassword(), QStringLiteral("USERLOGS1"));
    QTest::mouseClick(logs.cmdOk(), Qt::LeftButton);
    EXPECT_TRUE(logs.isVisible());
    type(logs.txtPassword(), QStringLiteral("UserLogs1"));
    QTest::mouseClick(logs.cmdOk(), Qt::LeftButton);
    EXPECT_FALSE(logs.isVisible());
    EXPECT_EQ(userLogsOpened, 1);

    core::frmUserPassword settings;
    settings.show();
    type(settings.txtPassword(), QStringLiteral("receivable1"));
    QTest::keyClick(settings.txtPassword(), Qt::Key_Return);
    EXPECT_TRUE(settings.isVisible());
    type(settings.txtPassword(), QStringLiteral("Receivable1"));
    QTest::keyClick(settings.txtPassword(), Qt::Key_Return);
    EXPECT_FALSE(settings.isVisible());

    core::frmAcctConfirmationPassword confirm;
    confirm.show();
    type(confirm.txtPassword(), QStringLiteral("AUDIT1"));
    QTest::mouseClick(confirm.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(confirm.AccessGranted());
    // Two refusals; the stored value is never part of what was shown.
    EXPECT_EQ(prompter.messages.size(), 2);
    for (const auto &m : prompter.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("UserLogs1")) || m.text.contains(QStringLiteral("Receivable1")));
}

TEST_F(ApprovalPrompts, AccountConfirmationIgnoresCase)
{
    core::frmAcctConfirmationPassword dlg;
    dlg.show();
    // The title label carries two leading spaces.
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("  Password Entry"));

    // Wrong: the message with OK and Cancel; the typed text stays, selected, for another try.
    type(dlg.txtPassword(), QStringLiteral("audit2"));
    // Unlike the other prompts, a wrong entry shows the Information icon with OK and Cancel, and
    // it keeps the typed text selected instead of clearing it.
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Invalid Password!"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(prompter.messages[0].buttons, ui::Buttons::OKCancel);
    EXPECT_FALSE(dlg.AccessGranted());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.txtPassword()->text(), QStringLiteral("audit2"));
    EXPECT_EQ(dlg.txtPassword()->selectedText(), QStringLiteral("audit2"));

    // "aUdIt1" matches the stored "AUDIT1" because case is ignored.
    type(dlg.txtPassword(), QStringLiteral("aUdIt1"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(dlg.AccessGranted());
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ApprovalPrompts, AccountConfirmationStartsClosedAtEveryShowing)
{
    core::frmAcctConfirmationPassword dlg;
    dlg.show();
    type(dlg.txtPassword(), QStringLiteral("AUDIT1"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    ASSERT_TRUE(dlg.AccessGranted());

    // Shown again and closed with the window's close box: a Cancel, not the last opening's grant.
    dlg.show();
    EXPECT_FALSE(dlg.AccessGranted());
    EXPECT_EQ(dlg.txtPassword()->text(), QString());
    // Closing with the close box counts as a Cancel and grants nothing.
    dlg.close();
    EXPECT_FALSE(dlg.AccessGranted());

    // The password changed while the prompt is shown is the one that counts.
    dlg.show();
    // The password is changed after the prompt is shown, so the earlier "AUDIT1" is now refused.
    db.run(QStringLiteral("UPDATE Billing.tbBillPasswords SET Auditor = '%1'").arg(stored(QStringLiteral("AUDIT3"))));
    type(dlg.txtPassword(), QStringLiteral("AUDIT1"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(dlg.AccessGranted());

    // Cancel after a refusal closes the prompt and leaves the grant false.
    QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(dlg.AccessGranted());
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ApprovalPrompts, UserSettingsPasswordIsComparedExactlyAndOpensTheBillingPage)
{
    core::frmUserPassword dlg;
    // PasswordOK is false before and after a successful entry; success shows only as the prompt
    // closing and the opener receiving "BILLING".
    EXPECT_FALSE(dlg.PasswordOK);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("User Settings Password"));

    // Capitals are refused, with "Warning!" as the title and the Critical icon, and the box is
    // emptied.
    type(dlg.txtPassword(), QStringLiteral("RECEIVABLE1"));
    QTest::keyClick(dlg.txtPassword(), Qt::Key_Return);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Invalid Password!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Warning!"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_EQ(dlg.txtPassword()->text(), QString());
    EXPECT_TRUE(dlg.isVisible());

    type(dlg.txtPassword(), QStringLiteral("Receivable1"));
    QTest::keyClick(dlg.txtPassword(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(settingsOpened, QStringList{QStringLiteral("BILLING")});
    EXPECT_FALSE(dlg.PasswordOK);
}

TEST_F(ApprovalPrompts, StoredPasswordIsReadAtTheComparison)
{
    // No copy from start-up: a password changed while the prompt is open is the one that counts.
    core::frmUserPassword dlg;
    dlg.show();
    db.run(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET ReceivablePassword = '%1'").arg(stored(QStringLiteral("Changed1"))));
    // Logging starts after the UPDATE, so only the prompt's own statements are recorded.
    signedIn.connection().setStatementLog(true);
    type(dlg.txtPassword(), QStringLiteral("Receivable1"));
    QTest::keyClick(dlg.txtPassword(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    type(dlg.txtPassword(), QStringLiteral("Changed1"));
    QTest::keyClick(dlg.txtPassword(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    const QStringList log = signedIn.connection().statementLog();
    // Two tries with two statements each, derivation then comparison, make four, and each one goes
    // through the same stored procedure.
    ASSERT_EQ(log.size(), 4);
    for (const QString &text : log)
        EXPECT_TRUE(text.startsWith(QStringLiteral("Patient_Data..sp_Billing_HospitalPassword"))) << text.toStdString();
}

TEST(ApprovalPromptsDemo, TheDemoHospitalsPasswordsOpenTheirPrompts)
{
    // Uses the demo content instead of the fixture's rows, so these entries must match the
    // passwords that content holds.
    TestDatabase db{TestDatabase::Content::Demo};
    SignedIn signedIn{db};
    ScriptedPrompter prompter;
    int opened = 0;
    core::frmPassEntry::setUserLogsOpener([&](const core::UserLogsAccess &) { ++opened; });
    // Both hooks bump one counter, which captures the local by reference.
    core::frmUserPassword::setUserSettingsOpener([&](const QString &) { ++opened; });

    core::frmPassEntry logs;
    logs.show();
    // Fresh dialogs start with empty boxes, so typing needs no clearing.
    QTest::keyClicks(logs.txtPassword(), QStringLiteral("userlogs2026"));
    QTest::mouseClick(logs.cmdOk(), Qt::LeftButton);

    core::frmUserPassword settings;
    settings.show();
    QTest::keyClicks(settings.txtPassword(), QStringLiteral("receivable2026"));
    QTest::keyClick(settings.txtPassword(), Qt::Key_Return);

    core::frmAcctConfirmationPassword confirm;
    confirm.show();
    QTest::keyClicks(confirm.txtPassword(), QStringLiteral("audit2026"));
    QTest::mouseClick(confirm.cmdOK(), Qt::LeftButton);

    // Two openings, logs and settings; the confirmation's success shows only in AccessGranted.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(confirm.AccessGranted());
    EXPECT_TRUE(prompter.messages.isEmpty());
    // There is no fixture TearDown here, so the hooks must be reset by hand before opened goes out
    // of scope.
    core::frmPassEntry::setUserLogsOpener(nullptr);
    core::frmUserPassword::setUserSettingsOpener(nullptr);
}

} // namespace
