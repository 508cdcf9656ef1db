#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <unistd.h>

namespace testing_support {

// Every file of a folder and its bytes, to compare before and after.
inline QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

// The descriptors this process holds open on files in a folder (removed files too).
inline QStringList openIn(const QString &folder)
{
    const QString inFolder = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (const QString target = fd.symLinkTarget(); target.startsWith(inFolder))
            open << target;
    return open;
}

// A folder in which no file can be made while its files can still be written: without write
// permission, or (for root, whom permissions do not stop) immutable. False when this system
// cannot do it.
inline bool makeFolderUnwritable(const QString &folder, bool on)
{
    if (::getuid() != 0)
        return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                 | (on ? QFileDevice::Permissions() : QFileDevice::WriteOwner));
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder});
    return chattr.waitForFinished(5000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
}

} // namespace testing_support
