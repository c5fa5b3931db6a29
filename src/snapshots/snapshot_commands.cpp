// Snapshot of the frame shown now, and the choice of its folder and format.
#include "player/frm_main.h"

void frmMain::SnapshotCommand() {}
void frmMain::SnapshotFolderCommand() {}
void frmMain::ReadSnapshotSettings() {}
