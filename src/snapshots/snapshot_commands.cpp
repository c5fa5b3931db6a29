// Snapshot of the frame shown now, and the choice of its folder and format.
#include "player/frm_main.h"
#include "snapshots/frm_options.h"
#include "snapshots/frm_snapshot.h"
#include "snapshots/mod_general.h"

void frmMain::SnapshotCommand() {
  modGeneral::snapshotPath = modGeneral::UnusedSnapshotName(modGeneral::MakeSnapshotName());
  MoviePlayer->SaveSnapshot(modGeneral::snapshotPath, modGeneral::snapshotFormat);
  if (!MoviePlayer->SaveFrameBitmap(modGeneral::PreviewBitmapPath())) return;
  frmSnapshot::ShowPreview(platform());
}

void frmMain::SnapshotFolderCommand() { frmOptions::ShowOptions(platform()); }

void frmMain::ReadSnapshotSettings() {
  const QString section = QStringLiteral("Options");
  // An empty stored folder would put snapshots wherever the program was
  // started from; it counts as absent.
  const QString folder = platform().settings.GetSetting(section, QStringLiteral("SnapshotFolder"), QString());
  modGeneral::snapshotFolder = folder.isEmpty() ? modGeneral::DefaultSnapshotFolder() : folder;
  modGeneral::snapshotFormat = modGeneral::ParseSnapshotFormat(
      platform().settings.GetSetting(section, QStringLiteral("SnapshotFormat"), QStringLiteral("1")));
}
