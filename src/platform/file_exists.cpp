#include "platform/file_exists.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <cerrno>

namespace modFileExists {

bool DriveReady(const QString& path) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  QString probe = QDir::cleanPath(path);
  for (;;) {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(probe).constData(), &info) == 0) return true;
    // Only a missing part of the path sends the query one folder up; any other
    // failure (I/O error, a stale network mount, no access) means the volume
    // does not answer.
    if (errno != ENOENT && errno != ENOTDIR) return false;
    const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || probe == QLatin1String("/")) return false;
    probe = slash == 0 ? QStringLiteral("/") : probe.left(slash);
  }
}

bool FileExists(const QString& path, bool admitFolders) {
  if (!DriveReady(path)) return false;
  // An embedded NUL would cut the path short and find some other entry.
  if (path.isEmpty() || path.contains(QChar(u'\0'))) return false;
  struct stat entry {};
  if (::stat(QFile::encodeName(path).constData(), &entry) != 0) return false;
  // Only files and folders are entries a user keeps in a folder; a device
  // or a pipe would block or never end when opened.
  if (S_ISDIR(entry.st_mode)) return admitFolders;
  return S_ISREG(entry.st_mode);
}

}  // namespace modFileExists
