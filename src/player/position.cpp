// Position display, the position slider's drag and the loop window.
#include <cmath>

#include "player/frm_main.h"
#include "player/rounding.h"

QString frmMain::FormatPlayTime(double position) {
  if (!(position >= 0)) position = 0;  // NaN and negatives read as the start
  qint64 whole = static_cast<qint64>(std::floor(position));
  int hundredths = RoundHalfEven((position - static_cast<double>(whole)) * 100.0);
  // 0.995 s and more would need a three-digit field: carry into the seconds,
  // so 59.996 reads 0:01:00:00 and never 0:00:59:100.
  if (hundredths >= 100) {
    hundredths -= 100;
    ++whole;
  }
  return QStringLiteral("%1:%2:%3:%4")
      .arg(whole / 3600)
      .arg((whole % 3600) / 60, 2, 10, QLatin1Char('0'))
      .arg(whole % 60, 2, 10, QLatin1Char('0'))
      .arg(hundredths, 2, 10, QLatin1Char('0'));
}

void frmMain::MoviePlayer_PositionChanged(double position, const QString& /*text*/) {
  lblPreviewTime->setText(FormatPlayTime(position));
  sldPosition->setValue(RoundHalfEven(position));
  // The test uses the rounded position, so the jump comes up to half a second early.
  if (sldPosition->value() >= sldEnd->value() && looping)
    MoviePlayer->SetPosition(static_cast<double>(sldBegin->value()));
}

void frmMain::sldPosition_DragStarted() { MoviePlayer->Pause(); }

void frmMain::sldPosition_DragEnded() {
  const int dropped = sldPosition->value();
  if (dropped < sldEnd->value() && dropped > sldBegin->value())
    MoviePlayer->SetPosition(static_cast<double>(dropped));
  else
    sldPosition->setValue(RoundHalfEven(MoviePlayer->Position()));
  MoviePlayer->Play();
}

// Each step tests its leading edge against the limits of sldEnd. A step that
// would push the trailing slider past its own limit (begin after end) does
// nothing rather than leave a half-moved window.
void frmMain::LoopWinBackCommand() {
  const std::int64_t begin = sldBegin->value();
  const std::int64_t end = sldEnd->value();
  if (begin - 1 < sldEnd->min()) return;
  if (end - 1 < sldEnd->min()) return;
  sldEnd->setValue(static_cast<int>(end - 1));
  sldBegin->setValue(static_cast<int>(begin - 1));
}

void frmMain::LoopWinForwardCommand() {
  const std::int64_t begin = sldBegin->value();
  const std::int64_t end = sldEnd->value();
  if (end + 1 > sldEnd->max()) return;
  if (begin + 1 > sldBegin->max()) return;
  sldEnd->setValue(static_cast<int>(end + 1));
  sldBegin->setValue(static_cast<int>(begin + 1));
}
