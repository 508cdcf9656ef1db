/*
 * Reads and writes the program's per-user settings in an INI file under "billing-station" and the
 * given program name, matching section and key without regard to case. A lookup that finds neither
 * gives the default. A save reuses any spelling already stored, syncs at once and throws when the
 * store reports an error.
 */
#include "Registry.h"

#include <QSettings>

#include <stdexcept>

namespace core {

namespace {

// Gives the stored name as it is spelled in the store, for example "settings" for a wanted
// "Settings". When several names differ only in case, the first one listed wins. Gives an empty
// text when none matches.
QString matching(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("billing-station"), appName);
    const QString group = matching(s.childGroups(), section);
    if (group.isEmpty())
        return defaultValue;
    s.beginGroup(group);
    const QString name = matching(s.childKeys(), key);
    return name.isEmpty() ? defaultValue : s.value(name).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("billing-station"), appName);
    // Reusing the stored spelling keeps a save from adding a second group or key that differs only
    // in case. The name as passed is used only when nothing matches.
    QString group = matching(s.childGroups(), section);
    if (group.isEmpty())
        group = section;
    s.beginGroup(group);
    QString name = matching(s.childKeys(), key);
    if (name.isEmpty())
        name = key;
    s.setValue(name, value);
    s.endGroup();
    s.sync();
    if (s.status() != QSettings::NoError)
        throw std::runtime_error("The setting could not be saved.");
}

} // namespace core
