#include "platform/shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

bool DesktopShell::Open(const QString& target) {
  // Only a local file or an http(s) address: never hand the desktop an
  // arbitrary scheme that could start a program.
  const QUrl url = QUrl::fromUserInput(target);
  const QString scheme = url.scheme();
  if (scheme != QLatin1String("file") && scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  return QDesktopServices::openUrl(url);
}

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }
