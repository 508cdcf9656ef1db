#include "ReportsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sys/stat.h>

namespace reportengine {

QString reportsFolder()
{
    const QString overridden = qEnvironmentVariable("BILLING_REPORTS_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("REPORTS"));
}

namespace {

FileStamp stampOf(const struct stat &file)
{
    return FileStamp{qint64(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec, qint64(file.st_size)};
}

// The folder's path with its links resolved, kept for the last folder asked about: a print looks
// its report up every time.
QString canonicalFolderOf(const QString &absolute)
{
    static QMutex mutex;
    static QString lastAbsolute, lastCanonical;
    QMutexLocker lock(&mutex);
    if (absolute != lastAbsolute || lastCanonical.isEmpty()) {
        lastAbsolute = absolute;
        lastCanonical = QFileInfo(absolute).canonicalFilePath();
    }
    return lastCanonical;
}

} // namespace

QString findReportFile(const QString &file, FileStamp *stamp)
{
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir folder(reportsFolder());
    const QString canonicalFolder = canonicalFolderOf(folder.absolutePath());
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
    const QString direct = QDir(canonicalFolder).filePath(name);
    // A plain file named in the folder's own path needs no further look: it lies in the folder. One
    // look at the name itself tells (a print looks its report up every time).
    struct stat own;
    if (::lstat(QFile::encodeName(direct).constData(), &own) == 0 && S_ISREG(own.st_mode)) {
        if (stamp)
            *stamp = stampOf(own);
        return direct;
    }
    if (QFileInfo(direct).isFile()) {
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

FileStamp fileStamp(const QString &path)
{
    struct stat file;
    return ::stat(QFile::encodeName(path).constData(), &file) == 0 ? stampOf(file) : FileStamp();
}

} // namespace reportengine
