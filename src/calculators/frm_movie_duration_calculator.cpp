/*
 * Shows the main window's movie duration and lets the user set a preferred running time in hour,
 * minute and second figures, stepped by picture buttons built from a table. Apply turns the ratio
 * of the current to the preferred duration into a percentage speed, and that into an offset for
 * the main window's tempo slider. The figures are plain label texts: ShowDurationParts writes
 * them, StepFigure changes them, and PreferredSeconds reads them back. The figures start at zero
 * in the constructor and show the movie's duration once Load has run.
 */
#include "calculators/frm_movie_duration_calculator.h"

#include <QLabel>
#include <QPointer>

#include "calculators/calculator_window.h"
#include "controls/design.h"
#include "controls/picture_button.h"
#include "player/frm_main.h"
#include "player/rounding.h"

using design::AddLabel;
using design::AddPictureButton;

namespace {

// The QPointer becomes null when the window is deleted, which its close does through
// WA_DeleteOnClose. Instance and ShowInstance thus see a closed window as gone.
QPointer<frmMovieDurationCalculator> g_open;

// 0 -> "00": the minute and second figures always show two digits.
QString TwoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Whole hours, which have no upper bound, then minutes and seconds of 0..59.
struct Parts {
  int h, m, s;
};

// Rounding comes first, so a half second can carry. For example, 3725.5 rounds to 3726, which
// gives 1 h, 126 / 60 = 2 min and 126 % 60 = 6 s.
Parts SplitDuration(double seconds) {
  const int n = RoundHalfEven(seconds);
  return {n / 3600, (n % 3600) / 60, (n % 3600) % 60};
}


using Calculator = frmMovieDurationCalculator;

// One row a picture button: where it stands (twips), its picture, its
// tooltip and what its Click runs. A single chevron steps a figure by one, a
// double one by ten; the hour figure follows the movie only, so its buttons
// stand there but step nothing.
struct ButtonRow {
  // A pointer to a member lets the single loop in the constructor store each new button in its own
  // field.
  PictureButton* Calculator::*button;
  const char* name;
  const char* picture;  // resources/icons/<picture>.svg
  int left, top, width, height;
  const char* tip;
  // Null for the hour rows, which then get no Click connection.
  void (Calculator::*click)();
};

const ButtonRow kButtons[] = {
    {&Calculator::cmdHourUp, "cmdHourUp", "step-up", 825, 1830, 210, 135, "Set hour", nullptr},
    {&Calculator::cmdHourDown, "cmdHourDown", "step-down", 825, 1965, 210, 135, "Set hour", nullptr},
    {&Calculator::cmd10MinuteUp, "cmd10MinuteUp", "step-double-up", 1080, 1710, 210, 135, "Set minute",
     &Calculator::cmd10MinuteUp_Click},
    {&Calculator::cmd10MinuteDown, "cmd10MinuteDown", "step-double-down", 1080, 2100, 210, 135, "Set minute",
     &Calculator::cmd10MinuteDown_Click},
    {&Calculator::cmdMinuteUp, "cmdMinuteUp", "step-up", 1590, 1830, 210, 135, "Set minute",
     &Calculator::cmdMinuteUp_Click},
    {&Calculator::cmdMinuteDown, "cmdMinuteDown", "step-down", 1590, 1965, 210, 135, "Set minute",
     &Calculator::cmdMinuteDown_Click},
    // The design gives the second buttons the minute tooltip as well.
    {&Calculator::cmd10SecondUp, "cmd10SecondUp", "step-double-up", 1845, 1710, 210, 135, "Set minute",
     &Calculator::cmd10SecondUp_Click},
    {&Calculator::cmd10SecondDown, "cmd10SecondDown", "step-double-down", 1845, 2100, 210, 135, "Set minute",
     &Calculator::cmd10SecondDown_Click},
    {&Calculator::cmdSecondUp, "cmdSecondUp", "step-up", 2370, 1830, 210, 135, "Set minute",
     &Calculator::cmdSecondUp_Click},
    {&Calculator::cmdSecondDown, "cmdSecondDown", "step-down", 2370, 1965, 210, 135, "Set minute",
     &Calculator::cmdSecondDown_Click},
    {&Calculator::cmdReset, "cmdReset", "reset-all", 2565, 1830, 270, 240, "Reset", &Calculator::ResetDurationCommand},
};

}  // namespace

