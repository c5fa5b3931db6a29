// Excerpt files: the writer, the reader and their two commands against a
// recording player, with real files under a temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <array>

#include "media/support/damaged_media.h"
#include "platform/file_exists.h"
#include "player/excerpt.h"
#include "support/window_fixture.h"

// Lets gtest print a QString as quoted text in failure messages rather than as raw bytes.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace modSaveLoadSettings {
// Declared in the fields' own namespace so that gtest finds it by argument-dependent lookup. It
// prints the twelve values in file order.
void PrintTo(const ExcerptFields& f, std::ostream* os) {
  *os << "{" << f.videoPath.toStdString() << ", " << f.looping << ", " << f.positionMax << ", " << f.position << ", "
      << f.beginMax << ", " << f.begin << ", " << f.endMax << ", " << f.end << ", " << f.tempo << ", " << f.pitchSemi
      << ", " << f.pitchGrad << ", " << f.speed << "}";
}
}  // namespace modSaveLoadSettings

namespace {

using modSaveLoadSettings::ExcerptFields;

// Reads the literal as UTF-8, so the non-ASCII names in the tables become the intended characters.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Names the cases of a table by their name field.
struct ByName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& p) const {
    // gtest accepts only letters, digits and underscores in generated names, and each must be
    // unique. Every table's name field keeps to that.
    return p.param.name;
  }
};

// Built with ToQtFilter from the raw filter text, so the dialogs are checked against that
// conversion's output and not a hand-written copy of it.
const QString kQtFilter = CommonDialog::ToQtFilter(S("Tunevane excerpt files (*.tvx) |*.tvx"));

// Lines 2..12 of a file and where each lands, so a test can say "lines up to
// n came from the file, the rest kept what the window held".
using IntField = std::int32_t ExcerptFields::*;
const std::array<IntField, 10> kIntLines = {&ExcerptFields::positionMax, &ExcerptFields::position,
                                            &ExcerptFields::beginMax,    &ExcerptFields::begin,
                                            &ExcerptFields::endMax,      &ExcerptFields::end,
                                            &ExcerptFields::tempo,       &ExcerptFields::pitchSemi,
                                            &ExcerptFields::pitchGrad,   &ExcerptFields::speed};

ExcerptFields Merge(const ExcerptFields& fromFile, const ExcerptFields& before, int lastApplied) {
  ExcerptFields out = before;
  if (lastApplied >= 2) out.looping = fromFile.looping;
  for (int line = 3; line <= lastApplied; ++line) out.*kIntLines[line - 3] = fromFile.*kIntLines[line - 3];
  return out;
}

// What the window holds now, in file order, as the writer reads it (the
// save test checks that reading against the bytes it writes). The video
// path is the player's.
ExcerptFields Held(const frmMain& w, const FakeMoviePlayer& p) {
  return modSaveLoadSettings::CurrentFields(w, p.mediaFile);
}

// Each max is set before its value so that the value is not clamped to the old max. The final
// take() drops the calls the slider handlers made, so a test's next take() sees only what its
// command did.
void Hold(frmMain& w, FakeMoviePlayer& p, const ExcerptFields& f) {
  p.mediaFile = f.videoPath;
  w.looping = f.looping;
  w.sldPosition->setMax(f.positionMax);
  w.sldPosition->setValue(f.position);
  w.sldBegin->setMax(f.beginMax);
  w.sldBegin->setValue(f.begin);
  w.sldEnd->setMax(f.endMax);
  w.sldEnd->setValue(f.end);
  w.sldTempo->setValue(f.tempo);
  w.sldPitchSemi->setValue(f.pitchSemi);
  w.sldPitchGrad->setValue(f.pitchGrad);
  w.sldSpeed->setValue(f.speed);
  p.take();
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // An unopenable file reads as empty, so a target that did not exist compares equal to the empty
  // content recorded before the save.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // True only when the file opened and every byte was written.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A window, a temporary folder with an existing video in it, and two set-ups
// that differ in every field.
class Excerpt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    video = In("etude.mp4");
    // The video file only has to exist; its content is text.
    ASSERT_TRUE(WriteAll(video, "not really a video"));
    saved = {video, true, 215, 37, 215, 30, 216, 45, -10, 0, 25, 120};
    before = {QString(), false, 1000, 12, 900, 5, 800, 20, 4, 0, 0, 100};
    // Every test starts from the before fields with an empty call log.
    Hold(*w, *player(), before);
  }

  QString In(const QString& name) const { return dir.filePath(name); }
  QString In(const char* name) const { return In(S(name)); }
  FakeMoviePlayer* player() { return h.player; }
  QList<RecordingMessages::Shown>& messages() { return h.fake.messages.shown; }

  // Writes an excerpt file for fields and loads it through the command.
  QString WriteExcerpt(const ExcerptFields& f, const char* name = "saved.tvx") {
    const QString path = In(name);
    // The bytes come from FormatExcerpt directly, not from the save command, so load tests do not
    // rest on the save command working.
    EXPECT_TRUE(WriteAll(path, modSaveLoadSettings::FormatExcerpt(f)));
    return path;
  }
  void Load(const QString& path) {
    // The path is queued as the dialog's answer before the command asks for a name.
    h.fake.dialogs.answers.push_back(path);
    w->LoadExcerptCommand();
  }
  void Save(const QString& path) {
    h.fake.dialogs.answers.push_back(path);
    w->SaveExcerptCommand();
  }
  void AddMark() {
    // A mark that a load is expected to clear.
    w->lstMark->addItem(S("0:00:05"));
    w->lstMark->show();
  }

  // Members are built in declaration order: w reads h.window, so it must stay declared after h.
  QTemporaryDir dir;
  WindowHarness h;
  frmMain* w = h.window.get();
  QString video;
  ExcerptFields saved;
  ExcerptFields before;
};

