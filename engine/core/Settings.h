#pragma once
// Settings blocks of content files, handed to the service that owns them.
//
// content/project.json holds project-wide settings and each scene file may hold a
// "settings" object; both are maps from a block name ("physics", "navigation", "render",
// "audio", "input", ...) to that block. A service registers one handler per block name at
// start-up; the loader calls it with the block when the project is attached to a world and
// again when a scene that has the block is built (scene blocks override project blocks).
// A handler validates the whole block before changing anything and returns false with a
// message on bad input; the load is then refused.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gorrim {

class World;

enum class SettingsScope { Project, Scene };

using SettingsHandler = std::function<bool(World&, const nlohmann::json& block, SettingsScope scope, std::string& error)>;

class SettingsRegistry {
 public:
  static SettingsRegistry& Global();
  // Registers (or replaces) the handler of a block name.
  void Register(std::string block, SettingsHandler handler);
  // Null when no service handles that block.
  const SettingsHandler* Find(std::string_view block) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<std::pair<std::string, SettingsHandler>> handlers_;
};

}  // namespace gorrim
