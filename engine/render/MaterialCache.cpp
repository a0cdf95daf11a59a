#include "engine/render/MaterialCache.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace gorrim {

namespace {
// Asset names become content paths: plain segments only, no way out of the folder.
bool IsSafeAssetName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  size_t segStart = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      std::string_view seg(name.data() + segStart, i - segStart);
      if (seg.empty() || seg == "." || seg == "..") return false;
      segStart = i + 1;
      continue;
    }
    char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ' '))
      return false;
  }
  return true;
}
}  // namespace

const Material& MaterialCache::Get(const std::string& name, const std::string& user) {
  if (name.empty()) return default_;
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second.material;
  Entry e;
  e.material = Material::Default();
  const std::string file = "materials/" + name + ".json";
  std::string problem;
  if (!IsSafeAssetName(name)) {
    problem = fmt::format("material name \"{}\" is not a plain asset name", name);
  } else if (auto text = reader_ ? reader_(file) : std::nullopt; !text) {
    problem = file + ": no such material file";
  } else {
    auto j = nlohmann::json::parse(*text, nullptr, false);
    Material m = Material::Default();
    m.name = name;
    if (j.is_discarded()) problem = file + ": not valid JSON";
    else if (Material::FromJson(j, file, m, problem)) {
      e.material = std::move(m);
      e.found = true;
    }
  }
  if (!e.found)
    log_.Warning(fmt::format("{}{}; using the default grey.", user.empty() ? "" : user + ": ", problem));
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
