// Seeks made while playback is held (paused or stopped), on the real engine
// in real time through the shown window of both programs, with real keys:
// once the picture of the new place is shown, the time label and the
// position slider say where it is, and F5 and Save excerpt take that place.
// With loop play on and a loop window of no length, the jump back that such
// a report makes comes to rest there instead of seeking on and on.

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "media/support/media_clips.h"
#include "player/excerpt.h"
#include "player/rounding.h"
#include "support/window_fixture.h"

namespace {

using Report = RealTimeWindow::Report;

constexpr double kFrame = 1.0 / 25;

class HeldSeek : public ::testing::TestWithParam<Edition> {
 protected:
  void SetUp() override {
    clip_ = QString::fromStdString(media_test::MovieClip("held.mp4", 15.0));
    ASSERT_FALSE(clip_.isEmpty());
    ShowActive(r.window.get());
  }

  // The picture for `target` is shown and the reports since `from` (at most
  // one for each of `seeks`) ended there.
  void ExpectLandedAt(std::size_t from, double target, int seeks, const std::string& what) {
    ASSERT_TRUE(r.WaitForReport(from, [&](const Report& x) { return x.position == target; }))
        << what << ": no report of " << target << " s";
    EXPECT_FALSE(r.player->IsPlaying()) << what;
    EXPECT_EQ(r.player->Position(), target) << what;
    EXPECT_LE(r.reports.size() - from, static_cast<std::size_t>(seeks)) << what;
    const Report& last = r.reports.back();
    EXPECT_EQ(last.position, target) << what;
    EXPECT_EQ(last.label, frmMain::FormatPlayTime(target)) << what;
    EXPECT_EQ(last.slider, RoundHalfEven(target)) << what;
    // The picture that shows at that time.
    EXPECT_LE(last.picture, target + 1e-3) << what;
    EXPECT_GT(last.picture + kFrame, target) << what;
    EXPECT_EQ(r.window->lblPreviewTime->text(), last.label) << what;
  }

  // F5 and Save excerpt take the place the label shows.
  void ExpectMarkAndExcerptAt(double target, const std::string& what) {
    r.Press(Qt::Key_F5);
    ASSERT_GT(r.window->lstMark->count(), 0) << what;
    EXPECT_EQ(r.window->lstMark->item(r.window->lstMark->count() - 1)->text(),
              frmMain::MarkText(frmMain::FormatPlayTime(target)))
        << what;
    const QString file = dir_.filePath(QStringLiteral("held.tvx"));
    r.fake.dialogs.answers.push_back(file);
    r.window->button(QStringLiteral("tlbCmdSaveExcerpt"))->click();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << what;
    EXPECT_EQ(modSaveLoadSettings::ParseExcerpt(in.readAll()).fields.position, RoundHalfEven(target)) << what;
  }

  RealTimeWindow r{GetParam()};
  QString clip_;
  QTemporaryDir dir_;
};

TEST_P(HeldSeek, IsReportedOnceItsPictureIsShown) {
  r.fake.dialogs.answers.push_back(clip_);
  r.Press(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(r.player->IsPlaying());
  ASSERT_TRUE(r.WaitForReport(0, [](const Report& x) { return x.position >= 2.2; }));

  r.Press(Qt::Key_Space, Qt::AltModifier);  // pause
  ASSERT_TRUE(r.window->paused);
  // Each step goes from the position held, as the commands reckon it.
  const double held = r.player->Position();
  const double on = held + 5.0 + 5.0;
  const double back = on - 5.0;
  std::size_t from = r.reports.size();
  r.Press(Qt::Key_Right, Qt::AltModifier);
  r.Press(Qt::Key_Right, Qt::AltModifier);
  ExpectLandedAt(from, on, 2, "paused, 10 s on");
  from = r.reports.size();
  r.Press(Qt::Key_Left, Qt::AltModifier);
  ExpectLandedAt(from, back, 1, "paused, 5 s back");
  ExpectMarkAndExcerptAt(back, "paused");

  from = r.reports.size();
  r.Press(Qt::Key_Backspace, Qt::AltModifier);  // stop: back to the loop begin, 0
  EXPECT_EQ(r.window->lblPreviewTime->text(), QStringLiteral("0:00:00:00"));
  ExpectLandedAt(from, 0.0, 1, "stopped");
  from = r.reports.size();
  r.Press(Qt::Key_Right, Qt::AltModifier);
  ExpectLandedAt(from, 5.0, 1, "stopped, 5 s on");
  ExpectMarkAndExcerptAt(5.0, "stopped");
}

TEST_P(HeldSeek, IntoALoopWindowOfNoLengthComesToRestAtItsBegin) {
  r.fake.dialogs.answers.push_back(clip_);
  r.Press(Qt::Key_O, Qt::AltModifier);
  r.Press(Qt::Key_L, Qt::AltModifier);  // loop play
  ASSERT_TRUE(r.window->looping);
  ASSERT_TRUE(r.WaitForReport(0, [](const Report& x) { return x.position >= 0.5; }));
  r.Press(Qt::Key_Space, Qt::AltModifier);  // pause
  ASSERT_TRUE(r.window->paused);
  r.window->sldBegin->setValue(3);
  r.window->sldEnd->setValue(3);

  // The report of the seek jumps back to the loop begin; the report of that
  // jump jumps there again, where the player already stands.
  const std::size_t from = r.reports.size();
  r.Press(Qt::Key_Right, Qt::AltModifier);
  ExpectLandedAt(from, 3.0, 2, "after the jump back");
  const long seeks = r.player->EngineWork().seeks;
  EXPECT_FALSE(QTest::qWaitFor([&] { return r.reports.size() > from + 2; }, 500)) << "it keeps reporting";
  EXPECT_EQ(r.player->EngineWork().seeks, seeks) << "it keeps seeking";
  EXPECT_TRUE(r.window->looping);
}

INSTANTIATE_TEST_SUITE_P(Both, HeldSeek, ::testing::Values(Edition::Tunevane, Edition::Classic));

}  // namespace
