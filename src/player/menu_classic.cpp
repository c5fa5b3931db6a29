// TunevaneClassic's standard menu bar.
#include "player/frm_main.h"

void frmMain::BuildClassicMenu() {}
