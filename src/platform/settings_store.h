#pragma once

#include <QMap>
#include <QString>

// Per-user settings under a key named after the running program's file name.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) const = 0;
  virtual void SaveSetting(const QString& section, const QString& key, const QString& value) = 0;
};

// QSettings in the user's configuration folder: one store per program name,
// so the two programs keep their settings apart.
class QtSettingsStore : public SettingsStore {
 public:
  explicit QtSettingsStore(QString programName);
  QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) const override;
  void SaveSetting(const QString& section, const QString& key, const QString& value) override;

 private:
  QString programName_;
};

// In memory, for tests.
class MemorySettingsStore : public SettingsStore {
 public:
  QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) const override;
  void SaveSetting(const QString& section, const QString& key, const QString& value) override;
  QMap<QString, QString> values;  // "section/key" -> value
  int writes = 0;
};
