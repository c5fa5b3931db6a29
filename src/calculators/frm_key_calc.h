#pragma once

#include <QWidget>

class PictureButton;
class QComboBox;
class QLabel;

// Works out the semitones between two keys, upwards and downwards, and
// applies one of them to the main window's semitone slider.
class frmKeyCalc : public QWidget {
  Q_OBJECT
 public:
  explicit frmKeyCalc(QWidget* parent = nullptr);

  // The open window, or nullptr while it is closed.
  static frmKeyCalc* Instance();
  // Opens the window, or only brings the open one forward.
  static void ShowInstance(QObject* mainWindow);

  void Load();
  void CalculateKey();

  void cboInitKey_Click();
  void cboDestKey_Click();
  void cmdTransposeUp_Click();
  void cmdTransposeDown_Click();

  QLabel* Label1 = nullptr;
  QComboBox* cboInitKey = nullptr;
  QComboBox* cboDestKey = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblAction = nullptr;
  PictureButton* cmdTransposeUp = nullptr;
  PictureButton* cmdTransposeDown = nullptr;
};
