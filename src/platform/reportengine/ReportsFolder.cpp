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
    const QDir folder(reportsFolder());
    const QString canonicalFolder = QFileInfo(folder.absolutePath()).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return {};
    QFileInfo info(path);
    if (info.isAbsolute() && !file.startsWith(QLatin1Char('\\'))) {
        // A full path is taken only when it names the report folder itself (the callers write the
        // folder before the name); any other folder is refused.
        if (QFileInfo(info.absolutePath()).canonicalFilePath() != canonicalFolder)
            return {};
        path = info.fileName();
    } else {
        // A bare name, as the callers write it after the report folder ("\SOA.rpt"): no folders.
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (path.contains(QLatin1Char('/')))
            return {};
    }
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    QString found;
    if (QFileInfo(folder.filePath(name)).isFile()) {
        found = folder.filePath(name);
    } else {
        const QStringList entries = folder.entryList(QDir::Files, QDir::Name);
        for (const QString &entry : entries)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                found = folder.filePath(entry);
    }
    // A link that leads out of the report folder is refused too.
    if (found.isEmpty() || QFileInfo(QFileInfo(found).canonicalFilePath()).absolutePath() != canonicalFolder)
        return {};
    return found;
}

} // namespace reportengine
