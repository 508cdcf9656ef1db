#include "DatabaseSettings.h"

#include "DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace db {

namespace {

[[noreturn]] void refuse(const QString &text) { throw DbError(text + QStringLiteral("\nThe program cannot start.")); }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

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
    if (!qEnvironmentVariableIsEmpty("BILLING_STATION_SETTINGS") && !QFileInfo::exists(path))
        refuse(QStringLiteral("The settings file %1 named by BILLING_STATION_SETTINGS does not exist.").arg(shown(path)));
    return load(path);
}

DatabaseSettings DatabaseSettings::load(const QString &path)
{
    DatabaseSettings s;
    s.folder = defaultFolder();
    if (!QFileInfo::exists(path))
        return s;
    s.file = QFileInfo(path).absoluteFilePath();
    s.createIfMissing = false;
    if (!QFileInfo(path).isReadable() || QFileInfo(path).isDir())
        refuse(QStringLiteral("The settings file %1 cannot be read.").arg(shown(s.file)));
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        refuse(QStringLiteral("The settings file %1 is not a settings file the program can read.").arg(shown(s.file)));
    ini.beginGroup(QStringLiteral("Database"));
    const QString backend = ini.value(QStringLiteral("Backend"), QStringLiteral("embedded")).toString().trimmed();
    if (backend.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::Server;
    else if (backend.compare(QLatin1String("embedded"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::Embedded;
    else
        refuse(QStringLiteral("The settings file %1 names an unknown database backend: Backend=%2\n"
                              "Use Backend=embedded or Backend=server.").arg(shown(s.file), backend));
    const QString folder = ini.value(QStringLiteral("Folder")).toString().trimmed();
    if (!folder.isEmpty())
        s.folder = QDir::isAbsolutePath(folder) ? folder : QFileInfo(path).absoluteDir().filePath(folder);
    s.connectionString = ini.value(QStringLiteral("ConnectionString")).toString();
    if (s.backend == Backend::Embedded && !QFileInfo(s.folder).isDir())
        refuse(QStringLiteral("The database folder %1 named by the settings file %2 does not exist.")
                   .arg(shown(s.folder), shown(s.file)));
    if (s.backend == Backend::Server && s.connectionString.trimmed().isEmpty())
        refuse(QStringLiteral("The settings file %1 names the server backend but gives no ConnectionString.").arg(shown(s.file)));
    static const QRegularExpression password(QStringLiteral("(^|;)\\s*(pwd|password)\\s*="), QRegularExpression::CaseInsensitiveOption);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (s.connectionString.contains(password) && (QFileInfo(path).permissions() & others)) {
        s.warning = QStringLiteral("The settings file %1 holds the database password and other users of this computer can read it. "
                                   "Make it readable by its owner only.")
                        .arg(shown(s.file));
        qWarning("%s", qPrintable(s.warning));
    }
    return s;
}

DatabaseSettings DatabaseSettings::embedded(const QString &folder)
{
    DatabaseSettings s;
    s.folder = folder;
    return s;
}

QString DatabaseSettings::describe() const
{
    const QString what = backend == Backend::Server
                             ? QStringLiteral("the server backend with %1").arg(maskedConnectionString(connectionString))
                             : QStringLiteral("the embedded databases in %1").arg(shown(folder));
    const QString from = file.isEmpty() ? QStringLiteral("no settings file (%1 does not exist)").arg(shown(settingsFilePath()))
                                        : QStringLiteral("the settings file %1").arg(shown(file));
    return what + QStringLiteral(", from ") + from;
}

QString maskedConnectionString(const QString &connectionString)
{
    static const QRegularExpression secret(QStringLiteral("((?:^|;)\\s*(?:PWD|Password)\\s*=\\s*)(\\{[^}]*\\}|[^;]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString masked = connectionString;
    masked.replace(secret, QStringLiteral("\\1****"));
    return masked;
}

} // namespace db
