#pragma once

#include <QString>

namespace db {

// Which database the program opens. Read from one settings file:
//
//   [Database]
//   Backend=embedded            ; or server
//   Folder=/path/to/folder      ; embedded: the folder of the six database files
//   ConnectionString=DSN=...    ; server: an ODBC connection string
//
// The file is the one named by BILLING_STATION_SETTINGS, else billing-station.ini in the user's
// configuration folder. With no file at that default place, the embedded folder lives in the user's
// data folder and is created when absent; a settings file always names databases that exist.
struct DatabaseSettings {
    enum class Backend { Embedded, Server };

    Backend backend = Backend::Embedded;
    QString folder;
    QString connectionString;
    QString file;                 // the settings file read; empty when there was none
    bool createIfMissing = true;  // only the default folder without a settings file is created
    // Set when the settings file holds a password (in the connection string) and other users of
    // the computer can read it: names the file and says what to do.
    QString warning;

    static QString settingsFilePath();
    static QString defaultFolder();
    // Read and checked: a named settings file that is missing or unreadable, an unknown Backend, an
    // embedded Folder that does not exist or a server without a ConnectionString is refused with a
    // DbError that names the settings file and the bad value.
    static DatabaseSettings load();
    static DatabaseSettings load(const QString &path);
    static DatabaseSettings embedded(const QString &folder);

    // What was tried, for messages: the backend with its folder or DSN, and the settings file. A
    // password in the connection string is never shown.
    QString describe() const;
};

// The connection string with the values of its password keys masked.
QString maskedConnectionString(const QString &connectionString);

} // namespace db
