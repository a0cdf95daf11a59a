/*
 * Keeps one process-wide list of settings handlers, searched in order by block name.
 */
#include "engine/core/Settings.h"

namespace gorrim {

SettingsRegistry& SettingsRegistry::Global() {
  static SettingsRegistry r;
  return r;
}

void SettingsRegistry::Register(std::string block, SettingsHandler handler) {
  for (auto& h : handlers_)
    if (h.first == block) {
      // Replacing in place keeps names unique and their order unchanged.
      h.second = std::move(handler);
      return;
    }
  handlers_.emplace_back(std::move(block), std::move(handler));
}

// The pointer refers into handlers_, so registering another block may invalidate it; don't keep it
// across Register().
const SettingsHandler* SettingsRegistry::Find(std::string_view block) const {
  for (const auto& h : handlers_)
    if (h.first == block) return &h.second;
  return nullptr;
}

std::vector<std::string> SettingsRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& h : handlers_) out.push_back(h.first);
  return out;
}

}  // namespace gorrim
