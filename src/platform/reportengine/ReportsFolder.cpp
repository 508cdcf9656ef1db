#include "ReportsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace reportengine {

QString reportsFolder()
{
    const QString overridden = qEnvironmentVariable("BILLING_REPORTS_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("REPORTS"));
}

QString findReportFile(const QString &file)
{
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFileInfo info(path);
    QDir folder;
    if (info.isAbsolute() && !file.startsWith(QLatin1Char('\\'))) {
        folder = info.dir();
    } else {
        // A bare name, as the callers write it after the report folder ("\SOA.rpt"): no folders.
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (path.contains(QLatin1Char('/')))
            return {};
        folder = QDir(reportsFolder());
    }
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    const QStringList entries = folder.entryList(QDir::Files, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

} // namespace reportengine
