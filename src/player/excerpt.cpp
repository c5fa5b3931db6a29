// Excerpt files: save and restore a practice set-up.
#include "player/frm_main.h"

void frmMain::SaveExcerptCommand() {}
void frmMain::LoadExcerptCommand() {}
