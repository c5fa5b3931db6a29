#include "platform/folder_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/common_dialog.h"

QString QtFolderPicker::ChooseFolder(const QString& startFolder, const QString& title, QWidget* owner) {
  // The snapshot folder is never created by the program, so the start folder
  // may not exist yet: open at its nearest existing ancestor rather than at
  // wherever the dialog would fall back to.
  QString start = startFolder;
  while (!start.isEmpty() && !QFileInfo(start).isDir()) {
    const QString parent = QFileInfo(start).absolutePath();
    if (parent == start) break;
    start = parent;
  }
  const std::optional<QString> chosen = RunFileDialog(owner, title, start, QString(), [](QFileDialog& d) {
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
  });
  return chosen ? QDir::toNativeSeparators(*chosen) : QString();
}
