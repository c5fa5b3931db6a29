// Damaged, strange and special files, each played through the engine in
// real time (SDL's sound, its dummy driver under ctest): whatever a file
// holds, the player refuses it with a reason in the picture area, or plays
// what it holds to the end and reports that end, without running away with
// memory and without holding up the thread that owns it.

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/movie_player.h"
#include "media/support/damaged_media.h"
#include "media/support/media_clips.h"
#include "media/support/player_driver.h"

namespace {

using media_test::DamagedFile;

long ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

enum class Outcome {
  Refused,      // not opened; the reason is shown
  PlaysToEnd,   // plays from the start to the end
  ClaimsMore,   // its header claims far more than it holds: it plays from the
                // start, and from near the claimed end to that end
};

struct DamagedCase {
  const char* name;
  const char* file;  // made by make_damaged_media.py; nullptr: `other` gives the path
  Outcome outcome;
  bool pictures = false;                // the pictures must go on to the end
  std::string (*other)() = nullptr;     // nullptr too: a named pipe
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class StrangeFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(StrangeFile, IsRefusedWithAReasonOrPlaysWhatItHoldsToTheEnd) {
  const DamagedCase& c = GetParam();
  // A pipe is made here, not by the script: no seed or corpus folder may hold one.
  std::unique_ptr<media_test::NamedPipe> pipe;
  if (!c.file && !c.other) pipe = std::make_unique<media_test::NamedPipe>("damaged-pipe");
  const std::string path = c.file ? DamagedFile(c.file) : pipe ? pipe->Path() : c.other();
  ASSERT_FALSE(path.empty());
  const long resident_before = ResidentMegabytes();
  long resident_most = resident_before;
  {
    MoviePlayer player;  // SDL's sound, in real time
    player.resize(320, 240);
    player.setMediaFile(QString::fromStdString(path));
    if (pipe) {
      EXPECT_FALSE(pipe->Freed()) << "opening waited on the pipe";
    }
    if (c.outcome == Outcome::Refused) {
      EXPECT_FALSE(player.IsOpen());
      EXPECT_FALSE(player.ErrorText().isEmpty());
      EXPECT_TRUE(media_test::HasBrightPixels(player.grab().toImage())) << "the reason is shown";
      return;
    }
    ASSERT_TRUE(player.IsOpen()) << player.ErrorText().toStdString();
    ASSERT_GT(player.Duration(), 0.0);
    // The window's sliders and time texts take whole seconds as 32-bit numbers.
    EXPECT_LE(player.Duration(), 2147483647.0);
    QSignalSpy reports(&player, &MoviePlayer::PositionChanged);
    const auto watching = [&](auto done) {
      return [&, done] {
        resident_most = std::max(resident_most, ResidentMegabytes());
        return done();
      };
    };

    // At once, as the window does after opening: the first pull of sound
    // may then also be the last.
    player.Play();
    if (c.outcome == Outcome::ClaimsMore) {
      ASSERT_TRUE(QTest::qWaitFor(watching([&] { return player.Position() > 1.0; }), 20000))
          << "the time stands at " << player.Position();
      EXPECT_TRUE(player.IsPlaying());
      player.SetPosition(player.Duration() - 2.0);
      reports.clear();
    }
    const int limit_ms = 20000 + static_cast<int>(std::min(player.Duration(), 10.0) * 2000);
    ASSERT_TRUE(QTest::qWaitFor(watching([&] { return !player.IsPlaying(); }), limit_ms))
        << "still playing at " << player.Position() << " of " << player.Duration();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_DOUBLE_EQ(reports.last().at(0).toDouble(), player.Duration()) << "the end is reported";
    for (qsizetype i = 1; i < reports.size(); ++i)
      EXPECT_GE(reports[i].at(0).toDouble(), reports[i - 1].at(0).toDouble()) << "report " << i;
    if (c.pictures && c.outcome == Outcome::PlaysToEnd) {
      ASSERT_TRUE(player.ShownPicture());
      EXPECT_GT(player.ShownPicture()->time, player.Duration() - 0.1) << "the pictures went on to the end";
    }
  }
  EXPECT_LT(resident_most - resident_before, 1024) << "megabytes more while playing";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StrangeFile,
    ::testing::Values(
        // Sound whose header claims 1 or 3 frames a second: every sample
        // becomes seconds of sound at the output rate.
        DamagedCase{"Rate1Hz", "rate-1hz.wav", Outcome::ClaimsMore},
        DamagedCase{"Rate3Hz", "rate-3hz.wav", Outcome::ClaimsMore},
        // A movie header claiming 2^32 - 1 seconds.
        DamagedCase{"HugeDuration", "huge-duration.mp4", Outcome::ClaimsMore, true},
        // Sound that ends within the first buffer, or never decodes.
        DamagedCase{"Sound12ms", "sound-12ms.wav", Outcome::PlaysToEnd},
        DamagedCase{"Sound1msWithPictures", "sound-1ms.mp4", Outcome::PlaysToEnd, true},
        DamagedCase{"SoundUndecodable", "sound-undecodable.webm", Outcome::PlaysToEnd, true},
        // No sound, and the last picture at (or past) the stated duration.
        DamagedCase{"VideoOnlyMpeg1", "video-only-mpeg1.mpg", Outcome::PlaysToEnd, true},
        DamagedCase{"VideoOnlyMpeg2", "video-only-mpeg2.mpg", Outcome::PlaysToEnd, true},
        DamagedCase{"VideoOnlyNut", "video-only.nut", Outcome::PlaysToEnd, true},
        DamagedCase{"ChunkRepeated", "chunk-repeated.avi", Outcome::PlaysToEnd, true},
        DamagedCase{"FloatNanInf", "float-nan-inf.wav", Outcome::PlaysToEnd},
        // Lists of other files named like a movie.
        DamagedCase{"PlaylistHls", "playlist-hls.avi", Outcome::Refused},
        DamagedCase{"PlaylistConcat", "playlist-concat.avi", Outcome::Refused},
        // Not files at all.
        DamagedCase{"NamedPipe", nullptr, Outcome::Refused},
        DamagedCase{"Device", nullptr, Outcome::Refused, false, [] { return std::string("/dev/zero"); }},
        DamagedCase{"Folder", nullptr, Outcome::Refused, false, [] { return media_test::ClipDir(); }},
        DamagedCase{"ProcFile", nullptr, Outcome::Refused, false, [] { return std::string("/proc/self/status"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a number in float sound never reaches the sound card.
TEST(DamagedSound, NotANumberAndInfinitySamplesAreNotPlayed) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(DamagedFile("float-nan-inf.wav")));
  ASSERT_TRUE(player.IsOpen()) << player.ErrorText().toStdString();
  for (int pitch : {0, 3}) {
    player.SetPitch(static_cast<std::int16_t>(pitch));
    player.SetPosition(0.0);
    player.Play();
    const std::vector<float> sound = media_test::PullToEnd(player, 5.0);
    ASSERT_GT(sound.size(), 2u * 20000) << "pitch " << pitch;
    const auto bad = std::find_if(sound.begin(), sound.end(), [](float s) { return !std::isfinite(s); });
    EXPECT_EQ(bad, sound.end()) << "pitch " << pitch << ": frame " << (bad - sound.begin()) / 2;
  }
}

}  // namespace
