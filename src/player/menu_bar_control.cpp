// Tunevane's menu: the menu bar control with pictures and shortcut texts.
#include "player/frm_main.h"

void frmMain::BuildMenu() {}
