#pragma once
// The per-user settings store: application, section and key, string values.
// Kept in INI files under $XDG_CONFIG_HOME/Brindlow/ (one file per application).

#include <QString>

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Without a key, deletes the whole section.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
