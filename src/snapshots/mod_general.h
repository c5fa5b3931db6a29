#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

// The snapshot state the whole program shares: one set for the run.
namespace modGeneral {

// Folder new snapshots go into; ends with the path separator whenever the
// program wrote it (a stored value is taken as stored).
extern QString snapshotFolder;
// Full path of the most recent snapshot requested from the player.
extern QString snapshotPath;
// 0 BMP, 1 JPEG, 2 PNG, 3 TIF, 4 GIF.
extern std::int16_t snapshotFormat;

// The clock snapshot names are made from; tests fix it.
extern std::function<QDateTime()> snapshotClock;

constexpr std::int16_t kDefaultSnapshotFormat = 1;

// "bmp", "jpg", "png", "tif", "gif"; empty outside 0..4.
QString SnapshotExtension(int format);

// snapshotFolder + "Snapshot " + "mmm-dd-yyyy hh-mm-ss" + "." + extension,
// with the month abbreviated as the locale names it.
QString MakeSnapshotName(const QDateTime& now, const QLocale& locale = QLocale());
QString MakeSnapshotName();

// name itself when no file has it, else name with " (2)", " (3)", ... before
// its extension, so a second snapshot within the same second never
// overwrites the first.
QString UnusedSnapshotName(const QString& name);

// The documents folder followed by "Tunevane snapshots" and the separator.
QString DefaultSnapshotFolder();

// Where the player writes the preview bitmap: "preview.bmp" in the program
// folder, or in the per-user cache folder when the program folder can't be
// written (an installed program's folder usually can't).
QString PreviewBitmapPath();

// The format setting's text read as an index; anything that is not one of
// the five formats gives the default.
std::int16_t ParseSnapshotFormat(const QString& text);

}  // namespace modGeneral

namespace modSpecialFolders {
// The user's documents folder without a trailing separator, or empty text.
QString GetDocumentsFolder();
}  // namespace modSpecialFolders
