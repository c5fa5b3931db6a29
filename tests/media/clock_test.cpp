// The clock the picture follows: Position() is the media time of the sound
// leaving the sink. A clip of short tone pips at known media times is played
// through the pulled sink; at the sample where a pip first leaves the sink,
// the position the engine reports must name that pip's time, at every tempo,
// pitch and rate, and right after a change, a seek or a loop jump.
//
// Time-stretching repeats stretches of sound (slower) or leaves some out
// (faster), and cross-fades where it joins them. A pip is taken where it first
// leaves the sink whole; one that first sounds inside a cross-fade holds two
// media times at once and says nothing about the clock.

#include <QObject>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/movie_player.h"
#include "media/support/media_clips.h"

namespace {

constexpr double kPipHz = 2000.0;
constexpr double kPipLevel = 0.8;
constexpr double kClipSeconds = 12.0;
constexpr int kStep = 32;             // frames per pull: the position is read this often
constexpr double kTolerance = 0.010;  // seconds
constexpr double kWhole = 0.9;        // of a pip's level: it left the sink whole

// Irregular spacing, so pips never line up with the stretcher's sequences.
double PipTime(int k) { return 0.5 + 0.3 * k + 0.0137 * (k % 7); }
constexpr double kShortestGap = 0.3 - 0.0137 * 6;

std::string PipClip() {
  // Both channels the same: a mono clip would be spread over two channels at
  // a lower level.
  const std::string pip =
      "st(0\\,floor((t-0.5)/0.3))*0+st(1\\,t-0.5-0.3*ld(0)-0.0137*mod(ld(0)\\,7))*0+"
      "0.8*sin(2*PI*2000*ld(1))*between(ld(1)\\,0\\,0.002)*gte(t\\,0.5)";
  return media_test::MakeClip("pips.wav", "-f lavfi -i \"aevalsrc=" + pip + "|" + pip + ":s=44100:d=12\" -c:a pcm_f32le");
}

int NearestPip(double seconds) {
  int best = 0;
  for (int k = 1; PipTime(k) < kClipSeconds; ++k)
    if (std::abs(PipTime(k) - seconds) < std::abs(PipTime(best) - seconds)) best = k;
  return best;
}

struct HeardPip {
  int pip;
  double reported;  // the position reported where it began to leave the sink
  long frame;       // output frame where it began
};

// Pulls the player's sound kStep frames at a time and notes the position
// reported after each pull.
class Listener {
 public:
  explicit Listener(MoviePlayer& player) : player_(player), rate_(player.AudioSampleRate()) {}

  // Pulls until the reported position reaches `seconds` (or the sound ends).
  void PullUntil(double seconds) {
    PullWhile([&] { return player_.Position() < seconds; });
  }
  void PullWhile(const std::function<bool()>& more) {
    std::vector<float> chunk(2 * kStep);
    const long limit = frames() + static_cast<long>(60.0 * rate_);
    while (more() && frames() < limit) {
      const int got = player_.PullAudio(chunk.data(), kStep);
      if (got == 0 && !player_.IsPlaying()) break;
      for (int i = 0; i < kStep; ++i) left_.push_back(chunk[2 * i]);
      positions_.push_back(player_.Position());
    }
  }
  long frames() const { return static_cast<long>(left_.size()); }

  // Pips that first left the sink at `level` or more of their own level
  // after output frame `from`. `hz` is the pip as heard, `speed` the media
  // seconds per second heard.
  std::vector<HeardPip> Pips(double hz, double speed, long from = 0, double level = kWhole) const {
    const long group = static_cast<long>(0.5 * kShortestGap / speed * rate_);  // later copies of one pip
    const long cycle = static_cast<long>(std::ceil(rate_ / hz));
    std::vector<HeardPip> pips;
    long last_loud = -group - 1;
    for (long i = 0; i < frames(); ++i) {
      if (std::abs(left_[i]) < 0.1f) continue;
      const bool onset = i - last_loud > group;
      last_loud = i;
      if (!onset || i < from) continue;
      float peak = 0.0f;
      for (long j = i; j < std::min(frames(), i + cycle + 1); ++j) peak = std::max(peak, std::abs(left_[j]));
      if (peak < level * kPipLevel) continue;  // began inside a cross-fade
      const double reported = positions_[static_cast<std::size_t>(i / kStep)];
      pips.push_back({NearestPip(reported), reported, i});
    }
    return pips;
  }

