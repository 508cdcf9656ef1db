#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace db {
class Connection;
struct DatabaseSettings;
}

namespace core {

// Owns the companion objects that start-up creates; the module-wide pointers refer into it.
class Session {
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // True when start-up ended on a failure (settings refused, no connection, three wrong
    // passwords, no login user, hospital settings missing) rather than by the user giving up.
    bool failed() const { return m_failed; }

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    bool m_failed = false;
    friend bool Main(Session &, const std::function<void()> &);
};

// Start-up: logs the user in, tunes the connection, loads the hospital settings and the printer
// choice into the module-wide state, connects the companion components, opens the login-log row and
// shows the main window through showMainWindow. False when start-up ended (login refused or given
// up, the patient search not ready, the hospital settings missing): nothing was written then.
bool Main(Session &session, const std::function<void()> &showMainWindow);

// Opens the databases the settings name. Only the default embedded folder without a settings file is
// created when absent; any other must exist. A failure is a DbError that says what was tried (backend,
// folder or DSN, settings file) before the database's own words.
std::unique_ptr<db::Connection> OpenDatabases(const db::DatabaseSettings &settings);

// Reads the hospital settings row into the module-wide state. Throws with a clear message when the
// row is missing or a required setting is empty.
void LoadHospitalInfo(db::Connection &connection);

// Where the report-definition files are: the report engine's folder (REPORTS beside the program, or
// the folder named by BILLING_REPORTS_DIR).
QString DefaultReportsPath();

} // namespace core
