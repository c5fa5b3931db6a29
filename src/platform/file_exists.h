#pragma once

#include <QString>

// Existence test for paths read from files the user may have carried to
// another machine: a path counts only when the file system that would hold it
// is reachable, so an unmounted or unreachable volume reads as "not there"
// instead of as an error.
namespace modFileExists {

// True when the path is ready and names an existing file. Folders count only
// when admitFolders is true; devices and pipes never. Symbolic links are
// followed: a link whose target is gone is not found.
bool FileExists(const QString& path, bool admitFolders = false);

// True when the path is absolute and the file system holding it (that of its
// nearest existing ancestor) answers a status query. A relative path is never
// ready: it would depend on the current folder of the moment.
bool DriveReady(const QString& path);

}  // namespace modFileExists