 private:
  MoviePlayer& player_;
  const int rate_;
  std::vector<float> left_;
  std::vector<double> positions_;  // after each pull of kStep frames
};

// Every pip heard names its own time, within the tolerance (`behind` of it
// at most); each at most once.
void ExpectOnTime(const std::vector<HeardPip>& pips, std::size_t at_least, const std::string& what,
                  double behind = kTolerance) {
  EXPECT_GE(pips.size(), at_least) << what << ": too few pips heard whole";
  int previous = -1;
  for (const HeardPip& p : pips) {
    EXPECT_NEAR(p.reported, PipTime(p.pip), kTolerance)
        << what << ": pip at " << PipTime(p.pip) << " s left the sink at frame " << p.frame;
    EXPECT_GE(p.reported, PipTime(p.pip) - behind)
        << what << ": pip at " << PipTime(p.pip) << " s left the sink at frame " << p.frame;
    EXPECT_GT(p.pip, previous) << what << ": a pip heard twice or out of order";
    previous = p.pip;
  }
}

struct Setting {
  const char* name;
  int tempo;
  int pitch;
  double rate;
};

void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

double Speed(const Setting& s) { return (1.0 + s.tempo / 100.0) * s.rate; }
double HeardHz(const Setting& s) { return kPipHz * std::pow(2.0, s.pitch / 12.0) * s.rate; }

void Apply(MoviePlayer& player, const Setting& s) {
  player.SetTempo(static_cast<std::int16_t>(s.tempo));
  player.SetPitch(static_cast<std::int16_t>(s.pitch));
  player.setRate(s.rate);
}

class HeardClock : public ::testing::TestWithParam<Setting> {};

TEST_P(HeardClock, NamesTheMediaTimeOfEachPipAsItLeavesTheSink) {
  const Setting s = GetParam();
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(PipClip()));
  ASSERT_NEAR(player.Duration(), kClipSeconds, 0.01);
  Apply(player, s);
  player.Play();
  Listener listener(player);
  listener.PullUntil(6.0);
  // Faster than normal, the stretcher leaves out up to half of the sound.
  ExpectOnTime(listener.Pips(HeardHz(s), Speed(s)), 7, s.name);
  // Slower than normal, a pip can first sound in the stretch that is fading
  // out: while that is the louder one, it is what the clock names. Here the
  // clock must not be behind at all: it would stay there, and the picture
  // with it, until the stretcher comes round to the pip again.
  if (s.tempo < 0)
    ExpectOnTime(listener.Pips(HeardHz(s), Speed(s), 0, 0.5), 9, std::string(s.name) + " fading", 0.001);
}

INSTANTIATE_TEST_SUITE_P(Table, HeardClock,
                         ::testing::Values(Setting{"TempoMinus80", -80, 0, 1.0}, Setting{"TempoMinus50", -50, 0, 1.0},
                                           Setting{"Tempo0", 0, 0, 1.0}, Setting{"TempoPlus50", 50, 0, 1.0},
                                           Setting{"TempoPlus80", 80, 0, 1.0}, Setting{"Rate50", 0, 0, 0.5},
                                           Setting{"Rate150", 0, 0, 1.5}, Setting{"Rate190", 0, 0, 1.9},
                                           Setting{"PitchMinus12", 0, -12, 1.0}, Setting{"PitchPlus12", 0, 12, 1.0},
                                           Setting{"AllThree", -30, 5, 1.3}),
                         [](const auto& p) { return std::string(p.param.name); });

struct Change {
  const char* name;
  Setting before;
  Setting after;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class HeardClockAfterChange : public ::testing::TestWithParam<Change> {};

TEST_P(HeardClockAfterChange, IsRightFromThePipAfterTheChange) {
  const Change c = GetParam();
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(PipClip()));
  Apply(player, c.before);
  player.Play();
  Listener listener(player);
  // A few changes in a row, each just before a pip, so the stretcher and
  // the rate filter still hold sound made with the old setting.
  for (int round = 0; round < 3; ++round) {
    const int pip = 4 + 6 * round;
    listener.PullUntil(PipTime(pip) - 0.03);
    const long from = listener.frames();
    const Setting& now = round % 2 == 0 ? c.after : c.before;
    Apply(player, now);
    listener.PullUntil(PipTime(pip + 3) + 0.05);
    std::vector<HeardPip> pips = listener.Pips(HeardHz(now), Speed(now), from);
    std::erase_if(pips, [&](const HeardPip& p) { return p.pip > pip + 2; });
    ExpectOnTime(pips, 1, std::string(c.name) + " round " + std::to_string(round));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeardClockAfterChange,
    ::testing::Values(Change{"TempoSlower", {"", 0, 0, 1.0}, {"", -50, 0, 1.0}},
                      Change{"TempoFaster", {"", -80, 0, 1.0}, {"", 80, 0, 1.0}},
                      Change{"RateUp", {"", 0, 0, 1.0}, {"", 0, 0, 1.9}},
                      Change{"RateDown", {"", -50, 0, 1.5}, {"", -50, 0, 0.5}},
                      Change{"PitchUp", {"", 0, -12, 1.0}, {"", 0, 12, 1.0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HeardClockAfterJump, IsRightFromTheFirstPipAfterASeekAndALoopJump) {
  MoviePlayer player(nullptr, MoviePlayer::AudioOutput::Pulled);
  player.setMediaFile(QString::fromStdString(PipClip()));
  const Setting slow{"", -50, 0, 1.0};
  Apply(player, slow);
  // A loop jump comes from the position handler, as the window makes it.
  double loop_end = 1e9;
  double loop_begin = 0.0;
  long jumped_at = -1;
  Listener listener(player);
  QObject::connect(&player, &MoviePlayer::PositionChanged, [&](double position, const QString&) {
    if (position < loop_end) return;
    player.SetPosition(loop_begin);
    loop_end = 1e9;
    jumped_at = listener.frames();
  });
  player.Play();

  listener.PullUntil(3.0);
  long from = listener.frames();
  player.SetPosition(PipTime(20) - 0.02);  // a seek forward
  listener.PullUntil(PipTime(22) + 0.05);
  ExpectOnTime(listener.Pips(kPipHz, Speed(slow), from), 1, "after a seek");

  loop_begin = PipTime(3) - 0.01;
  loop_end = PipTime(22) + 0.1;
  listener.PullWhile([&] { return jumped_at < 0; });
  ASSERT_GE(jumped_at, 0) << "no loop jump";
  listener.PullUntil(PipTime(5) + 0.05);
  // The pull during which the jump was made still carried the old sound.
  ExpectOnTime(listener.Pips(kPipHz, Speed(slow), jumped_at + kStep), 1, "after a loop jump");
}

}  // namespace