frmMovieDurationCalculator::frmMovieDurationCalculator(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMovieDurationCalculator"));
  calculators::SetUpCalculatorWindow(this, QStringLiteral("Movie duration calculator"), 3045, 3975);

  // Only the three figures and lblDuration use this face and the dark grey set below; the other
  // labels keep the window's font.
  const QFont figureFont = design::DesignFont(QStringLiteral("BankGothic Md BT"), 18);
  QPalette figurePalette = palette();
  figurePalette.setColor(QPalette::WindowText, QColor(64, 64, 64));
  const auto figure = [&](const QString& name, const QString& text, int left, int top, int width, int height,
                          Qt::Alignment alignment) {
    QLabel* l = AddLabel(this, name, text, left, top, width, height, alignment);
    l->setFont(figureFont);
    l->setPalette(figurePalette);
    return l;
  };

  Label1 = AddLabel(this, QStringLiteral("Label1"), QStringLiteral("Current movie duration :"), 652, 240, 1800, 255,
                    Qt::AlignHCenter | Qt::AlignTop);
  // The figures' face is taller than their boxes; centring keeps the digits in view.
  lblDuration = figure(QStringLiteral("lblDuration"), QStringLiteral("0:00:00"), 690, 600, 1725, 285,
                       Qt::AlignLeft | Qt::AlignVCenter);
  Label2 = AddLabel(this, QStringLiteral("Label2"), QStringLiteral("Preferred movie duration :"), 660, 1410, 1905, 210,
                    Qt::AlignLeft | Qt::AlignTop);
  lblQTimerHour = figure(QStringLiteral("lblQTimerHour"), QStringLiteral("0"), 555, 1770, 330, 285, Qt::AlignCenter);
  lblQTimerMinute =
      figure(QStringLiteral("lblQTimerMinute"), QStringLiteral("00"), 1080, 1770, 510, 300, Qt::AlignCenter);
  lblQTimerSecond =
      figure(QStringLiteral("lblQTimerSecond"), QStringLiteral("00"), 1815, 1770, 570, 345, Qt::AlignCenter);
  lblQTimerHour->setToolTip(QStringLiteral("Hour"));
  lblQTimerMinute->setToolTip(QStringLiteral("Minute"));
  lblQTimerSecond->setToolTip(QStringLiteral("Second"));

  // The buttons are created in table order, which is also their stacking and tab order among
  // siblings.
  for (const ButtonRow& row : kButtons) {
    PictureButton* b = AddPictureButton(this, QLatin1String(row.name), QLatin1String(row.picture), row.left, row.top,
                                        row.width, row.height, QLatin1String(row.tip));
    this->*row.button = b;
    if (row.click) connect(b, &PictureButton::Click, this, row.click);
  }
  cmdApply = design::AddCaptionButton(this, QStringLiteral("cmdApply"), QStringLiteral("Apply new movie speed"),
                                       QString(), 525, 2430, 1950, 615);
  connect(cmdApply, &PictureButton::Click, this, &frmMovieDurationCalculator::cmdApply_Click);
}

// A window that exists but is hidden counts as closed.
frmMovieDurationCalculator* frmMovieDurationCalculator::Instance() {
  return g_open && g_open->isVisible() ? g_open.data() : nullptr;
}

void frmMovieDurationCalculator::ShowInstance(QObject* mainWindow) {
  design::ShowSingleInstance(g_open, mainWindow);
}

// Without a main window, the calculator shows and offers a zero duration.
void frmMovieDurationCalculator::Load() {
  const frmMain* main = frmMain::instance();
  const double duration = main ? main->MoviePlayer->Duration() : 0.0;
  lblDuration->setText(FormatDuration(duration));
  ShowDurationParts(duration);
}

// For example, 3725.5 seconds gives "1:02:06": the hours are not padded, while the minutes and
// seconds are.
QString frmMovieDurationCalculator::FormatDuration(double seconds) {
  const Parts p = SplitDuration(seconds);
  return QStringLiteral("%1:%2:%3").arg(p.h).arg(TwoDigits(p.m), TwoDigits(p.s));
}

