/*
 * Builds the about dialog at fixed design positions and refreshes its title, version and fonts
 * each time it is shown. The constructor places the labels and buttons and wires both clicks;
 * showEvent runs Load and then centres the dialog. StartSysInfo walks sysInfoCandidates in order
 * and hands the first usable one to startProgram. Both are public members, so they can be replaced
 * before the button is pressed.
 */
#include "player/frm_about.h"

#include "controls/button_pictures.h"
#include "controls/design.h"
#include "platform/window_focus.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace {

// Applied in Load after the texts are set, so that FitLabel measures each label with this face and
// size.
QFont AboutFont() { return design::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true); }

}  // namespace

QStringList frmAbout::SysInfoCandidates() {
  return {
      QStringLiteral("/usr/bin/hardinfo"),
      QStringLiteral("/usr/bin/hardinfo2"),
      QStringLiteral("/usr/bin/gnome-system-monitor"),
      QStringLiteral("/usr/bin/ksysguard"),
      QStringLiteral("/usr/bin/plasma-systemmonitor"),
      QStringLiteral("/usr/bin/mate-system-monitor"),
      QStringLiteral("/usr/bin/xfce4-taskmanager"),
      QStringLiteral("/usr/bin/lxtask"),
  };
}

// startProgram defaults to QProcess::startDetached with an empty argument list, so the chosen
// program runs without a shell and is not tied to the dialog's lifetime. Assigning another
// function lets StartSysInfo run without starting anything.
frmAbout::frmAbout(Platform& platform, const QString& appTitle, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      sysInfoCandidates(SysInfoCandidates()),
      startProgram([](const QString& program) { return QProcess::startDetached(program, QStringList()); }),
      platform_(platform),
      appTitle_(appTitle) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  setWindowIcon(ProgramIcon());
  setFont(design::DesignFont());
  setFixedSize(design::Tw(5730, this), design::Tw(1710, this));

  using design::AddLabel;
  using design::Place;
  lblTitle = AddLabel(this, QStringLiteral("lblTitle"), QString(), 30, 75, 3885, 270);
  lblVersion = AddLabel(this, QStringLiteral("lblVersion"), QString(), 30, 750, 3885, 225);
  Label2 = AddLabel(this, QStringLiteral("Label2"),
                    QStringLiteral("Made by Halvorsk for musicians who practise with recordings."), 30, 1380, 5265,
                    300);
  // Title and version are drawn in black whatever window text colour the style uses. With autofill
  // off, the dialog's own background shows behind them.
  QPalette black = lblTitle->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  for (QLabel* l : {lblTitle, lblVersion}) {
    l->setPalette(black);
    l->setAutoFillBackground(false);
  }

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  Place(cmdOK, QStringLiteral("cmdOK"), 4350, 90, 1260, 345);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
  Place(cmdSysInfo, QStringLiteral("cmdSysInfo"), 4350, 540, 1245, 345);
  // Only OK is a default or auto-default button, so Enter always closes the dialog.
  cmdSysInfo->setAutoDefault(false);

  window_focus::HandBackOnClose(this);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

// Runs from every showEvent, so a label changed between showings is refitted. FitLabel follows
// setFont so that each label is sized for its final text and font.
void frmAbout::Load() {
  setWindowTitle(QStringLiteral("About ") + appTitle_);
  // The version the build names, as "Version major.minor.revision".
  lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                          .arg(TUNEVANE_VERSION_MAJOR)
                          .arg(TUNEVANE_VERSION_MINOR)
                          .arg(TUNEVANE_VERSION_REVISION));
  lblTitle->setText(appTitle_);
  for (QLabel* l : {lblTitle, lblVersion, Label2}) {
    l->setFont(AboutFont());
    design::FitLabel(l);
  }
}

void frmAbout::showEvent(QShowEvent* event) {
  Load();
  design::CentreOnScreen(this);
  QDialog::showEvent(event);
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
  // Candidates that are not absolute, missing or not executable are skipped. The first one that
  // passes is the only one ever handed to startProgram.
  for (const QString& candidate : std::as_const(sysInfoCandidates)) {
    const QFileInfo info(candidate);
    // Only an absolute path to an executable file: nothing is looked up on PATH.
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) continue;
    if (startProgram && startProgram(info.absoluteFilePath())) return;
    break;  // found but would not start: report it rather than try another tool
  }
  // Reached when no candidate passes the checks, when startProgram is empty, or when the program
  // found would not start.
  platform_.messages.Show(QStringLiteral("System Information Is Unavailable At This Time"), MsgIcon::None, appTitle_);
}
