// The two practice calculators, opened modeless from the main window.
#include "player/frm_main.h"

void frmMain::KeyCalcCommand() {}
void frmMain::MovieSpeedCalcCommand() {}
