// Help file, the maker's web page and the about box.
#include "player/frm_main.h"

void frmMain::HelpCommand() {}
void frmMain::WebSiteCommand() {}
void frmMain::AboutCommand() {}
