// A decoder whose search in the file landed late searches again further back,
// and that begins a newer segment by itself, on its own thread. Its sound and
// pictures can reach the queues before the sound's pull or the picture's tick
// has even started the segment it read as current a moment earlier. They are
// not stale: the next pull or tick plays them. Here the queues are filled by
// hand in that order, which on the real engine depends on how the threads are
// scheduled.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "controls/media/audio_processor.h"
#include "controls/media/presenter.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRate = 44100;

TEST(NewerSegment, ItsSoundAndItsEndAreHeard) {
  media::SegmentCounter segments;
  media::AudioBlockQueue blocks(kRate);
  media::AudioProcessor processor(kRate);
  processor.Attach(&blocks, &segments);
  processor.SetPlaying(true);
  const media::Segment current = segments.Begin(0.5);

  // The decoder has begun the next segment and handed over all of its sound.
  const int next = current.serial + 1;
  media::AudioBlock sound;
  sound.serial = next;
  sound.time = 0.5;
  sound.samples.assign(4096 * 2, 0.25f);
  ASSERT_TRUE(blocks.Push(std::move(sound), 4096, nullptr));
  media::AudioBlock end;
  end.serial = next;
  end.time = 0.5 + 4096.0 / kRate;
  end.end = true;
  ASSERT_TRUE(blocks.Push(std::move(end), 0, nullptr));

  // The pull that starts the segment it read as current: nothing of that.
  std::vector<float> out(1024 * 2);
  EXPECT_EQ(processor.Pull(out.data(), 1024, 0ms), 0);

  const media::Segment begun = segments.Begin(0.5);  // what the decoder did
  ASSERT_EQ(begun.serial, next);
  long heard = 0;
  bool ended = false;
  for (int i = 0; i < 20 && !ended; ++i) {
    heard += processor.Pull(out.data(), 1024, 100ms);
    const media::AudioClock::Heard last = processor.Clock().Last();
    ended = last.serial == begun.run && last.done;
  }
  EXPECT_GT(heard, 3000) << "the newer segment's sound was dropped";
  EXPECT_TRUE(ended) << "the newer segment's end was never heard: it would play on in silence for ever";
  processor.Detach();
}

TEST(NewerSegment, ItsFirstPictureIsShown) {
  media::Presenter presenter(4);
  media::VideoFrameQueue pictures(4);
  presenter.Open(1.0, std::chrono::steady_clock::now());
  const int current = 1;

  auto picture = std::make_shared<media::VideoFrame>();
  picture->serial = current + 1;
  picture->time = 0.5;
  picture->duration = 0.04;
  ASSERT_TRUE(pictures.Push(picture, 1, nullptr));

  EXPECT_FALSE(presenter.TakeDue(&pictures, current, 0.5, false, 10.0, 1.0));
  EXPECT_EQ(presenter.Picture(), nullptr) << "a picture of a newer segment was shown as the current one's";
  EXPECT_TRUE(presenter.TakeDue(&pictures, current + 1, 0.5, false, 10.0, 1.0))
      << "the newer segment's first picture was dropped";
  EXPECT_EQ(presenter.Picture(), picture);
}

}  // namespace