TEST_F(Excerpt, SaveWritesTwelveCrLfLinesUnderTheChosenName) {
  saved.looping = false;
  Hold(*w, *player(), saved);
  // A name without an extension is written exactly as given; the check below shows no ".tvx" is
  // added.
  Save(In("no extension"));

  ASSERT_EQ(h.fake.dialogs.shown.size(), 1);
  EXPECT_EQ(h.fake.dialogs.shown[0].mode, DialogMode::Save);
  EXPECT_EQ(h.fake.dialogs.shown[0].filter, kQtFilter);
  // Twelve CRLF-ended lines: the path, the loop flag as False or True, then the ten ints in
  // kIntLines order.
  const QByteArray expected = video.toUtf8() + "\r\nFalse\r\n215\r\n37\r\n215\r\n30\r\n216\r\n45\r\n-10\r\n0\r\n25\r\n120\r\n";
  EXPECT_EQ(ReadAll(In("no extension")), expected);
  EXPECT_FALSE(QFileInfo::exists(In("no extension.tvx")));
  EXPECT_TRUE(messages().isEmpty());
}

// Either edition reads what either one wrote, and playback starts from the
// saved position.
struct EditionPair {
  Edition writer;
  Edition reader;
};

class ExcerptAcrossEditions : public ::testing::TestWithParam<EditionPair> {};

