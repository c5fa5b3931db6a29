/*
 * Drives a MoviePlayer from the test thread. Sound is pulled in stereo chunks of kPullChunk
 * frames, Qt events are processed so that posted picture updates arrive, and images are scanned
 * for light pixels.
 */
#include "media/support/player_driver.h"

#include <QCoreApplication>
#include <QTest>

namespace media_test {

std::vector<float> PullSeconds(MoviePlayer& player, double seconds) {
  std::vector<float> out;
  const long wanted = static_cast<long>(seconds * player.AudioSampleRate());
  // Two floats per frame, left and right interleaved, so n frames fill n * 2 floats.
  std::vector<float> chunk(kPullChunk * 2);
  for (long pulled = 0; pulled < wanted; pulled += kPullChunk) {
    const int n = player.PullAudio(chunk.data(), kPullChunk);
    out.insert(out.end(), chunk.begin(), chunk.begin() + n * 2);
    // A short chunk means the sound ended. Without that, 1.0 s at 44100 Hz runs 44 rounds (pulled
    // 0 to 43008), giving 45,056 frames, so the output may overrun the request by up to one chunk.
    if (n < kPullChunk) break;
  }
  QCoreApplication::processEvents();
  return out;
}

std::vector<float> PullToEnd(MoviePlayer& player, double max_seconds) {
  std::vector<float> out;
  const long limit = static_cast<long>(max_seconds * player.AudioSampleRate());
  std::vector<float> chunk(kPullChunk * 2);
  for (long pulled = 0; pulled < limit && player.IsPlaying(); pulled += kPullChunk) {
    const int n = player.PullAudio(chunk.data(), kPullChunk);
    out.insert(out.end(), chunk.begin(), chunk.begin() + n * 2);
    if (n == 0) QTest::qWait(2);  // sound is over; the last pictures are still coming
  }
  QCoreApplication::processEvents();
  return out;
}

bool WaitForPicture(MoviePlayer& player, int timeout_ms) {
  return QTest::qWaitFor([&] { return !player.PicturePending(); }, timeout_ms);
}

bool HasBrightPixels(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) > 100) return true;
  return false;
}

}  // namespace media_test
