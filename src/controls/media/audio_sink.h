#pragma once

// Where the finished sound goes. A sink calls the render function from its
// own thread whenever it needs the next buffer; that function must never
// block long and never touch the UI.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace media {

using RenderFunction = std::function<void(float* interleaved_stereo, int frames)>;

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual int SampleRate() const = 0;
  // Frames the sink still holds ahead of the one it plays whenever it calls
  // render: what sits between a frame being rendered and being heard, beyond
  // the render call's own frames.
  virtual int LatencyFrames() const = 0;
  // Starts calling render; it is called until the sink is destroyed.
  virtual void Start(RenderFunction render) = 0;
};

// The sound card through SDL. Falls back to SDL's silent "dummy" driver when
// no device opens, so playback still runs in real time. Null only when SDL
// cannot even do that.
std::unique_ptr<AudioSink> OpenSdlAudioSink(std::string* error);

// A silent sink that renders in real time on a thread of its own: the last
// resort when SDL is unusable, so the clock still runs.
std::unique_ptr<AudioSink> MakePacedAudioSink(int sample_rate);

}  // namespace media