TEST_P(ExcerptAcrossEditions, RoundTripRestoresAllTwelveValues) {
  QTemporaryDir dir;
  const QString video = dir.filePath(S("clip.avi"));
  ASSERT_TRUE(WriteAll(video, "x"));
  const QString file = dir.filePath(S("set-up.tvx"));
  const ExcerptFields fields{video, true, 300, 61, 299, 40, 298, 90, 15, 0, -75, 130};
  {
    WindowHarness writer(GetParam().writer);
    Hold(*writer.window, *writer.player, fields);
    writer.fake.dialogs.answers.push_back(file);
    writer.window->SaveExcerptCommand();
    ASSERT_TRUE(writer.fake.messages.shown.isEmpty());
  }
  WindowHarness reader(GetParam().reader);
  // A name in the open dialog and a mark: the load must show that name and clear the mark.
  reader.window->dlgVideo.FileName = S("/earlier/video.mp4");
  reader.window->lstMark->addItem(S("0:00:01"));
  // Drops the calls made while building the reader, so the list checked below holds only the
  // load's.
  reader.player->take();
  reader.fake.dialogs.answers.push_back(file);
  reader.window->LoadExcerptCommand();

  EXPECT_EQ(reader.fake.dialogs.shown.at(0).mode, DialogMode::Open);
  EXPECT_EQ(reader.fake.dialogs.shown.at(0).filter, kQtFilter);
  EXPECT_EQ(reader.fake.dialogs.shown.at(0).currentName, S("/earlier/video.mp4"));
  EXPECT_EQ(Held(*reader.window, *reader.player), fields);
  EXPECT_EQ(reader.window->lstMark->count(), 0);
  // Only changed settings reach the player, each through its slider: -75 is
  // -1.5 semitones, sent as -2 (halves to even).
  EXPECT_EQ(reader.player->take(), (QStringList{S("MediaFile ") + video, S("SetTempo 15"), S("SetPitch -2"), S("Rate 1.3"), S("SetPosition 61"), S("Play")}));
  EXPECT_TRUE(reader.fake.messages.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Editions, ExcerptAcrossEditions,
                         ::testing::Values(EditionPair{Edition::Tunevane, Edition::Tunevane},
                                           EditionPair{Edition::Tunevane, Edition::Classic},
                                           EditionPair{Edition::Classic, Edition::Tunevane},
                                           EditionPair{Edition::Classic, Edition::Classic}));

// A cancel must not fall back on the name the shared dialog kept from before.
TEST_F(Excerpt, CancelledSaveLeavesTheEarlierFileAlone) {
  Hold(*w, *player(), saved);
  const QString earlier = In("earlier.tvx");
  ASSERT_TRUE(WriteAll(earlier, "earlier content"));
  // The save dialog still holds an earlier name; the queued nullopt below is a cancel.
  w->dlgSave.FileName = earlier;
  h.fake.dialogs.answers.push_back(std::nullopt);
  w->SaveExcerptCommand();
  EXPECT_EQ(ReadAll(earlier), QByteArray("earlier content"));
  // Two files: the video and earlier.tvx, so nothing new was written.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Excerpt, CancelledLoadKeepsMarksAndTheOpenCommandsName) {
  const QString earlier = WriteExcerpt(saved);
  w->dlgVideo.FileName = earlier;
  AddMark();
  h.fake.dialogs.answers.push_back(std::nullopt);
  w->LoadExcerptCommand();
  EXPECT_EQ(w->dlgVideo.FileName, earlier);
  EXPECT_EQ(w->lstMark->count(), 1);
  EXPECT_TRUE(player()->take().isEmpty());
  // Nothing from the file was applied, since the window still holds the before fields.
  EXPECT_EQ(Held(*w, *player()), before);
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Excerpt, SaveWithoutVideoCreatesNoFileAndShowsNothing) {
  // before holds no video path, so the player has no media and the save writes nothing.
  Save(In("nothing.tvx"));
  EXPECT_FALSE(QFileInfo::exists(In("nothing.tvx")));
  EXPECT_TRUE(messages().isEmpty());
}

// Line 1 that names nothing usable: the message, nothing applied, marks gone,
// and the current media sought to the position slider and played.
struct UnusableVideo {
  const char* name;
  std::function<QString(const QString& folder)> line1;
};

class ExcerptUnusableVideo : public ::testing::TestWithParam<UnusableVideo> {};

TEST_P(ExcerptUnusableVideo, ShowsTheMessageAndStillSeeksAndPlays) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteAll(dir.filePath(S("here.mp4")), "x"));
  WindowHarness h;
  // Every field except the semitone value differs from held below, so any field the load applied
  // would show in the comparison.
  ExcerptFields fields{GetParam().line1(dir.path()), true, 300, 61, 299, 40, 298, 90, 15, 3, 0, 130};
  const QString file = dir.filePath(S("x.tvx"));
  ASSERT_TRUE(WriteAll(file, modSaveLoadSettings::FormatExcerpt(fields)));
  const ExcerptFields held{S("/current.mp4"), false, 100, 12, 100, 0, 100, 100, 0, 0, 0, 100};
  Hold(*h.window, *h.player, held);
  h.window->lstMark->addItem(S("0:00:05"));

  h.fake.dialogs.answers.push_back(file);
  h.window->LoadExcerptCommand();

  ASSERT_EQ(h.fake.messages.shown.size(), 1);
  EXPECT_EQ(h.fake.messages.shown[0].text, S("Video file doesn't exist, or video media not loaded."));
  EXPECT_EQ(h.fake.messages.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(h.fake.messages.shown[0].title, h.window->AppTitle());
  EXPECT_EQ(Held(*h.window, *h.player), held);
  EXPECT_EQ(h.window->lstMark->count(), 0);
  // The seek goes to the held position 12, not the file's 61, because nothing from the file was
  // applied.
  EXPECT_EQ(h.player->take(), (QStringList{S("SetPosition 12"), S("Play")}));
}

// Relative names here.mp4, which does exist in the folder, so its refusal comes from being
// relative, not missing. EmbeddedNul would name that same file if it were cut at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExcerptUnusableVideo,
    ::testing::Values(UnusableVideo{"Deleted", [](const QString& d) { return d + S("/gone.mp4"); }},
                      UnusableVideo{"Relative", [](const QString&) { return S("here.mp4"); }},
                      UnusableVideo{"Folder", [](const QString& d) { return d; }},
                      UnusableVideo{"MissingFolder", [](const QString& d) { return d + S("/no/such/here.mp4"); }},
                      UnusableVideo{"Pipe",
                                    [](const QString& d) {
                                      const QString pipe = d + S("/pipe.mp4");
                                      // The fifo is made inside the test's temporary folder when
                                      // the case's line1 runs.
                                      EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
                                      return pipe;
                                    }},
                      UnusableVideo{"Device", [](const QString&) { return S("/dev/zero"); }},
                      UnusableVideo{"EmbeddedNul", [](const QString& d) { return d + S("/here.mp4") + QChar(u'\0') + S("x"); }},
                      UnusableVideo{"Empty", [](const QString&) { return QString(); }}),
    ByName{});

