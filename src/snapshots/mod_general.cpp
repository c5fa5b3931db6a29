#include "snapshots/mod_general.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/shell.h"

namespace modGeneral {

QString snapshotFolder;
QString snapshotPath;
std::int16_t snapshotFormat = kDefaultSnapshotFormat;
std::function<QDateTime()> snapshotClock = [] { return QDateTime::currentDateTime(); };

QString SnapshotExtension(int format) {
  static const char* const kExtensions[] = {"bmp", "jpg", "png", "tif", "gif"};
  if (format < 0 || format > 4) return QString();
  return QString::fromLatin1(kExtensions[format]);
}

QString MakeSnapshotName(const QDateTime& now, const QLocale& locale) {
  QString stamp = locale.toString(now, QStringLiteral("MMM-dd-yyyy HH-mm-ss"));
  // A locale's month abbreviation must not turn into a folder of its own.
  stamp.replace(QLatin1Char('/'), QLatin1Char('-'));
  stamp.replace(QLatin1Char('\\'), QLatin1Char('-'));
  return snapshotFolder + QStringLiteral("Snapshot ") + stamp + QLatin1Char('.') + SnapshotExtension(snapshotFormat);
}

QString MakeSnapshotName() { return MakeSnapshotName(snapshotClock()); }

QString UnusedSnapshotName(const QString& name) {
  if (!QFileInfo::exists(name)) return name;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot < 0 ? name : name.left(dot);
  const QString tail = dot < 0 ? QString() : name.mid(dot);
  for (int n = 2;; ++n) {
    // Put together in one pass: a folder may hold "%2" in its name, which a
    // second placeholder pass would replace.
    const QString candidate = stem + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + tail;
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

QString DefaultSnapshotFolder() {
  QString documents = modSpecialFolders::GetDocumentsFolder();
  // Without a documents folder the root would be the fallback, which a user
  // can't write to here; the home folder can be.
  if (documents.isEmpty()) documents = QDir::homePath();
  const QChar sep = QDir::separator();
  return documents + sep + QStringLiteral("Tunevane snapshots") + sep;
}

QString PreviewBitmapPath() {
  const QString name = QStringLiteral("preview.bmp");
  const QString programFolder = ProgramFolder();
  const QFileInfo folder(programFolder);
  const QFileInfo existing(programFolder + QLatin1Char('/') + name);
  if (folder.isDir() && folder.isWritable() && (!existing.exists() || existing.isWritable()))
    return QDir::toNativeSeparators(existing.filePath());
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  QDir().mkpath(cache);
  return QDir::toNativeSeparators(cache + QLatin1Char('/') + name);
}

std::int16_t ParseSnapshotFormat(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || value < 0 || value > 4) return kDefaultSnapshotFormat;
  return static_cast<std::int16_t>(value);
}

}  // namespace modGeneral

namespace modSpecialFolders {

QString GetDocumentsFolder() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return QDir::toNativeSeparators(path);
}

}  // namespace modSpecialFolders
