#pragma once

#include <QWidget>

class PictureButton;
class QLabel;

// Turns a wanted running time into a tempo change for the main window's tempo
// slider. Its figures are its whole state; nothing survives a closing.
class frmMovieDurationCalculator : public QWidget {
  Q_OBJECT
 public:
  explicit frmMovieDurationCalculator(QWidget* parent = nullptr);

  // The open window, or nullptr while it is closed.
  static frmMovieDurationCalculator* Instance();
  // Opens the window, or only brings the open one forward.
  static void ShowInstance(QObject* mainWindow);

  void Load();

  // h:mm:ss of the duration rounded to whole seconds, halves to even.
  static QString FormatDuration(double seconds);
  void ShowDurationParts(double seconds);
  double PreferredSeconds() const;
  // The tempo change for an accepted speed (20..180 percent); 0 after telling
  // the user that the speed is out of reach.
  int SpeedToTempo(int speed);
  void ResetDurationCommand();

  void cmd10MinuteUp_Click();
  void cmdMinuteUp_Click();
  void cmdMinuteDown_Click();
  void cmd10MinuteDown_Click();
  void cmd10SecondUp_Click();
  void cmdSecondUp_Click();
  void cmdSecondDown_Click();
  void cmd10SecondDown_Click();
  void cmdApply_Click();

  QLabel* Label1 = nullptr;
  QLabel* lblDuration = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblQTimerHour = nullptr;
  QLabel* lblQTimerMinute = nullptr;
  QLabel* lblQTimerSecond = nullptr;
  PictureButton* cmdHourUp = nullptr;
  PictureButton* cmdHourDown = nullptr;
  PictureButton* cmd10MinuteUp = nullptr;
  PictureButton* cmd10MinuteDown = nullptr;
  PictureButton* cmdMinuteUp = nullptr;
  PictureButton* cmdMinuteDown = nullptr;
  PictureButton* cmd10SecondUp = nullptr;
  PictureButton* cmd10SecondDown = nullptr;
  PictureButton* cmdSecondUp = nullptr;
  PictureButton* cmdSecondDown = nullptr;
  PictureButton* cmdReset = nullptr;
  PictureButton* cmdApply = nullptr;

 private:
  static void StepFigure(QLabel* figure, int step);
};
