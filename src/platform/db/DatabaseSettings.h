#pragma once

#include <QList>
#include <QString>

namespace db {

// Which database the program opens. Read from one settings file:
//
//   [Database]
//   Backend=embedded            ; or server
//   Folder=/path/to/folder      ; embedded: the folder of the six database files
//   ConnectionString=DSN=HospitalSQL;UID=billing;PWD=...
//   LoginTimeout=15             ; server: seconds to wait for the server's answer at login
//
// The connection string is an ODBC one and runs to the end of its line, semicolons and all (it may
// be put between double quotes too); on other lines a ';' starts a comment.
//
// The file is the one named by BILLING_STATION_SETTINGS, else billing-station.ini in the user's
// configuration folder. With no file at that default place, the embedded folder lives in the user's
// data folder and is created when absent; a settings file always names databases that exist.
struct DatabaseSettings {
    enum class Backend { Embedded, Server };
    static constexpr int kDefaultLoginTimeout = 15;

    Backend backend = Backend::Embedded;
    QString folder;
    QString connectionString;
    int loginTimeout = kDefaultLoginTimeout;
    QString file;                 // the settings file read; empty when there was none
    bool createIfMissing = true;  // only the default folder without a settings file is created
    // Set when the settings file holds a password (in the connection string) and other users of
    // the computer can read it: names the file and says what to do.
    QString warning;

    static QString settingsFilePath();
    static QString defaultFolder();
    // Read and checked: a named settings file that is missing or unreadable, an unknown Backend, an
    // embedded Folder that does not exist, a server without a ConnectionString or a LoginTimeout
    // that is not a number of seconds is refused with a DbError that names the settings file and
    // the bad value.
    static DatabaseSettings load();
    static DatabaseSettings load(const QString &path);
    static DatabaseSettings embedded(const QString &folder);

    // What was tried, for messages: the backend with its folder or DSN, and the settings file. A
    // password in the connection string is never shown.
    QString describe() const;
};

// One attribute of an ODBC connection string as the driver reads it: KEY=value up to the next ';',
// or KEY={value} where '}}' stands for '}' and a ';' is part of the value.
struct OdbcAttribute {
    QString text;   // as written, without the ';' that ends it
    QString key;    // trimmed; the whole text when it holds no '='
    QString value;  // as written after the '=', braces and all; empty without '='
    bool hasValue = false;
    qsizetype valueBegin = 0;  // where the value starts in the connection string
    qsizetype valueEnd = 0;
};
QList<OdbcAttribute> odbcAttributes(const QString &connectionString);
// The value the driver is given: a braced value without its braces, '}}' made '}'.
QString odbcValue(const OdbcAttribute &attribute);

// Where a connection string leads, as far as it or the DSN it names (odbc.ini's Server and Port)
// tells: the server's host, its named instance (SERVER=host\instance) and its port; empty where
// nothing tells.
struct OdbcServer {
    QString host;
    QString instance;
    QString port;
    bool fromDsn = false;  // read from the DSN's entry, not from the string
};
OdbcServer odbcServer(const QString &connectionString);

// The connection string with the whole value of each password key masked: a braced one as far as
// any driver reads it (to its closing brace, or to the first "};"), an unbraced one with all that
// follows it (where it was meant to end cannot be told).
QString maskedConnectionString(const QString &connectionString);

// Empty, or why the driver (FreeTDS) would not read the connection string as written: a key with
// blanks before its '=' (the driver knows it not), Password= (it reads PWD= only), a key given twice
// (it takes the last), a password over 128 characters (it cuts it) or holding ".dsn" where no FILEDSN=
// is named (Qt's ODBC driver would read the string as a file DSN's); a ';' in an unbraced password
// ends it there, the rest becoming an attribute of its own; a braced value is read from a '{' right
// after the '=' to the first "};", so blanks before the '{' or after the '}', a '}' inside (FreeTDS
// reads no "}}" as '}'), text after the closing '}' or a brace never closed change it.
QString connectionStringFault(const QString &connectionString);

} // namespace db
