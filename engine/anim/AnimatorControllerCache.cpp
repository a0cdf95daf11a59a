/*
 * Keeps one stored outcome per controller name, so repeated requests share a single controller or
 * a single failure message. Get looks in the map first and, on a miss, reads, parses and stores
 * whatever came out; Add places a controller built in code into the same map, where Get finds it
 * without reading a file.
 */
#include "engine/anim/AnimatorControllerCache.h"

#include <fmt/format.h>

#include "engine/scene/ContentLibrary.h"

namespace gorrim {

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Get(const std::string& name, std::string& error) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    Entry e;
    const std::string file = "animators/" + name + ".json";
    // Tested before the reader is called, so a refused name never reaches it.
    if (!ContentLibrary::IsSafeAssetName(name)) {
      e.error = fmt::format("animator controller name \"{}\" is not a plain asset name", name);
    } else if (auto text = reader_ ? reader_(file) : std::nullopt; !text) {
      e.error = file + ": no such controller file";
    } else {
      // With exceptions turned off, malformed text gives a discarded value.
      auto j = nlohmann::json::parse(*text, nullptr, false);
      if (j.is_discarded()) {
        e.error = file + ": not valid JSON";
      } else {
        std::string err;
        if (auto c = AnimatorController::FromJson(j, file, err)) {
          c->name = name;
          e.controller = std::move(c);
        } else {
          e.error = err;
        }
      }
    }
    it = entries_.emplace(name, std::move(e)).first;
  }
  if (!it->second.controller) error = it->second.error;
  return it->second.controller;
}

bool AnimatorControllerCache::Add(const std::string& name, std::shared_ptr<AnimatorController> controller, std::string& error) {
  if (!controller) return error = "no controller given", false;
  if (!controller->finalized() && !controller->Finalize(error)) return false;
  controller->name = name;
  // Replaces an earlier entry, even a remembered failure.
  entries_[name] = Entry{std::move(controller), {}};
  return true;
}

}  // namespace gorrim
