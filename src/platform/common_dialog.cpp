#include "platform/common_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

QString CommonDialog::ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");  // files without a dot count too
    }
    // Qt reads the patterns from a trailing "(...)"; a description that names
    // its own patterns there gets them replaced, not doubled.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)$"));
    description.remove(trailingPatterns);
    entries << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
  }
  return entries.join(QStringLiteral(";;"));
}

bool CommonDialog::show(DialogMode mode) {
  const std::optional<QString> chosen = presenter_.Ask(mode, ToQtFilter(Filter), FileName, DialogTitle, InitDir);
  if (!chosen || chosen->isEmpty()) return false;
  FileName = *chosen;
  return true;
}

std::optional<QString> QtDialogPresenter::Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                                              const QString& title, const QString& initDir) {
  QString start = initDir;
  if (start.isEmpty() && !currentName.isEmpty()) start = QFileInfo(currentName).absolutePath();
  QWidget* parent = QApplication::activeWindow();
  const QString name = mode == DialogMode::Open ? QFileDialog::getOpenFileName(parent, title, start, qtFilter)
                                                : QFileDialog::getSaveFileName(parent, title, start, qtFilter);
  if (name.isEmpty()) return std::nullopt;
  return name;
}