// A file that fails part-way: the lines before the failing one stay applied,
// the "Error" box names the failure, the command still seeks and plays, and
// the file slot is free again for the next load.
struct BrokenFile {
  const char* name;
  int badLine;        // 13: the file is cut after this many lines minus one
  const char* text;   // the bad line's text; nullptr: the file ends before it
  const char* error;
};

class ExcerptBrokenFile : public Excerpt, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(ExcerptBrokenFile, KeepsEarlierFieldsAndReportsTheFailure) {
  const BrokenFile& c = GetParam();
  // Splitting at '\n' leaves each line's '\r' in place and an empty element after the final LF.
  QList<QByteArray> lines = modSaveLoadSettings::FormatExcerpt(saved).split('\n');
  lines.removeLast();  // after the final LF
  if (c.text) {
    // Line badLine is 1-based; its replacement keeps the CR so the file stays CRLF.
    lines[c.badLine - 1] = QByteArray(c.text) + '\r';
  } else {
    lines = lines.mid(0, c.badLine - 1);
  }
  const QString broken = In("broken.tvx");
  ASSERT_TRUE(WriteAll(broken, lines.join('\n') + '\n'));
  AddMark();

  Load(broken);

  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0].text, S(c.error));
  EXPECT_EQ(messages()[0].icon, MsgIcon::Warning);
  EXPECT_EQ(messages()[0].title, S("Error"));
  ExcerptFields expected = Merge(saved, before, c.badLine - 1);
  expected.videoPath = video;
  EXPECT_EQ(Held(*w, *player()), expected);
  EXPECT_EQ(w->lstMark->count(), 0);
  const QStringList calls = player()->take();
  ASSERT_GE(calls.size(), 2);
  // Whatever position ended up applied, the last two calls seek there and play.
  EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{S("SetPosition %1").arg(expected.position), S("Play")}));

  // A good load right after succeeds with no new message, so the failed load left the file slot
  // free.
  Load(WriteExcerpt(saved));
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(Held(*w, *player()), saved);
}

// 100000 and -32769 lie outside 16 bits, 2147483648 is one past the 32-bit maximum, and "3O" ends
// in a letter O, not a zero.
INSTANTIATE_TEST_SUITE_P(
    Files, ExcerptBrokenFile,
    ::testing::Values(BrokenFile{"ElevenLines", 12, nullptr, "Input past end of file"},
                      BrokenFile{"OnlyThePath", 2, nullptr, "Input past end of file"},
                      BrokenFile{"TempoBeyond16Bits", 9, "100000", "Overflow"},
                      BrokenFile{"RateBelow16Bits", 12, "-32769", "Overflow"},
                      BrokenFile{"PositionBeyond32Bits", 4, "2147483648", "Overflow"},
                      BrokenFile{"LoopFlagNotATruthValue", 2, "Yes", "Type mismatch"},
                      BrokenFile{"BeginNotANumber", 6, "3O", "Type mismatch"},
                      BrokenFile{"EmptyGradualLine", 11, "", "Type mismatch"}),
    ByName{});

TEST_F(Excerpt, UnreadableFileShowsTheSystemsDescription) {
  AddMark();
  // Nothing exists under this name; the text comes from the system, so only its presence is
  // checked.
  Load(In("missing.tvx"));
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0].title, S("Error"));
  EXPECT_FALSE(messages()[0].text.isEmpty());
  EXPECT_EQ(Held(*w, *player()), before);
  EXPECT_EQ(w->lstMark->count(), 0);
  // Held position 12 is sought and played as after any failed read.
  EXPECT_EQ(player()->take(), (QStringList{S("SetPosition 12"), S("Play")}));
}

// Opening a pipe would wait for a writer for ever, and a device never ends:
// neither is read, and the command goes on as after any failed read.
class ExcerptNotAFile : public Excerpt, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExcerptNotAFile, ShowsTheErrorBoxAtOnce) {
  const media_test::NamedPipe pipe("excerpt-pipe.tvx");
  // A null parameter selects the pipe. The pipe object is made in both cases, so the Freed check
  // always has one to ask.
  const QString file = GetParam() ? S(GetParam()) : QString::fromStdString(pipe.Path());
  AddMark();
  Load(file);
  EXPECT_FALSE(pipe.Freed()) << "the load waited on the pipe";
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0].title, S("Error"));
  EXPECT_EQ(messages()[0].text, S("Not a regular file"));
  EXPECT_EQ(Held(*w, *player()), before);
  EXPECT_EQ(w->lstMark->count(), 0);
  EXPECT_EQ(player()->take(), (QStringList{S("SetPosition 12"), S("Play")}));
}

