#pragma once

#include "controls/design.h"

#include <QLabel>
#include <QWidget>

#include "controls/picture_button.h"
#include "platform/platform.h"

// The preview that follows a snapshot: the captured frame, and Save, Save As
// or Discard for its file. One window for the run, shown without an owner.
class frmSnapshot : public QWidget {
  Q_OBJECT
 public:
  // Creates the window and runs Load when none is open; an open window
  // loads the newest snapshot and comes forward.
  static frmSnapshot* ShowPreview(Platform& platform);
  // The open window, or nullptr.
  static frmSnapshot* instance();

  void Load();
  void cmdDiscard_Click();
  void cmdSave_Click();
  void cmdSaveAs_Click();

  // Where the snapshot shown here is now (its generated name, or where
  // Save As moved it).
  QString shownSnapshot() const { return path_; }

  QLabel* pctPreview = nullptr;
  QWidget* fraButtons = nullptr;
  PictureButton* cmdDiscard = nullptr;
  PictureButton* cmdSave = nullptr;
  PictureButton* cmdSaveAs = nullptr;
  CommonDialog dlgSnapshot;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Made only by the one-per-run show.
  template <class W, class... Args>
  friend W* design::ShowSingleInstance(QPointer<W>& slot, QObject* mainWindow, Args&&... args);
  explicit frmSnapshot(Platform& platform);

  Platform& platform_;

  // The buttons act on the snapshot whose picture the window shows: Discard
  // must never delete a file the user has not seen.
  QString path_;
  // Once Save As has kept the picture somewhere, Discard deletes nothing.
  bool saved_ = false;
};
