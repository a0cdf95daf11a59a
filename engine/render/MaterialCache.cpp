/*
 * Looks materials up by name and loads each through the reader on first request. Failures are
 * stored as well, holding the default grey with `found` unset, so a bad name is neither read nor
 * logged again until SetReader clears the entries.
 */
#include "engine/render/MaterialCache.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim {

const Material& MaterialCache::Get(const std::string& name, const std::string& user) {
  if (name.empty()) return default_;
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second.material;
  Entry e;
  e.material = Material::Default();
  const std::string file = "materials/" + name + ".json";
  std::string problem;
  // The name is tested before the reader runs, so a rejected one never becomes a file path to
  // read.
  if (!ContentLibrary::IsSafeAssetName(name)) {
    problem = fmt::format("material name \"{}\" is not a plain asset name", name);
  } else if (auto text = reader_ ? reader_(file) : std::nullopt; !text) {
    problem = file + ": no such material file";
  } else {
    // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    Material m = Material::Default();
    m.name = name;
    if (j.is_discarded()) problem = file + ": not valid JSON";
    else if (Material::FromJson(j, file, m, problem)) {
      e.material = std::move(m);
      e.found = true;
    }
  }
  if (!e.found) log_.Warning(fmt::format("{}{}; using the default grey.", user.empty() ? "" : user + ": ", problem));
  // Adding entries to an unordered_map does not move existing ones, so references handed out
  // earlier stay valid until the entries are cleared.
  return entries_.emplace(name, std::move(e)).first->second.material;
}

bool MaterialCache::Has(const std::string& name) {
  Get(name);
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.found;
}

void MaterialCache::Add(const std::string& name, Material m) {
  m.name = name;
  entries_[name] = Entry{std::move(m), true};
}

}  // namespace gorrim
