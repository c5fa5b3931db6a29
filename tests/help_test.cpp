// Help page, the maker's web page and the about box.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "player/frm_about.h"
#include "support/window_fixture.h"

namespace {

// Everything the three commands must leave alone.
std::string PlaybackState(WindowHarness& h) {
  // Packs every setting slider, the mark count, the loop flag and the player's take() list into
  // one string, so a single EXPECT_EQ catches a change in any of them; the take() at 209 runs
  // before the first snapshot so the commands from setting up are not part of it.
  frmMain* w = h.window.get();
  return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 | %8")
      .arg(w->sldTempo->value())
      .arg(w->sldPitchSemi->value())
      .arg(w->sldPitchGrad->value())
      .arg(w->sldSpeed->value())
      .arg(w->sldPosition->value())
      .arg(w->lstMark->count())
      .arg(w->looping)
      .arg(h.player->take().join(QLatin1Char(',')))
      .toStdString();
}

// Answers the about box while its modal showing runs: waits for it, lets the
// test look at it, then closes it the chosen way.
struct AboutAnswer {
  // look may stay empty and is skipped; close is called on every box seen, so it must be set and
  // must really close the box, or the next tick finds the same box and counts it again.
  std::function<void(frmAbout&)> look;
  std::function<void(frmAbout&)> close;
  // Counts the boxes answered, so a test can check that each command showed the box exactly once.
  int seen = 0;
  QTimer poll;
  // The modal showing runs its own event loop, and this 10 ms timer fires inside it; the timer
  // runs for as long as the object lives, so a second box is answered too.
  AboutAnswer() {
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
      // Ticks where no frmAbout is the active modal widget, or it is not shown yet, do nothing;
      // qobject_cast gives null for any other modal widget.
      if (!box || !box->isVisible()) return;
      ++seen;
      if (look) look(*box);
      close(*box);
    });
    poll.start();
  }
};

class HelpOfEdition : public ::testing::TestWithParam<Edition> {};

TEST_P(HelpOfEdition, HelpOpensThePageNextToTheProgram) {
  WindowHarness h(GetParam());
  h.window->HelpCommand();
  // The whole list is compared, so Help must open exactly one entry: the program folder joined
  // with tunevane.html.
  EXPECT_EQ(h.fake.shell.opened, QStringList{ProgramFolder() + QStringLiteral("/tunevane.html")});
}

TEST_P(HelpOfEdition, WebSiteOpensOneFixedHttpsAddress) {
  WindowHarness h(GetParam());
  h.window->WebSiteCommand();
  // Two calls must give two equal entries: each call opens the page again, and the address is the
  // same each time.
  h.window->WebSiteCommand();
  EXPECT_EQ(h.fake.shell.opened, QStringList({QStringLiteral("https://tunevane.example/"),
                                              QStringLiteral("https://tunevane.example/")}));
}

TEST_P(HelpOfEdition, NoneOfTheThreeTouchesPlayback) {
  WindowHarness h(GetParam());
  frmMain* w = h.window.get();
  // A reported duration is set first so that AddMarkCommand adds a mark and the mark count is part
  // of the state compared.
  h.player->duration = 100;
  w->sldTempo->setValue(7);
  w->sldPitchSemi->setValue(-2);
  w->AddMarkCommand();
  w->looping = true;
  h.player->take();
  const std::string before = PlaybackState(h);
  // The answer has to exist before AboutCommand, because that call returns only once the box is
  // closed; seen == 1 then shows the box was shown and answered once.
  AboutAnswer answer;
  answer.close = [](frmAbout& box) { box.cmdOK->click(); };
  w->HelpCommand();
  w->WebSiteCommand();
  w->AboutCommand();
  EXPECT_EQ(answer.seen, 1);
  EXPECT_EQ(PlaybackState(h), before);
}

INSTANTIATE_TEST_SUITE_P(Both, HelpOfEdition, ::testing::Values(Edition::Tunevane, Edition::Classic));

