// Snapshots: the settings read at start, the file name, the snapshot command,
// the preview window's file operations and the options window, against a
// recording player, plus one snapshot through the real engine.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"
#include "snapshots/frm_options.h"
#include "snapshots/frm_snapshot.h"
#include "snapshots/mod_general.h"
#include "support/window_fixture.h"

namespace {

// The fixed clock. GeneratedName() turns it into "Snapshot Jan-05-2010 14-03-09".
const QDateTime kJan5 = QDateTime(QDate(2010, 1, 5), QTime(14, 3, 9));

// A recording player that also writes what the real one would: the snapshot
// file (a small PNG whatever the format; only its existence and bytes matter
// here) and the preview bitmap at the size the test asks for.
class WritingPlayer : public FakeMoviePlayer {
 public:
  // Size of the preview bitmap SaveFrameBitmap writes. Tests change it between snapshots to drive
  // the preview's layout.
  QSize previewSize{120, 90};
  // Counts snapshots so each gets its own hue, (shot*40)%360: 40 for the first, 80 for the second.
  // Files from successive snapshots therefore differ, which lets a test see whether one overwrote
  // another.
  int shot = 0;
  void SaveSnapshot(const QString& path, std::int16_t format) override {
    FakeMoviePlayer::SaveSnapshot(path, format);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((++shot * 40) % 360, 200, 200));
    image.save(path, "PNG");
  }
  // Writes the bitmap only when the recording base reports success, so `saveFrameBitmapResult`
  // controls both the result and the file. An empty previewSize gives a null image, so no readable
  // bitmap results.
  bool SaveFrameBitmap(const QString& path) override {
    const bool ok = FakeMoviePlayer::SaveFrameBitmap(path);
    if (ok) {
      QImage image(previewSize, QImage::Format_RGB32);
      image.fill(Qt::darkCyan);
      image.save(path, "BMP");
    }
    return ok;
  }
};

