#include "DatabaseSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace db {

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

DatabaseSettings DatabaseSettings::load() { return load(settingsFilePath()); }

DatabaseSettings DatabaseSettings::load(const QString &path)
{
    DatabaseSettings s;
    s.folder = defaultFolder();
    if (!QFileInfo::exists(path))
        return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    const QString backend = ini.value(QStringLiteral("Backend"), QStringLiteral("embedded")).toString().trimmed();
    s.backend = backend.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0 ? Backend::Server : Backend::Embedded;
    const QString folder = ini.value(QStringLiteral("Folder")).toString().trimmed();
    if (!folder.isEmpty())
        s.folder = QDir::isAbsolutePath(folder) ? folder : QFileInfo(path).absoluteDir().filePath(folder);
    s.connectionString = ini.value(QStringLiteral("ConnectionString")).toString();
    static const QRegularExpression password(QStringLiteral("(^|;)\\s*(pwd|password)\\s*="), QRegularExpression::CaseInsensitiveOption);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (s.connectionString.contains(password) && (QFileInfo(path).permissions() & others)) {
        s.warning = QStringLiteral("The settings file %1 holds the database password and other users of this computer can read it. "
                                   "Make it readable by its owner only.")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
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

} // namespace db