// The page as the sources hold it (the build copies it next to the programs).
QString HelpPageText() {
  QFile page(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/help/tunevane.html"));
  // Gives an empty string when the file cannot be opened, so the searches below fail instead of
  // reading a bad file; TellsWhereAKeyWorks checks for emptiness first.
  return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

TEST(HelpPage, ShipsWithTheSources) {
  EXPECT_TRUE(HelpPageText().contains(QStringLiteral("<title>Tunevane Help</title>")));
}

// Each key the page names is told where it works and what it does: the
// menu keys that only Tunevane's menu carries say so, and so does the key
// that leaves full screen.
TEST(HelpPage, TellsWhereAKeyWorks) {
  const QString page = HelpPageText();
  ASSERT_FALSE(page.isEmpty());
  // A table row or a paragraph.
  static const QRegularExpression blocks(QStringLiteral("<(tr|p)>(.*?)</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption);
  const struct {
    const char* key;
    const char* says;
  } kKeys[] = {{"Ctrl+L", "in Tunevane"}, {"Ctrl+S", "in Tunevane"}, {"Ctrl+D", "in Tunevane"},
               {"Ctrl+T", "in Tunevane"}, {"Esc", "full screen"}};
  for (const auto& k : kKeys) {
    const QString kbd = QStringLiteral("<kbd>%1</kbd>").arg(QLatin1String(k.key));
    int naming = 0;
    for (auto it = blocks.globalMatch(page); it.hasNext();) {
      // captured(2) is the text between the tags; the backreference \1 makes a <tr> end only at
      // </tr>, and the lazy .*? stops at the first one. simplified() folds line breaks, so "in"
      // and "Tunevane" on two lines still match "in Tunevane".
      const QString block = it.next().captured(2).simplified();
      if (!block.contains(kbd)) continue;
      ++naming;
      EXPECT_TRUE(block.contains(QLatin1String(k.says))) << k.key << ": " << block.toStdString();
    }
    // Every block that names the key must carry its phrase, and at least one block must name it.
    EXPECT_GE(naming, 1) << k.key << " is not on the page";
  }
}

// --- the about box ----------------------------------------------------------

struct AboutCase {
  const char* name;
  Edition edition;
  const char* caption;
  const char* title;
  std::function<void(frmAbout&)> close;
};

// gtest prints the parameter with this; only the name is printed, as the std::function member has
// no printable form.
void PrintTo(const AboutCase& c, std::ostream* os) { *os << c.name; }

class AboutBox : public ::testing::TestWithParam<AboutCase> {};

TEST_P(AboutBox, ShowsModalWithTitleVersionAndClosesEachWay) {
  const AboutCase& c = GetParam();
  WindowHarness h(c.edition);
  h.window->Load(QString());
  h.window->show();
  AboutAnswer answer;
  answer.look = [&](frmAbout& box) {
    EXPECT_TRUE(box.isModal());
    EXPECT_EQ(box.windowTitle(), QLatin1String(c.caption));
    EXPECT_EQ(box.lblTitle->text(), QLatin1String(c.title));
    EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version 2.5.0"));
    EXPECT_FALSE(box.Label2->text().isEmpty());
    EXPECT_EQ(box.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.cmdOK->isDefault());
    EXPECT_EQ(box.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    EXPECT_EQ(box.parentWidget(), nullptr) << "shown with no owner";
    EXPECT_FALSE(box.windowIcon().isNull()) << "an icon of its own";
  };
  answer.close = c.close;
  // From the button and from the menu item; each returns only after the box closed.
  Q_EMIT h.window->button(QStringLiteral("cmdAbout"))->Click();
  EXPECT_EQ(answer.seen, 1);
  h.window->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
  EXPECT_EQ(answer.seen, 2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(h.fake.messages.shown.isEmpty());
}

// The name generator uses each case's name, so the names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBox,
    ::testing::Values(
        AboutCase{"Tunevane_ok", Edition::Tunevane, "About Tunevane", "Tunevane",
                  [](frmAbout& b) { QTest::mouseClick(b.cmdOK, Qt::LeftButton); }},
        AboutCase{"Tunevane_escape", Edition::Tunevane, "About Tunevane", "Tunevane",
                  [](frmAbout& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
        AboutCase{"Tunevane_enter", Edition::Tunevane, "About Tunevane", "Tunevane",
                  [](frmAbout& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        // The application's title is the same in both programs, as their windows' caption is.
        AboutCase{"Classic_escape", Edition::Classic, "About Tunevane", "Tunevane",
                  [](frmAbout& b) { QTest::keyClick(&b, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the system information tool ----------------------------------------------

struct SysInfoCase {
  const char* name;
  QStringList candidates;  // "@exe", "@plain", "@dir" name files made in a temporary folder
  bool startWorks;
  const char* started;  // "" when nothing may start
};

void PrintTo(const SysInfoCase& c, std::ostream* os) { *os << c.name; }

class SysInfo : public ::testing::TestWithParam<SysInfoCase> {};

TEST_P(SysInfo, StartsTheFirstToolFoundOrSaysItIsUnavailable) {
  const SysInfoCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Builds three entries in the folder: an empty file the owner may execute, an empty plain file,
  // and a directory; "@missing" and "@other" are never made.
  QFile exe(dir.filePath(QStringLiteral("exe")));
  ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  exe.close();
  exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile plain(dir.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  QDir(dir.path()).mkdir(QStringLiteral("dir"));

  FakePlatform fake;
  frmAbout box(fake.platform, QStringLiteral("Tunevane"));
  // Clears the built-in list so only the case's paths are tried.
  box.sysInfoCandidates.clear();
  // p is a copy, so replace() leaves the case alone; "@exe" turns into the folder path plus
  // "/exe", while names without '@', such as "exe" and "sh", stay relative.
  for (QString p : c.candidates) box.sysInfoCandidates << p.replace(QLatin1Char('@'), dir.path() + QLatin1Char('/'));
  QStringList started;
  // Records each program the box asks to start and gives back the case's answer.
  box.startProgram = [&](const QString& program) {
    started << program;
    return c.startWorks;
  };
  box.cmdSysInfo->click();

  const QString expected = QString::fromUtf8(c.started).replace(QLatin1Char('@'), dir.path() + QLatin1Char('/'));
  EXPECT_EQ(started, expected.isEmpty() ? QStringList() : QStringList{expected});
  // A message is due when nothing was started or the start failed; for found_but_will_not_start,
  // "@exe" is started, returns false, and one message follows.
  const bool reported = expected.isEmpty() || !c.startWorks;
  // ASSERT, not EXPECT, so that shown[0] below is read only when exactly one message exists.
  ASSERT_EQ(fake.messages.shown.size(), reported ? 1 : 0);
  if (reported) {
    EXPECT_EQ(fake.messages.shown[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(fake.messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Tunevane"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, SysInfo,
    ::testing::Values(SysInfoCase{"first_present", {"@exe", "@missing"}, true, "@exe"},
                      SysInfoCase{"skips_missing", {"@missing", "@exe"}, true, "@exe"},
                      SysInfoCase{"none_present", {"@missing", "@other"}, true, ""},
                      SysInfoCase{"not_executable", {"@plain"}, true, ""},
                      SysInfoCase{"folder_is_not_a_tool", {"@dir"}, true, ""},
                      SysInfoCase{"relative_name_never_searched", {"exe", "sh"}, true, ""},
                      SysInfoCase{"found_but_will_not_start", {"@exe"}, false, "@exe"}),
    [](const auto& info) { return std::string(info.param.name); });

// The desktop's own box for that message: its text, the title, OK and no icon.
TEST(SysInfo, TheDesktopBoxShowsNoIcon) {
  QtMessageBox messages;
  // Starts at Warning with pictured true, so both checks fail if the poll never saw the box.
  QMessageBox::Icon icon = QMessageBox::Warning;
  bool pictured = true;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    icon = box->icon();
    pictured = !box->iconPixmap().isNull();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tunevane"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    // accept() closes the box, which lets Show return.
    box->accept();
  });
  poll.start();
  messages.Show(QStringLiteral("System Information Is Unavailable At This Time"), MsgIcon::None,
                QStringLiteral("Tunevane"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_FALSE(pictured);
}

TEST(SysInfo, KnownPlacesAreFixedAbsolutePaths) {
  const QStringList places = frmAbout::SysInfoCandidates();
  ASSERT_FALSE(places.isEmpty());
  for (const QString& p : places) EXPECT_TRUE(QDir::isAbsolutePath(p)) << p.toStdString();
}

}  // namespace
