#pragma once

#include <memory>

#include "platform/common_dialog.h"
#include "platform/folder_picker.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

// The services the windows take from the desktop. Tests hand in doubles.
struct Platform {
  SettingsStore& settings;
  MessageBox& messages;
  DialogPresenter& dialogs;
  Shell& shell;
  FolderPicker& folders;
};

// The real desktop: QSettings under the program's name, Qt's dialogs.
class DesktopPlatform {
 public:
  explicit DesktopPlatform(const QString& programName)
      : settings_(programName), platform_{settings_, messages_, dialogs_, shell_, folders_} {}
  Platform& get() { return platform_; }

 private:
  QtSettingsStore settings_;
  QtMessageBox messages_;
  QtDialogPresenter dialogs_;
  DesktopShell shell_;
  QtFolderPicker folders_;
  Platform platform_;
};
