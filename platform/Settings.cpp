#include "Settings.h"

#include "Folders.h"

#include <QDir>
#include <QSettings>

namespace {

// The INI file of one application. Built from the environment on every call:
// QSettings caches its own default locations for the whole process, and the
// tests give each case a home of its own.
QString SettingsPath(const QString& appName)
{
    return UserConfigFolder() + QLatin1Char('/') + appName + QStringLiteral(".ini");
}

} // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    if (section.isEmpty() || key.isEmpty())
        return defaultValue;
    QSettings settings(SettingsPath(appName), QSettings::IniFormat);
    settings.beginGroup(section);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return defaultValue;
    return value.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return;
    QSettings settings(SettingsPath(appName), QSettings::IniFormat);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    if (section.isEmpty())
        return;
    QSettings settings(SettingsPath(appName), QSettings::IniFormat);
    if (key.isEmpty()) {
        settings.remove(section);   // the group and every key in it
    } else {
        settings.beginGroup(section);
        settings.remove(key);
        settings.endGroup();
    }
    settings.sync();
}
