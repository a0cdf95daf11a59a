/*
 * Tracks what is sounding and ends it by the world's clock. Registered sources advance themselves,
 * while one-shots live in detached_ with their remaining clip time counted down here. OnFrameBegin
 * ages both kinds, and OnFrameEnd sends the sources' settings and the listener's pose to the
 * backend, after the frame's changes. Voice ids belong to the backend that issued them, so they
 * are dropped whenever it is replaced or destroyed.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim {

Audio::Audio(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()), clips_(world.log()) {}

Audio::~Audio() {
  // Sources still registered hold ids from the backend that is about to go.
  for (AudioSource* s : sources_) s->ForgetVoices();
}

// Finds the clip folder on first use rather than in the constructor. The result is kept, so a
// scene provider installed later does not move it.
void Audio::EnsureFolder() {
  if (folderSet_) return;
  folderSet_ = true;
  std::filesystem::path root;
  if (auto* lib = dynamic_cast<ContentLibrary*>(world_.sceneProvider())) root = lib->root();
  if (root.empty()) root = ContentLibrary::DefaultRoot();
  clips_.SetFolder(root / "audio");
}

AudioClipLibrary& Audio::clips() {
  EnsureFolder();
  return clips_;
}

std::shared_ptr<const AudioClip> Audio::Clip(const AudioClipRef& ref) {
  if (ref.empty()) return nullptr;
  return clips().Get(ref.name());
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  // The old ids mean nothing to the new backend. One-shots end here and are not restarted.
  for (AudioSource* s : sources_) s->ForgetVoices();
  detached_.clear();
  backend_ = std::move(backend);
}

void Audio::SetListenerVolume(float volume) {
  // A NaN or infinite volume leaves the old value in place; std::clamp alone would let NaN
  // through.
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : listenerVolume_;
}

void Audio::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // One-shots are paused voice by voice; the global flag reaches the backend through SetListener
  // at the end of the frame.
  for (const Detached& d : detached_) backend_->SetPaused(d.voice, paused);
}

void Audio::PlayClipAtPoint(const AudioClipRef& ref, Vec3 position, float volume) {
  auto clip = Clip(ref);
  if (!clip) return;
  VoiceParams p;
  // Volumes above 1 are kept; negative and non-finite ones become 0.
  p.volume = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
  p.spatialBlend = 1.0f;
  p.position = position;
  // Passes a copy of the pointer, since the clip's name is still needed for the record.
  StartDetached(clip, p, nullptr);
  Record({clip->name(), PlayKind::AtPoint, "", position, Heard(p.volume, false), false, 0, 0});
}

void Audio::StartDetached(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, AudioSource* owner) {
  // Read before the clip is moved into the backend.
  float length = clip->length();
  VoiceId v = backend_->Start(std::move(clip), params, paused_);
  // The absolute pitch makes a negative pitch use up clip time as fast as a positive one.
  detached_.push_back({v, length, std::fabs(params.pitch), owner});
}

void Audio::StopDetached(AudioSource& owner) {
  std::erase_if(detached_, [&](const Detached& d) {
    // Clips played at a point have a null owner, so they never match.
    if (d.owner != &owner) return false;
    backend_->Stop(d.voice);
    return true;
  });
}

void Audio::Record(PlayRecord r) {
  // Overwrites whatever frame and time the caller filled in.
  r.frame = world_.clock().frameCount;
  r.time = world_.clock().frameTime;
  // Must precede the trimming, whose count would exceed the record's size at capacity 0.
  if (capacity_ == 0) return;
  // Leaves room for one more entry. With 5 records and a capacity lowered to 3, it erases the 3
  // oldest, and the push brings the count back to 3.
  if (record_.size() >= capacity_)
    record_.erase(record_.begin(), record_.begin() + static_cast<long>(record_.size() - capacity_ + 1));
  record_.push_back(std::move(r));
}

int Audio::CountPlays(std::string_view clip) const {
  return static_cast<int>(std::count_if(record_.begin(), record_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

size_t Audio::activeVoices() const {
  size_t n = detached_.size();
  for (const AudioSource* s : sources_) n += s->isPlaying() ? 1 : 0;
  return n;
}

void Audio::Register(AudioSource& s) {
  // Registering twice has no effect, so a source is not advanced twice in a frame.
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}
void Audio::Unregister(AudioSource& s) { std::erase(sources_, &s); }
void Audio::Register(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}
void Audio::Unregister(AudioListener& l) { std::erase(listeners_, &l); }

void Audio::OnFrameBegin() {
  if (paused_) return;
  // Real (unscaled) time: a slowed or frozen game still lets its sounds finish.
  const float dt = world_.clock().unscaledDeltaTime;
  std::erase_if(detached_, [&](Detached& d) {
    // Remaining time is in clip seconds: a 2 s clip at pitch 2 ends after 1 s of real time.
    d.remaining -= dt * d.pitch;
    if (d.remaining > 0) return false;
    backend_->Stop(d.voice);
    return true;
  });
  // Iterates over a copy, so the loop stays valid if Advance changes sources_.
  std::vector<AudioSource*> sources = sources_;
  for (AudioSource* s : sources) s->Advance(dt);
}

void Audio::OnFrameEnd() {
  for (const AudioSource* s : sources_) s->PushToBackend(*backend_);
  Vec3 pos{0, 0, 0};
  Quat rot = math::kIdentity;
  // The first active listener in registration order wins; without one, the pose stays at the
  // origin, unrotated.
  for (AudioListener* l : listeners_) {
    if (!l->isActiveAndEnabled()) continue;
    pos = l->transform().position();
    rot = l->transform().rotation();
    break;
  }
  backend_->SetListener(pos, rot, listenerVolume_, paused_);
}

void RegisterAudioTypes() {
  auto& reg = TypeRegistry::Global();
  reg.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Method<&AudioSource::Play>("Play")
      .Method<&AudioSource::Stop>("Stop")
      .Method<&AudioSource::Pause>("Pause")
      .Method<&AudioSource::UnPause>("UnPause");
  reg.Register<AudioListener>("AudioListener");
}

namespace audio {
void PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume) {
  if (World* w = World::Current()) w->system<Audio>().PlayClipAtPoint(clip, position, volume);
}
}  // namespace audio

}  // namespace gorrim
