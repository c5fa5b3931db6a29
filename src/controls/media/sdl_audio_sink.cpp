#include <SDL.h>

#include <cstring>
#include <mutex>

#include "controls/media/audio_sink.h"

namespace media {
namespace {

std::mutex g_sdl_mu;      // guards SDL audio init/quit and g_open_devices
int g_open_devices = 0;   // guarded by g_sdl_mu

class SdlAudioSink : public AudioSink {
 public:
  SdlAudioSink() = default;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;
  ~SdlAudioSink() override {
    if (device_ == 0) return;
    std::lock_guard lock(g_sdl_mu);
    SDL_CloseAudioDevice(device_);  // returns after a running callback ends
    --g_open_devices;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string* error) {
    std::lock_guard lock(g_sdl_mu);
    // SDL would otherwise take SIGINT/SIGTERM away from the Qt application.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      device_ = TryOpen();
      if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device_ == 0 && g_open_devices == 0) {
      // No sound card or server: SDL never falls back by itself. Its dummy
      // driver consumes sound in real time, so playback and clock still run.
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device_ = TryOpen();
        if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    if (device_ == 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    ++g_open_devices;
    // A sound card plays the buffer before the one it asks for: one device
    // buffer, of the size SDL obtained (SDL 2 tells no latency beyond it).
    // The dummy and disk drivers take each buffer away as it is rendered.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool takes_at_once = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
    latency_ = takes_at_once ? 0 : spec_.samples;
    return true;
  }

  int SampleRate() const override { return spec_.freq; }
  int LatencyFrames() const override { return latency_; }
  void Start(RenderFunction render) override {
    SDL_LockAudioDevice(device_);
    render_ = std::move(render);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }

 private:
  SDL_AudioDeviceID TryOpen() {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioSink::Callback;
    want.userdata = this;
    // Taking the device's own buffer size means SDL renders straight into
    // the device's buffer, with no re-buffering stage (and its unknown
    // delay) in between; spec_.samples is then the device buffer.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  }

  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* sink = static_cast<SdlAudioSink*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * 2);
    if (sink->render_)
      sink->render_(reinterpret_cast<float*>(stream), frames);
    else
      SDL_memset(stream, 0, static_cast<size_t>(bytes));
  }

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  int latency_ = 0;        // frames
  RenderFunction render_;  // written under SDL's device lock
};

}  // namespace

std::unique_ptr<AudioSink> OpenSdlAudioSink(std::string* error) {
  auto sink = std::make_unique<SdlAudioSink>();
  if (!sink->Open(error)) return nullptr;
  return sink;
}

}  // namespace media
