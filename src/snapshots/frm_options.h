#pragma once

#include "controls/design.h"

#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "controls/picture_button.h"
#include "platform/platform.h"

// Snapshot folder and image format. A chosen folder is saved at once; a
// chosen format applies at once and is saved by Done. One window for the run,
// shown without an owner.
class frmOptions : public QWidget {
  Q_OBJECT
 public:
  // Creates the window and runs Load when none is open; an open window only
  // comes forward.
  static frmOptions* ShowOptions(Platform& platform);
  static frmOptions* instance();

  void Load();
  void optImageFormat_Click(int index);
  void cmdBrowseGrabOutput_Click();
  void cmdDone_Click();

  QLabel* lblGrabFolderCaption = nullptr;
  QWidget* fraGrabFolder = nullptr;
  QLabel* lblSnapshotFolder = nullptr;
  PictureButton* cmdBrowseGrabOutput = nullptr;
  QLabel* Label1 = nullptr;
  std::array<QRadioButton*, 5> optImageFormat{};
  PictureButton* cmdDone = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Made only by the one-per-run show.
  template <class W, class... Args>
  friend W* design::ShowSingleInstance(QPointer<W>& slot, QObject* mainWindow, Args&&... args);
  explicit frmOptions(Platform& platform);
  // Shows the folder in lblSnapshotFolder, shortened to fit.
  void ShowFolder(const QString& folder);

  Platform& platform_;
  QString folder_;  // the folder lblSnapshotFolder shows, whole
};