void frmMovieDurationCalculator::ShowDurationParts(double seconds) {
  const Parts p = SplitDuration(seconds);
  lblQTimerHour->setText(QString::number(p.h));
  lblQTimerMinute->setText(TwoDigits(p.m));
  lblQTimerSecond->setText(TwoDigits(p.s));
}

// This reads the label texts back as numbers. For example, "1", "02" and "06" give 3600 + 120 + 6
// = 3726.
double frmMovieDurationCalculator::PreferredSeconds() const {
  return lblQTimerHour->text().toDouble() * 3600.0 + lblQTimerMinute->text().toDouble() * 60.0 +
         lblQTimerSecond->text().toDouble();
}

// A speed of 20..180 maps to a tempo of -80..80, so 125 gives 25. A speed of exactly 100 gives 0
// without a message.
int frmMovieDurationCalculator::SpeedToTempo(int speed) {
  if (speed >= 20 && speed <= 180) return speed - 100;
  if (frmMain* main = frmMain::instance()) {
    main->platform().messages.Show(QStringLiteral("Software doesn't support speed changes larger than 80% ."),
                                   MsgIcon::Information, main->AppTitle());
  }
  return 0;
}

// This puts the figures back to the movie's current duration; lblDuration keeps what Load wrote.
void frmMovieDurationCalculator::ResetDurationCommand() {
  const frmMain* main = frmMain::instance();
  ShowDurationParts(main ? main->MoviePlayer->Duration() : 0.0);
}

// The wrap goes to 0 or 59, not by modulo. For example, 55 + 10 = 65 becomes 0, and 3 - 10 = -7
// becomes 59.
void frmMovieDurationCalculator::StepFigure(QLabel* figure, int step) {
  int v = figure->text().toInt() + step;
  // A step wraps to the other end instead of carrying into the next figure.
  if (v >= 60) v = 0;
  if (v < 0) v = 59;
  figure->setText(TwoDigits(v));
}

// Each handler pairs one figure with a step of ±1 or ±10.
void frmMovieDurationCalculator::cmd10MinuteUp_Click() { StepFigure(lblQTimerMinute, 10); }
void frmMovieDurationCalculator::cmdMinuteUp_Click() { StepFigure(lblQTimerMinute, 1); }
void frmMovieDurationCalculator::cmdMinuteDown_Click() { StepFigure(lblQTimerMinute, -1); }
void frmMovieDurationCalculator::cmd10MinuteDown_Click() { StepFigure(lblQTimerMinute, -10); }
void frmMovieDurationCalculator::cmd10SecondUp_Click() { StepFigure(lblQTimerSecond, 10); }
void frmMovieDurationCalculator::cmdSecondUp_Click() { StepFigure(lblQTimerSecond, 1); }
void frmMovieDurationCalculator::cmdSecondDown_Click() { StepFigure(lblQTimerSecond, -1); }
void frmMovieDurationCalculator::cmd10SecondDown_Click() { StepFigure(lblQTimerSecond, -10); }

// A longer preferred time gives a slower speed. For example, a duration of 3600 s and a preferred
// 4800 s give 100 × 3600 / 4800 = 75, which becomes a tempo of -25.
void frmMovieDurationCalculator::cmdApply_Click() {
  frmMain* main = frmMain::instance();
  if (!main) return;
  const double duration = main->MoviePlayer->Duration();
  // Held wider than 16 bits: movies of nine hours and more give preferred
  // durations beyond 32767 seconds, and those must still compute.
  const int preferred = RoundHalfEven(PreferredSeconds());
  // This guard also keeps the division below from dividing by zero.
  if (duration == 0 || preferred == 0) return;
  // A quotient beyond any whole number lands far outside 20..180 and is refused.
  const int speed = RoundHalfEven(100.0 * duration / preferred);
  const int tempo = SpeedToTempo(speed);
  // A nonzero tempo is applied and the window closes. A tempo of 0, from speed 100 or a refused
  // speed, leaves the slider alone and resets the figures.
  if (tempo != 0) {
    main->sldTempo->setValue(tempo);
    close();
  } else {
    ResetDurationCommand();
  }
}
