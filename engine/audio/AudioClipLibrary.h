#pragma once
// The world's sound clips by name, loaded on first use from <content>/audio/<name>.json and
// kept. A clip that is missing or invalid is reported once in the log and then reads as
// absent (nothing plays).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace gorrim {

class Log;

class AudioClipLibrary {
 public:
  explicit AudioClipLibrary(Log& log) : log_(&log) {}

  // Folder that holds the clip definitions (normally <content>/audio).
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }

  // The clip, or null (logged once per name) when missing or invalid.
  std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Defines a clip from a definition object (tests, tools); false with a message when invalid.
  bool Define(const std::string& name, const nlohmann::json& definition, std::string& error);
  void Add(std::shared_ptr<const AudioClip> clip);
  bool Has(std::string_view name) const { return clips_.count(std::string(name)) > 0; }

  // Builds a clip from a definition; `folder` resolves a "wav" file.
  static std::shared_ptr<AudioClip> Build(const std::string& name, const nlohmann::json& definition,
                                          const std::filesystem::path& folder, std::string& error);

 private:
  std::shared_ptr<const AudioClip> Load(const std::string& name, std::string& error) const;

  Log* log_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;  // null: known missing
};

}  // namespace gorrim
