// Entry point shared by Tunevane and TunevaneClassic; the build hands each
// program its edition.
#include <QApplication>

#include "controls/movie_player.h"
#include "platform/platform.h"
#include "platform/process_setup.h"
#include "player/frm_main.h"

int main(int argc, char** argv) {
  process_setup::SetUp();
  QApplication app(argc, argv);
  const Edition edition = TUNEVANE_EDITION;
  QApplication::setApplicationName(ProgramName(edition));
  QApplication::setQuitOnLastWindowClosed(true);

  DesktopPlatform desktop(ProgramName(edition));
  auto* window = new frmMain(edition, desktop.get(), new MoviePlayer());
  window->setAttribute(Qt::WA_DeleteOnClose);
  // QApplication has taken its own options out of argv.
  window->Load(frmMain::CommandLineFromArguments(argc, argv));
  window->show();
  return QApplication::exec();
}
