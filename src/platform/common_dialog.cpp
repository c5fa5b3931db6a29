/*
 * Converts a filter of the form "Description|patterns|..." into Qt's form and runs a file dialog
 * through a presenter. CommonDialog::show hands Filter, FileName, DialogTitle and InitDir to
 * presenter_.Ask, and writes FileName back only when a non-empty name returns and the owner still
 * exists. QtDialogPresenter::Ask picks the start folder and the open or save mode, and
 * RunFileDialog builds, runs and deletes the QFileDialog.
 */
#include "platform/common_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include "platform/window_focus.h"

QString CommonDialog::ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Walks description and pattern pairs; a trailing part with no pattern list is dropped. Example:
  // "Video|*.avi;*.mp4|All|*.*" becomes "Video (*.avi *.mp4);;All (*)".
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

bool CommonDialog::show(DialogMode mode, QWidget* owner) {
  // The QPointer turns null if the owner is destroyed while the dialog's event loop runs.
  const QPointer<QWidget> ownerAlive(owner);
  const std::optional<QString> chosen = presenter_.Ask(mode, ToQtFilter(Filter), FileName, DialogTitle, InitDir, owner);
  // This dialog may have gone with its window.
  if (owner && !ownerAlive) return false;
  if (!chosen || chosen->isEmpty()) return false;
  FileName = *chosen;
  return true;
}

std::optional<QString> RunFileDialog(QWidget* owner, const QString& title, const QString& directory,
                                     const QString& qtFilter, const std::function<void(QFileDialog&)>& setUp) {
  const QPointer<QWidget> over(owner ? owner : QApplication::activeWindow());
  QPointer<QFileDialog> dialog = new QFileDialog(over, title, directory, qtFilter);
  setUp(*dialog);
  // With an owner, only that window is blocked; without one, the whole application is.
  dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  window_focus::HandBackOnClose(dialog, over);
  const int result = dialog->exec();
  // The dialog, as a child of over, is destroyed along with it during exec, so neither may be
  // touched.
  if (!dialog || (owner && !over)) return std::nullopt;  // closed with its owner
  std::optional<QString> chosen;
  if (result == QDialog::Accepted) {
    const QStringList files = dialog->selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty()) chosen = files.first();
  }
  // Deleted here, since as a child of over it would otherwise live as long as that window.
  delete dialog;
  return chosen;
}

std::optional<QString> QtDialogPresenter::Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                                              const QString& title, const QString& initDir, QWidget* owner) {
  QString start = initDir;
  // With no initial folder given, the dialog opens in the folder of the current file name.
  if (start.isEmpty() && !currentName.isEmpty()) start = QFileInfo(currentName).absolutePath();
  return RunFileDialog(owner, title, start, qtFilter, [mode](QFileDialog& d) {
    if (mode == DialogMode::Save) {
      d.setAcceptMode(QFileDialog::AcceptSave);
      d.setFileMode(QFileDialog::AnyFile);
    } else {
      d.setFileMode(QFileDialog::ExistingFile);
    }
  });
}
