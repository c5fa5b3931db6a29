#pragma once

#include <QString>

class QWidget;

// Lets the user choose a folder. Returns the chosen folder's path (no
// trailing separator except for the root), or empty text when the user
// cancels. The desktop picker uses Qt's folder dialog, modal to the owner
// window alone (see RunFileDialog); tests script answers.
class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual QString ChooseFolder(const QString& startFolder, const QString& title, QWidget* owner) = 0;
};

class QtFolderPicker : public FolderPicker {
 public:
  QString ChooseFolder(const QString& startFolder, const QString& title, QWidget* owner) override;
};
