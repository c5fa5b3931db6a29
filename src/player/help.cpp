// Help file, the maker's web page and the about box.
#include "player/frm_about.h"
#include "player/frm_main.h"

namespace {

// The help page ships next to the programs (the build copies it there).
const char kHelpFile[] = "/tunevane.html";
const char kMakersWebPage[] = "https://tunevane.example/";

}  // namespace

void frmMain::HelpCommand() {
  // A missing file or no handler for its type is not reported.
  platform_.shell.Open(ProgramFolder() + QLatin1String(kHelpFile));
}

void frmMain::WebSiteCommand() {
  // Every failure of this command is ignored.
  platform_.shell.Open(QLatin1String(kMakersWebPage));
}

void frmMain::AboutCommand() {
  // No owner; returns when the box is closed. A fresh box per showing, as OK unloads it.
  frmAbout box(platform_, AppTitle());
  box.exec();
}
