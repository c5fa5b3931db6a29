// Tempo, pitch and rate: the four setting sliders are the only record of
// these settings. Every writer sets a slider's value; the slider's change
// handler passes it to the player and rewrites the label.

#include "player/frm_main.h"
#include "player/rounding.h"

namespace {

// Step commands test the target range on 32-bit values read from the slider
// at every press and never clamp: a step that would pass a limit does nothing.
void StepUp(ValueSlider* s, std::int32_t step) {
  const std::int64_t v = s->value();
  if (v + step <= s->max()) s->setValue(static_cast<int>(v + step));
}

void StepDown(ValueSlider* s, std::int32_t step) {
  const std::int64_t v = s->value();
  if (v - step >= s->min()) s->setValue(static_cast<int>(v - step));
}

QString TwoDecimals(double v) {
  // "0.00": at least one digit before the point, always two after, no grouping.
  QString text = QString::number(v, 'f', 2);
  if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
  return text;
}

}  // namespace

void frmMain::sldTempo_ValueChanged() {
  MoviePlayer->SetTempo(static_cast<std::int16_t>(sldTempo->value()));
  lblTempo->setText(QString::number(sldTempo->value() + 100) + QLatin1Char('%'));
}

void frmMain::sldPitchSemi_ValueChanged() {
  // Writing 0 into the other pitch slider first: when it was not 0 its
  // handler runs inside this write and the two zero each other.
  sldPitchGrad->setValue(0);
  MoviePlayer->SetPitch(static_cast<std::int16_t>(sldPitchSemi->value()));
  lblPitchSemi->setText(QString::number(sldPitchSemi->value()));
}

void frmMain::sldPitchGrad_ValueChanged() {
  sldPitchSemi->setValue(0);
  // The player takes whole semitones only: value / 50 rounded halves to even.
  MoviePlayer->SetPitch(static_cast<std::int16_t>(RoundHalfEven(sldPitchGrad->value() / 50.0)));
  lblPitchGrade->setText(TwoDecimals(sldPitchGrad->value() / 50.0));
}

void frmMain::sldSpeed_ValueChanged() {
  MoviePlayer->setRate(sldSpeed->value() / 100.0);
  lblRate->setText(QString::number(sldSpeed->value()) + QLatin1Char('%'));
}

void frmMain::Tempo10UpCommand() { StepUp(sldTempo, 10); }
void frmMain::Tempo1UpCommand() { StepUp(sldTempo, 1); }
void frmMain::TempoResetCommand() { sldTempo->setValue(0); }
void frmMain::Tempo1DownCommand() { StepDown(sldTempo, 1); }
void frmMain::Tempo10DownCommand() { StepDown(sldTempo, 10); }

void frmMain::Pitch12UpSemiCommand() { StepUp(sldPitchSemi, 12); }
void frmMain::Pitch1UpSemiCommand() { StepUp(sldPitchSemi, 1); }
void frmMain::PitchResetSemiCommand() { sldPitchSemi->setValue(0); }
void frmMain::Pitch1DownSemiCommand() { StepDown(sldPitchSemi, 1); }
void frmMain::Pitch12DownSemiCommand() { StepDown(sldPitchSemi, 12); }

void frmMain::Pitch10UpGradCommand() { StepUp(sldPitchGrad, 50); }
void frmMain::Pitch1UpGradCommand() { StepUp(sldPitchGrad, 1); }
void frmMain::PitchResetGradCommand() { sldPitchGrad->setValue(0); }
void frmMain::Pitch1DownGradCommand() { StepDown(sldPitchGrad, 1); }
void frmMain::Pitch10DownGradCommand() { StepDown(sldPitchGrad, 50); }

void frmMain::Rate10UpCommand() { StepUp(sldSpeed, 10); }
void frmMain::Rate1UpCommand() { StepUp(sldSpeed, 1); }
void frmMain::RateResetCommand() { sldSpeed->setValue(100); }
void frmMain::Rate1DownCommand() { StepDown(sldSpeed, 1); }
void frmMain::Rate10DownCommand() { StepDown(sldSpeed, 10); }

void frmMain::ResetAllCommand() {
  sldTempo->setValue(0);
  sldPitchSemi->setValue(0);
  sldPitchGrad->setValue(0);
  sldSpeed->setValue(100);
}

void frmMain::htkPitchReset_HotkeyPressed() {
  sldPitchSemi->setValue(0);
  sldPitchGrad->setValue(0);
}

void frmMain::htkTempoReset_HotkeyPressed() { sldTempo->setValue(0); }
