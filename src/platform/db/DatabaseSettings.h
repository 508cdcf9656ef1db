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
// configuration folder. With no file, the embedded folder lives in the user's data folder.
struct DatabaseSettings {
    enum class Backend { Embedded, Server };

    Backend backend = Backend::Embedded;
    QString folder;
    QString connectionString;
    // Set when the settings file holds a password (in the connection string) and other users of
    // the computer can read it: names the file and says what to do.
    QString warning;

    static QString settingsFilePath();
    static QString defaultFolder();
    static DatabaseSettings load();
    static DatabaseSettings load(const QString &path);
    static DatabaseSettings embedded(const QString &folder);
};

} // namespace db