// Returns an empty array when the file can't be opened, so a missing file compares equal to an
// empty one.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT returns only from this helper, not from the calling test.
void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Closes both snapshot windows, then flushes deferred deletes so neither survives into the next
// test.
void CloseSnapshotWindows() {
  if (frmSnapshot* w = frmSnapshot::instance()) w->close();
  if (frmOptions* w = frmOptions::instance()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A main window on a recording player (or a writing one), with the shared
// snapshot state reset and the clock fixed at 14:03:09 on 5 January 2010.
class SnapshotTest : public ::testing::Test {
 protected:
  // The English US locale fixes the month as "Jan". The modGeneral statics are shared and outlive
  // each test, so they are reset here, with format 1 (.jpg, the default of GeneratedName). The
  // clock reads `now`, so a test moves time by changing `now`. A preview bitmap left by an earlier
  // test is removed so it can't pass for a new one.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    modGeneral::snapshotFolder.clear();
    modGeneral::snapshotPath.clear();
    modGeneral::snapshotFormat = 1;
    now = kJan5;
    // Captures `this`, which is why TearDown puts back a clock that captures nothing.
    modGeneral::snapshotClock = [this] { return now; };
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + QLatin1Char('/');
    QFile::remove(modGeneral::PreviewBitmapPath());
  }
  // Windows are closed before the harness goes, and the clock is restored because this fixture
  // dies after TearDown.
  void TearDown() override {
    CloseSnapshotWindows();
    h.reset();
    modGeneral::snapshotClock = [] { return QDateTime::currentDateTime(); };
  }
  // A window whose player writes real files; the snapshot folder is the
  // temporary folder.
  void MakeWindow(bool writing = true) {
    // With `writing` set, the harness's recording window is replaced by one on a WritingPlayer;
    // otherwise `writer` stays null. The folder is set after Load because Load reads the stored
    // settings into snapshotFolder.
    h = std::make_unique<WindowHarness>();
    if (writing) {
      // Swap the recording player for one that writes files.
      auto* player = new WritingPlayer();
      h->window = std::make_unique<frmMain>(Edition::Tunevane, h->fake.platform, player);
      h->player = player;
      writer = player;
    }
    h->window->Load(QString());
    modGeneral::snapshotFolder = folder;
  }
  QString GeneratedName(const char* ext = "jpg") const {
    return folder + QStringLiteral("Snapshot Jan-05-2010 14-03-09.") + QString::fromLatin1(ext);
  }

  QTemporaryDir dir;
  QString folder;
  QDateTime now;
  std::unique_ptr<WindowHarness> h;
  WritingPlayer* writer = nullptr;
};

// --- settings read at start

struct SettingsCase {
  // The stored values are set only when non-null; `folder` and `format` are what Load must leave
  // in modGeneral.
  const char* name;
  const char* storedFolder;  // nullptr: absent
  const char* storedFormat;  // nullptr: absent
  const char* folder;        // nullptr: the default folder
  int format;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class StartSettings : public SnapshotTest, public ::testing::WithParamInterface<SettingsCase> {};

// Uses its own Classic harness rather than MakeWindow, so nothing is set after Load. Whether the
// default folder existed is recorded first, so the test can show Load neither creates it nor
// writes a setting.
TEST_P(StartSettings, AreReadIntoTheSharedStateWithoutWritingAnything) {
  const SettingsCase& c = GetParam();
  const QString defaultFolder =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Tunevane snapshots/");
  const bool defaultExisted = QFileInfo::exists(defaultFolder);
  WindowHarness harness(Edition::Classic);
  auto& stored = harness.fake.settings.values;
  if (c.storedFolder) stored[QStringLiteral("Options/SnapshotFolder")] = QString::fromUtf8(c.storedFolder);
  if (c.storedFormat) stored[QStringLiteral("Options/SnapshotFormat")] = QString::fromUtf8(c.storedFormat);
  harness.window->Load(QString());

  EXPECT_EQ(modGeneral::snapshotFolder, c.folder ? QString::fromUtf8(c.folder) : defaultFolder);
  EXPECT_EQ(modGeneral::snapshotFormat, c.format);
  EXPECT_TRUE(modGeneral::snapshotPath.isEmpty());
  EXPECT_EQ(harness.fake.settings.writes, 0);
  EXPECT_EQ(QFileInfo::exists(defaultFolder), defaultExisted) << "the program never creates the folder";
}

// A stored "0" is a real format (bmp), not an absent one. 5, -1 and "png" all fall back to 1. An
// empty folder falls back to the default, while a folder without a trailing separator is kept as
// stored.
INSTANTIATE_TEST_SUITE_P(
    Stored, StartSettings,
    ::testing::Values(SettingsCase{"nothing_stored", nullptr, nullptr, nullptr, 1},
                      SettingsCase{"both_stored", "/media/shots/", "3", "/media/shots/", 3},
                      SettingsCase{"bmp_is_zero_not_absent", nullptr, "0", nullptr, 0},
                      SettingsCase{"folder_without_separator_kept_as_stored", "/media/shots", "4", "/media/shots", 4},
                      SettingsCase{"empty_folder_counts_as_absent", "", "2", nullptr, 2},
                      SettingsCase{"format_out_of_range", nullptr, "5", nullptr, 1},
                      SettingsCase{"format_negative", nullptr, "-1", nullptr, 1},
                      SettingsCase{"format_not_a_number", nullptr, "png", nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the file name

struct NameCase {
  const char* name;
  const char* folder;
  int format;
  QDateTime when;
  const char* expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SnapshotName : public ::testing::TestWithParam<NameCase> {};

// The folder is joined to the stamp as it stands, and the format chooses the extension. For
// example "/shots" with format 1 gives "/shotsSnapshot Jan-05-2010 14-03-09.jpg", and format 5
// leaves the name ending in a bare dot.
TEST_P(SnapshotName, FollowsFolderStampAndExtension) {
  const NameCase& c = GetParam();
  modGeneral::snapshotFolder = QString::fromUtf8(c.folder);
  modGeneral::snapshotFormat = static_cast<std::int16_t>(c.format);
  EXPECT_EQ(modGeneral::MakeSnapshotName(c.when, QLocale(QLocale::English, QLocale::UnitedStates)),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SnapshotName,
    ::testing::Values(
        NameCase{"bmp", "/shots/", 0, kJan5, "/shots/Snapshot Jan-05-2010 14-03-09.bmp"},
        NameCase{"jpeg", "/shots/", 1, kJan5, "/shots/Snapshot Jan-05-2010 14-03-09.jpg"},
        NameCase{"png", "/shots/", 2, kJan5, "/shots/Snapshot Jan-05-2010 14-03-09.png"},
        NameCase{"tif", "/shots/", 3, kJan5, "/shots/Snapshot Jan-05-2010 14-03-09.tif"},
        NameCase{"gif", "/shots/", 4, kJan5, "/shots/Snapshot Jan-05-2010 14-03-09.gif"},
        NameCase{"unknown_format_ends_with_the_dot", "/shots/", 5, kJan5, "/shots/Snapshot Jan-05-2010 14-03-09."},
        NameCase{"folder_without_separator", "/shots", 1, kJan5, "/shotsSnapshot Jan-05-2010 14-03-09.jpg"},
        NameCase{"midnight_on_new_years_eve", "/s/", 2, QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0)),
                 "/s/Snapshot Dec-31-2023 00-00-00.png"},
        NameCase{"evening_on_the_24_hour_clock", "/s/", 1, QDateTime(QDate(2024, 7, 9), QTime(23, 59, 58)),
                 "/s/Snapshot Jul-09-2024 23-59-58.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the snapshot command

struct CommandCase {
  // What the recording player's SaveFrameBitmap reports.
  const char* name;
  bool previewWritten;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class SnapshotCommandRun : public SnapshotTest, public ::testing::WithParamInterface<CommandCase> {};

// The first take() clears calls made while the window loaded. The expected log shows the snapshot
// saved first, to the generated name with format 1, then the preview bitmap. The preview window
// opens, with no parent, only when the bitmap was reported written.
TEST_P(SnapshotCommandRun, CallsThePlayerInOrderAndPreviewsOnlyWhenTheBitmapWasWritten) {
  MakeWindow(false);
  h->player->saveFrameBitmapResult = GetParam().previewWritten;
  h->player->take();
  h->window->SnapshotCommand();

  EXPECT_EQ(h->player->take(), QStringList({QStringLiteral("SaveSnapshot ") + GeneratedName() + QStringLiteral(" 1"),
                                            QStringLiteral("SaveFrameBitmap ") + modGeneral::PreviewBitmapPath()}));
  EXPECT_EQ(modGeneral::snapshotPath, GeneratedName());
  EXPECT_EQ(frmSnapshot::instance() != nullptr, GetParam().previewWritten);
  if (frmSnapshot* w = frmSnapshot::instance()) {
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), nullptr) << "shown without an owner";
  }
  EXPECT_TRUE(h->fake.messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Results, SnapshotCommandRun,
                         ::testing::Values(CommandCase{"bitmap_written", true},
                                           CommandCase{"bitmap_not_written", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three snapshots with the clock standing still: the first keeps the plain name, the next two get
// " (2)" and " (3)", and the first file's bytes stay those of the first snapshot.
TEST_F(SnapshotTest, ASecondSnapshotInTheSameSecondNeverOverwritesTheFirst) {
  MakeWindow();
  h->window->SnapshotCommand();
  const QByteArray first = Bytes(GeneratedName());
  ASSERT_FALSE(first.isEmpty());
  h->window->SnapshotCommand();
  h->window->SnapshotCommand();
  EXPECT_EQ(Bytes(GeneratedName()), first);
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Snapshot Jan-05-2010 14-03-09 (2).jpg")));
  EXPECT_EQ(modGeneral::snapshotPath, folder + QStringLiteral("Snapshot Jan-05-2010 14-03-09 (3).jpg"));
}

class MarkedFolder : public SnapshotTest, public ::testing::WithParamInterface<const char*> {};

// A folder whose name looks like a placeholder of a text template is a
// folder like any other: every snapshot of one second goes into it.
TEST_P(MarkedFolder, HoldsEverySnapshotOfOneSecond) {
  // The folder names hold % sequences of the kind QString::arg fills in. The test checks that all
  // three snapshots land in that folder and that no other folder is made.
  MakeWindow();
  const QString marked = folder + QString::fromUtf8(GetParam()) + QLatin1Char('/');
  ASSERT_TRUE(QDir().mkpath(marked));
  modGeneral::snapshotFolder = marked;
  for (int i = 0; i < 3; ++i) h->window->SnapshotCommand();
  const QString stem = marked + QStringLiteral("Snapshot Jan-05-2010 14-03-09");
  for (const QString& name : {stem + QStringLiteral(".jpg"), stem + QStringLiteral(" (2).jpg"),
                              stem + QStringLiteral(" (3).jpg")})
    EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
  EXPECT_EQ(modGeneral::snapshotPath.toStdString(), (stem + QStringLiteral(" (3).jpg")).toStdString());
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QString::fromUtf8(GetParam())})
      << "no other folder was made";
}

INSTANTIATE_TEST_SUITE_P(Names, MarkedFolder, ::testing::Values("take %2", "%3 and %2", "100%1 %L2%3"));

// --- the preview window

struct PreviewCase {
  // `present` files must hold the snapshot's bytes; `absent` ones must not exist. `openAfter` says
  // whether the preview is still open at the end.
  const char* name;
  // Steps: "save", "discard", "close", "saveas:<name in the folder>",
  // "saveas-cancel", "saveas-existing", "saveas-same".
  std::vector<const char*> steps;
  std::vector<const char*> present;  // names in the folder afterwards ("*" = the generated name)
  std::vector<const char*> absent;
  bool openAfter;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewWindow : public SnapshotTest, public ::testing::WithParamInterface<PreviewCase> {};

// mine.jpg is a file of the user's. It must stay untouched unless a case chose it as the Save As
// target.
TEST_P(PreviewWindow, SaveSaveAsAndDiscardActOnTheSnapshotFile) {
  const PreviewCase& c = GetParam();
  MakeWindow();
  h->window->SnapshotCommand();
  frmSnapshot* w = frmSnapshot::instance();
  ASSERT_NE(w, nullptr);
  const QByteArray picture = Bytes(GeneratedName());
  ASSERT_FALSE(picture.isEmpty());
  const QString other = folder + QStringLiteral("mine.jpg");
  WriteText(other, "the user's own file");

  // "*" stands for the generated name; any other entry is a name inside the folder.
  const auto resolve = [this](const QString& n) { return n == QLatin1String("*") ? GeneratedName() : folder + n; };
  for (const char* step : c.steps) {
    const QString s = QString::fromUtf8(step);
    if (s == QLatin1String("save")) w->cmdSave->click();
    else if (s == QLatin1String("discard")) w->cmdDiscard->click();
    else if (s == QLatin1String("close")) w->close();
    else {
      // Each Save As first queues one dialog answer: std::nullopt for cancel, or a path. For
      // "saveas:kept.jpg", mid(7) skips "saveas:" and leaves "kept.jpg".
      if (s == QLatin1String("saveas-cancel")) h->fake.dialogs.answers.push_back(std::nullopt);
      else if (s == QLatin1String("saveas-existing")) h->fake.dialogs.answers.push_back(other);
      else if (s == QLatin1String("saveas-same")) h->fake.dialogs.answers.push_back(GeneratedName());
      else h->fake.dialogs.answers.push_back(resolve(s.mid(7)));
      w->cmdSaveAs->click();
    }
  }
  for (const char* n : c.present) {
    EXPECT_EQ(Bytes(resolve(QString::fromUtf8(n))), picture) << n << " holds the snapshot";
  }
  for (const char* n : c.absent) EXPECT_FALSE(QFileInfo::exists(resolve(QString::fromUtf8(n)))) << n;
  // The user's file may hold the snapshot only if a case names mine.jpg among `present`.
  const bool replaced = std::any_of(c.present.begin(), c.present.end(),
                                    [](const char* n) { return QLatin1String(n) == QLatin1String("mine.jpg"); });
  if (!replaced) {
    EXPECT_EQ(Bytes(other), QByteArray("the user's own file")) << "another file is left alone";
  }
  // Save, Discard and close end the preview; Save As alone leaves it open.
  EXPECT_EQ(frmSnapshot::instance() != nullptr, c.openAfter);
  EXPECT_TRUE(h->fake.messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PreviewWindow,
    ::testing::Values(
        PreviewCase{"save_keeps_the_file", {"save"}, {"*"}, {}, false},
        PreviewCase{"title_bar_close_keeps_the_file", {"close"}, {"*"}, {}, false},
        PreviewCase{"discard_deletes_the_file", {"discard"}, {}, {"*"}, false},
        PreviewCase{"save_as_moves_the_file", {"saveas:kept.jpg"}, {"kept.jpg"}, {"*"}, true},
        PreviewCase{"save_as_then_discard_keeps_the_moved_file", {"saveas:kept.jpg", "discard"}, {"kept.jpg"}, {"*"},
                    false},
        PreviewCase{"cancelled_save_as_moves_nothing", {"saveas-cancel"}, {"*"}, {}, true},
        PreviewCase{"cancel_after_a_choice_moves_nothing", {"saveas:kept.jpg", "saveas-cancel"}, {"kept.jpg"}, {"*"},
                    true},
        // The save dialog asks before it gives an existing name: a confirmed replace.
        PreviewCase{"save_as_onto_an_existing_file_replaces_it", {"saveas-existing"}, {"mine.jpg"}, {"*"}, true},
        PreviewCase{"replaced_then_discard_keeps_it", {"saveas-existing", "discard"}, {"mine.jpg"}, {"*"}, false},
        PreviewCase{"save_as_onto_itself_then_discard_keeps_it", {"saveas-same", "discard"}, {"*"}, {}, false},
        PreviewCase{"second_save_as_moves_it_again", {"saveas:a.jpg", "saveas:b.jpg"}, {"b.jpg"}, {"*", "a.jpg"},
                    true},
        PreviewCase{"name_without_extension_used_as_typed", {"saveas:plain"}, {"plain"}, {"plain.jpg"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first Save As aims at a folder that doesn't exist, so the move fails without any message.
// The next dialog must still offer that name, and cancelling it must leave the snapshot under its
// generated name.
TEST_F(SnapshotTest, ACancelledSaveAsNeverReusesTheEarlierName) {
  MakeWindow();
  h->window->SnapshotCommand();
  const QString earlier = folder + QStringLiteral("missing/taken.jpg");
  h->fake.dialogs.answers.push_back(earlier);
  frmSnapshot::instance()->cmdSaveAs->click();  // fails: no such folder
  EXPECT_TRUE(h->fake.messages.shown.isEmpty()) << "a new name that can't be written passes quietly";
  h->fake.dialogs.answers.push_back(std::nullopt);
  frmSnapshot::instance()->cmdSaveAs->click();
  EXPECT_EQ(h->fake.dialogs.shown.back().currentName, earlier) << "the dialog remembers the name";
  EXPECT_TRUE(QFileInfo::exists(GeneratedName()));
  EXPECT_FALSE(QFileInfo::exists(earlier)) << "a cancel moves nothing";
}

// A replacement the user confirmed that can't happen: the file there stays
// whole, the snapshot stays under its generated name, and the user is told.
struct ReplaceFailureCase {
  const char* name;
  // Makes the existing target and gives its path.
  std::function<QString(const QString& folder, const QString& snapshot)> prepare;
};
void PrintTo(const ReplaceFailureCase& c, std::ostream* os) { *os << c.name; }

class FailedReplace : public SnapshotTest, public ::testing::WithParamInterface<ReplaceFailureCase> {};

// The target's contents are read before the move: a folder has no bytes to compare. Exactly one
// warning must follow, titled with the window's title and holding the target in native separators.
TEST_P(FailedReplace, KeepsTheOldFileWholeAndSaysSo) {
  MakeWindow();
  h->window->SnapshotCommand();
  frmSnapshot* w = frmSnapshot::instance();
  ASSERT_NE(w, nullptr);
  const QByteArray picture = Bytes(GeneratedName());
  const QString target = GetParam().prepare(folder, GeneratedName());
  const QFileInfo before(target);
  const QByteArray old = before.isDir() ? QByteArray() : Bytes(target);
  h->fake.dialogs.answers.push_back(target);
  w->cmdSaveAs->click();

  const QFileInfo after(target);
  EXPECT_EQ(after.isDir(), before.isDir());
  if (!before.isDir()) {
    EXPECT_EQ(Bytes(target), old) << "the old file stays whole";
  }
  ASSERT_EQ(h->fake.messages.shown.size(), 1);
  EXPECT_TRUE(h->fake.messages.shown[0].text.contains(QDir::toNativeSeparators(target)));
  EXPECT_EQ(h->fake.messages.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(h->fake.messages.shown[0].title, h->window->AppTitle());
  EXPECT_EQ(frmSnapshot::instance(), w) << "the window stays open";
  // Skipped when the case removed the snapshot first. Otherwise the snapshot is still unsaved, so
  // Discard must delete it.
  if (!picture.isEmpty() && QFileInfo::exists(GeneratedName())) {
    EXPECT_EQ(Bytes(GeneratedName()), picture) << "the snapshot stays where it was";
    w->cmdDiscard->click();
    EXPECT_FALSE(QFileInfo::exists(GeneratedName())) << "nothing was saved, so Discard deletes it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedReplace,
    ::testing::Values(
        ReplaceFailureCase{"target_is_a_folder",
                           [](const QString& folder, const QString&) {
                             // A folder carrying a file name, with a file inside so it isn't
                             // empty; moving the snapshot onto it must fail.
                             const QString target = folder + QStringLiteral("pictures.jpg");
                             QDir().mkpath(target);
                             WriteText(target + QStringLiteral("/inside.txt"), "kept");
                             return target;
                           }},
        ReplaceFailureCase{"snapshot_gone_before_the_move",
                           [](const QString& folder, const QString& snapshot) {
                             // With the source gone, the move has nothing to put in place of
                             // mine.jpg.
                             QFile::remove(snapshot);
                             const QString target = folder + QStringLiteral("mine.jpg");
                             WriteText(target, "the user's own file");
                             return target;
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// The snapshot folder and the chosen file on different file systems: no
// single rename can move it, and the replacement must still happen whole.
TEST_F(SnapshotTest, ReplacesAFileOnAnotherFileSystem) {
  // The test needs /dev/shm on another device than the temporary folder: st_dev values differ. It
  // is skipped when that folder can't be made, when stat fails, or when both are on one device.
  QTemporaryDir elsewhere(QStringLiteral("/dev/shm/tunevane-XXXXXX"));
  struct stat here {}, there {};
  if (!elsewhere.isValid() || ::stat(QFile::encodeName(folder).constData(), &here) != 0 ||
      ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system to write to";
  MakeWindow();
  h->window->SnapshotCommand();
  const QByteArray picture = Bytes(GeneratedName());
  const QString target = elsewhere.path() + QStringLiteral("/mine.jpg");
  WriteText(target, "the user's own file");
  h->fake.dialogs.answers.push_back(target);
  frmSnapshot::instance()->cmdSaveAs->click();
  EXPECT_EQ(Bytes(target), picture);
  EXPECT_FALSE(QFileInfo::exists(GeneratedName()));
  // Hidden files are listed too, so a temporary copy left beside the target would show.
  EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mine.jpg")})
      << "no copy is left behind";
  EXPECT_TRUE(h->fake.messages.shown.isEmpty());
}

// The desktop's own save dialog: it asks before it gives an existing name,
// and what the user answers there is what happens to the file.
class RealSaveDialog : public SnapshotTest, public ::testing::WithParamInterface<bool> {};

// Only the dialogs are real: settings, messages, shell and folders stay fakes, so any message
// would still be recorded.
TEST_P(RealSaveDialog, AnswerToTheReplaceQuestionHolds) {
  const bool replace = GetParam();
  QtDialogPresenter desktopDialogs;
  FakePlatform fake;
  Platform platform{fake.settings, fake.messages, desktopDialogs, fake.shell, fake.folders};
  auto* player = new WritingPlayer();
  frmMain window(Edition::Tunevane, platform, player);
  window.Load(QString());
  modGeneral::snapshotFolder = folder;
  window.SnapshotCommand();
  frmSnapshot* w = frmSnapshot::instance();
  ASSERT_NE(w, nullptr);
  const QByteArray picture = Bytes(GeneratedName());
  const QString mine = folder + QStringLiteral("mine.jpg");
  WriteText(mine, "the user's own file");

  // Plays the user: types the existing file's name, presses Save once,
  // answers the question, and after a No cancels the dialog.
  QStringList questions;
  // The Qt dialog runs its own modal loop inside cmdSaveAs->click(), so a 10 ms timer plays the
  // user. It types the name and accepts once. Then it answers the replace question. If the file
  // dialog comes back after a question, as it does after No, it cancels it.
  bool saved = false;
  QTimer user;
  user.setInterval(10);
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      questions << box->text();
      box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (!questions.isEmpty()) {
        dialog->reject();
      } else if (!saved) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(mine);
        saved = true;
        // Queued: the question runs its own loop, which this poll must not block.
        QMetaObject::invokeMethod(static_cast<QDialog*>(dialog), &QDialog::accept, Qt::QueuedConnection);
      }
    }
  });
  user.start();
  w->cmdSaveAs->click();
  user.stop();

  // Exactly one question, so the dialog asked once and the code under test asked nothing more.
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("already exists"))) << questions[0].toStdString();
  if (replace) {
    EXPECT_EQ(Bytes(mine), picture) << "the confirmed replace happened";
    EXPECT_FALSE(QFileInfo::exists(GeneratedName()));
  } else {
    EXPECT_EQ(Bytes(mine), QByteArray("the user's own file"));
    EXPECT_EQ(Bytes(GeneratedName()), picture);
  }
  EXPECT_TRUE(fake.messages.shown.isEmpty());
  CloseSnapshotWindows();
}

INSTANTIATE_TEST_SUITE_P(Answers, RealSaveDialog, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "yes" : "no"); });

struct FilterCase {
  int format;
  const char* filter;
};

class SaveAsDialog : public SnapshotTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SaveAsDialog, OffersTheFormatsFilesInTheSnapshotFolder) {
  MakeWindow();
  modGeneral::snapshotFormat = static_cast<std::int16_t>(GetParam().format);
  h->window->SnapshotCommand();
  h->fake.dialogs.answers.push_back(std::nullopt);
  frmSnapshot::instance()->cmdSaveAs->click();
  ASSERT_EQ(h->fake.dialogs.shown.size(), 1);
  const auto& shown = h->fake.dialogs.shown.front();
  EXPECT_EQ(shown.mode, DialogMode::Save);
  EXPECT_EQ(shown.title, QStringLiteral("Save snapshot as ..."));
  EXPECT_EQ(shown.initDir, folder);
  EXPECT_EQ(shown.filter, QString::fromUtf8(GetParam().filter));
  EXPECT_TRUE(shown.currentName.isEmpty()) << "the name is not preset";
}

// Format 7 is out of range and gets an empty filter.
INSTANTIATE_TEST_SUITE_P(Formats, SaveAsDialog,
                         ::testing::Values(FilterCase{0, "Bitmap files (*.bmp)"}, FilterCase{1, "JPG files (*.jpg)"},
                                           FilterCase{2, "PNG files (*.png)"}, FilterCase{3, "TIF files (*.tif)"},
                                           FilterCase{4, "GIF files (*.gif)"}, FilterCase{7, ""}));

class SnapshotWhilePreviewOpen : public SnapshotTest, public ::testing::WithParamInterface<int> {};

// A snapshot taken while the preview is open shows in it at once, and its
// buttons act on that one: Discard deletes the snapshot on view and no
// other file, also when the second snapshot of a second got a " (2)".
TEST_P(SnapshotWhilePreviewOpen, ShowsTheNewOneAndDiscardDeletesOnlyIt) {
  // The second snapshot comes 0 or 1 s after the first, and its bitmap is 400×300. The single open
  // preview must switch to it and widen to fit, and Discard must delete only that file, leaving
  // exactly one file in the folder.
  MakeWindow();
  h->window->SnapshotCommand();
  frmSnapshot* w = frmSnapshot::instance();
  ASSERT_NE(w, nullptr);
  const QString first = modGeneral::snapshotPath;
  const QByteArray firstBytes = Bytes(first);
  ASSERT_FALSE(firstBytes.isEmpty());
  now = now.addSecs(GetParam());
  writer->previewSize = QSize(400, 300);
  h->window->SnapshotCommand();
  const QString second = modGeneral::snapshotPath;
  ASSERT_NE(second, first);
  ASSERT_TRUE(QFileInfo::exists(second));
  EXPECT_EQ(frmSnapshot::instance(), w) << "one window, brought forward";
  EXPECT_EQ(w->shownSnapshot().toStdString(), second.toStdString());
  EXPECT_EQ(w->pctPreview->size(), QSize(400, 300)) << "the new snapshot's picture";
  EXPECT_GE(w->width(), 400);

  w->cmdDiscard->click();
  EXPECT_FALSE(QFileInfo::exists(second)) << "the snapshot on view goes";
  EXPECT_EQ(Bytes(first), firstBytes) << "the earlier one stays as it was";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(SecondsApart, SnapshotWhilePreviewOpen, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? std::string("same_second") : std::string("next_second"); });

TEST_F(SnapshotTest, ClosingForgetsTheWindowSoTheNextSnapshotLoadsAFreshOne) {
  // Save As to x.jpg, then Save, closes the preview, and the flush deletes it. A second later a
  // new snapshot opens a fresh window, whose Save As dialog must not preset x.jpg.
  MakeWindow();
  h->window->SnapshotCommand();
  h->fake.dialogs.answers.push_back(folder + QStringLiteral("x.jpg"));
  frmSnapshot::instance()->cmdSaveAs->click();
  frmSnapshot::instance()->cmdSave->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  now = now.addSecs(1);
  h->window->SnapshotCommand();
  ASSERT_NE(frmSnapshot::instance(), nullptr);
  EXPECT_EQ(frmSnapshot::instance()->shownSnapshot(), modGeneral::snapshotPath);
  h->fake.dialogs.answers.push_back(std::nullopt);
  frmSnapshot::instance()->cmdSaveAs->click();
  EXPECT_TRUE(h->fake.dialogs.shown.back().currentName.isEmpty()) << "the remembered name went with the window";
}

struct LayoutCase {
  const char* name;
  QSize picture;  // empty: the preview bitmap is missing
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PreviewLayout : public SnapshotTest, public ::testing::WithParamInterface<LayoutCase> {};

// An empty picture size expects a 0×0 preview. The window is as wide as the wider of the picture
// and the button frame. Centring is checked by left and right margins; for example width 300, left
// 100 and size 100 give right() 199 and a right margin of 300-199-1 = 100.
TEST_P(PreviewLayout, PictureCentredAboveTheButtonsAndNeverCut) {
  MakeWindow();
  // An empty size: the player says it wrote the bitmap but nothing readable is there.
  writer->previewSize = GetParam().picture;
  h->window->SnapshotCommand();
  frmSnapshot* w = frmSnapshot::instance();
  ASSERT_NE(w, nullptr);
  const QRect pct = w->pctPreview->geometry();
  const QRect fra = w->fraButtons->geometry();
  const QSize expected = GetParam().picture.isEmpty() ? QSize(0, 0) : GetParam().picture;
  EXPECT_EQ(pct.size(), expected);
  EXPECT_EQ(w->width(), std::max(expected.width(), fra.width()));
  EXPECT_LE(std::abs(pct.left() - (w->width() - pct.right() - 1)), 1) << "picture centred";
  EXPECT_LE(std::abs(fra.left() - (w->width() - fra.right() - 1)), 1) << "buttons centred";
  EXPECT_GT(fra.top(), pct.bottom()) << "buttons below the picture";
  EXPECT_LE(fra.bottom(), w->height() - 1) << "buttons inside the window";
  EXPECT_GE(pct.left(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PreviewLayout,
                         ::testing::Values(LayoutCase{"narrower_than_the_buttons", QSize(100, 60)},
                                           LayoutCase{"wider_than_the_buttons", QSize(640, 360)},
                                           LayoutCase{"bitmap_unreadable", QSize()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture larger than the screen: the window and its three buttons stay
// within the screen's available area, the picture shows scaled down at its
// own proportions, and the files keep their full size.
struct LargePictureCase {
  const char* name;
  std::function<QSize(QSize available)> picture;
};
void PrintTo(const LargePictureCase& c, std::ostream* os) { *os << c.name; }

class LargePreview : public SnapshotTest, public ::testing::WithParamInterface<LargePictureCase> {};

// The main window is shown first so the screen and frame sizes are real. The window and each
// button must lie inside the screen's available area, and the shown pixmap must fill its box.
TEST_P(LargePreview, FitsTheScreenWithItsButtonsOnIt) {
  MakeWindow();
  // Shown first, as in use: its frame tells how thick the preview's will be.
  h->window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(h->window.get()));
  const QScreen* screen = h->window->screen();
  ASSERT_NE(screen, nullptr);
  const QRect available = screen->availableGeometry();
  const QSize picture = GetParam().picture(available.size());
  writer->previewSize = picture;
  h->window->SnapshotCommand();
  frmSnapshot* w = frmSnapshot::instance();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

  EXPECT_TRUE(available.contains(w->frameGeometry())) << "window on the screen";
  for (const PictureButton* b : {w->cmdDiscard, w->cmdSave, w->cmdSaveAs}) {
    const QRect inWindow(b->mapTo(w, QPoint(0, 0)), b->size());
    EXPECT_TRUE(w->rect().contains(inWindow)) << b->objectName().toStdString() << " inside the window";
    EXPECT_TRUE(available.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
        << b->objectName().toStdString() << " on the screen";
  }
  const QRect shown = w->pctPreview->geometry();
  EXPECT_TRUE(w->rect().contains(shown));
  EXPECT_LT(shown.bottom(), w->fraButtons->geometry().top());
  EXPECT_EQ(w->pctPreview->pixmap().size(), shown.size()) << "the picture fills its box";
  // The preview must be smaller in at least one dimension. The following check compares
  // proportions by cross-multiplying: 1920×1080 shown at 960×540 gives 960*1080 - 540*1920 = 0,
  // and up to max(width, height) is allowed for rounding.
  EXPECT_TRUE(shown.width() < picture.width() || shown.height() < picture.height()) << "scaled down";
  // Proportions kept to within the rounding of one pixel.
  EXPECT_LE(std::abs(shown.width() * picture.height() - shown.height() * picture.width()),
            std::max(picture.width(), picture.height()));
  // Only the display is scaled; the bitmap file keeps the full picture size.
  EXPECT_EQ(QImage(modGeneral::PreviewBitmapPath()).size(), picture) << "the preview bitmap keeps its size";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LargePreview,
    ::testing::Values(LargePictureCase{"full_hd_video", [](QSize) { return QSize(1920, 1080); }},
                      LargePictureCase{"just_too_tall_for_the_buttons",
                                       [](QSize a) { return QSize(a.width() / 2, a.height() - 20); }},
                      LargePictureCase{"wider_than_the_screen",
                                       [](QSize a) { return QSize(a.width() + 200, a.height() / 3); }},
                      LargePictureCase{"twice_the_screen", [](QSize a) { return a * 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the options window

TEST_F(SnapshotTest, OptionsWindowShowsTheStateAndAFormatAppliesAtOnceButIsSavedOnlyByDone) {
  // Format 3 is set before opening, so its option must start checked. Clicking option 2 changes
  // snapshotFormat at once, and the next snapshot uses .png with format 2, but nothing is saved
  // until Done.
  MakeWindow(false);
  modGeneral::snapshotFormat = 3;
  h->window->SnapshotFolderCommand();
  frmOptions* w = frmOptions::instance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget(), nullptr);
  EXPECT_EQ(w->lblSnapshotFolder->text(), folder);
  EXPECT_TRUE(w->optImageFormat[3]->isChecked());

  w->optImageFormat[2]->click();
  EXPECT_EQ(modGeneral::snapshotFormat, 2);
  h->player->take();
  h->window->SnapshotCommand();
  EXPECT_EQ(h->player->take().value(0), QStringLiteral("SaveSnapshot ") + GeneratedName("png") + QStringLiteral(" 2"));

  // Shown again while open: the same window, the unconfirmed choice intact.
  h->window->SnapshotFolderCommand();
  // A second open returns the same window with the unconfirmed choice. Closing it from the title
  // bar keeps format 2 in effect and writes nothing. A new window loads 2, and Done stores "2" and
  // closes.
  EXPECT_EQ(frmOptions::instance(), w);
  EXPECT_TRUE(w->optImageFormat[2]->isChecked());

  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(h->fake.settings.writes, 0) << "closing from the title bar saves nothing";
  EXPECT_EQ(modGeneral::snapshotFormat, 2) << "the choice stays in effect";

  h->window->SnapshotFolderCommand();
  w = frmOptions::instance();
  EXPECT_TRUE(w->optImageFormat[2]->isChecked()) << "a fresh window loads the current format";
  w->cmdDone->click();
  EXPECT_EQ(h->fake.settings.values.value(QStringLiteral("Options/SnapshotFormat")), QStringLiteral("2"));
  EXPECT_EQ(frmOptions::instance(), nullptr);
}

// Done always stores the current format, here the default "1", in exactly one write.
TEST_F(SnapshotTest, DoneWithoutAChangeStillSavesTheFormat) {
  MakeWindow(false);
  h->window->SnapshotFolderCommand();
  frmOptions::instance()->cmdDone->click();
  EXPECT_EQ(h->fake.settings.values.value(QStringLiteral("Options/SnapshotFormat")), QStringLiteral("1"));
  EXPECT_EQ(h->fake.settings.writes, 1);
}

struct ChangeCase {
  const char* name;
  const char* folder;     // snapshotFolder when the window opens
  const char* answer;     // the picker's answer; "" = cancelled
  const char* start;      // where the picker starts
  const char* newFolder;  // nullptr: unchanged and nothing written
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeFolder : public SnapshotTest, public ::testing::WithParamInterface<ChangeCase> {};

// The picker starts at the shown folder without its trailing separator, except "/". A chosen
// folder gets a separator added unless it already ends in one, and is stored with a single write.
// An empty answer is a cancel and changes and writes nothing.
TEST_P(ChangeFolder, StartsAtTheShownFolderAndSavesAChoiceAtOnce) {
  const ChangeCase& c = GetParam();
  MakeWindow(false);
  modGeneral::snapshotFolder = QString::fromUtf8(c.folder);
  h->window->SnapshotFolderCommand();
  frmOptions* w = frmOptions::instance();
  h->fake.folders.answers.push_back(QString::fromUtf8(c.answer));
  w->cmdBrowseGrabOutput->click();

  ASSERT_EQ(h->fake.folders.shown.size(), 1);
  EXPECT_EQ(h->fake.folders.shown[0].startFolder, QString::fromUtf8(c.start));
  EXPECT_EQ(h->fake.folders.shown[0].title, QStringLiteral("Add folder with audio files to playlist"));
  EXPECT_EQ(h->fake.folders.shown[0].owner, w);
  const QString expected = QString::fromUtf8(c.newFolder ? c.newFolder : c.folder);
  EXPECT_EQ(modGeneral::snapshotFolder, expected);
  EXPECT_EQ(w->lblSnapshotFolder->text(), expected);
  if (c.newFolder) {
    EXPECT_EQ(h->fake.settings.values.value(QStringLiteral("Options/SnapshotFolder")), expected);
    EXPECT_EQ(h->fake.settings.writes, 1);
  } else {
    EXPECT_EQ(h->fake.settings.writes, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangeFolder,
    ::testing::Values(ChangeCase{"chosen", "/home/u/shots/", "/data/pics", "/home/u/shots", "/data/pics/"},
                      ChangeCase{"cancelled", "/home/u/shots/", "", "/home/u/shots", nullptr},
                      ChangeCase{"stored_without_separator", "/home/u/shots", "/x", "/home/u/shots", "/x/"},
                      ChangeCase{"root_gets_no_second_separator", "/home/", "/", "/home", "/"},
                      ChangeCase{"root_start_keeps_its_separator", "/", "/tmp", "/", "/tmp/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing the main window must close both snapshot windows. The format clicked in the options
// window is not stored, since Done was never pressed, and the snapshot file stays.
TEST_F(SnapshotTest, ShuttingDownTheMainWindowClosesBothSnapshotWindows) {
  MakeWindow();
  h->window->show();
  h->window->SnapshotCommand();
  h->window->SnapshotFolderCommand();
  ASSERT_NE(frmSnapshot::instance(), nullptr);
  ASSERT_NE(frmOptions::instance(), nullptr);
  frmOptions::instance()->optImageFormat[0]->click();
  h->window->close();
  EXPECT_EQ(frmSnapshot::instance(), nullptr);
  EXPECT_EQ(frmOptions::instance(), nullptr);
  EXPECT_TRUE(QFileInfo::exists(GeneratedName())) << "closing keeps the snapshot";
  EXPECT_FALSE(h->fake.settings.values.contains(QStringLiteral("Options/SnapshotFormat")));
}

// --- the real engine

struct EngineWindow {
  // A real MoviePlayer with pulled audio output, handed to the window. The destructor closes the
  // snapshot windows before the window and the fake platform are destroyed.
  EngineWindow() {
    player = new MoviePlayer(nullptr, MoviePlayer::AudioOutput::Pulled);
    window = std::make_unique<frmMain>(Edition::Tunevane, fake.platform, player);
  }
  ~EngineWindow() { CloseSnapshotWindows(); }
  FakePlatform fake;
  MoviePlayer* player = nullptr;
  std::unique_ptr<frmMain> window;
};

// The clip is paused at 1.0, so every format captures the same frame. Each round removes the old
// preview bitmap, so its presence proves this round wrote it. The clock moves on a second per
// round. Save closes the preview and the flush deletes it before the next round. The folder must
// end up holding exactly the five snapshots.
TEST_F(SnapshotTest, RealEngineWritesEachFormatAndThePreviewAtTheFrameSize) {
  const QString clip = QString::fromStdString(media_test::MovieClip("snapshot.mp4", 2.0));
  ASSERT_FALSE(clip.isEmpty());
  EngineWindow e;
  e.window->Load(clip);
  ASSERT_GT(e.player->Duration(), 0);
  e.player->Pause();
  e.player->SetPosition(1.0);
  modGeneral::snapshotFolder = folder;

  static const char* const kFormats[] = {"bmp", "jpg", "png", "tif", "gif"};
  for (int format = 0; format < 5; ++format) {
    SCOPED_TRACE(kFormats[format]);
    QFile::remove(modGeneral::PreviewBitmapPath());
    modGeneral::snapshotFormat = static_cast<std::int16_t>(format);
    now = now.addSecs(1);
    e.window->SnapshotCommand();
    const QImage shot(modGeneral::snapshotPath);
    EXPECT_TRUE(modGeneral::snapshotPath.endsWith(QString::fromLatin1(kFormats[format])));
    EXPECT_EQ(shot.size(), QSize(176, 144)) << "decodes to the frame size";
    EXPECT_EQ(QImage(modGeneral::PreviewBitmapPath()).size(), QSize(176, 144));
    ASSERT_NE(frmSnapshot::instance(), nullptr);
    frmSnapshot::instance()->cmdSave->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

// With nothing loaded, the command must write neither file, open no preview and show no message.
TEST_F(SnapshotTest, RealEngineWithoutMediaWritesNothingAndShowsNoPreview) {
  EngineWindow e;
  e.window->Load(QString());
  modGeneral::snapshotFolder = folder;
  e.window->SnapshotCommand();
  EXPECT_EQ(frmSnapshot::instance(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(modGeneral::snapshotPath));
  EXPECT_FALSE(QFileInfo::exists(modGeneral::PreviewBitmapPath()));
  EXPECT_TRUE(e.fake.messages.shown.isEmpty());
}

}  // namespace