// Names the cases Pipe and Device in place of the pointer value.
INSTANTIATE_TEST_SUITE_P(Files, ExcerptNotAFile, ::testing::Values(nullptr, "/dev/zero"),
                         [](const auto& p) { return std::string(p.param ? "Device" : "Pipe"); });

// A line longer than any path is refused rather than split into two lines.
TEST(ExcerptParse, OverlongLineIsRefusedWhole) {
  // A first line of 65536 bytes is still read, so all twelve lines count. One byte more refuses
  // the file with no line read.
  const QByteArray longest(1 << 16, 'a');
  const QByteArray rest = "\r\nTrue\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n100\r\n";
  EXPECT_EQ(modSaveLoadSettings::ParseExcerpt(longest + rest).linesRead, 12);
  const modSaveLoadSettings::ParsedExcerpt tooLong = modSaveLoadSettings::ParseExcerpt(longest + "b" + rest);
  EXPECT_EQ(tooLong.linesRead, 0);
  EXPECT_EQ(tooLong.error, S("Line too long"));
}

// The conversions at the edges of each line's width, and what the reader
// accepts beyond what the writer makes.
struct Conversion {
  int line;
  const char* text;
  std::optional<std::int32_t> value;
};

class ExcerptConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(ExcerptConversion, ConvertsOrRefuses) {
  const modSaveLoadSettings::LineValue v = modSaveLoadSettings::ConvertLine(GetParam().line, GetParam().text);
  EXPECT_EQ(v.value, GetParam().value) << GetParam().line << " '" << GetParam().text << "'";
  // An error is set exactly when no value comes back.
  EXPECT_EQ(v.error.isEmpty(), v.value.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExcerptConversion,
    ::testing::Values(Conversion{2, "True", 1}, Conversion{2, "False", 0}, Conversion{2, "0", 0},
                      Conversion{2, "-1", 1}, Conversion{2, "0.0", 0}, Conversion{2, "99999999999999999999", 1},
                      Conversion{2, "", std::nullopt}, Conversion{2, "On", std::nullopt},
                      Conversion{3, "2147483647", 2147483647}, Conversion{8, "-2147483648", -2147483647 - 1},
                      Conversion{3, "99999999999999999999999", std::nullopt}, Conversion{9, "32767", 32767},
                      Conversion{10, "-32768", -32768}, Conversion{11, "32768", std::nullopt},
                      Conversion{4, " +37 ", 37}, Conversion{4, "37.5", std::nullopt}, Conversion{4, "-", std::nullopt},
                      Conversion{4, "1 2", std::nullopt}, Conversion{12, "0x10", std::nullopt}));

// The path of line 1 is restored whole, whatever it holds.
struct VideoName {
  const char* name;
  const char* fileName;  // UTF-8
  bool latin1Line;       // line 1 written in Latin-1, as a single-byte writer would
};

class ExcerptVideoNames : public Excerpt, public ::testing::WithParamInterface<VideoName> {};

TEST_P(ExcerptVideoNames, RestoresThePathWhole) {
  const QString path = In(GetParam().fileName);
  ASSERT_TRUE(WriteAll(path, "x"));
  saved.videoPath = path;
  QString file;
  // The UTF-8 path bytes are swapped for Latin-1 bytes. This works only because every character of
  // that name lies in Latin-1. The reader must take a line that is not UTF-8 as Latin-1 to restore
  // the same path.
  if (GetParam().latin1Line) {
    QByteArray bytes = modSaveLoadSettings::FormatExcerpt(saved);
    bytes.replace(path.toUtf8(), path.toLatin1());
    file = In("latin1.tvx");
    ASSERT_TRUE(WriteAll(file, bytes));
  } else {
    Hold(*w, *player(), saved);
    file = In("names.tvx");
    Save(file);
    // The window goes back to the before fields after the save, so the load has every field to
    // change.
    Hold(*w, *player(), before);
  }
  Load(file);
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(player()->mediaFile, path);
  EXPECT_EQ(Held(*w, *player()), saved);
}

// The literal is split after "\xC3\x9C" so the following "b" is not read as more hex digits.
// NonAscii holds characters outside Latin-1, so it is tested only as UTF-8.
INSTANTIATE_TEST_SUITE_P(Names, ExcerptVideoNames,
                         ::testing::Values(VideoName{"CommasAndBlanks", "Lesson 3, take 2 ,  slow .mp4", false},
                                           VideoName{"NonAscii", "\xC3\x9C" "bung \xE2\x80\x93 \xC3\x89tude \xE6\x97\xA5.mp4", false},
                                           VideoName{"Latin1Line", "\xC3\x9C" "bung f\xC3\xBCr Fl\xC3\xB6te.mp4", true}),
                         ByName{});

// Line ends as other editors leave them.
struct LineEnds {
  const char* name;
  std::function<QByteArray(QByteArray)> rewrite;
};

class ExcerptLineEnds : public Excerpt, public ::testing::WithParamInterface<LineEnds> {};

TEST_P(ExcerptLineEnds, ReadsAllTwelveLines) {
  const QString file = In("ends.tvx");
  ASSERT_TRUE(WriteAll(file, GetParam().rewrite(modSaveLoadSettings::FormatExcerpt(saved))));
  Load(file);
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(Held(*w, *player()), saved);
}

// LfOnly drops every CR, LastLineUnended cuts the final CRLF, and TrailingJunk adds lines past the
// twelfth that the reader must ignore.
INSTANTIATE_TEST_SUITE_P(
    Ends, ExcerptLineEnds,
    ::testing::Values(LineEnds{"LfOnly", [](QByteArray b) { return b.replace("\r\n", "\n"); }},
                      LineEnds{"LastLineUnended", [](QByteArray b) { return b.left(b.size() - 2); }},
                      LineEnds{"TrailingJunk", [](QByteArray b) { return b + "more\r\nlines"; }}),
    ByName{});

// The semitone line is applied before the gradual line; each pitch handler
// zeroes the other slider first, so a semitone line meets the gradual value
// the window held.
struct PitchCase {
  const char* name;
  std::int32_t semiBefore, gradBefore;
  std::int32_t semiInFile, gradInFile;
  std::int32_t semiAfter, gradAfter;
  const char* lastPitchSent;  // nullptr: no pitch sent
};

class ExcerptPitch : public Excerpt, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(ExcerptPitch, FollowsTheSliderInterplay) {
  const PitchCase& c = GetParam();
  before.pitchSemi = c.semiBefore;
  before.pitchGrad = c.gradBefore;
  Hold(*w, *player(), before);
  // Confirms the gradual value is in place before the load, since the semitone case depends on it.
  ASSERT_EQ(w->sldPitchGrad->value(), c.gradBefore);
  saved.pitchSemi = c.semiInFile;
  saved.pitchGrad = c.gradInFile;

