/*
 * Keeps string settings under a "section/key" path, either in an INI file in the user's scope,
 * named by the program name as both organization and application, or in a plain map for tests.
 */
#include "platform/settings_store.h"

#include <QSettings>

QtSettingsStore::QtSettingsStore(QString programName) : programName_(std::move(programName)) {}

QString QtSettingsStore::GetSetting(const QString& section, const QString& key, const QString& defaultValue) const {
  const QSettings s(QSettings::IniFormat, QSettings::UserScope, programName_, programName_);
  // A stored value comes back as text; a key never saved gives defaultValue.
  return s.value(section + QLatin1Char('/') + key, defaultValue).toString();
}

void QtSettingsStore::SaveSetting(const QString& section, const QString& key, const QString& value) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, programName_, programName_);
  s.setValue(section + QLatin1Char('/') + key, value);
}

QString MemorySettingsStore::GetSetting(const QString& section, const QString& key, const QString& defaultValue) const {
  return values.value(section + QLatin1Char('/') + key, defaultValue);
}

void MemorySettingsStore::SaveSetting(const QString& section, const QString& key, const QString& value) {
  values.insert(section + QLatin1Char('/') + key, value);
  // Counts every save, even one that repeats the stored value, so tests can check how many writes
  // happened.
  ++writes;
}
