/*
 * Finds sound clips by name and keeps the outcome, failures included. Get looks in the map first
 * and calls Load on a miss; Load checks the name, reads the JSON below the folder and hands it to
 * Build, which turns it into a tone or a .wav clip. Define and Add put clips into the same map and
 * replace what was there. A failure comes back as a null clip or false, with the reason in the
 * error string.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Log.h"

namespace gorrim {

namespace {
constexpr uintmax_t kMaxDefinitionBytes = 1u << 20;
}

void AudioClipLibrary::SetFolder(std::filesystem::path folder) {
  // Clips already loaded stay as they are, even when the new folder defines the same names.
  folder_ = std::move(folder);
  // Names that were missing in the old folder may exist in the new one.
  std::erase_if(clips_, [](const auto& kv) { return kv.second == nullptr; });
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(std::string_view name) {
  auto it = clips_.find(std::string(name));
  if (it != clips_.end()) return it->second;
  std::string error;
  auto clip = Load(std::string(name), error);
  if (!clip) log_->Error("Sound clip \"" + std::string(name) + "\" is not available (" + error + "); it plays nothing.");
  // A null result is stored too, so the next Get returns it without trying the file or logging
  // again.
  clips_.emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Load(const std::string& name, std::string& error) const {
  if (!AudioClipRef::IsValidName(name)) return error = "not a valid clip name", nullptr;
  if (folder_.empty()) return error = "no clip folder is set", nullptr;
  auto path = folder_ / (name + ".json");
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return error = path.string() + " is missing", nullptr;
  if (size > kMaxDefinitionBytes) return error = path.string() + " is too large", nullptr;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, a parse failure comes back as a discarded value, tested next.
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) return error = path.string() + " is not valid JSON", nullptr;
  // Passing the definition's own folder lets "house/door" with {"wav": "creak.wav"} read
  // house/creak.wav.
  auto clip = Build(name, j, path.parent_path(), error);
  if (!clip) error = path.string() + ": " + error;
  return clip;
}

std::shared_ptr<AudioClip> AudioClipLibrary::Build(const std::string& name, const nlohmann::json& j,
                                                   const std::filesystem::path& folder, std::string& error) {
  // Exactly one key is accepted: an object with both "tone" and "wav" has size 2 and is refused.
  if (!j.is_object() || j.size() != 1 || !(j.contains("tone") || j.contains("wav")))
    return error = "a clip is {\"tone\": {...}} or {\"wav\": \"file.wav\"}", nullptr;
  if (j.contains("tone")) {
    ToneSpec tone;
    if (!AudioClip::ReadToneSpec(j["tone"], tone, error)) return nullptr;
    return AudioClip::FromTone(name, tone);
  }
  const auto& wav = j["wav"];
  if (!wav.is_string() || !AudioClipRef::IsValidName(wav.get<std::string>()))
    return error = "wav: expected a file name inside the clip folder", nullptr;
  if (folder.empty()) return error = "wav: no clip folder to read it from", nullptr;
  return AudioClip::FromWavFile(name, (folder / wav.get<std::string>()).string(), error);
}

bool AudioClipLibrary::Define(const std::string& name, const nlohmann::json& definition, std::string& error) {
  if (!AudioClipRef::IsValidName(name)) return error = "\"" + name + "\" is not a valid clip name", false;
  auto clip = Build(name, definition, folder_, error);
  if (!clip) return false;
  clips_[name] = std::move(clip);
  return true;
}

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (clip) clips_[clip->name()] = std::move(clip);
}

}  // namespace gorrim
