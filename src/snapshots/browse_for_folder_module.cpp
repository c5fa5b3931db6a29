/*
 * Passes the start folder and its owner window through to the folder picker, adding this prompt
 * text.
 */
#include "snapshots/browse_for_folder_module.h"

#include "platform/folder_picker.h"

namespace BrowseForFolderModule {

QString BrowseForFolder(FolderPicker& picker, const QString& startFolder, QWidget* owner) {
  return picker.ChooseFolder(startFolder, QStringLiteral("Add folder with audio files to playlist"), owner);
}

}  // namespace BrowseForFolderModule
