/*
 * Reads the program's database settings from the [Database] section of an ini file and checks them
 * before anything connects, refusing with a DbError whose text says the program cannot start.
 * load() finds the file, parses it with readSection, resolves the folder and time-out, and runs
 * the server connection string through connectionStringFault. The ODBC helpers below build on
 * odbcAttributes, which splits a connection string into positioned attributes.
 * maskedConnectionString hides passwords in messages; odbcServer finds host, instance and port,
 * reading odbc.ini through dsnEntry when only a DSN is named.
 */
#include "DatabaseSettings.h"

#include "DbError.h"
#include "ServerBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include <odbcinst.h>

namespace db {

namespace {

// The longest password SQL Server takes.
constexpr qsizetype kMostPasswordCharacters = 128;

// Every refusal ends with the same closing sentence; being [[noreturn]], a call can end a branch
// that would otherwise fall through.
[[noreturn]] void refuse(const QString &text) { throw DbError(text + QStringLiteral("\nThe program cannot start.")); }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// A value from the settings file as a message shows it: a long one cut, with its length.
QString shownValue(const QString &value)
{
    // A value longer than 200 characters is cut and its full length added: a 250-character folder
    // shows its first 200 characters, then "... (250 characters)".
    constexpr qsizetype kLongest = 200;
    if (value.size() <= kLongest)
        return shown(value);
    return shown(value.left(kLongest)) + QStringLiteral("... (%1 characters)").arg(value.size());
}

// Both names count as a password key, in any case; masking and the fault checks share this test.
bool isPasswordKey(const QString &key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

// A key of a DSN's entry in odbc.ini (the user's, then the system's), as the driver manager finds it.
QString dsnEntry(const QString &dsn, const char *key)
{
    // The value is read into a 512-byte buffer with an empty default, so a missing key and an
    // empty one both come back as an empty string.
    char value[512] = {};
    const QByteArray section = dsn.toUtf8();
    if (SQLGetPrivateProfileString(section.constData(), key, "", value, int(sizeof value), "odbc.ini") <= 0)
        return {};
    return QString::fromUtf8(value).trimmed();
}

// One value of the settings file as written.
struct SettingsValue {
    // The value after unquoting or cutting; readSection lower-cases the key it is stored under.
    QString value;
    bool quoted = false;
    bool blanksAfter = false;  // unquoted, and its line ended in blanks the value lost
};

// One section of the settings file, read as a person writes it: "Key=value" lines, keys and the
// section's name in any case, a line starting with ';' or '#' a comment. A value between double
// quotes is taken whole (\" and \\ inside stand for " and \, every other backslash stays); an
// unquoted ConnectionString runs to the end of its line, its semicolons being what separates its
// attributes; in any other unquoted value a ';' starts a comment.
QHash<QString, SettingsValue> readSection(const QString &path, const QString &section)
{
    // A file that cannot be opened reads as an empty section; load has already refused an
    // unreadable one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A leading byte-order mark is dropped so it does not become part of the first line's key.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QHash<QString, SettingsValue> values;
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Measured before trimming, which would lose them; only an unquoted ConnectionString keeps
        // this, for the trailing-password check in load.
        const bool blanksAtEnd = !line.isEmpty() && line.back().isSpace();
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // Any header switches the state: only one naming the section, in any case, turns it
            // on, and one without a ']' or with an empty name turns it off.
            inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line with nothing before its '=' (equals is 0) or with no '=' at all is skipped, as is
        // every line outside the section.
        if (!inSection || equals <= 0)
            continue;
        // Keys are stored lower-case, so lookups in load use lower-case names; a key given twice
        // keeps its last value, since insert replaces.
        const QString key = line.left(equals).trimmed().toLower();
        SettingsValue v;
        v.value = line.mid(equals + 1).trimmed();
        // Characters are copied up to the first unescaped '"'; anything after it is dropped.
        // Example: "a\"b\\c\d" becomes a"b\c\d.
        if (v.value.startsWith(QLatin1Char('"'))) {
            QString inside;
            for (qsizetype i = 1; i < v.value.size() && v.value[i] != QLatin1Char('"'); ++i) {
                if (v.value[i] == QLatin1Char('\\') && i + 1 < v.value.size()
                    && (v.value[i + 1] == QLatin1Char('"') || v.value[i + 1] == QLatin1Char('\\')))
                    ++i;
                inside += v.value[i];
            }
            v.value = inside;
            v.quoted = true;
        } else if (key != QLatin1String("connectionstring")) {
            // Example: Folder=data ; old folder gives "data".
            v.value = v.value.section(QLatin1Char(';'), 0, 0).trimmed();
        } else {
            v.blanksAfter = blanksAtEnd;
        }
        values.insert(key, v);
    }
    return values;
}

} // namespace

// A non-empty BILLING_STATION_SETTINGS wins; otherwise the file sits in the per-user configuration
// folder.
QString DatabaseSettings::settingsFilePath()
{
    const QString env = qEnvironmentVariable("BILLING_STATION_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("billing-station.ini"));
}

QString DatabaseSettings::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("databases"));
}

