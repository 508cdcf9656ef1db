#pragma once

#include <QString>

namespace core {

// The per-user settings store that stands for the registry: values kept under the program's title,
// by section and name, both matched without regard to case.
QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);

} // namespace core