  Load(WriteExcerpt(saved));

  EXPECT_EQ(w->sldPitchSemi->value(), c.semiAfter);
  EXPECT_EQ(w->sldPitchGrad->value(), c.gradAfter);
  // Keeps only the pitch calls from the log.
  QStringList pitches = player()->take().filter(S("SetPitch"));
  if (c.lastPitchSent) {
    ASSERT_FALSE(pitches.isEmpty());
    EXPECT_EQ(pitches.last(), S(c.lastPitchSent));
  } else {
    EXPECT_TRUE(pitches.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcerptPitch,
    ::testing::Values(PitchCase{"SemitonesWhileGradualIsSet", 0, 10, 3, 0, 0, 0, "SetPitch 0"},
                      PitchCase{"SemitonesWhileGradualIsZero", 0, 0, 3, 0, 3, 0, "SetPitch 3"},
                      PitchCase{"GradualAfterSemitonesWereSet", 5, 0, 0, 75, 0, 75, "SetPitch 2"},
                      PitchCase{"NothingChanges", 0, 0, 0, 0, 0, 0, nullptr}),
    ByName{});

// A save that cannot finish never leaves a half-written file: the target
// keeps whatever it was before.
struct RefusedSave {
  const char* name;
  std::function<QString(const QString& folder)> target;  // may prepare the folder
  const char* videoSuffix;  // appended to the existing video's path
};

class ExcerptRefusedSave : public Excerpt, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(ExcerptRefusedSave, ShowsErrorAndKeepsTheTarget) {
  const QString target = GetParam().target(dir.path());
  const QFileInfo beforeInfo(target);
  // The target's state is recorded before the save so it can be compared after.
  const bool existed = beforeInfo.exists(), wasDir = beforeInfo.isDir();
  const QByteArray content = ReadAll(target);
  saved.videoPath = video + S(GetParam().videoSuffix);
  Hold(*w, *player(), saved);

  Save(target);

  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0].title, S("Error"));
  EXPECT_EQ(messages()[0].icon, MsgIcon::Warning);
  EXPECT_FALSE(messages()[0].text.isEmpty());
  const QFileInfo after(target);
  EXPECT_EQ(after.exists(), existed);
  EXPECT_EQ(after.isDir(), wasDir);
  EXPECT_EQ(ReadAll(target), content);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(S(".tvx")).size(),
            existed && !wasDir ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ExcerptRefusedSave,
    ::testing::Values(RefusedSave{"MissingFolder", [](const QString& d) { return d + S("/no/such/folder/a.tvx"); }, ""},
                      RefusedSave{"TargetIsAFolder",
                                  [](const QString& d) {
                                    QDir(d).mkdir(S("folder.tvx"));
                                    return d + S("/folder.tvx");
                                  },
                                  ""},
                      RefusedSave{"LineBreakInVideoPath",
                                  [](const QString& d) {
                                    // The return value is unchecked; the test only compares
                                    // content before and after.
                                    WriteAll(d + S("/old.tvx"), "old excerpt\r\n");
                                    return d + S("/old.tvx");
                                  },
                                  "\nsecond line"}),
    ByName{});

// A write that fails part-way (here: the file size limit, which binds root
// too) leaves the earlier file whole.
TEST_F(Excerpt, SaveFailingPartWayKeepsTheEarlierFile) {
  const QString target = In("old.tvx");
  ASSERT_TRUE(WriteAll(target, "old excerpt\r\n"));
  Hold(*w, *player(), saved);

  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  // SIGXFSZ would otherwise end the process; ignored, the over-limit write fails with EFBIG
  // instead.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = original;
  // 20 bytes is less than the saved file, which must hold the whole video path.
  small.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Save(target);
  // Limit and handler are restored before any ASSERT below can return, so later writes are not
  // capped.
  setrlimit(RLIMIT_FSIZE, &original);
  signal(SIGXFSZ, previousHandler);

  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0].title, S("Error"));
  EXPECT_EQ(messages()[0].text, S("File too large")) << "the system's own description";
  EXPECT_EQ(ReadAll(target), QByteArray("old excerpt\r\n"));
  // Only the video and old.tvx, so no temporary file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the video and the old file only";

  messages().clear();
  // With the limit lifted the same save succeeds, showing nothing was left blocked.
  Save(target);
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(ReadAll(target), modSaveLoadSettings::FormatExcerpt(saved));
}

