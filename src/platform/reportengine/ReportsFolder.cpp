#include "ReportsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <optional>

#include <sys/stat.h>

namespace reportengine {

QString reportsFolder()
{
    // Worked out once for each value of the setting: a print looks its report up every time. A
    // relative setting follows the current folder, so it is worked out every time.
    static QMutex mutex;
    static std::optional<QByteArray> lastSetting;
    static QString lastFolder;
    const QByteArray setting = qgetenv("BILLING_REPORTS_DIR");
    QMutexLocker lock(&mutex);
    if (lastSetting && *lastSetting == setting)
        return lastFolder;
    const QString overridden = QString::fromLocal8Bit(setting);
    if (overridden.isEmpty()) {
        lastFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("REPORTS"));
    } else {
        lastFolder = QDir::cleanPath(QDir(overridden).absolutePath());
        if (QDir::isRelativePath(overridden)) {
            lastSetting.reset();
            return lastFolder;
        }
    }
    lastSetting = setting;
    return lastFolder;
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

// The file's name in the report folder, as a caller names it: a bare name (bare set) or a full path
// into the folder; none for any name that leads elsewhere.
QString nameInFolder(const QString &file, const QString &canonicalFolder, bool &bare)
{
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bare = false;
    if (path.startsWith(QLatin1Char('/')) && !file.startsWith(QLatin1Char('\\'))) {
        // A full path is taken only when it names the report folder itself (the callers write the
        // folder before the name); any other folder is refused.
        const QFileInfo info(path);
        if (QFileInfo(info.absolutePath()).canonicalFilePath() != canonicalFolder)
            return {};
        path = info.fileName();
    } else {
        // A bare name, as the callers write it after the report folder ("\SOA.rpt"): no folders.
        bare = true;
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (path.contains(QLatin1Char('/')))
            return {};
    }
    if (path == QLatin1String(".") || path == QLatin1String(".."))
        return {};
    return path;
}

// A name looked up: the folder, the name there and the path it names.
struct Lookup {
    QString folder;
    QString name;
    QString path;
    QByteArray encoded;
};

// The bare names found as plain files in the folder, by the name as the caller wrote it: a print
// looks its report up every time. More names than the program has reports empty the table.
QMutex keptMutex;
QHash<QString, Lookup> kept;
constexpr qsizetype kKeptNames = 1024;

} // namespace

QString findReportFile(const QString &file, FileStamp *stamp)
{
    const QString folderPath = reportsFolder();
    const QString canonicalFolder = canonicalFolderOf(folderPath);
    if (canonicalFolder.isEmpty())
        return {};
    Lookup named;
    {
        QMutexLocker lock(&keptMutex);
        const auto found = kept.constFind(file);
        if (found != kept.cend() && found->folder == canonicalFolder)
            named = *found;
    }
    bool bare = false;
    if (named.path.isEmpty()) {
        const QString name = nameInFolder(file, canonicalFolder, bare);
        if (name.isEmpty())
            return {};
        const QString direct = canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder + name : canonicalFolder + QLatin1Char('/') + name;
        named = Lookup{canonicalFolder, name, direct, QFile::encodeName(direct)};
    }
    // A plain file named in the folder's own path needs no further look: it lies in the folder. One
    // look at the name itself tells (a print looks its report up every time).
    struct stat own;
    if (::lstat(named.encoded.constData(), &own) == 0 && S_ISREG(own.st_mode)) {
        if (stamp)
            *stamp = stampOf(own);
        if (bare) {
            QMutexLocker lock(&keptMutex);
            if (kept.size() >= kKeptNames)
                kept.clear();
            kept.insert(file, named);
        }
        return named.path;
    }
    const QDir folder(folderPath);
    QString found;
    if (QFileInfo(named.path).isFile()) {
        found = folder.filePath(named.name);
    } else {
        const QStringList entries = folder.entryList(QDir::Files, QDir::Name);
        for (const QString &entry : entries)
            if (entry.compare(named.name, Qt::CaseInsensitive) == 0)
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
