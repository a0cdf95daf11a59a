#pragma once
// Controllers by asset name, read once from content/animators/<name>.json.
//
// A missing or invalid file is remembered with its message, so a scene full of animators
// naming a broken controller reads and reports it once, and every one of them stays inert.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimatorController.h"

namespace gorrim {

class AnimatorControllerCache {
 public:
  // Returns the text of a content file by its path relative to content/, or nullopt.
  using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;
  explicit AnimatorControllerCache(Reader reader) : reader_(std::move(reader)) {}

  // The finalised controller of that name, or null with `error` set (the file's name and
  // what is wrong with it). Names are plain relative names ("guard", "fps/rifle").
  std::shared_ptr<const AnimatorController> Get(const std::string& name, std::string& error);
  // Makes a controller built in code available under `name`; finalises it when needed.
  // Returns false with `error` when it does not finalise.
  bool Add(const std::string& name, std::shared_ptr<AnimatorController> controller, std::string& error);
  // Reads files through `reader` from now on (tests, tools); forgets what was loaded.
  void SetReader(Reader reader) {
    reader_ = std::move(reader);
    entries_.clear();
  }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
  };
  Reader reader_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace gorrim