// An excerpt command started from an event that the running load lets
// through fails at once and leaves that load alone.
enum class Second { Load, Save };

class ExcerptDuringLoad : public Excerpt, public ::testing::WithParamInterface<Second> {};

TEST_P(ExcerptDuringLoad, SecondCommandFailsAndTheFirstCompletes) {
  const QString first = WriteExcerpt(saved, "first.tvx");
  ExcerptFields other = saved;
  other.tempo = 70;
  const QString second = WriteExcerpt(other, "second.tvx");
  player()->mediaFile = video;  // so the nested save gets as far as its file
  const QString nestedTarget = In("nested.tvx");
  // "not run" tells a queued call that never ran apart from one that ran and saw an empty log.
  QStringList callsBeforeNested{S("not run")};
  // The queued call runs when the load lets events through, while its file is still open.
  QMetaObject::invokeMethod(
      w,
      [&] {
        callsBeforeNested = player()->take();
        AddMark();
        if (GetParam() == Second::Load) {
          Load(second);
        } else {
          // The video path set above keeps this save from stopping at "no video", so it reaches
          // the file and meets the open-file refusal.
          Save(nestedTarget);
        }
      },
      Qt::QueuedConnection);

  Load(first);

  EXPECT_TRUE(callsBeforeNested.isEmpty()) << "the nested command ran before the load opened the media";
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0].text, S("File already open"));
  EXPECT_EQ(messages()[0].title, S("Error"));
  EXPECT_EQ(Held(*w, *player()), saved);
  EXPECT_FALSE(QFileInfo::exists(nestedTarget));
  const QStringList calls = player()->take();
  ASSERT_GE(calls.size(), 2);
  // The first load still completes: it seeks to saved's position 37 and plays.
  EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{S("SetPosition 37"), S("Play")}));
  if (GetParam() == Second::Load) {
    EXPECT_EQ(w->lstMark->count(), 0) << "the nested load cleared the marks";
    // The nested load acts as after a failed read: it seeks to the held position 12 before the
    // first load has applied anything.
    EXPECT_EQ(calls.mid(0, 2), (QStringList{S("SetPosition 12"), S("Play")})) << "the nested load seeks and plays";
  } else {
    EXPECT_EQ(w->lstMark->count(), 1);
  }

  Load(second);
  EXPECT_EQ(messages().size(), 1);
  // With the first load finished, the second file now loads, and its tempo of 70 lands.
  EXPECT_EQ(w->sldTempo->value(), 70);
}

INSTANTIATE_TEST_SUITE_P(Commands, ExcerptDuringLoad, ::testing::Values(Second::Load, Second::Save),
                         [](const ::testing::TestParamInfo<Second>& p) { return p.param == Second::Load ? "Load" : "Save"; });

