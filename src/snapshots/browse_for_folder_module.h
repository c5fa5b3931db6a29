#pragma once

#include <QString>

class FolderPicker;
class QWidget;

namespace BrowseForFolderModule {

// Asks for a folder, starting at startFolder, modal to owner. Returns the
// chosen folder's path, or empty text when the user cancels.
QString BrowseForFolder(FolderPicker& picker, const QString& startFolder, QWidget* owner);

}  // namespace BrowseForFolderModule
