#pragma once

#include "computations/Registration.h"
#include "core/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace computations_test {

// The demo hospital with its supervisor (E1001) logged in, the computation windows registered and
// every message box scripted.
struct ComputationsFixture : ::testing::Test {
    testing_support::DemoSession session;
    testing_support::ScriptedPrompter prompter;

    ComputationsFixture()
    {
        computations::registerWindows();
        session.connection().setStatementLog(true);
    }

    db::Connection &db() { return session.connection(); }
    db::Recordset query(const QString &sql) { return db().execute(db::Statement(sql)); }
    void run(const QString &sql) { db().execute(db::Statement(sql)); }
    // SQLite text as it stands, for fixtures the statement adapter does not speak (triggers).
    void runNative(const QString &script) { static_cast<db::EmbeddedBackend &>(db().backend()).run(script, {}); }

    // The statements run so far that begin with the given text.
    QStringList sent(const QString &prefix) const
    {
        QStringList out;
        for (const QString &s : const_cast<ComputationsFixture *>(this)->session.connection().statementLog())
            if (s.startsWith(prefix, Qt::CaseInsensitive))
                out << s;
        return out;
    }

    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget *w, const char *name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
    static QString text(QWidget *w, const char *name) { return child<QLineEdit>(w, name)->text(); }
};

} // namespace computations_test
