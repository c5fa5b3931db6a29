#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "platform/platform.h"

class QLabel;
class QPushButton;

// The about box: the application title, the version, the maker's notice, OK
// and a button that starts the desktop's system information tool.
class frmAbout : public QDialog {
  Q_OBJECT
 public:
  frmAbout(Platform& platform, const QString& appTitle, QWidget* parent = nullptr);

  // Sets the caption and the labels; runs at every showing.
  void Load();
  void cmdOK_Click();
  void cmdSysInfo_Click();
  // Starts the first system information tool found among the known places;
  // tells the user when there is none or it would not start.
  void StartSysInfo();

  // The known places of system information tools, tried in order. Fixed in
  // the program: nothing from outside chooses what is started.
  static QStringList SysInfoCandidates();

  // Test seams: where to look and how to start a program (no arguments, no shell).
  QStringList sysInfoCandidates;
  std::function<bool(const QString& program)> startProgram;

  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Platform& platform_;
  QString appTitle_;
};