DatabaseSettings DatabaseSettings::load()
{
    const QString path = settingsFilePath();
    // A missing file named by the variable is refused, while a missing default file just gives the
    // defaults through load(path).
    if (!qEnvironmentVariableIsEmpty("BILLING_STATION_SETTINGS") && !QFileInfo::exists(path))
        refuse(QStringLiteral("The settings file %1 named by BILLING_STATION_SETTINGS does not exist.").arg(shown(path)));
    return load(path);
}

DatabaseSettings DatabaseSettings::load(const QString &path)
{
    // Defaults first: with no file at the path these are returned unchanged.
    DatabaseSettings s;
    s.folder = defaultFolder();
    if (!QFileInfo::exists(path))
        return s;
    s.file = QFileInfo(path).absoluteFilePath();
    // Once a settings file exists, the database folder is not created for the program.
    s.createIfMissing = false;
    if (!QFileInfo(path).isReadable() || QFileInfo(path).isDir())
        refuse(QStringLiteral("The settings file %1 cannot be read.").arg(shown(s.file)));
    // QSettings serves only to reject a file it cannot parse; the values themselves come from
    // readSection.
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        refuse(QStringLiteral("The settings file %1 is not a settings file the program can read.").arg(shown(s.file)));
    const QHash<QString, SettingsValue> read = readSection(path, QStringLiteral("Database"));
    QHash<QString, QString> values;
    for (auto it = read.begin(); it != read.end(); ++it)
        values.insert(it.key(), it->value);
    // No Backend key means embedded; the two accepted words match in any case.
    const QString backend = values.value(QStringLiteral("backend"), QStringLiteral("embedded"));
    if (backend.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::Server;
    else if (backend.compare(QLatin1String("embedded"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::Embedded;
    else
        refuse(QStringLiteral("The settings file %1 names an unknown database backend: Backend=%2\n"
                              "Use Backend=embedded or Backend=server.").arg(shown(s.file), backend));
    const QString folder = values.value(QStringLiteral("folder"));
    if (!folder.isEmpty())
        s.folder = QDir::isAbsolutePath(folder) ? folder : QFileInfo(path).absoluteDir().filePath(folder);
    s.connectionString = values.value(QStringLiteral("connectionstring"));
    if (values.contains(QStringLiteral("logintimeout"))) {
        bool number = false;
        const QString written = values.value(QStringLiteral("logintimeout"));
        // toInt accepts only a whole number, so "5s" and "" fail, and 0 or a negative number is
        // refused too.
        s.loginTimeout = written.toInt(&number);
        if (!number || s.loginTimeout < 1)
            refuse(QStringLiteral("The settings file %1 gives a login time-out that is not a number of seconds: LoginTimeout=%2\n"
                                  "Write it as LoginTimeout=%3 (seconds).").arg(shown(s.file), written).arg(kDefaultLoginTimeout));
    }
    // The messages are tried from the most telling: a section with nothing readable, no Folder
    // key, a path that is a file, then a path that is absent.
    if (s.backend == Backend::Embedded && !QFileInfo(s.folder).isDir()) {
        if (folder.isEmpty() && read.isEmpty())
            refuse(QStringLiteral("The settings file %1 holds no [Database] settings the program can read, and the default "
                                  "database folder %2 does not exist.\nWrite the folder under [Database] as Folder=<folder>.")
                       .arg(shown(s.file), shown(s.folder)));
        if (folder.isEmpty())
            refuse(QStringLiteral("The settings file %1 names no database folder, and the default database folder %2 does not "
                                  "exist.\nWrite the folder under [Database] as Folder=<folder>.")
                       .arg(shown(s.file), shown(s.folder)));
        if (QFileInfo::exists(s.folder))
            refuse(QStringLiteral("The database folder %1 named by the settings file %2 is a file, not a folder.")
                       .arg(shownValue(s.folder), shown(s.file)));
        refuse(QStringLiteral("The database folder %1 named by the settings file %2 does not exist.")
                   .arg(shownValue(s.folder), shown(s.file)));
    }
    if (s.backend == Backend::Server && s.connectionString.trimmed().isEmpty())
        refuse(QStringLiteral("The settings file %1 names the server backend but gives no ConnectionString.").arg(shown(s.file)));
    if (s.backend == Backend::Server) {
        QString fault = connectionStringFault(s.connectionString);
        // Blanks at the end of an unquoted line are lost; after a password, they may have been part of it.
        const QList<OdbcAttribute> attributes = odbcAttributes(s.connectionString);
        // Example: an unquoted line ConnectionString=Server=h;PWD=abc followed by two blanks loses
        // the blanks to trimming, so it is refused; a braced password is exempt because its end is
        // marked.
        if (fault.isEmpty() && read.value(QStringLiteral("connectionstring")).blanksAfter && !attributes.isEmpty()
            && isPasswordKey(attributes.back().key) && attributes.back().hasValue
            && !attributes.back().value.startsWith(QLatin1Char('{')))
            fault = QStringLiteral("The line of the connection string ends with blanks after the password (%1=): they cannot be "
                                   "told from part of it. Remove them, or put the whole connection string between double quotes "
                                   "to keep them in the password.")
                        .arg(attributes.back().key);
        // The connection string in the message is masked, so the password never reaches the
        // refusal text.
        if (!fault.isEmpty())
            refuse(QStringLiteral("The settings file %1 gives a connection string the driver would not read as written: %2")
                       .arg(shown(s.file), maskedConnectionString(s.connectionString))
                   + QLatin1Char('\n') + fault);
    }
    // Matches PWD= or Password= at the start of the string or after a ';', blanks allowed around
    // the key.
    static const QRegularExpression password(QStringLiteral("(^|;)\\s*(pwd|password)\\s*="), QRegularExpression::CaseInsensitiveOption);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Group- or world-readable permission only sets a warning and logs it; the settings are still
    // returned.
    if (s.connectionString.contains(password) && (QFileInfo(path).permissions() & others)) {
        s.warning = QStringLiteral("The settings file %1 holds the database password and other users of this computer can read it. "
                                   "Make it readable by its owner only.")
                        .arg(shown(s.file));
        qWarning("%s", qPrintable(s.warning));
    }
    return s;
}

// Settings for a given folder without reading any file, every other field at its default.
DatabaseSettings DatabaseSettings::embedded(const QString &folder)
{
    DatabaseSettings s;
    s.folder = folder;
    return s;
}

QString DatabaseSettings::describe() const
{
    QString what = backend == Backend::Server
                       ? QStringLiteral("the server backend with %1").arg(maskedConnectionString(connectionString))
                       : QStringLiteral("the embedded databases in %1").arg(shown(folder));
    // A DSN hides the server behind it: its entry names it where it can.
    if (backend == Backend::Server) {
        // Only a server found through the DSN's odbc.ini entry is added, since a SERVER written in
        // the string is already shown, masked.
        const OdbcServer server = odbcServer(connectionString);
        if (server.fromDsn)
            what += QStringLiteral(" (server %1%2%3)")
                        .arg(server.host, server.instance.isEmpty() ? QString() : QStringLiteral("\\") + server.instance,
                             server.port.isEmpty() ? QString() : QStringLiteral(", port ") + server.port);
    }
    // Names where the settings came from, including the path that was looked for when no file
    // existed.
    const QString from = file.isEmpty() ? QStringLiteral("no settings file (%1 does not exist)").arg(shown(settingsFilePath()))
                                        : QStringLiteral("the settings file %1").arg(shown(file));
    return what + QStringLiteral(", from ") + from;
}

// Splits at each ';' outside a braced value. Example: Server=h;PWD={a;b};Trusted gives Server with
// value h, PWD with value {a;b}, and Trusted with hasValue false. The key is trimmed; valueBegin
// and valueEnd are positions in the string, used by masking and fault checks.
QList<OdbcAttribute> odbcAttributes(const QString &connectionString)
{
    QList<OdbcAttribute> attributes;
    const qsizetype size = connectionString.size();
    qsizetype at = 0;
    while (at < size) {
        OdbcAttribute a;
        const qsizetype start = at;
        while (at < size && connectionString[at] != QLatin1Char('=') && connectionString[at] != QLatin1Char(';'))
            ++at;
        a.key = connectionString.mid(start, at - start).trimmed();
        if (at < size && connectionString[at] == QLatin1Char('=')) {
            a.hasValue = true;
            a.valueBegin = ++at;
            // Blanks before a '{' are skipped to find the brace, yet they stay in the value.
            qsizetype open = at;
            while (open < size && connectionString[open] == QLatin1Char(' '))
                ++open;
            if (open < size && connectionString[open] == QLatin1Char('{')) {
                // To the '}' that is not doubled, then on to the ';'.
                at = open + 1;
                // A "}}" is stepped over as one escaped brace; the first single '}' ends the
                // braced part, and any text after it up to the ';' still joins the value.
                while (at < size) {
                    if (connectionString[at] == QLatin1Char('}')) {
                        if (at + 1 < size && connectionString[at + 1] == QLatin1Char('}')) {
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    ++at;
                }
            }
            while (at < size && connectionString[at] != QLatin1Char(';'))
                ++at;
            a.valueEnd = at;
            a.value = connectionString.mid(a.valueBegin, a.valueEnd - a.valueBegin);
        }
        a.text = connectionString.mid(start, at - start);
        attributes << a;
        // Steps past the ';', so a trailing ';' adds no empty attribute, while ";;" yields one
        // with an empty key.
        ++at;  // the ';'
    }
    return attributes;
}

// An unbraced value is only trimmed; a braced one runs to its first undoubled '}' with each "}}"
// made one '}', or to the end when unclosed. Example: {a}}b}x gives a}b.
QString odbcValue(const OdbcAttribute &attribute)
{
    const QString value = attribute.value.trimmed();
    if (!value.startsWith(QLatin1Char('{')))
        return value;
    QString inner = value.mid(1);
    const qsizetype close = [&] {
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('}')) {
                if (i + 1 < inner.size() && inner[i + 1] == QLatin1Char('}')) {
                    ++i;
                    continue;
                }
                return i;
            }
        }
        return inner.size();
    }();
    return inner.left(close).replace(QLatin1String("}}"), QLatin1String("}"));
}

// The last SERVER or Address attribute wins. fromDsn is set only when the server itself came from
// the DSN's entry.
OdbcServer odbcServer(const QString &connectionString)
{
    OdbcServer server;
    QString written;
    QString dsn;
    for (const OdbcAttribute &a : odbcAttributes(connectionString)) {
        if (a.key.compare(QLatin1String("SERVER"), Qt::CaseInsensitive) == 0 || a.key.compare(QLatin1String("Address"), Qt::CaseInsensitive) == 0)
            written = odbcValue(a);
        else if (a.key.compare(QLatin1String("PORT"), Qt::CaseInsensitive) == 0)
            server.port = odbcValue(a);
        else if (a.key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            dsn = odbcValue(a);
    }
    if (written.isEmpty() && !dsn.isEmpty()) {
        written = dsnEntry(dsn, "Server");
        if (written.isEmpty())
            written = dsnEntry(dsn, "Address");
        // A PORT written in the string takes precedence over the DSN's.
        if (server.port.isEmpty())
            server.port = dsnEntry(dsn, "Port");
        server.fromDsn = !written.isEmpty();
    }
    // host\instance, or host,port.
    const qsizetype slash = written.indexOf(QLatin1Char('\\'));
    const qsizetype comma = written.indexOf(QLatin1Char(','));
    // Example: host\inst,1433 gives port 1433 (unless one was already found), instance inst and
    // host host. In host,1433\x the slash lies past the comma, so no instance is taken.
    if (comma >= 0) {
        if (server.port.isEmpty())
            server.port = written.mid(comma + 1).trimmed();
        written.truncate(comma);
    }
    if (slash >= 0 && (comma < 0 || slash < comma)) {
        server.instance = written.mid(slash + 1).trimmed();
        written.truncate(slash);
    }
    server.host = written.trimmed();
    return server;
}

QString maskedConnectionString(const QString &connectionString)
{
    // The stretches to mask, in the string as written, joined where they overlap.
    QList<std::pair<qsizetype, qsizetype>> hidden;
    for (const OdbcAttribute &a : odbcAttributes(connectionString)) {
        if (!a.hasValue || !isPasswordKey(a.key))
            continue;
        // The mask starts after the value's leading blanks, which stay visible.
        qsizetype begin = a.valueBegin;
        while (begin < a.valueEnd && connectionString[begin] == QLatin1Char(' '))
            ++begin;
        const bool braced = begin < a.valueEnd && connectionString[begin] == QLatin1Char('{');
        // Where an unbraced password was meant to end cannot be told (a ';' in it ends it for the
        // driver, the rest reading as attributes): everything after it is masked with it. A braced
        // one runs to its closing brace, or, as FreeTDS reads it, to the first "};" after its '{'.
        qsizetype end = connectionString.size();
        if (braced) {
            const qsizetype closing = connectionString.indexOf(QLatin1String("};"), begin + 1);
            // closing + 1 is the ';' of "};", so the mask runs through the '}' and keeps the ';'.
            // Example: PWD={x};Server=h gives PWD=****;Server=h, while an unbraced
            // PWD=a;b;Database=d masks everything after PWD=.
            end = std::max(a.valueEnd, closing < 0 ? connectionString.size() : closing + 1);
        }
        hidden.append({begin, end});
    }
    // Sorted by start: a stretch inside an earlier one is skipped, and one starting inside but
    // ending later only moves the end, so overlaps print one "****".
    std::sort(hidden.begin(), hidden.end());
    QString masked;
    qsizetype at = 0;
    for (const auto &[begin, end] : hidden) {
        if (end <= at)
            continue;
        if (begin >= at) {
            masked += QStringView(connectionString).mid(at, begin - at);
            masked += QLatin1String("****");
        }
        at = end;
    }
    masked += QStringView(connectionString).mid(at);
    return masked;
}

// Returns the first fault found in the order checked below, or an empty string when the driver
// would read the string as written; attributes without '=' are checked only as the tail of a
// password.
QString connectionStringFault(const QString &connectionString)
{
    const QList<OdbcAttribute> attributes = odbcAttributes(connectionString);
    QSet<QString> given;
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const OdbcAttribute &a = attributes[i];
        if (!a.hasValue)
            continue;
        // FreeTDS knows a key only as written up to its '=', and takes the last of two.
        // A key the driver never reads is named as such first, blanks or not: no advice leads to it.
        if (a.key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("The driver (FreeTDS) does not read %1=: it would log in with no password. Write the password "
                                  "as PWD=...")
                .arg(a.key);
        // a.key is trimmed, so the key has to be taken again from the raw text to see blanks
        // before '='.
        const QString keyWritten = a.text.left(a.text.indexOf(QLatin1Char('=')));
        if (!keyWritten.isEmpty() && keyWritten.back().isSpace())
            return QStringLiteral("The attribute %1 has blanks before its '=': the driver would not know it and would go on "
                                  "without it. Write %1= with nothing between the key and the '='.")
                .arg(a.key);
        // Duplicates are found case-insensitively: Server= and SERVER= count as one key given
        // twice.
        if (given.contains(a.key.toUpper()))
            return QStringLiteral("The attribute %1= is given twice: the driver would take the last one only. Give it once.").arg(a.key);
        given.insert(a.key.toUpper());
        const QString value = a.value;
        const QString trimmed = value.trimmed();
        if (trimmed.startsWith(QLatin1Char('{'))) {
            // FreeTDS reads a braced value only from a '{' right after the '=', and on to the first
            // "};" (or the end): it neither un-doubles "}}" nor stops at a '}' followed by blanks.
            if (!value.startsWith(QLatin1Char('{')))
                return QStringLiteral("The value of %1= has blanks before its '{': the driver would take them and the braces as "
                                      "part of it. Write the brace right after the '=': %1={...}")
                    .arg(a.key);
            // The first '}' after the opening one: its index, -2 when it is doubled, -1 when there
            // is none.
            const qsizetype close = [&] {
                for (qsizetype k = 1; k < value.size(); ++k) {
                    if (value[k] != QLatin1Char('}'))
                        continue;
                    if (k + 1 < value.size() && value[k + 1] == QLatin1Char('}'))
                        return qsizetype(-2);  // a doubled '}'
                    return k;
                }
                return qsizetype(-1);
            }();
            if (close > 0 && close + 1 < value.size() && value.mid(close + 1).trimmed().isEmpty())
                return QStringLiteral("The value of %1={...} has blanks after its closing brace: the driver would read on past "
                                      "it. Write the ';' right after the '}'.")
                    .arg(a.key);
            // Text after the closing brace, with no '}' further on: a value that only starts with one.
            if (close > 0 && close + 1 < value.size() && !connectionString.mid(a.valueBegin + close + 1).contains(QLatin1Char('}')))
                return QStringLiteral("The value of %1= goes on after the '}' that closes its opening brace: the driver reads a "
                                      "value starting with '{' as one between braces and would not read it as written. A value "
                                      "starting with '{' ends with its '}', right before the ';': %1={...}, with no '}' inside.")
                    .arg(a.key);
            // Reached with more text after the first '}', a later '}' somewhere past it: a brace
            // inside the value.
            if (close == -2 || (close > 0 && close + 1 < value.size()))
                return QStringLiteral("The value of %1= holds a '}' inside its braces, which the FreeTDS driver does not read as "
                                      "written (it reads no '}}' as one '}'). A value between braces cannot hold a '}': change it "
                                      "to one without.")
                    .arg(a.key);
            if (close < 0)
                return QStringLiteral("The value of %1= opens a brace it never closes: write it as %1={...}").arg(a.key);
        } else if (isPasswordKey(a.key) && i + 1 < attributes.size() && !attributes[i + 1].hasValue
                   && !attributes[i + 1].text.trimmed().isEmpty()) {
            return QStringLiteral("The password (%1=) holds a ';', where the ODBC driver would end it. "
                                  "Put the password between braces: %1={...}")
                .arg(a.key);
        }
        if (isPasswordKey(a.key)) {
            // A braced password's length is that of its content without braces, so PWD={x} counts
            // one character.
            const qsizetype length = value.startsWith(QLatin1Char('{')) ? odbcValue(a).size() : value.size();
            if (length > kMostPasswordCharacters)
                return QStringLiteral("The password (%1=) is %2 characters long: SQL Server takes at most %3, and the driver would "
                                      "cut it. Give the login a shorter password.")
                    .arg(a.key)
                    .arg(length)
                    .arg(kMostPasswordCharacters);
        }
    }
    // Qt's ODBC driver reads a string holding ".dsn" as a file DSN's: unless it names one, it cannot be
    // handed on as written.
    if (ServerBackend::qtDatabaseName(connectionString).isEmpty()) {
        for (const OdbcAttribute &a : attributes) {
            if (!a.text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
                continue;
            if (isPasswordKey(a.key))
                return QStringLiteral("The password (%1=) holds \".dsn\", which the ODBC layer reads as the name of a file DSN: "
                                      "the program cannot pass it on as written. Give the login a password without \".dsn\".")
                    .arg(a.key);
            // An attribute with no key is named by its whole text.
            return QStringLiteral("The attribute %1 holds \".dsn\", which the ODBC layer reads as the name of a file DSN: the "
                                  "string cannot be passed on as written. Name the server by its address, or define a DSN in "
                                  "odbc.ini and write ConnectionString=DSN=name.")
                .arg(a.key.isEmpty() ? a.text : a.key + QLatin1Char('='));
        }
    }
    return {};
}

} // namespace db