// The window goes away while the load lets events run: the rest of the file
// has nowhere to go, and a closed window's media must not start again.
TEST(ExcerptWindowGone, ClosedWindowGetsNoMoreFieldsAndNoPlay) {
  QTemporaryDir dir;
  const QString video = dir.filePath(S("v.mp4"));
  ASSERT_TRUE(WriteAll(video, "x"));
  const QString file = dir.filePath(S("a.tvx"));
  ASSERT_TRUE(WriteAll(file, modSaveLoadSettings::FormatExcerpt({video, true, 300, 61, 299, 40, 298, 90, 15, 0, 0, 130})));
  WindowHarness h;
  h.player->take();
  // The close is queued, so it runs while the load lets events through. After it, only CloseMedia
  // reaches the player.
  QMetaObject::invokeMethod(h.window.get(), [&] { h.window->close(); }, Qt::QueuedConnection);
  h.fake.dialogs.answers.push_back(file);
  h.window->LoadExcerptCommand();
  EXPECT_EQ(h.player->take(), QStringList{S("CloseMedia")});
  EXPECT_TRUE(h.fake.messages.shown.isEmpty());
}

TEST(ExcerptWindowGone, DestroyedWindowEndsTheLoadQuietly) {
  QTemporaryDir dir;
  const QString video = dir.filePath(S("v.mp4"));
  ASSERT_TRUE(WriteAll(video, "x"));
  const QString file = dir.filePath(S("a.tvx"));
  ASSERT_TRUE(WriteAll(file, modSaveLoadSettings::FormatExcerpt({video, true, 300, 61, 299, 40, 298, 90, 15, 0, 0, 130})));
  WindowHarness h;
  // Turns null when the player is destroyed along with the window.
  const QPointer<FakeMoviePlayer> player(h.player);
  // The load runs from a queued call so that nothing of the window is on the
  // stack when it goes.
  QMetaObject::invokeMethod(qApp, [&] { modSaveLoadSettings::LoadExcerpt(file); }, Qt::QueuedConnection);
  // Queued after the load, so the reset runs once the load lets events run. LoadExcerpt takes the
  // path directly, so no dialog answer is queued.
  QMetaObject::invokeMethod(qApp, [&] { h.window.reset(); }, Qt::QueuedConnection);
  QCoreApplication::processEvents();
  EXPECT_TRUE(player.isNull());
  EXPECT_TRUE(h.fake.messages.shown.isEmpty());
}

struct ExistsCase {
  const char* name;
  std::function<QString(const QString& folder)> path;
  bool admitFolders;
  bool exists;
  bool ready;
};

class FileExistsTest : public ::testing::TestWithParam<ExistsCase> {};

TEST_P(FileExistsTest, AnswersForThisPlatform) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteAll(dir.filePath(S(".hidden")), "x"));
  // The link points at "nowhere", which is never created, so the link dangles.
  ASSERT_TRUE(QFile::link(dir.filePath(S("nowhere")), dir.filePath(S("dangling"))));
  const QString path = GetParam().path(dir.path());
  EXPECT_EQ(modFileExists::FileExists(path, GetParam().admitFolders), GetParam().exists);
  EXPECT_EQ(modFileExists::DriveReady(path), GetParam().ready);
}

// A folder counts only with admitFolders. A pipe and a device are not files even with the flag. A
// relative or empty path is neither a file nor on a ready drive.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileExistsTest,
    ::testing::Values(ExistsCase{"HiddenFile", [](const QString& d) { return d + S("/.hidden"); }, false, true, true},
                      ExistsCase{"Missing", [](const QString& d) { return d + S("/none"); }, false, false, true},
                      ExistsCase{"UnderMissingFolders", [](const QString& d) { return d + S("/a/b/c"); }, false, false, true},
                      ExistsCase{"FolderWithoutFlag", [](const QString& d) { return d; }, false, false, true},
                      ExistsCase{"FolderWithFlag", [](const QString& d) { return d; }, true, true, true},
                      ExistsCase{"DanglingLink", [](const QString& d) { return d + S("/dangling"); }, false, false, true},
                      ExistsCase{"Pipe",
                                 [](const QString& d) {
                                   EXPECT_EQ(::mkfifo(QFile::encodeName(d + S("/pipe")).constData(), 0600), 0);
                                   return d + S("/pipe");
                                 },
                                 true, false, true},
                      ExistsCase{"Device", [](const QString&) { return S("/dev/null"); }, true, false, true},
                      ExistsCase{"Relative", [](const QString&) { return S("."); }, true, false, false},
                      ExistsCase{"Empty", [](const QString&) { return QString(); }, true, false, false}),
    ByName{});

}  // namespace
