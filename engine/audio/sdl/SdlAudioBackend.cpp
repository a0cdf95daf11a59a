#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace gorrim {

namespace {

#if defined(__linux__)
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints its own errors to stderr (eight lines when the machine has no sound card);
// the run says once that sound is off instead. SDL loads alsa-lib at run time, so the library
// is loaded here first, its error printer replaced, and kept loaded: SDL's load then finds
// the same instance with the quiet printer in place. Without alsa-lib nothing changes.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
}
#else
void QuietAlsa() {}
#endif

// Holds SDL's lock of the device for a block, so the mixer is never changed mid-mix.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }

 private:
  SDL_AudioDeviceID d_;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio did not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = b.get();
  // The mixer adapts to the device's rate; format and channels are fixed to what it writes.
  b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (b->device_ == 0) {
    error = std::string("no audio device could be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->mixer_ = std::make_unique<AudioMixer>(have.freq);
  SDL_PauseAudioDevice(b->device_, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  b->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

VoiceId SdlAudioBackend::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) {
  if (clip) clip->samples();  // generate a tone outside the lock
  DeviceLock lock(device_);
  return mixer_->Start(std::move(clip), params, paused);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  DeviceLock lock(device_);
  mixer_->Stop(voice);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  DeviceLock lock(device_);
  mixer_->SetPaused(voice, paused);
}

void SdlAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
  DeviceLock lock(device_);
  mixer_->Update(voice, params);
}

void SdlAudioBackend::SetListener(Vec3 position, Quat rotation, float volume, bool paused) {
  DeviceLock lock(device_);
  mixer_->SetListener(position, rotation, volume, paused);
}

std::string SdlAudioBackend::Description() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string(driver ? driver : "?") + " at " + std::to_string(mixer_->sampleRate()) + " Hz";
}

}  // namespace gorrim
