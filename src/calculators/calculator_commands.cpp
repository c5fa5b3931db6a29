// The two practice calculators, opened modeless from the main window.
#include "calculators/frm_key_calc.h"
#include "calculators/frm_movie_duration_calculator.h"
#include "player/frm_main.h"

void frmMain::KeyCalcCommand() { frmKeyCalc::ShowInstance(this); }
void frmMain::MovieSpeedCalcCommand() { frmMovieDurationCalculator::ShowInstance(this); }
